// The forecast reader of field/forecast.h on ecCodes: the only file that
// includes eccodes.h.
//
// Level, as the user writes it:
//   heightAboveGround 10    -> "10m"
//   isobaricInhPa 500       -> "500hPa"
//   isobaricInPa 50000      -> "500hPa" (whole hectopascals), "50Pa" (others)
//   surface                 -> "surface"
//   meanSea                 -> "msl"
//   any other type, level 0 -> the type alone: "tropopause", "maxWind"
//   any other type          -> type and level: "depthBelowSea 5", "hybrid 10"
//
// Components relative to the grid (bit 5 of the resolution and component
// flags, value 8 in both editions) are turned to true east and north from
// the grid's geometry; grids whose axes already run east and north
// (regular, reduced and Gaussian latitude/longitude, Mercator) need no
// turn, and any other grid with such components is refused.

#include <eccodes.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "field/forecast.h"
#include "field/valid_time.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// ecCodes would write its own complaints to stderr; every failure reaches
// the user as an EForecastError instead.
void QuietLog(const codes_context*, int, const char*) {}

// A global field's arrays are some 8 MB each, and the first touch of each
// of their 4 kB pages costs more than decoding into it; in huge pages,
// where the system gives them on request, they take a few hundred touches.
// (Only a request: memory is the same either way.)
constexpr std::size_t kHugePage = std::size_t{2} << 20;

