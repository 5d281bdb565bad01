#include "geo/coordinate_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "geo/edit_mask.h"

namespace vanemark {

namespace {

using ld = long double;

constexpr char kDegree = '\xB0';

}  // namespace

EConvertError::EConvertError(const std::string& piece)
    : std::runtime_error("'" + piece + "' is not a valid floating point value") {}

namespace {

// Writes n >= 0 with `decimals` decimals, right-aligned in `width`
// characters. The value is first cut to 18 significant digits, then
// rounded half away from zero at the last decimal: 0.015625 with 5
// decimals gives 0.01563 where printf gives 0.01562. Zero of either sign
// is written without a minus.
std::string FixedText(double n, int width, int decimals) {
  std::string digits;  // the value times 10^decimals, as a whole number
  if (n != 0) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific, 17);
    const std::string sci(buf, res.ptr);
    // d.ddddddddddddddddde[+-]x
    std::string mantissa;
    mantissa += sci[0];
    mantissa += sci.substr(2, 17);
    const int exponent = std::stoi(sci.substr(sci.find('e') + 1));
    const int keep = exponent + 1 + decimals;  // significant digits kept
    if (keep >= static_cast<int>(mantissa.size())) {
      digits = mantissa + std::string(static_cast<size_t>(keep) - mantissa.size(), '0');
    } else {
      const bool up = keep >= 0 && mantissa[static_cast<size_t>(keep)] >= '5';
      digits = keep > 0 ? mantissa.substr(0, static_cast<size_t>(keep)) : std::string();
      if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
          ++digits[static_cast<size_t>(i)];
        } else {
          digits.insert(digits.begin(), '1');
        }
      }
    }
  }
  if (digits.size() < static_cast<size_t>(decimals) + 1) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  std::string text = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  if (decimals > 0) text += '.' + digits.substr(digits.size() - static_cast<size_t>(decimals));
  if (text.size() < static_cast<size_t>(width)) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// A blank in the first, then the second, character becomes "0".
std::string ZeroFill(std::string text) {
  if (!text.empty() && text[0] == ' ') text[0] = '0';
  if (text.size() > 1 && text[1] == ' ') text[1] = '0';
  return text;
}

// Takes the sign off `value` and gives the hemisphere suffix for it.
std::string Hemisphere(int32_t axis, double& value) {
  const bool negative = value < 0;  // a negative zero is not negative here
  if (negative) value = -value;
  if (axis == kAxisLatitude) return negative ? " S" : " N";
  return negative ? " W" : " E";
}

// Whole degrees are truncated into a 64-bit integer, so a value of 2^63
// or more in magnitude (or none at all) has no digits to write.
bool HasDigits(double value) { return std::isfinite(value) && std::fabs(value) < 0x1p63; }

// The layout of a form with a hyphen for every digit.
std::string NoDigits(int32_t axis, const std::string& latitudeLayout, const std::string& suffix) {
  return (axis == kAxisLatitude ? latitudeLayout : "-" + latitudeLayout) + suffix;
}

std::string DegreePrefix(int32_t axis, std::string text) {
  if (text.size() > 1 && text[1] == kDegree) text.insert(0, 1, '0');
  if (text.size() > 2 && text[2] == kDegree && axis == kAxisLongitude) text.insert(0, 1, '0');
  return text;
}

}  // namespace

std::string FormatDD(int32_t axis, double value) {
  const std::string suffix = Hemisphere(axis, value);
  if (!HasDigits(value)) return NoDigits(axis, std::string("--.-----") + kDegree, suffix);
  const int width = axis == kAxisLatitude ? 8 : 9;
  return ZeroFill(FixedText(value, width, 5) + kDegree + suffix);
}

std::string FormatDMM(int32_t axis, double value) {
  const std::string suffix = Hemisphere(axis, value);
  if (!HasDigits(value)) return NoDigits(axis, std::string("--") + kDegree + " --.-----'", suffix);
  const double x = value;
  const int64_t degrees = static_cast<int64_t>(x);
  const double minutes = static_cast<double>((ld{x} - degrees) * 60);
  const std::string minutesText = ZeroFill(FixedText(minutes, 8, 5));
  return DegreePrefix(axis, std::to_string(degrees) + kDegree + ' ' + minutesText + '\'' + suffix);
}

