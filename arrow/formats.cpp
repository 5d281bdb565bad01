/*
 * Turns arrows into KML, GPX or GeoJSON text, with the format chosen from a file name. A document
 * is written in order: Begin, the arrows, End. Each arrow goes through Append, which checks it,
 * computes its outline, closes that into a ring, derives polygons and hands the result to the
 * format's writer. Add and Between share one flag, whether an arrow is still the first, on which
 * GeoJSON's separators depend. OziExplorer tracks bypass all this through WriteArrowTrack.
 */
#include "arrow/formats.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "arrow/fields.h"
#include "arrow/geojson.h"
#include "arrow/gpx.h"
#include "arrow/kml.h"
#include "common/fileio.h"
#include "common/text.h"
#include "geo/antimeridian.h"
#include "geo/lonlat_polygons.h"

namespace vanemark {

namespace {

using ld = long double;
namespace chrono = std::chrono;
using Ring = std::vector<tPosition>;

}  // namespace

// Only the last extension counts, in either case: "a.KML" is Kml, "a.kml.plt" is Ozi. A name
// without an extension, which includes a bare ".kml", is Ozi too.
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

// Reversing the points turns the outline's clockwise order counterclockwise. Index 7, the computed
// end of leg 7, is left out because it misses the tip slightly; repeating index 0 closes the ring
// exactly.
std::vector<tPosition> ArrowRing(const std::array<tPosition, 8>& outline) {
  return {outline[0], outline[6], outline[5], outline[4], outline[3], outline[2], outline[1], outline[0]};
}

std::vector<Ring> ArrowPolygons(const Ring& ring) {
  std::vector<Ring> polygons = LonLatPolygons(ring, kPositionDecimals);
  if (polygons.empty()) {
    throw ERangeError("The arrow is too small to be written: at 7 decimals (about 1 cm) it has no area");
  }
  return polygons;
}

TArrowDocument::TArrowDocument(tTrackFormat format, const tArrowStyle& style,
                               chrono::system_clock::time_point created)
    : TArrowDocument(format, std::vector<tArrowStyle>{style}, "", "", created) {}

TArrowDocument::TArrowDocument(tTrackFormat format, std::vector<tArrowStyle> styles, std::string title,
                               std::string description, chrono::system_clock::time_point created)
    : format_(format),
      styles_(std::move(styles)),
      title_(std::move(title)),
      description_(std::move(description)),
      created_(created) {
  // With Ozi refused here, the Ozi cases in the member switches are never reached.
  if (format == tTrackFormat::Ozi) {
    throw std::invalid_argument(
        "An OziExplorer track file holds one arrow; it is written by WriteArrowTrack");
  }
}

void TArrowDocument::Begin(std::string& out) const {
  switch (format_) {
    case tTrackFormat::Kml:
      KmlBegin(out, styles_, title_, description_);
      break;
    case tTrackFormat::Gpx:
      GpxBegin(out, created_);
      break;
    case tTrackFormat::GeoJson:
      GeoJsonBegin(out);
      break;
    case tTrackFormat::Ozi:
      break;
  }
}

void TArrowDocument::BeginGroup(const std::string& name, int64_t begin, int64_t end, std::string& out) const {
  if (format_ == tTrackFormat::Kml) KmlBeginFolder(out, name, begin, end);
}

void TArrowDocument::EndGroup(std::string& out) const {
  if (format_ == tTrackFormat::Kml) KmlEndFolder(out);
}

// The flag falls only after Append returns, so if the first arrow is refused with an exception,
// the next one still counts as first.
void TArrowDocument::Add(const tArrowFeature& arrow, std::string& out) {
  Append(arrow, first_, out);
  first_ = false;
}

// Leaves first_ alone: an arrow put into an empty piece is written as a first one, and Between
// later supplies the separator due before the piece.
void TArrowDocument::AddTo(const tArrowFeature& arrow, std::string& piece) const {
  Append(arrow, piece.empty(), piece);
}

// Call it once for each piece, in output order, and write the result just before the piece. For
// GeoJSON pieces "", A, B it returns nothing, nothing, then the separator: the empty piece leaves
// first_ true and A clears it.
std::string_view TArrowDocument::Between(const std::string& piece) {
  if (piece.empty()) return {};
  const bool first = std::exchange(first_, false);
  return format_ == tTrackFormat::GeoJson && !first ? kGeoJsonSeparator : std::string_view();
}

void TArrowDocument::Append(const tArrowFeature& arrow, bool first, std::string& out) const {
  // An index beyond the styles throws std::out_of_range; like the checks below, this happens
  // before `out` is touched.
  const tArrowStyle& style = styles_.at(arrow.Style);
  CheckArrowTip(arrow.Tip);
  if (!std::isfinite(arrow.Heading) || !std::isfinite(arrow.Length)) {
    throw std::invalid_argument("The arrow's heading and length must be numbers");
  }
  const Ring ring = ArrowRing(ArrowOutlineDecimal(arrow.Tip, arrow.Heading, arrow.Length, arrow.Ellipsoid));
  // Every format refuses what KML and GeoJSON could not draw.
  const std::vector<Ring> polygons = ArrowPolygons(ring);
  const std::string name = AnyTextToUtf8(arrow.Name);
  switch (format_) {
    case tTrackFormat::Kml:
      KmlAdd(out, arrow, name, style.Id, polygons);
      break;
    case tTrackFormat::Gpx:
      GpxAdd(out, arrow, name, style, SplitLineAtAntimeridian(ring));
      break;
    case tTrackFormat::GeoJson:
      GeoJsonAdd(out, arrow, name, style, polygons, first);
      break;
    case tTrackFormat::Ozi:
      break;
  }
}

void TArrowDocument::End(std::string& out) const {
  switch (format_) {
    case tTrackFormat::Kml:
      KmlEnd(out);
      break;
    case tTrackFormat::Gpx:
      GpxEnd(out);
      break;
    case tTrackFormat::GeoJson:
      GeoJsonEnd(out);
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
  // The whole text is made before the file is written, so a refused arrow leaves an earlier file
  // at `path` as it was.
  WriteFileAtomically(path, ArrowDocumentText(format, style, feature, chrono::system_clock::now()));
}

// The heading is not reduced: -90 gives "Arrow pointing -90°", where HeadingText gives "270".
std::string ArrowName(ld heading) {
  return "Arrow pointing " + DecimalText(heading, kHeadingDecimals) + "\u00B0";
}

}  // namespace vanemark
