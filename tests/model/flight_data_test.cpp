/*
 * Checks how text is fitted to a width and how a flight record is reset. Both reset tests start
 * from used_record, whose fields were moved off their defaults, so a value there that set_defaults
 * failed to restore would show up. One test then looks at the single fields, the other at the
 * polar tables, where slot 0 stays 0 and the points run from 1 to 35.
 */
#include "model/flight_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

TEST(PadText, CutsOrPadsToTheWidth) {
  EXPECT_EQ(pad_text("Delta", 8), "Delta   ");
  EXPECT_EQ(pad_text("A wing name far longer than twenty", 20), "A wing name far long");
  EXPECT_EQ(pad_text("", 3), "   ");
  EXPECT_EQ(pad_text("exact", 5), "exact");
}

// A record left in every odd state a run can leave it in.
FlightData used_record() {
  FlightData d;
  d.versionNumber = 2.0f;
  d.speedCount = 12.0f;
  d.wingName = "Other";
  d.load = 180.0f;
  d.ballast = 40.0f;
  d.cloudBase = 4500.0f;
  d.sinkBetweenThermals = 100.0f;
  d.changedFlag = 1.0f;
  // The defaults raise these flags to 1, so the used record has to hold them at 0.
  d.staleGoal = d.staleXc = d.staleBallastGoal = d.staleBallastXc = d.staleRing = 0.0f;
  d.menuKey = "p";
  d.screenMode = "b";
  d.dataFileName = "A:VOL.VLX";
  d.operationName = " menu";
  d.ldMax = 9.0f;
  d.minSink = -190.0f;
  d.cruiseSpeedTable[4] = 12.0f;
  d.trajectoryTop[3][7][2] = 900.0f;
  // This fills slot 0 too, so the zeros expected there later must come from set_defaults.
  d.speedTable.fill(99.0f);
  d.sinkTable.fill(-99.0f);
  return d;
}

TEST(SetDefaults, ResetsEveryField) {
  FlightData d = used_record();
  set_defaults(d);
  EXPECT_EQ(d.versionNumber, 1.1f);
  EXPECT_EQ(d.speedCount, 35.0f);
  EXPECT_EQ(d.maxCycles, 50.0f);
  EXPECT_EQ(d.wingName, "Sensor 510 X vg     ");
  // The name has 15 characters and is stored with 5 blanks after it.
  EXPECT_EQ(d.wingName.size(), 20u);
  EXPECT_EQ(d.load, 200.0f);
  EXPECT_EQ(d.ballast, 0.0f);
  EXPECT_EQ(d.vne, 45.0f);
  EXPECT_EQ(d.cloudBase, 6000.0f);
  EXPECT_EQ(d.thermalLift, 1205.0f);
  EXPECT_EQ(d.ringProportion, 0.7f);
  EXPECT_EQ(d.sinkBetweenThermals, 0.0f);
  EXPECT_EQ(d.changedFlag, 0.0f);
  for (float flag : {d.staleGoal, d.staleXc, d.staleBallastGoal, d.staleBallastXc, d.staleRing})
    EXPECT_EQ(flag, 1.0f);
  EXPECT_EQ(d.menuKey, "");
  EXPECT_EQ(d.screenMode, "");
  EXPECT_EQ(d.dataFileName, "");
  EXPECT_EQ(d.operationName, "");
  EXPECT_EQ(d.ldMax, 0.0f);
  EXPECT_EQ(d.minSink, 0.0f);
  EXPECT_EQ(d.cruiseSpeedTable[4], 0.0f);
  EXPECT_EQ(d.trajectoryTop[3][7][2], 0.0f);
}

TEST(SetDefaults, BuildsTheDefaultPolar) {
  FlightData d = used_record();
  set_defaults(d);
  EXPECT_EQ(d.speedTable[0], 0.0f);
  EXPECT_EQ(d.sinkTable[0], 0.0f);
  for (int i = 1; i <= 35; ++i) EXPECT_EQ(d.speedTable[i], static_cast<float>(i + 15)) << i;
  // 16 to 20 mph: no data, a true zero and not a negated one.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(d.sinkTable[i], 0.0f) << i;
    // 0.0f and -0.0f compare equal, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(d.sinkTable[i])) << i;
  }
  EXPECT_EQ(d.sinkTable[6], -206.0f);
  EXPECT_EQ(d.sinkTable[7], -205.0f);
  EXPECT_EQ(d.sinkTable[11], -219.0f);
  EXPECT_EQ(d.sinkTable[25], -487.0f);
  EXPECT_EQ(d.sinkTable[35], -880.0f);
  for (int i = 7; i <= 35; ++i) EXPECT_LT(d.sinkTable[i], 0.0f) << i;
}

}  // namespace
}  // namespace vx
