// The arrows of one forecast time as one OziExplorer track point file.
//
// The file is the single arrow's (arrow/track_file.h: "Version 2.1", datum
// WGS 84, CR LF after every line, a closed polygon of track type 10, red
// unless told otherwise) with one segment an arrow: each arrow's eight
// outline points in turn (ArrowOutlineDecimal), the segment flag set on the
// first point of each, so that no line joins one arrow to the next. The
// count line holds the number of points (eight an arrow). Every point's date
// fields hold the forecast's valid time, not the clock: the day count
// (DayCount) and "16-Dec-26, 06:00:00". The track line's description
// (Windows-1252, 35 characters at most, commas as bars) names the field and
// the time, for instance "10m wind 16-Dec-26 06:00 UTC".
//
// How OziExplorer shows it, as far as the file format tells: one track whose
// segments are drawn apart, each a closed, filled polygon in the track's
// colour, scaled with the map like the single arrow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arrow/track_file.h"
#include "geo/position.h"

namespace vanemark {

// One arrow of the file: tip, heading (degrees true, any finite value) and
// length (metres, as ArrowOutlineDecimal takes them).
struct tTrackArrow {
  tPosition Tip;
  long double Heading = 0;
  long double Length = 0;
};

// The file's bytes for `arrows` at `validTime` (UTC, written as it is: the
// track file has no time zone). `description` is Windows-1252 bytes. Throws
// ERangeError (CheckArrowTip) for a tip out of range and
// std::invalid_argument for a heading or length that is not a finite
// number, before anything is made; an empty list gives a file of no points.
std::string FieldTrackText(const std::vector<tTrackArrow>& arrows, const tLocalTime& validTime,
                           const std::string& description, int32_t colour = 255, int32_t fillStyle = 0);

}  // namespace vanemark
