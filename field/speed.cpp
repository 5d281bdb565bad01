/*
 * Converts typed speeds to m/s and sorts speeds into Beaufort bands. BeaufortForce decides by
 * kBounds, while BeaufortLowest reports kLowest, so a speed of 0.25 is force 1 although that
 * force's stated lowest is 0.3. The functions that take a force pass it through Clamped before
 * indexing their tables.
 */
#include "field/speed.h"

#include <charconv>
#include <cmath>

#include "common/text.h"
#include "field/field_input.h"

namespace vanemark {

namespace {

// The table's lowest speed of each force from 1, in m/s.
constexpr double kLowest[12] = {0.3, 1.6, 3.4, 5.5, 8.0, 10.8, 13.9, 17.2, 20.8, 24.5, 28.5, 32.7};
// Where the bands meet: halfway between the table's tenths.
constexpr double kBounds[12] = {0.25,  1.55,  3.35,  5.45,  7.95,  10.75,
                                13.85, 17.15, 20.75, 24.45, 28.45, 32.65};

int Clamped(int force) { return force < 0 ? 0 : force > 12 ? 12 : force; }

}  // namespace

double ParseSpeed(const std::string& original) {
  const size_t begin = original.find_first_not_of(" \t");
  if (begin == std::string::npos) throw EFieldInput("no speed given");
  const std::string text = original.substr(begin, original.find_last_not_of(" \t") - begin + 1);
  size_t end = 0;
  // The comma is taken in with the digits so that "1,5kn" gets its own message instead of being
  // read as 1 with an odd unit. A sign counts only as the first character.
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' ||
                               text[end] == ',' || (end == 0 && (text[0] == '-' || text[0] == '+')))) {
    ++end;
  }
  std::string number = text.substr(0, end);
  if (number.find(',') != std::string::npos) {
    std::string dotted = text;
    for (char& c : dotted) c = c == ',' ? '.' : c;
    throw EFieldInput(Quoted(text) + ": write decimals with a full stop, " + dotted);
  }
  // from_chars accepts a minus but no plus, so a leading plus is removed first.
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0;
  const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
  // The pointer check demands that the whole number was used: "1.2.3" stops after 1.2 and is
  // refused.
  if (number.empty() || read.ec != std::errc() || read.ptr != number.data() + number.size()) {
    throw EFieldInput(Quoted(text) + " is not a speed: it has no number");
  }
  std::string unit;
  for (size_t at = end; at < text.size(); ++at) {
    const char c = text[at];
    if (c == ' ' || c == '\t') continue;
    unit += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  double perUnit = 0;
  if (unit.empty() || unit == "m/s" || unit == "mps") {
    perUnit = 1;
  } else if (unit == "kn" || unit == "kt" || unit == "knots" || unit == "knot") {
    perUnit = kMetresPerSecondPerKnot;
  } else if (unit == "km/h" || unit == "kmh" || unit == "kph") {
    perUnit = 1 / 3.6;
  } else {
    throw EFieldInput("unit " + Quoted(unit) + " is not one of m/s, kn, km/h");
  }
  const double speed = value * perUnit;
  if (speed < 0) throw EFieldInput(Quoted(text) + " is below 0: a speed is at least 0");
  // The limit applies after conversion: 1900 kn (about 977 m/s) passes and 2000 kn (about 1029
  // m/s) does not. Written negated, the test would refuse a NaN too.
  if (!(speed <= 1000)) throw EFieldInput(Quoted(text) + " is too fast: at most 1000 m/s");
  return speed;
}

// Counts the bounds reached: 5 m/s passes 0.25, 1.55 and 3.35 but not 5.45, giving 3. Testing the
// force first keeps the index inside the table.
int BeaufortForce(double speed) {
  int force = 0;
  while (force < 12 && speed >= kBounds[force]) ++force;
  return force;
}

// kLowest starts at force 1, hence the index one lower: force 3 reads entry 2, 3.4 m/s.
double BeaufortLowest(int force) { return Clamped(force) == 0 ? 0 : kLowest[Clamped(force) - 1]; }

std::int32_t BeaufortColour(int force) {
  // RRGGBB, as colour pickers show them.
  static constexpr std::int32_t kRgb[13] = {0xA0A0A0, 0x9EC8FF, 0x5A9BFF, 0x1E64F0, 0x00B4B4,
                                            0x00C850, 0x96D200, 0xF0DC00, 0xFFA500, 0xFF5A00,
                                            0xE60000, 0xC80078, 0x8C00B4};
  const std::int32_t rgb = kRgb[Clamped(force)];
  // Swaps the red and blue bytes and leaves green in place: force 1's 0x9EC8FF becomes 0xFFC89E.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

const char* BeaufortName(int force) {
  static const char* const kNames[13] = {
      "Calm",         "Light air",     "Light breeze",   "Gentle breeze", "Moderate breeze",
      "Fresh breeze", "Strong breeze", "Near gale",      "Gale",          "Strong gale",
      "Storm",        "Violent storm", "Hurricane force"};
  return kNames[Clamped(force)];
}

}  // namespace vanemark
