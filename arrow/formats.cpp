#include "arrow/formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/text.h"
#include "geo/antimeridian.h"

namespace vanemark {

namespace {

using ld = long double;
namespace chrono = std::chrono;

// ---------------------------------------------------------------------------
// Texts

// Text for XML character data and attribute values; `text` is UTF-8.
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

const char kHexDigits[] = "0123456789abcdef";

// A JSON string, quotes included; `text` is UTF-8.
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

// ---------------------------------------------------------------------------
// Numbers

// `value` with at most `decimals` decimals, trailing zeros dropped, the full
// stop whatever the locale, never "-0". Doubles hold every value written
// here to far below its last decimal.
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

constexpr int kPositionDecimals = 7;
constexpr int kHeadingDecimals = 6;
constexpr int kLengthDecimals = 3;

ld Longitude180(ld lon) { return std::remainder(lon, 360.0L); }

// 0 up to 360, as written: a heading that rounds to 360 is written as 0.
std::string HeadingText(ld heading) {
  ld h = std::fmod(heading, 360.0L);
  if (h < 0) h += 360;
  std::string text = DecimalText(h, kHeadingDecimals);
  return text == "360" ? "0" : text;
}

std::string EllipsoidName(int32_t ellipsoid) {
  tGeoid geoid;
  GetGeoid(ellipsoid, geoid);
  return geoid.Name;
}

// "Tip 33.9° S 18.4° E, heading 45° true, length 3704 m"
std::string Summary(const tArrowFeature& arrow) {
  const ld lat = arrow.Tip.Lat;
  const ld lon = arrow.Tip.Lon;
  return "Tip " + DecimalText(std::fabs(lat), kPositionDecimals) + "\u00B0 " + (lat < 0 ? "S" : "N") + " " +
         DecimalText(std::fabs(lon), kPositionDecimals) + "\u00B0 " + (lon < 0 ? "W" : "E") + ", heading " +
         HeadingText(arrow.Heading) + "\u00B0 true, length " + DecimalText(arrow.Length, kLengthDecimals) +
         " m";
}

// ---------------------------------------------------------------------------
// Colours

struct Rgb {
  int r, g, b;
};

Rgb RgbOf(int32_t colour) {
  const auto c = static_cast<uint32_t>(colour);
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// `prefix`, then the three bytes in two hexadecimal digits each.
std::string HexColour(const char* prefix, int first, int second, int third) {
  std::string text = prefix;
  for (const int byte : {first, second, third}) {
    text += kHexDigits[(byte >> 4) & 15];
    text += kHexDigits[byte & 15];
  }
  return text;
}

// KML's aabbggrr, opaque.
std::string KmlColour(int32_t colour) {
  const Rgb c = RgbOf(colour);
  return HexColour("ff", c.b, c.g, c.r);
}

// "#rrggbb"
std::string WebColour(int32_t colour) {
  const Rgb c = RgbOf(colour);
  return HexColour("#", c.r, c.g, c.b);
}

// The nearest of the sixteen colours Garmin's track extension can name.
std::string GarminColour(int32_t colour) {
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
  int bestDistance = 1 << 30;
  for (const Named& named : kColours) {
    const int dr = c.r - named.rgb.r, dg = c.g - named.rgb.g, db = c.b - named.rgb.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) best = &named, bestDistance = distance;
  }
  return best->name;
}

// "2026-01-02T03:04:05Z"
std::string UtcText(chrono::system_clock::time_point time) {
  const auto seconds = chrono::floor<chrono::seconds>(time);
  const auto days = chrono::floor<chrono::days>(seconds);
  const chrono::year_month_day date{days};
  const chrono::hh_mm_ss clock{seconds - days};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return buf;
}

// The parameters every format carries, in this order.
struct Parameter {
  const char* key;
  std::string value;
  bool text;  // a JSON string, not a number
};

std::array<Parameter, 5> Parameters(const tArrowFeature& arrow) {
  return {{
      {"tip_lat", DecimalText(arrow.Tip.Lat, kPositionDecimals), false},
      {"tip_lon", DecimalText(arrow.Tip.Lon, kPositionDecimals), false},
      {"heading", HeadingText(arrow.Heading), false},
      {"length", DecimalText(arrow.Length, kLengthDecimals), false},
      {"ellipsoid", EllipsoidName(arrow.Ellipsoid), true},
  }};
}

// ---------------------------------------------------------------------------
// The three formats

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
            const std::vector<tPosition>& ring) {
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
  out +=
      "    </ExtendedData>\n"
      "    <Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing><coordinates>";
  for (size_t i = 0; i < ring.size(); ++i) {
    if (i > 0) out += ' ';
    AppendDecimal(out, Longitude180(ring[i].Lon), kPositionDecimals);
    out += ',';
    AppendDecimal(out, ring[i].Lat, kPositionDecimals);
  }
  out += "</coordinates></LinearRing></outerBoundaryIs></Polygon>\n  </Placemark>\n";
}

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
  out += UtcText(created);
  out += "</time></metadata>\n";
}

