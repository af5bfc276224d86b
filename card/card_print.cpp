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
constexpr double kFigureHeight = 0.729;  // its bold figures' ink, em
// Read at arm's length in a shaking cockpit: figures no lower than this.
constexpr double kLeastFigure = 3.0;  // mm
constexpr double kLargestEm = 6.0;    // mm: no larger, however much room
constexpr double kLeastPitch = 1.1;   // em between the figures' rows
constexpr double kGap = 0.4;          // figures between two figures
constexpr double kShade = 0.85;       // grey behind every other row
// DejaVu Sans at its widest on average (capitals, bold): a note sized by
// this stays inside the card.
constexpr double kSansAdvance = 0.62, kSansBoldAdvance = 0.68;
constexpr double kLeastFigures = 3.0;  // a column's room, in figures

double points_of(double mm) { return mm * kPointsPerInch / kMmPerInch; }

// Characters, not bytes: the texts are UTF-8.
std::size_t length_of(const std::string& t) {
  std::size_t n = 0;
  for (unsigned char ch : t) n += (ch & 0xC0) != 0x80;
  return n;
}

// The sizes of one card: the 100 x 150 upright, the 60 x 90 across (its
// six columns of figures take its length).
struct Face {
  double width, height;  // mm, as laid on the page
  double inner;          // mm inside the cut line
  double labels;         // mm: the room of the rows' names
  double notePoints;     // the lines between the tables
  double notePitch;      // mm
  bool oneHeading;       // the wing and its figures on one line
};

Face face_of(CardSize size) {
  if (size == CardSize::large) return {100.0, 150.0, 4.0, 16.0, 7.5, 3.4, false};
  return {90.0, 60.0, 3.0, 14.0, 6.0, 2.6, true};
}

// One row of figures: its name, and a figure per setting.
struct FigureRow {
  std::string label;
  std::vector<std::string> figures;
};

// What the card shows, top to bottom: notes (one line of small text) and
// rows of figures.
struct Item {
  bool isRow = false;
  std::string note;             // when not a row
  PrintFont font = PrintFont::sans;
  FigureRow row;
  bool gapBefore = false;       // a little room before a block's title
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
  std::strftime(text, sizeof text, "%Y-%m-%d", &when);
  return text;
}

