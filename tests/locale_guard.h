// Switches the C and C++ locales for one test to one whose decimal
// separator is a comma, and back afterwards.
#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

class LocaleGuard {
 public:
  LocaleGuard() : oldC_(std::setlocale(LC_ALL, nullptr)) {
    // Linux, then Windows names for German.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE"}) {
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      // It must really use a decimal comma, or the test proves nothing.
      active_ = *std::localeconv()->decimal_point == ',';
      try {
        oldCpp_ = std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
        // Some C++ libraries know only the "C" locale; the C one is switched.
      }
      if (active_) break;
    }
  }
  ~LocaleGuard() {
    std::setlocale(LC_ALL, oldC_.c_str());
    std::locale::global(oldCpp_);
  }
  bool active() const { return active_; }

 private:
  std::string oldC_;
  std::locale oldCpp_;
  bool active_ = false;
};
