// The arrow in GeoJSON, RFC 7946 (QGIS, Leaflet, geojson.io, GitHub, ...),
// one feature an arrow, for TArrowDocument (arrow/formats.h), which checks
// each arrow before it comes here and calls GeoJsonBegin once, GeoJsonAdd
// for every arrow and GeoJsonEnd once. Each appends its text to `out` and
// throws nothing (beyond std::bad_alloc).
//
// The fields, for an arrow named "Arrow pointing 45°" with its tip at
// 33.9 S 18.4 E, heading 45, length 3704 m, red, filled:
//   {"type":"FeatureCollection","features":[
//   {"type":"Feature","properties":{"name":"Arrow pointing 45°",
//     "description":"Tip 33.9° S 18.4° E, heading 45° true, length 3704 m",
//     "tip_lat":-33.9,"tip_lon":18.4,"heading":45,"length":3704,"ellipsoid":"WGS_84",
//     "stroke":"#ff0000","stroke-width":1,"fill":"#ff0000","fill-opacity":1},
//    "geometry":{"type":"Polygon","coordinates":[[[18.4,-33.9],...,[18.4,-33.9]]]}}
//   ]}
//   One feature a line. An arrow that ArrowPolygons (arrow/formats.h) draws
//   as several polygons is a "MultiPolygon" of them: split at the 180th
//   meridian (RFC 7946, 3.1.9), round a pole closed along latitude 90 or
//   -90, and near a pole, where straight edges in longitude and latitude
//   would cross, split where they cross. Every ring is closed,
//   counter-clockwise and valid as OGC simple features take it, longitudes
//   within -180..180. The style keys are those of the simplestyle
//   convention; "fill-opacity" is 0 for an arrow not filled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arrow/formats.h"

namespace vanemark {

// What stands between two features: a comma, and a new line for the next.
inline constexpr std::string_view kGeoJsonSeparator = ",\n";

// The feature collection's opening.
void GeoJsonBegin(std::string& out);

// One feature: `arrow`'s fields (its properties after the parameters),
// `name` (UTF-8) as its name, `style`'s
// colour and fill, `polygons` (as ArrowPolygons gives them, one or more) as
// its polygon or multipolygon. `first` for the collection's first feature;
// every other one starts with a comma.
void GeoJsonAdd(std::string& out, const tArrowFeature& arrow, const std::string& name,
                const tArrowStyle& style, const std::vector<std::vector<tPosition>>& polygons, bool first);

// Closes the feature collection.
void GeoJsonEnd(std::string& out);

}  // namespace vanemark