std::optional<CardPrint> layout_card(const FlightData& d, const Card& card, Paper paper, const std::string& date,
                                     std::string& problem) {
  const CardTexts t = card_texts();
  const UnitChoice& u = card.request.units;
  const Face face = face_of(card.request.size);
  CardPrint out;
  Page& page = out.page;
  page.width = paper == Paper::a4 ? 210.0 : 8.5 * kMmPerInch;
  page.height = paper == Paper::a4 ? 297.0 : 11.0 * kMmPerInch;
  page.title = t.fileTitle;
  out.left = kPageLeft;
  out.top = kPageTop;
  out.width = face.width;
  out.height = face.height;

  // A figure of the data in the card's unit: x 1 exactly in the data's own.
  const auto shown = [&](float value, Unit unit) { return value * unit_factor(unit); };
  const std::string speedUnit = card_unit(u.speed), climbUnit = card_unit(u.climb),
                    altitudeUnit = card_unit(u.altitude), distanceUnit = card_unit(u.distance),
                    massUnit = card_unit(u.mass);
  // With the air chosen, the speeds indicated or true as the pilot reads
  // them, each row of speeds at its altitude above sea level.
  const bool air = !card.heights.empty();
  const bool trueSpeeds = air && d.air.speeds == SpeedReading::true_;
  const auto at_altitude = [&](const std::string& label, float height) {
    return label + " " + card_figure(std::round(shown(d.air.elevation + height, u.altitude)));
  };
  // The polar's speeds: whole in a unit of their own, else to the nearest
  // whole of the pilot's.
  const auto speed_figure = [&](const Card::Speed& c) {
    if (c.index == 0) return t.none;
    if (trueSpeeds) return card_figure(std::floor(shown(c.trueSpeed, u.speed) + 0.5f));
    return card_figure(u.speed == Unit::mph ? c.speed : std::floor(shown(c.speed, u.speed) + 0.5f));
  };
  const std::string wind = card_figure(card.request.wind) + " " + speedUnit;

  std::vector<Item> items;
  const auto note = [&](std::string text, PrintFont font = PrintFont::sans, bool gap = false) {
    items.push_back({false, std::move(text), font, {}, gap});
  };
  const auto row = [&](std::string label, std::vector<std::string> figures) {
    items.push_back({true, "", PrintFont::monoBold, {std::move(label), std::move(figures)}});
  };
  const std::string wing = t.heading + "  " + cp437_to_utf8(trim_spaces(d.wingName));
  std::string figures = t.load + " " + card_figure(shown(d.load, u.mass)) + " " + massUnit + "  " + t.ballast + " " +
                        card_figure(shown(d.ballast, u.mass)) + " " + massUnit + "  " + t.reserve + " " +
                        card_figure(card.request.reserve) + " " + altitudeUnit;
  if (air) {
    // The offset in the pilot's degrees: Fahrenheit where altitudes are in feet.
    const bool fahrenheit = u.altitude == Unit::feet;
    const long offset = std::lround(fahrenheit ? d.air.isaOffset * 9.0f / 5.0f : d.air.isaOffset);
    figures += "  " + t.airName;
    if (offset != 0) figures += (offset > 0 ? "+" : "") + std::to_string(offset) + (fahrenheit ? " F" : " C");
  }
  figures += "  " + t.made + " " + date;
  if (face.oneHeading) {
    note(wing + "  " + figures, PrintFont::sansBold);
  } else {
    note(wing, PrintFont::sansBold);
    note(figures);
  }
  note(t.air);

  const auto speeds_of = [&](const std::vector<Card::Speed>& of) {
    std::vector<std::string> out;
    for (const Card::Speed& c : of) out.push_back(speed_figure(c));
    return out;
  };
  std::vector<std::string> settings;
  for (float s : card.shownSettings) settings.push_back(card_figure(s));
  const std::string reading =
      !air ? "" : (trueSpeeds ? " TAS" : " IAS") + filled_in(t.heights, altitudeUnit);
  note(t.speedTitle + " (" + speedUnit + reading + ")", PrintFont::sansBold, true);
  row(t.setting + " " + climbUnit, settings);
  if (!air) row(t.speed, speeds_of(card.cruise));
  for (const Card::Height& h : card.heights) row(at_altitude(t.speed, h.height), speeds_of(h.cruise));
  for (const Card::Final& f : card.finals) {
    const std::string windName = f.kind == CardWind::still  ? t.stillAir
                                 : f.kind == CardWind::head ? filled_in(t.headwind, wind)
                                                            : filled_in(t.tailwind, wind);
    note(filled_in(t.finalTitle, windName) + " (" + altitudeUnit + ")", PrintFont::sansBold, true);
    std::vector<std::string> speeds, ratios;
    for (const Card::Column& c : f.columns) {
      speeds.push_back(speed_figure(c));
      ratios.push_back(c.glideRatio > 0.0f ? card_figure(std::round(c.glideRatio * 10.0f) / 10.0f) : t.none);
    }
    // An indicated speed holds all the way down; a true one is for a height.
    row(trueSpeeds ? at_altitude(t.speed, card.finalHeight) : t.speed, speeds);
    row(t.glideRatio, ratios);
    for (std::size_t k = 0; k < card.distances.size(); ++k) {
      std::vector<std::string> altitudes;
      // Rounded up to the foot or metre, so the card never asks for less
      // than the glide needs (after a tenth, so a single's last bit adds
      // nothing).
      for (const Card::Column& c : f.columns)
        altitudes.push_back(c.altitude.empty() ? t.none
                                               : card_figure(std::ceil(std::round(shown(c.altitude[k], u.altitude) *
                                                                                  10.0f) / 10.0f)));
      row(card_figure(card.shownDistances[k]) + " " + distanceUnit, altitudes);
    }
  }

  // The figures' size: the largest that fits each column's widest figure
  // across the card and every row in its height, and no smaller than a
  // cockpit needs. A column is as wide as its figures: the high settings'
  // altitudes into wind take a figure more.
  const double roomW = face.width - 2.0 * face.inner, roomH = face.height - 2.0 * face.inner;
  std::vector<double> widest(card.settings.size(), kLeastFigures);
  int rows = 0;
  double notes = 0.0;
  for (const Item& item : items) {
    if (!item.isRow) {
      notes += face.notePitch + (item.gapBefore ? face.notePitch / 2.0 : 0.0);
      continue;
    }
    ++rows;
    for (std::size_t k = 0; k < item.row.figures.size(); ++k)
      widest[k] = std::max(widest[k], static_cast<double>(length_of(item.row.figures[k])));
  }
  double across = 0.0;  // em across the columns
  for (double w : widest) across += (w + kGap) * kMonoAdvance;
  const double em = std::min({kLargestEm, (roomW - face.labels) / across, (roomH - notes) / (rows * kLeastPitch)});
  // The room left over shared out between the columns.
  const double spare = (roomW - face.labels - across * em) / static_cast<double>(widest.size());
  if (em * kFigureHeight < kLeastFigure) {
    problem =
        "the card's figures would be less than 3 mm high: print fewer wind blocks, shorter distances or the larger "
        "card";
    return std::nullopt;
  }
  // The rows take the height that is left: the card's whole face.
  const double pitch = (roomH - notes) / rows;
  out.textPoints = points_of(em);
  out.figureHeight = em * kFigureHeight;

  const double left = out.left + face.inner, right = out.left + face.width - face.inner;
  double y = out.top + face.inner;
  bool shaded = false;
  for (const Item& item : items) {
    if (!item.isRow) {
      if (item.gapBefore) y += face.notePitch / 2.0;
      y += face.notePitch;
      // On its baseline, a little above the line's foot; smaller when long.
      const double advance = item.font == PrintFont::sansBold ? kSansBoldAdvance : kSansAdvance;
      const double size =
          std::min(face.notePoints, points_of(roomW / (static_cast<double>(length_of(item.note)) * advance)));
      page.texts.push_back({item.note, {left, y - 0.25 * face.notePitch}, item.font, size});
      out.rows.push_back(item.note);
      shaded = false;
      continue;
    }
    // The figures' ink centred in the row.
    const double baseline = y + (pitch + em * kFigureHeight) / 2.0;
    if (shaded) page.boxes.push_back({{left - 1.0, y}, right - left + 2.0, pitch, kShade});
    shaded = !shaded;
    // The row's name, in the figures' size when it fits its room.
    const std::string& label = item.row.label;
    const double labelEm =
        std::min(em, (face.labels - 1.0) / (static_cast<double>(length_of(label)) * kMonoAdvance));
    page.texts.push_back({label, {left, baseline}, PrintFont::monoBold, points_of(labelEm)});
    std::string line = label;
    double columnRight = left + face.labels;
    for (std::size_t k = 0; k < item.row.figures.size(); ++k) {
      const std::string& f = item.row.figures[k];
      columnRight += (widest[k] + kGap) * kMonoAdvance * em + spare;
      const double x = columnRight - static_cast<double>(length_of(f)) * kMonoAdvance * em;
      page.texts.push_back({f, {x, baseline}, PrintFont::monoBold, out.textPoints});
      line += " " + f;
    }
    out.rows.push_back(line);
    y += pitch;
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
  if (air)
    page.texts.push_back({filled_in(t.finalGoal, card_figure(std::round(shown(d.air.elevation, u.altitude))) + " " +
                                                     altitudeUnit),
                          {out.left, b + 10.0}, PrintFont::sans, 8.0});
  return out;
}

std::optional<CardPrint> card_page(const FlightData& d, const CardRequest& request, Paper paper,
                                   std::string& problem) {
  problem = card_problem(d, request);
  if (!problem.empty()) return std::nullopt;
  return layout_card(d, compute_card(d, request), paper, card_date(), problem);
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
