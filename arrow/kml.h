// The arrow in KML 2.2 (Google Earth, QGIS, OsmAnd, ...), one placemark an
// arrow, for TArrowDocument (arrow/formats.h), which checks each arrow
// before it comes here and calls KmlBegin once, KmlAdd for every arrow and
// KmlEnd once. Each appends its text to `out` and throws nothing (beyond
// std::bad_alloc).
//
// The fields, for an arrow named "Arrow pointing 45°" with its tip at
// 33.9 S 18.4 E, heading 45, length 3704 m, red, filled:
//   <kml xmlns="http://www.opengis.net/kml/2.2"><Document>
//     <Style id="arrow">
//       <LineStyle><color>ff0000ff</color><width>1</width></LineStyle>
//       <PolyStyle><color>ff0000ff</color><fill>1</fill><outline>1</outline></PolyStyle>
//     </Style>
//     <Placemark>                              one per arrow
//       <name>Arrow pointing 45°</name>
//       <description>Tip 33.9° S 18.4° E, heading 45° true, length 3704 m</description>
//       <styleUrl>#arrow</styleUrl>
//       <ExtendedData>                         the parameters, as GeoJSON's properties
//         <Data name="tip_lat"><value>-33.9</value></Data>   also tip_lon, heading,
//       </ExtendedData>                                       length, ellipsoid
//       <Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing>
//         <coordinates>18.4,-33.9 lon,lat ... 18.4,-33.9</coordinates>
//       </LinearRing></outerBoundaryIs></Polygon>
//     </Placemark>
//   </Document></kml>
//   Colours are KML's aabbggrr: the Windows RGB number's bytes in the same
//   order, fully opaque. <fill> is 1 for a filled arrow, else 0.
//   An arrow that ArrowPolygons (arrow/formats.h) draws as several polygons
//   (across the 180th meridian, round a pole, near one) has a
//   <MultiGeometry> of them in place of the one <Polygon>, each filled and
//   outlined by the placemark's style, each ring closed and
//   counter-clockwise, longitudes within -180..180 (a cut at the meridian is
//   at 180 on its west side and -180 on its east side):
//       <MultiGeometry>
//         <Polygon>...</Polygon>
//         <Polygon>...</Polygon>
//       </MultiGeometry>
#pragma once

#include <string>
#include <vector>

#include "arrow/formats.h"

namespace vanemark {

// The XML declaration, the document and its styles, each under its Id. A
// `title` and a `description` (UTF-8), when not empty, are the document's
// <name> and <description>.
void KmlBegin(std::string& out, const std::vector<tArrowStyle>& styles, const std::string& title = "",
              const std::string& description = "");

// A folder of placemarks for one time:
//   <Folder><name>NAME</name>
//     <TimeSpan><begin>2026-12-16T06:00:00Z</begin><end>2026-12-16T09:00:00Z</end></TimeSpan>
//     ...placemarks
//   </Folder>
// `begin` and `end` are seconds since 1970 UTC; without <end> when `end`
// is not after `begin`.
void KmlBeginFolder(std::string& out, const std::string& name, int64_t begin, int64_t end);
void KmlEndFolder(std::string& out);

// One placemark: `arrow`'s fields and properties (in ExtendedData, after
// the parameters), `name` (UTF-8) as its name, the style `styleId`,
// `polygons` (as ArrowPolygons gives them, one or more) as its polygon or
// its multigeometry.
void KmlAdd(std::string& out, const tArrowFeature& arrow, const std::string& name, const std::string& styleId,
            const std::vector<std::vector<tPosition>>& polygons);

// Closes the document.
void KmlEnd(std::string& out);

}  // namespace vanemark
