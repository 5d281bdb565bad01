#include "arrow/geojson.h"

#include "arrow/fields.h"

namespace vanemark {

namespace {

// "#rrggbb"
std::string WebColour(int32_t colour) {
  const Rgb c = RgbOf(colour);
  return HexColour("#", c.r, c.g, c.b);
}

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
  out += ",\"description\":";
  AppendJsonString(out, Summary(arrow));
  for (const Parameter& p : Parameters(arrow)) {
    out += ",\"";
    out += p.key;
    out += "\":";
    if (p.text) {
      AppendJsonString(out, p.value);
    } else {
      out += p.value;
    }
  }
  for (const tArrowProperty& p : arrow.Properties) {
    out += ",";
    AppendJsonString(out, p.Key);
    out += ":";
    if (p.Text) {
      AppendJsonString(out, p.Value);
    } else {
      out += p.Value;
    }
  }
  const std::string colour = WebColour(style.Colour);
  out += ",\"stroke\":\"" + colour + "\",\"stroke-width\":1,\"fill\":\"" + colour + "\",\"fill-opacity\":";
  out += style.Filled ? "1" : "0";
  out += "},\"geometry\":";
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
