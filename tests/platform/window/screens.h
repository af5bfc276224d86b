#pragma once
// The two screens the window fixture shows, drawn the same way by the tests
// for the pictures they expect.

#include "platform/cp437.h"
#include "platform/display.h"

#include <string>
#include <string_view>

namespace vx::window_test {

inline std::string cp(std::string_view utf8_text) { return utf8_to_cp437(utf8_text).value(); }

inline void draw_first(Display& d) {
  d.clear();
  d.locate(1, 1);
  d.print(cp("VOLIREX fen\u00EAtre \u00E9\u00C9 \u263A\u2591\u2592\u2593\u2588"));
  d.locate(12, 30);
  d.print(cp("Vitesse (km/h) : 42"));
  d.locate(25, 1);
  d.print(cp("Esc = menu, PrtSc = image"));
  d.set_window(0.0f, 0.0f, 100.0f, 50.0f);
  d.line(0.0f, 0.0f, 100.0f, 50.0f);
  d.line(0.0f, 25.0f, 100.0f, 25.0f, 0xF0F0);
  d.ellipse(70.0f, 35.0f, 10.0f, 0.5f);
  d.pset(5.0f, 45.0f);
}

inline void draw_second(Display& d) {
  d.clear();
  d.locate(3, 5);
  d.print(cp("Deuxi\u00E8me programme"));
  d.set_window(-10.0f, -10.0f, 10.0f, 10.0f);
  d.line(-10.0f, 0.0f, 10.0f, 0.0f);
  d.line(0.0f, -10.0f, 0.0f, 10.0f, 0xAAAA);
  d.ellipse(0.0f, 0.0f, 5.0f, 1.0f);
}

}  // namespace vx::window_test
