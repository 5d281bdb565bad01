/*
 * Builds GeoJSON by appending fixed fragments, escaped strings and bare numbers straight to the
 * caller's string. No state is kept between calls: the array opened by GeoJsonBegin stays open
 * until GeoJsonEnd, and `first` alone decides whether a separator goes in. Rings are written point
 * for point, so cutting and closing them is the caller's part.
 */
#include "arrow/geojson.h"

#include "arrow/fields.h"

namespace vanemark {

namespace {

// "#rrggbb"
void AppendWebColour(std::string& out, int32_t colour) {
  const Rgb c = RgbOf(colour);
  AppendHexColour(out, "#", c.r, c.g, c.b);
}

// Longitude comes first, as GeoJSON orders a position: a tip at 33.9 S 18.4 E becomes
// [18.4,-33.9].
void AppendJsonRing(std::string& out, const std::vector<tPosition>& ring) {
  out += '[';
  for (size_t i = 0; i < ring.size(); ++i) {
    if (i > 0) out += ',';
    out += '[';
    AppendDecimal(out, ring[i].Lon, kPositionDecimals);
    out += ',';
    AppendDecimal(out, ring[i].Lat, kPositionDecimals);
    out += ']';
  }
  out += ']';
}

}  // namespace

void GeoJsonBegin(std::string& out) { out += "{\"type\":\"FeatureCollection\",\"features\":[\n"; }

void GeoJsonAdd(std::string& out, const tArrowFeature& arrow, const std::string& name,
                const tArrowStyle& style, const std::vector<std::vector<tPosition>>& polygons, bool first) {
  if (!first) out += kGeoJsonSeparator;
  out += "{\"type\":\"Feature\",\"properties\":{\"name\":";
  AppendJsonString(out, name);
  out += ",\"description\":\"";
  // An offset, not a pointer, since appending may move the buffer; escaping from here spares the
  // JSON quotes already written.
  const size_t summary = out.size();
  AppendSummary(out, arrow);
  EscapeJsonFrom(out, summary);
  out += '"';
  ForEachParameter(arrow, [&out](const char* key, std::string_view value, bool text) {
    out += ",\"";
    out += key;
    out += "\":";
    if (text) {
      AppendJsonString(out, value);
    } else {
      out += value;
    }
  });
  for (const tArrowProperty& p : arrow.Properties) {
    out += ",";
    AppendJsonString(out, p.Key);
    out += ":";
    if (p.Text) {
      AppendJsonString(out, p.Value);
    } else {
      // Goes in unquoted and unescaped, so the value must already be a valid JSON number.
      out += p.Value;
    }
  }
  out += ",\"stroke\":\"";
  AppendWebColour(out, style.Colour);
  out += "\",\"stroke-width\":1,\"fill\":\"";
  AppendWebColour(out, style.Colour);
  out += style.Filled ? "\",\"fill-opacity\":1" : "\",\"fill-opacity\":0";
  out += "},\"geometry\":";
  // A MultiPolygon nests its rings one array deeper than a Polygon.
  if (polygons.size() == 1) {
    out += "{\"type\":\"Polygon\",\"coordinates\":[";
    AppendJsonRing(out, polygons[0]);
    out += "]}}";
  } else {
    out += "{\"type\":\"MultiPolygon\",\"coordinates\":[";
    for (size_t i = 0; i < polygons.size(); ++i) {
      out += i > 0 ? ",[" : "[";
      AppendJsonRing(out, polygons[i]);
      out += ']';
    }
    out += "]}}";
  }
}

void GeoJsonEnd(std::string& out) { out += "\n]}\n"; }

}  // namespace vanemark
