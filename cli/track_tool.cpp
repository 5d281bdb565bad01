/*
 * Turns a list of arguments into an exit status. RunTrackTool parses them, answers help and
 * version itself, and otherwise hands the options to RunForecast, RunTable or RunOne. Those report
 * failure by throwing, and the handlers at the end of RunTrackTool turn each kind of exception
 * into a message through Say and a status.
 */
#include "cli/track_tool.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <string>

#include "arrow/formats.h"
#include "arrow/track_file.h"
#include "cli/arrow_table.h"
#include "cli/batch.h"
#include "cli/forecast_run.h"
#include "cli/options.h"
#include "cli/position.h"
#include "common/fileio.h"
#include "common/version.h"

namespace vanemark {

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// One arrow

int RunOne(const tTrackToolOptions& options, const tToolStreams& streams) {
  // The options are dereferenced unchecked here and below: output, heading and length must be set,
  // and lat and lon too when `at` is not.
  const fs::path path = PathFromUtf8(*options.output);
  const tTrackFormat format = options.format;
  tArrowFeature arrow;
  if (options.at) {
    arrow.Tip = ParseOption("at", ParsePosition, *options.at);
  } else {
    arrow.Tip = {ParseOption("lat", ParseLatitude, *options.lat),
                 ParseOption("lon", ParseLongitude, *options.lon)};
  }
  // `from` turns the arrow round by half a circle before the reduction: 270 goes into
  // ReduceHeading as 450.
  arrow.Heading =
      ReduceHeading(ParseOption("heading", ParseHeading, *options.heading) + (options.from ? 180 : 0));
  arrow.Length =
      ParseOption("length", format == tTrackFormat::Ozi ? ParseTrackLength : ParseLength, *options.length);
  // Comes after the heading is final, because the default name is made from the turned and reduced
  // value.
  arrow.Name = options.name ? *options.name : ArrowName(arrow.Heading);

  if (format == tTrackFormat::Ozi) {
    const tArrowTrack track = OziTrack(arrow, options.name.has_value());
    // The track carries its own heading in whole degrees, so a difference means that rounding
    // changed what the user asked for. It is said before the write, and does not alter the exit
    // status.
    if (track.Heading != arrow.Heading) {
      Say(streams, "an OziExplorer track file takes whole degrees: heading " + DecimalText(arrow.Heading, 6) +
                       " is written as " + std::to_string(track.Heading));
    }
    WriteArrowFile(track, format, path);
  } else {
    // The whole text is made before the writer is called, so an exception while making it leaves
    // the target untouched.
    WriteFileAtomically(path, ArrowDocumentText(format, {}, arrow, std::chrono::system_clock::now()));
  }
  return kExitWritten;
}

}  // namespace

void Say(const tToolStreams& streams, const std::string& message) {
  std::fprintf(streams.err, "%s: %s\n", kProgram, message.c_str());
}

fs::path PathFromUtf8(const std::string& name) {
#ifdef _WIN32
  // Windows would read a plain char string in the process's code page; char8_t makes the path
  // constructor take the bytes as UTF-8.
  return fs::path(std::u8string(name.begin(), name.end()));
#else
  return fs::path(name);
#endif
}

int RunTrackTool(const std::vector<std::string>& args, const tToolStreams& streams) {
  try {
    const tTrackToolOptions options = ParseOptions(args);
    if (options.help || options.version) {
      if (options.help) {
        std::fputs(kHelp, streams.out);
      } else {
        std::fprintf(streams.out, "%s%s\n", kProgram, GetVersionText().c_str());
      }
      // What was asked for and not written is a failed write, as a file's.
      if (std::fflush(streams.out) != 0 || std::ferror(streams.out)) {
        Say(streams, std::string("cannot write to standard output: ") + std::strerror(errno));
        return kExitNotWritten;
      }
      return kExitWritten;
    }
    // The order sets the precedence: grib wins over csv, and a single arrow is what remains.
    if (options.grib) return RunForecast(options, streams);
    return options.csv ? RunTable(options, streams) : RunOne(options, streams);
  } catch (const EUsage& e) {
    Say(streams, e.what());
    std::fprintf(streams.err, "Try '%s --help' for more information.\n", kProgram);
    // EInOutError and filesystem_error also derive from std::exception, so their handlers must
    // stay ahead of the last one, or a failed write would end with status 1 instead of 2.
    return kExitBadInput;
  } catch (const EInOutError& e) {
    Say(streams, e.what());
    return kExitNotWritten;
  } catch (const fs::filesystem_error& e) {
    Say(streams, e.what());
    return kExitNotWritten;
  } catch (const std::exception&
               e) {  // EInputError, the spool's read error, and the writers' std::invalid_argument
    Say(streams, e.what());
    return kExitBadInput;
  }
}

}  // namespace vanemark
