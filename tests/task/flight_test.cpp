// The task flown leg by leg against the course to goal it must reduce to,
// and against figures worked by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "atmosphere/support_stepping.h"
#include "support_task.h"

namespace vx {
namespace {

using task::FlightLeg;
using task::TaskFlight;
using task::TaskFlyer;

// The course to goal over `miles`, with the wind along it.
FlightData course_over(FlightData d, float miles, float wind) {
  d.goalDistance = miles;
  d.windSpeed = wind;
  simulate_course_to_goal(d, nullptr);
  return d;
}

// For every speed flown on every leg, the task's time is the course's, bit
// for bit; and the quickest plan is the course's optimum.
void expect_course_figures(const FlightData& d, const std::vector<FlightLeg>& legs, float wind) {
  FlightData course = course_over(d, legs.back().end, wind);
  OptimumResults best;
  find_course_optimum(course, best);
  const TaskFlyer flyer(d, legs, {});
  int reached = 0;
  for (int i = 1; i <= speed_points(d); ++i) {
    SCOPED_TRACE("speed index " + std::to_string(i));
    const TaskFlight f = flyer.fly(std::vector<int>(legs.size(), i));
    EXPECT_EQ(f.time, course.flightTimeTable[i]);
    reached += f.reachable;
    if (f.reachable) {
      EXPECT_EQ(f.cycles, course.cycleCountTable[i]);
    }
  }
  // Some speeds reach the goal and some do not: both paths are held.
  EXPECT_GT(reached, 0);
  EXPECT_LT(reached, speed_points(d));
  const task::TaskPlan plan = task::plan_task(flyer, legs.size());
  if (best.optimumIndex == 0.0f) {
    EXPECT_FALSE(plan.flight.reachable);
  } else {  // NOLINT
    EXPECT_EQ(plan.flight.time, best.optimumTime);
    EXPECT_EQ(plan.speeds.front(), idx(best.optimumIndex));
  }
}

// A leg due north along a meridian, whose bearing is 0 all the way.
task::Task northward(double toLat, double goalRadius) {
  return test::task_of({test::point("TO", 46.0, 7.0, 400.0), test::point("GOAL", toLat, 7.0, goalRadius)});
}

TEST(TaskIdentity, OneLegWithTheWindAlongItIsTheCourseToGoal) {
  struct Case {
    const char* what;
    FlightData data;
    double toLat;
    double windFrom;
    float windSpeed;
  };
  FlightData weak = test::linear_polar_day();
  weak.thermalSpacing = 7.0f;
  FlightData close = test::all_day_data();
  close.thermalSpacing = 6.0f;
  const Case cases[] = {
      {"defaults, still air", test::all_day_data(), 46.8, 0.0, 0.0f},
      {"defaults, tailwind", test::all_day_data(), 46.9, 180.0, 12.0f},
      {"thermals every 6 miles, headwind", close, 46.9, 0.0, 6.0f},
      {"linear polar, headwind", test::linear_polar_day(), 46.7, 0.0, 8.0f},
      {"linear polar, tailwind, goal within one glide", test::linear_polar_day(), 46.12, 180.0, 10.0f},
      {"weak climbs, tailwind", weak, 47.1, 180.0, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const task::Route route = task::optimise_route(northward(c.toLat, 1000.0));
    ASSERT_EQ(route.legs.size(), 1u);
    // Northward to within the touch point's precision on the goal cylinder.
    EXPECT_NEAR(std::remainder(route.legs[0].bearing, 360.0), 0.0, 1e-5);
    const std::vector<FlightLeg> legs = task::flight_legs(route, c.windFrom, c.windSpeed);
    const float along = c.windFrom == 180.0 ? c.windSpeed : -c.windSpeed;
    EXPECT_EQ(legs[0].wind.tailwind, along);
    EXPECT_NEAR(legs[0].wind.crosswind, 0.0f, 1e-5f);
    expect_course_figures(c.data, legs, along);
  }
}

TEST(TaskIdentity, OneLegThroughTheAirIsTheCourseThroughIt) {
  // With the air chosen the legs fly the same column of air as the course:
  // a leg along the wind over an Owens-Valley and an Alpine takeoff.
  FlightData high = test::all_day_data();
  high.air = {true, 10000.0f, 0.0f};
  FlightData warm = test::linear_polar_day();
  warm.air = {true, 5900.0f, 10.0f};
  for (const auto& [d, toLat, from, speed] :
       {std::tuple{high, 46.9, 180.0, 12.0f}, std::tuple{warm, 46.7, 0.0, 8.0f}, std::tuple{high, 46.8, 0.0, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << d.air.elevation << " ft, wind from " << from);
    const std::vector<FlightLeg> legs = task::flight_legs(task::optimise_route(northward(toLat, 1000.0)), from, speed);
    expect_course_figures(d, legs, legs[0].wind.tailwind);
  }
}

TEST(TaskIdentity, StillAirIsTheCourseOverTheOptimisedDistance) {
  // Turning changes nothing in still air: a dog-leg task of four legs flies
  // as the course over its optimised distance, whatever the speed.
  const task::Task t = test::task_of({test::point("TO", 45.80, 6.20, 400.0), test::point("A", 46.00, 6.40, 2000.0),
                                      test::point("B", 45.90, 6.80, 5000.0), test::point("C", 46.20, 6.90, 1000.0),
                                      test::point("GOAL", 46.10, 6.50, 3000.0)});
  const task::Route route = task::optimise_route(t);
  const std::vector<FlightLeg> legs = task::flight_legs(route, 240.0, 0.0f);
  for (const FlightData& d : {test::all_day_data(), test::linear_polar_day()}) expect_course_figures(d, legs, 0.0f);
}

TEST(TaskIdentity, ATurnpointOnTheLineChangesNothing) {
  // On a meridian, with the wind along it either way: a radius-0 turnpoint
  // half way leaves every figure as it was.
  const task::Task direct = northward(46.7, 0.0);
  task::Task via = direct;
  via.turnpoints.insert(via.turnpoints.begin() + 1, test::point("MID", 46.31, 7.0, 0.0));
  for (double from : {0.0, 180.0}) {
    SCOPED_TRACE(from);
    const std::vector<FlightLeg> one = task::flight_legs(task::optimise_route(direct), from, 9.0f);
    const std::vector<FlightLeg> two = task::flight_legs(task::optimise_route(via), from, 9.0f);
    ASSERT_EQ(two.size(), 2u);
    ASSERT_EQ(two.back().end, one.back().end);
    const FlightData d = test::linear_polar_day();
    const TaskFlyer a(d, one, {}), b(d, two, {});
    for (int i = 1; i <= speed_points(d); ++i) {
      const TaskFlight fa = a.fly({i}), fb = b.fly({i, i});
      EXPECT_EQ(fa.time, fb.time) << i;
      EXPECT_EQ(fa.stoppedAt, fb.stoppedAt) << i;
    }
    EXPECT_EQ(task::plan_task(a, 1).flight.time, task::plan_task(b, 2).flight.time);
  }
}

TEST(TaskWind, ComponentsAndGroundSpeedsWorkedByHand) {
  // A north wind over an eastbound leg blows across it from the left; from
  // 45 degrees over a northbound leg it is 14.14 mph head- and crosswind.
  const task::LegWind east = task::leg_wind(90.0, 0.0, 20.0f);
  EXPECT_EQ(east.tailwind, 0.0f);
  EXPECT_EQ(east.crosswind, 20.0f);
  const task::LegWind quarter = task::leg_wind(0.0, 45.0, 20.0f);
  EXPECT_NEAR(quarter.tailwind, -14.1421f, 1e-4f);
  EXPECT_NEAR(quarter.crosswind, -14.1421f, 1e-4f);
  EXPECT_EQ(task::leg_wind(0.0, 180.0, 20.0f).tailwind, 20.0f);
  // sqrt(40^2 - 14.14^2) - 14.14 = 37.417 - 14.142.
  EXPECT_NEAR(task::track_ground_speed(40.0f, quarter), 23.2744f, 1e-3f);
  EXPECT_EQ(task::along_airspeed(25.0f, 20.0f), 15.0f);
  // A crosswind as fast as the wing, or a headwind that stops it: no leg.
  EXPECT_LT(task::along_airspeed(20.0f, 20.0f), 0.0f);
  EXPECT_LE(task::track_ground_speed(20.0f, {-20.0f, 0.0f}), 0.0f);
  // A glide sinking 400 ft/min after a 600 ft/min climb makes good the
  // climb's drift: it holds 10 x (1 + 400/600) mph.
  EXPECT_NEAR(task::cycle_crosswind(10.0f, -400.0f, 600.0f), 16.6667f, 1e-4f);
}

TEST(TaskFlight, CrosswindCyclesWorkedByHand) {
  // 40 mph (sink -400), thermals every 5 miles, a 10 mph crosswind on the
  // first leg: the glide holds 16.667 mph across, so 36.362 mph along, and
  // takes 8.250 min to 2700 ft; the climb back takes 3300 / 400 = 8.25 min.
  // The first climb, 5000 ft at 400 ft/min, 12.5 min. The first leg ends
  // 12.5 miles out, half way through the third glide: 45.5 + 4.125 min, at
  // 6000 - 400 x 4.125 = 4350 ft.
  FlightData d = test::linear_polar_day();
  d.thermalSpacing = 5.0f;
  const std::vector<FlightLeg> legs = {test::leg(12.5f, 12.5f, 0.0f, 10.0f), test::leg(100.0f, 112.5f, 0.0f, 0.0f)};
  const TaskFlyer flyer(d, legs, {});
  const TaskFlight f = flyer.fly({25, 25});
  ASSERT_TRUE(f.legs[0].reached);
  EXPECT_NEAR(f.legs[0].time, 49.625f, 2e-3f);
  EXPECT_NEAR(f.legs[0].altitude, 4350.0f, 0.1f);
  // Past it the glide runs on in still air at 40 mph: the 2.5 miles left to
  // the thermal take 3.75 min more, to 4350 - 1500 = 2850 ft.
  EXPECT_TRUE(f.reachable);
}

TEST(TaskFlight, AFinalGlideAcrossTwoWindsWorkedByHand) {
  // From cloud base at 40 mph (-400 ft/min): 3 miles in still air lose
  // 1800 ft in 4.5 min; 4 miles with a 10 mph tailwind (50 mph over the
  // ground) 1920 ft in 4.8 min. The 2280 ft left over the goal go at the top
  // speed's 500 ft/min in 4.56 min: 13.86 min in all.
  FlightData d = test::linear_polar_day();
  d.startAltitude = d.cloudBase;
  const std::vector<FlightLeg> legs = {test::leg(3.0f, 3.0f, 0.0f, 0.0f), test::leg(4.0f, 7.0f, 10.0f, 0.0f)};
  const TaskFlight f = TaskFlyer(d, legs, {}).fly({25, 25});
  ASSERT_TRUE(f.reachable);
  EXPECT_NEAR(f.time, 13.86f, 1e-3f);
  EXPECT_NEAR(f.legs[0].altitude, 4200.0f, 0.05f);
  EXPECT_NEAR(f.legs[0].time, 4.5f, 1e-4f);
  EXPECT_EQ(f.finalFromLeg, 0);
  EXPECT_EQ(f.cycles, 1);
}

TEST(TaskFlight, AFinalGlideAcrossTwoWindsThroughTheAir) {
  // The same glide over a 5900 ft takeoff, against the wing stepped in time
  // through the same air: 3 miles in still air (600 ft a mile at any
  // density), 4 miles with 10 mph behind, the height left lost over the
  // goal at the top speed. Within 0.1 %.
  FlightData d = test::linear_polar_day();
  d.startAltitude = d.cloudBase;
  d.air = {true, 5900.0f, 0.0f};
  const std::vector<FlightLeg> legs = {test::leg(3.0f, 3.0f, 0.0f, 0.0f), test::leg(4.0f, 7.0f, 10.0f, 0.0f)};
  const TaskFlight f = TaskFlyer(d, legs, {}).fly({25, 25});
  ASSERT_TRUE(f.reachable);
  FlightData still = d, behind = d;
  still.sinkBetweenThermals = behind.sinkBetweenThermals = 0.0f;
  behind.windSpeed = 10.0f;
  const test::Stepped first = test::step_glide(still, 25, {0.0, d.cloudBase, 0.0},
                                               [](const test::Stepped& at) { return 3.0 - at.x; });
  const test::Stepped second =
      test::step_glide(behind, 25, first, [](const test::Stepped& at) { return 7.0 - at.x; });
  const test::Stepped down = test::step_glide(behind, 35, second, [](const test::Stepped& at) { return at.z; });
  EXPECT_NEAR(first.z, 4200.0, 0.5);
  EXPECT_NEAR(f.legs[0].altitude, first.z, 1e-3 * first.z);
  EXPECT_NEAR(f.legs[0].time, first.t, 1e-3 * first.t);
  EXPECT_NEAR(f.time, down.t, 1e-3 * down.t);
  EXPECT_LT(f.time, 13.86f);  // the sea level's: faster through thin air
}

TEST(TaskFlight, AClimbThenAFinalGlideAcrossTwoWindsThroughTheAir) {
  // From 2000 ft, too low: the start's thermal first (600 ft/min of lift
  // less the 200 ft/min minimum sink at its density), up to the height
  // from which the glide at 40 mph reaches the goal, 3 miles in still air
  // and 4 with 10 mph behind; no drift in the still air. Against the wing
  // stepped in time, back up from the goal and forward again.
  FlightData d = test::linear_polar_day();
  d.startAltitude = 2000.0f;
  d.air = {true, 5900.0f, 0.0f};
  const std::vector<FlightLeg> legs = {test::leg(3.0f, 3.0f, 0.0f, 0.0f), test::leg(4.0f, 7.0f, 10.0f, 0.0f)};
  const TaskFlight f = TaskFlyer(d, legs, {}).fly({25, 25});
  ASSERT_TRUE(f.reachable);
  EXPECT_EQ(f.finalFromLeg, 0);
  FlightData still = d, behind = d;
  still.sinkBetweenThermals = behind.sinkBetweenThermals = 0.0f;
  behind.windSpeed = 10.0f;
  const test::Stepped back =
      test::step_glide(behind, 25, {7.0, 0.0, 0.0}, [](const test::Stepped& at) { return at.x - 3.0; }, true);
  const double needed = back.z + 1800.0;  // 600 ft a mile at any density
  const double climb = test::step_climb(d, 2000.0, needed);
  const test::Stepped down = test::step_glide(still, 25, {0.0, needed, 0.0}, [](const test::Stepped& at) { return 3.0 - at.x; });
  const test::Stepped goal = test::step_glide(behind, 25, down, [](const test::Stepped& at) { return 7.0 - at.x; });
  EXPECT_NEAR(goal.z, 0.0, 1.0);
  EXPECT_NEAR(f.legs[0].altitude, back.z, 1e-3 * back.z);
  EXPECT_NEAR(f.time, climb + goal.t, 1e-3 * (climb + goal.t));
}

TEST(TaskFlight, ThroughTheAirNearTheSeaEveryTimeIsTheSeaLevels) {
  // A dog-leg in a quartering wind, its glides crossing the turnpoints,
  // from a takeoff at sea level under a cloud base of 500 ft: the air is
  // the sea's within 1 %, so is every time, speed by speed, and the plan.
  FlightData sea = test::all_day_data();
  sea.cloudBase = 500.0f;
  sea.startAltitude = 300.0f;
  sea.thermalSpacing = 0.5f;
  sea.thermalLift = 800.0f;
  sea.maxCycles = 50.0f;
  FlightData air = sea;
  air.air = {true, 0.0f, 0.0f};
  const task::Task t = test::task_of({test::point("TO", 46.00, 7.00, 400.0), test::point("A", 46.05, 7.10, 400.0),
                                      test::point("B", 46.02, 7.22, 400.0), test::point("GOAL", 46.08, 7.25, 400.0)});
  const std::vector<FlightLeg> legs = task::flight_legs(task::optimise_route(t), 230.0, 8.0f);
  const TaskFlyer atSea(sea, legs, {}), through(air, legs, {});
  int reached = 0;
  for (int i = 1; i <= speed_points(sea); ++i) {
    SCOPED_TRACE("speed index " + std::to_string(i));
    const TaskFlight a = atSea.fly(std::vector<int>(legs.size(), i)), b = through.fly(std::vector<int>(legs.size(), i));
    EXPECT_EQ(a.reachable, b.reachable);
    if (a.reachable && b.reachable) {
      EXPECT_NEAR(b.time, a.time, 0.01 * a.time);
      ++reached;
    }
  }
  EXPECT_GT(reached, 5);
  const float planned = task::plan_task(atSea, legs.size()).flight.time;
  EXPECT_NEAR(task::plan_task(through, legs.size()).flight.time, planned, 0.01f * planned);
}

TEST(TaskFlight, TheThermalDayEndsWithTheBestGlide) {
  // From cloud base, no thermals after the start: 40 mph in still air
  // glides the 10 miles to the first thermal in 15 min to 0 ft... so the
  // spacing is 5 miles: 7.5 min to 3000 ft, where the day is over. The best
  // glide (8.8 for this polar, at 20 mph) takes the 3000 ft 5 miles further.
  FlightData d = test::linear_polar_day();
  d.thermalSpacing = 5.0f;
  d.startAltitude = d.cloudBase;
  d.thermalMinutes = 0.0f;
  const std::vector<FlightLeg> legs = {test::leg(50.0f, 50.0f, 0.0f, 0.0f)};
  const TaskFlight f = TaskFlyer(d, legs, {}).fly({25});
  EXPECT_FALSE(f.reachable);
  EXPECT_TRUE(f.thermalsEnded);
  EXPECT_EQ(f.time, -1.0f);
  EXPECT_NEAR(f.stoppedAt, 10.0f, 1e-4f);
  // Through the air of a high takeoff, in still air: the glides keep the
  // sea's glide ratios, so the flight ends where it did.
  d.air = {true, 10000.0f, 0.0f};
  const TaskFlight high = TaskFlyer(d, legs, {}).fly({25});
  EXPECT_TRUE(high.thermalsEnded);
  EXPECT_NEAR(high.stoppedAt, 10.0f, 1e-3f);
}

TEST(TaskFlight, ArrivalHeightAndUnflyableLegs) {
  // A goal 1000 ft above the takeoff with a 500 ft reserve needs 1500 ft
  // more at the goal: a later arrival than at the takeoff's level.
  FlightData d = test::linear_polar_day();
  d.thermalSpacing = 5.0f;
  const std::vector<FlightLeg> legs = {test::leg(30.0f, 30.0f, 0.0f, 0.0f)};
  const TaskFlight level = task::plan_task(TaskFlyer(d, legs, {}), 1).flight;
  const TaskFlight high = task::plan_task(TaskFlyer(d, legs, {1500.0f, 500.0f}), 1).flight;
  ASSERT_TRUE(level.reachable);
  ASSERT_TRUE(high.reachable);
  EXPECT_GT(high.time, level.time);
  // A crosswind faster than every speed of the polar: no speed holds the leg.
  const std::vector<FlightLeg> gale = {test::leg(5.0f, 5.0f, 0.0f, 10.0f), test::leg(30.0f, 35.0f, 0.0f, 80.0f)};
  const task::TaskPlan p = task::plan_task(TaskFlyer(d, gale, {}), 2);
  EXPECT_FALSE(p.flight.reachable);
  EXPECT_LT(p.flight.stoppedAt, 35.0f);
}

TEST(TaskPlan, NoOneLegChangeIsQuicker) {
  // Three legs in a quartering wind: the plan is a local optimum over the
  // speeds of each leg alone, and it is at least as quick as the best
  // common speed.
  FlightData d = test::all_day_data();
  d.thermalSpacing = 5.0f;
  const task::Task t = test::task_of({test::point("TO", 45.80, 6.20, 400.0), test::point("A", 46.10, 6.30, 1000.0),
                                      test::point("B", 46.00, 6.90, 1000.0), test::point("GOAL", 45.70, 6.60, 1000.0)});
  const std::vector<FlightLeg> legs = task::flight_legs(task::optimise_route(t), 300.0, 15.0f);
  const TaskFlyer flyer(d, legs, {});
  const task::TaskPlan plan = task::plan_task(flyer, legs.size());
  ASSERT_TRUE(plan.flight.reachable) << plan.flight.stoppedAt << " of " << legs.back().end;
  for (std::size_t k = 0; k < legs.size(); ++k)
    for (int i = 1; i <= flyer.fastest_index(); ++i) {
      std::vector<int> s = plan.speeds;
      s[k] = i;
      EXPECT_FALSE(task::better_flight(flyer.fly(s), plan.flight)) << "leg " << k << " at index " << i;
    }
  for (int i = 1; i <= flyer.fastest_index(); ++i)
    EXPECT_FALSE(task::better_flight(flyer.fly(std::vector<int>(legs.size(), i)), plan.flight));
  // Vne 45 mph (the defaults'): no leg flown faster.
  d.vne = 45.0f;
  const TaskFlyer capped(d, legs, {});
  for (int s : task::plan_task(capped, legs.size()).speeds) EXPECT_LE(d.speedTable[s], 45.0f);
}

}  // namespace
}  // namespace vx
