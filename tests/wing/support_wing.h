#pragma once
// The wing tool run from the tests, and the files they hand it.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "platform/files.h"

namespace vx {

inline test::ToolRun wing_tool(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  return test::run_tool(test::bin_dir() / "volirex-wing", args, dir);
}

inline void put_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A data file read as the programs read it, over the default wing.
inline FlightData read_data_file(const std::filesystem::path& path) {
  FlightData d;
  set_defaults(d);
  FileSystem files;
  files.hostPaths = true;
  read_working_file(files, d, path.string());
  return d;
}

// The points with data of a table, speed by speed.
inline std::vector<int> speeds_with_data(const FlightData& d) {
  std::vector<int> out;
  for (int i = 1; i <= speed_points(d); ++i)
    if (d.sinkTable[i] != 0.0f) out.push_back(static_cast<int>(d.speedTable[i]));
  return out;
}

}  // namespace vx
