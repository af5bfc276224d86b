// The C library's stand-ins (used where the standard library lacks the
// floating-point <charconv>) give the same texts and values as <charconv>.

#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Mixes hand-picked limits and changes of notation with powers of two and random values, so that
// the comparisons cover the whole range of finite singles.
std::vector<float> sample_singles() {
  std::vector<float> values = {26.0f, -205.0f, 0.7f, 1e20f, 1e-20f, 1.0f, 0.1f, 100.0f, 1234567.0f,
                               12345678.0f, 1e7f, 1e6f, 123456.7f, 0.001f, 0.0001f, 5e-5f,
                               FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 0.0f, -0.0f, 3.0e38f,
                               9999999.5f, 1e-45f};
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));  // the uneven gaps
  // The fixed seed gives the same samples on each run, so a mismatch can be reproduced.
  std::mt19937 random(1234);
  for (int i = 0; i < 100000; ++i) {
    // Random bit patterns, not random values, spread the samples over the exponents, very small
    // numbers included. Infinities and NaNs also turn up and are dropped below.
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(f)) values.push_back(f);
  }
  return values;
}

TEST(FloatText, TheCLibraryFormsMatchCharconv) {
  for (float v : sample_singles()) {
    // Prints the bit pattern on a mismatch, which identifies the single exactly even when its text
    // is what went wrong.
    ASSERT_EQ(vx::c_library::shortest_text(v), vx::shortest_text(v)) << std::bit_cast<std::uint32_t>(v);
    ASSERT_EQ(vx::c_library::scientific_text(v, 120), vx::scientific_text(v, 120))
        << std::bit_cast<std::uint32_t>(v);
  }
}

TEST(FloatText, TheCLibraryReadsAsCharconvDoes) {
  std::vector<std::string> texts = {"0", "-0", "12.5", "-.5", "5.", "0.7", "340282350000000000000000000000000000000",
                                    "340282356779733661637539395458142568448",  // half way above the largest
                                    "1" + std::string(39, '0'), "-" + std::string(45, '9'),
                                    "0." + std::string(44, '0') + "1", "0." + std::string(60, '0') + "1",
                                    "0." + std::string(38, '0') + "11754943"};
  for (float v : sample_singles()) {
    std::string t = vx::shortest_text(v);
    // Texts with an exponent are left out, so read_single is compared here on plain decimals.
    if (t.find('e') == std::string::npos) texts.push_back(t);
  }
  for (const std::string& t : texts) {
    float a = 0.0f, b = 0.0f;
    const bool in_range = vx::read_single(t, a);
    ASSERT_EQ(vx::c_library::read_single(t, b), in_range) << t;
    if (in_range) {
      // Comparing bits tells -0 from 0, which == would treat as equal. After a refused text the
      // values are not compared.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << t;
    }
  }
  float v = 0.0f;
  // The loop shows agreement alone, and two readers could agree on a wrong answer; here 1e39,
  // above FLT_MAX of about 3.4e38, must be refused by both.
  EXPECT_FALSE(vx::read_single("1" + std::string(39, '0'), v));
  EXPECT_FALSE(vx::c_library::read_single("1" + std::string(39, '0'), v));
}

TEST(FloatText, TheCLibraryReadsDoublesAsCharconvDoes) {
  // Malformed texts stand beside valid ones, because both readers must also refuse the same
  // inputs.
  const std::vector<std::string> texts = {
      "0", "-0", "12.5", "-12.5", ".5", "5.", "1e3", "1E-3", "2.5e+2", "-7e0", "1e", "1e+", "1e-",
      "+1", "--1", " 1", "1 ", "", "-", ".", "-.", "1.2.3", "0x10", "inf", "-inf", "nan", "infinity",
      "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308",
      "0.1000000000000000055511151231257827", "123456789012345678901234567890", "1,5", "1e5x"};
  for (const std::string& t : texts) {
    double a = -1.0, b = -1.0;
    const bool ok = vx::read_double(t, a);
    ASSERT_EQ(vx::c_library::read_double(t, b), ok) << t;
    if (ok) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << t;
    }
  }
  double v = 0.0;
  // Pins one result outright, since the loop would also pass if both readers refused everything.
  EXPECT_TRUE(vx::c_library::read_double("2.5e+2", v));
  EXPECT_EQ(v, 250.0);
}

}  // namespace
