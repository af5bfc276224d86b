#pragma once
// The keys of the two polar screens of voli41: the polar plot with wind and
// the glide ratio over the ground. Each is drawn once and redrawn after a
// change of ballast or wind; "s" or Ctrl-B lays the wing without ballast
// over it; Esc ends on the menu.

#include "frame/session.h"

namespace vx {

Step polar_plot_keys(Session& s);
Step ground_glide_keys(Session& s);

}  // namespace vx
