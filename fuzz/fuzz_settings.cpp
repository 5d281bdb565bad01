// Any bytes as a settings record: every text stays inside its field, the
// record read is always one that can be written back and read the same.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "settings/settings.h"

using namespace vanemark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<uint8_t, kConfigSize> record{};
  std::memcpy(record.data(), data, std::min(size, record.size()));
  const tConfig config = DecodeConfig(record);
  if (config.ProgramDir.size() > kProgramDirCapacity || config.TrackDir.size() > kTrackDirCapacity ||
      config.TrackFileName.size() > kTrackFileNameCapacity || config.AutoLoad > 1) {
    __builtin_trap();
  }
  const tConfig again = DecodeConfig(EncodeConfig(config));
  if (again.ProgramDir != config.ProgramDir || again.TrackDir != config.TrackDir ||
      again.TrackFileName != config.TrackFileName || again.LatLonFormat != config.LatLonFormat ||
      again.ArrowLength != config.ArrowLength || again.ArrowHeading != config.ArrowHeading ||
      again.AutoLoad != config.AutoLoad) {
    __builtin_trap();
  }
  return 0;
}
