/*
 * Starts the run directly at voli41, with the registry as volirex_programs() gives it.
 * Presentation options are handled first, then the rest of the command line, and either step can
 * end the process with its own status.
 */
#include "console/choice.h"
#include "frame/registry.h"
#include "platform/command_line.h"

namespace {

constexpr const char* kHelp =
    "usage: voli41 [--lang L] [--units U] [--air isa ...] [--drift D]\n"
    "       voli41 --help | --version\n"
    "\n"
    "The main program of VOLIREX: the wing and its polar, the polar plots,\n"
    "the cruise speed per cycle, the MacCready ring, saving and recovering\n"
    "data files. It is normally started by voli40 or voli42 through the\n"
    "working file VLX.VLX in the current directory; start the system with\n"
    "voli40.\n"
    "\n"
    "The options --lang, --units, --air and --drift, the environment variables and\n"
    "the exit statuses are those of voli40.\n"
    "See voli40(1).\n";

}  // namespace

// Unlike voli40 there is no step that takes a data file out of argv.
int main(int argc, char** argv) {
  if (auto status = vx::take_presentation_options(argc, argv, "voli41")) return *status;
  if (auto status = vx::answer_command_line(argc, argv, "voli41", kHelp)) return *status;
  return vx::program_main(vx::volirex_programs(), "voli41");
}
