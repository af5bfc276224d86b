#include "frame/registry.h"

namespace vx {

ProgramRegistry volirex_programs() {
  return {{"voli40", make_voli40}, {"voli41", make_voli41}, {"voli42", make_voli42}};
}

}  // namespace vx
