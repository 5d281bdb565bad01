// The windows' decisions, driven as the front ends drive them: events with
// the texts the controls hold, answers compared whole.
#include <gtest/gtest.h>

#include "fake_desktop.h"
#include "fake_ozi.h"
#include "forms/control_design.h"
#include "forms/main_menu_logic.h"
#include "forms/position_boxes.h"
#include "forms/spin_box.h"
#include "forms/window_texts.h"
#include "geo/coordinate_text.h"
#include "geo/edit_mask.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

// Runs the main window's logic without a window: each test starts a TMainMenuLogic on a temporary
// folder, feeds it the events a front end would send, and compares the replies, the Config, the
// tip and the files written. A fake OziExplorer link or a fake desktop takes the place of the map
// program and records what it was asked. Start comes first, since it reads the settings and looks
// for the link; then boxes are left, clicks taken, Create or Close called. A refused box or an
// open message box holds commands back until the front end reports its end. Texts carry the degree
// sign as the single byte B0.
const std::string kDeg = "\xB0";

tMessage Err(const std::string& text) { return {tBox::Error, text}; }
tMessage Info(const std::string& text) { return {tBox::Information, text}; }

// Holds one logic object at a time with the fakes it works on. The settings file lives in dir_, so
// a second start within a test finds what the first one saved, as a restarted program would.
class MainMenuLogic : public TempFolderTest {
 protected:
  // A map click is kept outside the logic object, because the callback is a plain function.
  // Without the reset, a click left over from one test could be taken by the next.
  void SetUp() override {
    TempFolderTest::SetUp();
    ResetMapClick();
  }

  // Replaces any logic object from before, so tip, Config and refusal begin anew, while the fake
  // link keeps its counts and lists. A test that counts calls per start has to assign a fresh
  // FakeOziApi first.
  TMainMenuLogic& Started() {
    logic_ = std::make_unique<TMainMenuLogic>(ozi_, dir_);
    view_ = logic_->Start();
    return *logic_;
  }

  // As the Linux window starts: the desktop's default programs are the map
  // program's link.
  TMainMenuLogic& StartedOnDesktop() {
    // The third argument is what picks the desktop's link; without it the logic looks for
    // OziExplorer.
    logic_ = std::make_unique<TMainMenuLogic>(ozi_, dir_, &desktop_);
    view_ = logic_->Start();
    return *logic_;
  }

  // A form ready for Create: a tip, length 1000, heading 45, our folder.
  tFormState Ready(const std::string& name = "arrow.plt") {
    // The texts of the position boxes stay empty here. That works because the focus is on the
    // button: Create then takes the tip the logic already holds, and reads a position box just
    // when the focus is in it.
    tFormState state;
    state.ItemIndex = logic_->ItemIndex();
    state.Heading = "45";
    state.Length = "1000";
    state.TrackDir = dir_.string();
    state.TrackFileName = name;
    state.Focused = tControl::btnExecute;
    return state;
  }

  // Types a position in DD and leaves both boxes.
  void Tip(const std::string& latitude, const std::string& longitude) {
    // The texts are in DD, so another form would read them wrongly. A failed ASSERT leaves this
    // helper alone, not the calling test, which then runs on with its old tip but is marked as
    // failed.
    ASSERT_EQ(logic_->ItemIndex(), 0);
    EXPECT_TRUE(logic_->PositionLeft(tControl::MaskEdit1, latitude, true).Messages.empty());
    EXPECT_TRUE(logic_->PositionLeft(tControl::MaskEdit2, longitude, true).Messages.empty());
  }

  // Gives a fixed answer to the yes/no question and, when `asked` is given, notes the question's
  // text. The pointer is kept in the returned function, so the vector has to outlive the Create
  // call it is used in.
  static tAskYesNo Answer(bool yes, std::vector<std::string>* asked = nullptr) {
    return [yes, asked](const std::string& text) {
      if (asked) asked->push_back(text);
      return yes;
    };
  }

  // The logic works on this very object, not on a copy: tests change it after the start and read
  // its records later. Declared ahead of logic_, the fakes are destroyed after it.
  FakeOziApi ozi_;
  FakeDesktopOpener desktop_;
  std::unique_ptr<TMainMenuLogic> logic_;
  // What the last start told the window to show. It is not updated by later events; their changes
  // come in each tReply.
  tStartView view_;
};

TEST_F(MainMenuLogic, FirstStartWithoutSettings) {
  Started();
  EXPECT_EQ(view_.Caption, "Vanemark  v1.0.0.1");
  EXPECT_EQ(view_.ItemIndex, 0);
  // For each box the mask comes first, then the text, latitude before longitude. With no settings
  // file the tip is zero and is shown as such, in the first form.
  EXPECT_EQ(view_.Boxes,
            (tPositionBoxes{"00.00000\xB0 >L", "00.00000\xB0 N", "000.00000\xB0 >L", "000.00000\xB0 E"}));
  EXPECT_EQ(view_.Length, 0);
  EXPECT_EQ(view_.Heading, 0);
  EXPECT_EQ(view_.TrackDir, "");
  EXPECT_FALSE(view_.AutoLoad);
  EXPECT_EQ(view_.Messages,
            (std::vector<tMessage>{{tBox::Warning, "OziExplorer NOT found. Set centre manually."}}));
  // One search at start, and no click callback registered when it finds nothing.
  EXPECT_EQ(ozi_.findCalls, 1);
  EXPECT_TRUE(ozi_.registered.empty());
  EXPECT_FALSE(logic_->OziFound());
}

