#include "cli/track_tool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "arrow/formats.h"
#include "arrow/track_file.h"
#include "cli/csv.h"
#include "cli/position.h"
#include "common/fileio.h"
#include "common/text.h"
#include "common/version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace vanemark {

namespace {

namespace fs = std::filesystem;
using ld = long double;

const char kProgram[] = "vanemark-track";

const char kHelp[] =
    R"(Usage: vanemark-track --at=POSITION --heading=DEGREES --length=LENGTH -o FILE [OPTION]...
  or:  vanemark-track --csv=TABLE -o FILE [OPTION]...
Draw an arrow on the WGS 84 ellipsoid from its tip, heading and length, and
write it for map programs: as KML, GPX, GeoJSON or an OziExplorer track file.

One arrow:
      --at=POSITION      the arrow's tip, e.g. "33 54.0S 18 24.0E", "-33.9 18.4",
                           "33°54'S 18°24'E", "34HBH5958345888" (MGRS) or
                           "34H 259583 6245888" (UTM)
      --lat=LATITUDE     the tip's latitude and longitude apart, e.g.
      --lon=LONGITUDE      --lat "33 54.0S" --lon "18 24.0E"
      --heading=DEGREES  where the arrow points, degrees true, e.g. 45 or 45.5
      --from             the heading is where the wind comes from: the arrow
                           points the other way
      --length=LENGTH    from tip to tail, with a unit: m, km, nm, mi or ft
                           (metres when none), e.g. 2nm, "1.5 km" or 800;
                           at most 1000 km
      --name=TEXT        the arrow's name (by default "Arrow pointing 45°")
  -o, --output=FILE      the file to write, replaced when it is there; its
                           extension picks the format: .kml, .gpx, .geojson or
                           .json, and any other an OziExplorer track file,
                           which takes whole degrees and whole metres

Many arrows:
      --csv=TABLE        an arrow for every row of TABLE, a CSV file ("-" for
                           standard input) whose first row names its columns:
                           position, or lat and lon; heading; length; and
                           name, if wanted. --heading, --length and --name
                           stand in for a column that is missing or a cell
                           that is empty. The arrows go into one KML, GPX or
                           GeoJSON file; OziExplorer track files hold one
                           each, named by FILE with {n} (the row's number) or
                           {name} in it. A bad row is reported, and then
                           nothing is written. Track files are written once
                           every row is checked; when one of them cannot be
                           written, the batch stops there, and those written
                           before it stay.

  -h, --help             show this help and exit
  -V, --version          show the version and exit

Exit status: 0 when the file is written, 1 for a wrong option or input, 2 when
a file cannot be written.

Examples:
  vanemark-track --at "33 54.0S 18 24.0E" --heading 45 --length 2nm -o arrow.kml
  vanemark-track --csv arrows.csv -o arrows.geojson
  vanemark-track --csv arrows.csv --length 500 -o 'arrow-{n}.plt'
)";

// A usage error: the message, then the hint to --help.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct tOptions {
  std::optional<std::string> at, lat, lon, heading, length, name, output, csv;
  bool from = false;
  bool help = false;
  bool version = false;
};