void GpxAdd(std::string& out, const tArrowFeature& arrow, const std::string& name, const tArrowStyle& style,
            const std::vector<tPosition>& ring) {
  out += "  <trk>\n    <name>";
  AppendXml(out, name);
  out += "</name>\n    <desc>";
  AppendXml(out, Summary(arrow));
  out += "</desc>\n    <extensions>\n      <gpxx:TrackExtension><gpxx:DisplayColor>";
  out += GarminColour(style.Colour);
  out += "</gpxx:DisplayColor></gpxx:TrackExtension>\n      <vanemark:arrow>";
  for (const Parameter& p : Parameters(arrow)) {
    out += "<vanemark:";
    out += p.key;
    out += '>';
    AppendXml(out, p.value);
    out += "</vanemark:";
    out += p.key;
    out += '>';
  }
  out += "</vanemark:arrow>\n    </extensions>\n    <trkseg>\n";
  for (const tPosition& p : ring) {
    out += "      <trkpt lat=\"";
    AppendDecimal(out, p.Lat, kPositionDecimals);
    out += "\" lon=\"";
    AppendDecimal(out, Longitude180(p.Lon), kPositionDecimals);
    out += "\"/>\n";
  }
  out += "    </trkseg>\n  </trk>\n";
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

void GeoJsonAdd(std::string& out, const tArrowFeature& arrow, const std::string& name,
                const tArrowStyle& style, const std::vector<tPosition>& ring, bool first) {
  out += first ? "" : ",\n";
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
  const std::string colour = WebColour(style.Colour);
  out += ",\"stroke\":\"" + colour + "\",\"stroke-width\":1,\"fill\":\"" + colour + "\",\"fill-opacity\":";
  out += style.Filled ? "1" : "0";
  out += "},\"geometry\":";
  const std::vector<std::vector<tPosition>> polygons = SplitAtAntimeridian(ring);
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

}  // namespace

// ---------------------------------------------------------------------------

tTrackFormat TrackFormatOf(const std::filesystem::path& path) {
  const std::string extension = LowerAscii(path.extension().string());
  if (extension == ".kml") return tTrackFormat::Kml;
  if (extension == ".gpx") return tTrackFormat::Gpx;
  if (extension == ".geojson" || extension == ".json") return tTrackFormat::GeoJson;
  return tTrackFormat::Ozi;
}

std::string FormatName(tTrackFormat format) {
  switch (format) {
    case tTrackFormat::Kml:
      return "KML";
    case tTrackFormat::Gpx:
      return "GPX";
    case tTrackFormat::GeoJson:
      return "GeoJSON";
    case tTrackFormat::Ozi:
      break;
  }
  return "OziExplorer track";
}

std::string NotLoadedSentence(tTrackFormat format) {
  return "OziExplorer was not asked to load it: it loads only its own track files, and this is a " +
         FormatName(format) + " file.";
}

std::vector<tPosition> ArrowRing(const std::array<tPosition, 8>& outline) {
  return {outline[0], outline[6], outline[5], outline[4], outline[3], outline[2], outline[1], outline[0]};
}

TArrowDocument::TArrowDocument(tTrackFormat format, const tArrowStyle& style,
                               chrono::system_clock::time_point created)
    : format_(format), style_(style), created_(created) {
  if (format == tTrackFormat::Ozi) {
    throw std::invalid_argument(
        "An OziExplorer track file holds one arrow; it is written by WriteArrowTrack");
  }
}

void TArrowDocument::Begin(std::string& out) const {
  switch (format_) {
    case tTrackFormat::Kml:
      KmlBegin(out, style_);
      break;
    case tTrackFormat::Gpx:
      GpxBegin(out, created_);
      break;
    case tTrackFormat::GeoJson:
      out += "{\"type\":\"FeatureCollection\",\"features\":[\n";
      break;
    case tTrackFormat::Ozi:
      break;
  }
}

void TArrowDocument::Add(const tArrowFeature& arrow, std::string& out) {
  CheckArrowTip(arrow.Tip);
  if (!std::isfinite(arrow.Heading) || !std::isfinite(arrow.Length)) {
    throw std::invalid_argument("The arrow's heading and length must be numbers");
  }
  const std::vector<tPosition> ring =
      ArrowRing(ArrowOutlineDecimal(arrow.Tip, arrow.Heading, arrow.Length, arrow.Ellipsoid));
  const std::string name = AnyTextToUtf8(arrow.Name);
  switch (format_) {
    case tTrackFormat::Kml:
      KmlAdd(out, arrow, name, ring);
      break;
    case tTrackFormat::Gpx:
      GpxAdd(out, arrow, name, style_, ring);
      break;
    case tTrackFormat::GeoJson:
      GeoJsonAdd(out, arrow, name, style_, ring, first_);
      break;
    case tTrackFormat::Ozi:
      break;
  }
  first_ = false;
}

void TArrowDocument::End(std::string& out) const {
  switch (format_) {
    case tTrackFormat::Kml:
      out += "</Document>\n</kml>\n";
      break;
    case tTrackFormat::Gpx:
      out += "</gpx>\n";
      break;
    case tTrackFormat::GeoJson:
      out += "\n]}\n";
      break;
    case tTrackFormat::Ozi:
      break;
  }
}

std::string ArrowDocumentText(tTrackFormat format, const tArrowStyle& style, const tArrowFeature& arrow,
                              chrono::system_clock::time_point created) {
  TArrowDocument document(format, style, created);
  std::string text;
  document.Begin(text);
  document.Add(arrow, text);
  document.End(text);
  return text;
}

void WriteArrowFile(const tArrowTrack& arrow, tTrackFormat format, const std::filesystem::path& path) {
  if (format == tTrackFormat::Ozi) {
    WriteArrowTrack(arrow.Tip, arrow.Length, arrow.Heading, arrow.Ellipsoid, arrow.FillStyle, arrow.Colour,
                    arrow.Description, path);
    return;
  }
  const tArrowFeature feature{.Tip = arrow.Tip,
                              .Heading = static_cast<ld>(arrow.Heading),
                              .Length = static_cast<ld>(arrow.Length),
                              .Ellipsoid = arrow.Ellipsoid,
                              .Name = Windows1252ToUtf8(arrow.Description)};
  const tArrowStyle style{.Colour = arrow.Colour, .Filled = arrow.FillStyle == 0};
  WriteFileAtomically(path, ArrowDocumentText(format, style, feature, chrono::system_clock::now()));
}

std::string DecimalText(ld value, int decimals) {
  std::string out;
  AppendDecimal(out, value, decimals);
  return out;
}

std::string ArrowName(ld heading) {
  return "Arrow pointing " + DecimalText(heading, kHeadingDecimals) + "\u00B0";
}

}  // namespace vanemark
