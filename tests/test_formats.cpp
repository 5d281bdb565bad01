#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "arrow/fields.h"
#include "arrow/formats.h"
#include "common/encoding.h"
#include "geo/ellipsoids.h"
#include "locale_guard.h"
#include "support/fixtures.h"
#include "support/rings.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;
using Ring = std::vector<tPosition>;

const auto kCreated = std::chrono::sys_days{std::chrono::year{2005} / 12 / 13} + std::chrono::hours{14} +
                      std::chrono::minutes{30} + std::chrono::seconds{15};

// ---------------------------------------------------------------------------
// Which format

TEST(TrackFormatOf, ExtensionPicksTheFormat) {
  struct Case {
    const char* name;
    tTrackFormat format;
  } cases[] = {
      {"arrow.kml", tTrackFormat::Kml},
      {"Arrow.GPX", tTrackFormat::Gpx},
      {"a.geojson", tTrackFormat::GeoJson},
      {"a.Json", tTrackFormat::GeoJson},
      {"dir.kml/arrow.plt", tTrackFormat::Ozi},
      {"arrow", tTrackFormat::Ozi},
      {"arrow.kml.bak", tTrackFormat::Ozi},
      {".kml", tTrackFormat::Ozi},
      {"arrow.", tTrackFormat::Ozi},
      {"arrow.kmz", tTrackFormat::Ozi},
  };
  for (const Case& c : cases) EXPECT_EQ(TrackFormatOf(c.name), c.format) << c.name;
}

TEST(NotLoadedSentence, SaysWhy) {
  EXPECT_EQ(
      NotLoadedSentence(tTrackFormat::Kml),
      "OziExplorer was not asked to load it: it loads only its own track files, and this is a KML file.");
}

// ---------------------------------------------------------------------------
// The ring

TEST(ArrowRing, ClosedOnTheTipAndCounterClockwise) {
  for (int heading = 0; heading < 360; heading += 15) {
    for (const long double length : {1000.0L, -1000.0L}) {
      const tPosition tip{-33.9L, 18.4L};
      const Ring ring = ArrowRing(ArrowOutlineDecimal(tip, heading, length, 0));
      ASSERT_EQ(ring.size(), 8u);
      EXPECT_TRUE(Same(ring.front(), tip) && Same(ring.back(), tip)) << heading;
      EXPECT_GT(TwiceArea(ring), 0) << "heading " << heading << ", length " << static_cast<double>(length);
    }
  }
}

// ---------------------------------------------------------------------------
// Numbers and texts

