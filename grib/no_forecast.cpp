// The forecast reader of a build without ecCodes (the Windows programs for
// now): every forecast file is refused, saying so.

#include "field/forecast.h"

std::unique_ptr<tForecastReader> OpenForecast(const std::string& Path) {
  throw EForecastError("cannot read " + Path + ": this build of vanemark-track reads no forecast files yet");
}
