/*
 * Converts text by way of single code points: DecodeUtf8 reads one, AppendUtf8 writes one, and
 * kHigh1252 links the bytes 0x80 to 0x9F with theirs. Callers walk a text by the size that
 * DecodeUtf8 reports, and must deal with size 0 themselves or they would not advance.
 */
#include "common/encoding.h"

namespace vanemark {

namespace {

// Windows-1252's 0x80..0x9F; 0 marks the five bytes it leaves unassigned.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsUtf8(const std::string& text) {
  for (size_t at = 0, size = 0; at < text.size(); at += size) {
    DecodeUtf8(text, at, size);
    if (size == 0) return false;
  }
  return true;
}

}  // namespace

// Each byte after the first carries six bits under the mark 0x80. U+20AC takes the three-byte
// branch and becomes E2 82 AC. Surrogates are not checked for.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t DecodeUtf8(const std::string& text, size_t at, size_t& size) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // Stays 0 on each early return and is set only once the character has passed. Callers must test
  // size, not the result, since a NUL byte properly gives 0 with size 1.
  size = 0;
  if (lead < 0x80) {
    size = 1;
    return lead;
  }
  size_t n;
  char32_t c;
  char32_t least;
  // C0 and C1 could only start overlong forms, and F5 upwards only values above U+10FFFF, so they
  // fall through to the refusal.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + n > text.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  // `least` catches the overlong forms that the lead byte lets through: E0 80 AF decodes to 0x2F,
  // below 0x800, and is refused.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  size = n;
  return c;
}

std::string Windows1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 && c <= 0x9F && kHigh1252[c - 0x80] != 0) {
      AppendUtf8(out, kHigh1252[c - 0x80]);
    } else {
      // From 0xA0 up, and below 0x80, byte and code point are equal: 0xE9 becomes U+00E9, written
      // C3 A9.
      AppendUtf8(out, c);
    }
  }
  return out;
}

// Windows-1252 text whose bytes happen to form valid UTF-8 is kept as it is: C3 A9 stays one
// character.
std::string AnyTextToUtf8(const std::string& text) { return IsUtf8(text) ? text : Windows1252ToUtf8(text); }

std::string Utf8ToWindows1252(const std::string& text) {
  std::string out;
  for (size_t at = 0, size = 0; at < text.size(); at += size) {
    const char32_t c = DecodeUtf8(text, at, size);
    if (size == 0) {
      out += '?';
      size = 1;
      continue;
    }
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char byte = '?';
    for (unsigned i = 0; i < 32; ++i) {
      // U+20AC matches entry 0 and gives 0x80; U+0081 matches the unassigned entry 1 and gives
      // 0x81. U+0080 finds neither and stays "?".
      if (kHigh1252[i] == c || (kHigh1252[i] == 0 && c == 0x80 + i)) byte = static_cast<char>(0x80 + i);
    }
    out += byte;
  }
  return out;
}

}  // namespace vanemark
