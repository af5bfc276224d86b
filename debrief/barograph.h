#pragma once
// The barograph of a debriefed flight on the page model of print/: the
// altitude against time, each thermal hatched under its trace with its climb,
// each glide with the speed flown and the one advised, and the day's
// conditions beside it; in the units chosen for display.

#include "debrief/debrief.h"
#include "print/page.h"

namespace vx::flightlog {

Page barograph_page(const Debrief& d);

// The first log's barograph, the day of all the logs beside it.
Page day_barograph_page(const DayDebrief& d);

}  // namespace vx::flightlog
