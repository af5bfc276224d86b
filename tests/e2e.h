#pragma once
// Runs a program of the build headless in a folder of its own and reads back
// what it wrote: the screens, the drawing records, events.log, its files.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/working_file.h"
#include "platform/failure.h"

namespace vx::test {

namespace fs = std::filesystem;

inline std::string read_text_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) lines.push_back(line);
  return lines;
}

struct Outcome {
  int status = -1;
  std::string err;
  fs::path dir;   // the working directory of the run
  fs::path dump;  // dir / "dump"

  std::string screen_name(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", n);
    return name;
  }
  // The 25 rows of screen n, UTF-8.
  std::vector<std::string> rows(int n) const { return split_lines(read_text_file(dump / (screen_name(n) + ".txt"))); }
  // Row r (1-25) of screen n, without trailing spaces.
  std::string row(int n, int r) const {
    auto all = rows(n);
    if (r < 1 || r > static_cast<int>(all.size())) return "<no row>";
    std::string s = all[r - 1];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::vector<std::string> gfx(int n) const { return split_lines(read_text_file(dump / (screen_name(n) + ".gfx"))); }
  // The drawing calls of screen n without its first line, the window in
  // force at the clear: what the screen itself drew.
  std::vector<std::string> drawn_since_clear(int n) const {
    auto all = gfx(n);
    if (!all.empty()) all.erase(all.begin());
    return all;
  }
  std::vector<std::string> events() const { return split_lines(read_text_file(dump / "events.log")); }
  int screens() const {
    int n = 0;
    while (fs::exists(dump / (screen_name(n + 1) + ".txt"))) ++n;
    return n;
  }
  int last() const { return screens(); }
};

// The folders of one test process go when it ends, unless
// VOLIREX_KEEP_TEST_DIRS is set (to look at the screens of a failure).
struct TestDirCleanup {
  ~TestDirCleanup() {
    if (std::getenv("VOLIREX_KEEP_TEST_DIRS")) return;
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("volirex-test-" + std::to_string(getpid())), ec);
  }
};
inline TestDirCleanup test_dir_cleanup;

inline fs::path bin_dir() { return fs::path(VOLIREX_BIN_DIR); }

// A fresh empty folder under the test's temporary directory.
inline fs::path fresh_dir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("volirex-test-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The data files under a folder (the dumps left out), with their bytes.
inline std::map<fs::path, std::string> data_files_in(const fs::path& dir) {
  std::map<fs::path, std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory() && it->path().filename() == "dump") {
      it.disable_recursion_pending();
      continue;
    }
    std::string ext = it->path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (it->is_regular_file() && ext == ".VLX") found[it->path()] = read_text_file(it->path());
  }
  return found;
}

// Every data file a run wrote reads back: the reader accepts whatever the
// programs write. Files the test put there and the run left alone are not
// looked at.
inline void expect_written_files_read_back(const std::map<fs::path, std::string>& before, const fs::path& dir) {
  for (const auto& [path, bytes] : data_files_in(dir)) {
    auto old = before.find(path);
    if (old != before.end() && old->second == bytes) continue;
    FlightData d;
    set_defaults(d);
    try {
      read_working_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), d);
    } catch (const Failure& failure) {
      ADD_FAILURE() << path.filename() << " written by the run does not read back: error " << failure.number()
                    << " (" << failure.what() << ")";
    }
  }
}

// Runs `program` (a path, or a name in the build folder) headless in `dir`,
// typing `keys`. `env` adds or overrides variables; an empty value removes one.
// `args` follow the program's name on its command line.
inline Outcome run_headless(const std::string& program, const std::string& keys, const fs::path& dir,
                        const std::map<std::string, std::string>& env = {}, bool dump = true,
                        const std::vector<std::string>& args = {}) {
  Outcome run;
  run.dir = dir;
  run.dump = dir / "dump";
  fs::path exe = program.find('/') == std::string::npos ? bin_dir() / program : fs::path(program);
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    auto eq = kv.find('=');
    if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  vars["VOLIREX_DISPLAY"] = "headless";
  vars["VOLIREX_KEYS"] = keys;
  if (dump) vars["VOLIREX_DUMP"] = run.dump.string();
  else vars.erase("VOLIREX_DUMP");
  for (const auto& [k, v] : env) {
    if (v.empty()) vars.erase(k);
    else vars[k] = v;
  }
  std::vector<std::string> flat;
  for (const auto& [k, v] : vars) flat.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : flat) envp.push_back(s.data());
  envp.push_back(nullptr);
  fs::path err_file = dir / "stderr.txt";
  const auto files_before = data_files_in(dir);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int fd = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    std::string path = exe.string();
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.err = read_text_file(err_file);
  fs::remove(err_file);
  expect_written_files_read_back(files_before, dir);
  return run;
}

// A program's standard output and error and its exit status.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Runs `exe` with `args` in `dir`, its output caught in files there that go
// afterwards. The data files it writes must read back, as for run_headless.
inline ToolRun run_tool(const fs::path& exe, const std::vector<std::string>& args, const fs::path& dir) {
  const fs::path outFile = dir / ".tool-stdout", errFile = dir / ".tool-stderr";
  std::vector<std::string> argv_text{exe.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto files_before = data_files_in(dir);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ToolRun run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.out = read_text_file(outFile);
  run.err = read_text_file(errFile);
  fs::remove(outFile);
  fs::remove(errFile);
  expect_written_files_read_back(files_before, dir);
  return run;
}

}  // namespace vx::test