tOptions ParseOptions(const std::vector<std::string>& args) {
  tOptions options;
  struct Option {
    const char* name;
    char letter;
    std::optional<std::string> tOptions::*value;
    bool tOptions::*flag;
  };
  static const Option kOptions[] = {
      {"at", 0, &tOptions::at, nullptr},
      {"lat", 0, &tOptions::lat, nullptr},
      {"lon", 0, &tOptions::lon, nullptr},
      {"heading", 0, &tOptions::heading, nullptr},
      {"from", 0, nullptr, &tOptions::from},
      {"length", 0, &tOptions::length, nullptr},
      {"name", 0, &tOptions::name, nullptr},
      {"output", 'o', &tOptions::output, nullptr},
      {"csv", 0, &tOptions::csv, nullptr},
      {"help", 'h', nullptr, &tOptions::help},
      {"version", 'V', nullptr, &tOptions::version},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const Option* option = nullptr;
    std::optional<std::string> value;
    std::string shown;  // the option as the user wrote it
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      const size_t equals = arg.find('=');
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      if (equals != std::string::npos) value = arg.substr(equals + 1);
      shown = "--" + name;
      // A long option may be cut short where no other begins the same way.
      std::vector<const Option*> matches;
      for (const Option& o : kOptions) {
        if (name == o.name) {
          matches = {&o};
          break;
        }
        if (std::strncmp(o.name, name.c_str(), name.size()) == 0) matches.push_back(&o);
      }
      if (matches.empty()) throw EUsage("unrecognized option '" + arg + "'");
      if (matches.size() > 1) throw EUsage("option '" + shown + "' is ambiguous");
      option = matches[0];
      shown = std::string("--") + option->name;
    } else if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-') {
      for (const Option& o : kOptions) {
        if (o.letter == arg[1]) option = &o;
      }
      if (option == nullptr) throw EUsage(std::string("invalid option -- '") + arg.substr(1, 1) + "'");
      shown = arg.substr(0, 2);
      if (arg.size() > 2) {
        if (option->value == nullptr) throw EUsage("option '" + shown + "' takes no value");
        value = arg.substr(2);
      }
    } else if (arg == "--") {
      if (i + 1 < args.size()) throw EUsage("unexpected argument '" + args[i + 1] + "'");
      break;
    } else {
      throw EUsage("unexpected argument '" + arg +
                   "'; a position with blanks goes in quotes: --at \"33 54.0S 18 24.0E\"");
    }
    if (option->flag != nullptr) {
      if (value) throw EUsage("option '" + shown + "' takes no value");
      options.*(option->flag) = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) throw EUsage("option '" + shown + "' needs a value");
      value = args[++i];
    }
    if (options.*(option->value)) throw EUsage("option '" + shown + "' is given twice");
    options.*(option->value) = value;
  }
  return options;
}

// Degrees true within 0 up to 360, to the 6 decimals the files keep.
ld ReduceHeading(ld heading) {
  ld h = std::fmod(std::round(heading * 1e6L) / 1e6L, 360.0L);
  if (h < 0) h += 360;
  return h == 360 ? 0 : h;
}

// The track file's record: whole degrees and metres, a Windows-1252 name.
tArrowTrack OziTrack(const tArrowFeature& arrow, bool nameGiven) {
  const auto heading = static_cast<int32_t>(std::llround(arrow.Heading) % 360);
  return {.Tip = arrow.Tip,
          .Length = static_cast<int32_t>(std::llround(arrow.Length)),
          .Heading = heading,
          .Description = Utf8ToWindows1252(nameGiven ? arrow.Name : ArrowName(heading))};
}

// A length for an OziExplorer track file, which takes whole metres.
ld ParseTrackLength(const std::string& text) {
  const ld metres = ParseLength(text);
  if (std::llround(metres) < 1) {
    throw EInputError("\"" + text + "\" rounds to 0 m, and an OziExplorer track file takes whole metres");
  }
  return metres;
}

// An option's text, read as `parse` reads it; an error names the option.
template <typename Parse>
auto ParseOption(const char* option, Parse parse, const std::string& text) {
  try {
    return parse(text);
  } catch (const EInputError& e) {
    throw EInputError(std::string("--") + option + ": " + e.what());
  }
}

void Say(const tToolStreams& streams, const std::string& message) {
  std::fprintf(streams.err, "%s: %s\n", kProgram, message.c_str());
}

// A file name from a row's name: no folder separators, no characters that
// Windows refuses, no blanks or dots at either end.
std::string SafeFileName(const std::string& name) {
  std::string safe;
  for (const char c : name) {
    safe += (static_cast<unsigned char>(c) < 0x20 || std::strchr("/\\:*?\"<>|", c) != nullptr) ? '_' : c;
  }
  const size_t begin = safe.find_first_not_of(" .");
  if (begin == std::string::npos) return "arrow";
  return safe.substr(begin, safe.find_last_not_of(" .") - begin + 1);
}