// Stored numbers may lie outside what the controls can show. The form is brought into range at its
// upper end (7 gives 2), while anything below -1 becomes -1, no selection, and leaves the boxes
// with their designed texts.
TEST_F(MainMenuLogic, StartShowsTheStoredEntries) {
  struct Case {
    const char* name;
    int32_t form;
    int index;
    std::string latitude, longitude;
  } cases[] = {
      {"DD", 0, 0, "00.00000\xB0 N", "000.00000\xB0 E"},
      {"DMM shows the tip too, not blank boxes", 1, 1, "00\xB0 00.00000' N", "000\xB0 00.00000' E"},
      {"DMS", 2, 2, "00\xB0 00' 00.000\" N", "000\xB0 00' 00.000\" E"},
      {"beyond the last form is DMS", 7, 2, "00\xB0 00' 00.000\" N", "000\xB0 00' 00.000\" E"},
      {"below -1 selects none: designed boxes", -5, -1, kDesignedLatitudeText, kDesignedLongitudeText},
  };
  for (const Case& c : cases) {
    tConfig stored;
    stored.LatLonFormat = c.form;
    stored.ArrowHeading = 500;
    stored.ArrowLength = -250;
    stored.TrackDir = "/maps";
    stored.TrackFileName = "a.plt";
    stored.AutoLoad = 1;
    // Has to be written before Started, which reads it. Each case overwrites the record of the one
    // before.
    WriteSettingsRecord(dir_, stored);
    // A fresh fake for each case, or the callbacks registered by earlier starts would add up and
    // the count of 1 below would fail from the second case on.
    ozi_ = FakeOziApi{};
    ozi_.found = true;
    Started();
    EXPECT_EQ(view_.ItemIndex, c.index) << c.name;
    EXPECT_EQ(view_.Boxes.LatitudeText, c.latitude) << c.name;
    EXPECT_EQ(view_.Boxes.LongitudeText, c.longitude) << c.name;
    // The stored heading 500 is shown as 359, the largest the box takes. The length of -250 passes
    // unchanged, as an arrow may have a negative length.
    EXPECT_EQ(view_.Heading, 359) << c.name;
    EXPECT_EQ(view_.Length, -250) << c.name;
    EXPECT_EQ(view_.TrackFileName, "a.plt") << c.name;
    EXPECT_TRUE(view_.AutoLoad) << c.name;
    EXPECT_TRUE(view_.Messages.empty()) << c.name;
    ASSERT_EQ(ozi_.registered.size(), 1u) << c.name;
    EXPECT_TRUE(ozi_.registered[0] == &MapDblClickCallback);
  }
  // Tabbing through the untouched boxes of a DMM start reads them without
  // complaint.
  tConfig dmm;
  // The texts come from view_, zeros in the DMM form. Had the boxes kept their designed blanks,
  // leaving them would bring up a floating point error, as the last case of
  // PositionBoxesReadTheirForm shows.
  dmm.LatLonFormat = 1;
  WriteSettingsRecord(dir_, dmm);
  Started();
  EXPECT_TRUE(logic_->PositionLeft(tControl::MaskEdit1, view_.Boxes.LatitudeText, false).Messages.empty());
  EXPECT_TRUE(logic_->PositionLeft(tControl::MaskEdit2, view_.Boxes.LongitudeText, false).Messages.empty());
}

TEST_F(MainMenuLogic, ShortSettingsFileIsReportedBeforeTheWarning) {
  tConfig stored;
  stored.TrackDir = "/maps";
  // The third argument cuts the record to 200 bytes, fewer than the 340 a full one takes.
  WriteSettingsRecord(dir_, stored, 200);
  Started();
  ASSERT_EQ(view_.Messages.size(), 2u);
  EXPECT_EQ(view_.Messages[0].Kind, tBox::Error);
  EXPECT_EQ(view_.Messages[0].Text, "Cannot read file \"" + (dir_ / kSettingsFileName).string() +
                                        "\": it holds 200 bytes where settings need 340.");
  // The order matters to the user: the settings' error is shown before the warning about the
  // missing OziExplorer.
  EXPECT_EQ(view_.Messages[1].Kind, tBox::Warning);
  // The stored folder does not come through: a record cut short is not used for it.
  EXPECT_EQ(view_.TrackDir, "");
}

// Leaving a box can end in three ways: the text is read and becomes the tip; a changed text that
// does not fill its mask is refused, with a beep and the focus sent back; or an unchanged text is
// tried as it stands, which may give an error but no refusal. In the last two the tip stays as it
// was.
TEST_F(MainMenuLogic, PositionBoxesReadTheirForm) {
  struct Case {
    const char* name;
    int form;
    tControl box;
    std::string text;
    bool modified;
    long double lat, lon;  // the tip afterwards
    std::string message;   // an error, or none
    bool refused;
  } cases[] = {
      {"DD latitude", 0, tControl::MaskEdit1, "33.90000\xB0 S", true, static_cast<long double>(-33.9), 0, "",
       false},
      {"DMM longitude", 1, tControl::MaskEdit2, "018\xB0 24.00000' E", true, 0,
       static_cast<long double>(18.4), "", false},
      {"DMS latitude", 2, tControl::MaskEdit1, "33\xB0 53' 60.000\" S", true, static_cast<long double>(-33.9),
       0, "", false},
      {"changed box with a blank digit is refused", 0, tControl::MaskEdit1, "3 .90000\xB0 S", true, 0, 0,
       "Invalid input value.  Use escape key to abandon changes", true},
      {"unchanged box is not held to its mask, and is read", 1, tControl::MaskEdit1, kDesignedLatitudeText,
       false, 0, 0, "'  ' is not a valid floating point value.", false},
  };
  for (const Case& c : cases) {
    // A new start for each case, as a refusal from the case before would still hold the logic back
    // and its tip would still be set.
    Started();
    logic_->FormSelected(c.form);
    const tReply reply = logic_->PositionLeft(c.box, c.text, c.modified);
    // The tip is a long double that holds a value read as a double, so the expected one is cast
    // from a double too; -33.9L would differ in its last bits. The DMS case gives the same number:
    // 33 + 53/60 + 60/3600 = 33.9, so 60 seconds are accepted.
    EXPECT_EQ(logic_->Tip().Lat, c.lat) << c.name;
    EXPECT_EQ(logic_->Tip().Lon, c.lon) << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(reply.Messages.empty()) << c.name;
    } else {
      EXPECT_EQ(reply.Messages, std::vector<tMessage>{Err(c.message)}) << c.name;
    }
    EXPECT_EQ(reply.Refused, c.refused) << c.name;
    EXPECT_EQ(reply.Beep, c.refused) << c.name;
    EXPECT_EQ(reply.Focus, c.refused ? c.box : tControl::None) << c.name;
    // A refusal keeps the logic busy until RefusalDone is called; a plain error leaves it free.
    EXPECT_EQ(logic_->Busy(), c.refused) << c.name;
  }
}

