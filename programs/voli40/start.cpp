/*
 * Takes the data file and --desktop out of the command line and, for a desktop start with no other
 * argument left, moves the process to a writable folder. Relative paths are made absolute before
 * the move, since afterwards they would resolve against the new folder. A failed move is left in
 * StartOptions for the caller, neither thrown nor printed.
 */
#include "programs/voli40/start.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vx {

namespace fs = std::filesystem;

namespace {

int failure_of(const std::error_code& error) {
  switch (static_cast<std::errc>(error.value())) {
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::read_only_file_system: return 70;
    case std::errc::no_space_on_device: return 61;
    default: return 76;  // no such folder, or a file in the way
  }
}

}  // namespace

StartOptions take_start_arguments(int& argc, char** argv) {
  StartOptions start;
  bool desktop = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--desktop") {
      desktop = true;
    } else if (start.wingFile.empty() && !arg.empty() && arg[0] != '-') {
      // Only the first such argument is taken; a second one stays in argv.
      start.wingFile = arg;
    } else {
      // kept never passes i, so packing in place overwrites only entries already read.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  // Only a start that runs moves: --help and the like stay where they are.
  if (desktop && argc == 1) enter_desktop_folder(start);
  return start;
}

void enter_desktop_folder(StartOptions& start) {
  std::error_code error;
  // The folders named in the environment keep meaning where they were given.
  std::vector<std::string> names = {"VOLIREX_DUMP"};
  for (char drive = 'A'; drive <= 'Z'; ++drive) names.push_back(std::string("VOLIREX_DRIVE_") + drive);
  for (const std::string& name : names) {
    const char* value = std::getenv(name.c_str());
    // Unset, empty and absolute values need no change; "disk" given in /home/p becomes
    // "/home/p/disk".
    if (value == nullptr || *value == '\0' || *value == '/') continue;
    const fs::path absolute = fs::absolute(value, error);
    if (!error) ::setenv(name.c_str(), absolute.c_str(), 1);
  }
  error.clear();
  if (!start.wingFile.empty()) {
    const fs::path file = fs::absolute(start.wingFile, error);
    if (!error) {
      // Stored before the folder is tested: the file is still found if the run ends up in
      // ~/volirex.
      start.wingFile = file.string();
      const fs::path folder = file.parent_path();
      if (::access(folder.c_str(), W_OK) == 0) {
        fs::current_path(folder, error);
        if (!error) return;
      }
    }
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') {
    start.folderFailure = 76;
    start.folder = "~/volirex (HOME ?)";
    return;
  }
  const fs::path folder = fs::path(home) / "volirex";
  start.folder = folder.string();
  error.clear();
  fs::create_directories(folder, error);
  if (!error) fs::current_path(folder, error);
  // access() reports through errno, so its failure is put into error for failure_of.
  if (!error && ::access(".", W_OK) != 0) error = std::error_code(errno, std::generic_category());
  if (error) start.folderFailure = failure_of(error);
}

}  // namespace vx
