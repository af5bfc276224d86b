// The start-up program: the title screen with a decorative polar, the first
// working file of the run, then voli41.

#include <cstdio>

#include "frame/menu.h"
#include "console/language.h"
#include "console/units.h"
#include "frame/registry.h"
#include "frame/working_file.h"
#include "model/polar.h"
#include "platform/failure.h"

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

class StartUp : public Program {
 public:
  explicit StartUp(Platform& platform) : platform_(platform) {}

  ProgramExit run() override {
    FlightData d;
    set_defaults(d);
    Display& screen = platform_.display();
    screen.clear();
    screen.locate(3, 28);
    screen.print(tr("V O L I R E X    1.0"));
    write_title_text(screen);
    draw_decorative_polar(screen, d);
    screen.locate(25, 1);
    screen.print(tr("     taper une touche pour commencer ..."));
    platform_.read_key();  // any key; voli41 is to open on its menu
    d.menuKey = kEscapeKey;
    screen.locate(25, 1);
    screen.print(tr(kMsgOneMoment) + std::string(27, ' '));
    std::string name;
    try {
      write_working_file(platform_.files(), d, name, Writer::voli40, Durability::whole);
    } catch (const Failure& failure) {
      // No handler here: the run stops and says why.
      std::fprintf(stderr, "voli40 : erreur %d en ecrivant le fichier de travail VLX.VLX\n", failure.number());
      return {"", 1};
    }
    return {"voli41", 0};
  }

 private:
  Platform& platform_;
};

}  // namespace

std::unique_ptr<Program> make_voli40(Platform& platform) { return std::make_unique<StartUp>(platform); }

}  // namespace vx
