// Prints every bit of the positions the geodesy computes for a table of
// arrows and direct problems, one line each; or, given the listing another
// build printed, compares its own values with it. The track files round
// positions to a few decimals, so two builds can write the same files and
// still compute different numbers: this is where a change in the arithmetic
// (x87 against SSE2, or a different maths library) shows.
//
//   outline_bits              print the listing
//   outline_bits LISTING      compare; exit 1 if a value is further than
//                             kUlps units in the last place of a double
//                             (of at least one degree)
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "arrow/outline.h"
#include "geo/vincenty.h"

using namespace vanemark;

namespace {

// Different maths libraries may round a sine or an arc tangent differently
// in the last place; more than this is a change in the arithmetic itself.
constexpr long double kUlps = 4;

std::vector<long double> Values() {
  const long double lats[] = {-89.5L, -60.25L, -33.9L, -0.001L, 0, 12.345678L, 47.5L, 71.123L, 89.9L};
  const int32_t headings[] = {0, 1, 45, 89, 90, 135, 179, 180, 269, 359};
  const int32_t lengths[] = {1, 250, 1000, 12345, 99999, -2500};
  std::vector<long double> values;
  for (long double lat : lats) {
    for (int32_t heading : headings) {
      for (int32_t length : lengths) {
        const tPosition tip{lat, 18.4L + lat / 3};
        for (const tPosition& p : ArrowOutline(tip, heading, length, 0)) {
          values.push_back(p.Lat);
          values.push_back(p.Lon);
        }
        tDirect direct;
        direct.Ellipsoid = heading % 27;
        direct.StartPos = tip;
        direct.Azimuth = heading + 0.3L;
        direct.Distance = length * 7.77L;
        VincentyDirect(direct);
        values.push_back(direct.EndPos.Lat);
        values.push_back(direct.EndPos.Lon);
      }
    }
  }
  return values;
}

// The ten bytes of the x87 extended format, most significant first.
std::string Hex(long double value) {
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  std::string text;
  char two[3];
  for (int i = 9; i >= 0; --i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    text += two;
  }
  return text;
}

bool FromHex(const std::string& text, long double& value) {
  if (text.size() != 20) return false;
  unsigned char bytes[sizeof(long double)] = {};
  for (int i = 0; i < 10; ++i) {
    unsigned int byte = 0;
    if (std::sscanf(text.c_str() + 2 * (9 - i), "%2x", &byte) != 1) return false;
    bytes[i] = static_cast<unsigned char>(byte);
  }
  std::memcpy(&value, bytes, sizeof value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  static_assert(std::numeric_limits<long double>::digits == 64, "long double is the x87 80-bit format");
  const std::vector<long double> values = Values();
  if (argc == 1) {
    for (size_t i = 0; i < values.size(); i += 2)
      std::printf("%s %s\n", Hex(values[i]).c_str(), Hex(values[i + 1]).c_str());
    return 0;
  }
  std::ifstream listing(argv[1]);
  std::vector<long double> reference;
  std::string word;
  long double value = 0;
  while (listing >> word) {
    if (!FromHex(word, value)) {
      std::fprintf(stderr, "%s: not a listing of ours: '%s'\n", argv[1], word.c_str());
      return 2;
    }
    reference.push_back(value);
  }
  if (reference.size() != values.size()) {
    std::fprintf(stderr, "%s holds %lu values, this build computes %lu\n", argv[1],
                 static_cast<unsigned long>(reference.size()), static_cast<unsigned long>(values.size()));
    return 1;
  }
  size_t differ = 0;
  size_t beyond = 0;
  long double worst = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == reference[i]) continue;
    ++differ;
    // Near zero a unit in the last place is no measure of a position: below
    // one degree, count in the units of one degree.
    const long double ulp = std::ldexp(1.0L, std::ilogb(std::fmax(std::fabs(reference[i]), 1.0L)) - 52);
    const long double ulps = std::fabs(values[i] - reference[i]) / ulp;
    if (!(ulps <= worst)) worst = ulps;
    if (!(ulps <= kUlps)) ++beyond;
  }
  std::printf("%lu of %lu values differ from %s, the furthest by %.1f units in the last place of a double\n",
              static_cast<unsigned long>(differ), static_cast<unsigned long>(values.size()), argv[1],
              static_cast<double>(worst));
  if (beyond > 0) {
    std::printf("FAIL: %lu values are further than %.0f units\n", static_cast<unsigned long>(beyond),
                static_cast<double>(kUlps));
    return 1;
  }
  return 0;
}
