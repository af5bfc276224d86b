/*
 * Starts the run directly at voli42, through the same two command-line steps as voli41 and with an
 * unaltered registry. A status from either step becomes the exit status and no program runs.
 */
#include "console/choice.h"
#include "frame/registry.h"
#include "platform/command_line.h"

namespace {

constexpr const char* kHelp =
    "usage: voli42 [--lang L] [--units U] [--air isa ...] [--drift D]\n"
    "       voli42 --help | --version\n"
    "\n"
    "The thermal-flight program of VOLIREX: course to goal, X-C distance\n"
    "with trajectories and barographs, the ballast variation, the cruise\n"
    "speed per cycle. It is normally started by voli41 through the working\n"
    "file VLX.VLX in the current directory; start the system with voli40.\n"
    "\n"
    "The options --lang, --units, --air and --drift, the environment variables and\n"
    "the exit statuses are those of voli40.\n"
    "See voli40(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = vx::take_presentation_options(argc, argv, "voli42")) return *status;
  if (auto status = vx::answer_command_line(argc, argv, "voli42", kHelp)) return *status;
  // The name picks the entry to start with; the whole registry is passed because the programs hand
  // over to one another.
  return vx::program_main(vx::volirex_programs(), "voli42");
}
