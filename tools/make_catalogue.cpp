// Compiles the translations of the screens' texts (po/LANG.po, gettext's
// form) into a C++ table, and lists every text the sources hand to tr(), so
// that a test can tell a text nobody translated. Texts go in as code page
// 437, the bytes the screens show. Two contexts: msgctxt "one" is the
// singular of a text that follows a count (tr_count), keyed as gettext keys
// a context, "one\004TEXT"; msgctxt "page" is a word of the web page around
// the screen, kept in UTF-8 and written to the page's own table (--page-js).
//
// usage: make_catalogue OUTPUT.inc --po FILE.po... --sources FILE.cpp...
//                       [--page-js OUT.js --page-code CODE.js]
// OUT.js is the page's tables, then CODE.js without its comment lines and
// indentation: the page's site counts every byte, so a table is keyed by a
// digest of the French text (page_key, which web/words.js computes alike).

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

struct Entry {
  std::string french, text;
  int width = 0;  // room the screen has for the text; 0: the French text's length
};

constexpr char kContextEnd = '\004';
const std::string kPageContext = "page";

[[noreturn]] void fail(const std::string& where, const std::string& why) {
  std::fprintf(stderr, "make_catalogue: %s: %s\n", where.c_str(), why.c_str());
  std::exit(1);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot open");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The body of a "..." of a .po line, escapes undone; UTF-8 as written.
std::string po_string(const std::string& line, std::size_t at, const std::string& where) {
  if (at >= line.size() || line[at] != '"') fail(where, "a quoted text is expected");
  std::string out;
  std::size_t i = at + 1;
  for (; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    if (++i == line.size()) break;
    switch (line[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default: fail(where, std::string("unknown escape \\") + line[i]);
    }
  }
  if (i >= line.size()) fail(where, "the quoted text is not closed");
  return out;
}

std::string to_cp437(const std::string& text, const std::string& where) {
  auto converted = vx::utf8_to_cp437(text);
  if (!converted) fail(where, "a character the screens cannot show");
  return *converted;
}

// The screens' entries; the page's go to *page, as written (UTF-8).
std::vector<Entry> read_po(const std::string& path, std::vector<Entry>* page = nullptr) {
  std::vector<Entry> entries;
  std::istringstream in(read_file(path));
  std::string line, id, str, context, *open = nullptr;
  int width = 0, lineNo = 0, start = 0;
  bool fuzzy = false, any = false;
  std::set<std::string> seen;
  auto flush = [&] {
    const std::string where = path + ":" + std::to_string(start);
    // The header (empty msgid) and entries marked fuzzy are no translation yet.
    if (any && !id.empty() && !fuzzy && !str.empty()) {
      if (!seen.insert(context + kContextEnd + id).second) fail(where, "the same text twice");
      if (context == kPageContext) {
        if (page) page->push_back({id, str, width});
      } else {
        const std::string key = to_cp437(id, where);
        entries.push_back({context.empty() ? key : context + kContextEnd + key, to_cp437(str, where), width});
      }
    }
    id.clear();
    str.clear();
    context.clear();
    open = nullptr;
    width = 0;
    fuzzy = false;
    any = false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + ":" + std::to_string(lineNo);
    if (line.empty()) {
      flush();
      continue;
    }
    if (line.rfind("#. width ", 0) == 0) {
      if (any) flush();
      width = std::stoi(line.substr(9));
    } else if (line.rfind("#,", 0) == 0) {
      if (any) flush();
      if (line.find("fuzzy") != std::string::npos) fuzzy = true;
    } else if (line[0] == '#') {
      if (any) flush();
    } else if (line.rfind("msgctxt ", 0) == 0) {
      if (any) flush();
      context = po_string(line, 8, where);
      if (context != "one" && context != kPageContext) fail(where, "an unknown context");
    } else if (line.rfind("msgid ", 0) == 0) {
      if (any) flush();
      any = true;
      start = lineNo;
      id = po_string(line, 6, where);
      open = &id;
    } else if (line.rfind("msgstr ", 0) == 0) {
      if (!any) fail(where, "msgstr without msgid");
      str = po_string(line, 7, where);
      open = &str;
    } else if (line[0] == '"') {
      if (!open) fail(where, "a continued text without msgid or msgstr");
      *open += po_string(line, 0, where);
    } else {
      fail(where, "not a line of a .po file");
    }
  }
  flush();
  return entries;
}

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A C++ literal's body at text[at] (just past its opening quote), escapes undone.
std::string cpp_literal(const std::string& text, std::size_t at, const std::string& where) {
  std::string out;
  for (std::size_t i = at; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') return out;
    if (c == '\n') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    c = text[++i];
    if (c == 'x') {
      std::size_t used = 0;
      const int value = std::stoi(text.substr(i + 1, 2), &used, 16);
      out += static_cast<char>(value);
      i += used;
    } else if (c == 'n') {
      out += '\n';
    } else {
      out += c;
    }
  }
  fail(where, "a text handed to tr() is not one literal");
}

// Every literal handed to tr("...") or tr(cp437("...")) in a source file,
// every one marked N_("...") to go through tr() later from a table, and
// every one handed to tr_count("...", n), with its singular; from a library
// entry (.wing), its wing's name.
void collect_used(const std::string& path, std::set<std::string>& used) {
  const std::string text = read_file(path);
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".wing") == 0) {
    // A library entry: its wing's name, as the screens show it.
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
      if (l.rfind("wing: ", 0) == 0) used.insert(to_cp437(l.substr(6), path));
    return;
  }
  std::size_t line = 1, counted = 0;
  for (std::size_t at = 0; at + 3 < text.size(); ++at) {
    const bool counted_call = text.compare(at, 9, "tr_count(") == 0;
    const bool call = counted_call || text.compare(at, 3, "tr(") == 0 || text.compare(at, 3, "N_(") == 0;
    if (!call || (at > 0 && ident_char(text[at - 1]))) continue;
    std::size_t p = at + (counted_call ? 9 : 3);
    bool cp = false;
    if (text.compare(p, 6, "cp437(") == 0) {
      cp = true;
      p += 6;
    }
    if (p >= text.size() || text[p] != '"') continue;
    for (; counted < at; ++counted) line += text[counted] == '\n';
    const std::string where = path + ":" + std::to_string(line);
    const std::string literal = cpp_literal(text, p + 1, where);
    used.insert(cp ? vx::cp437(literal) : literal);
    if (counted_call) used.insert(std::string("one") + kContextEnd + (cp ? vx::cp437(literal) : literal));
  }
}

