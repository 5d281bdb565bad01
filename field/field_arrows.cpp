/*
 * Turns grids of east and north speeds into arrows. PlanFieldArrows runs first and settles, from
 * one field, the spacing, the points that carry arrows and a fixed length or a scale. The plan
 * then serves fields of the same point count: FieldOfArrows checks a field against it and fills in
 * what its arrows share, FieldArrowAt works out a single point's arrow, and FieldArrows joins the
 * two. FieldArrowName reads that shared part for its time and direction.
 */
#include "field/field_arrows.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "field/field_choice.h"
#include "field/speed.h"
#include "field/valid_time.h"
#include "geo/vincenty.h"

namespace vanemark {

namespace {

constexpr double kDegrees = 180 / 3.14159265358979323846;

// Degrees of -360 up to 360 (an arc tangent's, or one of those plus 180)
// within 0 up to 360, cheaper than fmod: every arrow has three.
double Turned(double degrees) {
  if (degrees < 0) degrees += 360;
  // Must come second: a tiny negative angle plus 360 rounds to exactly 360, which this step turns
  // into 0.
  if (degrees >= 360) degrees -= 360;
  return degrees;
}

// sqrt rather than hypot: a speed's squares are far from overflowing, and
// hypot's care costs a tenth of the rest.
double SpeedOf(double east, double north) { return std::sqrt(east * east + north * north); }

std::string Figures(double value, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A length as a scale is typed: "9.8km", "750m".
std::string LengthText(double metres) {
  return metres >= 1000 ? Figures(metres / 1000, "%.6g") + "km" : Figures(metres, "%.6g") + "m";
}

// Knots with one decimal below 10, whole from 10. (to_chars: a name is
// made for every arrow, and snprintf would cost a tenth of its outline.)
std::string KnotsText(double speed) {
  const double knots = speed / kMetresPerSecondPerKnot;
  char text[32];
  // The decimals are chosen after rounding to tenths, so 9.96 knots reads 10 and not 10.0, while
  // 9.94 reads 9.9.
  const int decimals = std::round(knots * 10) / 10 < 10 ? 1 : 0;
  const auto end = std::to_chars(text, text + sizeof text, knots, std::chars_format::fixed, decimals);
  return std::string(text, end.ptr);
}

// FastestSpeed and FieldArrowAt use one index for several arrays without checking it, so unequal
// sizes must be stopped here first.
void CheckSizes(const tVectorField& field) {
  const size_t n = field.Lat.size();
  if (field.Lon.size() != n || field.East.size() != n || field.North.size() != n) {
    throw std::invalid_argument("a field's positions and components must be as many");
  }
}

}  // namespace

// A NaN speed fails the comparison and is passed over; an empty list of points gives 0.
double FastestSpeed(const tVectorField& field, const std::vector<std::size_t>& points) {
  double fastest = 0;
  for (size_t i : points) {
    const double speed = SpeedOf(field.East[i], field.North[i]);
    if (speed > fastest) fastest = speed;
  }
  return fastest;
}

// Length grows in proportion to speed, so if the fastest arrow fits, slower ones do too. Otherwise
// the error proposes a scale that fits.
void CheckScale(const tSpeedScale& scale, double fastest, const std::string& source) {
  const double perSpeed = scale.Length / scale.Speed;
  const double longest = fastest * perSpeed;
  if (!(longest > kLongestArrow)) return;
  // The longest length that fits at the scale's speed, rounded down to two
  // figures.
  const double fits = kLongestArrow * scale.Speed / fastest;
  // The place of the second figure: for fits of 9876 m it is 100, so the proposal becomes 9.8km.
  // Rounding down keeps it within the limit.
  const double unit = std::pow(10.0, std::floor(std::log10(fits)) - 1);
  const double rounded = std::floor(fits / unit) * unit;
  const size_t equals = scale.Text.find('=');
  const std::string speedText =
      equals == std::string::npos ? Figures(scale.Speed, "%.6g") + "m/s" : scale.Text.substr(0, equals);
  throw EForecastError(source + ": at --scale " + scale.Text + " the fastest speed, " + KnotsText(fastest) +
                       " kn (" + Figures(fastest, "%.1f") + " m/s), is an arrow of " +
                       Figures(longest / 1000, "%.0f") + " km, and at most " +
                       Figures(kLongestArrow / 1000, "%.0f") +
                       " km are drawn. A scale that fits: " + speedText + "=" + LengthText(rounded));
}

tFieldPlan PlanFieldArrows(const tVectorField& field, const tFieldArrowOptions& options) {
  CheckSizes(field);
  tFieldPlan plan;
  plan.GridPoints = field.Lat.size();
  plan.Step = GridStep(field.Lat, field.Lon, field.Ni);
  plan.Scale = options.Scale;
  plan.MinSpeed = options.MinSpeed;

  // A negative spacing asks for one chosen here, while 0 keeps every point in the box. With a step
  // of 10 km and a length of 12 km, the larger of 9 km and 15 km is taken.
  double spacing = options.Spacing;
  if (spacing < 0) {
    spacing = 0.9 * plan.Step;
    if (options.Length > 0) spacing = std::max(spacing, 1.25 * options.Length);
  }
  if (options.Scale) {
    // The fastest speed inside the box, before any point is left out.
    const std::vector<std::size_t> inBox = KeptPoints(field.Lat, field.Lon, options.Box, 0);
    const double fastest = FastestSpeed(field, inBox);
    CheckScale(*options.Scale, fastest, field.Source);
    // The fastest arrow sets the gap: 20 m/s at a scale of 10 m/s to 5 km is 10 km long, so the
    // spacing is at least 12.5 km.
    if (options.Spacing < 0 && options.Length <= 0) {
      spacing = std::max(spacing, 1.25 * fastest * options.Scale->Length / options.Scale->Speed);
    }
  }
  plan.Spacing = spacing;
  plan.Points = KeptPoints(field.Lat, field.Lon, options.Box, spacing);

  if (options.Length > 0) {
    plan.Length = options.Length;
  } else if (!options.Scale) {
    // A chosen spacing of 9 km allows 7.2 km, if kLongestArrow does. For spacing 0 the grid's step
    // stands in; if that is 0 too, the length is 0 and the check below refuses it.
    plan.Length = std::min(kLongestArrow, 0.8 * (spacing > 0 ? spacing : 0.9 * plan.Step));
    if (plan.Length < kShortestArrow) {
      throw EForecastError(field.Source + ": a grid of " + std::to_string(plan.GridPoints) +
                           " points has no step to size arrows by: give --length or --scale");
    }
  }
  return plan;
}

// The caller must pass a valid index of the field. On false, arrow is left untouched, so one
// object can be reused from point to point.
bool FieldArrowAt(const tVectorField& field, const tFieldPlan& plan, std::size_t point, tFieldArrow& arrow) {
  const double east = field.East[point], north = field.North[point];
  const double speed = SpeedOf(east, north);
  // Written so that NaN gives no arrow too.
  if (!(speed >= plan.MinSpeed && speed > 0)) return false;
  const double length = plan.Scale ? speed * plan.Scale->Length / plan.Scale->Speed : plan.Length;
  if (!(length >= kShortestArrow)) return false;

  arrow.Point = point;
  arrow.Speed = speed;
  arrow.Length = length;
  // East goes first so that angles run clockwise from north: east 1, north 0 gives 90, and east 0,
  // north -1 gives 180.
  arrow.DirectionTo = Turned(std::atan2(east, north) * kDegrees);
  arrow.DirectionFrom = Turned(arrow.DirectionTo + 180);
  arrow.Force = BeaufortForce(speed);

  tDirect ahead;
  ahead.StartPos = {field.Lat[point], field.Lon[point]};
  ahead.Azimuth = arrow.DirectionTo;
  ahead.Distance = length / 2;
  long double heading = 0;
  VincentyDirect(ahead, heading);
  // A grid's longitude plus at most half a turn: one turn back at most.
  long double lon = ahead.EndPos.Lon;
  while (lon > 180) lon -= 360;
  while (lon < -180) lon += 360;
  arrow.Tip = {ahead.EndPos.Lat, lon};
  arrow.Heading = Turned(static_cast<double>(heading));
  return true;
}

tFieldArrows FieldArrows(const tVectorField& field, const tFieldPlan& plan) {
  tFieldArrows arrows = FieldOfArrows(field, plan);
  arrows.Arrows.reserve(plan.Points.size());
  tFieldArrow arrow;
  for (size_t point : plan.Points) {
    if (FieldArrowAt(field, plan, point, arrow)) arrows.Arrows.push_back(arrow);
  }
  return arrows;
}

tFieldArrows FieldOfArrows(const tVectorField& field, const tFieldPlan& plan) {
  CheckSizes(field);
  // The plan's points are indexes into its own grid, so a field of another size cannot use them.
  if (field.Lat.size() != plan.GridPoints) {
    throw EForecastError(field.Source + ": " + field.UName + "/" + field.VName + " at " + field.Level + ", " +
                         ValidTimeText(field.ValidTime) + " lies on a grid of " +
                         std::to_string(field.Lat.size()) + " points, not " +
                         std::to_string(plan.GridPoints) + " as the field before");
  }
  // This field may be faster than the one the plan was made from, so the scale is checked again,
  // here over the kept points only.
  if (plan.Scale) CheckScale(*plan.Scale, FastestSpeed(field, plan.Points), field.Source);
  tFieldArrows arrows;
  arrows.Source = field.Source;
  arrows.UName = field.UName;
  arrows.VName = field.VName;
  arrows.Level = field.Level;
  arrows.ValidTime = field.ValidTime;
  arrows.TimeText = ValidTimeText(field.ValidTime);
  arrows.Current = IsCurrent(field.UName, field.VName);
  return arrows;
}

std::string FieldArrowName(const tFieldArrow& arrow, const tFieldArrows& field) {
  const double direction = field.Current ? arrow.DirectionTo : arrow.DirectionFrom;
  // Rounding can reach 360, which the remainder turns into 0: 359.6 is named 0.
  const int degrees = static_cast<int>(std::lround(direction)) % 360;
  std::string name = KnotsText(arrow.Speed);
  name += field.Current ? " kn to " : " kn from ";
  name += std::to_string(degrees);
  name += "\u00B0, ";
  name += field.TimeText;
  return name;
}

}  // namespace vanemark
