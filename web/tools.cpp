// The page's tools beside the programs, in a module of their own that the
// page loads only when the pilot opens their pane: a task planned leg by leg
// (the table of volirex-calc --task F --text task, and the task card) and a
// flight log set beside the optimum (the table of volirex-flight, and its
// barograph). Plain calls, text in and text out: nothing here waits for a
// key, and the page passes every file as bytes.

#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "console/language.h"
#include "console/units.h"
#include "debrief/barograph.h"
#include "debrief/debrief.h"
#include "debrief/debrief_json.h"
#include "debrief/log_date.h"
#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "print/page.h"
#include "task/task.h"
#include "task/task_card.h"
#include "task/task_json.h"
#include "wing/input.h"

namespace {

// What the last call gave: its table (or the one line that says why there is
// none), the notes a tool would print on stderr, and the picture as SVG.
struct ToolAnswer {
  std::string text, notes, picture;
};
ToolAnswer& answer() {
  static ToolAnswer a;
  return a;
}

// The data file the pilot chose for the wing, as its bytes; none for the
// tools' own choice (the default wing for a task, the logs' polar for a flight).
std::vector<std::uint8_t>& chosen_wing() {
  static std::vector<std::uint8_t> bytes;
  return bytes;
}
std::string& chosen_wing_name() {
  static std::string name;
  return name;
}

// The logs given since the last debrief, each with its name.
struct GivenLog {
  std::string name, text;
};
std::vector<GivenLog>& given_logs() {
  static std::vector<GivenLog> logs;
  return logs;
}

// The chosen data file read as the tools read --file: the wing, or the one
// line saying why it is none.
vx::FlightData wing_from_file() {
  vx::FlightData d;
  vx::set_defaults(d);
  try {
    vx::read_working_bytes(chosen_wing(), d);
  } catch (const vx::Failure& f) {
    throw vx::wing::InputError(chosen_wing_name(), 0, vx::file_problem(f));
  }
  return d;
}

// A refusal as the tools write it on stderr, without the tool's name: of the
// request (2, as a bad command line) or of its files (3).
int refused(const std::string& why, int status = 3) {
  answer().text = why + "\n";
  return status;
}

int plan_task(const std::string& name, std::string_view text, const std::string& wind, const std::string& start,
              const std::string& paper) {
  vx::FlightData d;
  vx::set_defaults(d);
  vx::task::TaskRequest r;
  // Empty: none given, as an option left out.
  const auto given = [](const std::string& s) { return s.empty() ? std::nullopt : std::optional<std::string>(s); };
  if (const auto refusal =
          vx::task::take_wind_and_start(r, given(wind), given(start), vx::unit_factor(vx::units().speed)))
    return refused(*refusal, 2);
  try {
    if (!chosen_wing().empty()) d = wing_from_file();
    const std::string bounded = vx::wing::bounded_text_input(std::string(text), name, vx::task::kLargestTaskFile, "any task");
    const vx::task::TaskAnswer a = vx::task::answer_task(d, vx::task::parse_task(bounded, name), r);
    const vx::task::TaskCardPrint card =
        vx::task::layout_task_card(a, d, vx::paper_named(paper).value_or(vx::Paper::a4), vx::units());
    answer().text = vx::task::task_text(a, d);
    answer().picture = vx::page_svg_text(card.page);
    return 0;
  } catch (const vx::wing::InputError& e) {
    return refused(e.what());
  } catch (const vx::task::TaskRequestError& e) {
    return refused(e.what(), 2);
  } catch (const std::exception& e) {
    // Whatever else fails (memory) is said too, rather than left to the page.
    return refused(name + ": " + e.what());
  }
}

// The wing the debrief sets the glides beside: the chosen file, else the
// polar the logs fit; none when they fit none (said in the notes).
std::optional<vx::FlightData> debrief_wing(const std::vector<vx::flightlog::Log>& logs) {
  namespace flightlog = vx::flightlog;
  vx::FlightData d;
  if (!chosen_wing().empty()) {
    d = wing_from_file();
  } else {
    vx::set_defaults(d);
    const flightlog::Analysis a = flightlog::analyse_logs(logs);
    if (!a.fitted) {
      answer().notes += "no wing: the logs give no polar (" + a.refusal + "); a data file for the advised speeds\n";
      return std::nullopt;
    }
    for (const std::string& w : flightlog::import_fitted(d, a, d.load, true, flightlog::logs_name(logs)))
      answer().notes += w + "\n";
  }
  d.minSink = vx::find_min_sink(d);
  return d;
}

int debrief_logs() {
  namespace flightlog = vx::flightlog;
  std::vector<GivenLog> given;
  given.swap(given_logs());
  if (given.empty()) return refused("no flight log", 2);
  try {
    // As volirex-flight reads them: the logs of one day, each against the day of all.
    std::vector<flightlog::Log> logs;
    std::vector<std::string> names;
    std::vector<std::optional<flightlog::LogDate>> dates;
    for (const GivenLog& g : given) {
      const std::string text =
          vx::wing::bounded_text_input(g.text, g.name, flightlog::kLargestLog, "a flight log holds");
      dates.push_back(flightlog::igc_date(text));
      logs.push_back(flightlog::read_igc(text, g.name));
      names.push_back(g.name);
    }
    std::vector<std::string> notes;
    const std::optional<flightlog::LogDate> date = flightlog::one_day(names, dates, notes);
    // A log with no flight is refused before a wing is looked for.
    if (chosen_wing().empty()) flightlog::debrief_day(logs, nullptr);
    const std::optional<vx::FlightData> wing = debrief_wing(logs);
    flightlog::DayDebrief day = flightlog::debrief_day(logs, wing ? &*wing : nullptr);
    day.notes = notes;
    if (date) day.date = flightlog::date_text(*date);
    answer().picture = vx::page_svg_text(flightlog::day_barograph_page(day));
    std::string text;
    for (const std::string& line : flightlog::logs_debrief_lines(day)) text += line + "\n";
    answer().text = text;
    return 0;
  } catch (const vx::wing::InputError& e) {
    return refused(e.what());
  } catch (const vx::Failure& f) {
    return refused(f.what());
  } catch (const std::exception& e) {
    return refused(given.front().name + ": " + e.what());
  }
}

std::string text_of(const char* bytes, int size) {
  return bytes && size > 0 ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

extern "C" {

// The language and units the page keeps for the programs ("" for their
// own: French, imperial); 2 for a choice they do not know.
EMSCRIPTEN_KEEPALIVE int volirex_tools_presentation(const char* lang, const char* units) {
  const std::optional<std::string> code = vx::resolve_language(*lang ? lang : "fr");
  const std::optional<vx::UnitChoice> choice = vx::parse_units(*units ? units : "imperial");
  if (!code || !choice || !vx::set_language(*code)) return 2;
  vx::set_units(*choice);
  return 0;
}

// The data file of the wing (size 0: none, the tools' own choice).
EMSCRIPTEN_KEEPALIVE void volirex_tools_wing(const char* name, const std::uint8_t* bytes, int size) {
  chosen_wing_name() = name;
  chosen_wing().assign(bytes, bytes + (size > 0 ? size : 0));
}

// The task of a file or a pasted QR text under the wind ("FROM/SPEED" in
// the speed unit chosen, or "") from the start ("HH:MM" UTC, or ""), the
// card on "a4" or "letter". 0 done, 2 a request that does not fit, 3 refused.
EMSCRIPTEN_KEEPALIVE int volirex_tools_task(const char* name, const char* text, int size, const char* wind,
                                            const char* start, const char* paper) {
  answer() = {};
  return plan_task(name, std::string_view(text ? text : "", size > 0 ? static_cast<std::size_t>(size) : 0), wind,
                   start, paper);
}

// A log for the next debrief.
EMSCRIPTEN_KEEPALIVE void volirex_tools_add_log(const char* name, const char* text, int size) {
  given_logs().push_back({name, text_of(text, size)});
}

// The logs given, debriefed; the picture is the first one's. As the task.
EMSCRIPTEN_KEEPALIVE int volirex_tools_flight() {
  answer() = {};
  return debrief_logs();
}

EMSCRIPTEN_KEEPALIVE const char* volirex_tools_text() { return answer().text.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* volirex_tools_notes() { return answer().notes.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* volirex_tools_picture() { return answer().picture.c_str(); }

}  // extern "C"
