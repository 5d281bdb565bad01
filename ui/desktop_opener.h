// The Linux desktop's default programs as the main window's map-program
// link: the file's type from the shared MIME database (QMimeDatabase), the
// program set for that type from `xdg-mime query default TYPE`, and the
// opening by QDesktopServices, which hands the file to xdg-open or the
// desktop's own opener. Without xdg-mime no program counts as set.
#pragma once

#include "forms/desktop_opener.h"

namespace vanemark {

class QtDesktopOpener : public DesktopOpener {
 public:
  tDesktopType TypeOf(const std::string& path) override;
  bool Open(const std::string& path) override;
};

}  // namespace vanemark