std::FILE* OpenForReading(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// ---------------------------------------------------------------------------
// One arrow

int RunOne(const tOptions& options, const tToolStreams& streams) {
  if (!options.at && !(options.lat && options.lon)) {
    throw EUsage(options.lat || options.lon ? "--lat and --lon go together"
                                            : "missing --at: where is the tip?");
  }
  if (options.at && (options.lat || options.lon)) throw EUsage("give the tip by --at or by --lat and --lon");
  if (!options.heading) throw EUsage("missing --heading");
  if (!options.length) throw EUsage("missing --length");
  if (!options.output) throw EUsage("missing --output (-o)");

  const fs::path path = PathFromUtf8(*options.output);
  const tTrackFormat format = TrackFormatOf(path);
  tArrowFeature arrow;
  if (options.at) {
    arrow.Tip = ParseOption("at", ParsePosition, *options.at);
  } else {
    arrow.Tip = {ParseOption("lat", ParseLatitude, *options.lat),
                 ParseOption("lon", ParseLongitude, *options.lon)};
  }
  arrow.Heading =
      ReduceHeading(ParseOption("heading", ParseHeading, *options.heading) + (options.from ? 180 : 0));
  arrow.Length =
      ParseOption("length", format == tTrackFormat::Ozi ? ParseTrackLength : ParseLength, *options.length);
  arrow.Name = options.name ? *options.name : ArrowName(arrow.Heading);

  if (format == tTrackFormat::Ozi) {
    const tArrowTrack track = OziTrack(arrow, options.name.has_value());
    if (track.Heading != arrow.Heading) {
      Say(streams, "an OziExplorer track file takes whole degrees: heading " + DecimalText(arrow.Heading, 6) +
                       " is written as " + std::to_string(track.Heading));
    }
    WriteArrowFile(track, format, path);
  } else {
    WriteFileAtomically(path, ArrowDocumentText(format, {}, arrow, std::chrono::system_clock::now()));
  }
  return kExitWritten;
}

// ---------------------------------------------------------------------------
// A table

// The progress line, on a terminal, once a batch has run for a second.
class TProgress {
 public:
  // `what` counts the rows: "rows", "rows checked", "files written".
  TProgress(const tToolStreams& streams, long long total, const char* what)
      : streams_(streams), total_(total), what_(what) {}
  void Row(long long consumed) {
    if (!streams_.errIsTerminal || (++rows_ & 1023) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - shown_ < std::chrono::milliseconds(250)) return;
    shown_ = now;
    std::string line = "\r" + std::string(kProgram) + ": " + std::to_string(rows_) + " " + what_;
    if (total_ > 0) line += ", " + std::to_string(consumed * 100 / total_) + "%";
    std::fputs(line.c_str(), streams_.err);
    std::fflush(streams_.err);
    width_ = line.size();
  }
  // Blanks the line out, before a message and at the end.
  void Clear() {
    if (width_ > 0) std::fprintf(streams_.err, "\r%*s\r", static_cast<int>(width_), "");
    width_ = 0;
  }
  ~TProgress() { Clear(); }

 private:
  const tToolStreams& streams_;
  long long total_;
  const char* what_;
  long long rows_ = 0;
  size_t width_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_;
};

constexpr int kErrorsShown = 20;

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

  // Reads the header row; `in` stays the caller's. Throws EInputError for a
  // header that names no usable columns.
  TTable(std::FILE* in, const std::string& shownName, const tOptions& options, bool trackFiles);

  // The next row. For kBad and kBroken, `error` says what is wrong with it,
  // ready to print: "FILE:LINE: column NAME: what is wrong".
  tRead Next(tRow& row, std::string& error);

  std::string Where(long line) const { return shownName_ + ":" + std::to_string(line) + ": "; }
  // The header of the column that `column` stands for.
  std::string Header(int column, const char* otherwise) const {
    return column >= 0 ? header_[static_cast<size_t>(column)] : otherwise;
  }
  int NameColumn() const { return column_[kName]; }
  long long Consumed() const { return reader_.Consumed(); }

 private:
  enum Column { kPosition, kLat, kLon, kHeading, kLength, kName, kColumns };

  TCsvReader reader_;
  const std::string& shownName_;
  const tOptions& options_;
  bool trackFiles_;
  std::vector<std::string> header_;
  std::vector<std::string> fields_;
  int column_[kColumns];
  long long rows_ = 0;
};

