#pragma once
// Working files made by the tests, for the programs to start from.

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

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

const std::string kPress = "  taper une touche pour continuer";
const std::string kSaveTitle = " VOLIREX 1.1  SAUVEGARDER un fichier sur disque";

// The single at `offset` of a file's bytes, NaN past the end (a file missing
// or cut short).
inline float single_at(const std::vector<std::uint8_t>& b, std::size_t offset) {
  if (b.size() < offset + 4) return std::bit_cast<float>(0x7fc00000u);
  std::uint32_t bits = 0;
  for (int k = 3; k >= 0; --k) bits = (bits << 8) | b[offset + static_cast<std::size_t>(k)];
  return std::bit_cast<float>(bits);
}

inline std::string text_at(const std::vector<std::uint8_t>& b, std::size_t offset, std::size_t n) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(offset),
                     b.begin() + static_cast<std::ptrdiff_t>(offset + n));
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
