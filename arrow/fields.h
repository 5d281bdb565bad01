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

// `value` with exactly `decimals` decimals, as to_chars (and printf's
// "%.*f") write it, in `buf`: FixedView(buf, 3.14159, 2) is "3.14",
// FixedView(buf, 2, 1) "2.0", FixedView(buf, -0.001, 2) "-0.00".
std::string_view FixedView(DecimalBuffer& buf, double value, int decimals);

// DecimalText(value, decimals) appended to `out`.
void AppendDecimal(std::string& out, long double value, int decimals);

// `lon` reduced to -180..180, as KML and GPX write longitudes.
long double Longitude180(long double lon);

// The heading reduced to 0 up to 360, as written: a heading that rounds to
// 360 is written as 0. HeadingText(-90) is "270".
std::string HeadingText(long double heading);

// HeadingText(heading), in `buf`.
std::string_view HeadingView(DecimalBuffer& buf, long double heading);

// "Tip 33.9° S 18.4° E, heading 45° true, length 3704 m" (UTF-8).
std::string Summary(const tArrowFeature& arrow);

// Summary(arrow) appended to `out`, as it is (EscapeXmlFrom and
// EscapeJsonFrom make it XML or JSON).
void AppendSummary(std::string& out, const tArrowFeature& arrow);

// The parameters every format carries, in this order: tip_lat, tip_lon,
// heading, length, ellipsoid.
struct Parameter {
  const char* key;
  std::string value;
  bool text;  // a JSON string, not a number
};

std::array<Parameter, 5> Parameters(const tArrowFeature& arrow);

// The ellipsoid's name as GetGeoid (geo/ellipsoids.h) gives it, made once.
const std::string& EllipsoidName(int32_t ellipsoid);

// Parameters(arrow) without a string for each: `each(key, value, text)`
// for every parameter in the same order, `value` a std::string_view that
// lasts while `each` runs.
template <class Each>
void ForEachParameter(const tArrowFeature& arrow, Each&& each) {
  DecimalBuffer buf;
  each("tip_lat", DecimalView(buf, arrow.Tip.Lat, kPositionDecimals), false);
  each("tip_lon", DecimalView(buf, arrow.Tip.Lon, kPositionDecimals), false);
  each("heading", HeadingView(buf, arrow.Heading), false);
  each("length", DecimalView(buf, arrow.Length, kLengthDecimals), false);
  each("ellipsoid", std::string_view(EllipsoidName(arrow.Ellipsoid)), true);
}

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

// HexColour(prefix, first, second, third) appended to `out`.
void AppendHexColour(std::string& out, const char* prefix, int first, int second, int third);

// Text for XML character data and attribute values; `text` is UTF-8.
// Markup characters and CR become references; control characters that XML
// 1.0 cannot hold, U+FFFE and U+FFFF become U+FFFD, and so does each byte
// that is not part of a UTF-8 character.
void AppendXml(std::string& out, std::string_view text);

// A JSON string, quotes included; `text` is UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

// What `out` holds from `start` (at most out.size()) on, made as AppendXml,
// or AppendJsonString without the quotes, would write it: for a text
// appended straight to `out` first. Nothing changes for a text that needs
// no escape, the common case.
void EscapeXmlFrom(std::string& out, size_t start);
void EscapeJsonFrom(std::string& out, size_t start);

}  // namespace vanemark