TEST(DecimalText, AtMostTheDecimalsAsked) {
  struct Case {
    long double value;
    int decimals;
    const char* text;
  } cases[] = {
      {-33.90000001L, 7, "-33.9"}, {18.123456789L, 7, "18.1234568"}, {-0.00000001L, 7, "0"},
      {3704, 3, "3704"},           {179.99999999L, 7, "180"},        {std::nanl(""), 7, "nan"},
      {-HUGE_VALL, 7, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalText(c.value, c.decimals), c.text) << c.text;
  // Far beyond any coordinate, still every digit and nothing else.
  const std::string huge = DecimalText(1e300L, 7);
  EXPECT_EQ(huge.size(), 301u);
  EXPECT_EQ(huge.substr(0, 19), "1000000000000000052");
}

// DecimalText as to_chars writes it, digit for digit: the writers' fast way
// must give exactly these texts.
std::string ToCharsDecimal(long double value, int decimals) {
  const double number = static_cast<double>(value);
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed, decimals);
  std::string text(buf, res.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

// FixedView's text: to_chars's own, every decimal kept.
std::string ToCharsFixed(double value, int decimals) {
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return std::string(buf, res.ptr);
}

TEST(DecimalText, AsToCharsWritesIt) {
  const long double edges[] = {0.00000005L,
                               0.00000005,
                               2.5e-7,
                               1.00000005,
                               1.00000005L,
                               -0.00000004,
                               -0.00000005,
                               -0.00000006,
                               179.99999995,
                               -179.99999995,
                               359.9999995,
                               0.5,
                               -0.5,
                               1.5,
                               2.5,
                               0.125,
                               0.0625,
                               1e-300,
                               -1e-300,
                               1e300,
                               4.9e-324,
                               9007199254740992.0,  // 2^53
                               9007199254740993.0L,
                               999999999.99999995,
                               999999999.9999999,
                               1e9,
                               -1e9,
                               123456789.123456789,
                               0,
                               -0.0,
                               std::nan(""),
                               HUGE_VAL,
                               -HUGE_VAL,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<long double>::max()};
  DecimalBuffer buf;
  for (const long double value : edges) {
    for (int decimals = 0; decimals <= 9; ++decimals) {
      ASSERT_EQ(DecimalText(value, decimals), ToCharsDecimal(value, decimals))
          << static_cast<double>(value) << " to " << decimals;
      ASSERT_EQ(FixedView(buf, static_cast<double>(value), decimals),
                ToCharsFixed(static_cast<double>(value), decimals))
          << static_cast<double>(value) << " to " << decimals;
    }
  }

  // Numbers of every size, and numbers a hair from a half in their last
  // decimal, where rounding is hardest.
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> exponent(-12, 12), unit(0, 1);
  std::uniform_int_distribution<int> decimalsOf(0, 7), sign(0, 1), ulps(-4, 4);
  std::uniform_int_distribution<int> digits(1, 17);
  std::uniform_int_distribution<int64_t> whole(0, std::numeric_limits<int64_t>::max());
  for (int i = 0; i < 3'000'000; ++i) {
    const int decimals = decimalsOf(random);
    double value;
    switch (i % 3) {
      case 0:
        value = std::pow(10.0, exponent(random)) * (1 + unit(random));
        break;
      case 1: {
        // k + 1/2 units of the last decimal, then a few steps either way.
        const double scale = std::pow(10.0, decimals);
        const auto below = static_cast<int64_t>(std::pow(10.0, digits(random)));
        value = (static_cast<double>(whole(random) % below) + 0.5) / scale;
        for (int step = ulps(random); step != 0; step += step < 0 ? 1 : -1) {
          value = std::nextafter(value, step < 0 ? 0.0 : HUGE_VAL);
        }
        break;
      }
      default:
        // Round degrees to the decimal asked, off by a little.
        value = std::round(unit(random) * 360 * std::pow(10.0, decimals)) / std::pow(10.0, decimals) +
                (unit(random) - 0.5) * 1e-15 * std::pow(10.0, ulps(random));
    }
    if (sign(random) == 1) value = -value;
    ASSERT_EQ(DecimalText(value, decimals), ToCharsDecimal(value, decimals))
        << std::hexfloat << value << " to " << decimals;
    ASSERT_EQ(FixedView(buf, value, decimals), ToCharsFixed(value, decimals))
        << std::hexfloat << value << " to " << decimals;
  }
}

// Plain runs copied whole, every character that needs it escaped, in
// AppendXml and AppendJsonString and in the same escapes made of a text
// already appended.
TEST(EscapedTexts, XmlAndJson) {
  struct Case {
    std::string text, xml, json;
  } cases[] = {
      {"", "", ""},
      {"plain 45\u00B0 \u20AC\U0001F30D", "plain 45\u00B0 \u20AC\U0001F30D",
       "plain 45\u00B0 \u20AC\U0001F30D"},
      {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&apos;f", "a&b<c>d\\\"e'f"},
      {"&&", "&amp;&amp;", "&&"},
      {"\\x/", "\\x/", "\\\\x/"},
      {"tab\tline\ncr\rend", "tab\tline\ncr&#13;end", "tab\\tline\\ncr\\rend"},
      {std::string("\0\x01\b\f\x1F\x7F", 6), "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\x7F",
       "\\u0000\\u0001\\b\\f\\u001f\x7F"},
      {"x\uFFFEy\uFFFFz\uFFFD", "x\uFFFDy\uFFFDz\uFFFD", "x\uFFFEy\uFFFFz\uFFFD"},
      {"\"", "&quot;", "\\\""},
  };
  // A byte that is not UTF-8 becomes U+FFFD in XML, and never stops the
  // writing.
  {
    std::string xml;
    AppendXml(xml, "caf\xE9<\xFF\xC3");
    EXPECT_EQ(xml, "caf\uFFFD&lt;\uFFFD\uFFFD");
  }
  for (const Case& c : cases) {
    std::string xml = "<", json = "<";
    AppendXml(xml, c.text);
    AppendJsonString(json, c.text);
    EXPECT_EQ(xml, "<" + c.xml) << c.text;
    EXPECT_EQ(json, "<\"" + c.json + "\"") << c.text;
    // A text appended first, then escaped where it stands; what was there
    // before stays as it is.
    std::string xmlFrom = "<&" + c.text, jsonFrom = "<\"" + c.text;
    EscapeXmlFrom(xmlFrom, 2);
    EscapeJsonFrom(jsonFrom, 2);
    EXPECT_EQ(xmlFrom, "<&" + c.xml) << c.text;
    EXPECT_EQ(jsonFrom, "<\"" + c.json) << c.text;
  }
}

// The writers' ways round the strings give the same texts.
TEST(ArrowFields, AppendedAsReturned) {
  const tArrowFeature arrows[] = {
      {.Tip = {-33.9L, 18.4L}, .Heading = 45, .Length = 3704, .Name = ""},
      {.Tip = {0.00000004L, -179.99999996L},
       .Heading = -0.0000001L,
       .Length = 1.0005L,
       .Ellipsoid = 3,
       .Name = ""},
      {.Tip = {89.9104078L, 90.25L},
       .Heading = 359.9999999L,
       .Length = 20013.82L,
       .Ellipsoid = -5,
       .Name = ""},
  };
  for (const tArrowFeature& arrow : arrows) {
    std::string summary = "x";
    AppendSummary(summary, arrow);
    EXPECT_EQ(summary, "x" + Summary(arrow));
    const std::array<Parameter, 5> parameters = Parameters(arrow);
    EXPECT_EQ(parameters[0].value, DecimalText(arrow.Tip.Lat, 7));
    EXPECT_EQ(parameters[2].value, HeadingText(arrow.Heading));
    EXPECT_EQ(parameters[3].value, DecimalText(arrow.Length, 3));
    tGeoid geoid;
    GetGeoid(arrow.Ellipsoid, geoid);
    EXPECT_EQ(parameters[4].value, geoid.Name);
    EXPECT_TRUE(parameters[4].text);
  }
  EXPECT_EQ(Summary(arrows[1]), "Tip 0\u00B0 N 180\u00B0 W, heading 0\u00B0 true, length 1 m");
  for (int32_t ellipsoid = -3; ellipsoid < 40; ++ellipsoid) {
    tGeoid geoid;
    GetGeoid(ellipsoid, geoid);
    EXPECT_EQ(EllipsoidName(ellipsoid), geoid.Name) << ellipsoid;
  }
  std::string colour = "=";
  AppendHexColour(colour, "#", 255, 0, 16);
  EXPECT_EQ(colour, "=" + HexColour("#", 255, 0, 16));
}

// UTF-8 for the new formats; in Windows-1252 it is the track file's
// description, as the window writes it for its whole degrees.
TEST(ArrowName, HeadingWithTheDegreeSign) {
  struct Case {
    long double heading;
    const char* name;
  } cases[] = {
      {0, "Arrow pointing 0\u00B0"},
      {359, "Arrow pointing 359\u00B0"},
      {45.5L, "Arrow pointing 45.5\u00B0"},
      {12.3456789L, "Arrow pointing 12.345679\u00B0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ArrowName(c.heading), c.name) << c.name;
  EXPECT_EQ(Utf8ToWindows1252(ArrowName(46)), "Arrow pointing 46\xB0");
}

// ---------------------------------------------------------------------------
// The files, read back by programs we did not write

#if defined(VANEMARK_GPSBABEL) || defined(VANEMARK_OGRINFO)
struct tRun {
  int status;
  std::string output;
};

tRun RunCommand(const std::string& command) {
  tRun run{-1, ""};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
  run.status = ::pclose(pipe);
  return run;
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// The rings of the first geometry in ogrinfo's listing, in WKT.
std::vector<Ring> WktRings(const std::string& listing) {
  std::vector<Ring> rings;
  const std::regex geometry("\n  (MULTI)?(POLYGON|LINESTRING|MULTILINESTRING) (\\(+[^\n]*)\n");
  std::smatch found;
  if (!std::regex_search(listing, found, geometry)) return rings;
  const std::string wkt = found[3];
  for (size_t open = 0; (open = wkt.find('(', open)) != std::string::npos;) {
    if (wkt[open + 1] == '(') {
      ++open;
      continue;
    }
    const size_t close = wkt.find(')', open);
    Ring ring;
    std::string pairs = wkt.substr(open + 1, close - open - 1);
    for (size_t at = 0; at < pairs.size();) {
      const size_t comma = std::min(pairs.find(',', at), pairs.size());
      double lon = 0, lat = 0;
      if (std::sscanf(pairs.substr(at, comma - at).c_str(), "%lf %lf", &lon, &lat) == 2) {
        ring.push_back({lat, lon});
      }
      at = comma + 1;
    }
    rings.push_back(ring);
    open = close;
  }
  return rings;
}

// The points of gpsbabel's GPX 1.0, of its tracks or its routes.
Ring GpxPoints(const std::string& gpx) {
  Ring ring;
  const std::regex point("<(trkpt|rtept) lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\"");
  for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), point); it != std::sregex_iterator(); ++it) {
    ring.push_back({std::stold((*it)[2]), std::stold((*it)[3])});
  }
  return ring;
}

// The same eight positions as we computed, to the 7 decimals written; the
// ring closed and counter-clockwise.
void ExpectRing(const Ring& read, const Ring& computed, const std::string& who) {
  SCOPED_TRACE(who);
  ASSERT_EQ(read.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(static_cast<double>(read[i].Lat), static_cast<double>(computed[i].Lat), 0.5e-7 + 1e-12) << i;
    EXPECT_NEAR(static_cast<double>(read[i].Lon), static_cast<double>(computed[i].Lon), 0.5e-7 + 1e-12) << i;
  }
  EXPECT_TRUE(Same(read.front(), read.back())) << "closed";
  EXPECT_GT(TwiceArea(read), 0) << "counter-clockwise";
}
#endif

const tArrowTrack kArrow{.Tip = {-33.9L, 18.4L},
                         .Length = 1000,
                         .Heading = 45,
                         .Ellipsoid = 0,
                         .FillStyle = 0,
                         .Colour = 255,
                         .Description = "Arrow pointing 45\xB0"};

struct FormatCase {
  tTrackFormat format;
  const char* file;
  const char* babel;  // gpsbabel's name of the format
};
const FormatCase kFormats[] = {
    {tTrackFormat::Kml, "arrow.kml", "kml"},
    {tTrackFormat::Gpx, "arrow.gpx", "gpx"},
    {tTrackFormat::GeoJson, "arrow.geojson", "geojson"},
};

class Formats : public TempFolderTest {};

#ifdef VANEMARK_GPSBABEL
TEST_F(Formats, GpsbabelReadsEveryFormat) {
  const Ring computed = ArrowRing(ArrowOutline(kArrow.Tip, kArrow.Heading, kArrow.Length, 0));
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.file);
    const fs::path path = dir_ / c.file;
    WriteArrowFile(kArrow, c.format, path);
    const fs::path gpx = dir_ / "back.gpx";
    const tRun run = RunCommand(std::string(VANEMARK_GPSBABEL) + " -i " + c.babel + " -f " + Quote(path) +
                                " -o gpx -F " + Quote(gpx));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string back = ReadFile(gpx);
    ExpectRing(GpxPoints(back), computed, std::string("gpsbabel ") + c.babel);
    if (c.format != tTrackFormat::GeoJson) {  // its GeoJSON reader keeps no names
      EXPECT_NE(back.find("<name>Arrow pointing 45\u00B0</name>"), std::string::npos) << back;
    }
  }
}

