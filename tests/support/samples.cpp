/*
 * Supplies fixed sample values and small file and text helpers for tests. Files are read and
 * written in binary mode, so that line ends and record bytes stay unchanged on Windows too.
 */
#include "support/samples.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vanemark {

tConfig SampleConfig() {
  tConfig c;
  c.ProgramDir = "/opt/vanemark/";
  c.TrackDir = "/home/ann/maps";
  c.TrackFileName = "arrow.plt";
  c.LatLonFormat = 2;
  c.ArrowLength = -1000;
  // Four different bytes make a wrong byte order visible: little-endian they are 04 03 02 01.
  c.ArrowHeading = 0x01020304;
  c.AutoLoad = 1;
  return c;
}

tLocalTime SampleClock() { return {2005, 12, 13, 14, 30, 15, 0}; }

// A file that can't be opened gives an empty text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A smaller `bytes` writes a record cut short; anything above 340 still writes 340.
void WriteSettingsRecord(const std::filesystem::path& folder, const tConfig& config, size_t bytes) {
  const auto record = EncodeConfig(config);
  std::ofstream(folder / kSettingsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()),
             static_cast<std::streamsize>(std::min(bytes, record.size())));
}

// Sorted, because directory_iterator promises no order. A missing folder gives an empty list.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SplitCrLf(const std::string& text, bool* complete) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // Text behind the last CR LF is not returned: "a\r\nb" gives only "a" and sets `complete` to
  // false.
  if (complete != nullptr) *complete = start == text.size();
  return lines;
}

}  // namespace vanemark
