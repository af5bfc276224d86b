#include "atmosphere/atmosphere.h"

#include <cmath>

namespace vx {

namespace {

// ICAO standard atmosphere (ICAO Doc 7488; the same as ISO 2533 below
// 32 km): sea level 288.15 K and 101325 Pa; lapse rate 0.0065 K/m up to the
// tropopause at 11 000 m, 216.65 K above it; g0 = 9.80665 m/s2, the gas
// constant of dry air R = 287.05287 J/(kg K). In the troposphere
// p/p0 = (T/T0)^(g0 / (R L)), with the exponent 5.25588; above it
// p/p11 = exp(-g0 (h - 11000) / (R T11)). The layer above 20 km is not
// modelled: the isothermal layer carries on, where no wing flies.
constexpr double kFeetToMetres = 0.3048;
constexpr double kSeaLevelTemperature = 288.15;  // K
constexpr double kLapseRate = 0.0065;            // K per m
constexpr double kTropopause = 11000.0;          // m
constexpr double kTropopauseTemperature = kSeaLevelTemperature - kLapseRate * kTropopause;  // 216.65 K
constexpr double kGravity = 9.80665;             // m/s2
constexpr double kGasConstant = 287.05287;       // J/(kg K)
constexpr double kPressureExponent = kGravity / (kGasConstant * kLapseRate);

double standard_temperature(double metres) {
  return metres < kTropopause ? kSeaLevelTemperature - kLapseRate * metres : kTropopauseTemperature;
}

}  // namespace

double air_temperature(double altitudeFt, double isaOffset) {
  return standard_temperature(altitudeFt * kFeetToMetres) + isaOffset;
}

double pressure_ratio(double altitudeFt) {
  const double metres = altitudeFt * kFeetToMetres;
  const double atTropopause = std::pow(kTropopauseTemperature / kSeaLevelTemperature, kPressureExponent);
  if (metres < kTropopause) return std::pow(standard_temperature(metres) / kSeaLevelTemperature, kPressureExponent);
  return atTropopause * std::exp(-kGravity * (metres - kTropopause) / (kGasConstant * kTropopauseTemperature));
}

// The offset is one of temperature at the standard pressure of the altitude
// (the pilot's "ISA +10"): sigma = (p/p0) / (T/T0).
double density_ratio(double altitudeFt, double isaOffset) {
  return pressure_ratio(altitudeFt) * kSeaLevelTemperature / air_temperature(altitudeFt, isaOffset);
}

double density_factor(double altitudeFt, double isaOffset) {
  return 1.0 / std::sqrt(density_ratio(altitudeFt, isaOffset));
}

double density_factor(const Air& air, double heightFt) {
  if (!air.on) return 1.0;
  return density_factor(static_cast<double>(air.elevation) + heightFt, air.isaOffset);
}

float band_middle(const FlightData& d) { return d.cloudBase / 2.0f; }

PolarAtAltitude polar_at_altitude(const SpeedTable& speed, const SpeedTable& sink, int points, double factor) {
  PolarAtAltitude p;
  for (int i = 1; i <= points && i <= kSpeedSlots; ++i) {
    p.speed[i] = static_cast<float>(speed[i] * factor);
    p.sink[i] = sink[i] == 0.0f ? 0.0f : static_cast<float>(sink[i] * factor);
  }
  return p;
}

FlightData with_polar_at_altitude(const FlightData& d, double factor) {
  FlightData out = d;
  const PolarAtAltitude p = polar_at_altitude(d.speedTable, d.sinkTable, speed_points(d), factor);
  out.speedTable = p.speed;
  out.sinkTable = p.sink;
  out.minSink = static_cast<float>(d.minSink * factor);
  return out;
}

}  // namespace vx
