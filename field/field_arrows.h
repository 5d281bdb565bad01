// From a vector field to arrows: which points carry one, how long each is,
// and where its tip lies and points, on the WGS 84 ellipsoid.
//
// An arrow stands for its grid point: the middle of the line from its tail
// to its tip lies on the point, so arrows of any length stay over their
// points, and it points where the flow goes (downwind, down-current). Its
// axis is the geodesic through the point in the flow's direction there:
// the tip lies half the length ahead along it (VincentyDirect), and the
// heading is that geodesic's azimuth at the tip, which is what the
// outline (ArrowOutline, arrow/outline.h) is drawn back from. The writers
// make the outline from Tip, Heading and Length as for any arrow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "field/field_area.h"
#include "field/forecast.h"
#include "geo/position.h"

namespace vanemark {

// Below this speed, in m/s, a point is calm and gets no arrow unless
// --min-speed says otherwise: 0.1 m/s (0.19 kn) is calm on Beaufort's
// scale, and a drift of a current too slow to show on a chart; below it
// the direction is mostly the model's noise.
inline constexpr double kDefaultMinSpeed = 0.1;

// Arrows shorter than this (metres), the shortest length the program
// takes, are not drawn: at any scale they stand for a calm point.
inline constexpr double kShortestArrow = 1;

// The longest arrow, metres: longer ones no longer close (ParseLength).
inline constexpr double kLongestArrow = 1000000;

// A speed drawn as a length: --scale 10kn=20km.
struct tSpeedScale {
  double Speed = 0;   // m/s, above 0
  double Length = 0;  // metres, above 0
  std::string Text;   // as typed, for messages: "10kn=20km"
};

// How a field's arrows are made. The defaults draw every arrow 0.8 of the
// spacing long, at the default spacing.
struct tFieldArrowOptions {
  std::optional<tSpeedScale> Scale;    // --scale: the length in proportion to the speed
  double Length = 0;                   // --length, metres: every arrow this long; 0: not given
  double Spacing = -1;                 // --spacing, metres; 0 keeps every point; below 0: the default
  double MinSpeed = kDefaultMinSpeed;  // --min-speed, m/s
  tBoundingBox Box;                    // --bbox
};

// What one grid gives every field on it: the points kept and the spacing
// and lengths, decided once (PlanFieldArrows) for every valid time.
struct tFieldPlan {
  std::size_t GridPoints = 0;       // the grid's number of points
  std::vector<std::size_t> Points;  // those that carry arrows (KeptPoints), increasing
  double Step = 0;                  // the grid's step (GridStep), metres
  double Spacing = 0;               // metres: the spacing the points were kept at; 0 for all
  double Length = 0;                // metres: every arrow's length; 0 with a scale
  std::optional<tSpeedScale> Scale;
  double MinSpeed = kDefaultMinSpeed;
};

// The plan for `field`'s grid (its positions, and, for the default spacing
// at a scale, its fastest speed). The rules:
//   spacing  --spacing where given (0: every point); else 0.9 of the grid's
//            step (GridStep), so that a regular grid keeps every point where
//            its rows are as wide as they are apart, and thins them towards
//            the poles; with --length L, at least 1.25 L; with --scale, at
//            least 1.25 times the length of `field`'s fastest arrow inside
//            the box. At 1.25 L apart, arrows L long (whose outline reaches
//            0.52 L from their middle) never overlap. The plan is made from
//            the first of a file's fields and kept for the others, so that
//            every valid time has the same points: a later field faster
//            than the first may have arrows that overlap.
//   length   --length; else, with --scale, each arrow's own (FieldArrows);
//            else 0.8 of the spacing, of 0.9 of the grid's step where
//            --spacing 0 keeps every point, and at most kLongestArrow.
// Throws EForecastError where `field` is faster than the scale can draw
// (CheckScale), and std::invalid_argument for Lat, Lon, East and North of
// different sizes.
tFieldPlan PlanFieldArrows(const tVectorField& field, const tFieldArrowOptions& options);

// The fastest speed of `field` at `points`, m/s; 0 where all are NaN.
double FastestSpeed(const tVectorField& field, const std::vector<std::size_t>& points);

// Throws EForecastError unless `scale` draws `fastest` (m/s) at most
// kLongestArrow long. what() names the source, the speed and a scale that
// fits, its length rounded down to two figures in the typed speed:
//   "wind.grib: at --scale 10kn=20km the fastest speed, 1012 kn (520.6 m/s),
//    is an arrow of 2024 km, and at most 1000 km are drawn. A scale that
//    fits: 10kn=9.8km"
void CheckScale(const tSpeedScale& scale, double fastest, const std::string& source);

// One arrow of a field.
struct tFieldArrow {
  std::size_t Point = 0;     // the grid point's index
  tPosition Tip;             // degrees: latitude -90..90, longitude -180..180
  double Heading = 0;        // degrees true at the tip, 0 up to 360
  double Length = 0;         // metres, kShortestArrow..kLongestArrow
  double Speed = 0;          // m/s
  double DirectionTo = 0;    // degrees true at the point where the flow goes, 0 up to 360
  double DirectionFrom = 0;  // where it comes from: DirectionTo + 180, 0 up to 360
  int Force = 0;             // Beaufort force, 0..12 (BeaufortForce, field/speed.h)
};

// The arrows of one field and what they share.
struct tFieldArrows {
  std::string Source;               // the file's name
  std::string UName, VName;         // the components' short names
  std::string Level;                // "10m", "500hPa"
  std::int64_t ValidTime = 0;       // seconds since 1970-01-01 UTC
  std::string TimeText;             // "2026-12-16 06:00 UTC" (ValidTimeText)
  bool Current = false;             // named by where it flows (IsCurrent)
  std::vector<tFieldArrow> Arrows;  // in the order of plan.Points
};

// The arrow at grid point `point` of `field` by `plan`; false for no arrow:
// a NaN component, a speed below plan.MinSpeed or of 0, or a scaled length
// below kShortestArrow. Checks nothing else: a scale is checked for the
// whole field by FieldArrows, or by CheckScale with FastestSpeed. A writer
// may call it for each of plan.Points in turn rather than hold a field's
// arrows (88 bytes each) all at once. One VincentyDirect and a few sums:
// about a seventh of the arrow's outline.
bool FieldArrowAt(const tVectorField& field, const tFieldPlan& plan, std::size_t point, tFieldArrow& arrow);

// Every arrow of `field` at the points of `plan`. Throws EForecastError
// where the field's grid is not the plan's (its number of points differs)
// or the scale cannot draw its fastest speed (CheckScale).
tFieldArrows FieldArrows(const tVectorField& field, const tFieldPlan& plan);

// What FieldArrows gives but the arrows, checked as it checks them: for a
// writer that makes each arrow with FieldArrowAt as it writes it.
tFieldArrows FieldOfArrows(const tVectorField& field, const tFieldPlan& plan);

// The name of `arrow`, one of `field`'s, UTF-8: "12 kn from 225°,
// 2026-12-16 06:00 UTC" for a wind, "0.8 kn to 45°, 2026-12-16 06:00 UTC"
// for a current; knots with one decimal below 10, whole from 10; the
// direction in whole degrees, 0 to 359, where the wind comes from or the
// current goes. (The writers turn it into Windows-1252 for OziExplorer's
// track file, which has the degree sign, as for any arrow's name.)
std::string FieldArrowName(const tFieldArrow& arrow, const tFieldArrows& field);

}  // namespace vanemark
