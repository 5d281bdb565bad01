// What the geodesy, the track file and a field's arrows cost, each beside
// a reference: GeographicLib's direct solver, one geodesic leg, the bare
// cost of writing the same bytes safely, and the arrow's own outline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "arrow/outline.h"
#include "arrow/track_file.h"
#include "common/text.h"
#include "field/field_area.h"
#include "field/field_arrows.h"
#include "geo/vincenty.h"

namespace {

using namespace vanemark;
namespace fs = std::filesystem;

struct Problem {
  double lat, lon, azimuth, distance;
};

// 4096 problems anywhere on the globe with distances log-uniform up to `maxMetres`.
std::vector<Problem> Problems(double maxMetres) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> lat(-89, 89), lon(-180, 180), azimuth(0, 360),
      exponent(0, std::log10(maxMetres));
  std::vector<Problem> problems(4096);
  for (Problem& p : problems) p = {lat(rng), lon(rng), azimuth(rng), std::pow(10.0, exponent(rng))};
  return problems;
}

const std::vector<Problem>& ArrowScale() {
  static const std::vector<Problem> p = Problems(1e5);
  return p;
}
const std::vector<Problem>& Global() {
  static const std::vector<Problem> p = Problems(2e7);
  return p;
}

void Ours(benchmark::State& state, const std::vector<Problem>& problems) {
  size_t i = 0;
  tDirect d;
  for (auto _ : state) {
    const Problem& p = problems[i++ & 4095];
    d.Ellipsoid = 0;
    d.StartPos = {p.lat, p.lon};
    d.Azimuth = p.azimuth;
    d.Distance = p.distance;
    VincentyDirect(d);
    benchmark::DoNotOptimize(d.EndPos);
  }
}

void Theirs(benchmark::State& state, const std::vector<Problem>& problems) {
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  size_t i = 0;
  for (auto _ : state) {
    const Problem& p = problems[i++ & 4095];
    double lat2, lon2;
    wgs84.Direct(p.lat, p.lon, p.azimuth, p.distance, lat2, lon2);
    benchmark::DoNotOptimize(lat2);
    benchmark::DoNotOptimize(lon2);
  }
}

void BM_VincentyDirect_ArrowScale(benchmark::State& s) { Ours(s, ArrowScale()); }
void BM_GeographicLib_ArrowScale(benchmark::State& s) { Theirs(s, ArrowScale()); }
void BM_VincentyDirect_Global(benchmark::State& s) { Ours(s, Global()); }
void BM_GeographicLib_Global(benchmark::State& s) { Theirs(s, Global()); }
BENCHMARK(BM_VincentyDirect_ArrowScale);
BENCHMARK(BM_GeographicLib_ArrowScale);
BENCHMARK(BM_VincentyDirect_Global);
BENCHMARK(BM_GeographicLib_Global);

// One arrow against one of its legs.
void BM_ArrowOutline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ArrowOutline({-33.9L, 18.4L}, 45, 1000, 0));
}
void BM_OneLeg(benchmark::State& state) {
  tDirect d;
  for (auto _ : state) {
    d.Ellipsoid = 0;
    d.StartPos = {-33.9L, 18.4L};
    d.Azimuth = 15;
    d.Distance = 500;
    VincentyDirect(d);
    benchmark::DoNotOptimize(d.EndPos);
  }
}
BENCHMARK(BM_ArrowOutline);
BENCHMARK(BM_OneLeg);

// A wind on a 0.25 degree global grid (1,038,240 points), rows from north
// to south as forecasts have them.
const tVectorField& GlobalField() {
  static const tVectorField field = [] {
    tVectorField f;
    f.Source = "bench.grib";
    f.UName = "10u";
    f.VName = "10v";
    f.Level = "10m";
    f.Ni = 1440;
    f.Nj = 721;
    for (int j = 0; j < 721; ++j) {
      for (int i = 0; i < 1440; ++i) {
        f.Lat.push_back(90 - j * 0.25);
        f.Lon.push_back(i * 0.25 > 180 ? i * 0.25 - 360 : i * 0.25);
        f.East.push_back(6 + 5 * std::sin(i * 0.011 + j * 0.007));
        f.North.push_back(4 * std::cos(i * 0.005 - j * 0.013));
      }
    }
    return f;
  }();
  return field;
}

