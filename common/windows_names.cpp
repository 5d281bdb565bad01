#include "common/windows_names.h"

#include "common/encoding.h"

namespace vanemark {

namespace {

// Whether `stem` names a device: Windows' fixed names, and the serial and
// printer ports it numbers 1 to 9 (and ¹ ² ³).
bool IsDeviceName(std::string_view stem) {
  std::string upper;
  for (const char c : stem) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
    if (upper == device) return true;
  }
  if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0)) return false;
  const std::string_view number = std::string_view(upper).substr(3);
  if (number.size() == 1) return number[0] >= '1' && number[0] <= '9';
  return number == "\u00B9" || number == "\u00B2" || number == "\u00B3";
}

// The capital of a letter, as Windows' file systems compare names.
char32_t Capital(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1: à to þ, not ÷
  if (c == 0xFF) return 0x178;                               // ÿ
  if (c >= 0x100 && c <= 0x17E) {
    // Latin Extended-A: pairs of capital and small letter, the capital
    // even up to ķ and from Ŋ on, odd between. İ, ı, ĸ and ŉ have none
    // for Windows, nor has the long s (ſ, past the pairs).
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178) return c;
    const bool capitalOdd = (c >= 0x139 && c <= 0x148) || c >= 0x179;
    return ((c & 1) != 0) == capitalOdd ? c : c - 1;
  }
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c == 0x3AC) return 0x386;  // Greek with tonos
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

tFileNameFit FitFileName(std::string_view name, bool windows) {
  tFileNameFit fit{std::string(name)};
  if (!windows) return fit;
  const size_t end = fit.name.find_last_not_of(". ");
  fit.trimmed = end + 1 != fit.name.size();
  fit.name.erase(end == std::string::npos ? 0 : end + 1);
  if (fit.name.empty()) {
    fit.name = "_";
    return fit;
  }
  const size_t dot = fit.name.find('.');
  std::string_view stem = std::string_view(fit.name).substr(0, dot);
  const size_t stemEnd = stem.find_last_not_of(' ');
  if (stemEnd != std::string_view::npos && IsDeviceName(stem.substr(0, stemEnd + 1))) {
    fit.name.insert(dot == std::string::npos ? fit.name.size() : dot, "_");
    fit.reserved = true;
  }
  return fit;
}

std::string CaseFoldedName(std::string_view path) {
  const std::string text(path);
  std::string folded;
  folded.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t size = 0;
    const char32_t c = DecodeUtf8(text, at, size);
    if (size == 0) {
      folded += text[at++];
      continue;
    }
    AppendUtf8(folded, Capital(c));
    at += size;
  }
  return folded;
}

}  // namespace vanemark
