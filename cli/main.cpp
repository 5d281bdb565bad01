// vanemark-track: see cli/track_tool.h, or run it with --help.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/track_tool.h"

#ifdef _WIN32
// windows.h first: shellapi.h needs its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args;
  vanemark::tToolStreams streams;
#ifdef _WIN32
  // The arguments as UTF-8, whatever the console's code page; messages
  // go out as UTF-8 too.
  (void)argc, (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(size > 0 ? static_cast<size_t>(size - 1) : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
    args.push_back(arg);
  }
  LocalFree(wide);
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdin), _O_BINARY);
  streams.errIsTerminal = _isatty(_fileno(stderr)) != 0;
#else
  args.assign(argv + 1, argv + argc);
  streams.errIsTerminal = ::isatty(STDERR_FILENO) != 0;
#endif
  return vanemark::RunTrackTool(args, streams);
}
