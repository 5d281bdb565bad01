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

// A ring closed along a pole spans a turn and more: cut at every meridian
// 180 + 360 k it crosses, each piece moved by whole turns into -180..180.
TEST(SplitAtAntimeridian, RingOfMoreThanATurn) {
  const Ring ring = Closed({{80, 170}, {80, 545}, {90, 545}, {90, 170}});
  const auto pieces = SplitAtAntimeridian(ring);
  ASSERT_EQ(pieces.size(), 3u);
  long double area = 0;
  for (const Ring& piece : pieces) {
    EXPECT_TRUE(Same(piece.front(), piece.back())) << "closed";
    EXPECT_GT(TwiceArea(piece), 0) << "counter-clockwise";
    area += TwiceArea(piece);
    for (const tPosition& p : piece) EXPECT_LE(std::fabs(p.Lon), 180);
  }
  EXPECT_NEAR(static_cast<double>(area), static_cast<double>(TwiceArea(ring)), 1e-9) << "no area lost";
}

// GPX's line: runs that each stay on one side, ending on the meridian where
// the next begins, the last where the first began.
TEST(SplitLineAtAntimeridian, RunsJoinOnTheMeridian) {
  struct Case {
    const char* name;
    Ring ring;
    size_t runs;
  } cases[] = {
      {"stays west", Closed({{0, 179}, {0, 179.5L}, {1, 179.5L}}), 1},
      {"across and back", Closed({{0, 179}, {0, 181}, {1, 181}, {1, 179}}), 2},
      {"across -180 and back", Closed({{0, -179}, {1, -179}, {1, -181}, {0, -181}}), 2},
      {"across twice each way",
       Closed({{0, 179}, {0, 181}, {1, 181}, {1, 179.5L}, {2, 179.5L}, {2, 181}, {3, 181}, {3, 179}}), 4},
      // Round the pole the line crosses once: one run, from the crossing
      // round to it again.
      {"round the north pole", Closed({{89, 10}, {89, 100}, {89, 190}, {89, 280}}), 1},
      {"starts on the meridian, lies east", Closed({{0, 180}, {-0.5L, 181}, {0.5L, 181}}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto runs = SplitLineAtAntimeridian(c.ring);
    ASSERT_EQ(runs.size(), c.runs);
    size_t points = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
      const Ring& run = runs[k];
      const Ring& next = runs[(k + 1) % runs.size()];
      points += run.size();
      for (const tPosition& p : run) EXPECT_LE(std::fabs(p.Lon), 180);
      for (size_t i = 1; i < run.size(); ++i) EXPECT_LE(std::fabs(run[i].Lon - run[i - 1].Lon), 180);
      const bool sameSpot = Same(run.back(), next.front());
      const bool acrossTheLine = run.back().Lat == next.front().Lat && std::fabs(run.back().Lon) == 180 &&
                                 next.front().Lon == -run.back().Lon;
      EXPECT_TRUE(sameSpot || acrossTheLine) << "run " << k << " ends where the next begins";
    }
    EXPECT_GE(points, c.ring.size()) << "every point of the ring";
  }
}

}  // namespace
}  // namespace vanemark
