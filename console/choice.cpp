#include "console/choice.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/language.h"
#include "console/units.h"
#include "model/drift.h"
#include "platform/float_text.h"

namespace vx {

namespace {

struct Option {
  const char* flag;
  const char* variable;
  const char* expected;
  bool (*apply)(const std::string& value);
};

bool apply_language(const std::string& value) {
  auto code = resolve_language(value);
  return code && set_language(*code);
}

bool apply_units(const std::string& value) {
  auto choice = parse_units(value);
  if (choice) set_units(*choice);
  return choice.has_value();
}

// The air as given, in the pilot's units: resolved when asked for, so that
// --units may come before or after.
struct AirGiven {
  bool on = false;
  std::optional<float> elevation, offset;
};
AirGiven& air_given() {
  static AirGiven given;
  return given;
}

std::optional<float> air_number(const std::string& value, float bound) {
  std::string_view text = value;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Read the same way in every build (the page's library has no float
  // from_chars).
  double v = 0.0;
  if (text.empty() || !read_double(text, v) || !std::isfinite(v) || std::fabs(v) > bound) return std::nullopt;
  return static_cast<float>(v);
}

bool apply_air(const std::string& value) {
  air_given().on = value == "isa";
  return value == "isa";
}
bool apply_elevation(const std::string& value) {
  air_given().elevation = air_number(value, 30000.0f);  // ft or m: the highest takeoff in either
  return air_given().elevation.has_value();
}
bool apply_isa_offset(const std::string& value) {
  air_given().offset = air_number(value, 108.0f);  // 60 K in °F
  return air_given().offset.has_value();
}
bool apply_drift(const std::string& value) {
  auto form = drift_named(value);
  if (form) set_drift(*form);
  return form.has_value();
}

constexpr Option kOptions[] = {
    {"--lang", "VOLIREX_LANG", "fr, en or auto", apply_language},
    {"--units", "VOLIREX_UNITS", "imperial, metric or auto, then QUANTITY=UNIT,...", apply_units},
    {"--air", "VOLIREX_AIR", "isa", apply_air},
    {"--elevation", "VOLIREX_ELEVATION", "the takeoff's elevation, -30000 to 30000", apply_elevation},
    {"--isa-offset", "VOLIREX_ISA_OFFSET", "degrees from the standard air, -108 to 108", apply_isa_offset},
    {"--drift", "VOLIREX_DRIFT", "lift or climb", apply_drift},
};

// A refused value is echoed with its control bytes written out, so that an escape sequence pasted
// into an option does not drive the terminal that shows the message.
std::string echoed(const std::string& value) {
  std::string out;
  for (const unsigned char c : value) {
    if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The options a tool with units of its own leaves alone.
bool of_the_programs(const Option& o) { return o.apply != apply_language; }

}  // namespace

std::optional<int> take_presentation_options(int& argc, char** argv, const std::string& program,
                                             bool withUnits) {
  // The environment first, so that an option on the command line wins.
  for (const Option& o : kOptions) {
    if (!withUnits && of_the_programs(o)) continue;
    const char* env = std::getenv(o.variable);
    if (env && *env && !o.apply(env)) {
      std::fprintf(stderr, "%s: %s='%s' is not one of %s\n", program.c_str(), o.variable, echoed(env).c_str(),
                   o.expected);
      return 2;
    }
  }
  std::vector<char*> kept{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const Option* found = nullptr;
    std::string value;
    bool has_value = false;
    for (const Option& o : kOptions) {
      if (!withUnits && of_the_programs(o)) continue;
      const std::size_t n = std::strlen(o.flag);
      if (std::strcmp(argv[i], o.flag) == 0) {
        found = &o;
        if (i + 1 < argc) {
          value = argv[++i];
          has_value = true;
        }
      } else if (std::strncmp(argv[i], o.flag, n) == 0 && argv[i][n] == '=') {
        found = &o;
        value = argv[i] + n + 1;
        has_value = true;
      }
    }
    if (!found) {
      kept.push_back(argv[i]);
      continue;
    }
    if (!has_value || !found->apply(value)) {
      std::fprintf(stderr, "%s: %s %s: expected %s\n", program.c_str(), found->flag,
                   has_value ? ("'" + echoed(value) + "'").c_str() : "without a value", found->expected);
      return 2;
    }
    setenv(found->variable, value.c_str(), 1);
  }
  const AirGiven& air = air_given();
  if (!air.on && (air.elevation || air.offset)) {
    std::fprintf(stderr, "%s: --elevation and --isa-offset go with --air isa\n", program.c_str());
    return 2;
  }
  argc = static_cast<int>(kept.size());
  for (int i = 0; i < argc; ++i) argv[i] = kept[i];
  argv[argc] = nullptr;
  return std::nullopt;
}

Air air_in_force() {
  const AirGiven& given = air_given();
  Air air;
  if (!given.on) return air;
  air.on = true;
  const bool fahrenheit = units().altitude == Unit::feet;
  if (given.elevation) air.elevation = from_shown(Quantity::altitude, *given.elevation);
  if (given.offset) air.isaOffset = fahrenheit ? *given.offset * 5.0f / 9.0f : *given.offset;
  return air;
}

}  // namespace vx
