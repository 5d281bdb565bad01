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
// bare point dropped unless `keepZeros`; returns where the text starts.
char* WriteUnits(char* end, uint64_t units, int decimals, bool negative, bool keepZeros = false) {
  char* at = end;
  while (!keepZeros && decimals > 0 && units % 10 == 0) units /= 10, --decimals;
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

std::string_view FixedView(DecimalBuffer& buf, double value, int decimals) {
  const double magnitude = std::fabs(value);
  uint64_t units = 0;
  if (std::isfinite(value) && decimals >= 0 && decimals <= kFastDecimals && magnitude < kFastBelow &&
      RoundedUnits(magnitude, decimals, units)) {
    char* const end = buf.data() + buf.size();
    char* const start = WriteUnits(end, units, decimals, std::signbit(value), true);
    return {start, static_cast<size_t>(end - start)};
  }
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
  return {buf.data(), static_cast<size_t>(res.ptr - buf.data())};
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

std::string_view HeadingView(DecimalBuffer& buf, ld heading) {
  ld h = std::fmod(heading, 360.0L);
  if (h < 0) h += 360;
  const std::string_view text = DecimalView(buf, h, kHeadingDecimals);
  return text == "360" ? "0" : text;
}

std::string HeadingText(ld heading) {
  DecimalBuffer buf;
  return std::string(HeadingView(buf, heading));
}

void AppendSummary(std::string& out, const tArrowFeature& arrow) {
  const ld lat = arrow.Tip.Lat;
  const ld lon = arrow.Tip.Lon;
  DecimalBuffer buf;
  out += "Tip ";
  out += DecimalView(buf, std::fabs(lat), kPositionDecimals);
  out += lat < 0 ? "\u00B0 S " : "\u00B0 N ";
  out += DecimalView(buf, std::fabs(lon), kPositionDecimals);
  out += lon < 0 ? "\u00B0 W, heading " : "\u00B0 E, heading ";
  out += HeadingView(buf, arrow.Heading);
  out += "\u00B0 true, length ";
  out += DecimalView(buf, arrow.Length, kLengthDecimals);
  out += " m";
}

std::string Summary(const tArrowFeature& arrow) {
  std::string text;
  AppendSummary(text, arrow);
  return text;
}

const std::string& EllipsoidName(int32_t ellipsoid) {
  static const std::array<std::string, 27> kNames = [] {
    std::array<std::string, 27> names;
    for (size_t i = 0; i < names.size(); ++i) {
      tGeoid geoid;
      GetGeoid(static_cast<int32_t>(i), geoid);
      names[i] = geoid.Name;
    }
    return names;
  }();
  // GetGeoid gives every number beyond the table WGS 84, as it gives 0.
  return ellipsoid >= 0 && static_cast<size_t>(ellipsoid) < kNames.size()
             ? kNames[static_cast<size_t>(ellipsoid)]
             : kNames[0];
}

std::array<Parameter, 5> Parameters(const tArrowFeature& arrow) {
  std::array<Parameter, 5> parameters;
  size_t i = 0;
  ForEachParameter(arrow, [&](const char* key, std::string_view value, bool text) {
    parameters[i++] = {key, std::string(value), text};
  });
  return parameters;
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

void AppendHexColour(std::string& out, const char* prefix, int first, int second, int third) {
  out += prefix;
  for (const int byte : {first, second, third}) {
    out += kHexDigits[(byte >> 4) & 15];
    out += kHexDigits[byte & 15];
  }
}

std::string HexColour(const char* prefix, int first, int second, int third) {
  std::string text;
  AppendHexColour(text, prefix, first, second, third);
  return text;
}

namespace {

// Whether `c` goes into XML as it is, when it is ASCII.
constexpr bool XmlPlainAscii(unsigned char c) {
  return (c >= 0x20 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'' && c < 0x80) || c == '\t' ||
         c == '\n';
}

// The UTF-8 character at `at` in `text`, as DecodeUtf8 reads it.
char32_t DecodeUtf8At(std::string_view text, size_t at, size_t& size) {
  // DecodeUtf8 reads no more than the four bytes a character can take.
  const std::string bytes(text.substr(at, 4));
  return DecodeUtf8(bytes, 0, size);
}

// Where the first character in `text` from `at` on that AppendXml does not
// copy as it is, or text.size().
size_t XmlPlainEnd(std::string_view text, size_t at) {
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      if (!XmlPlainAscii(c)) return at;
      ++at;
    } else {
      size_t size = 0;
      const char32_t code = DecodeUtf8At(text, at, size);
      if (size == 0 || code == 0xFFFE || code == 0xFFFF) return at;
      at += size;
    }
  }
  return at;
}

// Whether `c` goes into a JSON string as it is.
constexpr bool JsonPlain(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; }

// AppendJsonString without the quotes.
void AppendJsonChars(std::string& out, std::string_view text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const size_t begin = at;
    while (at < text.size() && JsonPlain(static_cast<unsigned char>(text[at]))) ++at;
    out.append(text, begin, at - begin);
    if (at == text.size()) break;
    const auto c = static_cast<unsigned char>(text[at]);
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
        out += "\\u00";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
    }
  }
}

}  // namespace

void AppendXml(std::string& out, std::string_view text) {
  for (size_t at = 0, size = 0; at < text.size(); at += size) {
    const size_t plain = XmlPlainEnd(text, at);
    out.append(text, at, plain - at);
    at = plain;
    if (at == text.size()) break;
    const char32_t c = DecodeUtf8At(text, at, size);
    if (size == 0) {
      // A byte that is not UTF-8 where UTF-8 was promised: replaced, and
      // passed by one byte.
      AppendUtf8(out, 0xFFFD);
      size = 1;
      continue;
    }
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

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  AppendJsonChars(out, text);
  out += '"';
}

void EscapeXmlFrom(std::string& out, size_t start) {
  if (XmlPlainEnd(out, start) == out.size()) return;
  const std::string text = out.substr(start);
  out.resize(start);
  AppendXml(out, text);
}

void EscapeJsonFrom(std::string& out, size_t start) {
  if (std::all_of(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                  [](char c) { return JsonPlain(static_cast<unsigned char>(c)); })) {
    return;
  }
  const std::string text = out.substr(start);
  out.resize(start);
  AppendJsonChars(out, text);
}

}  // namespace vanemark
