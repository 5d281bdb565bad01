// vanemark-track's options: the record its arguments are parsed into, once,
// the parser, which finds every usage error, and the help. What follows
// from the options (the output format) is decided here, and the work
// (cli/track_tool.h, cli/batch.h) takes the record.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arrow/formats.h"
#include "cli/position.h"
#include "field/field_input.h"

namespace vanemark {

// --help's text.
extern const char kHelp[];

// A usage error: the message, then the hint to --help.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments: each option's text (UTF-8) as given, read by the work.
struct tTrackToolOptions {
  std::optional<std::string> at, lat, lon, heading, length, name, output, csv;
  // A forecast: the file, and what of it to draw and how.
  std::optional<std::string> grib, field, level, time, scale, spacing, bbox, minSpeed;
  bool list = false;
  bool from = false;
  bool help = false;
  bool version = false;
  // The format of --output, by its extension (TrackFormatOf), for the one
  // arrow and for every row of a table. Set unless --help or --version is
  // given.
  tTrackFormat format = tTrackFormat::Ozi;
};

// Parses `args` (UTF-8, without the program's own name): --name=VALUE,
// --name VALUE, a long option cut short where no other begins the same
// way, -o FILE, -oFILE; "--" ends the options. Unless --help or --version
// is given, checks that the options go together, for one arrow or for a
// table, and decides the format. Throws EUsage, e.g.
//   "unrecognized option '--colour=red'"
//   "option '--l' is ambiguous"
//   "missing --heading"
//   "OziExplorer track files hold one arrow each: name them with {n} or {name}, e.g. -o 'arrow-{n}.plt'"
//   "a KML file holds all the table's arrows: give its name without {n} or {name}"
//   "one arrow goes into one file: give its name without {n} or {name}"
//   "--from is for one arrow or a table: a forecast's components already say where the flow goes"
//   "--spacing is for a forecast: give its file with --grib"
//   "OziExplorer track files hold one forecast time each: name them with {time}, e.g. -o 'wind-{time}.plt'"
// and, on Windows, std::filesystem::filesystem_error for an --output that
// is no UTF-8.
tTrackToolOptions ParseOptions(const std::vector<std::string>& args);

// An option's text, read as `parse` reads it (a reader of the command
// line's or of the field code's); an error names the option:
// ParseOption("length", ParseLength, "2 yd") throws EInputError
// "--length: unit \"yd\" is not one of m, km, nm, mi, ft".
template <typename Parse>
auto ParseOption(const char* option, Parse parse, const std::string& text) {
  try {
    return parse(text);
  } catch (const EInputError& e) {
    throw EInputError(std::string("--") + option + ": " + e.what());
  } catch (const EFieldInput& e) {
    throw EInputError(std::string("--") + option + ": " + e.what());
  }
}

}  // namespace vanemark
