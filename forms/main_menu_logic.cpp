// The main window's decisions: start, position entry, Create, close.
#include "forms/main_menu_logic.h"

#include <algorithm>
#include <cmath>

#include "arrow/formats.h"
#include "arrow/track_file.h"
#include "common/pathtext.h"
#include "common/text.h"
#include "forms/position_boxes.h"
#include "forms/spin_box.h"
#include "forms/window_texts.h"
#include "geo/coordinate_text.h"

namespace vanemark {

TMainMenuLogic::TMainMenuLogic(OziApi& ozi, std::filesystem::path programFolder, DesktopOpener* desktop)
    : ozi_(ozi),
      desktop_(desktop),
      programFolder_(std::move(programFolder)),
      latitudeMask_(kDesignedLatitudeMask),
      longitudeMask_(kDesignedLongitudeMask) {}

const char* TMainMenuLogic::AutoLoadCaption() const {
  return desktop_ != nullptr ? kOpenInMapProgramCaption : ControlDesign(tControl::chkbxAutoLoad).Caption;
}

tStartView TMainMenuLogic::Start() {
  tStartView view;
  LoadSettings(Config, programFolder_, [&view](const std::string& message) {
    view.Messages.push_back({tBox::Error, ErrorText(message)});
  });
  view.Caption = MainCaption();

  // The radio group keeps its index within -1..2. Whatever form is
  // selected, the boxes show the tip in it: left blank, they would fail as
  // soon as the user tabs through them.
  itemIndex_ = std::clamp(Config.LatLonFormat, -1, 2);
  view.ItemIndex = itemIndex_;
  if (itemIndex_ >= 0) {
    view.Boxes = ShowPosition();
  } else {
    view.Boxes = {kDesignedLatitudeMask, kDesignedLatitudeText, kDesignedLongitudeMask,
                  kDesignedLongitudeText};
  }

  view.Length = SpinLimited(Config.ArrowLength, kLengthMinimum, kLengthMaximum);
  view.Heading = SpinLimited(Config.ArrowHeading, kHeadingMinimum, kHeadingMaximum);
  view.TrackDir = Config.TrackDir;
  view.TrackFileName = Config.TrackFileName;
  view.AutoLoad = Config.AutoLoad != 0;
  if (view.AutoLoad) Config.AutoLoad = 1;

  if (desktop_ != nullptr) {
    // OziExplorer's API cannot exist beside the desktop's link: its absence
    // is no news, and no click will come from its map.
    oziFound_ = false;
  } else if (ozi_.FindOzi() == 0) {
    oziFound_ = true;
    ozi_.MapDblClickON(MapDblClickCallback);
  } else {
    oziFound_ = false;
    view.Messages.push_back({tBox::Warning, kNotFoundWarning});
  }
  return view;
}

tPositionBoxes TMainMenuLogic::ShowPosition() {
  tPositionBoxes boxes;
  if (itemIndex_ >= 0) {
    const tTextForm& form = TextForms()[static_cast<size_t>(itemIndex_)];
    latitudeMask_ = tEditMask(form.LatitudeMask);
    longitudeMask_ = tEditMask(form.LongitudeMask);
    boxes.LatitudeMask = form.LatitudeMask;
    boxes.LongitudeMask = form.LongitudeMask;
    boxes.LatitudeText = latitudeMask_.Fit(form.Format(kAxisLatitude, static_cast<double>(tip_.Lat)));
    boxes.LongitudeText = longitudeMask_.Fit(form.Format(kAxisLongitude, static_cast<double>(tip_.Lon)));
  }
  Config.LatLonFormat = itemIndex_;
  return boxes;
}

tReply TMainMenuLogic::FormSelected(int index) {
  itemIndex_ = std::clamp(index, -1, 2);
  tReply reply;
  const tPositionBoxes boxes = ShowPosition();
  if (itemIndex_ >= 0) reply.Boxes = boxes;
  return reply;
}

tReply TMainMenuLogic::LatitudeEntered() {
  tReply reply;
  if (refusing_ || !oziFound_) return reply;
  const tMapClickSnapshot snapshot = GetMapClick();
  if (snapshot.Click.Lat == 0) return reply;
  // Each double-click is taken once, so that a position typed since it was
  // taken is not replaced by the same old click.
  if (snapshot.Count == takenClicks_) return reply;
  takenClicks_ = snapshot.Count;
  tip_.Lat = snapshot.Click.Lat;
  tip_.Lon = snapshot.Click.Lon;
  const tPositionBoxes boxes = ShowPosition();
  if (itemIndex_ >= 0) reply.Boxes = boxes;
  return reply;
}

tReply TMainMenuLogic::PositionLeft(tControl box, const std::string& text, bool modified) {
  tReply reply;
  if (refusing_) return reply;
  const bool latitude = box == tControl::MaskEdit1;
  const tEditMask& mask = latitude ? latitudeMask_ : longitudeMask_;
  if (modified && mask.HasEmptyRequired(text)) {
    reply.Beep = true;
    reply.Refused = true;
    reply.Focus = box;
    reply.Messages.push_back({tBox::Error, kMaskRefusal});
    refusing_ = true;
    return reply;
  }
  if (itemIndex_ < 0) return reply;
  try {
    const double value = TextForms()[static_cast<size_t>(itemIndex_)].Parse(text);
    (latitude ? tip_.Lat : tip_.Lon) = value;
  } catch (const EConvertError& e) {
    reply.Messages.push_back({tBox::Error, ErrorText(e.what())});
  }
  return reply;
}

int32_t TMainMenuLogic::HeadingLeft(const std::string& text) {
  if (!refusing_) Config.ArrowHeading = SpinValue(text, kHeadingMinimum);
  return SpinLimited(Config.ArrowHeading, kHeadingMinimum, kHeadingMaximum);
}

int32_t TMainMenuLogic::LengthLeft(const std::string& text) {
  if (!refusing_) Config.ArrowLength = SpinValue(text, kLengthMinimum);
  return SpinLimited(Config.ArrowLength, kLengthMinimum, kLengthMaximum);
}

void TMainMenuLogic::TrackDirLeft(const std::string& text) {
  if (!refusing_) TakeTrackDir(text);
}

void TMainMenuLogic::TrackFileNameLeft(const std::string& text) {
  if (!refusing_) TakeTrackFileName(text);
}

void TMainMenuLogic::TakeTrackDir(const std::string& text) {
  Config.TrackDir = CutText(text, kTrackDirCapacity);
}

void TMainMenuLogic::TakeTrackFileName(const std::string& text) {
  Config.TrackFileName = CutText(text, kTrackFileNameCapacity);
}

void TMainMenuLogic::AutoLoadClicked(bool ticked) { Config.AutoLoad = ticked ? 1 : 0; }

tReply TMainMenuLogic::Create(const tFormState& state, const tAskYesNo& ask) {
  tReply reply;
  // A button's accelerator can fire under one of our own boxes, and a click
  // can be what a refused box is taking the focus back from.
  if (Busy()) return reply;

  // The accelerator does not move the focus: what the focused box holds
  // now is handed over as leaving it would.
  const bool latitudeFocused = state.Focused == tControl::MaskEdit1;
  if ((latitudeFocused && state.LatitudeModified) ||
      (state.Focused == tControl::MaskEdit2 && state.LongitudeModified)) {
    reply = PositionLeft(state.Focused, latitudeFocused ? state.Latitude : state.Longitude, true);
    if (reply.Refused || !reply.Messages.empty()) {
      // The box never lost the focus: there is nothing to take back.
      refusing_ = false;
      reply.Refused = false;
      reply.Focus = state.Focused;
      return reply;
    }
  }
  TakeState(state);

  const int32_t length = SpinValue(state.Length, kLengthMinimum);
  const int32_t heading = SpinValue(state.Heading, kHeadingMinimum);
  auto refuse = [&reply](const char* text, tControl focus) {
    reply.Messages.push_back({tBox::Error, text});
    reply.Focus = focus;
    return reply;
  };
  if (length == 0) return refuse(kZeroLengthError, tControl::spndtLength);
  // A folder or name of blanks only would put the file at the root.
  const std::string folder = TrimControls(Config.TrackDir);
  const std::string name = TrimControls(Config.TrackFileName);
  if (folder.empty()) return refuse(kNoFolderError, tControl::edtTrackfileDir);
  if (name.empty()) return refuse(kNoFileNameError, tControl::edtTrackFileName);
  // The masks let 99 degrees of latitude and 999 of longitude through.
  if (!(std::fabs(tip_.Lat) <= 90)) return refuse(kLatitudeRangeError, tControl::MaskEdit1);
  if (!(std::fabs(tip_.Lon) <= 180)) return refuse(kLongitudeRangeError, tControl::MaskEdit2);
  if (tip_.Lat == 0 && tip_.Lon == 0) {
    BoxOpened();
    const bool yes = ask && ask(kZeroPositionQuestion);
    BoxClosed();
    if (!yes) return reply;
  }

  const std::string description = Utf8ToWindows1252(ArrowName(heading));
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  const std::string path = folder + separator + name;
  const std::filesystem::path file = PathFromText(path);
  // The name's extension picks the format; any other name is the
  // OziExplorer track file, as it always was.
  const tTrackFormat format = TrackFormatOf(file);
  try {
    const tArrowTrack arrow{.Tip = tip_, .Length = length, .Heading = heading, .Description = description};
    WriteArrowFile(arrow, format, file);
  } catch (const std::exception& e) {
    reply.Messages.push_back({tBox::Error, ErrorText(e.what())});
    return reply;
  }

  std::string message = "Your arrow has been saved as \"" + path + "\"";
  if (state.AutoLoad && desktop_ != nullptr) {
    message += OpenOnDesktop(path);
  } else if (state.AutoLoad && format != tTrackFormat::Ozi) {
    message += ". " + NotLoadedSentence(format);
  } else if (state.AutoLoad) {
    if (ozi_.LoadTRKfile(kTrackNumber, path) == 0) {
      message += " and loaded into Track Number " + std::to_string(kTrackNumber);
    } else {
      message += " but failed to load automatically";
    }
  }
  reply.Messages.push_back({tBox::Information, message});
  return reply;
}

std::string TMainMenuLogic::OpenOnDesktop(const std::string& path) {
  const tDesktopType type = desktop_->TypeOf(path);
  // Every desktop calls a text file it cannot name text/plain, and opens it
  // with a text editor: that is no map program, whatever is set for it.
  if (type.DefaultProgram.empty() || type.MimeType.empty() || type.MimeType == "text/plain") {
    return NoMapProgramEnding(type.MimeType);
  }
  return desktop_->Open(path) ? kHandedOverEnding : kNotHandedOverEnding;
}

void TMainMenuLogic::TakeState(const tFormState& state) {
  TakeTrackDir(state.TrackDir);
  TakeTrackFileName(state.TrackFileName);
}

tReply TMainMenuLogic::Close(const tFormState& state) {
  tReply reply;
  Config.LatLonFormat = state.ItemIndex;
  Config.ArrowLength = SpinValue(state.Length, kLengthMinimum);
  Config.ArrowHeading = SpinValue(state.Heading, kHeadingMinimum);
  TakeState(state);
  AutoLoadClicked(state.AutoLoad);
  SaveSettings(Config, programFolder_, [&reply](const std::string& message) {
    reply.Messages.push_back({tBox::Error, ErrorText(message)});
  });
  if (oziFound_) ozi_.CloseApi();
  return reply;
}

const char* BoxCaption(tBox kind) {
  switch (kind) {
    case tBox::Error:
      return "Error";
    case tBox::Information:
      return "Information";
    case tBox::Warning:
    case tBox::YesNo:
      break;
  }
  return "Warning";
}

std::string NoMapProgramEnding(const std::string& mimeType) {
  const std::string type = mimeType.empty() ? "" : " (" + mimeType + ")";
  return ". No map program is set for such files" + type + ": open it yourself.";
}

std::string ErrorText(const std::string& message) {
  if (!message.empty() && message.back() == '.') return message;
  return message + ".";
}

}  // namespace vanemark
