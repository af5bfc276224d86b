/*
 * Translates screen texts by looking up their French wording in a hash table filled from one
 * language of the compiled catalogue. A single State, built on first use, holds the code and the
 * table; set_language replaces both through load, and the text lookups read them. With an empty
 * table, or when a key is not found, the French text comes back unchanged.
 */
#include "console/language.h"

#include <cstdlib>
#include <unordered_map>

namespace vx {

namespace {

struct CatalogueEntry {
  const char* french;
  const char* text;
  int width;
};
struct CatalogueLanguage {
  const char* code;
  const CatalogueEntry* entries;
  std::size_t count;
};

#include "catalogue.inc"

using Table = std::unordered_map<std::string_view, std::string_view>;

const CatalogueLanguage* find_language(std::string_view code) {
  for (std::size_t i = 0; i < kLanguageCount; ++i)
    if (code == kLanguages[i].code) return &kLanguages[i];
  return nullptr;
}

struct State {
  std::string code = "fr";
  Table table;  // empty for French
};

// Clearing first leaves the table empty for a code find_language does not know. The table holds
// views into the catalogue's strings, not copies. The code is moved last because the lookup still
// reads it.
void load(State& s, std::string code) {
  s.table.clear();
  if (const CatalogueLanguage* lang = find_language(code))
    for (std::size_t i = 0; i < lang->count; ++i) s.table.emplace(lang->entries[i].french, lang->entries[i].text);
  s.code = std::move(code);
}

// The initializer runs once, so later changes to the environment are not seen. It fills a local
// State because calling state() or tr() from inside it would re-enter the static's own
// initialization.
State& state() {
  static State s = [] {
    State first;
    const char* env = std::getenv("VOLIREX_LANG");
    if (env && *env)
      if (auto code = resolve_language(env)) load(first, *code);
    return first;
  }();
  return s;
}

// The data model's texts for every screen (model/flight_data.h), listed
// here for the catalogue's checks; the screens hand them to tr().
[[maybe_unused]] const char* const kModelTexts[] = {
    N_("  taper la premiere lettre de la ligne choisie"),
    N_("   un instant ..."),
    N_("  taper une touche pour continuer"),
};

}  // namespace

std::string tr(std::string_view french) {
  const State& s = state();
  if (s.table.empty()) return std::string(french);
  auto found = s.table.find(french);
  return std::string(found == s.table.end() ? french : found->second);
}

std::string tr_count(std::string_view french, float count) {
  const State& s = state();
  if (count == 1.0f && !s.table.empty()) {
    // Byte 4 joins context and text, as in gettext: " minutes" is sought as "one\004 minutes".
    auto found = s.table.find("one\004" + std::string(french));
    if (found != s.table.end()) return std::string(found->second);
  }
  return tr(french);
}

const std::string& language() { return state().code; }

bool set_language(std::string_view code) {
  // Tested before load, which clears the old table at once.
  if (code != "fr" && !find_language(code)) return false;
  load(state(), std::string(code));
  return true;
}

bool answers_yes(int key) {
  if (key == 'o') return true;
  // The catalogue's one letter for "oui".
  const std::string yes = tr("o");
  // The cast keeps letters above 127 positive where char is signed, so they can equal the key.
  return yes.size() == 1 && key == static_cast<unsigned char>(yes[0]);
}

std::vector<std::string> known_languages() {
  std::vector<std::string> codes{"fr"};
  for (std::size_t i = 0; i < kLanguageCount; ++i)
    if (*kLanguages[i].code) codes.push_back(kLanguages[i].code);
  return codes;
}

std::string locale_name(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to nothing is passed over like an unset one.
    if (value && *value) return value;
  }
  return "";
}

std::optional<std::string> resolve_language(std::string_view choice) {
  if (choice != "auto") {
    if (choice == "fr" || find_language(choice)) return std::string(choice);
    return std::nullopt;
  }
  // "fr_CA.UTF-8" and "fr" alike: the letters before "_", "." or "@".
  const std::string locale = locale_name("LC_MESSAGES");
  const std::string code = locale.substr(0, locale.find_first_of("_.@"));
  if (code == "fr" || (!code.empty() && find_language(code))) return code;
  return std::string("en");
}

std::vector<CatalogueText> catalogue_of(std::string_view code) {
  std::vector<CatalogueText> texts;
  if (const CatalogueLanguage* lang = find_language(code))
    for (std::size_t i = 0; i < lang->count; ++i) {
      const CatalogueEntry& e = lang->entries[i];
      const std::string french = e.french;
      // Width 0 becomes the French length in bytes, one per column in code page 437: "Vent " gives
      // 5.
      texts.push_back({french, e.text, e.width ? e.width : static_cast<int>(french.size())});
    }
  return texts;
}

std::vector<std::string> texts_in_use() {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kUsedTextCount; ++i)
    if (*kUsedTexts[i]) texts.push_back(kUsedTexts[i]);
  return texts;
}

}  // namespace vx
