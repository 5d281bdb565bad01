// A stand-in for OziExplorer's API library that the test controls.
#pragma once

#include <string>
#include <vector>

#include "mapapi/ozi_api.h"

namespace vanemark {

class FakeOziApi : public OziApi {
 public:
  // What the test sets.
  bool found = false;
  int32_t loadResult = 0;

  // What the program did.
  int findCalls = 0;
  int closeCalls = 0;
  std::vector<tMapDblClickCallback> registered;
  std::vector<std::pair<int32_t, std::string>> loads;

  int32_t FindOzi() override {
    ++findCalls;
    return found ? 0 : 1;
  }
  void MapDblClickON(tMapDblClickCallback callback) override { registered.push_back(callback); }
  int32_t LoadTRKfile(int32_t trackNumber, const std::string& path) override {
    loads.emplace_back(trackNumber, path);
    return loadResult;
  }
  void CloseApi() override { ++closeCalls; }

  // OziExplorer reporting an event on its map through the registered callback.
  void Send(const char* event, double lat, double lon) {
    uint32_t word = 7;
    const char* name = event;
    for (tMapDblClickCallback callback : registered) callback(&name, 1, 2, lat, lon, &word, 3, 4, 5, 6);
  }
};

}  // namespace vanemark
