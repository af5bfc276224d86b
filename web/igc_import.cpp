// The page's import of flight logs: the logs the pilot picked, put by the
// page into a folder of their own, fitted as volirex-wing fit does; the wing
// written as a data file of the page, and the analysis given back to show.

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "flightlog/report.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "wing/input.h"
#include "wing/wing.h"

namespace {

// The text of a log, read only up to the size a log can have.
// One that cannot be read is an empty text, which the reader refuses.
std::string log_text(const vx::FileSystem& host, const std::filesystem::path& path) {
  try {
    const std::vector<std::uint8_t> bytes = host.read(path.string(), vx::flightlog::kLargestLog + 1);
    return std::string(bytes.begin(), bytes.end());
  } catch (const vx::Failure&) {
    return std::string();
  }
}

std::string import_logs(const std::string& folder, const std::string& output) {
  std::vector<std::filesystem::path> paths;
  std::error_code listed;
  for (std::filesystem::directory_iterator e(folder, listed), end; !listed && e != end; e.increment(listed))
    if (e->is_regular_file()) paths.push_back(e->path());
  if (listed) return folder + ": " + listed.message();
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) return "Aucun vol à importer.";
  vx::FileSystem host;
  host.hostPaths = true;
  std::vector<vx::flightlog::Log> logs;
  try {
    for (const auto& p : paths) logs.push_back(vx::flightlog::read_igc(log_text(host, p), p.filename().string()));
    const vx::flightlog::Analysis a = vx::flightlog::fit_logs(logs);
    vx::FlightData d;
    vx::set_defaults(d);
    vx::flightlog::import_fitted(d, a, d.load, false, vx::flightlog::logs_name(logs));
    d.wingName = vx::wing::wing_name_from_file(logs.front().file);
    d.changedFlag = 0.0f;
    d.menuKey = vx::kEscapeKey;
    d.dataFileName = vx::cp437(std::filesystem::path(output).filename().string());
    const std::string why = vx::wing::beyond_the_programs(d);
    if (!why.empty()) return vx::flightlog::logs_name(logs) + ": " + why;
    const std::vector<std::uint8_t> bytes = vx::working_file_bytes(d, vx::Writer::voli42);
    try {
      // Written whole or not at all: no half-written wing for the page to take as an import.
      host.write(output, bytes, vx::Durability::whole);
    } catch (const vx::Failure&) {
      return output + ": écriture impossible";
    }
    std::string text;
    for (const std::string& line : vx::flightlog::analysis_lines(a)) text += line + "\n";
    return text;
  } catch (const vx::wing::InputError& e) {
    return e.what();
  }
}

}  // namespace

// The analysis, or the one line that says why the logs give no wing (the
// data file is then not written).
extern "C" EMSCRIPTEN_KEEPALIVE const char* volirex_web_import_igc(const char* folder, const char* output) {
  static std::string result;
  result = import_logs(folder, output);
  return result.c_str();
}
