// Texts between Windows-1252, the code page of the OziExplorer track file's
// description, and UTF-8, that of KML, GPX, GeoJSON and the command line;
// and UTF-8 one character at a time, for writers that look at each
// character.
//
// Nothing here depends on the locale or throws (beyond std::bad_alloc).
#pragma once

#include <cstddef>
#include <string>

namespace vanemark {

// Texts: Windows-1252 bytes to UTF-8 (the five bytes that code page leaves
// unassigned become U+0081, U+008D, U+008F, U+0090, U+009D, as Windows
// reads them), `text` kept when it is UTF-8 already and else read as
// Windows-1252, and UTF-8 to Windows-1252 (a character that code page
// lacks, or a byte that is not UTF-8, becomes "?").
std::string Windows1252ToUtf8(const std::string& text);
std::string AnyTextToUtf8(const std::string& text);
std::string Utf8ToWindows1252(const std::string& text);

// `c` (at most U+10FFFF) appended to `out` in UTF-8, one to four bytes.
void AppendUtf8(std::string& out, char32_t c);

// The code point of the UTF-8 character at `at` (below text.size()), and its
// length in `size`; size 0 when the bytes there are not UTF-8 (overlong
// forms, surrogates and values above U+10FFFF are not).
char32_t DecodeUtf8(const std::string& text, size_t at, size_t& size);

}  // namespace vanemark
