// The prompts and the parameter panel on a scripted platform.

#include <gtest/gtest.h>

#include <functional>

#include "console/parameter_panel.h"
#include "console/prompts.h"
#include "model/polar.h"
#include "test_platform.h"

namespace vx::test {
namespace {

// The baseline that the tables below count on, for example cloud base 6000, start 1000, lift 1205,
// Vne 45 and load 200. A refused or cancelled entry is recognised by these values being unchanged.
FlightData defaults() {
  FlightData d;
  set_defaults(d);
  return d;
}

// Drops trailing blanks but keeps leading ones, so indents are still compared and a blank row
// gives an empty string.
std::string row_of(const Display& d, int row) {
  std::string s = d.row_text(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Brings the five flags to zero first, so that a flag found at 1 afterwards was raised by the
// prompt under test.
void clear_stale(FlightData& d) { d.staleGoal = d.staleXc = d.staleBallastGoal = d.staleBallastXc = d.staleRing = 0.0f; }

// One character per flag in the order goal, XC, ballast goal, ballast XC, ring. "10100" therefore
// means that just the two goal flags are raised.
std::string stale_of(const FlightData& d) {
  std::string s;
  for (float f : {d.staleGoal, d.staleXc, d.staleBallastGoal, d.staleBallastXc, d.staleRing}) s += f == 1.0f ? '1' : '0';
  return s;
}

TEST(ConditionPrompts, ChecksStoresAndStaleFlags) {
  using Prompt = void (*)(Platform&, FlightData&);
  struct Case {
    const char* what;
    Prompt prompt;
    std::string keys;
    // A pointer to member, so one table can check prompts that store into different fields.
    float FlightData::*field;
    float expected;
    int beeps;
    std::string stale;
  };
  // Keys without a final Return fill the field, which then closes by itself: "125" for the
  // spacing, "12.34" for the goal. The limits are tested on both sides, such as lift 5000 and
  // 5001, and cloud base and start may not be equal. An unchanged value raises no flag. Wind and
  // air sink also raise the ring flag, the goal distance touches the goal pair alone and the
  // minutes the XC pair alone.
  const std::vector<Case> cases = {
      {"cloud base 4500", enter_cloud_base, "4500\r", &FlightData::cloudBase, 4500, 0, "11110"},
      {"cloud base = start refused", enter_cloud_base, "1000\r", &FlightData::cloudBase, 6000, 1, "00000"},
      {"cloud base 100 refused", enter_cloud_base, "100\r", &FlightData::cloudBase, 6000, 1, "00000"},
      {"cloud base same value", enter_cloud_base, "6000\r", &FlightData::cloudBase, 6000, 0, "00000"},
      {"cloud base Esc", enter_cloud_base, "45\x1b", &FlightData::cloudBase, 6000, 0, "00000"},
      {"start = cloud base refused", enter_start_altitude, "6000\r", &FlightData::startAltitude, 1000, 1, "00000"},
      {"start 101", enter_start_altitude, "101\r", &FlightData::startAltitude, 101, 0, "11110"},
      {"lift 0", enter_thermal_lift, "0\r", &FlightData::thermalLift, 0, 0, "11110"},
      {"lift 5000", enter_thermal_lift, "5000\r", &FlightData::thermalLift, 5000, 0, "11110"},
      {"lift 5001 refused", enter_thermal_lift, "5001\r", &FlightData::thermalLift, 1205, 1, "00000"},
      {"spacing 0 refused", enter_thermal_spacing, "0\r", &FlightData::thermalSpacing, 10, 1, "00000"},
      {"spacing 3 digits end the field", enter_thermal_spacing, "125", &FlightData::thermalSpacing, 125, 0, "11110"},
      {"wind 49", enter_wind, "49\r", &FlightData::windSpeed, 49, 0, "11111"},
      {"wind 50 refused", enter_wind, "50\r", &FlightData::windSpeed, 0, 1, "00000"},
      {"wind -99", enter_wind, "-99", &FlightData::windSpeed, -99, 0, "11111"},
      {"sink -50", enter_air_sink, "-50\r", &FlightData::sinkBetweenThermals, -50, 0, "11111"},
      {"goal 12.34", enter_goal_distance, "12.34", &FlightData::goalDistance, 12.34f, 0, "10100"},
      {"minutes 90", enter_thermal_minutes, "90\r", &FlightData::thermalMinutes, 90, 0, "01010"},
      {"minutes 0 refused", enter_thermal_minutes, "0\r", &FlightData::thermalMinutes, 1, 1, "00000"},
      {"polar wind 49", enter_polar_wind_horizontal, "49\r", &FlightData::polarWindHorizontal, 49, 0, "11110"},
  };
  for (const auto& c : cases) {
    TestPlatform p(c.keys);
    FlightData d = defaults();
    clear_stale(d);
    c.prompt(p, d);
    EXPECT_EQ(d.*c.field, c.expected) << c.what;
    EXPECT_EQ(p.beeps, c.beeps) << c.what;
    EXPECT_EQ(stale_of(d), c.stale) << c.what;
    // The prompt must have read its whole script; a key left over would mean that it returned too
    // early.
    EXPECT_EQ(p.keys_left(), 0u) << c.what;
  }
}

TEST(ConditionPrompts, FieldOpensOverThePanelValue) {
  TestPlatform p("4\x1b");
  FlightData d = defaults();
  d.screenMode = "m";
  // The panel has to be drawn first, because the prompt rewrites just columns 12 to 16 of the row:
  // " 6000" becomes "4____" while the label and the unit stay.
  draw_parameter_panel(p.display(), d, 0.0f);
  EXPECT_EQ(row_of(p.display(), 8), "Nuage base  6000 pieds");
  enter_cloud_base(p, d);
  EXPECT_EQ(row_of(p.display(), 8), "Nuage base 4____ pieds");
  // Esc drops the typed 4, so the stored value is still the old one although the screen shows the
  // open field.
  EXPECT_EQ(d.cloudBase, 6000.0f);
}

TEST(ConditionPrompts, StatusTextWithUnit) {
  TestPlatform p("\x1b");
  FlightData d = defaults();
  enter_thermal_lift(p, d);
  EXPECT_EQ(row_of(p.display(), 25), " inscrire le taux d'ascendance des thermiques ( LIFT ) en pi./min.");
  // The first 21 columns are skipped, as the five-character field opens at column 22, where the
  // panel would show the lift.
  EXPECT_EQ(row_of(p.display(), 12).substr(21), "_____");
}

TEST(BallastPrompt, RefusedValuesAskAgain) {
  struct Case {
    std::string keys;
    float ballast;
    int beeps;
  };
  // The field closes at three characters, so "100" is refused with a beep without Return and the
  // prompt reads again. In "100" "40\r" the second attempt then stores 40, and in "100\x1b" the
  // Esc keeps 0.
  const std::vector<Case> cases = {
      {"99\r", 99, 0}, {"-99", -99, 0}, {"100\x1b", 0, 1}, {"100" "40\r", 40, 1}, {"\r", 0, 0},
  };
  for (const auto& c : cases) {
    TestPlatform p(c.keys);
    FlightData d = defaults();
    // A prompt that asks once too often runs out of scripted keys and ends in this exception.
    // Catching it turns that into a failure naming the row, and the other rows still run.
    try {
      enter_ballast(p, d, 9.0f, 9.0f);
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << "waited for more keys: " << c.keys;
    }
    EXPECT_EQ(d.ballast, c.ballast) << c.keys;
    EXPECT_EQ(p.beeps, c.beeps) << c.keys;
    EXPECT_EQ(row_of(p.display(), 25), "    inscrire le poids du ballast en lb ET CHANGER LA POLAIRE");
  }
  // 40 lb moves the polar up by 2 mph.
  TestPlatform p("40\r");
  FlightData d = defaults();
  clear_stale(d);
  enter_ballast(p, d, 6.0f, 9.0f);
  // The first point of the default polar is at 16 mph, so the shift of 2 gives 18.
  EXPECT_EQ(d.speedTable[1], 18.0f);
  EXPECT_EQ(stale_of(d), "11111");
}

TEST(WingPrompts, NameVneLoad) {
  {
    TestPlatform p("Atos\r");
    FlightData d = defaults();
    clear_stale(d);
    enter_wing_name(p, d);
    // The name is stored padded with blanks to 20 characters.
    EXPECT_EQ(d.wingName, "Atos                ");
    EXPECT_EQ(d.changedFlag, 1.0f);
    // A new name raises the goal and XC flags but neither the ballast pair nor the ring.
    EXPECT_EQ(stale_of(d), "11000");
  }
  {
    // The same name typed short still counts as a change.
    TestPlatform p("Sensor 510 X vg\r");
    FlightData d = defaults();
    enter_wing_name(p, d);
    EXPECT_EQ(d.changedFlag, 1.0f);
  }
  {
    // Return on an empty field keeps the name and does not count as a change.
    TestPlatform p("\r");
    FlightData d = defaults();
    enter_wing_name(p, d);
    EXPECT_EQ(d.changedFlag, 0.0f);
    EXPECT_EQ(d.wingName, "Sensor 510 X vg     ");
  }
  struct Case {
    void (*prompt)(Platform&, FlightData&);
    std::string keys;
    float FlightData::*field;
    float expected, changed;
    int beeps;
  };
  // The Vne field closes after two characters and accepts up to 55. A lone minus sign reads as 0
  // and is stored, whereas an empty entry keeps the old value, as the load of 200 shows. Typing
  // the present value, 45, leaves changedFlag at 0.
  const std::vector<Case> cases = {
      {enter_vne, "55", &FlightData::vne, 55, 1, 0},   {enter_vne, "56", &FlightData::vne, 45, 0, 1},
      {enter_vne, "0\r", &FlightData::vne, 0, 1, 0},   {enter_vne, "-\r", &FlightData::vne, 0, 1, 0},
      {enter_vne, "45", &FlightData::vne, 45, 0, 0},   {enter_vne, "\x1b", &FlightData::vne, 45, 0, 0},
      {enter_load, "0\r", &FlightData::load, 0, 1, 0}, {enter_load, "999", &FlightData::load, 999, 1, 0},
      {enter_load, "\r", &FlightData::load, 200, 0, 0},
  };
  for (const auto& c : cases) {
    TestPlatform p(c.keys);
    FlightData d = defaults();
    c.prompt(p, d);
    EXPECT_EQ(d.*c.field, c.expected) << c.keys;
    EXPECT_EQ(d.changedFlag, c.changed) << c.keys;
    EXPECT_EQ(p.beeps, c.beeps) << c.keys;
  }
}

TEST(PolarWindVertical, RisingAirAtLeastTheLeastSinkIsAskedAgain) {
  FlightData base = defaults();
  // Moves the least sink from -205 to -180, which puts the limit for rising air at 180. All points
  // at -205 are changed, since a single one left would still be the minimum.
  for (int i = 1; i <= 35; ++i)
    if (base.sinkTable[i] == -205.0f) base.sinkTable[i] = -180.0f;
  struct Case {
    std::string keys;
    float stored;
    int beeps;
  };
  // 179 is just under the limit and is stored; 180 equals it, so the prompt beeps and reads again.
  // "-5001" also beeps, but ends the prompt with the old value kept.
  const std::vector<Case> cases = {{"179\r", 179, 0}, {"180\r179\r", 179, 1}, {"-5001", 0, 1}, {"-500\r", -500, 0},
                                   {"\x1b", 0, 0}};
  for (const auto& c : cases) {
    TestPlatform p(c.keys);
    FlightData d = base;
    enter_polar_wind_vertical(p, d);
    EXPECT_EQ(d.polarWindVertical, c.stored) << c.keys;
    EXPECT_EQ(p.beeps, c.beeps) << c.keys;
    // The prompt works out minSink from the sink table once something has been typed, even if the
    // value is then refused. After Esc it keeps its initial 0.
    EXPECT_EQ(d.minSink, c.keys == "\x1b" ? 0.0f : -180.0f);
  }
}

TEST(ChooseSpeed, ByWholeSpeed) {
  {
    // The fourth character closes the field. The fraction is dropped, so 35.4 picks the point at
    // 35 mph, which is number 20.
    TestPlatform p("35.4");
    FlightData d = defaults();
    choose_speed(p, d, 21.0f, 15.0f);
    EXPECT_EQ(d.chosenSpeedIndex, 20.0f);
    EXPECT_EQ(d.chosenSpeed, 35.0f);
  }
  FlightData shifted = defaults();
  // With the points off the whole numbers, a typed speed must match the whole part of a point: 36
  // finds 36.6 at index 21 and 35 finds 35.6 at index 20.
  for (int i = 1; i <= 35; ++i) shifted.speedTable[i] += 0.6f;
  for (auto [typed, index] : std::vector<std::pair<std::string, float>>{{"36\r", 21}, {"35\r", 20}}) {
    TestPlatform p(typed);
    FlightData d = shifted;
    choose_speed(p, d, 21.0f, 15.0f);
    EXPECT_EQ(d.chosenSpeedIndex, index) << typed;
  }
  // 16 is refused although the first point, 16.6, has the same whole part, because it lies below
  // that point.
  for (std::string typed : {"16\r", "51\r"}) {  // below the first point, above the last
    TestPlatform p(typed);
    FlightData d = shifted;
    choose_speed(p, d, 21.0f, 15.0f);
    EXPECT_EQ(p.beeps, 1) << typed;
    EXPECT_EQ(d.chosenSpeedIndex, 0.0f);
  }
}

struct PanelCase {
  std::string mode;
  // Applied to the defaults after the mode is set and before the panel is drawn.
  std::function<void(FlightData&)> change;
  float indent;
  // Screen row, counted from 1, to its text without trailing blanks. Rows not listed are not
  // checked, and an empty text demands a blank row.
  std::map<int, std::string> rows;
};

TEST(ParameterPanel, RowsByModeAndIndent) {
  // The wind's sign turns into words, so -12 reads "12 mph de face", whereas the sink keeps its
  // minus and gains "UP". A Vne of 120 overflows its two columns and shows stars. The mode decides
  // which rows appear: row 17 holds the distance in "b" and the minutes in "x". An indent of 3
  // moves rows 6, 8 and 17 but not the wing's rows 2 and 5.
  const std::vector<PanelCase> cases = {
      {"m", [](FlightData&) {}, 0,
       {{1, ""}, {2, "  Sensor 510 X vg"}, {3, "   Vne 45 mph  Charge 200 lb"},
        {4, "        L/D max = 10.45 @  26  mph"},
        {5, "        taux de chute minimum = -205.00 pi./min. @  22  mph"}, {6, "Ballast nul"}, {7, ""},
        {8, "Nuage base  6000 pieds"}, {9, ""}, {12, "Ascendance thermique  1205 pi./min."},
        {13, "Espace de  10 milles"}, {14, "Vent nul"}, {15, "Sink nul"}, {17, ""}}},
      {"m", [](FlightData& d) { d.windSpeed = -12; d.sinkBetweenThermals = -50; d.ballast = -20; }, 0,
       {{14, "Vent  12 mph de face"}, {15, "Sink   -50 pi./min. UP"}, {6, "Ballast -20 lb"}}},
      {"m", [](FlightData& d) { d.windSpeed = 5; d.sinkBetweenThermals = 120; d.vne = 120; }, 0,
       {{14, "Vent   5 mph de dos"}, {15, "Sink   120 pi./min."}, {3, "   Vne ** mph  Charge 200 lb"}}},
      {"o", [](FlightData&) {}, 0,
       {{6, "Ballast nul"}, {8, ""}, {12, ""}, {13, ""}, {14, "Vent nul"}, {15, ""}}},
      {"b", [](FlightData& d) { d.goalDistance = 12.34f; }, 0,
       {{9, "Depart  1000 pieds"}, {17, "Parcours  12.3 milles"}}},
      {"x", [](FlightData&) {}, 0, {{9, "Depart  1000 pieds"}, {17, "Minutes d'activite thermique   1 minutes"}}},
      {"x", [](FlightData&) {}, 3,
       {{2, "  Sensor 510 X vg"}, {5, "        taux de chute minimum = -205.00 pi./min. @  22  mph"},
        {6, "   Ballast nul"}, {8, "   Nuage base  6000 pieds"}, {17, "   Minutes d'activite thermique   1 minutes"}}},
  };
  for (const auto& c : cases) {
    // A new screen for each case, so a row expected blank cannot hold text from the case before.
    Display screen;
    FlightData d = defaults();
    d.screenMode = c.mode;
    c.change(d);
    draw_parameter_panel(screen, d, c.indent);
    for (const auto& [r, text] : c.rows) EXPECT_EQ(row_of(screen, r), text) << c.mode << " row " << r;
    // Just the first case lists more than ten rows. Its row 15 is read raw because row_of would
    // cut the blanks that must follow "Sink nul".
    if (c.mode == "m" && c.rows.size() > 10) {
      EXPECT_EQ(screen.row_text(15).substr(0, 13), "Sink nul     ");
    }
  }
}

TEST(ParameterPanel, WritesBackTheRoundedValues) {
  Display screen;
  FlightData d = defaults();
  d.screenMode = "b";
  d.goalDistance = 12.34f;
  draw_parameter_panel(screen, d, 0.0f);
  // Drawing changes the data: the goal is rounded to the one decimal shown and stored back, so
  // 12.34 becomes 12.3. The best glide and least sink figures are filled in by the same call.
  EXPECT_EQ(d.goalDistance, 12.3f);
  EXPECT_EQ(d.ldMax, 10.45f);
  EXPECT_EQ(d.minSink, -205.0f);
  EXPECT_EQ(d.bestGlideIndex, 11.0f);
  EXPECT_EQ(d.minSinkSpeed, 22.0f);
  // Other modes leave the goal as it is.
  d.screenMode = "x";
  // Set again because the first drawing has already rounded it. In mode "x" row 17 shows the
  // minutes, so the goal is not formatted and keeps its second decimal.
  d.goalDistance = 12.34f;
  draw_parameter_panel(screen, d, 0.0f);
  EXPECT_EQ(d.goalDistance, 12.34f);
}

}  // namespace
}  // namespace vx::test
