/*
 * Keeps the last accepted map double-click for readers and opens the link to OziExplorer. The
 * callback checks what the library sends and stores it with a running count under one lock;
 * GetMapClick copies both and ResetMapClick clears both under the same lock. OpenOziApi gives a
 * link through the library where its four functions can be bound, and otherwise one that reports
 * failure, so its caller gets a usable object either way.
 */
#include "mapapi/ozi_api.h"

#include <cmath>
#include <cstring>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vanemark {

namespace {

// The library may call back on a thread of its own, so the click is kept
// under a lock and read as one copy.
std::mutex gClickLock;
tMapClick gMapClick;
uint64_t gClickCount = 0;

constexpr char kDoubleClickEvent[] = "map_dblclick";

}  // namespace

void VANEMARK_STDCALL MapDblClickCallback(const char* const* eventName, int32_t extra1, int32_t extra2,
                                          double lat, double lon, const uint32_t* extra3, uint32_t tail0,
                                          uint32_t tail1, uint32_t tail2, uint32_t tail3) {
  if (eventName == nullptr || *eventName == nullptr) return;
  if (std::strcmp(*eventName, kDoubleClickEvent) != 0) return;
  // Written so that a NaN fails the test as well.
  if (!(std::fabs(lat) <= 90 && std::fabs(lon) <= 180)) return;
  tMapClick click;
  click.Lat = lat;
  click.Lon = lon;
  click.Extra1 = extra1;
  click.Extra2 = extra2;
  click.Extra3 = extra3 != nullptr ? *extra3 : 0;
  click.ExtraTail = {tail0, tail1, tail2, tail3};
  // The click is put together before the lock is taken, so the lock covers just the two writes
  // that must be seen together.
  std::lock_guard<std::mutex> hold(gClickLock);
  gMapClick = click;
  ++gClickCount;
}

tMapClickSnapshot GetMapClick() {
  std::lock_guard<std::mutex> hold(gClickLock);
  // The pair is copied into the result before `hold` is released, so a click arriving now can't
  // mix with it.
  return {gMapClick, gClickCount};
}

void ResetMapClick() {
  std::lock_guard<std::mutex> hold(gClickLock);
  gMapClick = tMapClick{};
  // A reader's remembered count goes stale here: after a reset from 1, the next click gives 1
  // again and would look already taken.
  gClickCount = 0;
}

namespace {

class AbsentOziApi final : public OziApi {
 public:
  int32_t FindOzi() override { return -1; }
  void MapDblClickON(tMapDblClickCallback) override {}
  int32_t LoadTRKfile(int32_t, const std::string&) override { return -1; }
  void CloseApi() override {}
};

#ifdef _WIN32

// oziapi.dll, bound at run time so that the program starts without it.
class DllOziApi final : public OziApi {
 public:
  using FindOziFn = int32_t(VANEMARK_STDCALL*)();
  using MapDblClickONFn = int32_t(VANEMARK_STDCALL*)(tMapDblClickCallback);
  using LoadTRKfileFn = int32_t(VANEMARK_STDCALL*)(int32_t, const char* const*);
  using CloseApiFn = int32_t(VANEMARK_STDCALL*)();

  static std::unique_ptr<OziApi> Load() {
    HMODULE module = LoadLibraryA("oziapi.dll");
    if (module == nullptr) return nullptr;
    // From here the object owns the module, so the early return below also unloads it.
    auto api = std::unique_ptr<DllOziApi>(new DllOziApi(module));
    api->find_ = Function<FindOziFn>(module, "oziFindOzi");
    api->click_ = Function<MapDblClickONFn>(module, "oziMapDblClickON");
    api->load_ = Function<LoadTRKfileFn>(module, "oziLoadTRKfile");
    api->close_ = Function<CloseApiFn>(module, "oziCloseApi");
    if (!api->find_ || !api->click_ || !api->load_ || !api->close_) return nullptr;
    return api;
  }

  // Closing the connection is left to CloseApi, which has to come first: `close_` points into the
  // module unloaded here.
  ~DllOziApi() override { FreeLibrary(module_); }

  int32_t FindOzi() override { return find_(); }
  void MapDblClickON(tMapDblClickCallback callback) override { click_(callback); }
  int32_t LoadTRKfile(int32_t trackNumber, const std::string& path) override {
    // The library wants the address of a pointer to the text; this one is a local, good only until
    // the call returns.
    const char* text = path.c_str();
    return load_(trackNumber, &text);
  }
  void CloseApi() override { close_(); }

 private:
  explicit DllOziApi(HMODULE module) : module_(module) {}

  // GetProcAddress gives every export one type; each has its own.
  template <typename Fn>
  static Fn Function(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }

  HMODULE module_;
  FindOziFn find_ = nullptr;
  MapDblClickONFn click_ = nullptr;
  LoadTRKfileFn load_ = nullptr;
  CloseApiFn close_ = nullptr;
};

#endif

}  // namespace

std::unique_ptr<OziApi> MakeAbsentOziApi() { return std::make_unique<AbsentOziApi>(); }

std::unique_ptr<OziApi> OpenOziApi() {
#ifdef _WIN32
  if (auto api = DllOziApi::Load()) return api;
#endif
  return MakeAbsentOziApi();
}

}  // namespace vanemark
