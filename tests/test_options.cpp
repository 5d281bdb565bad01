// vanemark-track's options (cli/options.h) as a user meets them: the usage
// errors, an option's text that is wrong, and the help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "track_tool_fixture.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

// Runs the whole tool once per case and compares its exit status and its complete error text. A
// wrong option or value gives status 1; a file that cannot be written, as in the missing folder
// no, gives 2. The ambiguous --l fits --lat, --lon and --length alike.
TEST_F(TrackTool, ExitStatusAndMessages) {
  const std::string out = Path("out.kml");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    // A std::string, not a plain pointer, because the missing folder's message is put together at
    // run time from the test's own path.
    std::string err;
  } cases[] = {
      {"unknown option",
       {"--colour=red"},
       1,
       "vanemark-track: unrecognized option '--colour=red'\nTry 'vanemark-track --help' for more "
       "information.\n"},
      {"position not quoted",
       {"--at", "-33.9", "18.4"},
       1,
       "vanemark-track: unexpected argument '18.4'; a position with blanks goes in quotes: --at \"33 54.0S "
       "18 "
       "24.0E\"\nTry 'vanemark-track --help' for more information.\n"},
      {"missing heading",
       {"--at", "1 1", "--length", "1", "-o", out},
       1,
       "vanemark-track: missing --heading\nTry 'vanemark-track --help' for more information.\n"},
      {"ambiguous abbreviation",
       {"--l", "1"},
       1,
       "vanemark-track: option '--l' is ambiguous\nTry 'vanemark-track --help' for more information.\n"},
      {"bad position",
       {"--at", "33.9X 18.4", "--heading", "1", "--length", "1", "-o", out},
       1,
       "vanemark-track: --at: Illegal character X in DMS string 33.9X\n"},
      {"a NaN tip, as the table's rows",
       {"--at", "nan, 18", "--heading", "1", "--length", "1", "-o", out},
       1,
       "vanemark-track: --at: The arrow's tip latitude must lie between -90 and 90 degrees\n"},
      {"a sign against a hemisphere letter",
       {"--lat", "-33.9S", "--lon", "18.4", "--heading", "1", "--length", "1", "-o", out},
       1,
       "vanemark-track: --lat: \"-33.9S\" has both a sign and a hemisphere letter: write 33.9S or -33.9\n"},
      {"a pattern where one file is written, for a table",
       {"--csv", Path("rows.csv"), "-o", Path("{name}.kml")},
       1,
       "vanemark-track: a KML file holds all the table's arrows: give its name without {n} or {name}\nTry "
       "'vanemark-track --help' for more information.\n"},
      {"a pattern where one file is written, for one arrow",
       {"--at", "1 1", "--heading", "1", "--length", "1", "-o", Path("arrow-{n}.plt")},
       1,
       "vanemark-track: one arrow goes into one file: give its name without {n} or {name}\nTry "
       "'vanemark-track --help' for more information.\n"},
      {"bad length",
       {"--at", "1 1", "--heading", "1", "--length", "2 yd", "-o", out},
       1,
       "vanemark-track: --length: unit \"yd\" is not one of m, km, nm, mi, ft\n"},
      {"under a metre for a track file",
       {"--at", "1 1", "--heading", "1", "--length", "0.3", "-o", Path("a.plt")},
       1,
       "vanemark-track: --length: \"0.3\" is too short: at least 1 m\n"},
      {"folder missing",
       {"--at", "1 1", "--heading", "1", "--length", "1", "-o", Path("no/a.kml")},
       2,
       "vanemark-track: Cannot write file \"" + Path("no/a.kml") + "\": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const tResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.name;
    // The whole text is compared, so the hint to try --help counts as well: it follows errors in
    // how options are combined or spelt, such as --colour=red, but not a value that cannot be
    // read, such as the length "2 yd".
    EXPECT_EQ(r.err, c.err) << c.name;
    // A failed run must leave no file behind, not even an empty one. The cases share this folder,
    // so a leftover would fail the later cases as well.
    EXPECT_TRUE(fs::is_empty(dir_)) << c.name;
  }
  const tResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  // The equals sign is part of the text looked for: the help must show these options as taking a
  // value. "Exit status" is no option but the part of the help that explains the codes.
  for (const char* option : {"--at=", "--lat=", "--lon=", "--heading=", "--from", "--length=", "--name=",
                             "--output=", "--csv=", "--help", "--version", "Exit status"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

#ifndef _WIN32
// --help and --version that cannot be written are a failed write, as for
// a file: exit status 2, and the system's reason.
TEST_F(TrackTool, StandardOutputThatCannotBeWritten) {
  for (const char* option : {"--help", "--version"}) {
    // On Linux this device opens normally and refuses what is written to it for lack of space. As
    // stdio buffers output, the refusal may come only at the flush, so the tool has to flush and
    // check before it returns; the fclose below comes after the status is already taken.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // Errors go to a temporary file so that the message can be read back once the run is over.
    std::FILE* err = std::tmpfile();
    const int status = RunTrackTool({option}, {.in = stdin, .out = full, .err = err});
    std::fclose(full);
    // Goes back to the start, which C also requires between writing a stream and reading it.
    std::rewind(err);
    char text[256] = {};
    // Reads at most 255 characters, well over the expected message; a longer text would be cut
    // there and still fail the comparison.
    const size_t size = std::fread(text, 1, sizeof text - 1, err);
    std::fclose(err);
    EXPECT_EQ(status, kExitNotWritten) << option;
    EXPECT_EQ(std::string(text, size),
              "vanemark-track: cannot write to standard output: No space left on device\n")
        << option;
  }
}
#endif

}  // namespace
}  // namespace vanemark

namespace vanemark {
namespace {

// A forecast's options: what goes with --grib, and what does not.
TEST(ParseOptions, Forecast) {
  // Only the parser runs here, so the cases are about which options go together. The file's kind
  // decides about {time}: wind.kml holds all times and must not have it, while a .plt holds one
  // time and must, as in wind-{time}.plt. --list stands without -o and is refused with it.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"every time in one KML file", {"--grib", "f.grib", "-o", "wind.kml"}, nullptr},
      {"a track file a time", {"--grib", "f.grib", "--scale", "10kn=20km", "-o", "wind-{time}.plt"}, nullptr},
      {"list writes nothing", {"--grib", "f.grib", "--list"}, nullptr},
      {"list with a file",
       {"--grib", "f.grib", "--list", "-o", "a.kml"},
       "--list prints what the forecast holds and writes no file: leave out -o"},
      {"no output", {"--grib", "f.grib"}, "missing --output (-o)"},
      {"from",
       {"--grib", "f.grib", "--from", "-o", "a.kml"},
       "--from is for one arrow or a table: a forecast's components already say where the flow goes"},
      {"a heading",
       {"--grib", "f.grib", "--heading", "4", "-o", "a.kml"},
       "--at, --lat, --lon, --heading and --name are for one arrow or a table; a forecast places, points and "
       "names its arrows itself"},
      {"a table too",
       {"--grib", "f.grib", "--csv", "t.csv", "-o", "a.kml"},
       "give a forecast (--grib) or a table (--csv), not both"},
      {"scale and length",
       {"--grib", "f.grib", "--scale", "1kn=1km", "--length", "5km", "-o", "a.kml"},
       "give --scale (a length for a speed) or --length (one length for every arrow), not both"},
      {"track files without {time}",
       {"--grib", "f.grib", "-o", "wind.plt"},
       "OziExplorer track files hold one forecast time each: name them with {time}, e.g. -o "
       "'wind-{time}.plt'"},
      {"one KML file with {time}",
       {"--grib", "f.grib", "-o", "wind-{time}.kml"},
       "a KML file holds every time of the forecast: give its name without {time}"},
      {"rows",
       {"--grib", "f.grib", "-o", "wind-{n}.plt"},
       "a forecast's arrows have no rows: name the file without {n} or {name}"},
      {"spacing without a forecast",
       {"--csv", "t.csv", "--spacing", "50km", "-o", "a.kml"},
       "--spacing is for a forecast: give its file with --grib"},
      {"list without a forecast", {"--list"}, "--list is for a forecast: give its file with --grib"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.error == nullptr) {
      EXPECT_NO_THROW(ParseOptions(c.args));
      continue;
    }
    try {
      ParseOptions(c.args);
      // Reached only when nothing was thrown; it records the failure and the loop goes on with the
      // next case.
      ADD_FAILURE() << "accepted";
    } catch (const EUsage& e) {
      // The exception carries the bare message, without the program's name in front or the --help
      // hint behind, which the tool's error output shows around it. An exception of another type
      // is not caught here and fails the test.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  // No option names the format: it follows from the output name's ending, here .geojson.
  EXPECT_EQ(ParseOptions({"--grib", "f.grib", "-o", "w.geojson"}).format, tTrackFormat::GeoJson);
  // The speed is kept as the text typed, unit included, and is set here because the option was
  // given. The forecast's name is a plain f, so its ending does not matter to the parser.
  EXPECT_EQ(*ParseOptions({"--grib", "f", "--min-speed", "1kn", "-o", "w.gpx"}).minSpeed, "1kn");
}

}  // namespace
}  // namespace vanemark
