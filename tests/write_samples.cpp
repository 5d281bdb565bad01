// Writes the same track and settings files on every system, for comparing
// the bytes one build writes with those of another.
#include <cstdio>
#include <filesystem>

#include "arrow/track_file.h"
#include "settings/settings.h"
#include "support/samples.h"

using namespace vanemark;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_samples FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const auto clock = SampleClock;
  try {
    // The degree sign is the single byte B0, as in Windows-1252, so the bytes don't depend on the
    // encoding of this source.
    WriteArrowTrack({-33.9L, 18.4L}, 1000, 45, 0, 0, 255, "Arrow pointing 45\xB0", folder / "arrow.plt",
                    clock);
    WriteArrowTrack({47.5L, -122.123456L}, -2500, 359, 0, 12, -123456789, "a,b,c and more than 35 characters",
                    folder / "west.plt", clock);
    tConfig config = SampleConfig();
    const auto record = EncodeConfig(config);
    // The record alone, encoded before SaveSettings runs. The settings file also holds the path of
    // the folder it is saved in, so it differs between folders.
    WriteFileAtomically(folder / "record.cfg",
                        std::string(reinterpret_cast<const char*>(record.data()), record.size()));
    // SaveSettings tells of a failure through this callback, not by its result, so the calls are
    // counted to give exit code 1.
    int failures = 0;
    SaveSettings(config, folder, [&](const std::string& message) {
      std::fprintf(stderr, "%s\n", message.c_str());
      ++failures;
    });
    return failures == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
