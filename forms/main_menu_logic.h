// The main window's decisions, free of any window toolkit: the state it
// holds for the whole run (the tip position, Config, OziFound, the last map
// click taken) and its answer to every event. A front end (the Qt window on
// Linux, the Win32 window on Windows) forwards each event with the texts
// its controls hold at that moment, and shows what the answer says:
// messages in order, boxes to rewrite, where the focus goes.
//
// Texts are bytes: Windows-1252 in the coordinate texts (the degree sign is
// 0xB0), and the system's own encoding in folder and file names (the ANSI
// code page on Windows, UTF-8 or any bytes elsewhere). Nothing here throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/control_design.h"
#include "forms/desktop_opener.h"
#include "geo/edit_mask.h"
#include "geo/position.h"
#include "mapapi/ozi_api.h"
#include "settings/settings.h"

namespace vanemark {

enum class tBox {
  Error,        // error icon, OK
  Warning,      // warning icon, OK
  Information,  // information icon, OK
  YesNo,        // warning icon, Yes and No (No is the default)
};

struct tMessage {
  tBox Kind = tBox::Error;
  std::string Text;
  bool operator==(const tMessage&) const = default;
};

// The caption of a message box of this kind: "Error", "Warning",
// "Information".
const char* BoxCaption(tBox kind);

// What both position boxes show: each box's mask and text.
struct tPositionBoxes {
  std::string LatitudeMask, LatitudeText;
  std::string LongitudeMask, LongitudeText;
  bool operator==(const tPositionBoxes&) const = default;
};

// The answer to an event. The front end shows the messages, in order,
// each modal; rewrites both position boxes when `Boxes` is set; beeps; and
// then moves the focus to `Focus` unless it is None. `Refused` says that
// the box being left keeps the focus: the front end takes it back there
// and calls RefusalDone() once it has.
struct tReply {
  std::vector<tMessage> Messages;
  std::optional<tPositionBoxes> Boxes;
  tControl Focus = tControl::None;
  bool Beep = false;
  bool Refused = false;
};

// What the controls show when the window opens, and the messages to show
// then, in order, once the window is up.
struct tStartView {
  std::string Caption;
  int ItemIndex = -1;  // the selected text form, -1 none
  tPositionBoxes Boxes;
  int32_t Length = 0;
  int32_t Heading = 0;
  std::string TrackDir;
  std::string TrackFileName;
  bool AutoLoad = false;
  std::vector<tMessage> Messages;
};

// The controls as they read at one moment.
struct tFormState {
  int ItemIndex = -1;
  std::string Latitude, Longitude;  // the position boxes' texts
  bool LatitudeModified = false;    // changed since the box was last set
  bool LongitudeModified = false;
  std::string Heading, Length;  // the spin boxes' texts
  std::string TrackDir, TrackFileName;
  bool AutoLoad = false;
  tControl Focused = tControl::None;  // the control that has the focus
};

// Shows a warning box with Yes and No; true only for Yes.
using tAskYesNo = std::function<bool(const std::string& text)>;

// Messages of the main window, exactly as shown.
constexpr const char* kNotFoundWarning = "OziExplorer NOT found. Set centre manually.";
constexpr const char* kZeroLengthError =
    "Error: Cannot create a zero-metre arrow. Please select a real length.";
constexpr const char* kNoFolderError =
    "Error: No destination directory selected for file. Please select one.";
constexpr const char* kNoFileNameError = "Error: No destination filename. Please specify one";
constexpr const char* kLatitudeRangeError = "Error: Latitude must lie between 90\xB0 S and 90\xB0 N.";
constexpr const char* kLongitudeRangeError = "Error: Longitude must lie between 180\xB0 W and 180\xB0 E.";
constexpr const char* kZeroPositionQuestion = "Warning: Both LAT and LON are set to ZERO. Continue anyway?";
constexpr const char* kMaskRefusal = "Invalid input value.  Use escape key to abandon changes";
// How Create's message ends, after `Your arrow has been saved as "PATH"`,
// when the box is ticked and the map program is the desktop's (Linux).
constexpr const char* kHandedOverEnding = " and handed to the map program.";
constexpr const char* kNotHandedOverEnding =
    ", but the desktop could not hand it to the map program: open it yourself.";
// `. No map program is set for such files (TYPE): open it yourself.`
std::string NoMapProgramEnding(const std::string& mimeType);
constexpr int32_t kTrackNumber = 50;

// The text of a failure for an error box: the message with a full stop.
std::string ErrorText(const std::string& message);

// The main window's unit: the state it holds for the whole run and what it
// does on each event. One per window, on the window's thread.
class TMainMenuLogic {
 public:
  // `ozi` is the link to OziExplorer; `programFolder` the folder the
  // settings belong to (see LoadSettings).
  //
  // With `desktop`, the map program is whatever the desktop opens the
  // written file's type with, and OziExplorer is never looked for: the
  // Linux window, where OziExplorer's API cannot exist. Without it, the
  // map program is OziExplorer, reached through `ozi` (the Windows
  // program). The load box keeps its byte in the settings either way.
  TMainMenuLogic(OziApi& ozi, std::filesystem::path programFolder, DesktopOpener* desktop = nullptr);

