#include "settings/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/fileio.h"
#include "common/pathtext.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vanemark {

namespace {

constexpr size_t kProgramDirAt = 0;
constexpr size_t kTrackDirAt = 129;
constexpr size_t kTrackFileNameAt = 258;
constexpr size_t kLatLonFormatAt = 324;
constexpr size_t kArrowLengthAt = 328;
constexpr size_t kArrowHeadingAt = 332;
constexpr size_t kAutoLoadAt = 336;

using Record = std::array<uint8_t, kConfigSize>;

void PutText(Record& record, size_t at, size_t capacity, const std::string& text) {
  const std::string cut = CutText(text, capacity);
  record[at] = static_cast<uint8_t>(cut.size());
  std::memcpy(record.data() + at + 1, cut.data(), cut.size());
}

std::string GetText(const Record& record, size_t at, size_t capacity) {
  const size_t length = std::min<size_t>(record[at], capacity);
  return std::string(reinterpret_cast<const char*>(record.data() + at + 1), length);
}

void PutInt(Record& record, size_t at, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) record[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetInt(const Record& record, size_t at) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(record[at + i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + TextOfPath(path) + "\""; }

// The program's folder as the record keeps it: with a trailing separator.
std::string ProgramDirText(const std::filesystem::path& programFolder) {
  std::string text = TextOfPath(programFolder);
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  if (text.empty() || text.back() != separator) text += separator;
  return CutText(text, kProgramDirCapacity);
}

// Passes a failure on; an empty reporter takes it silently.
void Tell(const ErrorReporter& report, const std::string& message) {
  if (report) report(message);
}

// Opens the settings file for reading, but only a regular file: a FIFO
// would wait for a writer for ever, and a device or a socket holds no
// settings. Gives nullptr with `problem` empty when there is no file, and
// with the reason when there is one that can't be read.
std::FILE* OpenForReading(const std::filesystem::path& path, std::string& problem) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return nullptr;
  if (!error && status.type() == std::filesystem::file_type::directory) {
    problem = std::strerror(EISDIR);
    return nullptr;
  }
  if (!error && status.type() != std::filesystem::file_type::regular) {
    problem = "it is not a regular file";
    return nullptr;
  }
#ifdef _WIN32
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) problem = std::strerror(errno);
  return file;
#else
  // Without blocking, and checked again once open, in case a FIFO was put
  // there since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) problem = std::strerror(errno);
    return nullptr;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    problem = S_ISDIR(opened.st_mode) ? std::strerror(EISDIR) : "it is not a regular file";
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    problem = std::strerror(errno);
    ::close(fd);
  }
  return file;
#endif
}

}  // namespace

Record EncodeConfig(const tConfig& config) {
  Record record{};
  PutText(record, kProgramDirAt, kProgramDirCapacity, config.ProgramDir);
  PutText(record, kTrackDirAt, kTrackDirCapacity, config.TrackDir);
  PutText(record, kTrackFileNameAt, kTrackFileNameCapacity, config.TrackFileName);
  PutInt(record, kLatLonFormatAt, config.LatLonFormat);
  PutInt(record, kArrowLengthAt, config.ArrowLength);
  PutInt(record, kArrowHeadingAt, config.ArrowHeading);
  record[kAutoLoadAt] = config.AutoLoad != 0 ? 1 : 0;
  return record;
}

tConfig DecodeConfig(const Record& record) {
  tConfig config;
  config.ProgramDir = GetText(record, kProgramDirAt, kProgramDirCapacity);
  config.TrackDir = GetText(record, kTrackDirAt, kTrackDirCapacity);
  config.TrackFileName = GetText(record, kTrackFileNameAt, kTrackFileNameCapacity);
  config.LatLonFormat = GetInt(record, kLatLonFormatAt);
  config.ArrowLength = GetInt(record, kArrowLengthAt);
  config.ArrowHeading = GetInt(record, kArrowHeadingAt);
  config.AutoLoad = record[kAutoLoadAt] != 0 ? 1 : 0;
  return config;
}