std::string FormatDMS(int32_t axis, double value) {
  const std::string suffix = Hemisphere(axis, value);
  if (!HasDigits(value)) return NoDigits(axis, std::string("--") + kDegree + " --' --.---\"", suffix);
  const double x = value;
  const double D = static_cast<double>(static_cast<int64_t>(x));
  const double M = static_cast<double>(static_cast<int64_t>((ld{x} - D) * 60));
  const double S = static_cast<double>((x - (ld{M} / 60 + D)) * 3600);
  const std::string degreeText = ZeroFill(FixedText(D, axis == kAxisLatitude ? 2 : 3, 0));
  const std::string minuteText = ZeroFill(FixedText(M, 2, 0));
  const std::string secondText = ZeroFill(FixedText(S, 6, 3) + '"');
  return DegreePrefix(axis, degreeText + kDegree + ' ' + minuteText + "' " + secondText + suffix);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number with optional blanks around it: [sign] digits [. digits]
// [e|E [sign] digits], where either side of the full stop may be empty but
// not both. Anything else, the empty piece included, is the conversion
// error. The full stop is the separator whatever the locale.
ld ToNumber(const std::string& piece) {
  size_t begin = 0;
  size_t end = piece.size();
  while (begin < end && piece[begin] == ' ') ++begin;
  while (end > begin && piece[end - 1] == ' ') --end;

  size_t i = begin;
  if (i < end && (piece[i] == '+' || piece[i] == '-')) ++i;
  const size_t mantissaStart = i;
  size_t digitCount = 0;
  while (i < end && IsDigit(piece[i])) ++i, ++digitCount;
  if (i < end && piece[i] == '.') {
    ++i;
    while (i < end && IsDigit(piece[i])) ++i, ++digitCount;
  }
  bool valid = digitCount > 0;
  if (valid && i < end && (piece[i] == 'e' || piece[i] == 'E')) {
    ++i;
    if (i < end && (piece[i] == '+' || piece[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < end && IsDigit(piece[i])) ++i, ++exponentDigits;
    valid = exponentDigits > 0;
  }
  if (!valid || i != end) throw EConvertError(piece);

  ld value = 0;
  const auto res = std::from_chars(piece.data() + mantissaStart, piece.data() + end, value);
  // Out of range is not a number we can hold either.
  if (res.ec != std::errc() || res.ptr != piece.data() + end) throw EConvertError(piece);
  return piece[begin] == '-' ? -value : value;
}

void ReplaceAll(std::string& text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
}

// The first W and then the first S become "0"; either makes the value
// negative. A second one stays and spoils the number.
double HemisphereSign(std::string& piece) {
  double sign = 1;
  for (char letter : {'W', 'S'}) {
    const size_t at = piece.find(letter);
    if (at != std::string::npos) {
      piece[at] = '0';
      sign = -1;
    }
  }
  return sign;
}

// Splits at the first degree sign: the degrees before it as they stand,
// the rest after it trimmed. Without a degree sign the degrees are empty.
void SplitAtDegree(const std::string& text, std::string& degrees, std::string& rest) {
  const size_t at = text.find(kDegree);
  if (at == std::string::npos) {
    degrees.clear();
    rest = TrimControls(text);
  } else {
    degrees = text.substr(0, at);
    rest = TrimControls(text.substr(at + 1));
  }
}

}  // namespace

double ParseDD(const std::string& text) {
  const double sign = text.find_first_of("SW") != std::string::npos ? -1.0 : 1.0;
  std::string piece = text;
  for (char c : {'N', 'S', 'E', 'W', kDegree, ' '}) ReplaceAll(piece, c, '0');
  return static_cast<double>(ToNumber(piece)) * sign;
}

double ParseDMM(const std::string& text) {
  std::string degrees;
  std::string minutes;
  SplitAtDegree(text, degrees, minutes);
  const double sign = HemisphereSign(minutes);
  for (char c : {'E', 'N', '`', '\'', ' '}) ReplaceAll(minutes, c, '0');
  const ld degreeValue = ToNumber(degrees);
  const ld value = degreeValue + ToNumber(minutes) / 60;
  return static_cast<double>(value) * sign;
}

double ParseDMS(const std::string& text) {
  std::string degrees;
  std::string rest;
  SplitAtDegree(text, degrees, rest);
  const size_t grave = rest.find('`');
  if (grave != std::string::npos) rest[grave] = ' ';
  const size_t apostrophe = rest.find('\'');
  std::string minutes;
  std::string seconds;
  if (apostrophe == std::string::npos) {
    seconds = TrimControls(rest);
  } else {
    rest[apostrophe] = ' ';
    minutes = rest.substr(0, apostrophe + 1);
    seconds = TrimControls(rest.substr(apostrophe + 1));
  }
  const double sign = HemisphereSign(seconds);
  for (char c : {'E', 'N', '"', ' '}) ReplaceAll(seconds, c, '0');
  const ld degreeValue = ToNumber(degrees);
  const ld minuteValue = ToNumber(minutes);
  const ld value = degreeValue + minuteValue / 60 + ToNumber(seconds) / 3600;
  return static_cast<double>(value) * sign;
}

const std::array<tTextForm, 3>& TextForms() {
  static const std::array<tTextForm, 3> forms = {{
      {"DD.ddddd\xB0", "00.00000\xB0 >L", "000.00000\xB0 >L", FormatDD, ParseDD},
      {"DD\xB0 MM.mmm'", "00\xB0 00.00000' >L", "000\xB0 00.00000' >L", FormatDMM, ParseDMM},
      {"DD\xB0 MM' SS.ss'", "00\xB0 00' 00.000\" >L", "000\xB0 00' 00.000\" >L", FormatDMS, ParseDMS},
  }};
  return forms;
}

namespace {

// True when `text` fills `mask` exactly: a digit in every digit position,
// one of `letters` in the letter position, the mask's own character in every
// fixed one.
bool Fits(std::string_view text, const tEditMask& mask, std::string_view letters) {
  if (text.size() != mask.Size()) return false;
  const std::string fixed = mask.Blank();
  for (size_t i = 0; i < mask.Size(); ++i) {
    bool ok = false;
    switch (mask.SlotAt(i)) {
      case tEditMask::tSlot::Digit:
        ok = IsDigit(text[i]);
        break;
      case tEditMask::tSlot::Letter:
        ok = letters.find(text[i]) != std::string_view::npos;
        break;
      case tEditMask::tSlot::Fixed:
        ok = text[i] == fixed[i];
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// (Qualified: the readers' own ReplaceAll above hides the shared one.)
std::string OneByteDegrees(const std::string& text) { return vanemark::ReplaceAll(text, "\xC2\xB0", "\xB0"); }

// The window's text forms: their masks, built once (a batch reads millions
// of coordinates), and their readers.
struct WindowForm {
  tEditMask latitude;
  tEditMask longitude;
  double (*parse)(const std::string&);
};
const std::vector<WindowForm>& WindowForms() {
  static const std::vector<WindowForm> forms = [] {
    std::vector<WindowForm> built;
    for (const tTextForm& form : TextForms()) {
      built.push_back({tEditMask(form.LatitudeMask), tEditMask(form.LongitudeMask), form.Parse});
    }
    return built;
  }();
  return forms;
}

}  // namespace

// The latitude and longitude of a text in one of the window's forms (the
// degree sign is byte 0xB0 there), by the window's readers.
bool WindowPosition(const std::string& cleaned, tPosition& position) {
  const std::string text = OneByteDegrees(cleaned);
  for (const WindowForm& form : WindowForms()) {
    const size_t latSize = form.latitude.Size();
    if (text.size() <= latSize || !Fits(std::string_view(text).substr(0, latSize), form.latitude, "NS"))
      continue;
    size_t lonStart = text.find_first_not_of(" ,;", latSize);
    if (lonStart == std::string::npos || lonStart == latSize) continue;
    if (!Fits(std::string_view(text).substr(lonStart), form.longitude, "EW")) continue;
    position.Lat = form.parse(text.substr(0, latSize));
    position.Lon = form.parse(text.substr(lonStart));
    return true;
  }
  return false;
}

bool WindowCoordinate(const std::string& cleaned, const char* letters, long double& value) {
  const std::string text = OneByteDegrees(cleaned);
  const bool latitude = std::string_view(letters) == "NS";
  for (const WindowForm& form : WindowForms()) {
    if (Fits(text, latitude ? form.latitude : form.longitude, letters)) {
      value = form.parse(text);
      return true;
    }
  }
  return false;
}

}  // namespace vanemark
