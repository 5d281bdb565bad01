// Any description bytes, colour, fill style, heading and length into the
// track file: fourteen CR LF lines, and a track line of eight fields whose
// description field is 35 characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "arrow/track_file.h"
#include "support/samples.h"

using namespace vanemark;

namespace {

int32_t Take(const uint8_t*& data, size_t& size) {
  int32_t value = 0;
  const size_t n = std::min(size, sizeof value);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t colour = Take(data, size);
  const int32_t fillStyle = Take(data, size);
  const int32_t heading = Take(data, size) % 1000;
  const int32_t length = Take(data, size);
  const std::string description(reinterpret_cast<const char*>(data), size);

  const tArrowTrack arrow{.Tip = {-33.9L, 18.4L},
                          .Length = length,
                          .Heading = heading,
                          .Ellipsoid = 0,
                          .FillStyle = fillStyle,
                          .Colour = colour,
                          .Description = description};
  const std::string file = ArrowTrackText(arrow, SampleClock);
  bool complete = false;
  const std::vector<std::string> lines = SplitCrLf(file, &complete);
  if (!complete || lines.size() != 14) __builtin_trap();

  // Commas in the description became bars, so the commas are the separators.
  const std::string& track = lines[4];
  std::vector<std::string> fields;
  size_t from = 0;
  for (size_t comma; (comma = track.find(',', from)) != std::string::npos; from = comma + 1) {
    fields.push_back(track.substr(from, comma - from));
  }
  fields.push_back(track.substr(from));
  if (fields.size() != 8 || fields[3].size() != 35 || fields[0] != "0" || fields[5] != "10") __builtin_trap();
  std::string expected = CommasToBars(description).substr(0, 35);
  for (char& c : expected) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  if (expected != fields[3].substr(0, expected.size())) __builtin_trap();
  return 0;
}