// A quoted literal: for C++ every byte outside printable ASCII as an octal
// escape; for JavaScript (JSON's form, UTF-8 kept) the control characters.
std::string quoted(const std::string& bytes, bool js) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || (!js && c >= 127)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, js ? "\\u%04x" : "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string c_literal(const std::string& bytes) { return quoted(bytes, false); }
std::string js_literal(const std::string& text) { return quoted(text, true); }

// The page's key of a French text: FNV-1a (32 bits) of its UTF-8, in base 36.
std::string page_key(const std::string& french) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : french) {
    h ^= c;
    h *= 16777619u;
  }
  std::string out;
  do {
    out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[h % 36]);
    h /= 36;
  } while (h);
  return out;
}

// Written only when it changes, so that nothing is rebuilt for nothing.
void write_if_changed(const std::string& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    std::stringstream ss;
    if (old) ss << old.rdbuf();
    if (old && ss.str() == text) return;
  }
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file) fail(path, "cannot write");
}

std::string language_of(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_catalogue OUTPUT.inc --po FILE.po... --sources FILE...\n");
    return 2;
  }
  std::vector<std::string> pos, sources;
  std::string pageJs, pageCode;
  std::vector<std::string>* list = nullptr;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--po") list = &pos;
    else if (arg == "--sources") list = &sources;
    else if (arg == "--page-js" && i + 1 < argc) pageJs = argv[++i];
    else if (arg == "--page-code" && i + 1 < argc) pageCode = argv[++i];
    else if (list) list->push_back(arg);
    else fail(arg, "--po or --sources expected first");
  }
  std::set<std::string> used;
  for (const auto& s : sources) collect_used(s, used);

  std::ostringstream out;
  out << "// Made by make_catalogue from po/*.po; do not edit.\n\n";
  std::vector<std::pair<std::string, std::size_t>> languages;
  std::ostringstream page;
  page << "// Made by make_catalogue from po/*.po: the page's words, keyed by a digest of the French text.\n"
       << "var volirexPageTexts={";
  for (std::size_t l = 0; l < pos.size(); ++l) {
    std::vector<Entry> pageEntries;
    const auto entries = read_po(pos[l], &pageEntries);
    page << (l ? "," : "") << js_literal(language_of(pos[l])) << ":{";
    std::set<std::string> keys;
    for (std::size_t k = 0; k < pageEntries.size(); ++k) {
      const std::string key = page_key(pageEntries[k].french);
      if (!keys.insert(key).second) fail(pos[l], "two texts of the page with one key: \"" + pageEntries[k].french + "\"");
      page << (k ? ",\n" : "\n") << js_literal(key) << ":" << js_literal(pageEntries[k].text);
    }
    page << "}";
    out << "const CatalogueEntry kEntries" << l << "[] = {\n";
    for (const Entry& e : entries)
      out << "  {" << c_literal(e.french) << ", " << c_literal(e.text) << ", " << e.width << "},\n";
    if (entries.empty()) out << "  {\"\", \"\", 0},\n";
    out << "};\n";
    languages.push_back({language_of(pos[l]), entries.size()});
  }
  out << "const CatalogueLanguage kLanguages[] = {\n";
  for (std::size_t l = 0; l < languages.size(); ++l)
    out << "  {" << c_literal(languages[l].first) << ", kEntries" << l << ", " << languages[l].second << "},\n";
  if (languages.empty()) out << "  {\"\", nullptr, 0},\n";
  out << "};\nconst std::size_t kLanguageCount = " << languages.size() << ";\n\n";
  out << "const char* const kUsedTexts[] = {\n";
  for (const auto& u : used) out << "  " << c_literal(u) << ",\n";
  if (used.empty()) out << "  \"\",\n";
  out << "};\nconst std::size_t kUsedTextCount = " << used.size() << ";\n";

  page << "};\n";
  if (!pageCode.empty()) {
    std::istringstream code(read_file(pageCode));
    for (std::string l; std::getline(code, l);) {
      l.erase(0, l.find_first_not_of(' '));
      if (!l.empty() && l.rfind("//", 0) != 0) page << l << '\n';
    }
  }
  write_if_changed(argv[1], out.str());
  if (!pageJs.empty()) write_if_changed(pageJs, page.str());
  return 0;
}
