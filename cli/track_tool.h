// vanemark-track: the library's arrow from the command line, one arrow or
// a table of them. main() only gathers the arguments as UTF-8 and hands
// them here, so that the tests run the whole program in their own process.
// The arguments are parsed once into an options record (cli/options.h);
// one arrow is drawn here, a table in cli/batch.h.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vanemark {

// The program's name, which its messages begin with.
inline constexpr char kProgram[] = "vanemark-track";

// Exit statuses.
constexpr int kExitWritten = 0;
constexpr int kExitBadInput = 1;  // a wrong option, a position, heading or length that is not one, a bad row
constexpr int kExitNotWritten = 2;  // a file that cannot be written, or --help and --version

struct tToolStreams {
  std::FILE* in = stdin;       // the table for --csv -
  std::FILE* out = stdout;     // --help and --version
  std::FILE* err = stderr;     // messages and the progress line
  bool errIsTerminal = false;  // the progress line goes only to a terminal
};

// Runs the program with `args` (UTF-8, without the program's own name) and
// gives its exit status. Never throws. --help tells what it takes.
int RunTrackTool(const std::vector<std::string>& args, const tToolStreams& streams);

// A message on streams.err: "vanemark-track: MESSAGE" and a line break.
void Say(const tToolStreams& streams, const std::string& message);

// A file name given as UTF-8, as the system takes it.
std::filesystem::path PathFromUtf8(const std::string& name);

}  // namespace vanemark