void AskHugePages(void* data, std::size_t bytes) {
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void* LargeAlloc(const codes_context*, std::size_t length) {
  void* data = std::malloc(length);
  if (data != nullptr && length >= 2 * kHugePage) AskHugePages(data, length);
  return data;
}
void LargeFree(const codes_context*, void* data) { std::free(data); }
void* LargeRealloc(const codes_context*, void* data, std::size_t length) {
  data = std::realloc(data, length);
  if (data != nullptr && length >= 2 * kHugePage) AskHugePages(data, length);
  return data;
}

// `values` sized for `n`, its pages asked for as huge before any is touched.
void SizeForMany(std::vector<double>& values, std::size_t n) {
  values.reserve(n);
  AskHugePages(values.data(), n * sizeof(double));
  values.resize(n);
}

codes_context* Context() {
  static std::once_flag once;
  std::call_once(once, [] {
    codes_context* c = codes_context_get_default();
    codes_context_set_logging_proc(c, QuietLog);
    codes_context_set_memory_proc(c, LargeAlloc, LargeFree, LargeRealloc);
    // A GRIB 2 message may carry several fields (10u and 10v in one);
    // each is listed as a message of its own.
    codes_grib_multi_support_on(c);
  });
  return codes_context_get_default();
}

struct tHandle {
  codes_handle* H = nullptr;
  tHandle() = default;
  explicit tHandle(codes_handle* h) : H(h) {}
  tHandle(const tHandle&) = delete;
  tHandle& operator=(const tHandle&) = delete;
  tHandle(tHandle&& o) noexcept : H(o.H) { o.H = nullptr; }
  tHandle& operator=(tHandle&& o) noexcept {
    std::swap(H, o.H);
    return *this;
  }
  ~tHandle() {
    if (H) codes_handle_delete(H);
  }
};

// A level's number without a decimal point where it has no fraction, in
// any locale.
std::string NumberText(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string LevelText(const std::string& type, double level) {
  if (type == "surface") return "surface";
  if (type == "meanSea") return "msl";
  if (type == "heightAboveGround") return NumberText(level) + "m";
  if (type == "isobaricInhPa") return NumberText(level) + "hPa";
  if (type == "isobaricInPa") {
    if (std::fmod(level, 100) == 0) return NumberText(level / 100) + "hPa";
    return NumberText(level) + "Pa";
  }
  if (level == 0) return type;
  return type + " " + NumberText(level);
}

// Longitude in -180..180.
double Normalised(double lon) { return std::remainder(lon, 360.0); }

class tEccodesReader : public tForecastReader {
 public:
  explicit tEccodesReader(const std::string& path) : path_(path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      throw EForecastError("cannot read " + path + ": " + std::strerror(EISDIR));
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw EForecastError("cannot read " + path + ": " + std::strerror(errno));
    try {
      List();
    } catch (...) {
      std::fclose(file_);
      throw;
    }
  }
  ~tEccodesReader() override { std::fclose(file_); }

  const std::vector<tForecastMessage>& Messages() const override { return messages_; }

  tVectorField ReadPair(std::size_t uIndex, std::size_t vIndex) override {
    tHandle u = Load(uIndex), v = Load(vIndex);
    const tForecastMessage &mu = messages_[uIndex], &mv = messages_[vIndex];
    const std::string pair = Shown(mu) + " and " + Shown(mv);
    const std::string grid = GridText(u), gridV = GridText(v);
    if (grid != gridV)
      throw EForecastError(path_ + ": " + pair + " are not on the same grid (" + grid + ", " + gridV + ")");
    if (mu.Level != mv.Level)
      throw EForecastError(path_ + ": " + pair + " are not on the same level (" + mu.Level + ", " + mv.Level +
                           ")");
    if (mu.ValidTime != mv.ValidTime)
      throw EForecastError(path_ + ": " + pair + " are not valid at the same time (" +
                           vanemark::ValidTimeText(mu.ValidTime) + ", " +
                           vanemark::ValidTimeText(mv.ValidTime) + ")");
    if ((Flags(u, uIndex) & 8) != (Flags(v, vIndex) & 8))
      throw EForecastError(
          path_ + ": " + pair +
          " give their components differently, one along the grid's axes and one east and north");

    tVectorField f;
    f.Source = path_;
    f.UName = mu.ShortName;
    f.VName = mv.ShortName;
    f.Level = mu.Level;
    f.ValidTime = mu.ValidTime;
    f.Grid = mu.Grid;
    const std::size_t n = mu.Points;
    SizeForMany(f.Lat, n);
    SizeForMany(f.Lon, n);
    SizeForMany(f.East, n);
    SizeForMany(f.North, n);
    CheckSize(u, uIndex, n);
    int err = codes_grib_get_data(u.H, f.Lat.data(), f.Lon.data(), f.East.data());
    if (err) Fail(uIndex, err);
    Values(v, vIndex, f.North);
    MarkMissing(u, uIndex, f.East);
    for (double& lon : f.Lon) lon = Normalised(lon);
    for (std::size_t i = 0; i < n; ++i)
      if (std::isnan(f.East[i]) || std::isnan(f.North[i])) f.East[i] = f.North[i] = NAN;

    if (HasRows(mu.Grid)) {
      long ni = Long(u, uIndex, "Ni"), nj = Long(u, uIndex, "Nj");
      if (ni > 0 && nj > 0 && static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj) == n) {
        f.Ni = static_cast<std::size_t>(ni);
        f.Nj = static_cast<std::size_t>(nj);
      }
    }
    if (Flags(u, uIndex) & 8) ToTrueNorth(u, uIndex, f);
    return f;
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<tForecastMessage> messages_;
  // Where each message starts, and which of the fields of a message that
  // holds several it is.
  struct tPlace {
    off_t Offset = 0;
    std::size_t Field = 0;
  };
  std::vector<tPlace> places_;

  static std::string Shown(const tForecastMessage& m) {
    return m.ShortName + " (message " + std::to_string(m.Index + 1) + ")";
  }

  [[noreturn]] void Fail(std::size_t index, int err) const {
    throw EForecastError(path_ + ": message " + std::to_string(index + 1) +
                         " cannot be read: " + codes_get_error_message(err));
  }

  std::string String(const tHandle& h, std::size_t index, const char* key) const {
    char buf[1024];
    std::size_t len = sizeof buf;
    int err = codes_get_string(h.H, key, buf, &len);
    if (err) Fail(index, err);
    return std::string(buf);
  }
  long Long(const tHandle& h, std::size_t index, const char* key) const {
    long v = 0;
    int err = codes_get_long(h.H, key, &v);
    if (err) Fail(index, err);
    return v;
  }
  double Double(const tHandle& h, std::size_t index, const char* key) const {
    double v = 0;
    int err = codes_get_double(h.H, key, &v);
    if (err) Fail(index, err);
    return v;
  }
  long Flags(const tHandle& h, std::size_t index) const {
    return Long(h, index, "resolutionAndComponentFlags");
  }

  // What must agree between the two components' grids.
  std::string GridText(const tHandle& h) const {
    std::string text;
    for (const char* key : {"gridType", "numberOfPoints", "Ni", "Nj"}) {
      char buf[256];
      std::size_t len = sizeof buf;
      if (codes_get_string(h.H, key, buf, &len) == 0) text += std::string(text.empty() ? "" : " ") + buf;
    }
    return text;
  }

  static bool HasRows(const std::string& grid) {
    for (const char* g : {"regular_ll", "rotated_ll", "lambert", "polar_stereographic", "mercator",
                          "regular_gg", "rotated_gg"})
      if (grid == g) return true;
    return false;
  }

  // Reads the next field of the file; null at its end. A message that
  // stops short or cannot be read throws.
  tHandle Next(std::size_t index) {
    int err = 0;
    codes_handle* h = codes_handle_new_from_file(Context(), file_, PRODUCT_GRIB, &err);
    if (err == CODES_PREMATURE_END_OF_FILE)
      throw EForecastError(path_ + " is cut short: message " + std::to_string(index + 1) +
                           " ends before its last byte");
    if (err) {
      if (h) codes_handle_delete(h);
      Fail(index, err);
    }
    return tHandle(h);
  }

  void List() {
    for (std::size_t index = 0;; ++index) {
      tHandle h = Next(index);
      if (!h.H) break;
      off_t offset = 0;
      int err = codes_get_message_offset(h.H, &offset);
      if (err) Fail(index, err);
      tPlace place{offset, 0};
      if (!places_.empty() && places_.back().Offset == place.Offset) place.Field = places_.back().Field + 1;
      places_.push_back(place);

      tForecastMessage m;
      m.Index = index;
      m.ShortName = String(h, index, "shortName");
      m.Name = String(h, index, "name");
      m.Level = LevelText(String(h, index, "typeOfLevel"), Double(h, index, "level"));
      const long date = Long(h, index, "validityDate"), time = Long(h, index, "validityTime");
      m.ValidTime = vanemark::UtcSeconds(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                                         static_cast<int>(date % 100), static_cast<int>(time / 100),
                                         static_cast<int>(time % 100), 0);
      m.Grid = String(h, index, "gridType");
      m.Points = static_cast<std::size_t>(Long(h, index, "numberOfPoints"));
      messages_.push_back(std::move(m));
    }
    if (messages_.empty()) throw EForecastError(path_ + " is not a GRIB file: it holds no GRIB message");
  }

  tHandle Load(std::size_t index) {
    if (index >= messages_.size())
      throw EForecastError(path_ + " has no message " + std::to_string(index + 1) + ": it holds " +
                           std::to_string(messages_.size()));
    const tPlace& place = places_[index];
    if (fseeko(file_, place.Offset, SEEK_SET) != 0)
      throw EForecastError("cannot read " + path_ + ": " + std::strerror(errno));
    codes_grib_multi_support_reset_file(Context(), file_);
    tHandle h;
    for (std::size_t i = 0; i <= place.Field; ++i) {
      h = Next(index);
      if (!h.H)
        throw EForecastError(path_ + " changed while it was read: message " + std::to_string(index + 1) +
                             " is gone");
    }
    return h;
  }

  // A message whose values do not fill its grid is refused before they
  // are read.
  void CheckSize(const tHandle& h, std::size_t index, std::size_t points) const {
    std::size_t size = 0;
    int err = codes_get_size(h.H, "values", &size);
    if (err) Fail(index, err);
    if (size != points)
      throw EForecastError(path_ + ": message " + std::to_string(index + 1) + " holds " +
                           std::to_string(size) + " values for " + std::to_string(points) + " points");
  }

  void Values(const tHandle& h, std::size_t index, std::vector<double>& out) const {
    CheckSize(h, index, out.size());
    std::size_t size = out.size();
    int err = codes_get_double_array(h.H, "values", out.data(), &size);
    if (err) Fail(index, err);
    MarkMissing(h, index, out);
  }

  void MarkMissing(const tHandle& h, std::size_t index, std::vector<double>& values) const {
    if (Long(h, index, "bitmapPresent") == 0) return;
    const double missing = Double(h, index, "missingValue");
    for (double& x : values)
      if (x == missing) x = NAN;
  }

  // Turns components along the grid's axes to true east and north. Angle
  // is the bearing of the grid's y axis at a point, clockwise from true
  // north; the x axis lies 90 degrees clockwise of it on these conformal
  // grids.
  void ToTrueNorth(const tHandle& h, std::size_t index, tVectorField& f) const {
    const std::string& grid = f.Grid;
    std::vector<double> angle(f.Lat.size());
    if (grid == "regular_ll" || grid == "regular_gg" || grid == "reduced_ll" || grid == "reduced_gg" ||
        grid == "mercator") {
      return;  // the grid's axes are east and north
    } else if (grid == "lambert" || grid == "polar_stereographic") {
      // The y axis lies along the orientation meridian LoV and turns by
      // the convergence of the meridians, n (lon - LoV), elsewhere (Snyder,
      // Map Projections: A Working Manual, USGS 1987, the Lambert conformal
      // conic and polar stereographic on the sphere), with the cone
      // constant n = sin(Latin) on a tangent cone,
      // ln(cos Latin1 / cos Latin2) / ln(tan(45 + Latin2/2) / tan(45 + Latin1/2))
      // on a secant one (on the ellipsoid n differs by less than 0.1%, a
      // few hundredths of a degree at most), and +1 or -1 on the north or
      // south polar stereographic plane.
      double n = 0, lov = 0;
      if (grid == "lambert") {
        const double l1 = Double(h, index, "Latin1InDegrees") * kDeg;
        const double l2 = Double(h, index, "Latin2InDegrees") * kDeg;
        lov = Double(h, index, "LoVInDegrees");
        if (std::fabs(l1 - l2) < 1e-9)
          n = std::sin(l1);
        else
          n = std::log(std::cos(l1) / std::cos(l2)) /
              std::log(std::tan(std::numbers::pi / 4 + l2 / 2) / std::tan(std::numbers::pi / 4 + l1 / 2));
      } else {
        lov = Double(h, index, "orientationOfTheGridInDegrees");
        n = (Long(h, index, "projectionCentreFlag") & 128) ? -1 : 1;
      }
      for (std::size_t i = 0; i < angle.size(); ++i) angle[i] = n * Normalised(f.Lon[i] - lov) * kDeg;
    } else if (grid == "rotated_ll" || grid == "rotated_gg" || grid == "reduced_rotated_gg") {
      // The grid's y axis points to its own north pole, opposite the
      // southern pole of rotation: its bearing from each point is the
      // great circle's initial bearing (spherical trigonometry).
      const double poleLat = -Double(h, index, "latitudeOfSouthernPoleInDegrees") * kDeg;
      const double poleLon = (Double(h, index, "longitudeOfSouthernPoleInDegrees") + 180) * kDeg;
      for (std::size_t i = 0; i < angle.size(); ++i) {
        const double lat = f.Lat[i] * kDeg, dlon = poleLon - f.Lon[i] * kDeg;
        angle[i] = std::atan2(
            std::sin(dlon) * std::cos(poleLat),
            std::cos(lat) * std::sin(poleLat) - std::sin(lat) * std::cos(poleLat) * std::cos(dlon));
      }
    } else {
      throw EForecastError(path_ + ": " + Shown(messages_[index]) +
                           " gives its components along the axes of a " + grid +
                           " grid, which this program cannot turn to true north");
    }
    for (std::size_t i = 0; i < angle.size(); ++i) {
      const double c = std::cos(angle[i]), s = std::sin(angle[i]);
      const double x = f.East[i], y = f.North[i];
      f.East[i] = c * x + s * y;
      f.North[i] = -s * x + c * y;
    }
  }
};

}  // namespace

std::unique_ptr<tForecastReader> OpenForecast(const std::string& Path) {
  return std::make_unique<tEccodesReader>(Path);
}
