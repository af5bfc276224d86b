#pragma once
// The ICAO standard atmosphere and the polar at altitude. Altitudes in ft,
// temperatures in K, the temperature offset in K (°C).

#include "atmosphere/air.h"
#include "model/flight_data.h"

namespace vx {

// Temperature (K) at an altitude above sea level (ft), offset by isaOffset.
double air_temperature(double altitudeFt, double isaOffset);
// Pressure over its sea-level value at an altitude above sea level (ft).
double pressure_ratio(double altitudeFt);
// Density over its sea-level standard value, sigma.
double density_ratio(double altitudeFt, double isaOffset);
// 1 / sqrt(sigma): true over indicated airspeed, and the factor by which
// every speed and sink of the sea-level polar grows at that altitude.
double density_factor(double altitudeFt, double isaOffset);
// The same at a height (ft) above the takeoff of the air chosen; 1 when off.
double density_factor(const Air& air, double heightFt);

// The height (ft above the takeoff) that stands for the day's band, from the
// takeoff to cloud base, where one figure must serve all of it (the ring,
// the true speeds beside the indicated ones): its middle.
float band_middle(const FlightData& d);

// The polar flown at a density factor: every speed and sink times the
// factor, so every glide ratio is the sea-level one; points without data
// stay without. Vne stays as it is, an indicated airspeed.
struct PolarAtAltitude {
  SpeedTable speed{};  // mph, true airspeed
  SpeedTable sink{};   // ft/min, negative; 0 = no data
};
PolarAtAltitude polar_at_altitude(const SpeedTable& speed, const SpeedTable& sink, int points, double factor);
// The data with its polar (and minSink, when it was found) at that factor.
FlightData with_polar_at_altitude(const FlightData& d, double factor);

}  // namespace vx