// Both boxes are written anew from the tip, not from their old texts: 0.9 deg is 54 minutes and
// 0.4 deg is 24. Going back to DD gives the first text again, and Config follows at each change
// without waiting for Close.
TEST_F(MainMenuLogic, SelectingAFormRewritesBothBoxes) {
  Started();
  Tip("33.90000\xB0 S", "018.40000\xB0 E");
  const tReply dmm = logic_->FormSelected(1);
  ASSERT_TRUE(dmm.Boxes);
  EXPECT_EQ(dmm.Boxes->LatitudeText, "33\xB0 54.00000' S");
  EXPECT_EQ(dmm.Boxes->LongitudeMask, "000\xB0 00.00000' >L");
  EXPECT_EQ(dmm.Boxes->LongitudeText, "018\xB0 24.00000' E");
  EXPECT_EQ(logic_->Config.LatLonFormat, 1);
  EXPECT_EQ(logic_->FormSelected(0).Boxes->LatitudeText, "33.90000\xB0 S");
  EXPECT_EQ(logic_->Config.LatLonFormat, 0);
}

// A click waits until the focus enters the latitude box, where LatitudeEntered takes it, sets the
// tip and returns both boxes in the form then selected. Once taken it is gone, so entering the box
// again does not undo what was typed.
TEST_F(MainMenuLogic, MapClicksAreTakenOnceEachOnEnteringTheLatitude) {
  ozi_.found = true;
  Started();
  ozi_.Send("map_dblclick", 10, 20);
  ozi_.Send("map_dblclick", -33.9, 18.4);  // the second replaces the first
  // Changing the form leaves the waiting click alone, so it is shown in DMM: 33.9 becomes 33 deg
  // 54 min.
  logic_->FormSelected(1);
  tReply reply = logic_->LatitudeEntered();
  ASSERT_TRUE(reply.Boxes);
  EXPECT_EQ(reply.Boxes->LatitudeText, "33\xB0 54.00000' S");
  EXPECT_EQ(reply.Boxes->LongitudeText, "018\xB0 24.00000' E");
  EXPECT_EQ(logic_->Tip().Lat, static_cast<long double>(-33.9));

  // A position typed since stays when no new click came.
  logic_->PositionLeft(tControl::MaskEdit1, "05\xB0 30.00000' N", true);
  EXPECT_FALSE(logic_->LatitudeEntered().Boxes);
  EXPECT_EQ(logic_->Tip().Lat, 5.5L);

  ozi_.Send("map_dblclick", 0.0, 2.5);  // on the equator: never taken
  EXPECT_FALSE(logic_->LatitudeEntered().Boxes);
  // The click on the equator does not stand in the way of a later one: 1.25 deg is taken and shown
  // as 1 deg 15 min.
  ozi_.Send("map_dblclick", 1.25, 2.5);
  EXPECT_EQ(logic_->LatitudeEntered().Boxes->LatitudeText, "01\xB0 15.00000' N");
}

TEST_F(MainMenuLogic, NoClickIsTakenWithoutOziExplorer) {
  Started();
  // Set after the start on purpose: the logic goes by what its one search found, so a link that
  // turns up later changes nothing here.
  ozi_.found = true;
  const char* name = "map_dblclick";
  uint32_t word = 0;
  // Called directly, because a start without OziExplorer registers no callback that the fake could
  // send the click through.
  MapDblClickCallback(&name, 0, 0, -33.9, 18.4, &word, 0, 0, 0, 0);
  EXPECT_FALSE(logic_->LatitudeEntered().Boxes);
  EXPECT_EQ(logic_->Tip().Lat, 0.0L);
}

// The Left calls return what the box should show and keep in Config what was typed, so the two may
// differ: 400 is shown as 359 but stored as 400. A text that is no number, such as a lone minus
// sign, counts as 0.
TEST_F(MainMenuLogic, SpinBoxesStoreWhatWasTypedAndShowItLimited) {
  Started();
  EXPECT_EQ(logic_->HeadingLeft("400"), 359);
  EXPECT_EQ(logic_->Config.ArrowHeading, 400);
  EXPECT_EQ(logic_->LengthLeft("-100"), -100);
  EXPECT_EQ(logic_->Config.ArrowLength, -100);
  EXPECT_EQ(logic_->LengthLeft("-"), 0);
  EXPECT_EQ(logic_->Config.ArrowLength, 0);
  // Folder and file name are cut to the lengths their stored fields take, 128 and 64 characters,
  // as soon as the box is left.
  logic_->TrackDirLeft(std::string(130, 'd'));
  logic_->TrackFileNameLeft(std::string(70, 'n'));
  EXPECT_EQ(logic_->Config.TrackDir, std::string(128, 'd'));
  EXPECT_EQ(logic_->Config.TrackFileName, std::string(64, 'n'));
}

