#include "console/number_format.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "platform/float_text.h"

namespace vx {

namespace {

constexpr int kSignificant = 7;

// A magnitude as D x 10^e, D of 1 to 7 digits without trailing zeros.
struct Digits {
  std::string d;
  int e = 0;
};

// Rounds a finite magnitude to 7 significant digits, halves upward, on its
// exact decimal value. The eighth digit decides, so it must not come out of
// a rounded printing: ask for more digits than the exact expansion of any
// single has (at most 112), which the conversion gives exactly.
Digits seven_digits(float magnitude) {
  if (magnitude == 0.0f) return {"0", 0};
  const std::string text = scientific_text(static_cast<double>(magnitude), 120);
  const std::size_t epos = text.find('e');
  std::string mantissa = text.substr(0, 1) + text.substr(2, epos - 2);
  int exponent = std::stoi(text.substr(epos + 1));  // of the first digit

  std::string d = mantissa.substr(0, kSignificant);
  if (mantissa[kSignificant] >= '5') {
    int i = kSignificant - 1;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {
      d = "1" + d.substr(0, kSignificant - 1);  // 9999999.5 -> 10000000
      ++exponent;
    }
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  return {d, exponent - static_cast<int>(d.size()) + 1};
}

// D x 10^e written out with its decimal point, no leading zero before it.
std::string fixed_notation(const Digits& g) {
  const int n = static_cast<int>(g.d.size());
  const int k = n + g.e;  // digits before the point
  if (k >= n) return g.d + std::string(k - n, '0');
  if (k >= 1) return g.d.substr(0, k) + "." + g.d.substr(k);
  return "." + std::string(-k, '0') + g.d;
}

std::string exponent_notation(const Digits& g) {
  const int n = static_cast<int>(g.d.size());
  std::string out = g.d.substr(0, 1);
  if (n > 1) out += "." + g.d.substr(1);
  const int shown = g.e + n - 1;
  const int mag = shown < 0 ? -shown : shown;
  out += shown < 0 ? "E-" : "E+";
  if (mag < 10) out += '0';
  out += std::to_string(mag);
  return out;
}

// Nothing on screen is computed as infinity or NaN (such a result fails
// first); should one come here, it still gets a readable text.
std::string non_finite_text(float value) { return std::isnan(value) ? "nan" : "inf"; }

}  // namespace

std::string number_text(float value) {
  const std::string sign = value < 0.0f ? "-" : " ";
  if (!std::isfinite(value)) return sign + non_finite_text(value);
  const Digits g = seven_digits(std::fabs(value));
  const int n = static_cast<int>(g.d.size());
  if (g.e >= -7 && g.e <= 7 && n + g.e <= 7) return sign + fixed_notation(g);
  return sign + exponent_notation(g);
}

std::string format_fixed(float width, float decimals, float& value) {
  if (decimals != 0.0f) {
    // Product and sum in double, quotient stored back as a single: halves go
    // upward for both signs.
    const double p = std::pow(10.0, static_cast<double>(decimals));
    value = static_cast<float>(std::floor(static_cast<double>(value) * p + 0.5) / p);
  }

  // The 7-digit text without its space. Values that the display form writes
  // with an exponent are written out in full here, so a field shows either
  // the value or stars, never a mantissa taken for the number.
  std::string t;
  if (!std::isfinite(value)) {
    t = (value < 0.0f ? "-" : "") + non_finite_text(value);
  } else {
    t = (value < 0.0f ? "-" : "") + fixed_notation(seven_digits(std::fabs(value)));
  }

  const std::size_t point = t.find('.');
  std::string integer = point == std::string::npos ? t : t.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : t.substr(point + 1);
  if (integer.empty() || integer == "-") integer += '0';

  std::string body = integer;
  if (decimals != 0.0f) {
    const std::size_t places = decimals > 0.0f ? static_cast<std::size_t>(decimals) : 0;
    fraction.resize(places, '0');
    body += "." + fraction;
  }

  const std::size_t w = width > 0.0f ? static_cast<std::size_t>(width) : 0;
  if (body.size() > w) return std::string(w, '*');
  return std::string(w - body.size(), ' ') + body;
}

std::string format_fixed_value(float width, float decimals, float value) {
  return format_fixed(width, decimals, value);
}

void display_number(Display& display, float value, Separator separator) {
  const std::string text = number_text(value) + " ";
  const int left = Display::kColumns - display.cursor_column() + 1;
  if (static_cast<int>(text.size()) > left && display.cursor_column() != 1) display.new_line();
  display.print(text);

  switch (separator) {
    case Separator::Stay:
      break;
    case Separator::LineEnd:
      display.new_line();
      break;
    case Separator::NextZone: {
      const int column = display.cursor_column();
      if (column >= kLastPrintZone) {
        display.new_line();
      } else {
        // The text ended in column 80 and the wrap waits: make it now, so a
        // scroll from row 24 happens before the move.
        if (column == 1) display.new_line();
        display.locate(display.cursor_row(), (column - 1) / kPrintZoneWidth * kPrintZoneWidth + kPrintZoneWidth + 1);
      }
      break;
    }
  }
}

}  // namespace vx
