// Any text as the command line and a table's cells take a position (one
// string, as --at, or apart, as --lat and --lon), a heading and a length:
// either a value in range or EInputError with a message, never anything
// else. A position is a finite latitude within -90..90 and longitude within
// -180..180, a heading a finite number, a length more than 0 and at most
// 1000 km.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/position.h"

using namespace vanemark;

namespace {

// A message says something, unless it quotes a text that begins with a NUL
// byte (what() ends there).
bool withNul = false;
void Refused(const EInputError& e) {
  if (!withNul && e.what()[0] == '\0') __builtin_trap();
}

bool OnTheGlobe(long double lat, long double lon) { return std::fabs(lat) <= 90 && std::fabs(lon) <= 180; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  withNul = text.find('\0') != std::string::npos;
  try {
    const tPosition position = ParsePosition(text);
    if (!OnTheGlobe(position.Lat, position.Lon)) __builtin_trap();
  } catch (const EInputError& e) {
    Refused(e);
  }

  // Apart: the text's two lines as --lat and --lon.
  const size_t line = text.find('\n');
  const std::string lat = text.substr(0, line);
  const std::string lon = line == std::string::npos ? text : text.substr(line + 1);
  long double latitude = 0, longitude = 0;
  try {
    latitude = ParseLatitude(lat);
    if (!OnTheGlobe(latitude, 0)) __builtin_trap();
  } catch (const EInputError& e) {
    Refused(e);
  }
  try {
    longitude = ParseLongitude(lon);
    if (!OnTheGlobe(0, longitude)) __builtin_trap();
  } catch (const EInputError& e) {
    Refused(e);
  }

  try {
    if (!std::isfinite(ParseHeading(text))) __builtin_trap();
  } catch (const EInputError& e) {
    Refused(e);
  }
  try {
    const long double metres = ParseLength(text);
    if (!(metres > 0 && metres <= 1000000)) __builtin_trap();
  } catch (const EInputError& e) {
    Refused(e);
  }
  return 0;
}
