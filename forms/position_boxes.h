// The main window's two position boxes: their masks before a text form is
// first applied, and the widest texts they must have room for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanemark {

// The masks and texts the position boxes have until a form is first
// applied (the longitude's apostrophe stands behind the letter).
constexpr const char* kDesignedLatitudeMask = "00\xB0 00.00000' >L;1;_";
constexpr const char* kDesignedLatitudeText = "  \xB0   .     '  ";
constexpr const char* kDesignedLongitudeMask = "000\xB0 00.00000 >L'";
constexpr const char* kDesignedLongitudeText = "   \xB0   .       '";

// The widest text each position box can show in any form, for sizing the
// boxes: every digit position an "8", the letter a "W".
std::vector<std::string> WidestPositionTexts(int32_t axis);

}  // namespace vanemark
