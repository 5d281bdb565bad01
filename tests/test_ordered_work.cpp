#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "arrow/formats.h"
#include "common/ordered_work.h"

namespace vanemark {
namespace {

// Jobs that take longer the earlier they come, so that with several
// workers the later ones are done first: the texts must still be taken in
// the order of the jobs.
void SlowFirst(const int& job, std::string& text) {
  volatile double sink = 0;
  for (int i = 0; i < (100 - job) * 5000; ++i) sink = sink + i;
  text = std::to_string(job) + ";";
}

TEST(OrderedWork, TakesTheTextsInTheOrderOfTheJobsOnAnyNumberOfThreads) {
  for (const std::size_t threads : {0, 1, 2, 5}) {
    std::string all;
    std::vector<std::thread::id> takers;
    {
      TOrderedWork<int> work(
          SlowFirst,
          [&](const std::string& text) {
        all += text;
        takers.push_back(std::this_thread::get_id());
          },
          threads);
      for (int job = 0; job < 100; ++job) work.Submit(job);
      work.Finish();
    }
    std::string expected;
    for (int job = 0; job < 100; ++job) expected += std::to_string(job) + ";";
    EXPECT_EQ(all, expected) << threads << " threads";
    for (const std::thread::id taker : takers) EXPECT_EQ(taker, std::this_thread::get_id());
  }
}

TEST(OrderedWork, ReportsTheFirstFailingJobAfterTakingEveryJobBeforeIt) {
  for (const std::size_t threads : {0, 2}) {
    std::vector<int> taken;
    std::string error;
    try {
      TOrderedWork<int> work(
          [](const int& job, std::string& text) {
        // Job 30 fails slowly, job 31 at once.
        if (job == 30) SlowFirst(0, text);
        if (job == 30 || job == 31) throw std::runtime_error("job " + std::to_string(job));
        text = std::to_string(job);
          },
          [&](const std::string& text) { taken.push_back(std::stoi(text)); }, threads);
      for (int job = 0; job < 100; ++job) work.Submit(job);
      work.Finish();
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "job 30") << threads << " threads";
    ASSERT_EQ(taken.size(), 30u) << threads << " threads";
    for (int job = 0; job < 30; ++job) EXPECT_EQ(taken[job], job);
  }
}

// A document made of pieces on several threads is the one that Add writes
// arrow by arrow: GeoJSON's commas fall between the pieces as between the
// arrows, and empty pieces add nothing.
TEST(OrderedWork, ADocumentOfPiecesIsTheDocumentOfItsArrows) {
  const auto created = std::chrono::system_clock::time_point{};
  std::vector<tArrowFeature> arrows;
  for (int i = 0; i < 40; ++i) {
    arrows.push_back({.Tip = {-33.9 + i * 0.01, 18.4}, .Heading = 10.0L * i, .Length = 1000, .Name = "a"});
  }
  for (const tTrackFormat format : {tTrackFormat::GeoJson, tTrackFormat::Kml, tTrackFormat::Gpx}) {
    TArrowDocument byArrow(format, tArrowStyle{}, created);
    std::string expected;
    byArrow.Begin(expected);
    for (const tArrowFeature& arrow : arrows) byArrow.Add(arrow, expected);
    byArrow.End(expected);

    TArrowDocument byPiece(format, tArrowStyle{}, created);
    std::string text;
    byPiece.Begin(text);
    struct tRun {
      std::size_t begin, end;
    };
    TOrderedWork<tRun> work(
        [&](const tRun& run, std::string& piece) {
      for (std::size_t i = run.begin; i < run.end; ++i) byPiece.AddTo(arrows[i], piece);
        },
        [&](const std::string& piece) {
      text += byPiece.Between(piece);
      text += piece;
    },
        2);
    // Empty runs first, between and last.
    for (const tRun run : {tRun{0, 0}, tRun{0, 7}, tRun{7, 7}, tRun{7, 8}, tRun{8, 40}, tRun{40, 40}}) {
      work.Submit(run);
    }
    work.Finish();
    byPiece.End(text);
    EXPECT_EQ(text, expected) << FormatName(format);
  }
}

}  // namespace
}  // namespace vanemark
