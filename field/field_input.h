// The error of a text typed for a field's options (--time, --bbox, a
// speed): not what was asked for. A forecast file that lacks what was
// asked of it is EForecastError instead (field/forecast.h).
#pragma once

#include <stdexcept>

namespace vanemark {

// what() says what is wrong and quotes the text, e.g.
// "\"2026-13-01T00:00Z\": there is no month 13".
class EFieldInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vanemark
