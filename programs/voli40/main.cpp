#include "console/choice.h"
#include "frame/registry.h"
#include "platform/command_line.h"

namespace {

constexpr const char* kHelp =
    "usage: voli40 [--lang LANG] [--units UNITS] [--help | --version]\n"
    "\n"
    "Starts the VOLIREX flight-strategy calculator: the title screen with a\n"
    "polar, then the menus of voli41 (the wing, its polar, cruise speed,\n"
    "MacCready ring, data files) and voli42 (course to goal, X-C distance,\n"
    "ballast variation). The programs hand over to one another through the\n"
    "working file VLX.VLX in the current directory; data files go there too.\n"
    "\n"
    "On a menu the first letter of a line chooses it, Esc goes back, q quits.\n"
    "The keys are the same letters in every language.\n"
    "\n"
    "options:\n"
    "  --lang LANG     the screens' language: fr (default), en, or auto for\n"
    "                  LC_MESSAGES\n"
    "  --units UNITS   imperial (default), metric, or auto for LC_MEASUREMENT,\n"
    "                  then QUANTITY=UNIT,... (speed=kt, climb=kt, ...)\n"
    "  The whole run keeps both; the data files stay the same.\n"
    "\n"
    "environment:\n"
    "  VOLIREX_LANG, VOLIREX_UNITS   as --lang and --units\n"
    "  VOLIREX_DISPLAY   window, terminal or headless (default: a window when\n"
    "                    a graphical display is there, else the terminal)\n"
    "  VOLIREX_KEYS      headless: the keys to type, e.g. 'x<Esc>k'\n"
    "  VOLIREX_DUMP      headless: folder for the screens and events.log\n"
    "  VOLIREX_DRIVE_A..VOLIREX_DRIVE_Z   the folder a drive letter stands for\n"
    "\n"
    "exit status: 0 quit from the menu, 1 a failure of the system,\n"
    "2 a bad command line or display\n"
    "\n"
    "See voli40(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = vx::take_presentation_options(argc, argv, "voli40")) return *status;
  if (auto status = vx::answer_command_line(argc, argv, "voli40", kHelp)) return *status;
  return vx::program_main(vx::volirex_programs(), "voli40");
}
