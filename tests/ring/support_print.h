#pragma once
// Reading back the printed pages: the strokes and glyph runs of the SVG in
// millimetres, and the PDF through poppler's pdfinfo and pdftotext; and
// writing them as on a full disk.

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "console/parameter_panel.h"
#include "platform/display.h"
#include "ring/ring_print.h"
#include "ring/ring_tables.h"

namespace vx::test {

constexpr double kMmPerPt = 25.4 / 72.0;

struct Pt {
  double x, y;  // mm, y downward
};

inline double distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The ring angle (degrees from the index toward the sink side) of a point
// seen from the centre, on a page whose y grows downward.
inline double ring_angle_at(Pt centre, Pt p) {
  return std::atan2(-(p.y - centre.y), p.x - centre.x) * 180.0 / M_PI - 180.0;
}
inline double angle_gap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

struct SvgStroke {
  std::string style;
  bool curved = false;
  std::vector<Pt> ends;  // the move-to point and the end of each segment
};

struct SvgRun {  // one text drawn: its glyphs
  std::vector<int> glyphs;  // font * 1000 + glyph
  std::vector<Pt> origins;
};

struct Svg {
  double width = 0, height = 0;  // mm
  std::vector<SvgStroke> strokes;
  std::vector<SvgRun> runs;
};

inline Svg read_svg(const std::string& text) {
  Svg svg;
  std::smatch m;
  if (std::regex_search(text, m, std::regex(R"re(width="([0-9.]+)pt" height="([0-9.]+)pt")re"))) {
    svg.width = std::stod(m[1]) * kMmPerPt;
    svg.height = std::stod(m[2]) * kMmPerPt;
  }
  // The glyph outlines live in <defs>; the page is what follows.
  const std::size_t body_at = text.find("</defs>");
  const std::string body = text.substr(body_at == std::string::npos ? 0 : body_at);
  // Scanned, not matched with std::regex: its matcher recurses once per
  // character, and a path's outline runs to thousands.
  const std::string path_start = "<path style=\"";
  for (std::size_t at = body.find(path_start); at != std::string::npos; at = body.find(path_start, at + 1)) {
    const std::size_t style_at = at + path_start.size();
    const std::size_t style_end = body.find('"', style_at);
    if (style_end == std::string::npos || body.compare(style_end, 5, "\" d=\"") != 0) continue;
    const std::size_t d_at = style_end + 5;
    const std::size_t d_end = body.find('"', d_at);
    if (d_end == std::string::npos) break;
    SvgStroke s;
    s.style = body.substr(style_at, style_end - style_at);
    std::istringstream d(body.substr(d_at, d_end - d_at));
    std::string token;
    std::vector<double> numbers;
    char command = 0;
    auto flush = [&] {
      if (numbers.size() >= 2) s.ends.push_back({numbers[numbers.size() - 2] * kMmPerPt, numbers.back() * kMmPerPt});
      numbers.clear();
    };
    while (d >> token) {
      if (std::isalpha(static_cast<unsigned char>(token[0]))) {
        flush();
        command = token[0];
        if (command == 'C') s.curved = true;
      } else {
        numbers.push_back(std::stod(token));
      }
    }
    flush();
    svg.strokes.push_back(s);
  }
  // A run of glyphs: a group filled, up to its first closing tag.
  const std::regex use(R"re(<use xlink:href="#glyph(\d+)-(\d+)" x="([^"]+)" y="([^"]+)"/>)re");
  const std::string group_start = "<g style=\"fill:";
  for (std::size_t at = body.find(group_start); at != std::string::npos; at = body.find(group_start, at + 1)) {
    const std::size_t style_end = body.find('"', at + group_start.size());
    if (style_end == std::string::npos || body.compare(style_end, 2, "\">") != 0) continue;
    const std::size_t inner_at = style_end + 2;
    const std::size_t inner_end = body.find("</g>", inner_at);
    if (inner_end == std::string::npos) break;
    at = inner_end;
    SvgRun run;
    const std::string inner = body.substr(inner_at, inner_end - inner_at);
    for (auto u = std::sregex_iterator(inner.begin(), inner.end(), use); u != std::sregex_iterator(); ++u) {
      run.glyphs.push_back(std::stoi((*u)[1]) * 1000 + std::stoi((*u)[2]));
      run.origins.push_back({std::stod((*u)[3]) * kMmPerPt, std::stod((*u)[4]) * kMmPerPt});
    }
    if (!run.glyphs.empty()) svg.runs.push_back(run);
  }
  return svg;
}

// A closed curve: its centre (the mean of its segment ends, four quarters
// of a circle) and the distance of each end from it.
struct SvgCircle {
  Pt centre;
  double radius;
  double spread;  // largest minus smallest distance of its ends
  bool dashed;
};

inline std::vector<SvgCircle> circles_of(const Svg& svg) {
  std::vector<SvgCircle> out;
  for (const SvgStroke& s : svg.strokes) {
    if (!s.curved || s.ends.size() < 5) continue;
    Pt c{0, 0};
    for (std::size_t k = 0; k + 1 < s.ends.size(); ++k) c = {c.x + s.ends[k].x, c.y + s.ends[k].y};
    const double n = static_cast<double>(s.ends.size() - 1);
    c = {c.x / n, c.y / n};
    double lo = 1e9, hi = 0;
    for (Pt p : s.ends) {
      lo = std::min(lo, distance(c, p));
      hi = std::max(hi, distance(c, p));
    }
    out.push_back({c, (lo + hi) / 2, hi - lo, s.style.find("dasharray") != std::string::npos});
  }
  return out;
}

// Runs `body` with files limited to `bytes`, for this process and what it
// starts. SIGXFSZ keeps its default, which ends a process that writes past
// the limit: the writers must take the limit as a full disk themselves.
inline void with_file_size_limit(rlim_t bytes, const std::function<void()>& body) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = bytes;
  auto previous = std::signal(SIGXFSZ, SIG_DFL);
  setrlimit(RLIMIT_FSIZE, &small);
  body();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
}

// Runs a command, its standard output as text.
inline std::string output_of(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

struct PdfWord {
  std::string text;
  double xMin, yMin, xMax, yMax;  // mm, y downward
  Pt middle() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
};

inline std::vector<PdfWord> pdf_words(const std::filesystem::path& pdf) {
  const std::string xml = output_of("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::vector<PdfWord> words;
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back({(*it)[5], std::stod((*it)[1]) * kMmPerPt, std::stod((*it)[2]) * kMmPerPt,
                     std::stod((*it)[3]) * kMmPerPt, std::stod((*it)[4]) * kMmPerPt});
  return words;
}

// The words of a text with runs of spaces as one.
inline std::string words_of(const std::string& text) {
  std::istringstream in(text);
  std::string w, out;
  while (in >> w) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The ring as volirex-calc and the screens compute it: the ring screen's
// panel (mode "o"), then the tables.
inline FlightData ring_case(float windSpeed, float ballast) {
  FlightData d;
  set_defaults(d);
  // Past the polar's top speed, ballast included, so that the page rings
  // the whole table the screen shows (a Vne within it cuts the page).
  d.vne = 55.0f;
  if (ballast != 0.0f) apply_ballast(d, ballast);
  d.windSpeed = windSpeed;
  Display scratch;
  d.screenMode = "o";
  draw_parameter_panel(scratch, d, 0.0f);
  compute_ring_tables(d);
  return d;
}

}  // namespace vx::test