TTable::TTable(std::FILE* in, const std::string& shownName, const tOptions& options, bool trackFiles)
    : reader_(in), shownName_(shownName), options_(options), trackFiles_(trackFiles) {
  try {
    if (!reader_.Next(header_)) throw EInputError("no header row naming the columns");
  } catch (const EInputError& e) {
    throw EInputError(Where(reader_.Line()) + e.what());
  }
  // The columns, by name, letter case and blanks ignored.
  static const std::vector<std::vector<std::string>> kNames = {
      {"position"}, {"lat", "latitude"}, {"lon", "lng", "long", "longitude"},
      {"heading"},  {"length"},          {"name"}};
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
  row.number = ++rows_;
  row.line = reader_.Line();
  if (fields_.size() > header_.size()) {
    error = Where(row.line) + std::to_string(fields_.size()) + " fields, but the first row names " +
            std::to_string(header_.size()) + " columns";
    return kBad;
  }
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
  arrow.Heading = ReduceHeading(parse(kHeading, ParseHeading, cell(kHeading, options_.heading)) +
                                (options_.from ? 180 : 0));
  arrow.Length = parse(kLength, trackFiles_ ? ParseTrackLength : ParseLength, cell(kLength, options_.length));
  const std::string name = cell(kName, options_.name);
  row.named = !name.empty();
  arrow.Name = row.named ? AnyTextToUtf8(name) : ArrowName(arrow.Heading);
  return error.empty() ? kGood : kBad;
}

// The bad rows of a table: each reported (the first few), and counted.
class TBadRows {
 public:
  TBadRows(const tToolStreams& streams, TProgress& progress) : streams_(streams), progress_(progress) {}
  void Add(const std::string& error) {
    if (++count_ > kErrorsShown) return;
    progress_.Clear();
    Say(streams_, error);
  }
  long long Count() const { return count_; }
  // The summary, and the exit status, once there was one.
  int Finish(const std::string& shownName) const {
    progress_.Clear();
    if (count_ > kErrorsShown) {
      Say(streams_, shownName + ": " + std::to_string(count_ - kErrorsShown) + " more bad rows");
    }
    Say(streams_, shownName + ": " + std::to_string(count_) + (count_ == 1 ? " bad row" : " bad rows") +
                      "; nothing is written");
    return kExitBadInput;
  }

 private:
  const tToolStreams& streams_;
  TProgress& progress_;
  long long count_ = 0;
};

// Reads the rows of `table` to its end, or to a row that breaks it: reports
// the bad ones and hands each good one to `good`, with the bad rows so far
// (to which it may add its own). The exit status for bad rows, or
// kExitWritten when there were none.
template <typename Good>
int ReadRows(TTable& table, const std::string& shownName, long long total, const char* what,
             const tToolStreams& streams, Good good) {
  TProgress progress(streams, total, what);
  TBadRows bad(streams, progress);
  tRow row;
  std::string error;
  for (TTable::tRead read; (read = table.Next(row, error)) != TTable::kEnd;) {
    progress.Row(table.Consumed());
    if (read == TTable::kGood) {
      good(row, bad);
      continue;
    }
    bad.Add(error);
    if (read == TTable::kBroken) break;
  }
  return bad.Count() > 0 ? bad.Finish(shownName) : kExitWritten;
}

// The arrows of a table in one KML, GPX or GeoJSON file, in one pass: the
// file is committed only when every row was good.
int TableToOneFile(std::FILE* in, long long total, const std::string& shownName, const tOptions& options,
                   const tToolStreams& streams) {
  const fs::path path = PathFromUtf8(*options.output);
  TTable table(in, shownName, options, false);
  TReplacingFile out(path);
  TArrowDocument document(TrackFormatOf(path), tArrowStyle{}, std::chrono::system_clock::now());
  std::string text;
  document.Begin(text);
  const int status = ReadRows(table, shownName, total, "rows", streams, [&](const tRow& row, TBadRows& bad) {
    if (bad.Count() > 0) return;  // once a row is bad, the rest are only checked
    document.Add(row.arrow, text);
    out.Write(text);
    text.clear();
  });
  if (status != kExitWritten) return status;  // `out` removes its new file
  document.End(text);
  out.Write(text);
  out.Commit();
  return kExitWritten;
}

// The track file of a row: its record, and its name from the pattern.
struct tTrackOfRow {
  tArrowTrack track;
  std::string target;
};

