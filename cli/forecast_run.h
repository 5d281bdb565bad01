// vanemark-track --grib: a forecast's wind or current as a field of arrows,
// one for each grid point kept, for every valid time chosen. KML, GPX and
// GeoJSON hold every time in one file (KML a folder a time); OziExplorer
// track files hold one time each, named by FILE with {time} in it
// ("20261216-0600"). --list prints what the file holds instead.
//
// A file of the three formats is written piece by piece into its new file
// and appears only once every field is drawn: an error on the way (a field
// faster than --scale can draw, a message that cannot be read) leaves
// nothing. Track files are drawn the same way, and put in place one after
// the other only once every one of them is made.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/track_tool.h"
#include "field/forecast.h"

namespace vanemark {

// Runs --grib with its options; the exit status. Throws what RunTrackTool
// turns into messages: EUsage, EInputError, EFieldInput, EForecastError
// (exit 1) and EInOutError (exit 2).
int RunForecast(const tTrackToolOptions& options, const tToolStreams& streams);

// --list's table of `messages`: a line for each short name on each level
// and grid, in the file's order, with its valid times, e.g.
//   field  level   grid        points  times
//   10u    10m     regular_ll   10512  2 times, 2026-12-16 06:00 UTC to 2026-12-16 12:00 UTC
// then the vector fields that --field can choose.
std::string ForecastListing(const std::vector<tForecastMessage>& messages);

// The legend of the speed bands, as a KML document's description:
// "Beaufort force 0, Calm: below 0.3 m/s (0.5 kn), #b4b4b4" and so on, a
// line each.
std::string BeaufortLegend();

}  // namespace vanemark
