#pragma once
// How voli40 starts: from the defaults or from one of the pilot's data files,
// in the current folder or, from the desktop, in a folder the pilot can find
// and write.

#include <memory>
#include <string>

#include "platform/program.h"

namespace vx {

struct StartOptions {
  // A data file as the shell or the file manager gives it (a host path);
  // empty: the default wing.
  std::string wingFile;
  // The failure that kept the run out of its folder (0: none), and that
  // folder: the title screen says so instead of starting.
  int folderFailure = 0;
  std::string folder;
};

// voli40's own arguments (a data file, --desktop) taken out of argv; what is
// left goes to the command line every program answers. A desktop start goes
// to its folder here.
StartOptions take_start_arguments(int& argc, char** argv);

// From the desktop the current folder is wherever the launcher happened to
// be: the folder of the file opened, where the pilot may write there, or else
// ~/volirex, made if missing.
void enter_desktop_folder(StartOptions& start);

std::unique_ptr<Program> make_start_up(Platform& platform, StartOptions options);

}  // namespace vx
