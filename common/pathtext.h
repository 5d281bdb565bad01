// Paths and the byte texts that name them. The program's texts are bytes:
// on Windows in the system's ANSI code page (what the settings record
// holds, what the windows hand over and what OziExplorer takes), elsewhere
// UTF-8. The C++ library on Windows spells a path's narrow text in UTF-8
// and reads one through the C library's locale, so every change between a
// path and our texts goes through these two.
#pragma once

#include <filesystem>
#include <string>

namespace vanemark {

// The path that `text` names. On Windows each byte sequence is read in the
// ANSI code page: "C:\\maps\\caf\xE9.plt" is C:\maps\café.plt under
// Windows-1252, whatever the C library's locale.
std::filesystem::path PathFromText(const std::string& text);

// The text of `path`, for the settings record and for messages. On Windows
// in the ANSI code page; a character that it cannot hold becomes "?", never
// a look-alike (so the text never names another file).
std::string TextOfPath(const std::filesystem::path& path);

#ifdef _WIN32

// The system's ANSI code page (CP_ACP), whichever it is.
constexpr unsigned kAnsiCodePage = 0;

// Bytes in `codePage` to UTF-16 and back; every other Windows text of the
// program changes with these two. A character that the code page cannot
// hold becomes "?", never a look-alike; `lossy`, when given, is set to
// whether one did. A UTF-8 code page holds every character.
//   WideFromText("caf\xE9", 1252)        L"café"
//   TextFromWide(L"\u0101", 1252, &lossy)  "?", lossy true
std::wstring WideFromText(const std::string& text, unsigned codePage = kAnsiCodePage);
std::string TextFromWide(const std::wstring& wide, unsigned codePage = kAnsiCodePage, bool* lossy = nullptr);

#endif

}  // namespace vanemark
