/*
 * Holds the help text and turns the command line into a tTrackToolOptions, or throws EUsage with a
 * message for the user. ParseOptions works in two passes: a loop over the arguments that stores
 * values by way of a table of options, then checks of which options go together for a forecast, a
 * table or a single arrow. Values stay as text, to be parsed by the code that runs the job; only
 * the output name is looked into, since its format decides which placeholders it must or must not
 * have.
 */
#include "cli/options.h"

#include <cstring>

#include "cli/track_tool.h"

namespace vanemark {

// A raw string, so quotes and line breaks stand as they are printed; the text must not contain a
// closing parenthesis directly followed by a double quote, which would end it. The options are
// described here by hand: a new row in kOptions needs its lines here as well.
const char kHelp[] =
    R"(Usage: vanemark-track --at=POSITION --heading=DEGREES --length=LENGTH -o FILE [OPTION]...
  or:  vanemark-track --csv=TABLE -o FILE [OPTION]...
  or:  vanemark-track --grib=FORECAST -o FILE [OPTION]...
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
                           from 1 m to 1000 km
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

A forecast's wind or current (GRIB edition 1 or 2):
      --grib=FILE        an arrow for each grid point of a wind or current
                           field, centred on the point and pointing where the
                           flow goes, for every valid time; coloured by
                           Beaufort force and named by speed, direction and
                           time. KML keeps a folder a time; OziExplorer track
                           files hold one time each, named by FILE with
                           {time} (e.g. 20261216-0600) in it
      --list             print what FILE holds (fields, levels, grids, times)
                           and write nothing
      --field=U/V        the components, e.g. 10u/10v (10 m wind, the default
                           when the file has it), u/v, ucurr/vcurr
      --level=LEVEL      the level, where the field has several, e.g. 500hPa
      --time=TIME        a valid time, a day or a range, in UTC, e.g.
                           2026-12-16T06:00Z, 2026-12-16 or A/B (default:
                           every time)
      --scale=SPEED=LENGTH  an arrow's length for a speed, e.g. 10kn=20km
                           (speeds in m/s, kn or km/h); or --length for one
                           length; by default 0.8 of the spacing
      --spacing=DISTANCE no two arrows' points closer than this, e.g. 50km;
                           0 keeps every point (default: the grid's step, or
                           more where arrows would overlap)
      --bbox=S,W,N,E     only the points within, in degrees, e.g.
                           -40,10,-30,25 (W east of E crosses 180)
      --min-speed=SPEED  no arrow below this speed (default 0.1 m/s)

  -h, --help             show this help and exit
  -V, --version          show the version and exit

Exit status: 0 when the file is written, 1 for a wrong option or input, 2 when
a file (or this help) cannot be written.

Environment: VANEMARK_THREADS=N makes the arrows of a table or a forecast on N
threads (default: one for each core); the file is the same on any number.

Examples:
  vanemark-track --at "33 54.0S 18 24.0E" --heading 45 --length 2nm -o arrow.kml
  vanemark-track --csv arrows.csv -o arrows.geojson
  vanemark-track --csv arrows.csv --length 500 -o 'arrow-{n}.plt'
  vanemark-track --grib gfs.grib2 --list
  vanemark-track --grib gfs.grib2 --bbox -60,-30,0,60 --scale 20kn=300km -o wind.kml
)";

namespace {

// A file name with {n} or {name} in it, which a table's rows fill in: for
// a file of each row, never for one file.
bool IsPattern(const std::string& output) {
  // {time} is left out on purpose of this test: it belongs to forecasts, and ParseOptions looks
  // for it there.
  return output.find("{n}") != std::string::npos || output.find("{name}") != std::string::npos;
}

}  // namespace

