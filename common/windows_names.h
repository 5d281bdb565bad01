// File names as Windows takes them. Windows opens a device, not a file,
// for a name whose stem (the part before the first dot) is CON, PRN, AUX,
// NUL, COM1 to COM9 or LPT1 to LPT9 in any letter case ("nul.txt.plt" is
// the null device); it drops the dots and blanks at the end of a name
// ("a.plt." opens "a.plt"); and it does not tell letter case apart ("A.plt"
// and "a.plt" are one file). Elsewhere a name means what it says.
#pragma once

#include <string>
#include <string_view>

namespace vanemark {

// Whether this build's file names follow Windows' rules.
#ifdef _WIN32
inline constexpr bool kWindowsNames = true;
#else
inline constexpr bool kWindowsNames = false;
#endif

// A file name (UTF-8, one path component) as it is written.
struct tFileNameFit {
  std::string name;
  bool trimmed = false;   // dots and blanks dropped from its end
  bool reserved = false;  // an underscore put after a device's name
};

// With `windows`: `name` without the dots and blanks at its end, and with
// an underscore after its stem where that stem is a device's name
// (trailing blanks of the stem, which Windows overlooks there too, count
// as part of it; COM and LPT with a superscript 1, 2 or 3 are devices too):
//   "CON.plt" -> "CON_.plt"       "nul.txt.plt" -> "nul_.txt.plt"
//   "Lpt9" -> "Lpt9_"             "aux .plt" -> "aux _.plt"
//   "a.plt. " -> "a.plt"          "con." -> "con_" (both changes)
//   "CONSOLE.plt", "COM0.plt", "COM10.plt", "xNUL.plt", "CON_.plt" stay.
// A name of nothing but dots and blanks becomes "_". Without `windows`,
// `name` as it is.
tFileNameFit FitFileName(std::string_view name, bool windows);

// `path` (UTF-8) with its letters in capitals as Windows compares names:
// two paths whose keys are equal name one file there. Letters of Latin
// (ASCII, Latin-1 and Latin Extended-A), Greek and Cyrillic are folded to
// their capitals as Windows' table of capitals does (the micro sign, ı and
// ſ have none there); other characters, and bytes that are not UTF-8, stay
// as they are.
std::string CaseFoldedName(std::string_view path);

}  // namespace vanemark
