/*
 * Turns a spin box's text into a 32-bit number and keeps numbers in range. The typing test and the
 * final reading both go through ReadWholeNumber, so they agree on what a number is. SpinStepped
 * stops at the 32-bit ends; a box's own limits come in only through SpinLimited.
 */
#include "forms/spin_box.h"

#include <algorithm>
#include <limits>

namespace vanemark {

std::optional<int32_t> ReadWholeNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  const size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[begin] == '-' || text[begin] == '+') negative = text[begin++] == '-';
  if (begin > end) return std::nullopt;
  int64_t value = 0;
  for (size_t i = begin; i <= end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Lets 2147483648 through, since a minus sign may still make it the 32-bit minimum; stopping
    // here also keeps a long run of digits from overflowing 64 bits.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

bool CanBecomeWholeNumber(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return true;
  const bool loneSign = first == text.find_last_not_of(' ') && (text[first] == '-' || text[first] == '+');
  return loneSign || ReadWholeNumber(text).has_value();
}

int32_t SpinStepped(int32_t value, int steps) {
  // Added in 64 bits, as the sum could overflow before the clamp.
  const int64_t next = int64_t{value} + steps;
  return static_cast<int32_t>(
      std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t SpinValue(const std::string& text, int32_t minimum) {
  return ReadWholeNumber(text).value_or(minimum);
}

int32_t SpinLimited(int32_t value, int32_t minimum, int32_t maximum) {
  if (minimum == maximum) return value;
  return std::clamp(value, minimum, maximum);
}

}  // namespace vanemark
