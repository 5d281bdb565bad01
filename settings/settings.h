// The settings record that keeps the user's entries between runs: one
// 340-byte record in "Halocast.Cfg", beside the program or, for an installed
// program, in the user's configuration folder (see SettingsPath).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "common/text.h"

namespace vanemark {

// Texts are bytes: the Windows ANSI code page on Windows, UTF-8 elsewhere.
// Each is at most its field's capacity in bytes.
struct tConfig {
  std::string ProgramDir;     // capacity 128; the program's folder when last written
  std::string TrackDir;       // capacity 128; folder for track files
  std::string TrackFileName;  // capacity 64; name of the track file
  int32_t LatLonFormat = 0;   // 0 DD, 1 DMM, 2 DMS
  int32_t ArrowLength = 0;    // metres
  int32_t ArrowHeading = 0;   // whole degrees
  uint8_t AutoLoad = 0;       // 1 ticked, 0 clear
};

constexpr size_t kConfigSize = 340;
constexpr size_t kProgramDirCapacity = 128;
constexpr size_t kTrackDirCapacity = 128;
constexpr size_t kTrackFileNameCapacity = 64;
constexpr const char* kSettingsFileName = "Halocast.Cfg";

// The record's bytes, little-endian:
//   0   length byte + 128 bytes  ProgramDir
//   129 length byte + 128 bytes  TrackDir
//   258 length byte + 64 bytes   TrackFileName
//   323 padding
//   324 int32 LatLonFormat, 328 int32 ArrowLength, 332 int32 ArrowHeading
//   336 AutoLoad byte, 337..339 padding
// Bytes behind a text's length and the padding are written as zeros. Texts
// longer than their field are cut (on a character boundary).
std::array<uint8_t, kConfigSize> EncodeConfig(const tConfig& config);

// Reads a record. A length byte beyond its field's capacity (a damaged
// file) is taken as the capacity; any AutoLoad byte but 0 reads as 1.
tConfig DecodeConfig(const std::array<uint8_t, kConfigSize>& bytes);

// The folder that holds the running program file (not the current
// folder); empty if the system can't tell.
std::filesystem::path ProgramFolder();

// Receives the text of a failure, for an error box. An empty one drops it.
using ErrorReporter = std::function<void(const std::string& message)>;

// Fills `config` from the settings file (SettingsPath) of the program in
// `programFolder`. ProgramDir is set to that folder (with a trailing
// separator, cut to 128 bytes) first.
// A missing file is silent; a file that can't be opened or holds fewer than
// 340 bytes is reported through `report`, and `config` stays as for a
// missing file. Only a regular file is opened: anything else at the path
// (a FIFO, which would block the start for ever, a device, a socket) is
// reported as "Cannot read file "<path>": it is not a regular file", a
// folder with the system's "Is a directory". Only the first 340 bytes are
// read. Never throws.
void LoadSettings(tConfig& config, const std::filesystem::path& programFolder, const ErrorReporter& report);

// Writes `config` to the settings file (SettingsPath) of the program in
// `programFolder`, making the file's folder when missing, after setting
// ProgramDir as LoadSettings does, through WriteFileAtomically. The old
// file is replaced only by a whole new one: a failure (a full disk, a
// read-only file or folder, no regular file at the path) is reported
// through `report` with WriteFileAtomically's message and leaves it as it
// was. Never throws.
void SaveSettings(tConfig& config, const std::filesystem::path& programFolder, const ErrorReporter& report);

// Where the settings file of the program in `programFolder` lives:
// - beside the program, `programFolder`/Halocast.Cfg, on Windows and for a
//   program unpacked by hand into a folder that the user may write;
// - in the user's configuration folder, $XDG_CONFIG_HOME/vanemark/
//   Halocast.Cfg, when the program is installed (its folder is one of the
//   system's program folders such as /usr/bin or /usr/local/bin, which
//   counts even for root, who may write anywhere), when the user can't
//   write its folder, or when the folder is unknown (empty) or missing.
// XDG_CONFIG_HOME counts only when it is an absolute path; otherwise the
// folder is $HOME/.config/vanemark (the home folder from the user database
// when HOME is unset or empty), and beside the program when there is no home
// folder either. Reads the environment; creates nothing: SaveSettings makes
// the missing folders, readable by the user only.
std::filesystem::path SettingsPath(const std::filesystem::path& programFolder);

}  // namespace vanemark
