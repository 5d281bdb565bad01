// The arrow for other map programs: KML 2.2, GPX 1.1 and GeoJSON (RFC 7946),
// beside the OziExplorer track file of arrow/track_file.h, and the choice among the
// four by a file's name.
//
// All three take the outline of ArrowOutline (or of ArrowOutlineDecimal for
// headings and lengths with decimals) as one ring that runs
// counter-clockwise with north up and is closed exactly: the tip, then
// points 7, 6, 5, 4, 3 and 2 of the outline, then the tip again (ArrowRing;
// the outline itself runs clockwise, and its computed point 8 misses the tip
// by centimetres; the tip itself closes the ring instead). KML and GeoJSON
// write it as that one polygon wherever its straight edges in longitude and
// latitude draw it as it is; across the 180th meridian, round a pole, or
// where those edges cross (near a pole), as the several polygons of
// ArrowPolygons. GPX writes the ring as a line, in one segment, or in one
// for each stretch between its crossings of the 180th meridian. Positions are
// written with at most 7 decimals (about 1 cm), longitudes within -180..180,
// the full stop as decimal separator whatever the locale. Texts are UTF-8,
// escaped for XML or JSON; control characters that XML cannot hold become
// U+FFFD there.
//
// Each format's fields stand in its own writer's header: arrow/kml.h,
// arrow/gpx.h and arrow/geojson.h.
//
// The parameters, in all three: tip_lat and tip_lon (decimal degrees, 7
// decimals at most), heading (degrees true, 0 to 360, 6 decimals at most),
// length (metres, 3 decimals at most) and ellipsoid (its name, "WGS_84").
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "arrow/outline.h"
#include "arrow/track_file.h"
#include "common/encoding.h"  // names: UTF-8 in the formats, Windows-1252 in the track file
#include "geo/ellipsoids.h"

namespace vanemark {

enum class tTrackFormat { Ozi, Kml, Gpx, GeoJson };

// The format a file name asks for, by its extension, letter case ignored:
//   "arrow.kml" KML, "Arrow.GPX" GPX, "a.geojson" and "a.json" GeoJSON;
//   "arrow.plt", "arrow", "arrow.kml.bak", ".kml" (a name, no extension)
//   and every other name: the OziExplorer track file, as always.
tTrackFormat TrackFormatOf(const std::filesystem::path& path);

// "OziExplorer track", "KML", "GPX" or "GeoJSON".
std::string FormatName(tTrackFormat format);

// The sentence the Create command's message adds when the load box is
// ticked but the file is not an OziExplorer track, so it was not loaded:
//   "OziExplorer was not asked to load it: it loads only its own track
//    files, and this is a KML file."
std::string NotLoadedSentence(tTrackFormat format);

// A property of an arrow beyond the five parameters: KML's ExtendedData,
// GeoJSON's properties (forecast arrows carry their speed, direction, level,
// valid time and source this way). GPX has no place for them.
struct tArrowProperty {
  std::string Key;    // ASCII
  std::string Value;  // UTF-8; a number as it is to be written
  bool Text = true;   // a JSON string, not a number
};

// One arrow as the three formats take it.
struct tArrowFeature {
  tPosition Tip;                                // decimal degrees: latitude -90..90, longitude -180..180
  long double Heading = 0;                      // degrees true, any finite value; written reduced to 0..360
  long double Length = 0;                       // metres, finite; see ArrowOutline
  int32_t Ellipsoid = 0;                        // 0 is WGS 84, see GetGeoid
  std::string Name;                             // UTF-8; a text that is not UTF-8 is read as Windows-1252
  std::vector<tArrowProperty> Properties = {};  // written after the parameters, in this order
  size_t Style = 0;                             // which of the document's styles it has
};

// The look of every arrow in one file, or of the arrows of one speed band
// in a forecast's file.
struct tArrowStyle {
  int32_t Colour = 255;      // Windows RGB number (red in the low byte); bits above 24 ignored
  bool Filled = true;        // false: the outline only
  std::string Id = "arrow";  // KML's style id: letters, digits, '_' and '-'
};

// The arrow's ring: the tip, outline points 7 to 2, the tip again, as
// computed (longitudes not reduced). Counter-clockwise with north up.
std::vector<tPosition> ArrowRing(const std::array<tPosition, 8>& outline);

// The polygons that KML and GeoJSON write for `ring` (as ArrowRing gives
// it): LonLatPolygons (geo/lonlat_polygons.h) on the grid of the 7 decimals
// written, valid as they are written. A piece that has no area at 7
// decimals (a sliver beside the 180th meridian, a fold under a centimetre)
// is left out. Throws ERangeError when nothing is left, as for an arrow of a
// few centimetres: "The arrow is too small to be written: at 7 decimals
// (about 1 cm) it has no area".
std::vector<std::vector<tPosition>> ArrowPolygons(const std::vector<tPosition>& ring);

// A KML, GPX or GeoJSON file of any number of arrows, made piece by piece
// so that a long batch never has to be held whole: Begin once, Add for
// every arrow, End once, each appending its text to `out`.
class TArrowDocument {
 public:
  // `format` must not be tTrackFormat::Ozi (throws std::invalid_argument).
  // `created` is GPX's time.
  TArrowDocument(tTrackFormat format, const tArrowStyle& style,
                 std::chrono::system_clock::time_point created);
  // A document of arrows of several styles (an arrow's Style picks one, and
  // one out of range throws std::out_of_range in Add), with a title and a
  // description (UTF-8): KML's document name and description; GPX's and
  // GeoJSON's files have no place for them.
  TArrowDocument(tTrackFormat format, std::vector<tArrowStyle> styles, std::string title,
                 std::string description, std::chrono::system_clock::time_point created);

