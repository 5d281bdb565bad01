#include "arrow/fields.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/encoding.h"
#include "geo/ellipsoids.h"

namespace vanemark {

namespace {

using ld = long double;

const char kHexDigits[] = "0123456789abcdef";

std::string EllipsoidName(int32_t ellipsoid) {
  tGeoid geoid;
  GetGeoid(ellipsoid, geoid);
  return geoid.Name;
}

// Up to this many decimals, numbers below kFastBelow are written without
// to_chars where that is sure to give the same digits.
constexpr int kFastDecimals = 7;
constexpr double kFastBelow = 1e9;
constexpr double kPowersOf10[kFastDecimals + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// `magnitude` (finite, not negative, below kFastBelow) times 10^decimals
// rounded to the nearest whole number, as to_chars rounds it, in `units`;
// false when the product lies too near a half to be sure. The product is
// within half its last place, 2^-53 of it, of the exact one (10^7 is exact
// in a double), so a fraction further than 2^-48 of it from a half rounds
// the same way. Exact halves, which to_chars rounds to even, are among those
// too near.
bool RoundedUnits(double magnitude, int decimals, uint64_t& units) {
  const double scaled = magnitude * kPowersOf10[decimals];
  const auto whole = static_cast<uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);  // exact
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-48) return false;
  units = whole + (fraction > 0.5 ? 1 : 0);
  return true;
}

// "00010203...9899": two digits at a time halve the divisions.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The last `count` digits of `value` written backwards from `at`, leading
// zeros included; `value` keeps the digits before them.
char* WriteDigits(char* at, uint64_t& value, int count) {
  for (; count >= 2; count -= 2, value /= 100) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * (value % 100)], 2);
  }
  if (count == 1) {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return at;
}

// `units` / 10^decimals written backwards from `end`, trailing zeros and a
// bare point dropped; returns where the text starts.
char* WriteUnits(char* end, uint64_t units, int decimals, bool negative) {
  char* at = end;
  while (decimals > 0 && units % 10 == 0) units /= 10, --decimals;
  if (decimals > 0) {
    at = WriteDigits(at, units, decimals);
    *--at = '.';
  }
  while (units >= 100) at = WriteDigits(at, units, 2);
  at = WriteDigits(at, units, units >= 10 ? 2 : 1);
  if (negative) *--at = '-';
  return at;
}

}  // namespace

// Doubles hold every value written here to far below its last decimal.
std::string_view DecimalView(DecimalBuffer& buf, ld value, int decimals) {
  const double number = static_cast<double>(value);
  if (!std::isfinite(number)) return std::isnan(number) ? "nan" : number < 0 ? "-inf" : "inf";
  const double magnitude = std::fabs(number);
  uint64_t units = 0;
  if (decimals >= 0 && decimals <= kFastDecimals && magnitude < kFastBelow &&
      RoundedUnits(magnitude, decimals, units)) {
    // Nothing but zeros is "0", whatever the sign.
    char* const end = buf.data() + buf.size();
    char* const start = WriteUnits(end, units, decimals, number < 0 && units != 0);
    return {start, static_cast<size_t>(end - start)};
  }
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), number, std::chars_format::fixed, decimals);
  char* end = res.ptr;
  if (std::find(buf.data(), end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  const std::string_view text(buf.data(), static_cast<size_t>(end - buf.data()));
  return text == "-0" ? std::string_view("0") : text;
}

void AppendDecimal(std::string& out, ld value, int decimals) {
  DecimalBuffer buf;
  out += DecimalView(buf, value, decimals);
}

std::string DecimalText(ld value, int decimals) {
  std::string out;
  AppendDecimal(out, value, decimals);
  return out;
}

ld Longitude180(ld lon) { return std::remainder(lon, 360.0L); }

std::string HeadingText(ld heading) {
  ld h = std::fmod(heading, 360.0L);
  if (h < 0) h += 360;
  std::string text = DecimalText(h, kHeadingDecimals);
  return text == "360" ? "0" : text;
}

std::string Summary(const tArrowFeature& arrow) {
  const ld lat = arrow.Tip.Lat;
  const ld lon = arrow.Tip.Lon;
  return "Tip " + DecimalText(std::fabs(lat), kPositionDecimals) + "\u00B0 " + (lat < 0 ? "S" : "N") + " " +
         DecimalText(std::fabs(lon), kPositionDecimals) + "\u00B0 " + (lon < 0 ? "W" : "E") + ", heading " +
         HeadingText(arrow.Heading) + "\u00B0 true, length " + DecimalText(arrow.Length, kLengthDecimals) +
         " m";
}

std::array<Parameter, 5> Parameters(const tArrowFeature& arrow) {
  return {{
      {"tip_lat", DecimalText(arrow.Tip.Lat, kPositionDecimals), false},
      {"tip_lon", DecimalText(arrow.Tip.Lon, kPositionDecimals), false},
      {"heading", HeadingText(arrow.Heading), false},
      {"length", DecimalText(arrow.Length, kLengthDecimals), false},
      {"ellipsoid", EllipsoidName(arrow.Ellipsoid), true},
  }};
}

std::string UtcText(int64_t seconds) {
  namespace chrono = std::chrono;
  const chrono::sys_seconds time{chrono::seconds{seconds}};
  const chrono::sys_days day = chrono::floor<chrono::days>(time);
  const chrono::year_month_day date{day};
  const chrono::hh_mm_ss<chrono::seconds> clock{time - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

Rgb RgbOf(int32_t colour) {
  const auto c = static_cast<uint32_t>(colour);
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

std::string HexColour(const char* prefix, int first, int second, int third) {
  std::string text = prefix;
  for (const int byte : {first, second, third}) {
    text += kHexDigits[(byte >> 4) & 15];
    text += kHexDigits[byte & 15];
  }
  return text;
}

void AppendXml(std::string& out, const std::string& text) {
  for (size_t at = 0, size = 0; at < text.size(); at += size) {
    const char32_t c = DecodeUtf8(text, at, size);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // A reader turns a bare CR into LF; a reference keeps it.
      case '\r':
        out += "&#13;";
        break;
      default:
        // XML 1.0 has no other control characters below 0x20, not even as
        // references, and no U+FFFE or U+FFFF.
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF) {
          AppendUtf8(out, 0xFFFD);
        } else {
          out.append(text, at, size);
        }
    }
  }
}

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHexDigits[c >> 4];
          out += kHexDigits[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace vanemark
