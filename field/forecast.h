#pragma once
// What a forecast file holds, in plain terms: the seam between the GRIB
// reader (ecCodes, on Linux only for now) and everything that turns a
// field into arrows. Nothing here knows GRIB; the tests of the field code
// build these records by hand.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A forecast file that cannot be read, or lacks what was asked of it.
// what() is the message the user sees; it names the file.
class EForecastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One message of the file: one quantity on one level at one valid time.
struct tForecastMessage {
  std::size_t Index = 0;       // 0-based position in the file
  std::string ShortName;       // ecCodes' short name: "10u", "v", "ucurr", "ws"
  std::string Name;            // its long name: "10 metre U wind component"
  std::string Level;           // as the user writes it: "10m", "500hPa", "surface"
  std::int64_t ValidTime = 0;  // reference time plus step: seconds since 1970-01-01 UTC
  std::string Grid;            // ecCodes' gridType: "regular_ll", "lambert", ...
  std::size_t Points = 0;      // number of grid points
};

// A horizontal vector field (wind, current) at one level and valid time:
// the grid's points with eastward and northward components in m/s,
// already turned to true north where the file gives them relative to its
// grid. A missing value (the message's bitmap) is NaN in both components.
struct tVectorField {
  std::string Source;               // the file's name as the user gave it
  std::string UName, VName;         // the components' short names
  std::string Level;                // as in tForecastMessage
  std::int64_t ValidTime = 0;       // seconds since 1970-01-01 UTC
  std::string Grid;                 // as in tForecastMessage
  std::size_t Ni = 0, Nj = 0;       // points along a row and rows, for grids that have
                                    // rows of equal length (Ni * Nj == points); 0 for others
  std::vector<double> Lat, Lon;     // degrees, latitude -90..90, longitude -180..180
  std::vector<double> East, North;  // m/s
};

// A forecast file opened for reading. The messages are listed once, from
// their headers; a field's values are read only when asked for, so one
// field at a time is in memory.
class tForecastReader {
 public:
  virtual ~tForecastReader() = default;
  // Every message of the file, in the file's order.
  virtual const std::vector<tForecastMessage>& Messages() const = 0;
  // The field made of two messages (by Index) on the same grid, level and
  // valid time: U eastward, V northward (or along the grid's axes, which
  // this turns to true). Throws EForecastError.
  virtual tVectorField ReadPair(std::size_t UIndex, std::size_t VIndex) = 0;
};

// Opens PATH. Throws EForecastError when it is no forecast file this build
// can read (a build without a GRIB reader says so).
std::unique_ptr<tForecastReader> OpenForecast(const std::string& Path);
