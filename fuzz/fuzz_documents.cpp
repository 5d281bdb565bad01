// Any names, tips, headings and lengths into the KML, GPX and GeoJSON
// writers, one to three arrows a file. Every KML and GPX file is
// well-formed XML and gives back each arrow's name (as UTF-8, with the
// characters XML cannot hold as U+FFFD), and each KML ring is closed; every
// GeoJSON file is JSON with one feature an arrow, its name given back
// whole, and every ring closed, of four positions or more.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "arrow/formats.h"
#include "common/encoding.h"
#include "support/json_reader.h"
#include "support/xml_reader.h"

using namespace vanemark;

namespace {

[[noreturn]] void Finding(const std::string& what, const std::string& document) {
  std::fprintf(stderr, "%s\n--- the document:\n%s\n", what.c_str(), document.c_str());
  __builtin_trap();
}

// A name as XML gives it back: UTF-8, the characters it cannot hold U+FFFD.
std::string AsXmlHoldsIt(const std::string& name) {
  const std::string utf8 = AnyTextToUtf8(name);
  std::string held;
  for (size_t at = 0, size = 0; at < utf8.size(); at += size) {
    const char32_t c = DecodeUtf8(utf8, at, size);
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xFFFD) || c >= 0x10000;
    AppendUtf8(held, allowed ? c : 0xFFFD);
  }
  return held;
}

// A ring of KML's "lon,lat lon,lat ..." closes where it began.
void CheckKmlRing(const std::string& coordinates, const std::string& document) {
  std::istringstream tuples(coordinates);
  std::vector<std::string> ring;
  for (std::string tuple; tuples >> tuple;) ring.push_back(tuple);
  if (ring.size() < 4 || ring.front() != ring.back()) Finding("a KML ring that is not closed", document);
}

// Every ring of a GeoJSON Polygon's or MultiPolygon's coordinates.
void CheckRings(const tJson& geometry, const std::string& document) {
  const tJson* type = geometry.Member("type");
  const tJson* coordinates = geometry.Member("coordinates");
  if (type == nullptr || coordinates == nullptr) Finding("a geometry without type or coordinates", document);
  std::vector<const tJson*> polygons;
  if (type->Text == "Polygon") {
    polygons.push_back(coordinates);
  } else if (type->Text == "MultiPolygon") {
    for (const tJson& polygon : coordinates->Items) polygons.push_back(&polygon);
  } else {
    Finding("a geometry of type " + type->Text, document);
  }
  if (polygons.empty()) Finding("a geometry without polygons", document);
  for (const tJson* polygon : polygons) {
    if (polygon->Items.empty()) Finding("a polygon without rings", document);
    for (const tJson& ring : polygon->Items) {
      if (ring.Items.size() < 4) Finding("a ring of fewer than four positions", document);
      for (const tJson& position : ring.Items) {
        if (position.Items.size() < 2 || position.Items[0].Kind != tJson::Number ||
            position.Items[1].Kind != tJson::Number) {
          Finding("a position that is not two numbers", document);
        }
      }
      const tJson& first = ring.Items.front();
      const tJson& last = ring.Items.back();
      if (first.Items[0].Value != last.Items[0].Value || first.Items[1].Value != last.Items[1].Value) {
        Finding("a GeoJSON ring that is not closed", document);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const tTrackFormat format =
      in.PickValueInArray({tTrackFormat::Kml, tTrackFormat::Gpx, tTrackFormat::GeoJson});
  const tArrowStyle style{.Colour = in.ConsumeIntegral<int32_t>(), .Filled = in.ConsumeBool()};
  const auto created =
      std::chrono::system_clock::time_point(std::chrono::seconds(in.ConsumeIntegral<uint32_t>()));
  std::vector<std::string> names;
  TArrowDocument document(format, style, created);
  std::string text;
  document.Begin(text);
  for (int i = in.ConsumeIntegralInRange(1, 3); i > 0; --i) {
    tArrowFeature arrow;
    arrow.Name = in.ConsumeRandomLengthString(2000);
    arrow.Tip = {in.ConsumeFloatingPointInRange(-90.0, 90.0), in.ConsumeFloatingPointInRange(-180.0, 180.0)};
    arrow.Heading = in.ConsumeFloatingPointInRange(-720.0, 720.0);
    arrow.Length = in.ConsumeFloatingPointInRange(0.001, 1000000.0);
    if (arrow.Length < 1.0) {
      // Below the command line's smallest length an arrow may be too small
      // for the written decimals, and is then refused; from 1 m never.
      try {
        document.Add(arrow, text);
      } catch (const ERangeError&) {
        continue;
      }
    } else {
      document.Add(arrow, text);  // a throw ends the run as a finding
    }
    names.push_back(arrow.Name);
  }
  document.End(text);

  if (format == tTrackFormat::GeoJson) {
    tJson json;
    try {
      json = ParseJson(text);
    } catch (const std::runtime_error& e) {
      Finding(std::string("no JSON: ") + e.what(), text);
    }
    const tJson* features = json.Member("features");
    if (features == nullptr || features->Items.size() != names.size())
      Finding("not a feature an arrow", text);
    for (size_t i = 0; i < names.size(); ++i) {
      const tJson& feature = features->Items[i];
      const tJson* properties = feature.Member("properties");
      const tJson* name = properties != nullptr ? properties->Member("name") : nullptr;
      if (name == nullptr || name->Text != AnyTextToUtf8(names[i])) Finding("a name not given back", text);
      const tJson* geometry = feature.Member("geometry");
      if (geometry == nullptr) Finding("a feature without geometry", text);
      CheckRings(*geometry, text);
    }
    return 0;
  }

  std::vector<tXmlText> texts;
  const std::string problem = XmlProblem(text, &texts);
  if (!problem.empty()) Finding("not well-formed: " + problem, text);
  std::vector<std::string> written;
  for (const tXmlText& element : texts) {
    if (element.element == "name") written.push_back(element.text);
    if (element.element == "coordinates") CheckKmlRing(element.text, text);
  }
  if (written.size() != names.size()) Finding("not a name an arrow", text);
  for (size_t i = 0; i < names.size(); ++i) {
    if (written[i] != AsXmlHoldsIt(names[i])) Finding("a name not given back", text);
  }
  return 0;
}
