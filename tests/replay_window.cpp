// Plays a user's session with the main window's unit, without a window:
// the same events, with the same texts, that a front end forwards. Its
// files are what the program writes for those entries on this system, for
// comparing one front end's files with another's.
//
//   replay_window PROGRAM_FOLDER < SESSION
//
// SESSION has one event a line, a word and its text (bytes as the boxes
// hold them, Windows-1252 in positions):
//   start                 the start sequence (settings read from PROGRAM_FOLDER)
//   form N                text form N selected
//   latitude TEXT         the latitude box left holding TEXT, changed
//   longitude TEXT        the same for the longitude box
//   heading TEXT          the heading box left holding TEXT
//   length TEXT           the length box left holding TEXT
//   folder TEXT           the folder box left holding TEXT
//   name TEXT             the file-name box left holding TEXT
//   autoload 0|1          the load box clicked
//   create                the Create command; a question is answered Yes
//   close                 the close sequence (settings written)
// Every message is printed as "Kind: text". No OziExplorer is found.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "forms/control_design.h"
#include "forms/main_menu_logic.h"

using namespace vanemark;

namespace {

void Print(const std::vector<tMessage>& messages) {
  for (const tMessage& message : messages) {
    std::printf("%s: %s\n", BoxCaption(message.Kind), message.Text.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: replay_window PROGRAM_FOLDER < SESSION\n");
    return 2;
  }
  const std::unique_ptr<OziApi> ozi = MakeAbsentOziApi();
  TMainMenuLogic logic(*ozi, argv[1]);
  tFormState state;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t space = line.find(' ');
    const std::string event = line.substr(0, space);
    const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
    if (event == "start") {
      const tStartView view = logic.Start();
      state.ItemIndex = view.ItemIndex;
      state.Latitude = view.Boxes.LatitudeText;
      state.Longitude = view.Boxes.LongitudeText;
      state.Heading = std::to_string(view.Heading);
      state.Length = std::to_string(view.Length);
      state.TrackDir = view.TrackDir;
      state.TrackFileName = view.TrackFileName;
      state.AutoLoad = view.AutoLoad;
      Print(view.Messages);
    } else if (event == "form") {
      state.ItemIndex = std::stoi(text);
      const tReply reply = logic.FormSelected(state.ItemIndex);
      if (reply.Boxes) {
        state.Latitude = reply.Boxes->LatitudeText;
        state.Longitude = reply.Boxes->LongitudeText;
      }
      Print(reply.Messages);
    } else if (event == "latitude" || event == "longitude") {
      const bool latitude = event == "latitude";
      (latitude ? state.Latitude : state.Longitude) = text;
      Print(logic.PositionLeft(latitude ? tControl::MaskEdit1 : tControl::MaskEdit2, text, true).Messages);
    } else if (event == "heading") {
      state.Heading = std::to_string(logic.HeadingLeft(text));
    } else if (event == "length") {
      state.Length = std::to_string(logic.LengthLeft(text));
    } else if (event == "folder") {
      state.TrackDir = text;
      logic.TrackDirLeft(text);
    } else if (event == "name") {
      state.TrackFileName = text;
      logic.TrackFileNameLeft(text);
    } else if (event == "autoload") {
      state.AutoLoad = text == "1";
      logic.AutoLoadClicked(state.AutoLoad);
    } else if (event == "create") {
      Print(logic.Create(state, [](const std::string&) { return true; }).Messages);
    } else if (event == "close") {
      Print(logic.Close(state).Messages);
    } else if (!event.empty()) {
      std::fprintf(stderr, "replay_window: unknown event \"%s\"\n", event.c_str());
      return 2;
    }
  }
  return 0;
}
