/*
 * Turns CSV records into arrows. The constructor takes the first record and maps the known columns
 * to their indexes in column_; Next applies that map to one record at a time. Cell text goes
 * through a fallback to the options, then a parser, and a heading is also reduced to one turn.
 * Faults in a row come back as text, so reading can go on, whereas a faulty header throws.
 */
#include "cli/arrow_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "common/text.h"

namespace vanemark {

long double ReduceHeading(long double heading) {
  long double h = std::fmod(std::round(heading * 1e6L) / 1e6L, 360.0L);
  if (h < 0) h += 360;
  return h == 360 ? 0 : h;
}

tArrowTrack OziTrack(const tArrowFeature& arrow, bool nameGiven) {
  // The remainder is taken after rounding, so 359.6 becomes 360 and then 0. The default name is
  // made from this whole heading, not taken from arrow.Name, so it agrees with the record.
  const auto heading = static_cast<int32_t>(std::llround(arrow.Heading) % 360);
  return {.Tip = arrow.Tip,
          .Length = static_cast<int32_t>(std::llround(arrow.Length)),
          .Heading = heading,
          .Description = Utf8ToWindows1252(nameGiven ? arrow.Name : ArrowName(heading))};
}

long double ParseTrackLength(const std::string& text) {
  const long double metres = ParseLength(text);
  // Checks the rounded value but returns the metres as parsed: 0.4 is refused, while 0.5 passes
  // and becomes 1 in OziTrack.
  if (std::llround(metres) < 1) {
    throw EInputError("\"" + text + "\" rounds to 0 m, and an OziExplorer track file takes whole metres");
  }
  return metres;
}

namespace {

std::string TooLong(long long bytes) {
  return std::to_string(bytes) + " bytes: a cell is at most " + std::to_string(kLongestCell) + " bytes long";
}

}  // namespace

TTable::TTable(std::FILE* in, const std::string& shownName, const tTrackToolOptions& options)
    : reader_(in),
      shownName_(shownName),
      options_(options),
      trackFiles_(options.format == tTrackFormat::Ozi) {
  try {
    if (!reader_.Next(header_)) throw EInputError("no header row naming the columns");
    if (reader_.LongCell() >= 0) throw EInputError(TooLong(reader_.LongCellBytes()));
  } catch (const EInputError& e) {
    throw EInputError(Where(reader_.Line()) + e.what());
  }
  // The columns, by name, letter case and blanks ignored.
  static const std::vector<std::vector<std::string>> kNames = {
      {"position"}, {"lat", "latitude"}, {"lon", "lng", "long", "longitude"},
      {"heading"},  {"length"},          {"name"}};
  // -1 marks a column the header lacks. kNames is indexed by Column, so the two must keep the same
  // order.
  std::fill(std::begin(column_), std::end(column_), -1);
  for (size_t i = 0; i < header_.size(); ++i) {
    std::string name;
    for (const char c : header_[i]) {
      if (c != ' ' && c != '\t') name += c;
    }
    name = LowerAscii(std::move(name));
    for (int k = 0; k < kColumns; ++k) {
      for (const std::string& known : kNames[static_cast<size_t>(k)]) {
        if (name != known) continue;
        // Spellings of one column share a slot, so lat beside latitude clashes just as two lat
        // columns do.
        if (column_[k] >= 0)
          throw EInputError(Where(1) + "two columns named " + kNames[static_cast<size_t>(k)][0]);
        column_[k] = static_cast<int>(i);
      }
    }
  }
  const bool positions = column_[kPosition] >= 0;
  if (positions && (column_[kLat] >= 0 || column_[kLon] >= 0)) {
    throw EInputError(Where(1) + "give positions in one column, position, or in two, lat and lon; not both");
  }
  if (!positions && (column_[kLat] < 0 || column_[kLon] < 0)) {
    throw EInputError(Where(1) + "no column position, or lat and lon, for the arrows' tips");
  }
  if (column_[kHeading] < 0 && !options.heading) {
    throw EInputError(Where(1) + "no column heading, and no --heading for all rows");
  }
  if (column_[kLength] < 0 && !options.length) {
    throw EInputError(Where(1) + "no column length, and no --length for all rows");
  }
}

TTable::tRead TTable::Next(tRow& row, std::string& error) {
  try {
    if (!reader_.Next(fields_)) return kEnd;
  } catch (const EInputError& e) {
    error = Where(reader_.Line()) + e.what();
    return kBroken;
  }
  // Counted before the checks below, so a bad row uses up its number and the rows after it keep
  // theirs.
  row.number = ++rows_;
  row.line = reader_.Line();
  // Must come before the long cell check, which uses the cell's index in header_.
  if (fields_.size() > header_.size()) {
    error = Where(row.line) + std::to_string(fields_.size()) + " fields, but the first row names " +
            std::to_string(header_.size()) + " columns";
    return kBad;
  }
  if (reader_.LongCell() >= 0) {
    error = Where(row.line) + "column " + header_[static_cast<size_t>(reader_.LongCell())] + ": " +
            TooLong(reader_.LongCellBytes());
    return kBad;
  }
  // A short row is padded with empty cells, so the indexes in column_ stay valid and the missing
  // cells fall back to the options.
  fields_.resize(header_.size());
  error.clear();
  // A cell's value, or the option's for an empty cell or a missing column.
  const auto cell = [&](Column k, const std::optional<std::string>& fallback) -> std::string {
    if (column_[k] >= 0 &&
        fields_[static_cast<size_t>(column_[k])].find_first_not_of(" \t") != std::string::npos) {
      return fields_[static_cast<size_t>(column_[k])];
    }
    return fallback ? *fallback : std::string();
  };
  // The first thing wrong with the row is the one reported.
  const auto parse = [&](Column k, auto function, const std::string& value) {
    try {
      return function(value);
    } catch (const EInputError& e) {
      if (error.empty())
        error = Where(row.line) + "column " + Header(column_[k], header_[0].c_str()) + ": " + e.what();
      // An empty value lets the remaining cells be parsed; the error already set makes the row
      // kBad.
      return decltype(function(value)){};
    }
  };
  tArrowFeature& arrow = row.arrow;
  if (column_[kPosition] >= 0) {
    arrow.Tip = parse(kPosition, ParsePosition, cell(kPosition, std::nullopt));
  } else {
    arrow.Tip.Lat = parse(kLat, ParseLatitude, cell(kLat, std::nullopt));
    arrow.Tip.Lon = parse(kLon, ParseLongitude, cell(kLon, std::nullopt));
  }
  // The half turn is added before reducing, so 270 gives 450 and then 90. ArrowName below needs
  // the reduced value.
  arrow.Heading = ReduceHeading(parse(kHeading, ParseHeading, cell(kHeading, options_.heading)) +
                                (options_.from ? 180 : 0));
  arrow.Length = parse(kLength, trackFiles_ ? ParseTrackLength : ParseLength, cell(kLength, options_.length));
  const std::string name = cell(kName, options_.name);
  row.named = !name.empty();
  arrow.Name = row.named ? AnyTextToUtf8(name) : ArrowName(arrow.Heading);
  return error.empty() ? kGood : kBad;
}

}  // namespace vanemark
