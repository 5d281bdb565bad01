#include "arrow/kml.h"

#include "arrow/fields.h"

namespace vanemark {

namespace {

// KML's aabbggrr, opaque.
std::string KmlColour(int32_t colour) {
  const Rgb c = RgbOf(colour);
  return HexColour("ff", c.b, c.g, c.r);
}

// One <Polygon> and its line end.
void AppendKmlPolygon(std::string& out, const std::vector<tPosition>& ring) {
  out += "<Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing><coordinates>";
  for (size_t i = 0; i < ring.size(); ++i) {
    if (i > 0) out += ' ';
    AppendDecimal(out, ring[i].Lon, kPositionDecimals);
    out += ',';
    AppendDecimal(out, ring[i].Lat, kPositionDecimals);
  }
  out += "</coordinates></LinearRing></outerBoundaryIs></Polygon>\n";
}

}  // namespace

void KmlBegin(std::string& out, const tArrowStyle& style) {
  const std::string colour = KmlColour(style.Colour);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
      "<Document>\n"
      "  <Style id=\"arrow\">\n"
      "    <LineStyle><color>";
  out += colour;
  out +=
      "</color><width>1</width></LineStyle>\n"
      "    <PolyStyle><color>";
  out += colour;
  out += style.Filled ? "</color><fill>1</fill>" : "</color><fill>0</fill>";
  out +=
      "<outline>1</outline></PolyStyle>\n"
      "  </Style>\n";
}

void KmlAdd(std::string& out, const tArrowFeature& arrow, const std::string& name,
            const std::vector<std::vector<tPosition>>& polygons) {
  out += "  <Placemark>\n    <name>";
  AppendXml(out, name);
  out += "</name>\n    <description>";
  AppendXml(out, Summary(arrow));
  out += "</description>\n    <styleUrl>#arrow</styleUrl>\n    <ExtendedData>\n";
  for (const Parameter& p : Parameters(arrow)) {
    out += "      <Data name=\"";
    out += p.key;
    out += "\"><value>";
    AppendXml(out, p.value);
    out += "</value></Data>\n";
  }
  out += "    </ExtendedData>\n";
  if (polygons.size() == 1) {
    out += "    ";
    AppendKmlPolygon(out, polygons[0]);
  } else {
    out += "    <MultiGeometry>\n";
    for (const std::vector<tPosition>& ring : polygons) {
      out += "      ";
      AppendKmlPolygon(out, ring);
    }
    out += "    </MultiGeometry>\n";
  }
  out += "  </Placemark>\n";
}

void KmlEnd(std::string& out) { out += "</Document>\n</kml>\n"; }

}  // namespace vanemark