// Fills the options from the arguments, then checks them in a fixed order: help and version,
// forecast, table, one arrow. Each of these branches returns by itself, so a rule added at the end
// holds for a single arrow only. The format is set just where a file is to be written; after
// --help, --version or --list it keeps its default.
tTrackToolOptions ParseOptions(const std::vector<std::string>& args) {
  tTrackToolOptions options;
  // Each row sets exactly one of value and flag and leaves the other null; the loop tells by flag
  // whether the option takes a value. letter is 0 where there is no short form. The pointers to
  // members let one static table fill whichever options object is being parsed.
  struct Option {
    const char* name;
    char letter;
    std::optional<std::string> tTrackToolOptions::*value;
    bool tTrackToolOptions::*flag;
  };
  static const Option kOptions[] = {
      {"at", 0, &tTrackToolOptions::at, nullptr},
      {"lat", 0, &tTrackToolOptions::lat, nullptr},
      {"lon", 0, &tTrackToolOptions::lon, nullptr},
      {"heading", 0, &tTrackToolOptions::heading, nullptr},
      {"from", 0, nullptr, &tTrackToolOptions::from},
      {"length", 0, &tTrackToolOptions::length, nullptr},
      {"name", 0, &tTrackToolOptions::name, nullptr},
      {"output", 'o', &tTrackToolOptions::output, nullptr},
      {"csv", 0, &tTrackToolOptions::csv, nullptr},
      {"grib", 0, &tTrackToolOptions::grib, nullptr},
      {"list", 0, nullptr, &tTrackToolOptions::list},
      {"field", 0, &tTrackToolOptions::field, nullptr},
      {"level", 0, &tTrackToolOptions::level, nullptr},
      {"time", 0, &tTrackToolOptions::time, nullptr},
      {"scale", 0, &tTrackToolOptions::scale, nullptr},
      {"spacing", 0, &tTrackToolOptions::spacing, nullptr},
      {"bbox", 0, &tTrackToolOptions::bbox, nullptr},
      {"min-speed", 0, &tTrackToolOptions::minSpeed, nullptr},
      {"help", 'h', nullptr, &tTrackToolOptions::help},
      {"version", 'V', nullptr, &tTrackToolOptions::version},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const Option* option = nullptr;
    std::optional<std::string> value;
    std::string shown;  // the option as the user wrote it
    // A bare "--" is too short for this branch and is dealt with further down.
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      const size_t equals = arg.find('=');
      // equals counts from the start of the argument, dashes included, hence the - 2: in "--at=5"
      // it is 4, and the name is the 2 characters "at".
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      // Only the first = divides name from value, so "--scale=10kn=20km" gives "10kn=20km". With
      // nothing after the =, as in "--name=", the value is empty but still counts as given.
      if (equals != std::string::npos) value = arg.substr(equals + 1);
      shown = "--" + name;
      // A long option may be cut short where no other begins the same way.
      std::vector<const Option*> matches;
      for (const Option& o : kOptions) {
        // A full name wins at once and drops prefix matches found earlier, so an option stays
        // reachable even if its name begins another's.
        if (name == o.name) {
          matches = {&o};
          break;
        }
        // "--li" fits only list and is taken for it; "--l" also fits lat, lon, length and level
        // and is refused below as ambiguous.
        if (std::strncmp(o.name, name.c_str(), name.size()) == 0) matches.push_back(&o);
      }
      if (matches.empty()) throw EUsage("unrecognized option '" + arg + "'");
      if (matches.size() > 1) throw EUsage("option '" + shown + "' is ambiguous");
      option = matches[0];
      // From here on messages show the full name, even if the user cut it short: "--out" is
      // reported as "--output".
      shown = std::string("--") + option->name;
    } else if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-') {
      for (const Option& o : kOptions) {
        if (o.letter == arg[1]) option = &o;
      }
      if (option == nullptr) throw EUsage(std::string("invalid option -- '") + arg.substr(1, 1) + "'");
      shown = arg.substr(0, 2);
      if (arg.size() > 2) {
        // Short flags cannot be run together: in "-hV" the V would be a value for -h, which takes
        // none.
        if (option->value == nullptr) throw EUsage("option '" + shown + "' takes no value");
        // The rest of the argument is the value, so "-oarrow.kml" means the same as "-o
        // arrow.kml".
        value = arg.substr(2);
      }
    } else if (arg == "--") {
      // "--" ends the options, and since there are no plain arguments, nothing may follow it.
      if (i + 1 < args.size()) throw EUsage("unexpected argument '" + args[i + 1] + "'");
      break;
    } else {
      // The hint is for a position typed without quotes: of --at 33 54.0S the option takes "33",
      // and "54.0S" arrives here.
      throw EUsage("unexpected argument '" + arg +
                   "'; a position with blanks goes in quotes: --at \"33 54.0S 18 24.0E\"");
    }
    // A flag given twice is simply set again, unlike an option with a value, which may come only
    // once.
    if (option->flag != nullptr) {
      if (value) throw EUsage("option '" + shown + "' takes no value");
      options.*(option->flag) = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) throw EUsage("option '" + shown + "' needs a value");
      // The next argument is taken whatever it begins with, as negative numbers need: --bbox
      // -60,-30,0,60. So "--name --from" names the arrow "--from". Moving i on keeps the loop from
      // reading the value as an option.
      value = args[++i];
    }
    // An empty value counts too, as the test is whether the option was given, not what it holds.
    if (options.*(option->value)) throw EUsage("option '" + shown + "' is given twice");
    options.*(option->value) = value;
  }
  // Asked for help or version, the user need not give the options a job requires, so this comes
  // before the checks. The loop has gone through all arguments by then, so an unknown option is
  // still refused.
  if (options.help || options.version) return options;

  // A forecast: a field of arrows, each placed and sized from the field.
  const std::pair<const char*, bool> forecastOnly[] = {{"--list", options.list},
                                                       {"--field", options.field.has_value()},
                                                       {"--level", options.level.has_value()},
                                                       {"--time", options.time.has_value()},
                                                       {"--scale", options.scale.has_value()},
                                                       {"--spacing", options.spacing.has_value()},
                                                       {"--bbox", options.bbox.has_value()},
                                                       {"--min-speed", options.minSpeed.has_value()}};
  if (!options.grib) {
    // The first one given in the order of the list above is reported, not the first on the command
    // line.
    for (const auto& [option, given] : forecastOnly) {
      if (given) throw EUsage(std::string(option) + " is for a forecast: give its file with --grib");
    }
  } else {
    if (options.csv) throw EUsage("give a forecast (--grib) or a table (--csv), not both");
    if (options.at || options.lat || options.lon || options.heading || options.name) {
      throw EUsage(
          "--at, --lat, --lon, --heading and --name are for one arrow or a table; a forecast places, "
          "points and names its arrows itself");
    }
    if (options.from) {
      throw EUsage(
          "--from is for one arrow or a table: a forecast's components already say where the flow goes");
    }
    // --length is absent from the refusals above because a forecast may use it, as one length for
    // all arrows.
    if (options.scale && options.length) {
      throw EUsage("give --scale (a length for a speed) or --length (one length for every arrow), not both");
    }
    // Returns before the output checks, since a listing needs no file name; --field, --spacing and
    // the like are accepted beside it.
    if (options.list) {
      if (options.output)
        throw EUsage("--list prints what the forecast holds and writes no file: leave out -o");
      return options;
    }
    if (!options.output) throw EUsage("missing --output (-o)");
    const std::string& name = *options.output;
    if (IsPattern(name))
      throw EUsage("a forecast's arrows have no rows: name the file without {n} or {name}");
    // The format comes first, because {time} is required for OziExplorer files and refused for the
    // others: "wind-{time}.plt" and "wind.kml" pass, "wind.plt" and "wind-{time}.kml" do not.
    options.format = TrackFormatOf(PathFromUtf8(name));
    const bool perTime = name.find("{time}") != std::string::npos;
    if (options.format == tTrackFormat::Ozi && !perTime) {
      throw EUsage(
          "OziExplorer track files hold one forecast time each: name them with {time}, e.g. -o "
          "'wind-{time}.plt'");
    }
    if (options.format != tTrackFormat::Ozi && perTime) {
      throw EUsage("a " + FormatName(options.format) +
                   " file holds every time of the forecast: give its name without {time}");
    }
    return options;
  }

  // A table: its positions in its rows, and a file for every row or one
  // for all.
  if (options.csv) {
    if (options.at || options.lat || options.lon) {
      throw EUsage("--at, --lat and --lon are for one arrow; a table gives its positions in a column");
    }
    if (!options.output) throw EUsage("missing --output (-o)");
    const std::string& pattern = *options.output;
    options.format = TrackFormatOf(PathFromUtf8(pattern));
    // The same pairing as for a forecast, with {n} or {name} in place of {time}: "arrow-{n}.plt"
    // and "arrows.kml" pass, "arrow.plt" and "arrow-{n}.kml" do not.
    if (options.format == tTrackFormat::Ozi && !IsPattern(pattern)) {
      throw EUsage(
          "OziExplorer track files hold one arrow each: name them with {n} or {name}, e.g. -o "
          "'arrow-{n}.plt'");
    }
    if (options.format != tTrackFormat::Ozi && IsPattern(pattern)) {
      throw EUsage("a " + FormatName(options.format) +
                   " file holds all the table's arrows: give its name without {n} or {name}");
    }
    // A missing --heading or --length is no error here, as the table may have a column for it;
    // that is known only once the table is read.
    return options;
  }

  // One arrow: everything it needs given.
  if (!options.at && !(options.lat && options.lon)) {
    // No --at was given and at most one of the other two, so if either is there, its partner is
    // what is missing.
    throw EUsage(options.lat || options.lon ? "--lat and --lon go together"
                                            : "missing --at: where is the tip?");
  }
  // Also catches --at with just one of --lat and --lon, which the check above lets through.
  if (options.at && (options.lat || options.lon)) throw EUsage("give the tip by --at or by --lat and --lon");
  if (!options.heading) throw EUsage("missing --heading");
  if (!options.length) throw EUsage("missing --length");
  if (!options.output) throw EUsage("missing --output (-o)");
  if (IsPattern(*options.output))
    throw EUsage("one arrow goes into one file: give its name without {n} or {name}");
  // A single arrow can go into any of the formats, so nothing more depends on the choice here.
  options.format = TrackFormatOf(PathFromUtf8(*options.output));
  return options;
}

}  // namespace vanemark
