/*
 * Settles which paper a page is for, measures labels and rulers on it, and puts finished page
 * bytes into files. For PDF and SVG, write_with checks the target, fetches a renderer from the
 * cairo module, has it fill a byte vector and passes that to write_page_bytes. Nothing reaches the
 * disk before the whole page exists in memory. The writers return false with the reason in
 * `error`, the path in front. Built without cairo, the PDF and SVG writers only report that.
 */
#include "print/page.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "console/language.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/modules.h"

namespace vx {

std::optional<Paper> paper_named(std::string_view name) {
  if (name == "a4") return Paper::a4;
  if (name == "letter") return Paper::letter;
  return std::nullopt;
}

// PAPERSIZE wins whenever it is set and not empty: with "a5" there the file is not consulted and
// the answer is A4.
Paper machine_paper() {
  std::string name;
  if (const char* env = std::getenv("PAPERSIZE"); env && *env) {
    name = env;
  } else {
    // Its first word, as the paper tools read it; no file, no paper named.
    FileSystem host;
    host.hostPaths = true;
    std::vector<std::uint8_t> conf;
    try {
      conf = host.read("/etc/papersize", 256);
    } catch (const Failure&) {
    }
    auto ch = conf.begin();
    while (ch != conf.end() && std::isspace(*ch)) ++ch;
    while (ch != conf.end() && !std::isspace(*ch)) name += static_cast<char>(*ch++);
  }
  // paper_named matches lower case exactly, so "Letter" has to be folded first. The cast matters
  // because std::tolower is undefined for negative char values.
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return paper_named(name).value_or(Paper::a4);
}

PagePoint label_box_centre(const PrintLabel& label, double width, double height) {
  // Half the box's extent along the direction, which must have unit length. A 10 x 4 box towards
  // (1, 0) gives 5, so its left side touches the anchor; towards (0.6, 0.8) it gives 3 + 1.6 =
  // 4.6.
  const double reach = width / 2.0 * std::abs(label.ux) + height / 2.0 * std::abs(label.uy);
  return {label.anchor.x + reach * label.ux, label.anchor.y + reach * label.uy};
}

double label_width(const PrintLabel& label) {
  double em = 0.0;
  // Every byte but the point counts as a digit: "12.5" is 3 * 0.636 + 0.318 = 2.226 em, at 8
  // points about 6.28 mm.
  for (char ch : label.text) em += ch == '.' ? kLabelPointWidth : kLabelDigitWidth;
  return em * label.size * kMmPerInch / kPointsPerInch;
}

double label_height(const PrintLabel& label) { return kLabelDigitHeight * label.size * kMmPerInch / kPointsPerInch; }

double check_ruler_length(Paper paper) { return paper == Paper::a4 ? 100.0 : 4.0 * kMmPerInch; }

CheckRuler check_ruler(Paper paper, double x, double top) {
  CheckRuler ruler;
  const bool metric = paper == Paper::a4;
  // Steps times step must equal check_ruler_length: 100 * 1 mm on A4, 40 * 2.54 = 101.6 mm on
  // Letter.
  const int steps = metric ? 100 : 40;
  const double step = metric ? 1.0 : 0.1 * kMmPerInch;
  const int major = 10, half = 5;
  ruler.length = check_ruler_length(paper);
  ruler.lines.push_back({{x, top}, {x, top + ruler.length}, kThinStroke});
  for (int k = 0; k <= steps; ++k) {
    const double y = top + k * step;
    // Multiples of 10 are multiples of 5 too, so the major test comes first: k = 10 gets 4 mm, 15
    // gets 2.5 mm, 16 gets 1.5 mm.
    const double reach = k % major == 0 ? 4.0 : k % half == 0 ? 2.5 : 1.5;
    ruler.lines.push_back({{x, y}, {x + reach, y}, kThinStroke});
    // The text hangs on its baseline; 0.8 mm is about half the height of a 6-point figure, which
    // centres it on the tick.
    if (k % major == 0) ruler.texts.push_back({std::to_string(k / major), {x + 5.0, y + 0.8}, PrintFont::sans, 6.0});
  }
  // The translated unit must keep its leading space: it is cut off here, while true_size_note
  // needs it after the "4".
  ruler.texts.push_back({metric ? std::string("cm") : cp437_to_utf8(tr(" pouces")).substr(1), {x - 2.0, top + ruler.length + 5.0}, PrintFont::sans, 6.0});
  return ruler;
}

std::string true_size_note(Paper paper) {
  return cp437_to_utf8(tr(cp437("Imprimer à 100 % (taille réelle, sans ajustement à la page) : la règle doit mesurer "))) +
         (paper == Paper::a4 ? std::string("10 cm") : "4" + cp437_to_utf8(tr(" pouces"))) + ".";
}

std::string filled_in(std::string_view text, std::string_view value) {
  std::string out(text);
  // Only the first "%s" is replaced; a text without one comes back unchanged and the value is
  // dropped.
  if (const std::size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
  return out;
}

std::string page_target_problem(const std::string& path) {
  struct stat st {};
  // Not followed: a link is refused, not written through or replaced.
  if (::lstat(path.c_str(), &st) != 0) return "";  // nothing there yet, or the write will say why
  if (S_ISREG(st.st_mode)) return "";
  return "not a regular file, left as it is";
}

bool write_page_bytes(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string& error) {
  // write_page_plain_svg arrives here without a check of its own.
  if (const std::string problem = page_target_problem(path); !problem.empty()) {
    error = path + ": " + problem;
    return false;
  }
  FileSystem files;
  files.hostPaths = true;
  try {
    files.write(path, bytes, Durability::whole);
  } catch (const Failure& f) {
    // "failure N: PATH: why" as "PATH: why".
    std::string why = f.what();
    // Cuts at the first ": ", so "failure 5: /tmp/a.pdf: disk full" becomes "/tmp/a.pdf: disk
    // full". A message that then doesn't start with the path gets it put in front.
    const std::size_t at = why.find(": ");
    error = at == std::string::npos ? path + ": " + why : why.substr(at + 2);
    if (error.rfind(path, 0) != 0) error = path + ": " + error;
    return false;
  }
  return true;
}

#ifdef VOLIREX_HAVE_CAIRO
namespace {

// The PDF and SVG writers live in a module of their own with cairo and its
// fonts, loaded only when a page is to be drawn.
using PageRenderer = bool (*)(const Page&, std::vector<std::uint8_t>&, std::string&);

PageRenderer page_renderer(const char* entry, std::string& problem) {
  // The cast hides any mismatch: PageRenderer must stay identical to the signatures of the extern
  // "C" entries in print/page_cairo.cpp.
  return reinterpret_cast<PageRenderer>(module_entry("volirex-cairo.so", entry, problem));
}

bool write_with(const char* entry, const char* kind, const Page& page, const std::string& path,
                std::string& error) {
  // Checked before drawing, so a refused target costs no module load or rendering.
  if (const std::string problem = page_target_problem(path); !problem.empty()) {
    error = path + ": " + problem;
    return false;
  }
  std::string problem;
  const PageRenderer render = page_renderer(entry, problem);
  if (!render) {
    error = path + ": this build writes no " + kind + " (" + problem + ")";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!render(page, bytes, problem)) {
    error = path + ": " + problem;
    return false;
  }
  return write_page_bytes(bytes, path, error);
}

}  // namespace

bool page_print_available() {
  std::string problem;
  // Only the PDF entry is asked for; the SVG one is defined in the same module source.
  return page_renderer("volirex_page_pdf_bytes", problem) != nullptr;
}
bool write_page_pdf(const Page& page, const std::string& path, std::string& error) {
  return write_with("volirex_page_pdf_bytes", "PDF", page, path, error);
}
bool write_page_svg(const Page& page, const std::string& path, std::string& error) {
  return write_with("volirex_page_svg_bytes", "SVG", page, path, error);
}
#else
bool page_print_available() { return false; }
bool write_page_pdf(const Page&, const std::string& path, std::string& error) {
  error = path + ": this build writes no PDF (built without cairo)";
  return false;
}
bool write_page_svg(const Page&, const std::string& path, std::string& error) {
  error = path + ": this build writes no SVG (built without cairo)";
  return false;
}
#endif

}  // namespace vx
