#include "card/card_print.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "card/card_texts.h"
#include "console/number_format.h"
#include "platform/cp437.h"

namespace vx {

namespace {

constexpr double kPageLeft = 30.0;   // mm: the card's corner, clear of the ruler
constexpr double kPageTop = 30.0;
constexpr double kMonoAdvance = 0.602;  // DejaVu Sans Mono, em
constexpr double kAscent = 0.76;        // em above the baseline
constexpr double kPitch = 1.3;          // em between rows
constexpr double kLargestPoints = 9.0;
constexpr int kLabelWidth = 12;  // characters before the first column, at least
constexpr int kColumnWidth = 6;  // at least: a space and five figures

double mm_of(double points) { return points * kMmPerInch / kPointsPerInch; }

// Characters, not bytes: the texts are UTF-8.
std::size_t length_of(const std::string& t) {
  std::size_t n = 0;
  for (unsigned char ch : t) n += (ch & 0xC0) != 0x80;
  return n;
}

// A row's label, padded to `width` so that every row's columns line up.
std::string label(const std::string& t, std::size_t width) {
  const std::size_t n = length_of(t);
  return t + std::string(n < width ? width - n : 1, ' ');
}

// A text at the right of a column `width` characters wide (the columns
// widen to fill the card; the figures keep to their five places).
std::string cell(int width, const std::string& t) {
  const std::size_t n = length_of(t);
  return std::string(n < static_cast<std::size_t>(width) ? width - n : 1, ' ') + t;
}

// A figure in a column: "*" across it when it does not fit, as the screens do.
std::string figure_cell(int width, float v, float decimals) {
  return std::string(width - kColumnWidth + 1, ' ') + format_fixed_value(kColumnWidth - 1.0f, decimals, v);
}

std::string speed_cell(int width, float v) {
  const std::string t = card_figure(v);
  return t.size() < static_cast<std::size_t>(kColumnWidth) ? cell(width, t) : figure_cell(width, v, 0.0f);
}

struct Row {
  std::string text;
  PrintFont font = PrintFont::mono;
};

}  // namespace

std::string card_date() {
  std::time_t now = std::time(nullptr);
  std::tm when{};
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    gmtime_r(&now, &when);
  } else {
    localtime_r(&now, &when);
  }
  char text[32];
  std::strftime(text, sizeof text, "%d/%m/%Y", &when);
  return text;
}

