// Our side of the link to OziExplorer's API library, oziapi.dll: the four
// operations we use, behind one seam, and the double-click callback that
// the library calls with the last position clicked on OziExplorer's map.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The library's calling convention: the callee removes the arguments. Only
// 32-bit Windows has such a thing; elsewhere this is the normal call.
#if defined(_WIN32) && !defined(_WIN64)
#define VANEMARK_STDCALL __stdcall
#else
#define VANEMARK_STDCALL
#endif

namespace vanemark {

// The last accepted map double-click. Only Lat and Lon are read; the rest
// is kept as the library sent it.
struct tMapClick {
  double Lat = 0;  // decimal degrees, north positive; exactly 0 means "no click yet"
  double Lon = 0;  // decimal degrees, east positive
  int32_t Extra1 = 0;
  int32_t Extra2 = 0;
  uint32_t Extra3 = 0;
  std::array<uint32_t, 4> ExtraTail{};
};

// A consistent copy of the last click, with the number of clicks accepted
// so far, so that a reader can tell a new click from one it has taken.
struct tMapClickSnapshot {
  tMapClick Click;
  uint64_t Count = 0;
};

// The callback the library calls for map events: 48 bytes of arguments on
// 32-bit Windows (4 + 4 + 4 + 8 + 8 + 4 + 16). Only the event name
// "map_dblclick", byte for byte, is taken, and only with a position on the
// globe: a latitude within -90..90 and a longitude within -180..180, both
// ends included. Then every field of the click is overwritten. Any other
// name, a null pointer where the name or its address should be, or a
// coordinate that is NaN, infinite or beyond those ranges changes nothing:
// a value from another program is not trusted to be a position. May be
// called on any thread.
void VANEMARK_STDCALL MapDblClickCallback(const char* const* eventName, int32_t extra1, int32_t extra2,
                                          double lat, double lon, const uint32_t* extra3, uint32_t tail0,
                                          uint32_t tail1, uint32_t tail2, uint32_t tail3);
using tMapDblClickCallback = decltype(&MapDblClickCallback);

// The last click and how many were taken, read as one consistent pair.
tMapClickSnapshot GetMapClick();

// Back to "no click yet", as at program start.
void ResetMapClick();

// The four operations of OziExplorer's API library that the program uses.
class OziApi {
 public:
  virtual ~OziApi() = default;
  // 0 when OziExplorer runs, anything else when not.
  virtual int32_t FindOzi() = 0;
  // Registers the map double-click callback.
  virtual void MapDblClickON(tMapDblClickCallback callback) = 0;
  // Has OziExplorer load the track file at `path` (zero-terminated bytes)
  // as track `trackNumber`; 0 when loaded, anything else when not.
  virtual int32_t LoadTRKfile(int32_t trackNumber, const std::string& path) = 0;
  // Closes the connection.
  virtual void CloseApi() = 0;
};

// The link the program uses. On Windows it loads oziapi.dll at run time;
// when the library or any of its four functions is missing, and on every
// other system, it is a link that never finds OziExplorer and fails every
// load. Never throws.
std::unique_ptr<OziApi> OpenOziApi();

// The link for a system without OziExplorer: not found, every load fails.
std::unique_ptr<OziApi> MakeAbsentOziApi();

}  // namespace vanemark
