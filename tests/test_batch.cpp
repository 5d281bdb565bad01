// vanemark-track's tables (cli/batch.h), through the program as a user
// meets them: one file for all rows, a track file for each, bad rows, and
// long tables.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <chrono>
#include <string>
#include <vector>

#include "arrow/formats.h"
#include "track_tool_fixture.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

const char kTable[] =
    "name,position,heading,length\n"
    "Wind 1,33 54.0S 18 24.0E,45,2nm\n"
    "\"Wind, 2\",-34 18.5,90.5,1000\n"
    ",-33.5 18.25,180,500 m\n";

// The arrows of a table in one file: the same as the library's document of
// those arrows, whether the table comes from a file or standard input.
TEST_F(TrackTool, TableToOneFile) {
  TArrowDocument document(tTrackFormat::Kml, {}, {});
  std::string expected;
  document.Begin(expected);
  document.Add({.Tip = kCapePoint, .Heading = 45, .Length = 3704, .Name = "Wind 1"}, expected);
  document.Add({.Tip = {-34, 18.5L}, .Heading = 90.5L, .Length = 1000, .Name = "Wind, 2"}, expected);
  document.Add({.Tip = {-33.5L, 18.25L}, .Heading = 180, .Length = 500, .Name = "Arrow pointing 180\u00B0"},
               expected);
  document.End(expected);

  WriteTable("rows.csv", kTable);
  tResult r = Run({"--csv", Path("rows.csv"), "-o", Path("a.kml")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "a.kml"), expected);

  r = Run({"--csv", "-", "-o", Path("b.kml")}, kTable);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "b.kml"), expected);
}

// A bad row is reported as FILE:LINE: column NAME: what is wrong, and
// nothing is written: an earlier file stays as it was, and no temporary
// file is left.
TEST_F(TrackTool, BadRowsWriteNothing) {
  const std::string table = std::string(kTable) +
                            "Bad 1,33.9X 18.4,45,1\n"
                            "Bad 2,-33.9 18.4,north,1\n"
                            "\"Bad\n3\",-33.9 18.4,45,-1\n"
                            "Bad 4,-33.9 18.4,45,1,extra\n"
                            "Bad 5,99.00000\u00B0 N 018.40000\u00B0 E,45,1\n";
  WriteTable("rows.csv", table);
  WriteTable("a.geojson", "earlier");
  const tResult r = Run({"--csv", Path("rows.csv"), "-o", Path("a.geojson")});
  EXPECT_EQ(r.status, 1);
  const std::string csv = Path("rows.csv");
  EXPECT_EQ(r.err,
            "vanemark-track: " + csv + ":5: column position: Illegal character X in DMS string 33.9X\n" +
                "vanemark-track: " + csv +
                ":6: column heading: \"north\" is not a number of degrees: Illegal character o in DMS "
                "string orth\n" +
                "vanemark-track: " + csv +
                ":7: column length: \"-1\" is too short: a length must be more than 0\n" +
                "vanemark-track: " + csv + ":9: 5 fields, but the first row names 4 columns\n" +
                "vanemark-track: " + csv +
                ":10: column position: The arrow's tip latitude must lie between -90 and 90 degrees\n" +
                "vanemark-track: " + csv + ": 5 bad rows; nothing is written\n");
  EXPECT_EQ(ReadFile(dir_ / "a.geojson"), "earlier");
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"a.geojson", "rows.csv"}));

  const tResult none = Run({"--csv", Path("rows.csv"), "-o", Path("arrow-{n}.plt")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"a.geojson", "rows.csv"}));
}

