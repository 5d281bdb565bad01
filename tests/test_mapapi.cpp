/*
 * Sends double-clicks straight into the map library's callback and reads back what was kept
 * through GetMapClick. The last click and its count are state shared by all callers and threads,
 * so the fixture clears them before and after each test. Tests send clicks through Call, then
 * compare Count and Click. The last test instead opens API objects where OziExplorer is absent and
 * checks that their calls fail by return value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "fake_ozi.h"
#include "mapapi/ozi_api.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

class MapClickTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMapClick(); }
  void TearDown() override { ResetMapClick(); }

  // Takes the address of a name pointer, as the callback does, so a test can pass a null name or
  // no pointer at all.
  static void Call(const char* const* name, double lat, double lon) {
    // The callback gets this word by address, yet the stored click must hold 0xDEADBEEF itself:
    // the value is read during the call.
    const uint32_t word = 0xDEADBEEF;
    MapDblClickCallback(name, 11, 22, lat, lon, &word, 1, 2, 3, 4);
  }
};

TEST_F(MapClickTest, StoresEveryFieldOfADoubleClick) {
  const char* name = "map_dblclick";
  Call(&name, -33.9, 18.4);
  ExpectClick(GetMapClick(), 1, {-33.9, 18.4, 11, 22, 0xDEADBEEF, {1, 2, 3, 4}});
}

TEST_F(MapClickTest, OnlyTheExactEventNameCounts) {
  for (const char* other : {"MAP_DBLCLICK", "map_dblclick ", "map_dblclic", "", "map_click"}) {
    SCOPED_TRACE(other);
    const char* name = other;
    Call(&name, 10, 20);
    EXPECT_EQ(GetMapClick().Count, 0u);
    EXPECT_EQ(GetMapClick().Click.Lat, 0.0);
  }
  const char* null = nullptr;
  Call(&null, 10, 20);
  Call(nullptr, 10, 20);
  EXPECT_EQ(GetMapClick().Count, 0u);
}

// A click is a position only when both coordinates are finite and on the
// globe; anything else the library sends leaves the last click as it was.
TEST_F(MapClickTest, OnlyPositionsOnTheGlobeAreTaken) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const char* name = "map_dblclick";
  struct Case {
    const char* name;
    double lat, lon;
    bool taken;
  } cases[] = {
      {"NaN latitude", nan, 18.4, false},
      {"NaN longitude", -33.9, nan, false},
      {"infinite latitude", inf, 0, false},
      {"minus infinite longitude", 0, -inf, false},
      {"latitude past the pole", 90.000001, 0, false},
      {"longitude past the date line", 0, -180.000001, false},
      {"huge", 1e300, -1e300, false},
      {"the north pole", 90, 0, true},
      {"the south pole on the date line", -90, -180, true},
      {"east of the date line", 12, 180, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMapClick();
    // A good click first makes the count 1, so a refused one must leave 1 and -33.9, 18.4, while a
    // taken one gives 2.
    Call(&name, -33.9, 18.4);
    Call(&name, c.lat, c.lon);
    const tMapClickSnapshot got = GetMapClick();
    EXPECT_EQ(got.Count, c.taken ? 2u : 1u);
    EXPECT_EQ(got.Click.Lat, c.taken ? c.lat : -33.9);
    EXPECT_EQ(got.Click.Lon, c.taken ? c.lon : 18.4);
  }
}

TEST_F(MapClickTest, TheSecondClickReplacesTheFirst) {
  const char* name = "map_dblclick";
  Call(&name, 1, 2);
  Call(&name, -33.9, 18.4);
  const tMapClickSnapshot got = GetMapClick();
  EXPECT_EQ(got.Count, 2u);
  EXPECT_EQ(got.Click.Lat, -33.9);
  EXPECT_EQ(got.Click.Lon, 18.4);
}

// Clicks arriving on another thread while this one reads: every snapshot
// holds a latitude and longitude that were sent together.
TEST_F(MapClickTest, ClicksFromAnotherThreadArriveAsPairs) {
  std::thread library([] {
    const char* name = "map_dblclick";
    for (int i = 1; i <= 20000; ++i) Call(&name, i / 1000.0, -i / 1000.0);
  });
  for (int i = 0; i < 20000; ++i) {
    const tMapClick click = GetMapClick().Click;
    // Before the first click both are zero, and 0.0 equals -0.0, so early reads pass too.
    ASSERT_EQ(click.Lon, -click.Lat);
  }
  library.join();
  EXPECT_EQ(GetMapClick().Count, 20000u);
  // The join comes first, so the last click, 20000 / 1000.0, is certainly in.
  EXPECT_EQ(GetMapClick().Click.Lat, 20.0);
}

TEST(OziApi, WithoutOziExplorerNothingIsFoundOrLoaded) {
  std::unique_ptr<OziApi> apis[] = {OpenOziApi(), MakeAbsentOziApi()};
  for (auto& api : apis) {
    EXPECT_NE(api->FindOzi(), 0);
    EXPECT_NE(api->LoadTRKfile(50, "/tmp/a.plt"), 0);
    api->MapDblClickON(MapDblClickCallback);
    api->CloseApi();
  }
}

}  // namespace
}  // namespace vanemark