// Every point of `field`, each arrow 20 km long.
tFieldPlan EveryPoint20km(const tVectorField& field) {
  tFieldArrowOptions options;
  options.Spacing = 0;
  options.Length = 20000;
  return PlanFieldArrows(field, options);
}

// One arrow of a field from its components (every point, 20 km long)
// against the outline the writers then draw of it: the arrow must cost
// little beside its outline.
void BM_FieldArrowAt(benchmark::State& state) {
  const tVectorField& field = GlobalField();
  const tFieldPlan plan = EveryPoint20km(field);
  tFieldArrow arrow;
  size_t point = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FieldArrowAt(field, plan, point, arrow));
    point = point + 1 < field.Lat.size() ? point + 1 : 0;  // in order, as a writer goes
  }
}
void BM_FieldArrowOutline(benchmark::State& state) {
  const tVectorField& field = GlobalField();
  const tFieldPlan plan = EveryPoint20km(field);
  std::vector<tFieldArrow> arrows(4096);
  for (size_t k = 0; k < arrows.size(); ++k) FieldArrowAt(field, plan, k * 251, arrows[k]);
  size_t k = 0;
  for (auto _ : state) {
    const tFieldArrow& a = arrows[k];
    benchmark::DoNotOptimize(ArrowOutlineDecimal(a.Tip, a.Heading, a.Length, 0));
    k = (k + 1) % arrows.size();
  }
}
BENCHMARK(BM_FieldArrowAt);
BENCHMARK(BM_FieldArrowOutline);

// The points of that grid kept at its default spacing (0.9 of its step,
// 25 km): once a file, whatever its number of valid times.
void BM_KeptPoints_Global(benchmark::State& state) {
  const tVectorField& field = GlobalField();
  const double spacing = 0.9 * GridStep(field.Lat, field.Lon, field.Ni);
  for (auto _ : state) benchmark::DoNotOptimize(KeptPoints(field.Lat, field.Lon, {}, spacing));
}
BENCHMARK(BM_KeptPoints_Global)->Unit(benchmark::kMillisecond);

fs::path BenchFolder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("vanemark-bench-" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void BM_WriteArrowTrack(benchmark::State& state) {
  const fs::path path = BenchFolder() / "arrow.plt";
  for (auto _ : state) {
    WriteArrowTrack({-33.9L, 18.4L}, 1000, 45, 0, 0, 255, "Arrow pointing 45\xB0", path);
  }
}

// The floor: the same bytes, written the same safe way with nothing else.
void BM_WriteFloor(benchmark::State& state) {
  const fs::path path = BenchFolder() / "floor.plt";
  const fs::path tmp = BenchFolder() / ".floor.plt.tmp";
  WriteArrowTrack({-33.9L, 18.4L}, 1000, 45, 0, 0, 255, "Arrow pointing 45\xB0", path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string bytes = read.str();
  for (auto _ : state) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
      state.SkipWithError("floor write failed");
      break;
    }
  }
}
BENCHMARK(BM_WriteArrowTrack)->UseRealTime();
BENCHMARK(BM_WriteFloor)->UseRealTime();

// ReplaceAll's time grows with the text's length alone: a mebibyte of
// no-break spaces, each made a blank, against the same bytes as 1024 texts
// of a kibibyte.
std::string NoBreakSpaces(size_t bytes) {
  std::string text;
  while (text.size() + 2 <= bytes) text += "\xC2\xA0";
  return text;
}

void BM_ReplaceAll_OneMebibyte(benchmark::State& state) {
  const std::string text = NoBreakSpaces(1 << 20);
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceAll(text, "\xC2\xA0", " "));
}

void BM_ReplaceAll_KibibyteTimes1024(benchmark::State& state) {
  const std::string text = NoBreakSpaces(1 << 10);
  for (auto _ : state) {
    for (int i = 0; i < 1024; ++i) benchmark::DoNotOptimize(ReplaceAll(text, "\xC2\xA0", " "));
  }
}
BENCHMARK(BM_ReplaceAll_OneMebibyte);
BENCHMARK(BM_ReplaceAll_KibibyteTimes1024);

}  // namespace

BENCHMARK_MAIN();
