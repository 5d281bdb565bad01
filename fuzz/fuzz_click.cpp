// Any arguments into the map callback, then the click as the window reads
// it: a click is taken only for the exact event name and a position on
// the globe, and then whole; anything else leaves the last click alone.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "mapapi/ozi_api.h"

using namespace vanemark;

namespace {

template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  T value{};
  const size_t n = std::min(size, sizeof value);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t extra1 = Take<int32_t>(data, size);
  const int32_t extra2 = Take<int32_t>(data, size);
  const double lat = Take<double>(data, size);
  const double lon = Take<double>(data, size);
  const uint32_t extra3 = Take<uint32_t>(data, size);
  const uint32_t tail[4] = {Take<uint32_t>(data, size), Take<uint32_t>(data, size),
                            Take<uint32_t>(data, size), Take<uint32_t>(data, size)};
  const std::string event(reinterpret_cast<const char*>(data), size);  // may hold NUL bytes

  const tMapClickSnapshot before = GetMapClick();
  const char* name = event.c_str();
  MapDblClickCallback(&name, extra1, extra2, lat, lon, &extra3, tail[0], tail[1], tail[2], tail[3]);
  const tMapClickSnapshot after = GetMapClick();

  const bool taken = std::strcmp(name, "map_dblclick") == 0 && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
  if (taken) {
    if (after.Count != before.Count + 1 || !SameBits(after.Click.Lat, lat) ||
        !SameBits(after.Click.Lon, lon) || after.Click.Extra1 != extra1 || after.Click.Extra2 != extra2 ||
        after.Click.Extra3 != extra3 || std::memcmp(after.Click.ExtraTail.data(), tail, sizeof tail) != 0) {
      __builtin_trap();
    }
  } else if (after.Count != before.Count || !SameBits(after.Click.Lat, before.Click.Lat) ||
             !SameBits(after.Click.Lon, before.Click.Lon)) {
    __builtin_trap();
  }
  return 0;
}
