#include "cli/batch.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arrow/formats.h"
#include "arrow/track_file.h"
#include "cli/arrow_table.h"
#include "cli/position.h"
#include "common/file_identity.h"
#include "common/fileio.h"
#include "common/ordered_work.h"
#include "common/spool.h"
#include "common/text.h"
#include "common/windows_names.h"

namespace vanemark {

namespace {

namespace fs = std::filesystem;

// A file name from a row's name: no folder separators, no characters that
// Windows refuses, no blanks or dots at either end.
std::string SafeFileName(const std::string& name) {
  std::string safe;
  for (const char c : name) {
    safe += (static_cast<unsigned char>(c) < 0x20 || std::strchr("/\\:*?\"<>|", c) != nullptr) ? '_' : c;
  }
  const size_t begin = safe.find_first_not_of(" .");
  if (begin == std::string::npos) return "arrow";
  return safe.substr(begin, safe.find_last_not_of(" .") - begin + 1);
}

std::FILE* OpenForReading(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// The progress line, on a terminal, once a batch has run for a second.
class TProgress {
 public:
  // `what` counts the rows: "rows", "rows checked", "files written".
  TProgress(const tToolStreams& streams, long long total, const char* what)
      : streams_(streams), total_(total), what_(what) {}
  void Row(long long consumed) {
    if (!streams_.errIsTerminal || (++rows_ & 1023) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - shown_ < std::chrono::milliseconds(250)) return;
    shown_ = now;
    std::string line = "\r" + std::string(kProgram) + ": " + std::to_string(rows_) + " " + what_;
    if (total_ > 0) line += ", " + std::to_string(consumed * 100 / total_) + "%";
    std::fputs(line.c_str(), streams_.err);
    std::fflush(streams_.err);
    width_ = line.size();
  }
  // Blanks the line out, before a message and at the end.
  void Clear() {
    if (width_ > 0) std::fprintf(streams_.err, "\r%*s\r", static_cast<int>(width_), "");
    width_ = 0;
  }
  ~TProgress() { Clear(); }

 private:
  const tToolStreams& streams_;
  long long total_;
  const char* what_;
  long long rows_ = 0;
  size_t width_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_;
};

constexpr int kErrorsShown = 20;

// The bad rows of a table: each reported (the first few), and counted.
class TBadRows {
 public:
  TBadRows(const tToolStreams& streams, TProgress& progress) : streams_(streams), progress_(progress) {}
  void Add(const std::string& error) {
    if (++count_ > kErrorsShown) return;
    progress_.Clear();
    Say(streams_, error);
  }
  long long Count() const { return count_; }
  // The summary, and the exit status, once there was one.
  int Finish(const std::string& shownName) const {
    progress_.Clear();
    if (count_ > kErrorsShown) {
      Say(streams_, shownName + ": " + std::to_string(count_ - kErrorsShown) + " more bad rows");
    }
    Say(streams_, shownName + ": " + std::to_string(count_) + (count_ == 1 ? " bad row" : " bad rows") +
                      "; nothing is written");
    return kExitBadInput;
  }

 private:
  const tToolStreams& streams_;
  TProgress& progress_;
  long long count_ = 0;
};

// Reads the rows of `table` to its end, or to a row that breaks it: reports
// the bad ones and hands each good one to `good`, with the bad rows so far
// (to which it may add its own). The exit status for bad rows, or
// kExitWritten when there were none.
template <typename Good>
int ReadRows(TTable& table, const std::string& shownName, long long total, const char* what,
             const tToolStreams& streams, Good good) {
  TProgress progress(streams, total, what);
  TBadRows bad(streams, progress);
  tRow row;
  std::string error;
  for (TTable::tRead read; (read = table.Next(row, error)) != TTable::kEnd;) {
    progress.Row(table.Consumed());
    if (read == TTable::kGood) {
      good(row, bad);
      continue;
    }
    bad.Add(error);
    if (read == TTable::kBroken) break;
  }
  return bad.Count() > 0 ? bad.Finish(shownName) : kExitWritten;
}

// A table with a header and no rows makes no arrow, and no file: an empty
// document would look like a batch that worked.
std::string NoRows(const std::string& shownName) {
  return shownName + ": no rows below the header; nothing is written";
}

// The rows whose arrows one thread makes at a time.
constexpr size_t kRowsPerPiece = 1024;

// The arrows of a table in one KML, GPX or GeoJSON file, in one pass: the
// file is committed only when every row was good.
int TableToOneFile(std::FILE* in, long long total, const std::string& shownName,
                   const std::optional<tFileIdentity>& tableFile, const tTrackToolOptions& options,
                   const tToolStreams& streams) {
  const fs::path path = PathFromUtf8(*options.output);
  // The file is replaced once every row is read: the table would be gone.
  if (tableFile && FileIdentity(path) == tableFile) {
    throw EInputError("--output " + *options.output + " is the table " +
                      (*options.csv == "-" ? "on standard input" : "that --csv reads") +
                      ": write the arrows to another file");
  }
  TTable table(in, shownName, options);
  TReplacingFile out(path);
  TArrowDocument document(options.format, tArrowStyle{}, std::chrono::system_clock::now());
  std::string text;
  document.Begin(text);
  out.Write(text);
  text.clear();
  // The rows' arrows are made on every core, a run of rows at a time, and
  // written in the order of the rows.
  TOrderedWork<std::vector<tArrowFeature>> work(
      [&](const std::vector<tArrowFeature>& arrows, std::string& piece) {
    for (const tArrowFeature& arrow : arrows) document.AddTo(arrow, piece);
      },
      [&](const std::string& piece) {
    out.Write(document.Between(piece));
    out.Write(piece);
  });
  std::vector<tArrowFeature> arrows;
  const int status = ReadRows(table, shownName, total, "rows", streams, [&](const tRow& row, TBadRows& bad) {
    if (bad.Count() > 0) return;  // once a row is bad, the rest are only checked
    arrows.push_back(row.arrow);
    if (arrows.size() == kRowsPerPiece) {
      work.Submit(std::move(arrows));
      arrows.clear();
      arrows.reserve(kRowsPerPiece);
    }
  });
  if (status != kExitWritten) return status;  // `out` removes its new file
  if (table.Rows() == 0) throw EInputError(NoRows(shownName));
  work.Submit(std::move(arrows));
  work.Finish();
  document.End(text);
  out.Write(text);
  out.Commit();
  return kExitWritten;
}

// The track file of a row: its record, and its name from the pattern, as
// this system writes it (common/windows_names.h).
struct tTrackOfRow {
  tArrowTrack track;
  std::string target;
  std::string given;  // the file name as the pattern gave it, where `fit` changed it
  tFileNameFit fit;   // the file name, the last part of `target`
};

tTrackOfRow TrackOfRow(const tRow& row, const std::string& pattern) {
  tTrackOfRow result{OziTrack(row.arrow, row.named), {}, {}, {}};
  const std::string named =
      ReplaceAll(ReplaceAll(pattern, "{n}", std::to_string(row.number)), "{name}",
                 SafeFileName(row.named ? row.arrow.Name : ArrowName(result.track.Heading)));
  const size_t slash = named.find_last_of(kWindowsNames ? "/\\:" : "/");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  result.fit = FitFileName(std::string_view(named).substr(start), kWindowsNames);
  result.target = named.substr(0, start) + result.fit.name;
  if (result.fit.trimmed || result.fit.reserved) result.given = named.substr(start);
  return result;
}

// Why a row's file name was changed, as reported beside its row.
std::string FitReport(const tTrackOfRow& file) {
  std::string report = file.given + " is written as " + file.fit.name + ", as Windows ";
  if (file.fit.trimmed) report += "drops the dots and blanks at the end of a file name";
  if (file.fit.trimmed && file.fit.reserved) report += " and takes what is left for a device";
  if (!file.fit.trimmed) report += "takes " + file.given + " for a device";
  return report;
}

// Whether the file system refuses `target`'s name as too long, by the
// system's reason for a look at it (FileIdentity's `error`), or on Windows
// by the 255 UTF-16 units that its file systems take in a name.
bool NameTooLong(const fs::path& target, int error) {
#ifdef _WIN32
  (void)error;
  return target.filename().wstring().size() > 255;
#else
  (void)target;
  return error == ENAMETOOLONG;
#endif
}

// 64-bit FNV-1a: file names told apart without keeping them.
uint64_t Fingerprint(const std::string& text) {
  uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  return hash;
}

// memory and open files stay the same however many rows there are: every
// row is checked before any file is written, then each file is written in
// turn. A file that cannot be written stops the batch; those written before
// it stay, and the message says how many.
int TableToTrackFiles(std::FILE* in, long long total, const std::string& shownName,
                      const std::optional<tFileIdentity>& tableFile, const tTrackToolOptions& options,
                      const tToolStreams& streams) {
  const std::string& pattern = *options.output;
  // With {n} every row has a name of its own; with {name} two rows may
  // name the same file, found by the fingerprints of the names (some 24
  // bytes a row), and on Windows two names that differ only in letter case
  // are one file, found by the fingerprints of their folded names, each
  // with its row's exact fingerprint and line.
  const bool sameNamePossible = pattern.find("{name}") != std::string::npos;
  struct tFirstRow {
    uint64_t exact;
    long line;
  };
  std::unordered_map<uint64_t, tFirstRow> targets;
  long long rows = 0;
  bool rounded = false;
  {
    TTable table(in, shownName, options);
    // What is wrong with a row's file: its name's doing where the pattern
    // takes the name.
    const auto fileOf = [&](const tRow& row, const std::string& byName, const std::string& byNumber,
                            const std::string& target) {
      return table.Where(row.line) +
             (sameNamePossible
                  ? "column " + table.Header(table.NameColumn(), "name") + ": the name gives " + byName
                  : "the row's file " + byNumber) +
             ", " + target;
    };
    const int status =
        ReadRows(table, shownName, total, "rows checked", streams, [&](const tRow& row, TBadRows& bad) {
          ++rows;
          const tTrackOfRow file = TrackOfRow(row, pattern);
          rounded |= file.track.Heading != row.arrow.Heading;
          if (sameNamePossible) {
            const uint64_t exact = Fingerprint(file.target);
            const auto [first, isNew] = targets.try_emplace(
                kWindowsNames ? Fingerprint(CaseFoldedName(file.target)) : exact, tFirstRow{exact, row.line});
            if (!isNew) {
              const std::string column =
                  table.Where(row.line) + "column " + table.Header(table.NameColumn(), "name") + ": ";
              bad.Add(first->second.exact == exact
                          ? column + "the name gives the same file as an earlier row, " + file.target
                          : column + "the name gives " + file.target +
                                ", which Windows takes for the file of line " +
                                std::to_string(first->second.line) +
                                ", as the two names differ only in letter case: rename one of the two rows");
              return;
            }
          }
          // The target as the system finds it: the table itself, or a name
          // that it refuses as too long.
          const fs::path target = PathFromUtf8(file.target);
          int error = 0;
          const std::optional<tFileIdentity> identity = FileIdentity(target, &error);
          if (tableFile && identity == tableFile) {
            bad.Add(fileOf(row, "the table being read", "is the table being read", file.target));
          } else if (NameTooLong(target, error)) {
            bad.Add(fileOf(row, "a file name too long for the file system",
                           "name is too long for the file system", file.target));
          }
        });
    if (status != kExitWritten) return status;
  }
  if (rows == 0) throw EInputError(NoRows(shownName));
  targets = {};
  if (rounded) Say(streams, "an OziExplorer track file takes whole degrees: headings were rounded");

  if (std::fseek(in, 0, SEEK_SET) != 0) {
    throw EInputError("cannot read " + shownName + " a second time: " + std::strerror(errno));
  }
  TTable table(in, shownName, options);
  TProgress progress(streams, total, "files written");
  long long written = 0;
  fs::path folder;  // of the file written last
  const auto say = [&](const std::string& message) {
    progress.Clear();
    Say(streams, message);
    if (written > 0) {
      Say(streams, std::to_string(written) + " of " + std::to_string(rows) +
                       " track files were written, and stay; the other " + std::to_string(rows - written) +
                       (rows - written == 1 ? " was not" : " were not"));
    }
  };
  tRow row;
  std::string error;
  for (TTable::tRead read; (read = table.Next(row, error)) != TTable::kEnd;) {
    progress.Row(table.Consumed());
    if (read != TTable::kGood || written == rows) {  // changed since it was checked
      say(shownName + " changed while it was read" + (error.empty() ? "" : ": " + error));
      return kExitBadInput;
    }
    const tTrackOfRow file = TrackOfRow(row, pattern);
    if (!file.given.empty()) {
      progress.Clear();
      Say(streams, table.Where(row.line) + FitReport(file));
    }
    const fs::path target = PathFromUtf8(file.target);
    // What killed writers left in a folder is removed once, not with each
    // of its files.
    const bool sameFolder = written > 0 && target.parent_path() == folder;
    folder = target.parent_path();
    try {
      WriteFileAtomically(target, ArrowTrackText(file.track, LocalNow),
                          sameFolder ? TReplacingFile::tStale::Leave : TReplacingFile::tStale::Remove);
    } catch (const EInOutError& e) {
      say(e.what());
      return kExitNotWritten;
    }
    ++written;
  }
  if (written < rows) {
    say(shownName + " changed while it was read");
    return kExitBadInput;
  }
  return kExitWritten;
}

}  // namespace

int RunTable(const tTrackToolOptions& options, const tToolStreams& streams) {
  const std::string& table = *options.csv;
  const std::string shownName = table == "-" ? "(standard input)" : table;

  const bool trackFiles = options.format == tTrackFormat::Ozi;

  // The options stand in for whole columns: wrong, they are wrong for all.
  if (options.heading) ParseOption("heading", ParseHeading, *options.heading);
  if (options.length) ParseOption("length", trackFiles ? ParseTrackLength : ParseLength, *options.length);

  std::FILE* in = streams.in;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, std::fclose);
  if (table != "-") {
    opened.reset(OpenForReading(PathFromUtf8(table)));
    if (!opened) throw EInputError("cannot read " + table + ": " + std::strerror(errno));
  }
  // The file the table is read from, standard input's too, never to be
  // written over.
  const std::optional<tFileIdentity> tableFile = FileIdentity(opened ? opened.get() : streams.in);
  if (table == "-" && trackFiles) opened = Spool(streams.in);  // track files read their table twice
  if (opened) in = opened.get();
  long long total = 0;
  if (in != streams.in) {
    if (std::fseek(in, 0, SEEK_END) == 0) total = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
  }
  return trackFiles ? TableToTrackFiles(in, total, shownName, tableFile, options, streams)
                    : TableToOneFile(in, total, shownName, tableFile, options, streams);
}

}  // namespace vanemark
