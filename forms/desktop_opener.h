// The map-program link of a desktop that opens each file with the program
// set for its type, as the Linux desktops do (shared-mime-info for the
// type, mimeapps.list for the program): the Linux window's link, where
// OziExplorer's API library cannot exist. The window asks what the desktop
// knows of a written file and hands it over; what to make of the answer is
// TMainMenuLogic's decision.
//
// Paths are bytes in the system's encoding, as the main window's folder and
// file-name boxes give them. Nothing here throws.
#pragma once

#include <string>

namespace vanemark {

// What the desktop knows of one file.
struct tDesktopType {
  // The file's MIME type, by its name and then its content:
  // "application/vnd.google-earth.kml+xml", "application/x-oziexplorer-track"
  // (packaging/vanemark-mime.xml), "text/plain". Empty when not known.
  std::string MimeType;
  // The desktop entry of the program set to open that type,
  // "marble.desktop"; empty when none is set.
  std::string DefaultProgram;
  bool operator==(const tDesktopType&) const = default;
};

class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  // What the desktop knows of the file at `path`.
  virtual tDesktopType TypeOf(const std::string& path) = 0;
  // Hands the file at `path` to the desktop to open with its default
  // program. True once the desktop took it; that says nothing of whether a
  // program was set, so TypeOf is asked first.
  virtual bool Open(const std::string& path) = 0;
};

}  // namespace vanemark
