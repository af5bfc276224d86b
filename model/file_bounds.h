#pragma once
// What a data file may hold: the values the prompts and screens can leave in
// the data, nothing else. The reader refuses a file with any other value, and
// every field checks what it takes against the same bounds, so that whatever
// the pilot can type, in any unit, reads back.

#include <string>

#include "model/flight_data.h"

namespace vx {

// The first field of the data that no prompt or screen of the system could
// have left there ("load", "sinkTable(7)", ...), or empty when there is none.
// Whatever writes a data file from outside figures checks with it first.
std::string field_out_of_bounds(const FlightData& d);

// Whether data files hold the data as they are.
inline bool fits_data_file(const FlightData& d) { return field_out_of_bounds(d).empty(); }

// Whether they still would after `change`: what a field checks before it
// takes a value, whatever the unit it was typed in.
template <typename Change>
bool fits_data_file_after(const FlightData& d, Change change) {
  FlightData trial = d;
  change(trial);
  return fits_data_file(trial);
}

}  // namespace vx
