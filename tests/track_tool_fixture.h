// vanemark-track run in the tests' own process, for the tests of the
// command line: its exit status, and what it wrote to standard output and
// standard error.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/track_tool.h"
#include "common/fileio.h"
#include "geo/position.h"
#include "support/fixtures.h"

namespace vanemark {

// As the readers give it: doubles.
constexpr tPosition kCapePoint{-33.9, 18.4};

// A temporary file holding `bytes`, at its start.
inline std::FILE* FileOf(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

// A test with a folder of its own, where the program runs with `input` as
// its standard input.
class TrackTool : public TempFolderTest {
 protected:
  struct tResult {
    int status;
    std::string err, out;
  };

  tResult Run(std::vector<std::string> args, const std::string& input = "") {
    std::FILE* in = FileOf(input);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunTrackTool(args, {.in = in, .out = out, .err = err, .errIsTerminal = false});
    const auto text = [](std::FILE* file) {
      std::string bytes;
      std::rewind(file);
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) bytes.append(buf, n);
      std::fclose(file);
      return bytes;
    };
    std::fclose(in);
    return {status, text(err), text(out)};
  }

  std::string Path(const char* name) { return (dir_ / name).string(); }

  void WriteTable(const char* name, const std::string& rows) { WriteFileAtomically(dir_ / name, rows); }
};

}  // namespace vanemark
