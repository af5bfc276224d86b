#include "console/choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/language.h"
#include "console/units.h"
#include "model/drift.h"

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

bool apply_drift(const std::string& value) {
  auto form = drift_named(value);
  if (form) set_drift(*form);
  return form.has_value();
}

constexpr Option kOptions[] = {
    {"--lang", "VOLIREX_LANG", "fr, en or auto", apply_language},
    {"--units", "VOLIREX_UNITS", "imperial, metric or auto, then QUANTITY=UNIT,...", apply_units},
    {"--drift", "VOLIREX_DRIFT", "lift or climb", apply_drift},
};

// A tool with units of its own computes no flight: --lang alone.
bool taken(const Option& o, bool withUnits) { return withUnits || o.apply == apply_language; }

}  // namespace

std::optional<int> take_presentation_options(int& argc, char** argv, const std::string& program,
                                             bool withUnits) {
  // The environment first, so that an option on the command line wins.
  for (const Option& o : kOptions) {
    if (!taken(o, withUnits)) continue;
    const char* env = std::getenv(o.variable);
    if (env && *env && !o.apply(env)) {
      std::fprintf(stderr, "%s: %s='%s' is not one of %s\n", program.c_str(), o.variable, env, o.expected);
      return 2;
    }
  }
  std::vector<char*> kept{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const Option* found = nullptr;
    std::string value;
    bool has_value = false;
    for (const Option& o : kOptions) {
      if (!taken(o, withUnits)) continue;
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
                   has_value ? ("'" + value + "'").c_str() : "without a value", found->expected);
      return 2;
    }
    setenv(found->variable, value.c_str(), 1);
  }
  argc = static_cast<int>(kept.size());
  for (int i = 0; i < argc; ++i) argv[i] = kept[i];
  argv[argc] = nullptr;
  return std::nullopt;
}

}  // namespace vx
