// Small byte-text helpers shared by the units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vanemark {

// `text` without its leading and trailing blanks and control characters
// (bytes below 33).
std::string TrimControls(const std::string& text);

// `text` without its leading and trailing blanks and tabs: what a typed
// option keeps. Trimmed(" 10 kn\t") is "10 kn".
std::string Trimmed(const std::string& text);

// `text` in double quotes, as messages quote what was typed:
// Quoted("1,000") is "\"1,000\"".
std::string Quoted(const std::string& text);

// `text` cut to at most `maxBytes` bytes without splitting a character:
// UTF-8 elsewhere, the ANSI code page (single or double byte) on Windows.
// Bytes that are no part of a valid character count as characters of one
// byte: 130 bytes 0xB0 (the degree sign of Windows-1252) cut to 128 are
// 128 bytes 0xB0.
std::string CutText(const std::string& text, size_t maxBytes);

// `text` with the ASCII capitals A to Z made small; every other byte stays,
// whatever the locale: LowerAscii("Arrow.KML\xC4") is "arrow.kml\xC4".
std::string LowerAscii(std::string text);

// `text` with every `from` replaced by `to`, left to right; what a
// replacement puts in is not searched again: ReplaceAll("a.b", ".", "..")
// is "a..b". An empty `from` changes nothing. Time in proportion to the
// lengths of `text` and of the result.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace vanemark
