// A synthetic flight log on standard output, for the tests outside C++ (the
// page's): a class-3 hang glider, three hours at one fix a second in a wind
// of 10 mph that veers. The first argument, when given, is the seed.

#include <cstdio>
#include <cstdlib>

#include "synthetic_flight.h"

int main(int argc, char** argv) {
  vx::test::synth::Options o;
  o.polar = vx::test::synth::polar_kmh_ms(37, -0.95, 48.1, -1.15, 73, -3.60);
  o.wind = {10, 270, -30, 15, 2};
  o.seed = argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 7u;
  const std::string igc = make_flight(o).igc;
  return std::fwrite(igc.data(), 1, igc.size(), stdout) == igc.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
