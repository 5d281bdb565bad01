// Writes the inputs of the batch benchmark: a table of arrows for
// vanemark-track, and the same arrows' direct geodesic problems, seven a
// row, as input lines for GeographicLib's GeodSolve.
//   make_track_table ROWS TABLE.csv PROBLEMS.txt
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "arrow/formats.h"

using namespace vanemark;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_track_table ROWS TABLE.csv PROBLEMS.txt\n");
    return 2;
  }
  const long rows = std::atol(argv[1]);
  std::FILE* table = std::fopen(argv[2], "w");
  std::FILE* problems = std::fopen(argv[3], "w");
  if (table == nullptr || problems == nullptr) {
    std::perror("make_track_table");
    return 1;
  }
  std::mt19937_64 rng(13);
  std::uniform_real_distribution<double> lat(-70, 70), lon(-180, 180), heading(0, 360), length(100, 20000);
  std::fprintf(table, "lat,lon,heading,length\n");
  for (long i = 0; i < rows; ++i) {
    char text[4][32];
    std::snprintf(text[0], sizeof text[0], "%.6f", lat(rng));
    std::snprintf(text[1], sizeof text[1], "%.6f", lon(rng));
    std::snprintf(text[2], sizeof text[2], "%.1f", heading(rng));
    std::snprintf(text[3], sizeof text[3], "%.0f", length(rng));
    std::fprintf(table, "%s,%s,%s,%s\n", text[0], text[1], text[2], text[3]);

    // The legs of the outline, each from where the one before ended.
    const long double H = std::strtod(text[2], nullptr);
    const long double L = std::strtod(text[3], nullptr);
    const auto legs = ArrowLegs(H, L);
    const auto points =
        ArrowOutlineDecimal({std::strtod(text[0], nullptr), std::strtod(text[1], nullptr)}, H, L, 0);
    for (size_t leg = 0; leg < legs.size(); ++leg) {
      std::fprintf(problems, "%.10Lf %.10Lf %.6Lf %.6Lf\n", points[leg].Lat, points[leg].Lon,
                   legs[leg].Azimuth, legs[leg].Distance);
    }
  }
  const bool ok = std::fclose(table) == 0 && std::fclose(problems) == 0;
  return ok ? 0 : 1;
}