std::filesystem::path ProgramFolder() {
#ifdef _WIN32
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size == 0) return {};
    if (size < buffer.size()) {
      buffer.resize(size);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  return std::filesystem::path(buffer).parent_path();
#else
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path();
#endif
}

namespace {

#ifndef _WIN32
// Where the system and its packages keep their programs. On most systems
// /bin and /sbin are links to their /usr twins; equivalence sees through
// that.
constexpr const char* kSystemProgramFolders[] = {"/usr/bin",   "/usr/sbin",       "/bin",
                                                 "/sbin",      "/usr/local/bin",  "/usr/local/sbin",
                                                 "/usr/games", "/usr/local/games"};

bool IsSystemProgramFolder(const std::filesystem::path& folder) {
  for (const char* system : kSystemProgramFolders) {
    std::error_code error;
    if (std::filesystem::equivalent(folder, system, error)) return true;
  }
  return false;
}

// Whether the user may put files into `folder`. access() says yes to root
// for any folder that exists on a writable file system, which is why the
// system's program folders are told apart by name.
bool MayWriteInto(const std::filesystem::path& folder) {
  return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = ::getpwuid(::getuid());
  if (user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0') return user->pw_dir;
  return {};
}

// $XDG_CONFIG_HOME/vanemark, or ~/.config/vanemark; empty without a home.
std::filesystem::path UserSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / "vanemark";
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".config" / "vanemark";
}
#endif

// Makes `folder` and the missing folders above it, each for the user's eyes
// only, as configuration folders are. Throws EInOutError.
void MakeSettingsFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
  (void)folder;  // the settings live beside the program, whose folder exists
#else
  std::error_code error;
  if (folder.empty() || std::filesystem::is_directory(folder, error)) return;
  MakeSettingsFolder(folder.parent_path());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    const int code = errno;
    throw EInOutError("Cannot create folder " + Quoted(folder) + ": " + std::strerror(code), code);
  }
#endif
}

}  // namespace

std::filesystem::path SettingsPath(const std::filesystem::path& programFolder) {
#ifndef _WIN32
  if (IsSystemProgramFolder(programFolder) || !MayWriteInto(programFolder)) {
    const std::filesystem::path user = UserSettingsFolder();
    if (!user.empty()) return user / kSettingsFileName;
  }
#endif
  return programFolder / kSettingsFileName;
}

void LoadSettings(tConfig& config, const std::filesystem::path& programFolder, const ErrorReporter& report) {
  config = tConfig{};
  config.ProgramDir = ProgramDirText(programFolder);
  const std::filesystem::path path = SettingsPath(programFolder);
  std::string problem;
  std::FILE* file = OpenForReading(path, problem);
  if (file == nullptr) {
    if (!problem.empty()) Tell(report, "Cannot read file " + Quoted(path) + ": " + problem);
    return;
  }
  Record record{};
  const size_t got = std::fread(record.data(), 1, record.size(), file);
  const int readError = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (readError != 0) {
    Tell(report, "Cannot read file " + Quoted(path) + ": " + std::strerror(readError));
  } else if (got < record.size()) {
    Tell(report, "Cannot read file " + Quoted(path) + ": it holds " + std::to_string(got) +
                     " bytes where settings need " + std::to_string(kConfigSize));
  } else {
    config = DecodeConfig(record);
  }
}

void SaveSettings(tConfig& config, const std::filesystem::path& programFolder, const ErrorReporter& report) {
  config.ProgramDir = ProgramDirText(programFolder);
  const Record record = EncodeConfig(config);
  try {
    const std::filesystem::path path = SettingsPath(programFolder);
    MakeSettingsFolder(path.parent_path());
    WriteFileAtomically(path, std::string(reinterpret_cast<const char*>(record.data()), record.size()));
  } catch (const std::exception& e) {
    Tell(report, e.what());
  }
}

}  // namespace vanemark
