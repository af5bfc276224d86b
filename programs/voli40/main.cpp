/*
 * Turns the command line into a run of the calculator that begins at the title screen. The
 * arguments pass through three steps in turn, and two of them can end the process with an exit
 * status before a program is made. What the middle step finds, a data file or a folder failure, is
 * bound into the registry's voli40 entry, and the run then starts from that name.
 */
#include "console/choice.h"
#include "frame/registry.h"
#include "platform/command_line.h"
#include "programs/voli40/start.h"

namespace {

// The exit statuses promised here are set elsewhere: the start-up program ends with 1 when its
// folder or the working file fails and with 3 when the data file given cannot be read, so a change
// there must be made here too.
constexpr const char* kHelp =
    "usage: voli40 [OPTION]... [AILE.VLX]\n"
    "       voli40 --help | --version\n"
    "\n"
    "Starts the VOLIREX flight-strategy calculator: the title screen with a\n"
    "polar, then the menus of voli41 (the wing, its polar, cruise speed,\n"
    "MacCready ring, data files) and voli42 (course to goal, X-C distance,\n"
    "ballast variation). The programs hand over to one another through the\n"
    "working file VLX.VLX in the current directory; data files go there too.\n"
    "\n"
    "On a menu the first letter of a line chooses it, Esc goes back, q quits;\n"
    "the keys are the same letters in every language. A field ends with Enter,\n"
    "or by itself once it is full: after a value that fills it (such as -10 in\n"
    "a field of three), type no Enter. PrtSc or F12 saves the screen as\n"
    "volirex-0001.png, -0002, ...\n"
    "\n"
    "options:\n"
    "  AILE.VLX        start from this data file (a path, as the shell gives it)\n"
    "                  instead of the default wing\n"
    "  --desktop       as the desktop menu starts it: work in the folder of the\n"
    "                  file given where it can be written, else in ~/volirex\n"
    "  --lang LANG     the screens' language: fr (default), en, or auto for\n"
    "                  LC_MESSAGES\n"
    "  --units UNITS   imperial (default), metric, or auto for LC_MEASUREMENT,\n"
    "                  then QUANTITY=UNIT,... (speed=kt, climb=kt, ...)\n"
    "  --air isa [--elevation H] [--isa-offset T]  glides and climbs in the\n"
    "                  standard air over a takeoff at H (ft or m), T warmer (°F\n"
    "                  with feet, °C with metres); the speeds shown stay indicated\n"
    "  --drift D       a climb's drift: lift (from the air's, the default) or climb\n"
    "  The whole run keeps these choices; the data files stay the same.\n"
    "\n"
    "environment:\n"
    "  VOLIREX_LANG, _UNITS, _AIR, _ELEVATION, _ISA_OFFSET, _DRIFT   as those options\n"
    "  VOLIREX_DISPLAY   window, terminal or headless (default: a window when\n"
    "                    a graphical display is there, else the terminal)\n"
    "  VOLIREX_KEYS      headless: the keys to type, e.g. 'x<Esc>k'\n"
    "  VOLIREX_DUMP      headless: folder for the screens and events.log\n"
    "  VOLIREX_DRIVE_A..VOLIREX_DRIVE_Z   the folder a drive letter stands for\n"
    "\n"
    "exit status: 0 quit from the menu, 1 a failure of the system (its\n"
    "folder or working file cannot be written), 2 a bad command line or\n"
    "display, 3 the data file given cannot be read\n"
    "\n"
    "See voli40(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = vx::take_presentation_options(argc, argv, "voli40")) return *status;
  // Must come before answer_command_line: it takes the data file and --desktop out of argv and
  // lowers argc, so the shared parser sees only what is left. A desktop start also changes folder
  // here, ahead of the first write of the working file.
  const vx::StartOptions start = vx::take_start_arguments(argc, argv);
  if (auto status = vx::answer_command_line(argc, argv, "voli40", kHelp)) return *status;
  // The entry is replaced before program_main receives the registry. The lambda holds its own copy
  // of the options, and make_start_up takes them by value, so each call starts from the same file
  // and folder.
  vx::ProgramRegistry programs = vx::volirex_programs();
  // The start-up from the file given, under the same one-session lock.
  programs["voli40"] = vx::one_session_per_folder(
      "voli40", [start](vx::Platform& platform) { return vx::make_start_up(platform, start); });
  return vx::program_main(programs, "voli40");
}
