/*
 * Draws a forecast file as arrows, or prints what it holds. RunForecast opens the file, chooses
 * the component pairs, and plans points and lengths once, from the first pair, so that arrows of
 * all times share one plan. From there the OziExplorer path builds a file for each pair and
 * commits them together at the end, while the other formats go into a single document. That
 * document's arrows are made in pieces on worker threads that read the current field and its
 * shared data, so both may be replaced only once the queued work is finished.
 */
#include "cli/forecast_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "arrow/field_track.h"
#include "arrow/fields.h"
#include "arrow/formats.h"
#include "cli/field_options.h"
#include "cli/position.h"
#include "common/encoding.h"
#include "common/fileio.h"
#include "common/ordered_work.h"
#include "field/field_area.h"
#include "field/field_arrows.h"
#include "field/field_choice.h"
#include "field/speed.h"
#include "field/valid_time.h"

namespace vanemark {

namespace {

namespace fs = std::filesystem;

// The points whose arrows one thread makes at a time: some 1.5 MB of
// GeoJSON.
constexpr size_t kPointsPerPiece = 2048;

// `value` with `decimals` decimals, as printf's "%.*f" writes it, into
// `text`, whose room is kept from one arrow to the next.
void AssignFixed(std::string& text, double value, int decimals) {
  DecimalBuffer buffer;
  text.assign(FixedView(buffer, value, decimals));
}

std::string Fixed(double value, int decimals) {
  std::string text;
  AssignFixed(text, value, decimals);
  return text;
}

// "10m wind", "500hPa wind", "current", or the pair: what the arrows show.
std::string FieldTitle(const tFieldArrows& field) {
  const std::string what = field.Current ? "current" : "wind";
  return field.UName + "/" + field.VName + " (" + what + ") at " + field.Level;
}

// The properties of a field's arrows: an arrow's own first
// (SetArrowProperties fills them in), then those the field's arrows share.
enum { kSpeed, kSpeedKnots, kDirectionFrom, kDirectionTo, kForce };
// The first five entries must stay in the order of the enum above, since SetArrowProperties writes
// them by index. They start out empty and are refilled for each arrow; the others are set once for
// a run of points.
std::vector<tArrowProperty> FieldProperties(const tFieldArrows& field, const std::string& source) {
  return {{"speed", "", false},
          {"speed_kn", "", false},
          {"direction_from", "", false},
          {"direction_to", "", false},
          {"force", "", false},
          {"field", field.UName + "/" + field.VName},
          {"level", field.Level},
          {"time", UtcText(field.ValidTime)},
          {"source", source}};
}

// Only the values change, so one property list serves many arrows. A speed of 10 m/s, for example,
// gives "10.00" for speed and "19.4" for speed_kn.
void SetArrowProperties(std::vector<tArrowProperty>& properties, const tFieldArrow& arrow) {
  AssignFixed(properties[kSpeed].Value, arrow.Speed, 2);
  AssignFixed(properties[kSpeedKnots].Value, arrow.Speed / kMetresPerSecondPerKnot, 1);
  AssignFixed(properties[kDirectionFrom].Value, arrow.DirectionFrom, 1);
  AssignFixed(properties[kDirectionTo].Value, arrow.DirectionTo, 1);
  properties[kForce].Value = std::to_string(arrow.Force);
}

// An option that was not given leaves the default of tFieldArrowOptions in place. ParseOptions
// refuses --scale together with --length, so at most one of the two is set here.
tFieldArrowOptions ArrowOptions(const tTrackToolOptions& options) {
  tFieldArrowOptions arrows;
  if (options.scale) arrows.Scale = ParseScale(*options.scale);
  if (options.length)
    arrows.Length = static_cast<double>(ParseOption("length", ParseLength, *options.length));
  if (options.spacing) arrows.Spacing = ParseSpacing(*options.spacing);
  if (options.minSpeed) arrows.MinSpeed = ParseMinSpeed(*options.minSpeed);
  if (options.bbox) arrows.Box = ParseOption("bbox", ParseBoundingBox, *options.bbox);
  return arrows;
}

// The file of `pattern` for the valid time `time`: every {time} filled in.
std::string TimeFileName(std::string pattern, int64_t time) {
  const std::string text = FileTimeText(time);
  // Going on behind the inserted text keeps it from being searched again; 6 is the length of
  // "{time}". "wind-{time}.plt" becomes, say, "wind-20261216-0600.plt".
  for (size_t at = 0; (at = pattern.find("{time}", at)) != std::string::npos; at += text.size()) {
    pattern.replace(at, 6, text);
  }
  return pattern;
}

}  // namespace

// Takes colours and limits from the same Beaufort functions as the arrows' styles, so legend and
// drawing agree. A band ends where the next force begins, which leaves the first and last to be
// worded apart: force 0 has only an upper limit, and force 12 has none, so no lowest speed is
// asked for a force 13.
std::string BeaufortLegend() {
  std::string legend =
      "Arrows centred on the forecast's grid points, pointing where the flow goes, coloured by Beaufort "
      "force:";
  for (int force = 0; force <= 12; ++force) {
    const Rgb c = RgbOf(BeaufortColour(force));
    const double from = BeaufortLowest(force);
    std::string range;
    if (force == 0) {
      range = "below " + Fixed(BeaufortLowest(1), 1) + " m/s";
    } else if (force == 12) {
      range = Fixed(from, 1) + " m/s and more";
    } else {
      range = Fixed(from, 1) + " to " + Fixed(BeaufortLowest(force + 1), 1) + " m/s";
    }
    legend += "\nforce " + std::to_string(force) + ", " + BeaufortName(force) + ": " + range + ", " +
              HexColour("#", c.r, c.g, c.b);
  }
  return legend;
}

// Gathers the messages into rows first, because the column widths depend on all of them, and
// prints afterwards. Messages that differ only in valid time share a row; another level, grid or
// number of points starts a new one.
std::string ForecastListing(const std::vector<tForecastMessage>& messages) {
  struct tRow {
    std::string Field, Level, Grid;
    size_t Points = 0;
    std::set<int64_t> Times;
  };
  std::vector<tRow> rows;
  std::map<std::string, size_t> rowOf;
  for (const tForecastMessage& m : messages) {
    // The line breaks keep neighbouring parts apart, so that two different sets of texts do not
    // run together into the same key.
    const std::string key = m.ShortName + '\n' + m.Level + '\n' + m.Grid + '\n' + std::to_string(m.Points);
    // rows.size() is the index the new row will get if the key is new; for a known key try_emplace
    // changes nothing and gives back the index stored earlier.
    auto [it, added] = rowOf.try_emplace(key, rows.size());
    if (added) rows.push_back({m.ShortName, m.Level, m.Grid, m.Points, {}});
    // The set sorts the times and drops repeats, so the count below is of different times, and
    // begin and rbegin are the earliest and the latest.
    rows[it->second].Times.insert(m.ValidTime);
  }
  // The starting widths are those of the headings "field", "level" and "grid". pad subtracts sizes
  // without a sign, so a width must never be less than the text it pads.
  size_t fieldWidth = 5, levelWidth = 5, gridWidth = 4;
  for (const tRow& r : rows) {
    fieldWidth = std::max(fieldWidth, r.Field.size());
    levelWidth = std::max(levelWidth, r.Level.size());
    gridWidth = std::max(gridWidth, r.Grid.size());
  }
  auto pad = [](const std::string& text, size_t width) {
    return text + std::string(width - text.size(), ' ');
  };
  char points[32];
  std::string out = pad("field", fieldWidth) + "  " + pad("level", levelWidth) + "  " +
                    pad("grid", gridWidth) + "   points  times\n";
  for (const tRow& r : rows) {
    // Nine places, right-aligned, match the three blanks and "points" of the heading.
    std::snprintf(points, sizeof points, "%9zu", r.Points);
    std::string times = ValidTimeText(*r.Times.begin());
    if (r.Times.size() > 1) {
      times = std::to_string(r.Times.size()) + " times, " + times + " to " + ValidTimeText(*r.Times.rbegin());
    }
    out += pad(r.Field, fieldWidth) + "  " + pad(r.Level, levelWidth) + "  " + pad(r.Grid, gridWidth) +
           points + "  " + times + "\n";
  }
  // The vector fields --field can choose: the known pairs the file has.
  std::set<std::string> names;
  // Names are compared over the whole file: a pair is listed when both components occur somewhere,
  // even if on different levels or at different times.
  for (const tForecastMessage& m : messages) names.insert(m.ShortName);
  std::string pairs;
  for (const tComponentPair& p : KnownComponentPairs()) {
    if (names.count(p.U) && names.count(p.V))
      pairs += std::string(pairs.empty() ? "" : ", ") + p.U + "/" + p.V;
  }
  out += pairs.empty() ? "No vector field of known components: name two with --field U/V.\n"
                       : "Vector fields: " + pairs + ".\n";
  return out;
}

int RunForecast(const tTrackToolOptions& options, const tToolStreams& streams) {
  const std::string& source = *options.grib;
  const std::unique_ptr<tForecastReader> reader = OpenForecast(source);
  if (options.list) {
    const std::string listing = ForecastListing(reader->Messages());
    std::fputs(listing.c_str(), streams.out);
    // fputs may only fill the buffer, so a full disk or a closed pipe can show up as late as the
    // flush.
    if (std::fflush(streams.out) != 0 || std::ferror(streams.out)) {
      throw EInOutError("Cannot write to standard output", 0);
    }
    return kExitWritten;
  }

  // What to draw: everything read from the options before the forecast.
  tFieldRequest request;
  if (options.field) request.Field = *options.field;
  if (options.level) request.Level = *options.level;
  if (options.time) request.Time = ParseOption("time", ParseTimeRange, *options.time);
  const tFieldArrowOptions arrowOptions = ArrowOptions(options);
  const std::vector<tFieldPair> pairs = ChooseFields(reader->Messages(), request, source);
  const std::u8string fileName = PathFromUtf8(source).filename().u8string();
  // For the arrows' properties and the title, UTF-8: a name of other bytes
  // is read as Windows-1252, as an arrow's name is.
  const std::string sourceName = AnyTextToUtf8(std::string(fileName.begin(), fileName.end()));

  // The points and lengths, from the first field, for every time.
  tVectorField field = reader->ReadPair(pairs.front().UIndex, pairs.front().VIndex);
  // Made once and used for all pairs, so an arrow stands at the same points and scale from one
  // time to the next.
  const tFieldPlan plan = PlanFieldArrows(field, arrowOptions);

  if (options.format == tTrackFormat::Ozi) {
    // A track file a time, all made before any is put in place.
    std::vector<std::unique_ptr<TReplacingFile>> files;
    for (size_t i = 0; i < pairs.size(); ++i) {
      // The first field was already read for the plan and is not read again.
      if (i > 0) field = reader->ReadPair(pairs[i].UIndex, pairs[i].VIndex);
      const tFieldArrows arrows = FieldArrows(field, plan);
      std::vector<tTrackArrow> track;
      track.reserve(arrows.Arrows.size());
      for (const tFieldArrow& a : arrows.Arrows) track.push_back({a.Tip, a.Heading, a.Length});
      const tUtcTime t = UtcTimeOf(arrows.ValidTime);
      const tLocalTime valid{t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, 0};
      const std::string description =
          Utf8ToWindows1252(arrows.UName + "/" + arrows.VName + " " + arrows.Level + " " + arrows.TimeText);
      const fs::path path = PathFromUtf8(TimeFileName(*options.output, arrows.ValidTime));
      // The arguments are evaluated before push_back adds the file, so files is empty for the
      // first one only, and that one alone gets Remove.
      files.push_back(std::make_unique<TReplacingFile>(
          path, files.empty() ? TReplacingFile::tStale::Remove : TReplacingFile::tStale::Leave));
      files.back()->Write(FieldTrackText(track, valid, description));
    }
    for (const auto& file : files) file->Commit();
    return kExitWritten;
  }

  std::vector<tArrowStyle> styles;
  // A style's index is its force, 0 to 12; feature.Style below relies on this.
  for (int force = 0; force <= 12; ++force) {
    styles.push_back(
        {.Colour = BeaufortColour(force), .Filled = true, .Id = "force" + std::to_string(force)});
  }
  // Holds what the arrows of one time have in common (names, level, time); the arrows themselves
  // are made point by point with FieldArrowAt.
  tFieldArrows shared = FieldOfArrows(field, plan);
  TArrowDocument document(options.format, styles, FieldTitle(shared) + ", " + sourceName, BeaufortLegend(),
                          std::chrono::system_clock::now());
  TReplacingFile file(PathFromUtf8(*options.output));
  // The arrows of a run of points, made on every core and written in order.
  struct tPoints {
    size_t Begin, End;  // in plan.Points
  };
  // The first function runs on several threads at once, so it only reads field, plan and shared
  // and keeps its feature and arrow to itself. work is declared after everything the two functions
  // refer to and is therefore destroyed before it, also when an exception leaves this function.
  TOrderedWork<tPoints> work(
      [&](const tPoints& points, std::string& piece) {
    // One feature for the run, its texts refilled in place.
    tArrowFeature feature;
    feature.Properties = FieldProperties(shared, sourceName);
    tFieldArrow a;
    for (size_t i = points.Begin; i < points.End; ++i) {
      // A point can yield no arrow, so a piece may hold fewer arrows than points, or none.
      if (!FieldArrowAt(field, plan, plan.Points[i], a)) continue;
      feature.Tip = a.Tip;
      feature.Heading = a.Heading;
      feature.Length = a.Length;
      feature.Name = FieldArrowName(a, shared);
      SetArrowProperties(feature.Properties, a);
      feature.Style = static_cast<size_t>(a.Force);
      document.AddTo(feature, piece);
    }
      },
      [&](const std::string& piece) {
    // Between is given the piece before it is written, so that what has to separate it from the
    // earlier ones comes first.
    file.Write(document.Between(piece));
    file.Write(piece);
  });
  std::string text;
  document.Begin(text);
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) {
      field = reader->ReadPair(pairs[i].UIndex, pairs[i].VIndex);
      shared = FieldOfArrows(field, plan);
    }
    // A time lasts until the next one chosen: with 06:00 and 12:00, the first group runs from
    // 06:00 to 12:00, and the last begins and ends at 12:00.
    const int64_t end = i + 1 < pairs.size() ? pairs[i + 1].ValidTime : shared.ValidTime;
    document.BeginGroup(shared.TimeText, shared.ValidTime, end, text);
    // text carries the document's opening, or the end of the group before, along with this group's
    // start. It has to be in the file before the first piece is submitted, as the pieces are
    // written behind its back.
    file.Write(text);
    text.clear();
    // With 5000 points the pieces are 0 to 2048, 2048 to 4096 and 4096 to 5000, the end not
    // included. A plan without points submits nothing and leaves the group empty.
    for (size_t begin = 0; begin < plan.Points.size(); begin += kPointsPerPiece) {
      work.Submit({begin, std::min(begin + kPointsPerPiece, plan.Points.size())});
    }
    // Every arrow of this time written before the next field is read.
    work.Finish();
    document.EndGroup(text);
  }
  document.End(text);
  file.Write(text);
  file.Commit();
  return kExitWritten;
}

}  // namespace vanemark
