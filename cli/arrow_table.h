// A table's rows as arrows: the columns of a CSV table mapped to an arrow's
// tip, heading, length and name, row by row, the options standing in for a
// missing column or an empty cell; and the rules an arrow's texts follow
// whether they come from a row or from the options.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "arrow/formats.h"
#include "arrow/track_file.h"
#include "cli/csv.h"
#include "cli/options.h"

namespace vanemark {

// Degrees true within 0 up to 360, to the 6 decimals the files keep.
long double ReduceHeading(long double heading);

// The track file's record: whole degrees and metres, a Windows-1252 name.
tArrowTrack OziTrack(const tArrowFeature& arrow, bool nameGiven);

// A length for an OziExplorer track file, which takes whole metres.
long double ParseTrackLength(const std::string& text);

// One row of a table, read.
struct tRow {
  tArrowFeature arrow;
  bool named = false;    // the name is the row's or --name's, not the default
  long line = 0;         // where the row begins
  long long number = 0;  // the row's number, counting from 1 below the header: {n}
};

// The rows of a table, read one at a time in the same small memory.
class TTable {
 public:
  enum tRead { kEnd, kGood, kBad, kBroken };  // kBroken: the rest can't be read

  // Reads the header row; `in` stays the caller's, `shownName` and
  // `options` are kept by reference. The columns are named position, or
  // lat (latitude) and lon (lng, long, longitude); heading; length; name,
  // letter case and blanks ignored, in any order; others are left alone.
  // Lengths are read for OziExplorer track files when options.format asks
  // for them. Throws EInputError for a header that names no usable columns.
  TTable(std::FILE* in, const std::string& shownName, const tTrackToolOptions& options);

  // The next row. For kBad and kBroken, `error` says what is wrong with it,
  // ready to print: "FILE:LINE: column NAME: what is wrong". A cell longer
  // than kLongestCell is a bad row ("t.csv:2: column name: 70000 bytes: a
  // cell is at most 65536 bytes long"); in the header, it throws.
  tRead Next(tRow& row, std::string& error);

  std::string Where(long line) const { return shownName_ + ":" + std::to_string(line) + ": "; }
  // The header of the column that `column` stands for.
  std::string Header(int column, const char* otherwise) const {
    return column >= 0 ? header_[static_cast<size_t>(column)] : otherwise;
  }
  int NameColumn() const { return column_[kName]; }
  // The rows read so far, good or bad.
  long long Rows() const { return rows_; }
  long long Consumed() const { return reader_.Consumed(); }

 private:
  enum Column { kPosition, kLat, kLon, kHeading, kLength, kName, kColumns };

  TCsvReader reader_;
  const std::string& shownName_;
  const tTrackToolOptions& options_;
  bool trackFiles_;
  std::vector<std::string> header_;
  std::vector<std::string> fields_;
  int column_[kColumns];
  long long rows_ = 0;
};

}  // namespace vanemark
