// The window and the terminal as modules: the programs load neither SDL nor
// curses until one of them is chosen, find them beside themselves or in an
// installation's lib/volirex/, and say in one line when one is missing.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e.h"

namespace vx::test {
namespace {

struct Started {
  int status = -1;
  std::string err;
};

// Starts a program with only the given environment, no terminal on either
// side, in `dir`.
Started start(const fs::path& program, const fs::path& dir, const std::string& environment) {
  const std::string command = "cd '" + dir.string() + "' && env -i " + environment + " '" +
                              program.string() + "' </dev/null >/dev/null 2>err.txt";
  const int status = std::system(command.c_str());
  Started s;
  s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  s.err = read_text_file(dir / "err.txt");
  return s;
}

TEST(Backends, NoProgramLoadsTheWindowOrTheTerminalLibrariesAtStart) {
  for (const std::string program : {"voli40", "voli41", "voli42", "volirex-calc"}) {
    const fs::path dir = fresh_dir("ldd-" + program);
    // The loader lists the libraries on standard output instead of running.
    const std::string list = dir / "libraries.txt";
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + (bin_dir() / program).string() + "' > '" +
                                list + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << program;
    const std::string libraries = read_text_file(list);
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << program;
    EXPECT_EQ(libraries.find("SDL"), std::string::npos) << program << "\n" << libraries;
    EXPECT_EQ(libraries.find("curses"), std::string::npos) << program << "\n" << libraries;
    EXPECT_EQ(libraries.find("tinfo"), std::string::npos) << program << "\n" << libraries;
  }
}

// voli40 copied alone into `bin`, with the named modules in ../lib/volirex/.
fs::path installed(const std::string& name, std::initializer_list<const char*> modules) {
  const fs::path root = fresh_dir(name);
  fs::create_directories(root / "bin");
  fs::create_directories(root / "lib" / "volirex");
  fs::copy_file(bin_dir() / "voli40", root / "bin" / "voli40");
  for (const char* module : modules) fs::copy_file(bin_dir() / module, root / "lib" / "volirex" / module);
  fs::create_directories(root / "run");
  return root;
}

TEST(Backends, WithoutItsModuleTheWindowSaysWhatIsMissingAndHeadlessStillRuns) {
  const fs::path root = installed("no-modules", {});
  const fs::path program = root / "bin" / "voli40";

  const Started window = start(program, root / "run", "VOLIREX_DISPLAY=window DISPLAY=:99");
  EXPECT_EQ(window.status, 2);
  EXPECT_EQ(window.err,
            "volirex: cannot open the window: volirex-window.so is not installed (neither beside the "
            "program nor in ../lib/volirex/)\n");
  // Without a choice and without a display it is the terminal that is missing.
  const Started terminal = start(program, root / "run", "LC_ALL=C.UTF-8");
  EXPECT_EQ(terminal.status, 2);
  EXPECT_EQ(terminal.err,
            "volirex: cannot open the terminal: volirex-terminal.so is not installed (neither beside the "
            "program nor in ../lib/volirex/)\n");

  // Headless still runs; without the page writer's module the ring drawing's
  // print-screen is the picture alone.
  Outcome headless = run_headless(program.string(), "<Enter>ogA<PrtSc>", root / "run");
  EXPECT_EQ(headless.status, 0);
  EXPECT_EQ(headless.err, "");
  EXPECT_EQ(headless.row(1, 3), "                           V O L I R E X    1.0");
  EXPECT_TRUE(fs::exists(root / "run" / "volirex-0001.png"));
  EXPECT_FALSE(fs::exists(root / "run" / "volirex-ring-0001.pdf"));
}

TEST(Backends, AnInstallationFindsItsModulesInLibVolirex) {
  for (const char* module : {"volirex-window.so", "volirex-terminal.so"})
    if (!fs::exists(bin_dir() / module)) GTEST_SKIP() << module << " is not built";
  const fs::path root = installed("modules", {"volirex-window.so", "volirex-terminal.so"});
  const fs::path program = root / "bin" / "voli40";

  // Each message comes from inside its module: the module was found and opened.
  const Started window = start(program, root / "run", "VOLIREX_DISPLAY=window");
  EXPECT_EQ(window.status, 2);
  EXPECT_EQ(window.err,
            "volirex: cannot open a window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set)\n");

  const Started terminal = start(program, root / "run", "VOLIREX_DISPLAY=terminal LC_ALL=C.UTF-8");
  EXPECT_EQ(terminal.status, 2);
  EXPECT_EQ(terminal.err, "volirex: the terminal display needs a terminal on standard input and output\n");
}

TEST(Backends, AModuleThatCannotBeLoadedIsNamedWithTheReason) {
  const fs::path root = installed("broken-module", {});
  std::ofstream(root / "lib" / "volirex" / "volirex-window.so") << "not a library";
  const Started window = start(root / "bin" / "voli40", root / "run", "VOLIREX_DISPLAY=window DISPLAY=:99");
  EXPECT_EQ(window.status, 2);
  EXPECT_EQ(window.err.rfind("volirex: cannot open the window: ", 0), 0u) << window.err;
  EXPECT_NE(window.err.find("volirex-window.so"), std::string::npos) << window.err;
  EXPECT_EQ(std::count(window.err.begin(), window.err.end(), '\n'), 1) << window.err;
}

}  // namespace
}  // namespace vx::test
