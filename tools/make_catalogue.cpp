// Compiles the translations of the screens' texts (po/LANG.po, gettext's
// form) into a C++ table, and lists every text the sources hand to tr(), so
// that a test can tell a text nobody translated. Texts go in as code page
// 437, the bytes the screens show.
//
// usage: make_catalogue OUTPUT.inc --po FILE.po... --sources FILE.cpp...

#include <cctype>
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

std::vector<Entry> read_po(const std::string& path) {
  std::vector<Entry> entries;
  std::istringstream in(read_file(path));
  std::string line, id, str, *open = nullptr;
  int width = 0, lineNo = 0, start = 0;
  bool fuzzy = false, any = false;
  std::set<std::string> seen;
  auto flush = [&] {
    const std::string where = path + ":" + std::to_string(start);
    // The header (empty msgid) and entries marked fuzzy are no translation yet.
    if (any && !id.empty() && !fuzzy && !str.empty()) {
      Entry e{to_cp437(id, where), to_cp437(str, where), width};
      if (!seen.insert(e.french).second) fail(where, "the same text twice");
      entries.push_back(e);
    }
    id.clear();
    str.clear();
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

// Every literal handed to tr("...") or tr(cp437("...")) in a source file, and
// every one marked N_("...") to go through tr() later from a table.
void collect_used(const std::string& path, std::set<std::string>& used) {
  const std::string text = read_file(path);
  std::size_t line = 1, counted = 0;
  for (std::size_t at = 0; at + 3 < text.size(); ++at) {
    const bool call = text.compare(at, 3, "tr(") == 0 || text.compare(at, 3, "N_(") == 0;
    if (!call || (at > 0 && ident_char(text[at - 1]))) continue;
    std::size_t p = at + 3;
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
  }
}

std::string c_literal(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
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
  std::vector<std::string>* list = nullptr;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--po") list = &pos;
    else if (arg == "--sources") list = &sources;
    else if (list) list->push_back(arg);
    else fail(arg, "--po or --sources expected first");
  }
  std::set<std::string> used;
  for (const auto& s : sources) collect_used(s, used);

  std::ostringstream out;
  out << "// Made by make_catalogue from po/*.po; do not edit.\n\n";
  std::vector<std::pair<std::string, std::size_t>> languages;
  for (std::size_t l = 0; l < pos.size(); ++l) {
    const auto entries = read_po(pos[l]);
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

  // Written only when it changes, so that the library is not rebuilt for nothing.
  const std::string text = out.str();
  {
    std::ifstream old(argv[1], std::ios::binary);
    std::stringstream ss;
    if (old) ss << old.rdbuf();
    if (old && ss.str() == text) return 0;
  }
  std::ofstream file(argv[1], std::ios::binary);
  file << text;
  if (!file) fail(argv[1], "cannot write");
  return 0;
}