// The GPX track's colour, carried by gpsbabel into the KML it writes.
TEST_F(Formats, GpsbabelCarriesTheGpxColour) {
  const fs::path path = dir_ / "arrow.gpx";
  WriteArrowFile(kArrow, tTrackFormat::Gpx, path);
  const tRun run = RunCommand(std::string(VANEMARK_GPSBABEL) + " -i gpx -f " + Quote(path) + " -o kml -F " +
                              Quote(dir_ / "k.kml"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(ReadFile(dir_ / "k.kml").find("<color>ff0000ff</color>"), std::string::npos);
}
#endif

#ifdef VANEMARK_OGRINFO
tRun Ogrinfo(const fs::path& path, const std::string& options = "") {
  return RunCommand("GPX_USE_EXTENSIONS=YES " + std::string(VANEMARK_OGRINFO) +
                    " -ro -al -q --config LIBKML_RESOLVE_STYLE YES " + options + " " + Quote(path));
}

TEST_F(Formats, GdalReadsEveryFormat) {
  const Ring computed = ArrowRing(ArrowOutline(kArrow.Tip, kArrow.Heading, kArrow.Length, 0));
  struct Case {
    tTrackFormat format;
    const char* file;
    std::vector<std::string> fields;  // as ogrinfo lists them
  } cases[] = {
      {tTrackFormat::Kml,
       "arrow.kml",
       {"Name (String) = Arrow pointing 45\u00B0", "heading (String) = 45", "length (String) = 1000",
        "tip_lat (String) = -33.9", "ellipsoid (String) = WGS_84",
        "Style = PEN(c:#FF0000FF,w:1.000000px);BRUSH(fc:#FF0000FF)"}},
      {tTrackFormat::Gpx,
       "arrow.gpx",
       {"name (String) = Arrow pointing 45\u00B0",
        "desc (String) = Tip 33.9\u00B0 S 18.4\u00B0 E, heading 45\u00B0 true, length 1000 m",
        "gpxx_TrackExtension (String) = <gpxx:DisplayColor>Red</gpxx:DisplayColor>",
        "<vanemark:heading>45</vanemark:heading>"}},
      {tTrackFormat::GeoJson,
       "arrow.geojson",
       {"name (String) = Arrow pointing 45\u00B0", "heading (Integer) = 45", "tip_lon (Real) = 18.4",
        "stroke (String) = #ff0000", "fill (String) = #ff0000", "fill-opacity (Integer) = 1",
        "stroke-width (Integer) = 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = dir_ / c.file;
    WriteArrowFile(kArrow, c.format, path);
    const tRun run = Ogrinfo(path);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto rings = WktRings(run.output);
    ASSERT_EQ(rings.size(), 1u) << run.output;
    ExpectRing(rings[0], computed, "ogrinfo");
    for (const std::string& field : c.fields) EXPECT_NE(run.output.find(field), std::string::npos) << field;
  }
}

// One file, many arrows: every reader sees each of them.
TEST_F(Formats, ManyArrowsInOneFile) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.file);
    TArrowDocument document(c.format, {}, kCreated);
    std::string text;
    document.Begin(text);
    for (int i = 0; i < 3; ++i) {
      document.Add(
          {.Tip = {-33.9L + i, 18.4L}, .Heading = 10.5L * i, .Length = 500, .Name = std::to_string(i)}, text);
    }
    document.End(text);
    const fs::path path = dir_ / c.file;
    WriteFileAtomically(path, text);
    const tRun run = Ogrinfo(path);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"ame (String) = 0\n", "ame (String) = 1\n", "ame (String) = 2\n"}) {
      EXPECT_NE(run.output.find(name), std::string::npos) << name << run.output;
    }
  }
}

