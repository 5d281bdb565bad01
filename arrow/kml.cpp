/*
 * Writes KML by appending to the caller's string: shared styles first, then placemarks that refer
 * to them by id. Folders are optional and hold whatever placemarks are added before KmlEndFolder.
 * Nothing here tracks what is open, so the caller must pair the begin and end calls and pass a
 * style id that KmlBegin has written.
 */
#include "arrow/kml.h"

#include "arrow/fields.h"

namespace vanemark {

namespace {

// KML's aabbggrr, opaque.
std::string KmlColour(int32_t colour) {
  // Blue and red change places against the usual web order: 255 is red, (255, 0, 0), and gives
  // "ff0000ff".
  const Rgb c = RgbOf(colour);
  return HexColour("ff", c.b, c.g, c.r);
}

// One <Polygon> and its line end.
void AppendKmlPolygon(std::string& out, const std::vector<tPosition>& ring) {
  out += "<Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing><coordinates>";
  for (size_t i = 0; i < ring.size(); ++i) {
    // White space separates the points in KML, so there must be none around the comma inside a
    // point.
    if (i > 0) out += ' ';
    AppendDecimal(out, ring[i].Lon, kPositionDecimals);
    out += ',';
    AppendDecimal(out, ring[i].Lat, kPositionDecimals);
  }
  out += "</coordinates></LinearRing></outerBoundaryIs></Polygon>\n";
}

// One shared style, under its id.
void AppendKmlStyle(std::string& out, const tArrowStyle& style) {
  // Line and fill share one colour; an unfilled arrow keeps its fill colour but has <fill> 0,
  // which leaves the outline.
  const std::string colour = KmlColour(style.Colour);
  out += "  <Style id=\"";
  AppendXml(out, style.Id);
  out += "\">\n    <LineStyle><color>";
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

void AppendKmlData(std::string& out, std::string_view key, std::string_view value) {
  out += "      <Data name=\"";
  AppendXml(out, key);
  out += "\"><value>";
  AppendXml(out, value);
  out += "</value></Data>\n";
}

}  // namespace

void KmlBegin(std::string& out, const std::vector<tArrowStyle>& styles, const std::string& title,
              const std::string& description) {
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
      "<Document>\n";
  if (!title.empty()) {
    out += "  <name>";
    AppendXml(out, title);
    out += "</name>\n";
  }
  if (!description.empty()) {
    out += "  <description>";
    AppendXml(out, description);
    out += "</description>\n";
  }
  // KML's schema puts styles after the name and description and before any folder or placemark.
  for (const tArrowStyle& style : styles) AppendKmlStyle(out, style);
}

void KmlBeginFolder(std::string& out, const std::string& name, int64_t begin, int64_t end) {
  out += "  <Folder><name>";
  AppendXml(out, name);
  out += "</name>\n    <TimeSpan><begin>" + UtcText(begin) + "</begin>";
  // Without <end> the span is open towards the future. Equal times, such as 0 and 0, take this
  // path and give just a begin of 1970-01-01T00:00:00Z.
  if (end > begin) out += "<end>" + UtcText(end) + "</end>";
  out += "</TimeSpan>\n";
}

void KmlEndFolder(std::string& out) { out += "  </Folder>\n"; }

void KmlAdd(std::string& out, const tArrowFeature& arrow, const std::string& name, const std::string& styleId,
            const std::vector<std::vector<tPosition>>& polygons) {
  out += "  <Placemark>\n    <name>";
  AppendXml(out, name);
  out += "</name>\n    <description>";
  // Marks where the summary starts, so that escaping leaves the tags before it intact.
  const size_t summary = out.size();
  AppendSummary(out, arrow);
  EscapeXmlFrom(out, summary);
  out += "</description>\n    <styleUrl>#";
  // Escaped in the same way as the id in AppendKmlStyle, so that the reference still matches after
  // parsing.
  AppendXml(out, styleId);
  out += "</styleUrl>\n    <ExtendedData>\n";
  // Number or text makes no difference here: both go in as escaped element text, as do the arrow's
  // own properties after them.
  ForEachParameter(arrow,
                   [&out](const char* key, std::string_view value, bool) { AppendKmlData(out, key, value); });
  for (const tArrowProperty& p : arrow.Properties) AppendKmlData(out, p.Key, p.Value);
  out += "    </ExtendedData>\n";
  // A single polygon stands directly in the placemark; several need the MultiGeometry wrapper,
  // because a placemark holds just one geometry.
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