CardPrint layout_card(const FlightData& d, const Card& card, Paper paper, const std::string& date) {
  const CardTexts t = card_texts();
  const UnitChoice& u = card.request.units;
  CardPrint out;
  Page& page = out.page;
  page.width = paper == Paper::a4 ? 210.0 : 8.5 * kMmPerInch;
  page.height = paper == Paper::a4 ? 297.0 : 11.0 * kMmPerInch;
  page.title = t.fileTitle;
  const bool large = card.request.size == CardSize::large;
  out.left = kPageLeft;
  out.top = kPageTop;
  out.width = large ? 100.0 : 60.0;
  out.height = large ? 150.0 : 90.0;
  const double inner = large ? 4.0 : 3.0;  // mm inside the cut line

  // A figure of the data in the card's unit: x 1 exactly in the data's own.
  const auto shown = [&](float value, Unit unit) { return value * unit_factor(unit); };
  const std::string speedUnit = card_unit(u.speed), climbUnit = card_unit(u.climb),
                    altitudeUnit = card_unit(u.altitude), distanceUnit = card_unit(u.distance),
                    massUnit = card_unit(u.mass);

  // The rows' labels, and room for the longest of them and a space (a
  // wind of 12.5 makes "12.5 de face" longer than the rest).
  const std::string wind = card_figure(card.request.wind);
  const std::string settingLabel = t.setting + " " + climbUnit;
  const auto wind_label = [&](int w) { return w == 0 ? t.stillAir : wind + " " + (w == 1 ? t.headwind : t.tailwind); };
  const auto distance_label = [&](std::size_t k) {
    return cell(kColumnWidth - 1, card_figure(card.shownDistances[k])) + " " + distanceUnit;
  };
  std::size_t labelWidth = kLabelWidth;
  for (const std::string& l : {settingLabel, t.glideRatio, wind_label(0), wind_label(1), wind_label(2)})
    labelWidth = std::max(labelWidth, length_of(l) + 1);
  for (std::size_t k = 0; k < card.shownDistances.size(); ++k)
    labelWidth = std::max(labelWidth, length_of(distance_label(k)) + 1);

  // The rows, top to bottom.
  const auto make_rows = [&](int cw) {
    std::vector<Row> rows;
    std::string settings = label(settingLabel, labelWidth);
    for (float s : card.shownSettings) settings += cell(cw, card_figure(s));

    rows.push_back({t.heading + "  " + cp437_to_utf8(trim_spaces(d.wingName)), PrintFont::sansBold});
    rows.push_back({t.load + " " + card_figure(shown(d.load, u.mass)) + " " + massUnit + "  " + t.ballast + " " +
                    card_figure(shown(d.ballast, u.mass)) + " " + massUnit});
    rows.push_back({t.reserve + " " + card_figure(card.request.reserve) + " " + altitudeUnit + "  " + t.made + " " +
                    date});
    rows.push_back({t.stillBetween});
    rows.push_back({""});
    rows.push_back({t.speedTitle + " (" + speedUnit + ")", PrintFont::sansBold});
    rows.push_back({settings});
    for (int w = 0; w < kCardWinds; ++w) {
      std::string row = label(wind_label(w), labelWidth);
      // The polar's speeds: whole in a unit of their own, else to the
      // nearest whole of the pilot's.
      for (const Card::Column& c : card.columns[w])
        row += c.index == 0             ? cell(cw, t.none)
               : u.speed == Unit::mph ? speed_cell(cw, c.speed)
                                        : speed_cell(cw, std::floor(shown(c.speed, u.speed) + 0.5f));
      rows.push_back({row});
    }
    rows.push_back({""});
    rows.push_back({t.glideTitle + " (" + altitudeUnit + ")", PrintFont::sansBold});
    rows.push_back({settings});
    for (int w = 0; w < kCardWinds; ++w) {
      rows.push_back({w == 0 ? t.stillAir : filled_in(w == 1 ? t.headwindTitle : t.tailwindTitle, wind + " " + speedUnit),
                      PrintFont::sansBold});
      std::string ratios = label(t.glideRatio, labelWidth);
      for (const Card::Column& c : card.columns[w]) ratios += c.glideRatio > 0.0f ? figure_cell(cw, c.glideRatio, 1.0f) : cell(cw, t.none);
      rows.push_back({ratios});
      for (std::size_t k = 0; k < card.distances.size(); ++k) {
        std::string row = label(distance_label(k), labelWidth);
        // Rounded up to the foot or metre, so the card never asks for less
        // than the glide needs (after a tenth, so a single's last bit adds
        // nothing).
        for (const Card::Column& c : card.columns[w])
          row += c.altitude.empty()
                     ? cell(cw, t.none)
                     : figure_cell(cw, std::ceil(std::round(shown(c.altitude[k], u.altitude) * 10.0f) / 10.0f), 0.0f);
        rows.push_back({row});
      }
    }
    return rows;
  };

  // One size for every row: the largest that fits the card's height and,
  // with the narrowest columns, its width; then the columns take the width.
  std::vector<Row> rows = make_rows(kColumnWidth);
  std::size_t widest = 0;
  for (const Row& r : rows)
    if (r.font == PrintFont::mono) widest = std::max(widest, length_of(r.text));
  const double roomW = out.width - 2.0 * inner, roomH = out.height - 2.0 * inner;
  const double n = static_cast<double>(rows.size());
  const double em = std::min({mm_of(kLargestPoints), roomW / (static_cast<double>(widest) * kMonoAdvance),
                              roomH / ((n - 1.0) * kPitch + 1.0)});
  const int room = static_cast<int>(std::floor(roomW / (em * kMonoAdvance) + 1e-9));
  const int columns = static_cast<int>(card.settings.size());
  rows = make_rows(std::max(kColumnWidth, (room - static_cast<int>(labelWidth)) / columns));
  out.textPoints = em * kPointsPerInch / kMmPerInch;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    out.rows.push_back(rows[k].text);
    if (rows[k].text.empty()) continue;
    const double y = out.top + inner + kAscent * em + static_cast<double>(k) * kPitch * em;
    page.texts.push_back({rows[k].text, {out.left + inner, y}, rows[k].font, out.textPoints});
  }

  // The cut line round the card.
  const double l = out.left, r = out.left + out.width, top = out.top, b = out.top + out.height;
  page.lines.push_back({{l, top}, {r, top}, kThinStroke, true});
  page.lines.push_back({{r, top}, {r, b}, kThinStroke, true});
  page.lines.push_back({{r, b}, {l, b}, kThinStroke, true});
  page.lines.push_back({{l, b}, {l, top}, kThinStroke, true});

  // Around it on the page: the title, how to print, the ruler, what to cut.
  page.texts.push_back({t.heading + "  " + t.fileTitle, {kPageMargin, 16.0}, PrintFont::sansBold, 13.0});
  page.texts.push_back({true_size_note(paper), {kPageMargin, 22.0}, PrintFont::sans, 8.0});
  const CheckRuler ruler = check_ruler(paper, kRulerX, kPageTop);
  page.lines.insert(page.lines.end(), ruler.lines.begin(), ruler.lines.end());
  page.texts.insert(page.texts.end(), ruler.texts.begin(), ruler.texts.end());
  page.texts.push_back({t.cutNote, {out.left, b + 6.0}, PrintFont::sans, 8.0});
  return out;
}

std::optional<CardPrint> card_page(const FlightData& d, const CardRequest& request, Paper paper,
                                   std::string& problem) {
  problem = card_problem(d, request);
  if (!problem.empty()) return std::nullopt;
  return layout_card(d, compute_card(d, request), paper, card_date());
}

Platform::PrintExtra card_print_offer(const FlightData& d) {
  return {"volirex-card-", {".pdf", ".svg"}, [&d](const std::string& stem, std::string& note) {
            try {
              const CardRequest request = screen_card_request(d);
              // No card for this wing and wind: the picture alone, and the
              // status row says why.
              note = card_problem_shown(d, request);
              if (!note.empty()) return true;
              std::string error;
#ifdef VOLIREX_RING_PLAIN_SVG
              const std::optional<CardPrint> card = card_page(d, request, machine_paper(), error);
              return card && write_page_plain_svg(card->page, stem + ".svg", error);
#else
              if (!page_print_available()) return true;
              const std::optional<CardPrint> card = card_page(d, request, machine_paper(), error);
              return card && write_page_pdf(card->page, stem + ".pdf", error) &&
                     write_page_svg(card->page, stem + ".svg", error);
#endif
            } catch (const std::exception&) {
              return false;  // heard as a failed print, the screen goes on
            }
          }};
}

}  // namespace vx
