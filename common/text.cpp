#include "common/text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vanemark {

namespace {

#ifndef _WIN32
// The length of the UTF-8 character that `first` begins; 0 for a byte that
// begins none (a continuation byte, or 0xF8 and above).
size_t Utf8Length(unsigned char first) {
  if (first < 0x80) return 1;
  if (first < 0xC0) return 0;
  if (first < 0xE0) return 2;
  if (first < 0xF0) return 3;
  if (first < 0xF8) return 4;
  return 0;
}
#endif

}  // namespace

std::string TrimControls(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) < 33) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33) --end;
  return text.substr(begin, end - begin);
}

std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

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
  // UTF-8: a character is at most four bytes, so its lead byte stands at
  // most three continuation bytes before the cut. Only a lead byte whose
  // character runs past the cut moves the cut back; continuation bytes
  // without one are bytes like any other and stay.
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  size_t lead = maxBytes;
  for (int back = 0; back < 3 && lead > 0 && (byte(lead) & 0xC0) == 0x80; ++back) --lead;
  if (lead < maxBytes && Utf8Length(byte(lead)) > maxBytes - lead) return text.substr(0, lead);
  return text.substr(0, maxBytes);
#endif
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  size_t at = from.empty() ? std::string::npos : text.find(from);
  if (at == std::string::npos) return text;
  // Copied piece by piece into a new string: replacing in place would move
  // the rest of the text at every place.
  std::string replaced;
  replaced.reserve(text.size());
  size_t copied = 0;
  for (; at != std::string::npos; at = text.find(from, copied)) {
    replaced.append(text, copied, at - copied).append(to);
    copied = at + from.size();
  }
  return replaced.append(text, copied);
}

}  // namespace vanemark
