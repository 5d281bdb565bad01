#include "arrow/fields.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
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

}  // namespace

// Doubles hold every value written here to far below its last decimal.
void AppendDecimal(std::string& out, ld value, int decimals) {
  const double number = static_cast<double>(value);
  if (!std::isfinite(number)) {
    out += std::isnan(number) ? "nan" : number < 0 ? "-inf" : "inf";
    return;
  }
  // Room for the largest double written out in full.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed, decimals);
  char* end = res.ptr;
  if (std::find(buf, end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  out += text == "-0" ? std::string_view("0") : text;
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
