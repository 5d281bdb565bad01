// The spin boxes (heading and length): reading their text as a whole
// number, typing on the way to one, and their arrows' step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vanemark {

// The whole number a spin box's text holds: digits with blanks around
// them and an optional sign, within 32 bits; none for any other text.
std::optional<int32_t> ReadWholeNumber(const std::string& text);

// True for a text a spin box lets the user type on the way to a whole
// number: blank, a lone sign, or a whole number (see ReadWholeNumber).
//   CanBecomeWholeNumber(" - ") true   CanBecomeWholeNumber("-12") true
//   CanBecomeWholeNumber("1-") false   CanBecomeWholeNumber("4294967296") false
bool CanBecomeWholeNumber(const std::string& text);

// One press of a spin box's arrows: `value` moved by `steps`, held within
// 32 bits (the box's own limits are applied when the value is set).
//   SpinStepped(5, -1) 4    SpinStepped(2147483647, 1) 2147483647
int32_t SpinStepped(int32_t value, int steps);

// The value of a spin box: its text read as a whole number; a text that is
// no whole number reads as `minimum`.
//   SpinValue("400", 0) 400    SpinValue(" -7 ", 0) -7
//   SpinValue("12.5", 0) 0     SpinValue("-", 0) 0     SpinValue("", 0) 0
int32_t SpinValue(const std::string& text, int32_t minimum);

// `value` kept within the limits; equal limits mean none.
int32_t SpinLimited(int32_t value, int32_t minimum, int32_t maximum);

constexpr int32_t kHeadingMinimum = 0;
constexpr int32_t kHeadingMaximum = 359;
constexpr int32_t kLengthMinimum = 0;
constexpr int32_t kLengthMaximum = 0;  // no limits

}  // namespace vanemark
