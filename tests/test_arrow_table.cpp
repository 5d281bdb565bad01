// A CSV table's columns as arrows (cli/arrow_table.h), through the program
// as a user meets them: the columns the options stand in for, and the
// header rows that name no usable columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "track_tool_fixture.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

// Columns the options stand in for, lat and lon apart, semicolons and
// decimal commas as spreadsheets set for them write.
TEST_F(TrackTool, OptionsStandInForColumns) {
  WriteTable("rows.csv", "Lat;Lon;Heading\n-33,9;18,4;225\n-34;18,5;\n");
  const tResult r = Run(
      {"--csv", Path("rows.csv"), "--heading", "0", "--from", "--length", "2nm", "-o", Path("a.geojson")});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string file = ReadFile(dir_ / "a.geojson");
  EXPECT_NE(file.find("\"tip_lat\":-33.9,\"tip_lon\":18.4,\"heading\":45,\"length\":3704"), std::string::npos)
      << file;
  EXPECT_NE(file.find("\"tip_lat\":-34,\"tip_lon\":18.5,\"heading\":180,\"length\":3704"), std::string::npos)
      << file;
}

TEST_F(TrackTool, TableHeaderProblems) {
  struct Case {
    const char* table;
    std::string err;
  } cases[] = {
      {"", ":1: no header row naming the columns"},
      {"name,heading,length\n", ":1: no column position, or lat and lon, for the arrows' tips"},
      {"position,lat,lon,heading,length\n",
       ":1: give positions in one column, position, or in two, lat and lon; not both"},
      {"position,length\n", ":1: no column heading, and no --heading for all rows"},
      {"position,heading,heading,length\n", ":1: two columns named heading"},
  };
  for (const Case& c : cases) {
    WriteTable("t.csv", c.table);
    const tResult r = Run({"--csv", Path("t.csv"), "-o", Path("a.gpx")});
    EXPECT_EQ(r.status, 1) << c.table;
    EXPECT_EQ(r.err, "vanemark-track: " + Path("t.csv") + c.err + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "a.gpx"));
  }
}

// A cell of more than 64 KiB is a bad row, whatever its column, and the
// reader keeps no more of it: no name or position is that long.
TEST_F(TrackTool, CellTooLong) {
  WriteTable("t.csv", "position,heading,length,name,notes\n-33.9 18.4,45,1000," + std::string(70000, 'n') +
                          ",\n\"" + std::string(2 << 20, ' ') + "\",45,1000,A,\n-33.9 18.4,45,1000,B," +
                          std::string(65536, 'x') + "\n");
  const tResult r = Run({"--csv", Path("t.csv"), "-o", Path("a.kml")});
  EXPECT_EQ(r.status, kExitBadInput);
  EXPECT_EQ(r.err, "vanemark-track: " + Path("t.csv") +
                       ":2: column name: 70000 bytes: a cell is at most 65536 bytes long\nvanemark-track: " +
                       Path("t.csv") +
                       ":3: column position: 2097152 bytes: a cell is at most 65536 bytes long\n" +
                       "vanemark-track: " + Path("t.csv") + ": 2 bad rows; nothing is written\n");
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"t.csv"});
}

// A header and no rows, or only empty lines below it, makes no arrow: it
// says so, and writes nothing, for one file or a file for each row, from
// a file or from standard input.
TEST_F(TrackTool, TableWithoutRows) {
  for (const char* table : {"position,heading,length\n", "position,heading,length\r\n\n\r\n"}) {
    WriteTable("t.csv", table);
    for (const char* output : {"a.geojson", "{n}.plt"}) {
      SCOPED_TRACE(std::string(table) + " to " + output);
      const tResult file = Run({"--csv", Path("t.csv"), "-o", Path(output)});
      EXPECT_EQ(file.status, kExitBadInput);
      EXPECT_EQ(file.err,
                "vanemark-track: " + Path("t.csv") + ": no rows below the header; nothing is written\n");
      const tResult in = Run({"--csv", "-", "-o", Path(output)}, table);
      EXPECT_EQ(in.status, kExitBadInput);
      EXPECT_EQ(in.err, "vanemark-track: (standard input): no rows below the header; nothing is written\n");
      EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"t.csv"});
    }
  }
}

}  // namespace
}  // namespace vanemark
