// Any bytes into the three coordinate readers: a number or the conversion
// error, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "geo/coordinate_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (auto reader : {vanemark::ParseDD, vanemark::ParseDMM, vanemark::ParseDMS}) {
    try {
      volatile double value = reader(text);
      (void)value;
    } catch (const vanemark::EConvertError& e) {
      // The message always quotes a piece and says what is wrong with it
      // (what() ends early at a NUL byte inside the piece).
      const std::string message = e.what();
      const bool cut = text.find('\0') != std::string::npos;
      if (message.empty() || message.front() != '\'' ||
          (!cut && message.find("' is not a valid floating point value") == std::string::npos)) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
