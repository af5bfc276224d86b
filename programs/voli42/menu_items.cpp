#include "programs/voli42/menu_items.h"

#include "crosscountry/course_screen.h"
#include "crosscountry/xc_screen.h"
#include "cruise/cruise_screen.h"
#include "frame/menu.h"

namespace vx {

namespace {

// The thermal flights and the cruise speed run here; the wing, its polar,
// the ring and the data files are voli41's.
constexpr MenuItem kVoli42Items[] = {
    {'b', menu_ballast}, {'v', cruise_screen}, {'p', course_summary_screen},
    {'x', xc_summary_screen}, {'a', nullptr}, {'c', nullptr}, {'m', nullptr},
    {'t', nullptr}, {'f', nullptr}, {'d', nullptr}, {'o', nullptr},
    {'s', nullptr}, {'r', nullptr},
};

}  // namespace

MenuTable voli42_menu() { return kVoli42Items; }

}  // namespace vx
