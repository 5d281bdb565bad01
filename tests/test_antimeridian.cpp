#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geo/antimeridian.h"
#include "support/rings.h"

namespace vanemark {
namespace {

using Ring = std::vector<tPosition>;

Ring Closed(Ring ring) {
  ring.push_back(ring.front());
  return ring;
}

TEST(SplitAtAntimeridian, PiecesOnEitherSide) {
  struct Case {
    const char* name;
    Ring ring;  // counter-clockwise, as (lat, lon)
    size_t west, east;
  } cases[] = {
      {"stays west", Closed({{0, 179}, {0, 179.5L}, {1, 179.5L}}), 1, 0},
      {"square across", Closed({{0, 179}, {0, 181}, {1, 181}, {1, 179}}), 1, 1},
      {"square across -180", Closed({{0, -181}, {0, -179}, {1, -179}, {1, -181}}), 1, 1},
      // A comb whose two teeth reach across: two pieces east, one west.
      {"comb", Closed({{0, 179}, {0, 181}, {1, 181}, {1, 179.5L}, {2, 179.5L}, {2, 181}, {3, 181}, {3, 179}}),
       1, 2},
      // Its mirror: two pieces west, one east.
      {"comb from the east",
       Closed({{0, 181}, {3, 181}, {3, 179}, {2, 179}, {2, 180.5L}, {1, 180.5L}, {1, 179}, {0, 179}}), 2, 1},
      {"touches the line from the west", Closed({{0, 179}, {0.5L, 180}, {1, 179}, {0.5L, 178}}), 1, 0},
      {"starts on the line, lies east", Closed({{0, 180}, {-0.5L, 181}, {0.5L, 181}}), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(TwiceArea(c.ring), 0) << "the case's ring must run counter-clockwise";
    const auto pieces = SplitAtAntimeridian(c.ring);
    size_t west = 0, east = 0;
    long double area = 0;
    for (const Ring& piece : pieces) {
      ASSERT_GE(piece.size(), 4u);
      EXPECT_TRUE(Same(piece.front(), piece.back())) << "closed";
      EXPECT_GT(TwiceArea(piece), 0) << "counter-clockwise";
      area += TwiceArea(piece);
      bool anyWest = false, anyEast = false;
      for (const tPosition& p : piece) {
        EXPECT_LE(std::fabs(p.Lon), 180);
        anyWest |= p.Lon > 0 && p.Lon < 180;
        anyEast |= p.Lon < 0 && p.Lon > -180;
      }
      EXPECT_FALSE(anyWest && anyEast) << "a piece lies on one side";
      (anyEast ? east : west)++;
    }
    EXPECT_EQ(west, c.west);
    EXPECT_EQ(east, c.east);
    EXPECT_NEAR(static_cast<double>(area), static_cast<double>(TwiceArea(c.ring)), 1e-9) << "no area lost";
  }
}

}  // namespace
}  // namespace vanemark
