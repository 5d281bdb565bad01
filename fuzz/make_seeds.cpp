// Writes starting inputs for the fuzzers from what our own writers produce.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "geo/ds02geo.h"
#include "settings/settings.h"
#include "support/samples.h"

using namespace vanemark;
namespace fs = std::filesystem;

namespace {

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

  const auto record = EncodeConfig(SampleConfig());
  Seed(root / "settings", 0, std::string(reinterpret_cast<const char*>(record.data()), record.size()));

  const std::string header("\xFF\x00\x00\x00\x00\x00\x00\x00\x2D\x00\x00\x00\xE8\x03\x00\x00", 16);
  Seed(root / "trackline", 0, header + "Arrow pointing 45\xB0");
  Seed(root / "trackline", 1, header + "a,b,c");
  Seed(root / "trackline", 2, header + std::string(40, 'x'));
  return 0;
}
