// The start-up program: the title screen with a decorative polar, the first
// working file of the run, then voli41.

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "frame/error_handler.h"
#include "frame/menu.h"
#include "console/language.h"
#include "console/units.h"
#include "frame/registry.h"
#include "frame/working_file.h"
#include "model/polar.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "programs/voli40/start.h"

namespace vx {

namespace {

// Airspeed 15..55 mph across, vertical speed -1000..0 ft/min up.
void draw_decorative_polar(Display& screen, FlightData& d) {
  screen.set_window(15.0f, -1000.0f, 55.0f, 0.0f);
  const float w = d.polarWindHorizontal;
  const float v = d.polarWindVertical;
  const int b = idx(find_best_glide(d, w, v));
  // The slope of the tangent is 1 over the best ratio (the search's own
  // figure); a search without result gives a steep line.
  const float slope = d.ldMax != 0.0f ? d.tangentSlope : 1.0f / (0.0f + 0.000001f);
  const float intercept = w * slope - v;

  for (int x = 0; x <= 55; ++x) {
    float length = x % 10 == 0 ? 30.0f : x % 5 == 0 ? 20.0f : 10.0f;
    screen.line(static_cast<float>(x), 0.0f, static_cast<float>(x), -length);
  }
  screen.line(0.0f, 0.0f, 55.0f, 0.0f);
  for (int y = 0; y >= -1000; y -= 100) {
    float length = y % 500 == 0 ? 1.0f : 0.5f;
    screen.line(15.0f, static_cast<float>(y), 15.0f + length, static_cast<float>(y));
  }
  const int n = speed_points(d);
  for (int i = 1; i <= n - 1; ++i) {
    if (d.sinkTable[i] == 0.0f) continue;
    screen.line(d.speedTable[i], d.sinkTable[i], d.speedTable[i + 1], d.sinkTable[i + 1]);
    screen.line(d.speedTable[i], d.sinkTable[i] - 5.0f, d.speedTable[i], d.sinkTable[i] + 5.0f);
  }
  screen.line(d.speedTable[b], 0.0f, d.speedTable[b], d.sinkTable[b], 0x3030);
  screen.line(-w, -v, d.speedTable[n], d.speedTable[n] * slope + intercept, 0x1111);
}

// Far more than the 414 bytes of a data file, far less than a mistake.
constexpr std::uintmax_t kLargestDataFile = 64 * 1024;

// The name a data file given at the start goes by on the menu when it lies in
// the current folder, so that a save with Enter goes back to it; empty when
// it lies elsewhere or the screens could not type it (the save then asks).
std::string current_file_name(const std::string& wingFile) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path file(wingFile);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::equivalent(folder, ".", error) || error) return "";
  const std::optional<std::string> name = utf8_to_cp437(file.filename().string());
  if (!name || name->empty() || name->size() > 30) return "";
  for (unsigned char c : *name)
    if (c < 32 || c == '*' || c == '?' || c == ':' || c == '\\' || c == ' ') return "";
  return *name;
}

// A row of the title screen, cut so that it never wraps.
void put_row(Display& screen, int row, const std::string& text) {
  screen.locate(row, 1);
  screen.print(text.substr(0, 79));
}

class StartUp : public Program {
 public:
  StartUp(Platform& platform, StartOptions options) : platform_(platform), options_(std::move(options)) {}

  ProgramExit run() override {
    FlightData d;
    set_defaults(d);
    Display& screen = platform_.display();
    screen.clear();
    screen.locate(3, 28);
    screen.print(tr("V O L I R E X    1.0"));
    write_title_text(screen);
    draw_decorative_polar(screen, d);
    if (options_.folderFailure != 0) {
      if (french_report())
        std::fprintf(stderr, "voli40 : erreur %d, dossier %s\n", options_.folderFailure, options_.folder.c_str());
      return stop(d, options_.folderFailure, tr("dossier ") + options_.folder, 1);
    }
    if (!options_.wingFile.empty()) {
      try {
        // Only a plain file of a data file's size is read: a device or a
        // pipe named by mistake would never end.
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::file_status status = fs::status(options_.wingFile, error);
        if (fs::exists(status) && !fs::is_regular_file(status)) raise_failure(75, "not a plain file");
        if (fs::exists(status) && fs::file_size(options_.wingFile, error) > kLargestDataFile)
          raise_failure(55, "too large for a data file");
        FileSystem host;
        host.hostPaths = true;
        read_working_file(host, d, options_.wingFile);
      } catch (const Failure& failure) {
        if (french_report())
          std::fprintf(stderr, "voli40 : %s : erreur %d\n", options_.wingFile.c_str(), failure.number());
        return stop(d, failure.number(), options_.wingFile, 3);
      }
      d.dataFileName = current_file_name(options_.wingFile);
    }
    screen.locate(25, 1);
    screen.print(tr("     taper une touche pour commencer ..."));
    platform_.read_key();  // any key; voli41 is to open on its menu
    d.menuKey = kEscapeKey;
    screen.locate(25, 1);
    screen.print(tr(kMsgOneMoment) + std::string(27, ' '));
    std::string name;
    // The file given is the current one, as after a recovery; the defaults
    // and a file from elsewhere go by the working file's name.
    const Writer writer = d.dataFileName.empty() ? Writer::voli40 : Writer::voli41;
    try {
      write_working_file(platform_.files(), d, name, writer, Durability::whole);
    } catch (const Failure& failure) {
      // No handler here: the run stops and says why, on the screen too (a
      // start from the desktop has no terminal).
      if (french_report())
        std::fprintf(stderr, "voli40 : erreur %d en ecrivant le fichier de travail VLX.VLX\n", failure.number());
      std::error_code error;
      const std::string folder = std::filesystem::current_path(error).string();
      return stop(d, failure.number(), tr("fichier de travail VLX.VLX dans ") + folder, 1);
    }
    return {"voli41", 0};
  }

 private:
  // The French screens and stderr give the failure's number and message as
  // the error handler does; a language the pilot chose gives the reason in
  // words, in that language.
  static bool french_report() { return language() == "fr"; }

  // Says on the title screen what failed and where (a host name, in UTF-8),
  // then ends the run at the pilot's key.
  ProgramExit stop(FlightData& d, int number, const std::string& where, int status) {
    Display& screen = platform_.display();
    if (french_report()) {
      put_row(screen, 23, "  erreur " + std::to_string(number) + " : " + disk_message(number, d.versionNumber));
      put_row(screen, 24, "  " + cp437(where));
    } else {
      // "File not found: NOTHERE.VLX", on one row when it fits.
      const std::string words = file_failure_words(number);
      std::fprintf(stderr, "voli40: %s: %s\n", cp437_to_utf8(words).c_str(), where.c_str());
      const std::string line = "  " + words + ": " + cp437(where);
      if (line.size() <= 79) {
        put_row(screen, 23, line);
      } else {
        put_row(screen, 23, "  " + words + ":");
        put_row(screen, 24, "  " + cp437(where));
      }
    }
    put_row(screen, 25, tr("     taper une touche pour finir ...") + std::string(40, ' '));
    platform_.beep();
    try {
      platform_.read_key();
    } catch (const ProgramEnd&) {
    } catch (const CloseRequested&) {
    }
    return {"", status};
  }

  Platform& platform_;
  StartOptions options_;
};

}  // namespace

std::unique_ptr<Program> make_voli40(Platform& platform) { return make_start_up(platform, {}); }

std::unique_ptr<Program> make_start_up(Platform& platform, StartOptions options) {
  return std::make_unique<StartUp>(platform, std::move(options));
}

}  // namespace vx