TEST_F(MainMenuLogic, CreateChecksInOrder) {
  const std::string latRange = "Error: Latitude must lie between 90" + kDeg + " S and 90" + kDeg + " N.";
  const std::string lonRange = "Error: Longitude must lie between 180" + kDeg + " W and 180" + kDeg + " E.";
  const std::string noFolder = "Error: No destination directory selected for file. Please select one.";
  const std::string noName = "Error: No destination filename. Please specify one";
  struct Case {
    const char* name;
    std::string length, folder, file, latitude, longitude;
    std::string message;  // empty: the file is written
    tControl focus;
  } cases[] = {
      {"zero length comes first", "0", "", "", "01.00000\xB0 N", "001.00000\xB0 E",
       "Error: Cannot create a zero-metre arrow. Please select a real length.", tControl::spndtLength},
      {"no number in the length box reads as 0", "-", "", "", "01.00000\xB0 N", "001.00000\xB0 E",
       "Error: Cannot create a zero-metre arrow. Please select a real length.", tControl::spndtLength},
      {"negative length passes", "-100", "*", "a.plt", "01.00000\xB0 N", "001.00000\xB0 E", "",
       tControl::None},
      {"no folder", "10", "", "a.plt", "01.00000\xB0 N", "001.00000\xB0 E", noFolder,
       tControl::edtTrackfileDir},
      {"folder of blanks is no folder", "10", "   ", "a.plt", "01.00000\xB0 N", "001.00000\xB0 E", noFolder,
       tControl::edtTrackfileDir},
      {"no file name", "10", "*", "", "01.00000\xB0 N", "001.00000\xB0 E", noName,
       tControl::edtTrackFileName},
      {"file name of blanks and tabs is none", "10", "*", " \t ", "01.00000\xB0 N", "001.00000\xB0 E", noName,
       tControl::edtTrackFileName},
      {"latitude 90 N", "10", "*", "a.plt", "90.00000\xB0 N", "001.00000\xB0 E", "", tControl::None},
      {"latitude 90 S", "10", "*", "a.plt", "90.00000\xB0 S", "001.00000\xB0 E", "", tControl::None},
      {"latitude 90.00001 N", "10", "*", "a.plt", "90.00001\xB0 N", "001.00000\xB0 E", latRange,
       tControl::MaskEdit1},
      {"latitude 90.00001 S", "10", "*", "a.plt", "90.00001\xB0 S", "001.00000\xB0 E", latRange,
       tControl::MaskEdit1},
      {"longitude 180 E", "10", "*", "a.plt", "01.00000\xB0 S", "180.00000\xB0 E", "", tControl::None},
      {"longitude 180 W", "10", "*", "a.plt", "01.00000\xB0 S", "180.00000\xB0 W", "", tControl::None},
      {"longitude 180.00001 E", "10", "*", "a.plt", "01.00000\xB0 S", "180.00001\xB0 E", lonRange,
       tControl::MaskEdit2},
      {"longitude 180.00001 W", "10", "*", "a.plt", "01.00000\xB0 S", "180.00001\xB0 W", lonRange,
       tControl::MaskEdit2},
      {"latitude is checked before longitude", "10", "*", "a.plt", "95.00000\xB0 N", "999.00000\xB0 E",
       latRange, tControl::MaskEdit1},
  };
  for (const Case& c : cases) {
    // All cases that write use the same name, so a file from an earlier one would make the later
    // checks of existence meaningless.
    fs::remove(dir_ / "a.plt");
    Started();
    // Positions such as 95 N are accepted on leaving the box, without a message; their range is
    // checked in Create.
    Tip(c.latitude, c.longitude);
    tFormState state = Ready(c.file);
    state.Length = c.length;
    // An asterisk in the table stands for the test's own folder, whose path is not known when the
    // table is written.
    state.TrackDir = c.folder == "*" ? dir_.string() : c.folder;
    const tReply reply = logic_->Create(state, Answer(true));
    ASSERT_EQ(reply.Messages.size(), 1u) << c.name;
    if (c.message.empty()) {
      EXPECT_EQ(reply.Messages[0].Kind, tBox::Information) << c.name;
      EXPECT_TRUE(fs::exists(dir_ / "a.plt")) << c.name;
    } else {
      EXPECT_EQ(reply.Messages[0], Err(c.message)) << c.name;
      EXPECT_FALSE(fs::exists(dir_ / "a.plt")) << c.name;
    }
    EXPECT_EQ(reply.Focus, c.focus) << c.name;
    EXPECT_TRUE(ozi_.loads.empty()) << c.name;
  }
}

TEST_F(MainMenuLogic, ZeroPositionAsksFirst) {
  Started();
  std::vector<std::string> asked;
  // No position was typed, so the tip is still the zero that the start gave it.
  tReply reply = logic_->Create(Ready("zero.plt"), Answer(false, &asked));
  EXPECT_EQ(asked, std::vector<std::string>{"Warning: Both LAT and LON are set to ZERO. Continue anyway?"});
  EXPECT_TRUE(reply.Messages.empty()) << "No ends the command without another word";
  EXPECT_EQ(reply.Focus, tControl::None);
  EXPECT_FALSE(fs::exists(dir_ / "zero.plt"));

  reply = logic_->Create(Ready("zero.plt"), Answer(true));
  EXPECT_TRUE(fs::exists(dir_ / "zero.plt"));
  ASSERT_EQ(reply.Messages.size(), 1u);
  EXPECT_EQ(reply.Messages[0].Kind, tBox::Information);

  // Only one of the two at zero is not asked about; a negative zero is zero.
  asked.clear();
  // A zero with S or W is read as negative zero. The answer is No, so the file could not exist had
  // the question been asked for a single zero.
  Tip("00.00000\xB0 S", "012.50000\xB0 E");
  logic_->Create(Ready("half.plt"), Answer(false, &asked));
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(fs::exists(dir_ / "half.plt"));
  // Negative zero in both boxes compares equal to zero, so the question comes once and No prevents
  // the file.
  Tip("00.00000\xB0 S", "000.00000\xB0 W");
  logic_->Create(Ready("negative.plt"), Answer(false, &asked));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(fs::exists(dir_ / "negative.plt"));
}

