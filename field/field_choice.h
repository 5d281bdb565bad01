// Which messages of a forecast file make the field the user asked for: the
// components paired into vector fields, and the choice of one field, one
// level and the valid times, from the list of messages alone (nothing is
// read but their headers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "field/forecast.h"
#include "field/valid_time.h"

namespace vanemark {

// The pairs of components known by their short names, eastward first:
// 10u/10v (10 m wind), 100u/100v (100 m wind), u/v (wind on any level),
// ucurr/vcurr and uoe/von (ocean current).
struct tComponentPair {
  const char* U;
  const char* V;
  bool Current;  // flows are named by where they go, not where they come from
};
const std::vector<tComponentPair>& KnownComponentPairs();

// What the user asked for. Empty texts and the whole range ask for the
// defaults.
struct tFieldRequest {
  // --field: "" (10u/10v if the file has it, else the only pair it has),
  // a pair as "U/V" ("10u/10v", "u/v", or any two short names, "uo/vo"),
  // or one component of a known pair ("10u", "vcurr"): its pair.
  std::string Field;
  // --level, as tForecastMessage::Level, letter case and blanks ignored:
  // "500hPa", "500 hpa", "10m". "" where the field has one level only.
  std::string Level;
  tTimeRange Time;  // --time; every valid time by default
};

// One field to read: the two messages of one level and valid time.
struct tFieldPair {
  std::size_t UIndex = 0, VIndex = 0;  // tForecastMessage::Index
  std::string UName, VName;            // short names
  std::string Level;                   // as the file's messages give it
  std::int64_t ValidTime = 0;          // seconds since 1970-01-01 UTC
};

// The fields `request` asks for among `messages`, in order of valid time:
// one level, one pair a time. Every message of the chosen pair, level and
// times must have its partner (same level, valid time, grid and number of
// points), and no message may be there twice. Throws EFieldInput for a
// --field that names no pair, and else EForecastError, its
// what() beginning with `source` (the file's name) and saying what the
// file holds, e.g.:
//   "g.grib holds several vector fields: 100u/100v, u/v. Choose one with --field"
//   "cmc.grib holds no vector field. It holds ws (300hPa). Name two components
//                          with --field U/V, e.g. --field 10u/10v"
//   "g.grib: 10u has no partner 10v. It holds 10u (10m), t (500hPa)."
//   "g.grib holds no uo or vo. It holds 10u (10m), 10v (10m)."   (--field uo/vo)
//   "g.grib has uo but no vo to pair with it. It holds ..."      (--field uo/vo)
//   "--field ws: that is not a component of a known pair; name both components
//                          as U/V, e.g. ws/..."
//   "data.grib has u/v on 2 levels: 500hPa, 1000hPa. Choose one with --level"
//   "data.grib has no u/v at 850hPa: it has them at 500hPa, 1000hPa"
//   "data.grib has no u/v at 500hPa within 2026-12-20 00:00 UTC to 2026-12-20
//                          23:59:59 UTC: its 5 times run from 2026-12-16 00:00 UTC
//                          to 2026-12-17 00:00 UTC"
//   "eta.grb: 10u at 10m, 2026-12-16 06:00 UTC has no partner 10v"
//   "g.grib holds 10u at 10m, 2026-12-16 06:00 UTC twice: messages 1 and 3"
//   "g.grib: 10u and 10v at 10m, 2026-12-16 06:00 UTC lie on different grids
//                          (regular_ll of 65160 points, lambert of 2000 points)"
std::vector<tFieldPair> ChooseFields(const std::vector<tForecastMessage>& messages,
                                     const tFieldRequest& request, const std::string& source);

// What the messages hold, for messages that list it: each short name once,
// in the file's order, with its levels: "10u (10m), 10v (10m), u (500hPa,
// 1000hPa), ws (300hPa)". "nothing" for no messages.
std::string HoldingsText(const std::vector<tForecastMessage>& messages);

// Whether the pair named uName/vName is a current (named by where it
// flows) rather than a wind (named by where it comes from): ucurr/vcurr,
// uoe/von, and any pair whose names begin "uo"/"vo" (uo/vo, the ocean
// models' own names).
bool IsCurrent(const std::string& uName, const std::string& vName);

}  // namespace vanemark
