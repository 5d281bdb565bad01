// Writes starting inputs for the fuzzers from what our own writers produce.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>

#include "geo/coordinate_text.h"
#include "settings/settings.h"
#include "support/samples.h"

using namespace vanemark;
namespace fs = std::filesystem;

namespace {

template <typename T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

void Seed(const fs::path& folder, int n, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / ("seed" + std::to_string(n)), std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path root = argv[1];
  int n = 0;
  for (double value : {5.5, -33.9, 18.4, -179.99999, 0.0, 5.99999999, 89.999999, 0.015625}) {
    for (int32_t axis : {1, 2}) {
      Seed(root / "parse", n++, FormatDD(axis, value));
      Seed(root / "parse", n++, FormatDMM(axis, value));
      Seed(root / "parse", n++, FormatDMS(axis, value));
    }
  }
  Seed(root / "parse", n++, "  \xB0   .     '  ");

  // A double and an axis code, as the coordinate text target takes them.
  const double inf = std::numeric_limits<double>::infinity();
  n = 0;
  for (double value : {5.5, -33.9, 18.4, -179.99999, 0.0, -0.0, 5.99999999, 0.015625, 5e-324, 1e300, -0x1p63,
                       std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
    for (int32_t axis : {1, 2, 7}) Seed(root / "coordtext", n++, Bytes(value) + Bytes(axis));
  }

  // The callback's arguments in order, the event name last.
  n = 0;
  for (const auto& [lat, lon] : {std::pair{-33.9, 18.4}, {90.0, -180.0}, {90.5, 0.0}, {0.0, inf}}) {
    for (const char* event : {"map_dblclick", "map_click"}) {
      Seed(root / "click", n++,
           Bytes(int32_t{11}) + Bytes(int32_t{22}) + Bytes(lat) + Bytes(lon) + Bytes(uint32_t{7}) +
               std::string(16, '\x01') + event);
    }
  }

  const auto record = EncodeConfig(SampleConfig());
  Seed(root / "settings", 0, std::string(reinterpret_cast<const char*>(record.data()), record.size()));

  const std::string header("\xFF\x00\x00\x00\x00\x00\x00\x00\x2D\x00\x00\x00\xE8\x03\x00\x00", 16);
  Seed(root / "trackline", 0, header + "Arrow pointing 45\xB0");
  Seed(root / "trackline", 1, header + "a,b,c");
  Seed(root / "trackline", 2, header + std::string(40, 'x'));
  return 0;
}
