// The Debian package as a pilot gets it: made by cpack from this build,
// unpacked with dpkg -x into a scratch root, and its programs run from there.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e.h"
#include "shell.h"

namespace {

namespace fs = std::filesystem;
using vx::test::Outcome;
using vx::test::read_text_file;
using vx::test::run_headless;
using vx::test::split_lines;

using vx::test::quoted;
using vx::test::shell;
using vx::test::Shell;

std::vector<std::string> words(const std::string& text, const std::string& separators) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text + separators[0]) {
    if (separators.find(c) != std::string::npos) {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

// The package names of a Depends field: alternatives and versions dropped.
std::set<std::string> depended_names(const std::string& field) {
  std::set<std::string> names;
  for (const std::string& part : words(field, ",|")) {
    std::string name = words(part, " (")[0];
    if (auto colon = name.find(':'); colon != std::string::npos) name.erase(colon);
    names.insert(name);
  }
  return names;
}

class Package : public testing::Test {
 protected:
  static inline fs::path work, deb, root;
  static inline std::string made;  // cpack's output when it failed

  static void SetUpTestSuite() {
    work = fs::temp_directory_path() / ("volirex-package-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "root");
    root = work / "root";
    Shell cpack = shell("cpack -G DEB --config " + quoted(std::string(VOLIREX_BIN_DIR) + "/CPackConfig.cmake") +
                        " -B " + quoted(work.string()));
    for (const auto& entry : fs::directory_iterator(work))
      if (entry.path().extension() == ".deb") deb = entry.path();
    if (cpack.status != 0 || deb.empty()) {
      made = cpack.out;
      return;
    }
    Shell unpack = shell("dpkg -x " + quoted(deb.string()) + " " + quoted(root.string()));
    if (unpack.status != 0) made = unpack.out;
  }
  static void TearDownTestSuite() {
    if (!std::getenv("VOLIREX_KEEP_TEST_DIRS")) fs::remove_all(work);
  }
  void SetUp() override { ASSERT_TRUE(made.empty()) << "the package was not made:\n" << made; }

  static std::string field(const std::string& name) {
    Shell f = shell("dpkg-deb -f " + quoted(deb.string()) + " " + name);
    EXPECT_EQ(f.status, 0) << f.out;
    while (!f.out.empty() && f.out.back() == '\n') f.out.pop_back();
    return f.out;
  }

  // Every ELF file of the package: the programs and any module they open.
  static std::vector<fs::path> elf_files() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || entry.is_symlink()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      char magic[4] = {};
      in.read(magic, 4);
      if (in && std::string(magic, 4) == "\x7f" "ELF") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(Package, HoldsThePiecesOfAnInstalledProgram) {
  for (const char* path : {"usr/bin/voli40", "usr/bin/voli41", "usr/bin/voli42", "usr/bin/volirex-calc",
                           "usr/bin/volirex-wing", "usr/share/man/man1/volirex-wing.1",
                           "usr/bin/volirex-flight", "usr/share/man/man1/volirex-flight.1",
                           "usr/share/man/man1/voli40.1", "usr/share/man/man1/voli41.1",
                           "usr/share/man/man1/voli42.1", "usr/share/man/man1/volirex-calc.1",
                           "usr/share/applications/volirex.desktop",
                           "usr/share/icons/hicolor/scalable/apps/volirex.svg"})
    EXPECT_TRUE(fs::exists(root / path)) << path;
  EXPECT_EQ(field("Package"), "volirex");
  EXPECT_EQ(field("Version"), "1.1");
}

TEST_F(Package, DependsOnRuntimePackagesOnly) {
  const std::set<std::string> depends = depended_names(field("Depends"));
  EXPECT_TRUE(depends.count("libc6")) << field("Depends");
  // The ring print's text is set in the DejaVu fonts, which no library names.
  if (depends.count("libcairo2")) {
    EXPECT_TRUE(depends.count("fonts-dejavu-core")) << field("Depends");
  }
  for (const std::string& name : depends) {
    EXPECT_EQ(name.find("-dev"), std::string::npos) << name;
    EXPECT_EQ(name.find("-dbg"), std::string::npos) << name;
  }
}

// The man pages need man, which a minimal Debian lacks; what the package
// says of itself is what the programs do (French or English screens).
TEST_F(Package, RecommendsManAndDescribesTheLanguages) {
  EXPECT_EQ(depended_names(field("Recommends")), std::set<std::string>{"man-db"}) << field("Recommends");
  EXPECT_EQ(field("Description").find("French screens"), std::string::npos) << field("Description");
  EXPECT_NE(field("Description").find("French or English"), std::string::npos) << field("Description");
  EXPECT_EQ(read_text_file(root / "usr/share/man/man1/voli40.1").find("screens are in French,"), std::string::npos);
}

// Every library any ELF file of the package loads comes from a package that
// installing the .deb brings in: one it depends on, or one of theirs.
TEST_F(Package, EveryLoadedLibraryBelongsToADependency) {
  // What each installed package depends on, read once.
  std::map<std::string, std::set<std::string>> installed;
  Shell all = shell("dpkg-query -W -f='${Package}\\t${Depends},${Pre-Depends}\\n'");
  ASSERT_EQ(all.status, 0) << all.out;
  for (const std::string& line : split_lines(all.out)) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) installed[line.substr(0, tab)] = depended_names(line.substr(tab + 1));
  }
  std::set<std::string> closure;
  std::vector<std::string> todo;
  for (const std::string& name : depended_names(field("Depends"))) todo.push_back(name);
  while (!todo.empty()) {
    const std::string name = todo.back();
    todo.pop_back();
    if (!closure.insert(name).second) continue;
    if (auto found = installed.find(name); found != installed.end())
      for (const std::string& next : found->second) todo.push_back(next);
  }

  const std::vector<fs::path> elves = elf_files();
  ASSERT_GE(elves.size(), 4u);
  const std::regex resolved(R"(=>\s+(/\S+)\s+\(0x)");
  std::map<std::string, std::string> loaded_by;  // library -> an ELF file loading it
  for (const fs::path& elf : elves) {
    Shell ldd = shell("ldd " + quoted(elf.string()));
    ASSERT_EQ(ldd.status, 0) << elf << "\n" << ldd.out;
    EXPECT_EQ(ldd.out.find("not found"), std::string::npos) << elf << "\n" << ldd.out;
    for (const std::string& line : split_lines(ldd.out)) {
      std::smatch m;
      if (std::regex_search(line, m, resolved)) loaded_by.emplace(m[1], elf.filename().string());
    }
  }
  ASSERT_FALSE(loaded_by.empty());

  // dpkg knows a library by the path it shipped; /lib is /usr/lib here.
  std::map<std::string, std::vector<std::string>> candidates;
  std::string query = "dpkg -S";
  for (const auto& [library, elf] : loaded_by) {
    std::vector<std::string>& paths = candidates[library];
    paths = {library, fs::canonical(library).string()};
    paths.push_back(library.rfind("/usr/", 0) == 0 ? library.substr(4) : "/usr" + library);
    for (const std::string& path : paths) query += " " + quoted(path);
  }
  std::map<std::string, std::string> owner_of;  // path -> package
  for (const std::string& line : split_lines(shell(query).out)) {
    const auto colon_space = line.find(": /");
    if (colon_space == std::string::npos) continue;
    std::string package = line.substr(0, colon_space);
    package = package.substr(0, package.find_first_of(":,"));
    owner_of[line.substr(colon_space + 2)] = package;
  }
  for (const auto& [library, elf] : loaded_by) {
    std::string owner;
    for (const std::string& path : candidates[library])
      if (owner.empty() && owner_of.count(path)) owner = owner_of[path];
    EXPECT_FALSE(owner.empty()) << library << " (loaded by " << elf << ") belongs to no package";
    if (!owner.empty()) {
      EXPECT_TRUE(closure.count(owner)) << library << " comes from " << owner
                                        << ", which the package does not bring in";
    }
  }
}

TEST_F(Package, Voli40RunsFromAnotherDirectoryThroughTheMenuAndAHandOver) {
  const fs::path dir = vx::test::fresh_dir("unpacked-run");
  Outcome run = run_headless((root / "usr/bin/voli40").string(), "<Enter>x<Esc>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> expected = {"program voli40", "wait 0001", "key <Enter>", "program voli41",
                                             "wait 0002",      "key x",     "program voli42", "wait 0003",
                                             "key <Esc>",      "wait 0004", "exit 0"};
  EXPECT_EQ(run.events(), expected);
  // voli41's menu sends the X-C distance to voli42, whose menu does it itself.
  EXPECT_EQ(run.row(2, 19), "X-C distance.");
  EXPECT_EQ(run.row(3, 1), " VOLIREX 1.1                 DISTANCE  X-C");
  EXPECT_EQ(run.row(4, 19), "X-C distance");
  EXPECT_EQ(run.row(4, 2), "  fichier : vlx.vlx");
  // The working file is in the directory of the run, not beside the program.
  EXPECT_EQ(fs::file_size(dir / "VLX.VLX"), 414u);
  EXPECT_FALSE(fs::exists(root / "usr/bin/VLX.VLX"));
}

TEST_F(Package, CalcGivesThePolarOfTheBuild) {
  Shell packaged = shell("cd / && " + quoted((root / "usr/bin/volirex-calc").string()) + " polar");
  Shell built = shell(quoted(std::string(VOLIREX_BIN_DIR) + "/volirex-calc") + " polar");
  ASSERT_EQ(packaged.status, 0) << packaged.out;
  EXPECT_EQ(packaged.out, built.out);
  const auto json = nlohmann::json::parse(packaged.out);
  // The menu of the same defaults: L/D max = 10.45 @ 26 mph, minimum sink -205 @ 22.
  EXPECT_NEAR(json["polar"]["ldMax"].get<double>(), 10.45, 0.005);
  EXPECT_EQ(json["polar"]["ldMaxSpeed"].get<double>(), 26.0);
  EXPECT_EQ(json["polar"]["minSink"].get<double>(), -205.0);
  EXPECT_EQ(json["polar"]["minSinkSpeed"].get<double>(), 22.0);
}

// The polar library comes with the programs: the wing tool lists it and the
// recovery's drive L: reads it, from any directory.
TEST_F(Package, TheLibraryIsWhereTheInstalledProgramsLookForIt) {
  EXPECT_TRUE(fs::exists(root / "usr/share/volirex/library/class3.wing"));
  Shell list = shell("cd / && " + quoted((root / "usr/bin/volirex-wing").string()) + " list");
  ASSERT_EQ(list.status, 0) << list.out;
  EXPECT_EQ(list.out.rfind("class2  Delta classe 2: ", 0), 0u) << list.out;
  const fs::path dir = vx::test::fresh_dir("unpacked-library");
  Outcome run = run_headless((root / "usr/bin/voli40").string(), "xrL:CLASS3<Enter>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(run.last(), 4), "Aile Delta classe 3");
}

TEST_F(Package, ManPagesAndDesktopEntryPassTheirCheckers) {
  for (const char* page : {"voli40.1", "volirex-calc.1", "volirex-wing.1", "volirex-flight.1"}) {
    const std::string path = quoted((root / "usr/share/man/man1" / page).string());
    Shell mandoc = shell("mandoc -T lint " + path);
    EXPECT_EQ(mandoc.status, 0) << page << "\n" << mandoc.out;
    EXPECT_EQ(mandoc.out, "") << page;
    Shell groff = shell("groff -ww -man -z " + path);
    EXPECT_EQ(groff.status, 0) << page << "\n" << groff.out;
    EXPECT_EQ(groff.out, "") << page;
  }
  Shell desktop = shell("desktop-file-validate " + quoted((root / "usr/share/applications/volirex.desktop").string()));
  EXPECT_EQ(desktop.status, 0) << desktop.out;
  EXPECT_EQ(desktop.out, "");
  // The entry starts a program with the file opened and shows an icon that
  // the package holds.
  const std::string entry = read_text_file(root / "usr/share/applications/volirex.desktop");
  EXPECT_NE(entry.find("\nExec=voli40 --desktop %f\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=volirex\n"), std::string::npos);
  EXPECT_NE(entry.find("\nMimeType=application/x-volirex;\n"), std::string::npos);
}

// A data file, by its name or by its first bytes, is of the package's type,
// and the desktop entry is what opens it.
TEST_F(Package, DataFilesAreOfTheirOwnTypeAndOpenWithTheSystem) {
  const fs::path dir = vx::test::fresh_dir("mime");
  const fs::path share = dir / "share";
  fs::create_directories(share / "mime/packages");
  fs::create_directories(share / "applications");
  fs::copy_file(root / "usr/share/mime/packages/volirex.xml", share / "mime/packages/volirex.xml");
  fs::copy_file(root / "usr/share/applications/volirex.desktop", share / "applications/volirex.desktop");
  Shell mime = shell("XDG_DATA_DIRS=" + quoted(share.string()) + " update-mime-database " +
                     quoted((share / "mime").string()));
  ASSERT_EQ(mime.status, 0) << mime.out;
  EXPECT_EQ(mime.out, "");
  Shell apps = shell("update-desktop-database " + quoted((share / "applications").string()));
  ASSERT_EQ(apps.status, 0) << apps.out;

  Outcome saved = run_headless((root / "usr/bin/voli40").string(), "<Enter>saile<Enter>", dir);
  ASSERT_EQ(saved.status, 0) << saved.err;
  fs::copy_file(dir / "AILE.VLX", dir / "unnamed");
  // xdg-mime asks the desktop's own tools; GNOME's read the database above.
  const std::string env = "env XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME=" + quoted((dir / "none").string()) +
                          " XDG_DATA_DIRS=" + quoted(share.string() + ":/usr/share") + " ";
  for (const char* file : {"AILE.VLX", "unnamed"}) {
    Shell type = shell("cd " + quoted(dir.string()) + " && " + env + "xdg-mime query filetype " + file);
    EXPECT_EQ(type.out, "application/x-volirex\n") << file;
  }
  Shell opener = shell(env + "xdg-mime query default application/x-volirex");
  EXPECT_EQ(opener.out, "volirex.desktop\n");
}

// The installed voli40 in a terminal whose locale is not UTF-8 takes one for
// its own output: the title screen, braille and all, as under C.UTF-8.
TEST_F(Package, Voli40InATerminalWithoutAUtf8Locale) {
  const fs::path dir = vx::test::fresh_dir("terminal-locale");
  const std::string socket = quoted((dir / "tmux").string());
  const std::string tmux = "tmux -u -S " + socket + " -f /dev/null ";
  auto title_in = [&](const std::string& locale) {
    shell(tmux + "kill-server");
    Shell started = shell("cd " + quoted(dir.string()) + " && " + tmux + "new-session -d -x 80 -y 25 " +
                          quoted("env -u LC_ALL -u LC_CTYPE -u LANG " + locale + " VOLIREX_DISPLAY=terminal " +
                                 quoted((root / "usr/bin/voli40").string()) + "; sleep 600"));
    EXPECT_EQ(started.status, 0) << started.out;
    std::string pane;
    for (int i = 0; i < 100; ++i) {
      pane = shell(tmux + "capture-pane -p").out;
      if (pane.find("taper une touche pour commencer") != std::string::npos) break;
      shell("sleep 0.1");
    }
    shell(tmux + "kill-server");
    return pane;
  };
  const std::string plain = title_in("LANG=C");
  const std::string utf8 = title_in("LANG=C.UTF-8");
  EXPECT_NE(plain.find("V O L I R E X    1.0"), std::string::npos) << plain;
  // The polar's braille dots (U+2801 to U+28FF all begin E2 A0 to E2 A3).
  bool braille = false;
  for (const char* lead : {"\xE2\xA0", "\xE2\xA1", "\xE2\xA2", "\xE2\xA3"})
    braille = braille || plain.find(lead) != std::string::npos;
  EXPECT_TRUE(braille) << plain;
  EXPECT_EQ(plain, utf8);
}

// A plain install honours the prefix and DESTDIR.
TEST(Install, GoesUnderThePrefixInsideDestdir) {
  const fs::path dest = vx::test::fresh_dir("destdir");
  Shell install = shell("DESTDIR=" + quoted(dest.string()) + " cmake --install " + quoted(VOLIREX_BIN_DIR) +
                        " --prefix /opt/volirex");
  ASSERT_EQ(install.status, 0) << install.out;
  EXPECT_TRUE(fs::exists(dest / "opt/volirex/bin/voli40"));
  EXPECT_TRUE(fs::exists(dest / "opt/volirex/share/man/man1/volirex-calc.1"));
  EXPECT_TRUE(fs::exists(dest / "opt/volirex/share/applications/volirex.desktop"));
  Shell version = shell(quoted((dest / "opt/volirex/bin/voli41").string()) + " --version");
  EXPECT_EQ(version.out, "voli41 (VOLIREX) 1.1\n");
}

}  // namespace