tTrackOfRow TrackOfRow(const tRow& row, const std::string& pattern) {
  tTrackOfRow result{OziTrack(row.arrow, row.named), {}};
  result.target = ReplaceAll(ReplaceAll(pattern, "{n}", std::to_string(row.number)), "{name}",
                             SafeFileName(row.named ? row.arrow.Name : ArrowName(result.track.Heading)));
  return result;
}

// 64-bit FNV-1a: file names told apart without keeping them.
uint64_t Fingerprint(const std::string& text) {
  uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  return hash;
}

[[noreturn]] void SpoolFailed(const std::error_code& error) {
  throw EInOutError("Cannot keep standard input in a temporary file to read it twice: " + error.message(),
                    error.value());
}

// A copy of `in` in a temporary file of the system's, to read it twice;
// gone when closed.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> Spool(std::FILE* in) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> copy(nullptr, std::fclose);
  const auto failed = [] { SpoolFailed(std::error_code(errno, std::generic_category())); };
#ifdef _WIN32
  // MinGW's tmpfile() makes its file in the root folder of the drive,
  // which users may not write to; this one is in the user's temporary
  // folder, and the system removes it when it is closed.
  const auto windowsFailed = [] {
    SpoolFailed(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
  };
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"vmk", 0, name) == 0) {
    windowsFailed();
  }
  HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    DeleteFileW(name);
    SpoolFailed(std::error_code(static_cast<int>(error), std::system_category()));
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    failed();
  }
  copy.reset(_fdopen(fd, "w+b"));
  if (!copy) {
    _close(fd);
    failed();
  }
#else
  copy.reset(std::tmpfile());
  if (!copy) failed();
#endif
  std::vector<char> buffer(1 << 16);
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
    if (std::fwrite(buffer.data(), 1, n, copy.get()) != n) failed();
  }
  if (std::ferror(in)) throw EInputError("cannot read standard input: " + std::string(std::strerror(errno)));
  if (std::fflush(copy.get()) != 0 || std::fseek(copy.get(), 0, SEEK_SET) != 0) failed();
  return copy;
}

// The arrows of a table in one track file each, in two passes, so that
// memory and open files stay the same however many rows there are: every
// row is checked before any file is written, then each file is written in
// turn. A file that cannot be written stops the batch; those written before
// it stay, and the message says how many.
int TableToTrackFiles(std::FILE* in, long long total, const std::string& shownName, const tOptions& options,
                      const tToolStreams& streams) {
  const std::string& pattern = *options.output;
  // With {n} every row has a name of its own; with {name} two rows may
  // name the same file, found by the fingerprints of the names (8 bytes
  // and a little more a row).
  const bool sameNamePossible = pattern.find("{name}") != std::string::npos;
  std::unordered_set<uint64_t> targets;
  long long rows = 0;
  bool rounded = false;
  {
    TTable table(in, shownName, options, true);
    const int status =
        ReadRows(table, shownName, total, "rows checked", streams, [&](const tRow& row, TBadRows& bad) {
          ++rows;
          const tTrackOfRow file = TrackOfRow(row, pattern);
          rounded |= file.track.Heading != row.arrow.Heading;
          if (sameNamePossible && !targets.insert(Fingerprint(file.target)).second) {
            bad.Add(table.Where(row.line) + "column " + table.Header(table.NameColumn(), "name") +
                    ": the name gives the same file as an earlier row, " + file.target);
          }
        });
    if (status != kExitWritten) return status;
  }
  targets = {};
  if (rounded) Say(streams, "an OziExplorer track file takes whole degrees: headings were rounded");

  if (std::fseek(in, 0, SEEK_SET) != 0) {
    throw EInputError("cannot read " + shownName + " a second time: " + std::strerror(errno));
  }
  TTable table(in, shownName, options, true);
  TProgress progress(streams, total, "files written");
  long long written = 0;
  fs::path folder;  // of the file written last
  const auto say = [&](const std::string& message) {
    progress.Clear();
    Say(streams, message);
    if (written > 0) {
      Say(streams, std::to_string(written) + " of " + std::to_string(rows) +
                       " track files were written, and stay; the other " + std::to_string(rows - written) +
                       (rows - written == 1 ? " was not" : " were not"));
    }
  };
  tRow row;
  std::string error;
  for (TTable::tRead read; (read = table.Next(row, error)) != TTable::kEnd;) {
    progress.Row(table.Consumed());
    if (read != TTable::kGood || written == rows) {  // changed since it was checked
      say(shownName + " changed while it was read" + (error.empty() ? "" : ": " + error));
      return kExitBadInput;
    }
    const tTrackOfRow file = TrackOfRow(row, pattern);
    const fs::path target = PathFromUtf8(file.target);
    // What killed writers left in a folder is removed once, not with each
    // of its files.
    const bool sameFolder = written > 0 && target.parent_path() == folder;
    folder = target.parent_path();
    try {
      WriteFileAtomically(target, ArrowTrackText(file.track, LocalNow),
                          sameFolder ? TReplacingFile::tStale::Leave : TReplacingFile::tStale::Remove);
    } catch (const EInOutError& e) {
      say(e.what());
      return kExitNotWritten;
    }
    ++written;
  }
  if (written < rows) {
    say(shownName + " changed while it was read");
    return kExitBadInput;
  }
  return kExitWritten;
}