// The message is built from two parts, the path and an ending that tells how the loading went. A
// failed load is no error box: the file has been written, and the message says so. The last case
// shows that Create tries to load even when the start did not find OziExplorer.
TEST_F(MainMenuLogic, CreateWritesLoadsAndReports) {
  struct Case {
    const char* name;
    bool found, autoLoad;
    int32_t loadResult;
    std::string ending;
  } cases[] = {
      {"no load asked", true, false, 0, ""},
      {"loaded", true, true, 0, " and loaded into Track Number 50"},
      {"load failed", true, true, 3, " but failed to load automatically"},
      {"not found at start, still loads", false, true, 0, " and loaded into Track Number 50"},
  };
  for (const Case& c : cases) {
    ozi_ = FakeOziApi{};
    ozi_.found = c.found;
    ozi_.loadResult = c.loadResult;
    Started();
    Tip("33.90000\xB0 S", "018.40000\xB0 E");
    tFormState state = Ready(" arrow.plt");
    state.TrackDir = dir_.string() + "  ";  // neither blank reaches the path
    state.AutoLoad = c.autoLoad;
    // The file of the case before is still there and gets written over; the answer No would stop
    // Create if a question came up, and none does.
    const tReply reply = logic_->Create(state, Answer(false));
    const std::string path = (dir_ / "arrow.plt").string();
    EXPECT_EQ(reply.Messages,
              std::vector<tMessage>{Info("Your arrow has been saved as \"" + path + "\"" + c.ending)})
        << c.name;
    if (c.autoLoad) {
      ASSERT_EQ(ozi_.loads.size(), 1u) << c.name;
      EXPECT_EQ(ozi_.loads[0], std::make_pair(int32_t{50}, path)) << c.name;
    } else {
      EXPECT_TRUE(ozi_.loads.empty()) << c.name;
    }
    const std::string file = ReadFile(path);
    // In a track file the degree sign is the single byte B0, the description is filled up with
    // blanks before the next comma, and lines end in CR LF.
    EXPECT_NE(file.find("0,1,255,Arrow pointing 45" + kDeg + "                 ,1,10,0,255\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("\r\n -33.900000,  18.400000,1, -777.0,"), std::string::npos);
  }
}

// What follows the last full stop decides, in capitals or not; with no ending or an unknown one
// the file is a track file, so arrow.kml.bak is one. Other formats are written as well but never
// offered to OziExplorer, and the message gives the reason.
TEST_F(MainMenuLogic, TheNamePicksTheFormat) {
  struct Case {
    std::string name;
    std::string begins;  // the file's first bytes
    std::string ending;  // of the message, with the load box ticked
  } cases[] = {
      {"arrow.plt", "OziExplorer Track Point File Version 2.1\r\n", " and loaded into Track Number 50"},
      {"arrow", "OziExplorer Track Point File Version 2.1\r\n", " and loaded into Track Number 50"},
      {"arrow.kml.bak", "OziExplorer Track Point File Version 2.1\r\n", " and loaded into Track Number 50"},
      {"arrow.kml", "<?xml",
       ". OziExplorer was not asked to load it: it loads only its own track files, and this is a KML file."},
      {"Arrow.GPX", "<?xml",
       ". OziExplorer was not asked to load it: it loads only its own track files, and this is a GPX file."},
      {"arrow.geojson", "{",
       ". OziExplorer was not asked to load it: it loads only its own track files, and this is a GeoJSON "
       "file."},
      {"arrow.json", "{",
       ". OziExplorer was not asked to load it: it loads only its own track files, and this is a GeoJSON "
       "file."},
  };
  for (const Case& c : cases) {
    ozi_ = FakeOziApi{};
    ozi_.found = true;
    Started();
    Tip("33.90000\xB0 S", "018.40000\xB0 E");
    tFormState state = Ready(c.name);
    state.AutoLoad = true;
    const tReply reply = logic_->Create(state, Answer(false));
    const std::string path = (dir_ / c.name).string();
    EXPECT_EQ(reply.Messages,
              std::vector<tMessage>{Info("Your arrow has been saved as \"" + path + "\"" + c.ending)})
        << c.name;
    EXPECT_EQ(ReadFile(path).substr(0, c.begins.size()), c.begins) << c.name;
    // The track files are the cases whose expected text begins with O, so the same table entry
    // tells whether one load is due or none.
    EXPECT_EQ(ozi_.loads.size(), c.begins[0] == 'O' ? 1u : 0u) << c.name;
  }
  // The description reaches the other formats as UTF-8.
  EXPECT_NE(ReadFile(dir_ / "arrow.kml").find("Arrow pointing 45\xC2\xB0"), std::string::npos);
}

TEST_F(MainMenuLogic, TheDesktopsLinkStartsWithoutLookingForOziExplorer) {
  EXPECT_EQ(Started().AutoLoadCaption(), std::string("Load Trackfile in Ozi"));
  // The first start above searched for OziExplorer once; the fresh fake sets the count back so
  // that the zero below speaks for the desktop start alone.
  ozi_ = FakeOziApi{};
  ozi_.found = true;  // even were it there
  StartedOnDesktop();
  EXPECT_EQ(logic_->AutoLoadCaption(), std::string("Open in map program"));
  EXPECT_TRUE(view_.Messages.empty());
  EXPECT_EQ(ozi_.findCalls, 0);
  EXPECT_TRUE(ozi_.registered.empty());
  EXPECT_FALSE(logic_->OziFound());
  EXPECT_FALSE(view_.AutoLoad);

  // The settings' own failures are still told, and the box's byte is read.
  tConfig stored;
  stored.AutoLoad = 1;
  WriteSettingsRecord(dir_, stored);
  StartedOnDesktop();
  EXPECT_TRUE(view_.Messages.empty());
  EXPECT_TRUE(view_.AutoLoad);
  // One message here, against two in ShortSettingsFileIsReportedBeforeTheWarning: with the
  // desktop's link there is no warning about a missing OziExplorer.
  WriteSettingsRecord(dir_, stored, 200);
  StartedOnDesktop();
  ASSERT_EQ(view_.Messages.size(), 1u);
  EXPECT_EQ(view_.Messages[0].Kind, tBox::Error);
  EXPECT_EQ(ozi_.findCalls, 0);
}

// Create first asks the desktop for the file's type and its program, then opens the file if both
// are usable. It stops before opening when the type has no name, when no program is set, or when
// the type is text/plain, since a text editor is no map program. In each of these the file stays
// saved and the message tells the user to open it.
TEST_F(MainMenuLogic, CreateHandsTheFileToTheDesktop) {
  const char* kOzi = "application/x-oziexplorer-track";
  struct Case {
    const char* name;
    std::string file;
    tDesktopType type;
    // `opens` is what the fake answers when told to open the file. It matters just where `handed`
    // is true, which includes the case where the desktop then fails.
    bool opens, autoLoad;
    std::string ending;
    bool handed;  // Open was called
  } cases[] = {
      {"a track file with a program set",
       "arrow.plt",
       {kOzi, "viking.desktop"},
       true,
       true,
       " and handed to the map program.",
       true},
      {"KML goes too",
       "arrow.kml",
       {"application/vnd.google-earth.kml+xml", "marble.desktop"},
       true,
       true,
       " and handed to the map program.",
       true},
      {"GeoJSON goes too",
       "arrow.geojson",
       {"application/geo+json", "qgis.desktop"},
       true,
       true,
       " and handed to the map program.",
       true},
      {"no program set for the type",
       "arrow.plt",
       {kOzi, ""},
       true,
       true,
       ". No map program is set for such files (application/x-oziexplorer-track): open it yourself.",
       false},
      {"text/plain is a text editor's, set or not",
       "arrow.plt",
       {"text/plain", "vim.desktop"},
       true,
       true,
       ". No map program is set for such files (text/plain): open it yourself.",
       false},
      {"a type the desktop cannot name",
       "arrow",
       {"", "viking.desktop"},
       true,
       true,
       ". No map program is set for such files: open it yourself.",
       false},
      {"the desktop does not take it",
       "arrow.gpx",
       {"application/gpx+xml", "viking.desktop"},
       false,
       true,
       ", but the desktop could not hand it to the map program: open it yourself.",
       true},
      {"box clear: the desktop is not asked", "arrow.plt", {kOzi, "viking.desktop"}, true, false, "", false},
  };
  for (const Case& c : cases) {
    ozi_ = FakeOziApi{};
    // Assigned in place, so the pointer given to the logic at the next start still leads to this
    // object, now with empty records.
    desktop_ = FakeDesktopOpener{};
    desktop_.type = c.type;
    desktop_.opens = c.opens;
    StartedOnDesktop();
    Tip("33.90000\xB0 S", "018.40000\xB0 E");
    tFormState state = Ready(c.file);
    state.AutoLoad = c.autoLoad;
    const tReply reply = logic_->Create(state, Answer(false));
    const std::string path = (dir_ / c.file).string();
    EXPECT_EQ(reply.Messages,
              std::vector<tMessage>{Info("Your arrow has been saved as \"" + path + "\"" + c.ending)})
        << c.name;
    // With the box clear, not even the type is asked for.
    EXPECT_EQ(desktop_.asked, c.autoLoad ? std::vector<std::string>{path} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(desktop_.opened, c.handed ? std::vector<std::string>{path} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(desktop_.openedMissing, 0) << c.name;
    EXPECT_TRUE(ozi_.loads.empty()) << c.name;
    EXPECT_EQ(ozi_.findCalls, 0) << c.name;
  }
}

TEST_F(MainMenuLogic, AFileNotWrittenIsNotHandedToTheDesktop) {
  desktop_.type = {"application/x-oziexplorer-track", "viking.desktop"};
  StartedOnDesktop();
  Tip("01.00000\xB0 N", "001.00000\xB0 E");
  tFormState state = Ready("c.plt");
  // This folder does not exist and Create does not make it, so the write fails. The desktop must
  // then not even be asked about a type, as there is no file to look at.
  state.TrackDir = (dir_ / "missing").string();
  state.AutoLoad = true;
  const tReply reply = logic_->Create(state, Answer(false));
  ASSERT_EQ(reply.Messages.size(), 1u);
  EXPECT_EQ(reply.Messages[0].Kind, tBox::Error);
  EXPECT_TRUE(desktop_.asked.empty());
  EXPECT_TRUE(desktop_.opened.empty());
}

TEST_F(MainMenuLogic, TheDesktopsLinkKeepsTheLoadBoxInTheSameByte) {
  for (bool ticked : {true, false}) {
    StartedOnDesktop();
    tFormState state = Ready();
    state.AutoLoad = ticked;
    EXPECT_TRUE(logic_->Close(state).Messages.empty());
    // The desktop start opened no link to OziExplorer, so Close has none to shut.
    EXPECT_EQ(ozi_.closeCalls, 0);
    const std::string bytes = ReadFile(dir_ / kSettingsFileName);
    ASSERT_EQ(bytes.size(), kConfigSize);
    // The tick is stored at offset 336 of the record, the same field that OziExplorer's load box
    // uses, so a settings file serves under either link.
    EXPECT_EQ(bytes[336], ticked ? 1 : 0) << ticked;
    // A second start reads the byte back, which checks writing and reading against each other as
    // well as against the fixed offset.
    StartedOnDesktop();
    EXPECT_EQ(view_.AutoLoad, ticked);
  }
}

TEST_F(MainMenuLogic, CreateUsesWhatTheBoxesHoldNow) {
  Started();
  Tip("33.90000\xB0 S", "018.40000\xB0 E");
  // Leaves an older folder and name in Config. Create has to prefer those in the form state, or
  // the file would end up as first.plt.
  logic_->TrackDirLeft(dir_.string());
  logic_->TrackFileNameLeft("first.plt");
  fs::create_directory(dir_ / "other");

  // The name and the folder were typed, and the accelerator pressed with the
  // focus still in the name box.
  tFormState state = Ready("second.plt");
  state.TrackDir = (dir_ / "other").string();
  state.Focused = tControl::edtTrackFileName;
  const tReply reply = logic_->Create(state, Answer(false));
  const std::string path = (dir_ / "other" / "second.plt").string();
  EXPECT_EQ(reply.Messages, std::vector<tMessage>{Info("Your arrow has been saved as \"" + path + "\"")});
  EXPECT_TRUE(fs::exists(path));
  EXPECT_FALSE(fs::exists(dir_ / "first.plt"));
  // Create also brings Config up to date, although neither box has been left since the new texts
  // were typed.
  EXPECT_EQ(logic_->Config.TrackFileName, "second.plt");
  EXPECT_EQ(logic_->Config.TrackDir, (dir_ / "other").string());
}

TEST_F(MainMenuLogic, CreateTakesTheFocusedPositionBoxAsItReads) {
  Started();
  Tip("33.90000\xB0 S", "018.40000\xB0 E");
  tFormState state = Ready();
  // An accelerator key can start Create without the focus leaving the box, so no PositionLeft came
  // before. Create therefore reads the focused box itself and uses its value for this very arrow.
  state.Focused = tControl::MaskEdit2;
  state.Longitude = "020.00000\xB0 W";
  state.LongitudeModified = true;
  ASSERT_EQ(logic_->Create(state, Answer(false)).Messages.size(), 1u);
  EXPECT_EQ(logic_->Tip().Lon, -20.0L);
  EXPECT_NE(ReadFile(dir_ / "arrow.plt").find(" -33.900000, -20.000000,1,"), std::string::npos);

  // Half typed: refused as leaving it would be, and nothing is written.
  fs::remove(dir_ / "arrow.plt");
  // The blank digit fails the mask. The error, the beep and the focus are those of a refused box,
  // but the logic does not go into refusing: no focus has to come back, so no RefusalDone would
  // follow to end it.
  state.Longitude = "02 .00000\xB0 W";
  const tReply refused = logic_->Create(state, Answer(false));
  EXPECT_EQ(refused.Messages,
            std::vector<tMessage>{Err("Invalid input value.  Use escape key to abandon changes")});
  EXPECT_TRUE(refused.Beep);
  EXPECT_EQ(refused.Focus, tControl::MaskEdit2);
  EXPECT_FALSE(refused.Refused) << "the box never lost the focus";
  EXPECT_FALSE(logic_->Busy());
  EXPECT_FALSE(fs::exists(dir_ / "arrow.plt"));
}

// A box shows fewer digits than a click delivers. Reading the unchanged text back would turn
// -33.123456789 into -33.12346, and the file would hold -33.123460 in place of -33.123457.
TEST_F(MainMenuLogic, CreateKeepsAClickedTipWhenItsBoxIsUnchanged) {
  ozi_.found = true;
  Started();
  ozi_.Send("map_dblclick", -33.123456789, 18.987654321);
  const tReply entered = logic_->LatitudeEntered();
  ASSERT_TRUE(entered.Boxes);
  tFormState state = Ready();
  state.Focused = tControl::MaskEdit1;
  state.Latitude = entered.Boxes->LatitudeText;  // "33.12346\xB0 S", rounded
  // This flag is what keeps the tip: with the focus in the box, Create reads its text if it was
  // modified and otherwise leaves the clicked value as it is.
  state.LatitudeModified = false;
  ASSERT_EQ(logic_->Create(state, Answer(false)).Messages.size(), 1u);
  EXPECT_EQ(logic_->Tip().Lat, static_cast<long double>(-33.123456789));
  EXPECT_NE(ReadFile(dir_ / "arrow.plt").find(" -33.123457,  18.987654,1,"), std::string::npos);
}

TEST_F(MainMenuLogic, NothingIsCreatedWhileBusy) {
  Started();
  Tip("33.90000\xB0 S", "018.40000\xB0 E");
  // The front end brackets its own message boxes with BoxOpened and BoxClosed. A Create in between
  // returns an empty reply: no message, no file.
  logic_->BoxOpened();
  EXPECT_TRUE(logic_->Create(Ready(), Answer(true)).Messages.empty()) << "a box is open";
  logic_->BoxClosed();
  EXPECT_FALSE(fs::exists(dir_ / "arrow.plt"));

  ASSERT_TRUE(logic_->PositionLeft(tControl::MaskEdit1, "3 .90000\xB0 S", true).Refused);
  EXPECT_TRUE(logic_->Refusing());
  EXPECT_TRUE(logic_->Create(Ready(), Answer(true)).Messages.empty()) << "a box is refused";
  EXPECT_FALSE(fs::exists(dir_ / "arrow.plt"));
  // Ends the refusal once the focus is back in the box. The refused text never became the tip, so
  // the next Create writes the position typed before.
  logic_->RefusalDone();
  EXPECT_EQ(logic_->Create(Ready(), Answer(true)).Messages.size(), 1u);
  EXPECT_TRUE(fs::exists(dir_ / "arrow.plt"));

  // The zero question is a box of ours too.
  Tip("00.00000\xB0 N", "000.00000\xB0 E");
  bool busyWhileAsked = false;
  // Busy is read from inside the question, while Create is still running, because window events
  // can arrive while a box is open. Answering No must also clear the state again, which the last
  // check covers.
  logic_->Create(Ready(), [&](const std::string&) {
    busyWhileAsked = logic_->Busy();
    return false;
  });
  EXPECT_TRUE(busyWhileAsked);
  EXPECT_FALSE(logic_->Busy());
}

// Sending the focus back to a refused box makes other controls send their own enter and leave
// events. While the logic is refusing, these return the old values, store nothing and raise no
// second refusal, which would otherwise have two boxes fighting for the focus.
TEST_F(MainMenuLogic, FocusMovesWhileARefusedBoxTakesItBackChangeNothing) {
  ozi_.found = true;
  Started();
  Tip("33.90000\xB0 S", "018.40000\xB0 E");
  // Gives each entry a known value, so that the texts sent later would show up if one of them were
  // stored.
  logic_->HeadingLeft("45");
  logic_->LengthLeft("100");
  logic_->TrackDirLeft("/maps");
  logic_->TrackFileNameLeft("a.plt");
  ozi_.Send("map_dblclick", 10.5, 20.5);
  ASSERT_TRUE(logic_->PositionLeft(tControl::MaskEdit2, "0 8.40000\xB0 E", true).Refused);

  // The focus passes the other controls on its way back.
  EXPECT_FALSE(logic_->LatitudeEntered().Boxes) << "a click is no entry while refusing";
  const tReply left = logic_->PositionLeft(tControl::MaskEdit1, "1 .00000\xB0 N", true);
  EXPECT_TRUE(left.Messages.empty() && !left.Refused && !left.Beep) << "a blank box left while refusing";
  // Returns the stored 45, not the 90 sent, so a window that writes the answer into its box shows
  // the value still in force.
  EXPECT_EQ(logic_->HeadingLeft("90"), 45);
  EXPECT_EQ(logic_->LengthLeft("7"), 100);
  logic_->TrackDirLeft("/elsewhere");
  logic_->TrackFileNameLeft("b.plt");
  EXPECT_EQ(logic_->Config.ArrowHeading, 45);
  EXPECT_EQ(logic_->Config.ArrowLength, 100);
  EXPECT_EQ(logic_->Config.TrackDir, "/maps");
  EXPECT_EQ(logic_->Config.TrackFileName, "a.plt");
  EXPECT_EQ(logic_->Tip().Lat, static_cast<long double>(-33.9));

  // Back in the refused box, the click is there to be taken.
  logic_->RefusalDone();
  // The click was held, not dropped, when LatitudeEntered was called during the refusal; the same
  // call now takes it.
  const tReply entered = logic_->LatitudeEntered();
  ASSERT_TRUE(entered.Boxes);
  EXPECT_EQ(logic_->Tip().Lat, 10.5L);
}

TEST_F(MainMenuLogic, FailedWriteIsShownAndNothingIsLoaded) {
  Started();
  Tip("01.00000\xB0 N", "001.00000\xB0 E");
  tFormState state = Ready("c.plt");
  state.TrackDir = (dir_ / "missing").string();
  state.AutoLoad = true;
  const tReply reply = logic_->Create(state, Answer(false));
  EXPECT_EQ(reply.Messages,
            std::vector<tMessage>{Err("Cannot write file \"" + (dir_ / "missing" / "c.plt").string() +
                                      "\": No such file or directory.")});
  // OziExplorer was not found at the start, but that alone would not stop a load, as
  // CreateWritesLoadsAndReports shows. The list is empty because the write failed.
  EXPECT_TRUE(ozi_.loads.empty());
}

// A separator is put between folder and name without looking at how the folder ends, and the
// message shows the path just as it was used. The doubled slash still names the same file.
TEST_F(MainMenuLogic, FolderEndingInASeparatorKeepsBoth) {
  Started();
  Tip("01.00000\xB0 N", "001.00000\xB0 E");
  tFormState state = Ready("b.plt");
  state.TrackDir = dir_.string() + "/";
  const tReply reply = logic_->Create(state, Answer(false));
  EXPECT_EQ(reply.Messages,
            std::vector<tMessage>{Info("Your arrow has been saved as \"" + dir_.string() + "//b.plt\"")});
}

// Close takes its values from the form state, so entries count even if their boxes were never
// left. It saves the record whether or not OziExplorer was found, and closes the link just when
// there is one.
TEST_F(MainMenuLogic, CloseSavesTheControlsAndClosesTheLink) {
  for (bool found : {true, false}) {
    ozi_ = FakeOziApi{};
    ozi_.found = found;
    Started();
    tFormState state;
    state.ItemIndex = 2;
    state.Heading = "400";
    state.Length = "1500";
    state.TrackDir = "/maps";
    state.TrackFileName = std::string(70, 'n');
    state.AutoLoad = true;
    EXPECT_TRUE(logic_->Close(state).Messages.empty());
    EXPECT_EQ(ozi_.closeCalls, found ? 1 : 0);

    const std::string bytes = ReadFile(dir_ / kSettingsFileName);
    // Must stop the test on a wrong size: the copy below writes as many bytes as the file holds
    // into an array of exactly kConfigSize.
    ASSERT_EQ(bytes.size(), kConfigSize);
    std::array<uint8_t, kConfigSize> record;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    const tConfig saved = DecodeConfig(record);
    EXPECT_EQ(saved.LatLonFormat, 2);
    // Stored as typed, not as the 359 that the box would show; the limit is applied when the value
    // is displayed at the next start.
    EXPECT_EQ(saved.ArrowHeading, 400);
    EXPECT_EQ(saved.ArrowLength, 1500);
    EXPECT_EQ(saved.TrackDir, "/maps");
    EXPECT_EQ(saved.TrackFileName, std::string(64, 'n'));
    EXPECT_EQ(saved.AutoLoad, 1);
    // The folder is stored with a separator at its end, unlike TrackDir, which is kept as typed.
    EXPECT_EQ(saved.ProgramDir, dir_.string() + "/");
  }
}

TEST_F(MainMenuLogic, FailedSaveAtCloseIsReportedAndTheLinkStillClosed) {
  ozi_.found = true;
  Started();
  // Created after the start, so that reading the settings is not affected and just the save at
  // Close fails.
  fs::create_directory(dir_ / kSettingsFileName);  // a folder in the file's place
  const tReply reply = logic_->Close(tFormState{});
  ASSERT_EQ(reply.Messages.size(), 1u);
  EXPECT_EQ(reply.Messages[0].Kind, tBox::Error);
  EXPECT_NE(reply.Messages[0].Text.find(": Is a directory."), std::string::npos) << reply.Messages[0].Text;
  // The failed save must not end Close early, or the link to OziExplorer would stay open after the
  // window is gone.
  EXPECT_EQ(ozi_.closeCalls, 1);
}

}  // namespace
}  // namespace vanemark
