/*
 * Builds voli41 from the common main program, its id and menu.
 */
#include "frame/registry.h"
#include "programs/voli41/menu_items.h"

namespace vx {

std::unique_ptr<Program> make_voli41(Platform& platform) {
  return make_main_program(platform, ProgramId::voli41, voli41_menu());
}

}  // namespace vx
