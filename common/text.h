// Small byte-text helpers shared by the units.
#pragma once

#include <cstddef>
#include <string>

namespace vanemark {

// `text` without its leading and trailing blanks and control characters
// (bytes below 33).
std::string TrimControls(const std::string& text);

// `text` cut to at most `maxBytes` bytes without splitting a character:
// UTF-8 elsewhere, the ANSI code page (single or double byte) on Windows.
// Bytes that are no part of a valid character count as characters of one
// byte: 130 bytes 0xB0 (the degree sign of Windows-1252) cut to 128 are
// 128 bytes 0xB0.
std::string CutText(const std::string& text, size_t maxBytes);

}  // namespace vanemark
