/*
 * Builds voli42 from the common main program, its id and menu.
 */
#include "frame/registry.h"
#include "programs/voli42/menu_items.h"

namespace vx {

std::unique_ptr<Program> make_voli42(Platform& platform) {
  return make_main_program(platform, ProgramId::voli42, voli42_menu());
}

}  // namespace vx
