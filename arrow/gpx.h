// The arrow in GPX 1.1 (GPXSee, OsmAnd, Garmin BaseCamp, gpsbabel, ...), one
// track an arrow, for TArrowDocument (arrow/formats.h), which checks each
// arrow before it comes here and calls GpxBegin once, GpxAdd for every
// arrow and GpxEnd once. Each appends its text to `out` and throws nothing
// (beyond std::bad_alloc).
//
// The fields, for an arrow named "Arrow pointing 45°" with its tip at
// 33.9 S 18.4 E, heading 45, length 3704 m, red:
//   <gpx version="1.1" creator="Vanemark" xmlns="http://www.topografix.com/GPX/1/1"
//        xmlns:gpxx="http://www.garmin.com/xmlschemas/GpxExtensions/v3"
//        xmlns:vanemark="urn:vanemark:arrow:1" ...>
//     <metadata><time>2026-01-02T03:04:05Z</time></metadata>   when written, UTC
//     <trk>                                    one per arrow
//       <name>Arrow pointing 45°</name>
//       <desc>Tip 33.9° S 18.4° E, heading 45° true, length 3704 m</desc>
//       <extensions>
//         <gpxx:TrackExtension><gpxx:DisplayColor>Red</gpxx:DisplayColor></gpxx:TrackExtension>
//         <vanemark:arrow><vanemark:tip_lat>-33.9</vanemark:tip_lat> ... </vanemark:arrow>
//       </extensions>
//       <trkseg><trkpt lat="-33.9" lon="18.4"/> ... <trkpt lat="-33.9" lon="18.4"/></trkseg>
//     </trk>
//   </gpx>
//   GPX has no polygons: the ring is one closed segment (its first point
//   repeated at the end). An arrow across the 180th meridian (one round a
//   pole among them) has a segment for each stretch between its crossings
//   (SplitLineAtAntimeridian, geo/antimeridian.h): each ends on the
//   meridian where the next one starts, at 180 on one side and -180 on the
//   other, so that no reader draws a line round the world; together they
//   close where the first began. The colour goes into Garmin's track
//   extension, the one GPX readers take a track's colour from (Garmin's
//   devices and BaseCamp, and gpsbabel, which carries it into the KML it
//   writes); it names one of sixteen colours, the nearest to the arrow's.
//   GPX has no fill.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "arrow/formats.h"

namespace vanemark {

// The XML declaration, the root with its namespaces, and `created` (to the
// second, UTC) as the metadata's time.
void GpxBegin(std::string& out, std::chrono::system_clock::time_point created);

// One track: `arrow`'s fields, `name` (UTF-8) as its name, `style`'s colour,
// `segments` (as SplitLineAtAntimeridian gives them for the arrow's ring)
// each as a segment, longitudes reduced to -180..180.
void GpxAdd(std::string& out, const tArrowFeature& arrow, const std::string& name, const tArrowStyle& style,
            const std::vector<std::vector<tPosition>>& segments);

// Closes the root.
void GpxEnd(std::string& out);

}  // namespace vanemark
