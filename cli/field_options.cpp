/*
 * Turns the texts of --scale, --spacing and --min-speed into numbers by handing them to ParseSpeed
 * and ParseLength through ParseOption, and adds the rules that are these options' own: the single
 * = of a scale, its speed above 0, and a spacing that may be 0.
 */
#include "cli/field_options.h"

#include <charconv>

#include "common/text.h"
#include "field/speed.h"

namespace vanemark {

tSpeedScale ParseScale(const std::string& original) {
  const std::string text = Trimmed(original);
  const char* const form = ": write SPEED=LENGTH, e.g. 10kn=20km";
  const size_t equals = text.find('=');
  if (equals == std::string::npos) throw EInputError("--scale: " + Quoted(text) + " gives no length" + form);
  if (text.find('=', equals + 1) != std::string::npos) {
    throw EInputError("--scale: " + Quoted(text) + " has more than one =" + form);
  }
  tSpeedScale scale;
  scale.Text = text;
  const std::string speed = Trimmed(text.substr(0, equals));
  scale.Speed = ParseOption("scale", ParseSpeed, speed);
  // ParseSpeed takes 0, as --min-speed needs, so a scale has to refuse it here; written as !(x >
  // 0), the test would turn away a NaN too.
  if (!(scale.Speed > 0)) {
    throw EInputError("--scale: " + Quoted(speed) + " is no speed to scale: it must be more than 0");
  }
  scale.Length = static_cast<double>(ParseOption("scale", ParseLength, Trimmed(text.substr(equals + 1))));
  return scale;
}

double ParseSpacing(const std::string& original) {
  const std::string text = Trimmed(original);
  // A zero: digits that read as 0, then a unit (or none) that ParseLength
  // takes with another number.
  size_t end = 0;
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
  // from_chars leaves number alone when the digits are out of range, so starting at -1 keeps such
  // a text from passing for a zero.
  double number = -1;
  const auto read = std::from_chars(text.data(), text.data() + end, number);
  if (end > 0 && read.ptr == text.data() + end && number == 0) {
    ParseOption("spacing", ParseLength, "1" + text.substr(end));
    return 0;
  }
  return static_cast<double>(ParseOption("spacing", ParseLength, text));
}

double ParseMinSpeed(const std::string& text) { return ParseOption("min-speed", ParseSpeed, text); }

}  // namespace vanemark
