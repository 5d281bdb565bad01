// Switches the C and C++ locales for one test and back afterwards.
#pragma once

#include <clocale>
#include <locale>
#include <string>

class LocaleGuard {
 public:
  explicit LocaleGuard(const char* name) : oldC_(std::setlocale(LC_ALL, nullptr)) {
    active_ = std::setlocale(LC_ALL, name) != nullptr;
    if (active_) {
      // Also check it really uses a decimal comma, or the test proves nothing.
      active_ = *std::localeconv()->decimal_point == ',';
      oldCpp_ = std::locale::global(std::locale(name));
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
