// Any bytes as a CSV table of arrows. The reader: every record it gives,
// written back with each field quoted, reads back the same, and no cell is
// longer than kLongestCell. The table: a good row is an arrow that every
// writer takes (its tip on the globe, a heading within 0..360, a length
// more than 0 and at most 1000 km, a name in UTF-8), a bad row says where
// it is; a header that names no usable columns is refused. The first byte
// picks the options that stand in for columns, and the format.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "arrow/outline.h"
#include "cli/arrow_table.h"
#include "cli/csv.h"
#include "common/encoding.h"

using namespace vanemark;

namespace {

std::FILE* Open(const std::string& bytes) {
  // fmemopen takes no empty buffer.
  return bytes.empty() ? std::fopen("/dev/null", "rb")
                       : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

// The records the reader gives, up to the end or a quote left open.
std::vector<std::vector<std::string>> Records(const std::string& bytes) {
  std::vector<std::vector<std::string>> records;
  std::FILE* file = Open(bytes);
  TCsvReader reader(file);
  std::vector<std::string> fields;
  try {
    while (reader.Next(fields)) records.push_back(fields);
  } catch (const EInputError&) {
  }
  std::fclose(file);
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string table(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<std::vector<std::string>> records = Records(table);
  std::string again;
  for (const std::vector<std::string>& record : records) {
    for (size_t i = 0; i < record.size(); ++i) {
      if (record[i].size() > kLongestCell) __builtin_trap();
      again += i > 0 ? ",\"" : "\"";
      for (const char c : record[i]) again += c == '"' ? std::string("\"\"") : std::string(1, c);
      again += '"';
    }
    again += "\n";
  }
  if (Records(again) != records) __builtin_trap();

  tTrackToolOptions options;
  options.format = (choice & 1) != 0 ? tTrackFormat::Ozi : tTrackFormat::GeoJson;
  if ((choice & 2) != 0) options.heading = "45";
  if ((choice & 4) != 0) options.length = "1000";
  if ((choice & 8) != 0) options.name = "Wind";
  options.from = (choice & 16) != 0;
  const std::string shown = "t.csv";
  std::FILE* file = Open(table);
  try {
    TTable rows(file, shown, options);
    tRow row;
    std::string error;
    long long number = 0;
    for (TTable::tRead read; (read = rows.Next(row, error)) != TTable::kEnd;) {
      if (error.compare(0, shown.size() + 1, shown + ":") != 0 && read != TTable::kGood) __builtin_trap();
      if (read == TTable::kBroken) break;  // the reader's error: no row
      if (row.number != ++number) __builtin_trap();
      if (read == TTable::kBad) continue;
      CheckArrowTip(row.arrow.Tip);  // a throw ends the run as a finding
      const tArrowFeature& arrow = row.arrow;
      if (!(arrow.Heading >= 0 && arrow.Heading < 360) || !(arrow.Length > 0 && arrow.Length <= 1000000) ||
          AnyTextToUtf8(arrow.Name) != arrow.Name) {
        __builtin_trap();
      }
      if (options.format == tTrackFormat::Ozi && OziTrack(arrow, row.named).Length < 1) __builtin_trap();
    }
  } catch (const EInputError& e) {
    if (std::string(e.what()).compare(0, shown.size() + 1, shown + ":") != 0) __builtin_trap();
  }
  std::fclose(file);
  return 0;
}