// A forecast's document: arrows of several styles, grouped by time, with
// properties beyond the parameters. GDAL reads the KML's folders as its
// layers and every property of every format.
TEST_F(Formats, StylesGroupsAndProperties) {
  const std::vector<tArrowStyle> styles = {{.Colour = 0x00ff00, .Filled = true, .Id = "force0"},
                                           {.Colour = 0x0000ff, .Filled = true, .Id = "force1"}};
  struct Case {
    tTrackFormat format;
    const char* file;
    std::vector<std::string> fields;  // as ogrinfo lists them
  } cases[] = {
      {tTrackFormat::Kml,
       "field.kml",
       {"Layer name: 06:00", "Layer name: 09:00", "speed (String) = 12.5",
        "time (String) = 2026-12-16T09:00:00Z", "Style = PEN(c:#00FF00FF,w:1.000000px);BRUSH(fc:#00FF00FF)",
        "Style = PEN(c:#FF0000FF,w:1.000000px);BRUSH(fc:#FF0000FF)"}},
      {tTrackFormat::GeoJson,
       "field.geojson",
       {"speed (Real) = 12.5", "time (DateTime) = 2026/12/16 09:00:00+00", "stroke (String) = #00ff00",
        "stroke (String) = #ff0000"}},
      {tTrackFormat::Gpx, "field.gpx", {"name (String) = b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TArrowDocument document(c.format, styles, "Wind", "Force 0: green; force 1: red", kCreated);
    std::string text;
    document.Begin(text);
    int64_t time = 1797400800;  // 2026-12-16T06:00:00Z
    for (const char* group : {"06:00", "09:00"}) {
      document.BeginGroup(group, time, time + 10800, text);
      for (size_t style : {0u, 1u}) {
        document.Add({.Tip = {-33.9L, 18.4L + style},
                      .Heading = 45,
                      .Length = 5000,
                      .Name = style == 0 ? "a" : "b",
                      .Properties = {{"speed", "12.5", false}, {"time", UtcText(time)}},
                      .Style = style},
                     text);
      }
      document.EndGroup(text);
      time += 10800;
    }
    document.End(text);
    const fs::path path = dir_ / c.file;
    WriteFileAtomically(path, text);
    const tRun run = Ogrinfo(path);
    ASSERT_EQ(run.status, 0) << run.output;
    size_t features = 0;
    for (size_t at = 0; (at = run.output.find("OGRFeature(", at)) != std::string::npos; ++at) ++features;
    if (c.format != tTrackFormat::Gpx) {  // GPX lists its points as features too
      EXPECT_EQ(features, 4u) << run.output;
    }
    for (const std::string& field : c.fields) EXPECT_NE(run.output.find(field), std::string::npos) << field;
    if (c.format == tTrackFormat::Kml) {
      EXPECT_NE(text.find("<TimeSpan><begin>2026-12-16T09:00:00Z</begin><end>2026-12-16T12:00:00Z</end>"),
                std::string::npos);
      EXPECT_NE(text.find("<name>Wind</name>"), std::string::npos);
    }
  }
  TArrowDocument document(tTrackFormat::Kml, styles, "", "", kCreated);
  std::string text;
  EXPECT_THROW(document.Add({.Tip = {1, 1}, .Heading = 1, .Length = 10, .Name = "x", .Style = 2}, text),
               std::out_of_range);
}

// Markup characters, quotes, Windows-1252 bytes and control characters in
// a description: every file stays well-formed and reads back as written.
TEST_F(Formats, TextsAreEscaped) {
  tArrowTrack arrow = kArrow;
  arrow.Description = "a&b<c>\"d'e]]> \xB0\x80 \x01z";
  struct Case {
    tTrackFormat format;
    const char* file;
    std::string name;
  } cases[] = {
      {tTrackFormat::Kml, "a.kml", "a&b<c>\"d'e]]> \u00B0\u20AC \uFFFDz"},
      {tTrackFormat::Gpx, "a.gpx", "a&b<c>\"d'e]]> \u00B0\u20AC \uFFFDz"},
      {tTrackFormat::GeoJson, "a.geojson", "a&b<c>\"d'e]]> \u00B0\u20AC \x01z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteArrowFile(arrow, c.format, dir_ / c.file);
    const tRun run = Ogrinfo(dir_ / c.file);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ame (String) = " + c.name + "\n"), std::string::npos) << run.output;
  }
}

// An arrow across the 180th meridian is a valid MultiPolygon of two
// polygons that meet on the meridian.
TEST_F(Formats, AntimeridianArrowIsAValidMultiPolygon) {
  tArrowTrack arrow = kArrow;
  arrow.Tip = {10, 179.99L};
  arrow.Heading = 270;  // the tail reaches east, across the meridian
  arrow.Length = 5000;
  const fs::path path = dir_ / "across.geojson";
  WriteArrowFile(arrow, tTrackFormat::GeoJson, path);
  const tRun run = RunCommand(std::string(VANEMARK_OGRINFO) +
                              " -ro -q -dialect sqlite -sql 'SELECT ST_IsValid(geometry) AS valid, "
                              "ST_GeometryType(geometry) AS kind, ST_NumGeometries(geometry) AS parts, "
                              "ST_MinX(geometry) AS west, ST_MaxX(geometry) AS east FROM across' " +
                              Quote(path));
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* field : {"valid (Integer) = 1", "kind (String) = MULTIPOLYGON", "parts (Integer) = 2",
                            "west (Real) = -180\n", "east (Real) = 180\n"}) {
    EXPECT_NE(run.output.find(field), std::string::npos) << field << run.output;
  }
}

// What GDAL, through GEOS, says of the first feature of a file: whether it
// is valid, its kind, its parts, its bounds and the width of the wider of
// its first two parts, as ogrinfo lists them, and the geometry itself.
std::string GeosSays(const fs::path& path) {
  return RunCommand(std::string(VANEMARK_OGRINFO) +
                    " -ro -q -dialect sqlite -sql 'SELECT geometry, ST_IsValid(geometry) AS valid, "
                    "ST_GeometryType(geometry) AS kind, ST_NumGeometries(geometry) AS parts, "
                    "ST_MinX(geometry) AS west, ST_MaxX(geometry) AS east, ST_MinY(geometry) AS south, "
                    "ST_MaxY(geometry) AS north, MAX(ST_MaxX(ST_GeometryN(geometry, 1)) - "
                    "ST_MinX(ST_GeometryN(geometry, 1)), ST_MaxX(ST_GeometryN(geometry, 2)) - "
                    "ST_MinX(ST_GeometryN(geometry, 2))) AS widest FROM \"" +
                    path.stem().string() + "\"' " + Quote(path))
      .output;
}

// A listed value, as a number.
double Listed(const std::string& listing, const std::string& field) {
  const size_t at = listing.find(field + " (");
  if (at == std::string::npos) return std::nan("");
  return std::stod(listing.substr(listing.find("= ", at) + 2));
}

// Across the 180th meridian, KML is cut there as GeoJSON is: a
// multigeometry of the pieces either side, no piece round the world.
TEST_F(Formats, AcrossTheMeridianKmlIsCutThere) {
  tArrowTrack arrow = kArrow;
  arrow.Tip = {0, -179.999L};
  arrow.Heading = 90;
  arrow.Length = 5000;
  for (const char* file : {"across.kml", "across.geojson"}) {
    SCOPED_TRACE(file);
    WriteArrowFile(arrow, TrackFormatOf(file), dir_ / file);
    const std::string says = GeosSays(dir_ / file);
    EXPECT_NE(says.find("valid (Integer) = 1"), std::string::npos) << says;
    EXPECT_NE(says.find("kind (String) = MULTIPOLYGON"), std::string::npos) << says;
    EXPECT_EQ(Listed(says, "parts"), 2) << says;
    EXPECT_LT(Listed(says, "widest"), 1) << says;
  }
  // Each piece filled and outlined in the arrow's style.
  const std::string kml = ReadFile(dir_ / "across.kml");
  EXPECT_NE(kml.find("<styleUrl>#arrow</styleUrl>\n    <ExtendedData>"), std::string::npos);
  EXPECT_NE(kml.find("<MultiGeometry>\n      <Polygon>"), std::string::npos) << kml;
}

// And GPX in a segment for each side, each ending on the meridian where the
// next begins: gpsbabel and GDAL read every point, none a jump round the
// world from the one before.
TEST_F(Formats, AcrossTheMeridianGpxHasASegmentEachSide) {
  tArrowTrack arrow = kArrow;
  arrow.Tip = {0, -179.999L};
  arrow.Heading = 90;
  arrow.Length = 5000;
  const fs::path path = dir_ / "across.gpx";
  WriteArrowFile(arrow, tTrackFormat::Gpx, path);
  const std::string gpx = ReadFile(path);
  std::vector<Ring> segments;
  for (size_t at = 0; (at = gpx.find("<trkseg>", at)) != std::string::npos; ++at) {
    segments.push_back(GpxPoints(gpx.substr(at, gpx.find("</trkseg>", at) - at)));
  }
  ASSERT_EQ(segments.size(), 2u) << gpx;
  size_t points = 0;
  for (size_t k = 0; k < segments.size(); ++k) {
    const Ring& segment = segments[k];
    const Ring& next = segments[(k + 1) % segments.size()];
    points += segment.size();
    for (size_t i = 1; i < segment.size(); ++i) {
      EXPECT_LT(std::fabs(static_cast<double>(segment[i].Lon - segment[i - 1].Lon)), 1) << gpx;
    }
    EXPECT_EQ(std::fabs(segment.back().Lon), 180) << "ends on the meridian";
    EXPECT_EQ(next.front().Lat, segment.back().Lat) << "where the next begins";
    EXPECT_EQ(next.front().Lon, -segment.back().Lon) << "on its other side";
  }
  size_t read = 0;
  for (const Ring& line : WktRings(Ogrinfo(path).output)) read += line.size();
  EXPECT_EQ(read, points) << "GDAL reads every point";
#ifdef VANEMARK_GPSBABEL
  const tRun run = RunCommand(std::string(VANEMARK_GPSBABEL) + " -i gpx -f " + Quote(path) + " -o gpx -F " +
                              Quote(dir_ / "back.gpx"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(GpxPoints(ReadFile(dir_ / "back.gpx")).size(), points) << "gpsbabel reads every point";
#endif
}

// Near and over the poles, straight edges in longitude and latitude cross
// where the arrow's geodesics do not, and a ring round a pole has no end in
// longitude: each is written as valid polygons, counter-clockwise, within
// -180..180, up to the pole's latitude where the arrow covers the pole.
TEST_F(Formats, NearThePolesPolygonsAreValid) {
  struct Case {
    const char* name;
    tPosition tip;
    int heading, length;
    int pole;  // covered: the north (1), the south (-1), none (0)
  } cases[] = {
      {"crossing edges near the north pole", {89.99L, 0}, 90, 5000, 0},
      {"over the north pole", {89.99L, 0}, 175, 5000, 1},
      {"over the south pole", {-89.99L, 0}, 355, 5000, -1},
      {"crossing edges near the south pole", {-89.99L, 0}, 5, 5000, 0},
      {"from -180 over the pole", {85, -180}, 180, 1000000, 1},
      {"the tip on the pole", {90, 0}, 0, 1000, 1},
  };
  for (const Case& c : cases) {
    for (const char* file : {"polar.kml", "polar.geojson"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + file);
      tArrowTrack arrow = kArrow;
      arrow.Tip = c.tip;
      arrow.Heading = c.heading;
      arrow.Length = c.length;
      const fs::path path = dir_ / file;
      WriteArrowFile(arrow, TrackFormatOf(file), path);
      const std::string says = GeosSays(path);
      EXPECT_NE(says.find("valid (Integer) = 1"), std::string::npos) << says;
      EXPECT_GE(Listed(says, "west"), -180) << says;
      EXPECT_LE(Listed(says, "east"), 180) << says;
      EXPECT_EQ(Listed(says, "north") == 90, c.pole == 1) << says;
      EXPECT_EQ(Listed(says, "south") == -90, c.pole == -1) << says;
      const auto rings = WktRings(says);
      EXPECT_FALSE(rings.empty()) << says;
      for (const Ring& ring : rings) EXPECT_GT(TwiceArea(ring), 0) << says;
    }
  }
}

// An arrow of a metre beside the meridian near the pole: its piece across
// the line is a sliver of no area at the decimals written, and is left out;
// what is written has area.
TEST_F(Formats, NoPieceWithoutArea) {
  tArrowTrack arrow = kArrow;
  arrow.Tip = {89.999L, 179.999L};
  arrow.Heading = 270;
  arrow.Length = 1;
  const fs::path path = dir_ / "sliver.geojson";
  WriteArrowFile(arrow, tTrackFormat::GeoJson, path);
  const tRun run = Ogrinfo(path);
  const auto rings = WktRings(run.output);
  ASSERT_FALSE(rings.empty()) << run.output;
  for (const Ring& ring : rings) {
    // In steps of the last decimal, exact.
    Ring steps;
    for (const tPosition& p : ring) steps.push_back({std::round(p.Lat * 1e7L), std::round(p.Lon * 1e7L)});
    EXPECT_GT(TwiceArea(steps), 0) << run.output;
  }
  EXPECT_NE(GeosSays(path).find("valid (Integer) = 1"), std::string::npos);
}
#endif

TEST_F(Formats, GpxTimeAndCoordinateDecimals) {
  tArrowFeature arrow{
      .Tip = {-33.123456789L, 18.987654321L}, .Heading = 45.1234567L, .Length = 1234.56789L, .Name = "n"};
  const std::string gpx = ArrowDocumentText(tTrackFormat::Gpx, {}, arrow, kCreated);
  EXPECT_NE(gpx.find("<metadata><time>2005-12-13T14:30:15Z</time></metadata>"), std::string::npos) << gpx;
  for (const FormatCase& c : kFormats) {
    const std::string text = ArrowDocumentText(c.format, {}, arrow, kCreated);
    EXPECT_TRUE(std::regex_search(text, std::regex("-33\\.1234568[^0-9]"))) << c.file;
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]\\.[0-9]{8}")))
        << c.file << ": more than 7 decimals";
    EXPECT_NE(text.find("45.123457"), std::string::npos) << c.file << ": heading to 6 decimals";
    EXPECT_NE(text.find("1234.568"), std::string::npos) << c.file << ": length to 3 decimals";
  }
}

TEST_F(Formats, FillStyleOtherThanSolidDrawsTheOutlineOnly) {
  tArrowTrack arrow = kArrow;
  arrow.FillStyle = 1;
  WriteArrowFile(arrow, tTrackFormat::Kml, dir_ / "a.kml");
  WriteArrowFile(arrow, tTrackFormat::GeoJson, dir_ / "a.geojson");
  EXPECT_NE(ReadFile(dir_ / "a.kml").find("<fill>0</fill>"), std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "a.geojson").find("\"fill-opacity\":0}"), std::string::npos);
}

TEST_F(Formats, SameBytesUnderADecimalCommaLocale) {
  const tArrowFeature arrow{.Tip = {-33.9L, 18.4L}, .Heading = 45.5L, .Length = 1000.25L, .Name = "n"};
  std::vector<std::string> plain;
  for (const FormatCase& c : kFormats) plain.push_back(ArrowDocumentText(c.format, {}, arrow, kCreated));
  LocaleGuard german;
  ASSERT_TRUE(german.active()) << "no German locale; ./test.sh generates de_DE.UTF-8";
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(ArrowDocumentText(kFormats[i].format, {}, arrow, kCreated), plain[i]) << kFormats[i].file;
  }
}

// The OziExplorer track file comes from its own writer, unchanged.
TEST_F(Formats, OziTrackFileAsEver) {
  const fs::path path = dir_ / "arrow";
  WriteArrowFile(kArrow, tTrackFormat::Ozi, path);
  const std::string file = ReadFile(path);
  const std::string expected = ArrowTrackText(kArrow, [] { return tLocalTime{2005, 12, 13, 14, 30, 15, 0}; });
  ASSERT_EQ(file.size(), expected.size());
  // Up to the day counts of the first point line, then the coordinates of each.
  const size_t firstPoint = expected.find("\r\n8\r\n") + 5;
  EXPECT_EQ(file.substr(0, firstPoint + 33), expected.substr(0, firstPoint + 33));
  for (size_t at = firstPoint; at < expected.size(); at = expected.find("\r\n", at) + 2) {
    EXPECT_EQ(file.substr(at, 33), expected.substr(at, 33));
  }
}

// Every writer refuses a tip off the globe with the one check's message,
// and the three formats an arrow too small to draw, before they write
// anything.
TEST_F(Formats, TipOutOfRangeWritesNothing) {
  const long double nan = std::nanl("");
  const long double inf = HUGE_VALL;
  const std::string latitude = "The arrow's tip latitude must lie between -90 and 90 degrees";
  const std::string longitude = "The arrow's tip longitude must lie between -180 and 180 degrees";
  struct Case {
    const char* name;
    tPosition tip;
    std::string message;
  } cases[] = {
      {"latitude beyond 90", {90.5L, 18.4L}, latitude},
      {"longitude beyond 180", {-33.9L, -180.25L}, longitude},
      {"not a number", {nan, 18.4L}, latitude},
      {"infinite", {-33.9L, inf}, longitude},
  };
  for (const Case& c : cases) {
    for (const tTrackFormat format :
         {tTrackFormat::Ozi, tTrackFormat::Kml, tTrackFormat::Gpx, tTrackFormat::GeoJson}) {
      SCOPED_TRACE(std::string(c.name) + ", " + FormatName(format));
      tArrowTrack arrow = kArrow;
      arrow.Tip = c.tip;
      EXPECT_THROW_MSG(WriteArrowFile(arrow, format, dir_ / "arrow"), ERangeError, c.message);
      EXPECT_TRUE(fs::is_empty(dir_));
      if (format == tTrackFormat::Ozi) continue;
      TArrowDocument document(format, {}, kCreated);
      std::string text = "before";
      EXPECT_THROW_MSG(document.Add({.Tip = c.tip, .Heading = 45, .Length = 1000, .Name = "n"}, text),
                       ERangeError, c.message);
      EXPECT_EQ(text, "before");
    }
  }
  // An arrow too small for the decimals written has no area there (2 mm from
  // a tip on the grid: every corner rounds onto the tip): refused, in every
  // format (what GPX would draw, KML and GeoJSON could not).
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.file);
    TArrowDocument document(c.format, {}, kCreated);
    std::string text = "before";
    EXPECT_THROW_MSG(
        document.Add({.Tip = {-33.9L, 18.4L}, .Heading = 45, .Length = 0.002L, .Name = "n"}, text),
        ERangeError, "The arrow is too small to be written: at 7 decimals (about 1 cm) it has no area");
    EXPECT_EQ(text, "before");
  }
  // A heading or length that is no number is refused as well.
  TArrowDocument document(tTrackFormat::GeoJson, {}, kCreated);
  std::string text;
  for (const tArrowFeature& arrow :
       {tArrowFeature{.Tip = {1, 1}, .Heading = nan, .Length = 1000, .Name = "n"},
        tArrowFeature{.Tip = {1, 1}, .Heading = 45, .Length = inf, .Name = "n"}}) {
    EXPECT_THROW_MSG(document.Add(arrow, text), std::invalid_argument,
                     "The arrow's heading and length must be numbers");
    EXPECT_EQ(text, "");
  }
}

}  // namespace
}  // namespace vanemark