int RunTable(const tOptions& options, const tToolStreams& streams) {
  if (options.at || options.lat || options.lon) {
    throw EUsage("--at, --lat and --lon are for one arrow; a table gives its positions in a column");
  }
  if (!options.output) throw EUsage("missing --output (-o)");
  const std::string& table = *options.csv;
  const std::string shownName = table == "-" ? "(standard input)" : table;

  const std::string& pattern = *options.output;
  const bool trackFiles = TrackFormatOf(PathFromUtf8(pattern)) == tTrackFormat::Ozi;
  if (trackFiles && pattern.find("{n}") == std::string::npos && pattern.find("{name}") == std::string::npos) {
    throw EUsage(
        "OziExplorer track files hold one arrow each: name them with {n} or {name}, e.g. -o "
        "'arrow-{n}.plt'");
  }

  // The options stand in for whole columns: wrong, they are wrong for all.
  if (options.heading) ParseOption("heading", ParseHeading, *options.heading);
  if (options.length) ParseOption("length", trackFiles ? ParseTrackLength : ParseLength, *options.length);

  std::FILE* in = streams.in;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, std::fclose);
  if (table != "-") {
    opened.reset(OpenForReading(PathFromUtf8(table)));
    if (!opened) throw EInputError("cannot read " + table + ": " + std::strerror(errno));
  } else if (trackFiles) {
    opened = Spool(streams.in);  // track files read their table twice
  }
  if (opened) in = opened.get();
  long long total = 0;
  if (in != streams.in) {
    if (std::fseek(in, 0, SEEK_END) == 0) total = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
  }
  return trackFiles ? TableToTrackFiles(in, total, shownName, options, streams)
                    : TableToOneFile(in, total, shownName, options, streams);
}

}  // namespace

fs::path PathFromUtf8(const std::string& name) {
#ifdef _WIN32
  return fs::path(std::u8string(name.begin(), name.end()));
#else
  return fs::path(name);
#endif
}

int RunTrackTool(const std::vector<std::string>& args, const tToolStreams& streams) {
  try {
    const tOptions options = ParseOptions(args);
    if (options.help) {
      std::fputs(kHelp, streams.out);
      return kExitWritten;
    }
    if (options.version) {
      std::fprintf(streams.out, "%s%s\n", kProgram, GetVersionText().c_str());
      return kExitWritten;
    }
    return options.csv ? RunTable(options, streams) : RunOne(options, streams);
  } catch (const EUsage& e) {
    Say(streams, e.what());
    std::fprintf(streams.err, "Try '%s --help' for more information.\n", kProgram);
    return kExitBadInput;
  } catch (const EInOutError& e) {
    Say(streams, e.what());
    return kExitNotWritten;
  } catch (const fs::filesystem_error& e) {
    Say(streams, e.what());
    return kExitNotWritten;
  } catch (const std::exception& e) {  // EInputError, and the writers' std::invalid_argument
    Say(streams, e.what());
    return kExitBadInput;
  }
}

}  // namespace vanemark
