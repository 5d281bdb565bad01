// Any double and any axis code into the three coordinate writers: never a
// throw; a text that ends in its hemisphere letter; for a value with
// digits, a text its reader gives back to within the last written decimal;
// for a value without, the hyphen layout that the reader refuses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "geo/coordinate_text.h"

using namespace vanemark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double value = 0;
  int32_t axis = kAxisLatitude;
  if (size < sizeof value) return 0;
  std::memcpy(&value, data, sizeof value);
  if (size >= sizeof value + sizeof axis) std::memcpy(&axis, data + sizeof value, sizeof axis);

  const bool hasDigits = std::isfinite(value) && std::fabs(value) < 0x1p63;
  const bool south = value < 0;
  const char letter = axis == kAxisLatitude ? (south ? 'S' : 'N') : (south ? 'W' : 'E');
  struct Form {
    std::string (*writer)(int32_t, double);
    double (*reader)(const std::string&);
    double lastDecimal;  // degrees
  } forms[] = {
      {FormatDD, ParseDD, 1e-5},
      {FormatDMM, ParseDMM, 1e-5 / 60},
      {FormatDMS, ParseDMS, 1e-3 / 3600},
  };
  for (const Form& form : forms) {
    const std::string text = form.writer(axis, value);  // a throw ends the run as a finding
    if (text.size() < 11 || text.back() != letter || text[text.size() - 2] != ' ') __builtin_trap();
    if (hasDigits) {
      const double back = form.reader(text);
      // Half the last decimal, plus what 18 significant digits lose.
      const double tolerance = form.lastDecimal / 2 * 1.001 + std::fabs(value) * 1e-17 * 64;
      if (!(std::fabs(back - value) <= tolerance)) __builtin_trap();
    } else {
      if (text.find_first_of("0123456789") != std::string::npos) __builtin_trap();
      try {
        form.reader(text);
        __builtin_trap();
      } catch (const EConvertError&) {
      }
    }
  }
  return 0;
}
