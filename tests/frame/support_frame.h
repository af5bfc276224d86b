#pragma once
// Working files made by the tests, for the programs to start from.

#include <fstream>

#include "e2e.h"
#include "frame/working_file.h"

namespace vx::test {

// Named apart from the simulation tests' default_data, which also sets
// minSink: both can meet in one test program.
inline FlightData default_flight_data() {
  FlightData d;
  set_defaults(d);
  return d;
}

inline void put_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::string text = read_text_file(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A working file as voli40 leaves it, with changes applied to the data first.
template <typename Change>
inline void put_working_file(const fs::path& dir, Change change, Writer writer = Writer::voli40) {
  FlightData d = default_flight_data();
  d.menuKey = std::string(1, '\x1b');
  change(d);
  put_file(dir / "VLX.VLX", working_file_bytes(d, writer));
}

inline void put_working_file(const fs::path& dir) {
  put_working_file(dir, [](FlightData&) {});
}

}  // namespace vx::test
