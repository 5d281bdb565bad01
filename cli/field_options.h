// The texts of the options that turn a forecast's field into arrows and
// take a length: --scale and --spacing, read with the program's own length
// reader (ParseLength), so that they take what --length takes.
#pragma once

#include <string>

#include "cli/options.h"  // ParseOption
#include "cli/position.h"
#include "field/field_arrows.h"

namespace vanemark {

// --scale: a speed (ParseSpeed, field/speed.h: m/s, kn, km/h) drawn as a
// length (ParseLength: m, km, nm, mi, ft), joined by "=". Legal texts:
//   "10kn=20km", "10 kn = 20 km", "5m/s=10000", "36km/h=1nm", "1.5kn=2,5km"
// Illegal texts and what() for them:
//   "10kn"        "--scale: \"10kn\" gives no length: write SPEED=LENGTH, e.g. 10kn=20km"
//   "10kn=20km=3" "--scale: \"10kn=20km=3\" has more than one =: write SPEED=LENGTH, e.g. 10kn=20km"
//   "0kn=20km"    "--scale: \"0kn\" is no speed to scale: it must be more than 0"
//   "10mph=20km"  "--scale: unit \"mph\" is not one of m/s, kn, km/h"
//   "10kn=20yd"   "--scale: unit \"yd\" is not one of m, km, nm, mi, ft"
//   "10kn=2000km" "--scale: \"2000km\" is too long: at most 1000 km"
// Text is the text as given, without blanks at either end. Throws
// EInputError.
tSpeedScale ParseScale(const std::string& text);

// --spacing: a length as ParseLength takes it, or 0 (with or without a
// unit: "0", "0km") to keep every point. Illegal texts and what():
//   "-5km"  "--spacing: \"-5km\" is too short: a length must be more than 0"
//   "5 yd"  "--spacing: unit \"yd\" is not one of m, km, nm, mi, ft"
// Throws EInputError.
double ParseSpacing(const std::string& text);

// --min-speed: a speed as ParseSpeed takes it, 0 included. Throws
// EInputError: "--min-speed: unit \"mph\" is not one of m/s, kn, km/h".
double ParseMinSpeed(const std::string& text);

}  // namespace vanemark
