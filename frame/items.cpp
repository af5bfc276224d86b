// The screens the menu items open in this program. An item whose screen is
// not there yet leads back to the menu.

#include "console/polar_screen_keys.h"
#include "console/prompts.h"
#include "crosscountry/course_screen.h"
#include "crosscountry/xc_screen.h"
#include "cruise/cruise_screen.h"
#include "frame/data_files.h"
#include "frame/menu.h"
#include "model/polar_data_screen.h"
#include "ring/ring_screen.h"

namespace vx {

namespace {

// The wing prompts take their input over the value on the menu row.
Step menu_ballast(Session& s) {
  enter_ballast(s.platform, s.data, 9.0f, 9.0f);
  return go(show_menu);
}

Step menu_wing_name(Session& s) {
  enter_wing_name(s.platform, s.data);
  return go(show_menu);
}

Step menu_load(Session& s) {
  enter_load(s.platform, s.data);
  return go(show_menu);
}

Step menu_vne(Session& s) {
  enter_vne(s.platform, s.data);
  return go(show_menu);
}

}  // namespace

ScreenFn item_screen(const Session& s, char key) {
  const bool v41 = s.program == ProgramId::voli41;
  switch (key) {
    case 'b': return menu_ballast;
    case 'a': return v41 ? menu_wing_name : nullptr;
    case 'c': return v41 ? menu_load : nullptr;
    case 'm': return v41 ? menu_vne : nullptr;
    case 't': return v41 ? polar_plot_keys : nullptr;
    case 'f': return v41 ? ground_glide_keys : nullptr;
    case 'd': return v41 ? polar_data_screen : nullptr;
    case 'v': return cruise_screen;
    case 'p': return s.is_voli42() ? course_summary_screen : nullptr;
    case 'x': return s.is_voli42() ? xc_summary_screen : nullptr;
    case 'o': return v41 ? ring_screen : nullptr;
    case 's': return v41 ? save_data_file : nullptr;
    case 'r': return v41 ? recover_data_file : nullptr;
    default: return nullptr;
  }
}

}  // namespace vx
