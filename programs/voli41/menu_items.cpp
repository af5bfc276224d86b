#include "programs/voli41/menu_items.h"

#include "cruise/cruise_screen.h"
#include "frame/data_files.h"
#include "frame/menu.h"
#include "polar/polar_data_screen.h"
#include "polar/polar_screen_keys.h"
#include "ring/ring_screen.h"

namespace vx {

namespace {

// The wing, its polar, the cruise speed and the ring run here; the thermal
// flights are voli42's.
constexpr MenuItem kVoli41Items[] = {
    {'b', menu_ballast},      {'a', menu_wing_name},    {'c', menu_load},
    {'m', menu_vne},          {'t', polar_plot_keys},   {'f', ground_glide_keys},
    {'d', polar_data_screen}, {'v', cruise_screen},     {'o', ring_screen},
    {'s', save_data_file},    {'r', recover_data_file}, {'p', nullptr},
    {'x', nullptr},
};

}  // namespace

MenuTable voli41_menu() { return kVoli41Items; }

}  // namespace vx
