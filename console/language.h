#pragma once
// The language of the screens. French is the texts as the code writes them;
// every other language comes from the catalogue compiled in from po/LANG.po,
// keyed by the French text. A text the catalogue lacks shows in French.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The screen's text for a French text (code page 437 bytes both ways).
std::string tr(std::string_view french);
// The text that follows a count ("1 minute", "2 minutes"): the catalogue's
// singular (context "one") when the count is exactly 1, the text otherwise.
// French keeps its one form.
std::string tr_count(std::string_view french, float count);
// Marks a French text of a table that goes through tr() where it is shown.
constexpr const char* N_(const char* french) { return french; }

// The language in force: "fr" unless chosen (set_language, or VOLIREX_LANG
// read on first use).
const std::string& language();
// False, and nothing changed, for a language with no catalogue.
bool set_language(std::string_view code);
// Whether a key answers yes to a yes/no question: "o" in every language (the
// French letter the keys keep), and the language's own letter for yes.
bool answers_yes(int key);

// "fr" and the catalogue's languages.
std::vector<std::string> known_languages();

// A choice as the pilot writes it ("fr", "en", "auto") to a known language;
// "auto" follows the locale's language (LC_ALL, LC_MESSAGES, LANG), English
// when the catalogue lacks it. Nothing for an unknown choice.
std::optional<std::string> resolve_language(std::string_view choice);

// The catalogue as compiled, for the checks of its translations.
struct CatalogueText {
  std::string french, text;
  int width;  // room the screen has; the French text's length when not given
};
std::vector<CatalogueText> catalogue_of(std::string_view code);
// Every text the sources hand to tr().
std::vector<std::string> texts_in_use();

// The locale a category reads, as the C library would pick it: LC_ALL, then
// the category's variable, then LANG ("" when none is set).
std::string locale_name(const char* category);

}  // namespace vx
