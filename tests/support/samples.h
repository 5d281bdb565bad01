// Sample inputs and file helpers that the tests, the fuzz targets and the
// sample writer share. Nothing here needs GoogleTest.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "arrow/track_file.h"
#include "settings/settings.h"

namespace vanemark {

// One settings record with a value in every field, each easy to tell from
// the others in a byte dump (a negative length, a heading whose four bytes
// differ, a ticked load box).
tConfig SampleConfig();

// The clock the track file tests stop at: 13 December 2005, 14:30:15.
tLocalTime SampleClock();

// A file's bytes; empty when it can't be read.
std::string ReadFile(const std::filesystem::path& path);

// Creates or replaces a file with `bytes`, plainly (not through the
// program's safe writer).
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// Creates or replaces the settings file in `folder` with `config`'s record,
// or with just its first `bytes` bytes (at most the whole record), plainly.
void WriteSettingsRecord(const std::filesystem::path& folder, const tConfig& config,
                         size_t bytes = kConfigSize);

// The names in `folder`, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

// The lines of a text whose every line ends in CR LF. `complete` is false
// when bytes follow the last CR LF.
std::vector<std::string> SplitCrLf(const std::string& text, bool* complete = nullptr);

}  // namespace vanemark
