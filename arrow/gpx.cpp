/*
 * Writes each arrow as a GPX track, appending to the caller's string in document order. The root
 * opened by GpxBegin stays open until GpxEnd, so tracks can be added one at a time without state
 * here. Exact parameters go into an extension of the program's own namespace, while the colour is
 * reduced to a name from a fixed table. Lines arrive already cut into segments.
 */
#include "arrow/gpx.h"

#include "arrow/fields.h"

namespace vanemark {

namespace {

namespace chrono = std::chrono;

// The nearest of the sixteen colours Garmin's track extension can name.
const char* GarminColour(int32_t colour) {
  // The table holds plain RGB triples, so the match is by squared distance over the three
  // channels. Colour 255 is (255, 0, 0) and meets Red at distance 0.
  struct Named {
    const char* name;
    Rgb rgb;
  };
  static const Named kColours[] = {
      {"Black", {0, 0, 0}},          {"DarkRed", {128, 0, 0}},       {"DarkGreen", {0, 128, 0}},
      {"DarkYellow", {128, 128, 0}}, {"DarkBlue", {0, 0, 128}},      {"DarkMagenta", {128, 0, 128}},
      {"DarkCyan", {0, 128, 128}},   {"LightGray", {192, 192, 192}}, {"DarkGray", {128, 128, 128}},
      {"Red", {255, 0, 0}},          {"Green", {0, 255, 0}},         {"Yellow", {255, 255, 0}},
      {"Blue", {0, 0, 255}},         {"Magenta", {255, 0, 255}},     {"Cyan", {0, 255, 255}},
      {"White", {255, 255, 255}},
  };
  const Rgb c = RgbOf(colour);
  const Named* best = &kColours[0];
  // Larger than any possible distance, which is at most 3 * 255 * 255 = 195075, so the first entry
  // is always taken.
  int bestDistance = 1 << 30;
  for (const Named& named : kColours) {
    const int dr = c.r - named.rgb.r, dg = c.g - named.rgb.g, db = c.b - named.rgb.b;
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so a tie keeps the earlier entry: (64, 0, 0) is 4096 from both Black and
    // DarkRed and comes out as Black.
    if (distance < bestDistance) best = &named, bestDistance = distance;
  }
  return best->name;
}

}  // namespace

void GpxBegin(std::string& out, chrono::system_clock::time_point created) {
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"Vanemark\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
      "     xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\"\n"
      "     xmlns:vanemark=\"urn:vanemark:arrow:1\"\n"
      "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
      "http://www.topografix.com/GPX/1/1/gpx.xsd "
      "http://www.garmin.com/xmlschemas/GpxExtensions/v3 "
      "http://www8.garmin.com/xmlschemas/GpxExtensionsv3.xsd\">\n"
      "  <metadata><time>";
  // floor rounds toward the past even before 1970, where a plain duration_cast would round toward
  // zero.
  out += UtcText(chrono::floor<chrono::seconds>(created).time_since_epoch().count());
  out += "</time></metadata>\n";
}

void GpxAdd(std::string& out, const tArrowFeature& arrow, const std::string& name, const tArrowStyle& style,
            const std::vector<std::vector<tPosition>>& segments) {
  out += "  <trk>\n    <name>";
  AppendXml(out, name);
  out += "</name>\n    <desc>";
  const size_t summary = out.size();
  AppendSummary(out, arrow);
  EscapeXmlFrom(out, summary);
  // GPX fixes the order of a track's children: the extensions must stand after the description and
  // before the first segment.
  out += "</desc>\n    <extensions>\n      <gpxx:TrackExtension><gpxx:DisplayColor>";
  out += GarminColour(style.Colour);
  out += "</gpxx:DisplayColor></gpxx:TrackExtension>\n      <vanemark:arrow>";
  // The key becomes an element name and is not escaped, so it must be a valid XML name. The text
  // flag is ignored, as the value is element text either way.
  ForEachParameter(arrow, [&out](const char* key, std::string_view value, bool) {
    out += "<vanemark:";
    out += key;
    out += '>';
    AppendXml(out, value);
    out += "</vanemark:";
    out += key;
    out += '>';
  });
  out += "</vanemark:arrow>\n    </extensions>\n";
  for (const std::vector<tPosition>& segment : segments) {
    out += "    <trkseg>\n";
    for (const tPosition& p : segment) {
      out += "      <trkpt lat=\"";
      AppendDecimal(out, p.Lat, kPositionDecimals);
      out += "\" lon=\"";
      // Ring longitudes may run past the meridian as computed, so they are reduced here: 190 is
      // written as -170.
      AppendDecimal(out, Longitude180(p.Lon), kPositionDecimals);
      out += "\"/>\n";
    }
    out += "    </trkseg>\n";
  }
  out += "  </trk>\n";
}

void GpxEnd(std::string& out) { out += "</gpx>\n"; }

}  // namespace vanemark
