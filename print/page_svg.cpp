// A page as plain SVG, without cairo: circles, lines and <text> in user
// units of one millimetre, the page's size given in mm, so that it prints at
// true size. The browser's build has no cairo and offers this one.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "print/page.h"

namespace vx {

namespace {

// A length in mm, to a ten-thousandth (the C library's own rounding, the
// same on every build; the numbers are plain, whatever the locale).
std::string num(double mm) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", mm);
  std::string t = text;
  for (char& ch : t)
    if (ch == ',') ch = '.';
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  if (t == "-0") t = "0";
  return t;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

const char* family(PrintFont font) {
  return font == PrintFont::mono || font == PrintFont::monoBold ? "'DejaVu Sans Mono', monospace"
                                                                 : "'DejaVu Sans', sans-serif";
}

double size_mm(double points) { return points * kMmPerInch / kPointsPerInch; }

std::string text_element(const std::string& text, PagePoint at, PrintFont font, double points,
                         const char* anchor = nullptr) {
  // Each text keeps its spaces (the caption's columns are made of them):
  // browsers heed this on the text itself, not on a group around it.
  std::string out = "<text xml:space=\"preserve\" x=\"" + num(at.x) + "\" y=\"" + num(at.y) + "\" font-family=\"" + family(font) +
                    "\" font-size=\"" + num(size_mm(points)) + "\"";
  if (font == PrintFont::sansBold || font == PrintFont::monoBold) out += " font-weight=\"bold\"";
  if (anchor) out += std::string(" text-anchor=\"") + anchor + "\"";
  return out + ">" + escaped(text) + "</text>\n";
}

std::string line_element(const PrintLine& l) {
  return "<line x1=\"" + num(l.from.x) + "\" y1=\"" + num(l.from.y) + "\" x2=\"" + num(l.to.x) + "\" y2=\"" +
         num(l.to.y) + "\" stroke-width=\"" + num(l.width) + "\"" + (l.dashed ? " stroke-dasharray=\"2 1.5\"" : "") +
         "/>\n";
}

// The text is not measured here: the box of the figures stands in for
// their ink.

}  // namespace

std::string page_svg_text(const Page& page) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + num(page.width) + "mm\" height=\"" +
      num(page.height) + "mm\" viewBox=\"0 0 " + num(page.width) + " " + num(page.height) + "\">\n"
      "<title>" + escaped(page.title) + "</title>\n"
      "<rect width=\"" + num(page.width) + "\" height=\"" + num(page.height) + "\" fill=\"white\"/>\n";

  for (const PrintBox& b : page.boxes) {
    const std::string grey = std::to_string(static_cast<int>(std::lround(b.grey * 255.0)));
    out += "<rect x=\"" + num(b.corner.x) + "\" y=\"" + num(b.corner.y) + "\" width=\"" + num(b.width) +
           "\" height=\"" + num(b.height) + "\" fill=\"rgb(" + grey + "," + grey + "," + grey + ")\"/>\n";
  }

  // The strokes: black, squarely cut so that a tick is exactly as long as laid out.
  out += "<g fill=\"none\" stroke=\"black\" stroke-linecap=\"butt\">\n";
  for (const PrintCircle& c : page.circles) {
    out += "<circle cx=\"" + num(c.centre.x) + "\" cy=\"" + num(c.centre.y) + "\" r=\"" + num(c.radius) +
           "\" stroke-width=\"" + num(c.width) + "\"" + (c.dashed ? " stroke-dasharray=\"2 1.5\"" : "") + "/>\n";
  }
  for (const PrintLine& line : page.lines) out += line_element(line);
  out += "</g>\n";

  out += "<g fill=\"black\">\n";
  for (const PrintLabel& label : page.labels) {
    const double height = label_height(label);
    const PagePoint box = label_box_centre(label, label_width(label), height);
    out += text_element(label.text, {box.x, box.y + height / 2.0}, PrintFont::sans, label.size, "middle");
  }
  for (const PrintText& text : page.texts) out += text_element(text.text, text.at, text.font, text.size);
  out += "</g>\n</svg>\n";
  return out;
}

bool write_page_plain_svg(const Page& page, const std::string& path, std::string& error) {
  const std::string text = page_svg_text(page);
  return write_page_bytes(std::vector<std::uint8_t>(text.begin(), text.end()), path, error);
}

}  // namespace vx
