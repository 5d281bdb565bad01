// What KML, GPX and GeoJSON write alike of every arrow, for their writers
// (arrow/kml.h, arrow/gpx.h, arrow/geojson.h): numbers as written, the
// description, the five parameters, the colour's bytes, and texts escaped
// for XML or JSON. Everything here appends to or returns plain text and
// depends on no locale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "arrow/formats.h"

namespace vanemark {

// The most decimals each kind of number is written with: positions to about
// 1 cm, headings to a millionth of a degree, lengths to the millimetre.
constexpr int kPositionDecimals = 7;
constexpr int kHeadingDecimals = 6;
constexpr int kLengthDecimals = 3;

// Room for DecimalText's longest text: the largest double written out in
// full.
using DecimalBuffer = std::array<char, 400>;

// DecimalText(value, decimals), in `buf`; without a string of its own.
std::string_view DecimalView(DecimalBuffer& buf, long double value, int decimals);

// DecimalText(value, decimals) appended to `out`.
void AppendDecimal(std::string& out, long double value, int decimals);

// `lon` reduced to -180..180, as KML and GPX write longitudes.
long double Longitude180(long double lon);

// The heading reduced to 0 up to 360, as written: a heading that rounds to
// 360 is written as 0. HeadingText(-90) is "270".
std::string HeadingText(long double heading);

// "Tip 33.9° S 18.4° E, heading 45° true, length 3704 m" (UTF-8).
std::string Summary(const tArrowFeature& arrow);

// The parameters every format carries, in this order: tip_lat, tip_lon,
// heading, length, ellipsoid.
struct Parameter {
  const char* key;
  std::string value;
  bool text;  // a JSON string, not a number
};

std::array<Parameter, 5> Parameters(const tArrowFeature& arrow);

// A time as RFC 3339 writes it in UTC, to the second: seconds since 1970
// UTC 1797400800 is "2026-12-16T06:00:00Z".
std::string UtcText(int64_t seconds);

// A Windows RGB number's three bytes, each 0..255; bits above 24 ignored.
struct Rgb {
  int r, g, b;
};

Rgb RgbOf(int32_t colour);

// `prefix`, then the three bytes in two hexadecimal digits each:
// HexColour("#", 255, 0, 16) is "#ff0010".
std::string HexColour(const char* prefix, int first, int second, int third);

// Text for XML character data and attribute values; `text` is UTF-8.
// Markup characters and CR become references; control characters that XML
// 1.0 cannot hold, U+FFFE and U+FFFF become U+FFFD.
void AppendXml(std::string& out, const std::string& text);

// A JSON string, quotes included; `text` is UTF-8.
void AppendJsonString(std::string& out, const std::string& text);

}  // namespace vanemark
