// The program's version as the window caption shows it.
#pragma once

#include <string>

namespace vanemark {

// " v1.0.0.1" and, when the version's flags say so, ", Debug info included",
// ", Pre-release (beta) version", ", Private Build" or ", Special Build" in
// that order. On Windows it comes from the version resource of the running
// program file (empty when the file has none); elsewhere from the build.
std::string GetVersionText();

}  // namespace vanemark
