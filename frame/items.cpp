// The screens the menu items open in this program. An item whose screen is
// not there yet leads back to the menu.

#include "frame/menu.h"

namespace vx {

ScreenFn item_screen(const Session& s, char key) {
  (void)s;
  switch (key) {
    default: return nullptr;
  }
}

}  // namespace vx
