// Speeds of wind and current: as typed (--scale, --min-speed), in knots for
// names, and in Beaufort's bands, with a colour for each band that the
// writers give the arrows.
#pragma once

#include <cstdint>
#include <string>

namespace vanemark {

inline constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

// A speed: a number and a unit, m/s (or mps), kn (or kt, knots) or km/h
// (or kmh, kph), letter case ignored, blanks allowed between; m/s when
// there is none. "10kn" is 5.1444 m/s, "36 km/h" 10, "0.1" 0.1. At least
// 0, finite, at most 1000 m/s. Decimals take a full stop. Throws
// EFieldInput (field/field_input.h):
//   ""        "no speed given"
//   "kn"      "\"kn\" is not a speed: it has no number"
//   "10 mph"  "unit \"mph\" is not one of m/s, kn, km/h"
//   "-3kn"    "\"-3kn\" is below 0: a speed is at least 0"
//   "1,5kn"   "\"1,5kn\": write decimals with a full stop, 1.5kn"
//   "2000"    "\"2000\" is too fast: at most 1000 m/s"
double ParseSpeed(const std::string& text);

// The Beaufort force of `speed` (m/s), 0 to 12, by the WMO's table in
// metres per second, whose bands are given in tenths: force 1 from 0.3 m/s,
// 2 from 1.6, 3 from 3.4, 4 from 5.5, 5 from 8.0, 6 from 10.8, 7 from
// 13.9, 8 from 17.2, 9 from 20.8, 10 from 24.5, 11 from 28.5 and 12 from
// 32.7. A speed between two tenths goes with the nearer (0.25 m/s is force
// 1, 0.2499 force 0). A NaN or negative speed is force 0.
int BeaufortForce(double speed);

// The lowest speed of force `force` (1..12) in m/s as the table gives it;
// 0 for force 0. Out-of-range forces are taken as 0 or 12.
double BeaufortLowest(int force);

// The colour of force `force`'s arrows, as a Windows RGB number (red in the
// low byte, as tArrowStyle::Colour): a ramp from grey for calm through
// blues (light air to gentle breeze), greens (moderate, fresh), yellow and
// orange (strong breeze, near gale), reds (gale, strong gale) to magenta
// and purple (storm to hurricane force). Out-of-range forces are taken as 0
// or 12.
std::int32_t BeaufortColour(int force);

// "Calm", "Light air", ... "Hurricane force": the band's name for a legend.
const char* BeaufortName(int force);

}  // namespace vanemark
