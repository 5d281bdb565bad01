// The floors that vanemark-track's whole runs are measured against in
// bench.sh: the same arrows' outlines (ArrowOutlineDecimal) computed in one
// thread, in this process, with nothing read or written while timed.
//
//   field_floor rules RULES          writes grib_filter's rules for the global
//                                    field below: a 10u and a 10v message
//   field_floor field                the outlines of that field's arrows at
//                                    every point (--spacing 0)
//   field_floor table TABLE.csv      the outlines of the table's arrows, read
//                                    as vanemark-track --csv reads them
//
// The last two print the seconds taken by the outlines alone.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "arrow/outline.h"
#include "cli/arrow_table.h"
#include "cli/options.h"
#include "field/field_arrows.h"

using namespace vanemark;

namespace {

// A 0.25 degree global grid as forecasts have it: rows from 90 N to 90 S,
// each from 0 E eastward (1,038,240 points).
constexpr int kColumns = 1440, kRows = 721;
constexpr double kStep = 0.25;

double Latitude(int row) { return 90 - row * kStep; }
double Longitude(int column) { return column * kStep; }  // as the file holds it, 0 up to 360

// The wind at a point, m/s, to the two decimals the file keeps: the text
// that goes into the rules, and its value as the field in memory has it.
std::string Text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::strcmp(text, "-0.00") == 0 ? "0.00" : text;
}
std::string EastText(int row, int column) {
  const double rad = std::numbers::pi / 180;
  return Text(12 * std::cos(Latitude(row) * rad) * std::sin(3 * Longitude(column) * rad) + 3);
}
std::string NorthText(int row, int column) {
  const double rad = std::numbers::pi / 180;
  return Text(9 * std::sin(2 * Latitude(row) * rad) * std::cos(2 * Longitude(column) * rad));
}

int WriteRules(const char* path) {
  std::FILE* rules = std::fopen(path, "w");
  if (rules == nullptr) {
    std::perror(path);
    return 1;
  }
  std::fprintf(rules,
               "set Ni=%d;\nset Nj=%d;\n"
               "set latitudeOfFirstGridPointInDegrees=90;\nset longitudeOfFirstGridPointInDegrees=0;\n"
               "set latitudeOfLastGridPointInDegrees=-90;\nset longitudeOfLastGridPointInDegrees=359.75;\n"
               "set iDirectionIncrementInDegrees=0.25;\nset jDirectionIncrementInDegrees=0.25;\n"
               // Packed to the hundredth, so that the file holds the texts' values.
               "set decimalScaleFactor=2;\n",
               kColumns, kRows);
  for (const char* name : {"10u", "10v"}) {
    std::fprintf(rules, "set shortName=\"%s\";\nset values={", name);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const std::string value = name[2] == 'u' ? EastText(row, column) : NorthText(row, column);
        std::fprintf(rules, "%s%s", row + column == 0 ? "" : ",", value.c_str());
      }
      std::fputc('\n', rules);
    }
    std::fprintf(rules, "};\nwrite;\n");
  }
  return std::fclose(rules) == 0 ? 0 : 1;
}

// The seconds that the outlines of `arrows` take, one after the other.
struct tArrow {
  tPosition Tip;
  long double Heading, Length;
};
double OutlineSeconds(const std::vector<tArrow>& arrows) {
  long double sum = 0;  // every outline is used, so none is left out
  const auto start = std::chrono::steady_clock::now();
  for (const tArrow& a : arrows) {
    const auto outline = ArrowOutlineDecimal(a.Tip, a.Heading, a.Length, 0);
    sum += outline[4].Lat + outline[7].Lon;
  }
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  if (!std::isfinite(sum)) std::fprintf(stderr, "field_floor: an outline is not finite\n");
  return taken.count();
}

int FieldFloor() {
  tVectorField field;
  field.Source = "global.grb";
  field.UName = "10u";
  field.VName = "10v";
  field.Level = "10m";
  field.Ni = kColumns;
  field.Nj = kRows;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      field.Lat.push_back(Latitude(row));
      field.Lon.push_back(std::remainder(Longitude(column), 360.0));
      field.East.push_back(std::stod(EastText(row, column)));
      field.North.push_back(std::stod(NorthText(row, column)));
    }
  }
  tFieldArrowOptions options;
  options.Spacing = 0;
  const tFieldPlan plan = PlanFieldArrows(field, options);
  std::vector<tArrow> arrows;
  tFieldArrow arrow;
  for (std::size_t point : plan.Points) {
    if (FieldArrowAt(field, plan, point, arrow)) arrows.push_back({arrow.Tip, arrow.Heading, arrow.Length});
  }
  std::printf("%.3f\n", OutlineSeconds(arrows));
  return 0;
}

int TableFloor(const char* path) {
  std::FILE* in = std::fopen(path, "r");
  if (in == nullptr) {
    std::perror(path);
    return 1;
  }
  tTrackToolOptions options;
  options.csv = path;
  options.output = "floor.geojson";
  options.format = tTrackFormat::GeoJson;
  TTable table(in, path, options);
  std::vector<tArrow> arrows;
  tRow row;
  std::string error;
  for (TTable::tRead read; (read = table.Next(row, error)) != TTable::kEnd;) {
    if (read != TTable::kGood) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    arrows.push_back({row.arrow.Tip, row.arrow.Heading, row.arrow.Length});
  }
  std::fclose(in);
  std::printf("%.3f\n", OutlineSeconds(arrows));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "rules" && argc == 3) return WriteRules(argv[2]);
  if (what == "field" && argc == 2) return FieldFloor();
  if (what == "table" && argc == 3) return TableFloor(argv[2]);
  std::fprintf(stderr, "usage: field_floor rules RULES | field | table TABLE.csv\n");
  return 2;
}