// Every row's tip goes through the check of one arrow's tip before anything
// is written, in every format: a NaN, which GeographicLib's reader lets
// through, a sign against a hemisphere letter, a UTM band that does not fit,
// a word read as MGRS.
TEST_F(TrackTool, RowsAreCheckedAsOneArrowIs) {
  struct Row {
    const char* position;
    const char* message;
  } rows[] = {
      {"\"nan, 18\"", "The arrow's tip latitude must lie between -90 and 90 degrees"},
      {"NaN;18.4", "The arrow's tip latitude must lie between -90 and 90 degrees"},
      {"18E nan", "The arrow's tip latitude must lie between -90 and 90 degrees"},
      {"-33.9S 18.4E", "\"-33.9S\" has both a sign and a hemisphere letter: write 33.9S or -33.9"},
      {"33C 500000 4000000", "\"33C 500000 4000000\" is at 54.14810S 15.00000E, in latitude band F, not C"},
      {"bad",
       "\"bad\" is no position: as MGRS it names a square of 100 km, and a tip needs the digits "
       "that follow, e.g. 34HBH5958345888"},
  };
  std::string table = "name,position,heading,length\n";
  std::string expected;
  long line = 1;
  for (const Row& row : rows) {
    table += "A" + std::to_string(line) + "," + row.position + ",45,1000\n";
    expected += "vanemark-track: " + Path("rows.csv") + ":" + std::to_string(++line) +
                ": column position: " + row.message + "\n";
  }
  table += "Good,-33.9 18.4,45,1000\n";
  expected += "vanemark-track: " + Path("rows.csv") + ": " + std::to_string(std::size(rows)) +
              " bad rows; nothing is written\n";
  WriteTable("rows.csv", table);
  for (const char* output : {"{name}.plt", "a.kml", "a.gpx", "a.geojson"}) {
    SCOPED_TRACE(output);
    const tResult r = Run({"--csv", Path("rows.csv"), "-o", Path(output)});
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"rows.csv"}));
  }
  // A latitude and a longitude apart, the same.
  WriteTable("apart.csv", "lat,lon,heading,length\n-33.9S,18.4,45,1000\n");
  const tResult apart = Run({"--csv", Path("apart.csv"), "-o", Path("a.kml")});
  EXPECT_EQ(apart.status, kExitBadInput);
  EXPECT_EQ(apart.err,
            "vanemark-track: " + Path("apart.csv") +
                ":2: column lat: \"-33.9S\" has both a sign and a hemisphere letter: write 33.9S or "
                "-33.9\nvanemark-track: " +
                Path("apart.csv") + ": 1 bad row; nothing is written\n");
}

TEST_F(TrackTool, TableToTrackFiles) {
  WriteTable("rows.csv", kTable);
  WriteTable(".vanemark-0123456789abcdef.tmp", "left by a killed writer");  // removed, as by any write
  const tResult r = Run({"--csv", Path("rows.csv"), "-o", Path("{n} {name}.plt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "vanemark-track: an OziExplorer track file takes whole degrees: headings were rounded\n");
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"1 Wind 1.plt", "2 Wind, 2.plt",
                                                           "3 Arrow pointing 180\u00B0.plt", "rows.csv"}));
  EXPECT_NE(ReadFile(dir_ / "2 Wind, 2.plt").find("0,1,255,Wind| 2"), std::string::npos);

  // Without {n} or {name} every row would overwrite the one before.
  const tResult same = Run({"--csv", Path("rows.csv"), "-o", Path("arrow.plt")});
  EXPECT_EQ(same.status, 1);
  EXPECT_NE(same.err.find("name them with {n} or {name}"), std::string::npos) << same.err;
  WriteTable("twice.csv", "name,position,heading,length\nA,1 1,1,1\nA,2 2,2,2\n");
  const tResult twice = Run({"--csv", Path("twice.csv"), "-o", Path("{name}.plt")});
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err, "vanemark-track: " + Path("twice.csv") +
                           ":3: column name: the name gives the same file as an earlier row, " +
                           Path("A.plt") + "\nvanemark-track: " + Path("twice.csv") +
                           ": 1 bad row; nothing is written\n");
  EXPECT_FALSE(fs::exists(dir_ / "A.plt"));
}

