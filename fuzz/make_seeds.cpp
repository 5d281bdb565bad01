// Writes starting inputs for the fuzzers from what our own writers produce.
#include <cstdint>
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

// Gives the value's bytes as they lie in memory, the form the targets copy back with memcpy. The
// width follows from T, so callers fix the type, as in int32_t{11}; a wider type would shift every
// field after it.
template <typename T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Binary mode keeps the CR, LF and NUL bytes as given. A number used twice in one folder
// overwrites the earlier seed, so callers count n up and restart it only for a new folder.
void Seed(const fs::path& folder, int n, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / ("seed" + std::to_string(n)), std::ios::binary) << bytes;
}

}  // namespace

// Takes the root folder as its one argument and fills a subfolder for each target. The bytes of a
// seed must follow the order in which its target takes them, so a change there needs the same
// change here.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path root = argv[1];
  int n = 0;
  // 5.99999999 lies nearer to 6 than the last written decimal can show, and 0.015625 is an exact
  // tie at five decimals.
  for (double value : {5.5, -33.9, 18.4, -179.99999, 0.0, 5.99999999, 89.999999, 0.015625}) {
    for (int32_t axis : {1, 2}) {
      Seed(root / "parse", n++, FormatDD(axis, value));
      Seed(root / "parse", n++, FormatDMM(axis, value));
      Seed(root / "parse", n++, FormatDMS(axis, value));
    }
  }
  // The marks of a coordinate without a single digit.
  Seed(root / "parse", n++, "  \xB0   .     '  ");

  // A double and an axis code, as the coordinate text target takes them.
  const double inf = std::numeric_limits<double>::infinity();
  n = 0;
  // Edges of the target's own checks: -0.0 is not below zero, so it expects N or E, and -0x1p63 is
  // the first negative value for which it expects no digits.
  for (double value : {5.5, -33.9, 18.4, -179.99999, 0.0, -0.0, 5.99999999, 0.015625, 5e-324, 1e300, -0x1p63,
                       std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
    for (int32_t axis : {1, 2, 7}) Seed(root / "coordtext", n++, Bytes(value) + Bytes(axis));
  }

  // The callback's arguments in order, the event name last.
  n = 0;
  // Only the first two positions are on the globe, the second exactly on its limits; with
  // "map_click" even those must leave the last click alone.
  for (const auto& [lat, lon] : {std::pair{-33.9, 18.4}, {90.0, -180.0}, {90.5, 0.0}, {0.0, inf}}) {
    for (const char* event : {"map_dblclick", "map_click"}) {
      // The sixteen 0x01 bytes fill the four tail words, so the event name starts at byte 44.
      Seed(root / "click", n++,
           Bytes(int32_t{11}) + Bytes(int32_t{22}) + Bytes(lat) + Bytes(lon) + Bytes(uint32_t{7}) +
               std::string(16, '\x01') + event);
    }
  }

  const auto record = EncodeConfig(SampleConfig());
  Seed(root / "settings", 0, std::string(reinterpret_cast<const char*>(record.data()), record.size()));

  // Four little-endian numbers: colour 255, fill style 0, heading 45 (0x2D) and length 1000
  // (0x03E8). The explicit 16 is needed because the text holds zero bytes, at the first of which a
  // plain conversion would stop.
  const std::string header("\xFF\x00\x00\x00\x00\x00\x00\x00\x2D\x00\x00\x00\xE8\x03\x00\x00", 16);
  Seed(root / "trackline", 0, header + "Arrow pointing 45\xB0");
  Seed(root / "trackline", 1, header + "a,b,c");
  // Longer than the 35 characters of the description field, so it has to be cut.
  Seed(root / "trackline", 2, header + std::string(40, 'x'));

  // Positions, headings and lengths as cli/position.h lists them, legal and
  // not, and --lat and --lon apart on two lines.
  n = 0;
  for (const char* text : {"33.90000\u00B0 S 018.40000\u00B0 E",
                           "33\u00B0 54.00000' S 018\u00B0 24.00000' E",
                           "33\u00B0 54' 00.000\" S 018\u00B0 24' 00.000\" E",
                           "33.90000\xB0 S 018.40000\xB0 E",
                           "-33.9 18.4",
                           "-33.9;18.4",
                           "-33,9 18,4",
                           "33 54,0S 18 24,0E",
                           "33.9S 18.4E",
                           "S33.9 E18.4",
                           "18.4E 33.9S",
                           "S 33 54 E 18 24",
                           "33\u00B054'S 18\u00B024'E",
                           "33\u00B054\u2032S 18\u00B024\u2032E",
                           "33d54.0'S 18d24.0'E",
                           "34HBH5958345888",
                           "34H BH 59583 45888",
                           "34H 259583 6245888",
                           "33T 500000 4649776",
                           "34s 259583 6245888",
                           "33S 500000 4000000",
                           "33C 500000 4000000",
                           "259583 6245888 34s",
                           "n 2000000 2000000",
                           "bad",
                           "-33.9S 18.4E",
                           "nan, 18",
                           "33 54.0S\n18 24.0E",
                           "S33\u00B054'\nW 122 30",
                           "45\u00B030'",
                           "45,5",
                           "1,000",
                           "2 NM",
                           "1,5 km",
                           "1000km",
                           "1001km",
                           "2 yd"}) {
    // The target gives each text to every reader, so a length also serves as a bad position;
    // without a line break the whole text stands for both latitude and longitude.
    Seed(root / "position", n++, text);
  }

  // Tables, after the byte that picks the options standing in for columns.
  n = 0;
  for (const char* table : {
           "name,position,heading,length\nWind 1,33 54.0S 18 24.0E,45,2nm\n\"Wind, 2\",-34 18.5,90.5,1000\n"
           ",-33.5 18.25,180,500 m\n",
           "\xEF\xBB\xBFLat;Lon;Heading\r\n-33,9;18,4;225\r\n-34;18,5;\r\n",
           "position\theading\tlength\tname\n\"-33.9 18.4\"\t45\t1,000\t\"say \"\"hi\"\"\nthere\"\n",
           "position,heading,length\n\"nan, 18\",45,1000\n-33.9S 18.4E,45,1\n33.9X 18.4,north,1 "
           "yd,x\n\"open\n",
       }) {
    // 0x00 sets no option and picks GeoJSON; 0x07 picks Ozi with a heading and a length; 0x1F adds
    // the name and the from flag. The std::string is needed: a char plus a bare pointer would move
    // the pointer instead of putting the byte in front.
    for (const char options : {'\x00', '\x07', '\x1F'})
      Seed(root / "table", n++, options + std::string(table));
  }

  // Names first, each ended by a backslash and another character; the
  // numbers (format, style, tips, headings, lengths) come from the bytes
  // at the end, which FuzzedDataProvider reads backwards.
  n = 0;
  // The second entry holds three names, the most arrows a file gets. Byte 0x01 and U+FFFE (EF BF
  // BE) are characters XML cannot hold, so the target expects U+FFFD for them, while the four-byte
  // character after U+FFFE stays.
  for (const char* names : {"Arrow pointing 45\xC2\xB0\\.", "Wind <1> & \"2\"\\.\xB0 caf\xE9\\.\x01\r\n\\.",
                            "\xEF\xBF\xBE\xF0\x9F\x8C\x8D]]>\\."}) {
    for (const uint64_t numbers : {0x0123456789ABCDEFULL, 0xFFFFFFFFFFFFFFFFULL, 0x8000000000000000ULL}) {
      Seed(root / "documents", n++,
           names + Bytes(numbers) + Bytes(numbers) + Bytes(numbers) + Bytes(numbers));
    }
  }
  return 0;
}
