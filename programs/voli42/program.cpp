#include "frame/registry.h"

namespace vx {

std::unique_ptr<Program> make_voli42(Platform& platform) { return make_main_program(platform, ProgramId::voli42); }

}  // namespace vx