// A table is never replaced by what is made of it: an output that is the
// table itself, by its own name, through a symbolic link, or as a row's
// file, is refused before anything is written, and the table stays.
TEST_F(TrackTool, OutputThatIsTheTable) {
  const std::string rows = "name,position,heading,length\nrows,-33.9 18.4,45,1000\n";
  WriteTable("t.json", rows);  // a table whose name asks for GeoJSON
  WriteTable("rows.csv", rows);
  WriteTable("1.csv", rows);
  const std::string refused = ": write the arrows to another file\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"its own name",
       {"--csv", Path("t.json"), "-o", Path("t.json")},
       "vanemark-track: --output " + Path("t.json") + " is the table that --csv reads" + refused},
      {"another way to the same name",
       {"--csv", Path("t.json"), "-o", (dir_ / "." / "t.json").string()},
       "vanemark-track: --output " + (dir_ / "." / "t.json").string() + " is the table that --csv reads" +
           refused},
#ifndef _WIN32
      {"a symbolic link",
       {"--csv", Path("t.json"), "-o", Path("link.json")},
       "vanemark-track: --output " + Path("link.json") + " is the table that --csv reads" + refused},
#endif
      {"a row's {name}",
       {"--csv", Path("rows.csv"), "-o", Path("{name}.csv")},
       "vanemark-track: " + Path("rows.csv") + ":2: column name: the name gives the table being read, " +
           Path("rows.csv") + "\nvanemark-track: " + Path("rows.csv") + ": 1 bad row; nothing is written\n"},
      {"a row's {n}",
       {"--csv", Path("1.csv"), "-o", Path("{n}.csv")},
       "vanemark-track: " + Path("1.csv") + ":2: the row's file is the table being read, " + Path("1.csv") +
           "\nvanemark-track: " + Path("1.csv") + ": 1 bad row; nothing is written\n"},
  };
#ifndef _WIN32
  fs::create_symlink("t.json", dir_ / "link.json");
#endif
  const std::vector<std::string> entries = FolderEntries(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tResult r = Run(c.args);
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(FolderEntries(dir_), entries);
    for (const char* table : {"t.json", "rows.csv", "1.csv"})
      EXPECT_EQ(ReadFile(dir_ / table), rows) << table;
  }
}

// A name too long for the file system is found while the rows are
// checked, before the files of the rows above it are written.
TEST_F(TrackTool, NameTooLongForTheFileSystem) {
  const std::string longName(300, 'a');  // file names are at most 255 bytes
  WriteTable("rows.csv",
             "name,position,heading,length\nA,-33.9 18.4,45,1000\n" + longName + ",-33.9 18.4,45,1000\n");
  const tResult named = Run({"--csv", Path("rows.csv"), "-o", Path("{name}.plt")});
  EXPECT_EQ(named.status, kExitBadInput);
  EXPECT_EQ(named.err, "vanemark-track: " + Path("rows.csv") +
                           ":3: column name: the name gives a file name too long for the file system, " +
                           Path("") + longName + ".plt\nvanemark-track: " + Path("rows.csv") +
                           ": 1 bad row; nothing is written\n");
  const tResult numbered = Run({"--csv", Path("rows.csv"), "-o", Path("") + longName + "{n}.plt"});
  EXPECT_EQ(numbered.status, kExitBadInput);
  EXPECT_EQ(numbered.err, "vanemark-track: " + Path("rows.csv") +
                              ":2: the row's file name is too long for the file system, " + Path("") +
                              longName + "1.plt\nvanemark-track: " + Path("rows.csv") +
                              ":3: the row's file name is too long "
                              "for the file system, " +
                              Path("") + longName + "2.plt\nvanemark-track: " + Path("rows.csv") +
                              ": 2 bad rows; nothing is written\n");
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"rows.csv"});
}