  void Begin(std::string& out) const;
  // The arrows added between BeginGroup and EndGroup are one KML Folder
  // named `name`, with a TimeSpan from `begin` to `end` (seconds since 1970
  // UTC; no end when `end` is not after `begin`), so that a time slider
  // steps through them. Nothing in GPX and GeoJSON, where every arrow
  // carries its time as a property.
  void BeginGroup(const std::string& name, int64_t begin, int64_t end, std::string& out) const;
  void EndGroup(std::string& out) const;
  // Appends nothing, and throws ERangeError for a tip that CheckArrowTip
  // refuses or an arrow too small for ArrowPolygons (in every format),
  // std::invalid_argument for a heading or length that is not a finite
  // number ("The arrow's heading and length must be numbers").
  void Add(const tArrowFeature& arrow, std::string& out);
  // Add for arrows made on several threads: appends `arrow` to `piece`, a
  // run of arrows that goes into the document as a whole, with what
  // Between gives before it. Const, and so safe on any number of threads at
  // once; it throws as Add does.
  void AddTo(const tArrowFeature& arrow, std::string& piece) const;
  // What goes before `piece` (made by AddTo) where it follows what the
  // document holds so far: GeoJSON's comma between two features, nothing
  // in KML and GPX or before an empty piece. The pieces, each after its
  // Between, in order, are the text that Add writes for their arrows.
  std::string_view Between(const std::string& piece);
  void End(std::string& out) const;

 private:
  tTrackFormat format_;
  std::vector<tArrowStyle> styles_;
  std::string title_, description_;
  std::chrono::system_clock::time_point created_;
  bool first_ = true;  // no arrow written yet

  void Append(const tArrowFeature& arrow, bool first, std::string& out) const;
};

// The whole file of one arrow in `format` (not Ozi).
std::string ArrowDocumentText(tTrackFormat format, const tArrowStyle& style, const tArrowFeature& arrow,
                              std::chrono::system_clock::time_point created);

// Writes `arrow` at `path` in `format`: the OziExplorer track file through
// WriteArrowTrack, exactly as it writes it, or one of the three formats
// with the heading and length as given, the description (Windows-1252) as
// the name, the colour, and a fill when the fill style is 0 (OziExplorer's
// solid fill; its other styles have no counterpart and draw the outline
// only). Whole or not at all, as WriteFileAtomically. Throws ERangeError
// for a tip out of range (CheckArrowTip) or, in the three formats, an arrow
// too small (ArrowPolygons), nothing written, and EInOutError when the file
// system fails.
void WriteArrowFile(const tArrowTrack& arrow, tTrackFormat format, const std::filesystem::path& path);

// The name an arrow has when it is given none, in UTF-8: "Arrow pointing "
// with the heading (at most 6 decimals, as DecimalText writes it) and the
// degree sign. ArrowName(45) is "Arrow pointing 45°", ArrowName(45.5)
// "Arrow pointing 45.5°".
std::string ArrowName(long double heading);

// `value` with at most `decimals` decimals, trailing zeros dropped, the full
// stop whatever the locale, never "-0": DecimalText(-33.90000001, 7) is
// "-33.9", DecimalText(-0.00000001, 7) "0"; "nan", "inf" or "-inf" for a
// value that is not finite (the writers take none). As the three formats
// write numbers.
std::string DecimalText(long double value, int decimals);

}  // namespace vanemark