  // The load box's caption: "Load Trackfile in Ozi", or with the desktop's
  // link "Open in map program".
  const char* AutoLoadCaption() const;

  // The start sequence: reads the settings, looks for OziExplorer and
  // registers the map callback (with the desktop's link it does neither and
  // warns of nothing), and says what the controls show. At start
  // the position boxes show the tip (0, 0) in the stored form, whatever it
  // is; with no form selected (a stored index below 0) they keep their
  // designed masks and blank texts.
  tStartView Start();

  // A text form was selected (RadioGroup1Click): both boxes rewritten from
  // the tip; Config.LatLonFormat := index.
  tReply FormSelected(int index);

  // The focus entered the latitude box (MaskEdit1Enter): takes a map
  // double-click made since the last one taken, when OziExplorer was found
  // at start and the click is not on the equator.
  //
  // While Refusing(), the focus passes through other controls on its way
  // back to the refused box: this and the ...Left calls below then change
  // nothing and answer nothing, so the windows forward every focus move.
  tReply LatitudeEntered();

  // The focus is leaving a position box (`box` is MaskEdit1 or MaskEdit2)
  // that holds `text`. A box changed since it was last set with a digit or
  // letter still blank refuses: beep, the mask's error, focus back. Else the
  // text is read with the selected form's reader into the tip; a text that
  // is no number gives the conversion error and the tip keeps its value.
  tReply PositionLeft(tControl box, const std::string& text, bool modified);

  // The focus left a spin box: Config gets the value as typed; the result
  // is what the box shows afterwards (kept within its limits).
  int32_t HeadingLeft(const std::string& text);
  int32_t LengthLeft(const std::string& text);

  // The focus left the folder or file-name box: Config gets the text, cut
  // to 128 or 64 bytes on a character boundary.
  void TrackDirLeft(const std::string& text);
  void TrackFileNameLeft(const std::string& text);

  void AutoLoadClicked(bool ticked);

  // The Create command. First every entry is taken from the controls as
  // they read now (a box that still has the focus counts as left), then the
  // checks run in order: length not 0; a folder and a file name that are
  // not blank; the tip within 90 and 180 degrees; the question when both
  // coordinates are 0. Then the track file is written at folder + separator
  // + name (each trimmed of blanks and control characters) and, with the
  // load box ticked, loaded into OziExplorer as track 50; the reply holds
  // the one message that says so, or the error. A name ending in .kml,
  // .gpx, .geojson or .json is written in that format instead (see
  // TrackFormatOf) and never handed to OziExplorer, which loads only its
  // own track files; the message then says so.
  //
  // With the desktop's link and the box ticked, the written file of any
  // format is handed to the desktop when it has a program set for the
  // file's type, and the message says so; when it has none, or the type
  // is only text/plain (whose program is a text editor), nothing is opened
  // and the message says that no map program is set for such files.
  // Does nothing while Busy().
  tReply Create(const tFormState& state, const tAskYesNo& ask);

  // The close sequence: Config from the controls, the settings written,
  // the link to OziExplorer closed when it was found. The reply holds a
  // failed save's error.
  tReply Close(const tFormState& state);

  // One guard for commands the user can start while another is under way:
  // one of our message boxes is open, or a position box has refused to be
  // left and is taking the focus back. Busy() commands do nothing, and
  // focus moves while Refusing() are not entries or exits (see above).
  void BoxOpened() { ++boxes_; }
  void BoxClosed() { --boxes_; }
  void RefusalDone() { refusing_ = false; }
  bool Refusing() const { return refusing_; }
  bool Busy() const { return boxes_ > 0 || refusing_; }

  const tPosition& Tip() const { return tip_; }
  int ItemIndex() const { return itemIndex_; }
  bool OziFound() const { return oziFound_; }

  // The settings record, the working copy of the user's entries.
  tConfig Config;

 private:
  tPositionBoxes ShowPosition();
  void TakeState(const tFormState& state);
  void TakeTrackDir(const std::string& text);
  void TakeTrackFileName(const std::string& text);
  // Hands the file at `path` to the desktop; the ending of the message.
  std::string OpenOnDesktop(const std::string& path);

  OziApi& ozi_;
  DesktopOpener* desktop_;
  std::filesystem::path programFolder_;
  tPosition tip_;
  int itemIndex_ = 1;  // as designed, until Start
  tEditMask latitudeMask_;
  tEditMask longitudeMask_;
  bool oziFound_ = false;
  uint64_t takenClicks_ = 0;
  int boxes_ = 0;
  bool refusing_ = false;
};

}  // namespace vanemark
