#include "frame/registry.h"

namespace vx {

std::unique_ptr<Program> make_voli41(Platform& platform) { return make_main_program(platform, ProgramId::voli41); }

}  // namespace vx