// What Windows takes for a device, a name's end or one file is a plain
// name here (tests/win32/track_names_test.sh runs the same table on
// Windows): written as it is, without a word.
TEST_F(TrackTool, NamesStayAsTheyAreOffWindows) {
  WriteTable("rows.csv",
             "name,position,heading,length\nCON,-33.9 18.4,45,1000\nnul.txt,-33.9 18.5,90,1000\n"
             "B,-33.9 18.6,135,1000\nb,-33.9 18.7,180,1000\n");
  const tResult named = Run({"--csv", Path("rows.csv"), "-o", Path("{name}.plt")});
  EXPECT_EQ(named.status, kExitWritten);
  EXPECT_EQ(named.err, "");
  const tResult numbered = Run({"--csv", Path("rows.csv"), "-o", Path("{n}.plt.")});
  EXPECT_EQ(numbered.status, kExitWritten);
  EXPECT_EQ(numbered.err, "");
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"1.plt.", "2.plt.", "3.plt.", "4.plt.", "B.plt",
                                                           "CON.plt", "b.plt", "nul.txt.plt", "rows.csv"}));
}

// A track file that cannot be written stops the batch: the files written
// before it stay, and the message says how many.
TEST_F(TrackTool, TrackFileThatCannotBeWrittenStopsTheBatch) {
  WriteTable("rows.csv", kTable);
  fs::create_directory(dir_ / "2.plt");
  const tResult r = Run({"--csv", Path("rows.csv"), "-o", Path("{n}.plt")});
  EXPECT_EQ(r.status, kExitNotWritten);
  EXPECT_EQ(r.err,
            "vanemark-track: an OziExplorer track file takes whole degrees: headings were rounded\n"
            "vanemark-track: Cannot write file \"" +
                Path("2.plt") +
                "\": Is a directory\n"
                "vanemark-track: 1 of 3 track files were written, and stay; the other 2 were not\n");
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"1.plt", "2.plt", "rows.csv"}));
}

#ifndef _WIN32
// A long table of track files goes through with a few files open however
// many rows it has (the tables run under a limit of 64 open files): every
// row is checked before any file is written, then the files are written one
// at a time. A bad last row writes nothing, read from a file or from
// standard input.
TEST_F(TrackTool, LongTablesOfTrackFilesKeepFewFilesOpen) {
  const auto table = [](int rows) {
    std::string text = "position,heading,length\n";
    for (int i = 1; i <= rows; ++i) text += "\"-33.9 18.4\"," + std::to_string(i % 360) + ",100\n";
    return text;
  };
  const std::string badLast = table(20000) + "\"-33.9 18.4\",45,1 yd\n";
  WriteTable("bad.csv", badLast);
  WriteTable("good.csv", table(2000));
  fs::create_directory(dir_ / "out");
  const std::string pattern = (dir_ / "out" / "a{n}.plt").string();
  const ChildResult result = RunInChild(
      [&] {
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("no limit on open files");
    std::string text;
    const auto run = [&](const char* name, std::vector<std::string> args, const std::string& input) {
      const tResult r = Run(args, input);
      size_t files = 0;
      for (auto it = fs::directory_iterator(dir_ / "out"); it != fs::directory_iterator(); ++it) ++files;
      text += std::string(name) + ": status " + std::to_string(r.status) + ", " + std::to_string(files) +
              " files; " + r.err;
    };
    run("bad last row", {"--csv", Path("bad.csv"), "-o", pattern}, "");
    run("bad last row from standard input", {"--csv", "-", "-o", pattern}, badLast);
    run("good rows", {"--csv", Path("good.csv"), "-o", pattern}, "");
    return text;
      },
      std::chrono::seconds(240));
  ASSERT_TRUE(result.finished) << result.failure;
  const std::string badRow = ":20002: column length: unit \"yd\" is not one of m, km, nm, mi, ft\n";
  EXPECT_EQ(result.text, "bad last row: status 1, 0 files; vanemark-track: " + Path("bad.csv") + badRow +
                             "vanemark-track: " + Path("bad.csv") + ": 1 bad row; nothing is written\n" +
                             "bad last row from standard input: status 1, 0 files; vanemark-track: (standard "
                             "input)" +
                             badRow + "vanemark-track: (standard input): 1 bad row; nothing is written\n" +
                             "good rows: status 0, 2000 files; ");
  EXPECT_EQ(ReadFile(dir_ / "out" / "a2000.plt").substr(0, 42),
            "OziExplorer Track Point File Version 2.1\r\n");
}
#endif

}  // namespace
}  // namespace vanemark
