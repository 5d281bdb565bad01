#include "common/text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vanemark {

std::string TrimControls(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) < 33) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33) --end;
  return text.substr(begin, end - begin);
}

std::string CutText(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
#ifdef _WIN32
  // Double-byte code pages: never keep a lead byte without its trail byte.
  size_t end = 0;
  while (end < maxBytes) {
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[end])) ? 2 : 1;
    if (end + step > maxBytes) break;
    end += step;
  }
  return text.substr(0, end);
#else
  // UTF-8: back off over continuation bytes to the start of a character.
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
#endif
}

}  // namespace vanemark
