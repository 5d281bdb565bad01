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

}  // namespace
}  // namespace vanemark
