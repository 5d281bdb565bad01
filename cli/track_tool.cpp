#include "cli/track_tool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "arrow/ds04arrow.h"
#include "arrow/formats.h"
#include "cli/csv.h"
#include "cli/position.h"
#include "cli/replacing_file.h"
#include "common/fileio.h"
#include "common/version.h"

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
                           nothing is written.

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

std::string DefaultName(ld heading) { return "Arrow pointing " + DecimalText(heading, 6) + "\u00B0"; }

// The track file's record: whole degrees and metres, a Windows-1252 name.
tArrowTrack OziTrack(const tArrowFeature& arrow, bool nameGiven) {
  const auto heading = static_cast<int32_t>(std::llround(arrow.Heading) % 360);
  return {.Tip = arrow.Tip,
          .Length = static_cast<int32_t>(std::llround(arrow.Length)),
          .Heading = heading,
          .Ellipsoid = 0,
          .FillStyle = 0,
          .Colour = 255,
          .Description = Utf8ToWindows1252(nameGiven ? arrow.Name : DefaultName(heading))};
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

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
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
  arrow.Name = options.name ? *options.name : DefaultName(arrow.Heading);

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
  TProgress(const tToolStreams& streams, long long total) : streams_(streams), total_(total) {}
  void Row(long long consumed) {
    if (!streams_.errIsTerminal || (++rows_ & 1023) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - shown_ < std::chrono::milliseconds(250)) return;
    shown_ = now;
    std::string line = "\r" + std::string(kProgram) + ": " + std::to_string(rows_) + " rows";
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
  long long rows_ = 0;
  size_t width_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_;
};

constexpr int kErrorsShown = 20;

int RunTable(const tOptions& options, const tToolStreams& streams) {
  if (options.at || options.lat || options.lon) {
    throw EUsage("--at, --lat and --lon are for one arrow; a table gives its positions in a column");
  }
  if (!options.output) throw EUsage("missing --output (-o)");
  const std::string& table = *options.csv;
  const std::string shownName = table == "-" ? "(standard input)" : table;

  std::FILE* in = streams.in;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, std::fclose);
  long long total = 0;
  if (table != "-") {
    opened.reset(OpenForReading(PathFromUtf8(table)));
    if (!opened) throw EInputError("cannot read " + table + ": " + std::strerror(errno));
    in = opened.get();
    if (std::fseek(in, 0, SEEK_END) == 0) total = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
  }
  TCsvReader reader(in);
  const auto where = [&](long line) { return shownName + ":" + std::to_string(line) + ": "; };

  std::vector<std::string> header;
  try {
    if (!reader.Next(header)) throw EInputError("no header row naming the columns");
  } catch (const EInputError& e) {
    throw EInputError(where(reader.Line()) + e.what());
  }
  // The columns, by name, letter case and blanks ignored.
  enum Column { kPosition, kLat, kLon, kHeading, kLength, kName, kColumns };
  static const std::vector<std::vector<std::string>> kNames = {
      {"position"}, {"lat", "latitude"}, {"lon", "lng", "long", "longitude"},
      {"heading"},  {"length"},          {"name"}};
  int column[kColumns];
  std::fill(std::begin(column), std::end(column), -1);
  for (size_t i = 0; i < header.size(); ++i) {
    std::string name;
    for (const char c : header[i]) {
      if (c != ' ' && c != '\t') name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (int k = 0; k < kColumns; ++k) {
      for (const std::string& known : kNames[k]) {
        if (name != known) continue;
        if (column[k] >= 0) throw EInputError(where(1) + "two columns named " + kNames[k][0]);
        column[k] = static_cast<int>(i);
      }
    }
  }
  const bool positions = column[kPosition] >= 0;
  if (positions && (column[kLat] >= 0 || column[kLon] >= 0)) {
    throw EInputError(where(1) + "give positions in one column, position, or in two, lat and lon; not both");
  }
  if (!positions && (column[kLat] < 0 || column[kLon] < 0)) {
    throw EInputError(where(1) + "no column position, or lat and lon, for the arrows' tips");
  }
  if (column[kHeading] < 0 && !options.heading) {
    throw EInputError(where(1) + "no column heading, and no --heading for all rows");
  }
  if (column[kLength] < 0 && !options.length) {
    throw EInputError(where(1) + "no column length, and no --length for all rows");
  }

  const std::string pattern = *options.output;
  const tTrackFormat format = TrackFormatOf(PathFromUtf8(pattern));
  const bool oneFileEach = format == tTrackFormat::Ozi;
  if (oneFileEach && pattern.find("{n}") == std::string::npos &&
      pattern.find("{name}") == std::string::npos) {
    throw EUsage(
        "OziExplorer track files hold one arrow each: name them with {n} or {name}, e.g. -o "
        "'arrow-{n}.plt'");
  }

  // The options stand in for whole columns: wrong, they are wrong for all.
  if (options.heading) ParseOption("heading", ParseHeading, *options.heading);
  if (options.length) ParseOption("length", oneFileEach ? ParseTrackLength : ParseLength, *options.length);

  std::optional<TReplacingFile> out;
  std::optional<TArrowDocument> document;
  std::string text;
  if (!oneFileEach) {
    out.emplace(PathFromUtf8(pattern));
    document.emplace(format, tArrowStyle{}, std::chrono::system_clock::now());
    document->Begin(text);
  }
  std::vector<TReplacingFile> staged;  // the track files, until every row is good
  std::set<std::string> targets;
  bool rounded = false;

  long long bad = 0;
  long long rows = 0;
  std::vector<std::string> fields;
  TProgress progress(streams, total);
  const auto report = [&](const std::string& message) {
    progress.Clear();
    Say(streams, message);
  };
  for (;;) {
    try {
      if (!reader.Next(fields)) break;
    } catch (const EInputError& e) {
      report(where(reader.Line()) + e.what());
      ++bad;
      break;
    }
    ++rows;
    progress.Row(reader.Consumed());
    const long line = reader.Line();
    if (fields.size() > header.size()) {
      if (++bad <= kErrorsShown) {
        report(where(line) + std::to_string(fields.size()) + " fields, but the first row names " +
               std::to_string(header.size()) + " columns");
      }
      continue;
    }
    fields.resize(header.size());
    bool good = true;
    // A cell's value, or the option's for an empty cell or a missing column.
    const auto cell = [&](Column k, const std::optional<std::string>& fallback) -> std::string {
      if (column[k] >= 0 &&
          fields[static_cast<size_t>(column[k])].find_first_not_of(" \t") != std::string::npos) {
        return fields[static_cast<size_t>(column[k])];
      }
      return fallback ? *fallback : std::string();
    };
    const auto parse = [&](Column k, auto function, const std::string& value) {
      try {
        return function(value);
      } catch (const EInputError& e) {
        if (good && ++bad <= kErrorsShown) {
          report(where(line) + "column " + header[static_cast<size_t>(column[k] >= 0 ? column[k] : 0)] +
                 ": " + e.what());
        }
        good = false;
        return decltype(function(value)){};
      }
    };
    tArrowFeature arrow;
    if (positions) {
      arrow.Tip = parse(kPosition, ParsePosition, cell(kPosition, std::nullopt));
    } else {
      arrow.Tip.Lat = parse(kLat, ParseLatitude, cell(kLat, std::nullopt));
      arrow.Tip.Lon = parse(kLon, ParseLongitude, cell(kLon, std::nullopt));
    }
    arrow.Heading = ReduceHeading(parse(kHeading, ParseHeading, cell(kHeading, options.heading)) +
                                  (options.from ? 180 : 0));
    arrow.Length =
        parse(kLength, oneFileEach ? ParseTrackLength : ParseLength, cell(kLength, options.length));
    const std::string name = cell(kName, options.name);
    const bool named = !name.empty();
    arrow.Name = named ? AnyTextToUtf8(name) : DefaultName(arrow.Heading);
    if (!good || bad > 0) continue;  // once a row is bad, the rest are only checked

    if (!oneFileEach) {
      document->Add(arrow, text);
      if (text.size() >= (1u << 20)) {
        out->Write(text);
        text.clear();
      }
      continue;
    }
    const tArrowTrack track = OziTrack(arrow, named);
    rounded |= track.Heading != arrow.Heading;
    const std::string target = ReplaceAll(ReplaceAll(pattern, "{n}", std::to_string(rows)), "{name}",
                                          SafeFileName(named ? arrow.Name : DefaultName(track.Heading)));
    if (!targets.insert(target).second) {
      ++bad;
      report(where(line) + "column " +
             (column[kName] >= 0 ? header[static_cast<size_t>(column[kName])] : "name") +
             ": the name gives the same file as an earlier row, " + target);
      continue;
    }
    staged.emplace_back(PathFromUtf8(target));
    staged.back().Write(ArrowTrackText(track, LocalNow));
    staged.back().Close();
  }
  progress.Clear();
  if (bad > 0) {
    if (bad > kErrorsShown)
      Say(streams, shownName + ": " + std::to_string(bad - kErrorsShown) + " more bad rows");
    Say(streams, shownName + ": " + std::to_string(bad) + (bad == 1 ? " bad row" : " bad rows") +
                     "; nothing is written");
    return kExitBadInput;  // the temporary files go with `out` and `staged`
  }
  if (rounded) Say(streams, "an OziExplorer track file takes whole degrees: headings were rounded");
  if (!oneFileEach) {
    document->End(text);
    out->Write(text);
    out->Commit();
    return kExitWritten;
  }
  size_t done = 0;
  try {
    for (TReplacingFile& file : staged) {
      file.Commit();
      ++done;
    }
  } catch (const EInOutError&) {
    if (done > 0) {
      Say(streams, std::to_string(done) + " of " + std::to_string(staged.size()) + " files were written");
    }
    throw;
  }
  return kExitWritten;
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
