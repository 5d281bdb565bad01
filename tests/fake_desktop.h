// A stand-in for the Linux desktop's default programs that the test
// controls: what it says of each file, and which files it was given.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "forms/desktop_opener.h"

namespace vanemark {

class FakeDesktopOpener : public DesktopOpener {
 public:
  // What the test sets: the answer for every file, and whether the
  // desktop takes a file handed to it.
  tDesktopType type;
  bool opens = true;

  // What the program did.
  std::vector<std::string> asked;
  std::vector<std::string> opened;
  int openedMissing = 0;  // files handed over that were not there

  tDesktopType TypeOf(const std::string& path) override {
    asked.push_back(path);
    return type;
  }
  bool Open(const std::string& path) override {
    opened.push_back(path);
    if (!std::filesystem::exists(path)) ++openedMissing;
    return opens;
  }
};

}  // namespace vanemark
