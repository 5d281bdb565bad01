/*
 * Collects an arrow's tip, heading, length and destination, and has WriteArrowTrack write them to
 * a file. The settings are loaded into Config and from there into the controls; on leaving a
 * control its value goes back to Config, or to tip_ for the two position boxes. tip_ can also come
 * from a double-click on the map, picked up when the latitude box is entered. Create checks these
 * values, writes the file and may ask Ozi to load it. Closing the window reads the settings
 * controls once more, saves Config and releases the Ozi API.
 */
#include "ui/fmainmenu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "arrow/ds04arrow.h"
#include "common/text.h"
#include "common/version.h"
#include "ui/dd99dir.h"
#include "ui/fhelp.h"
#include "ui/messages.h"

namespace vanemark {

namespace {

// Edit masks by selected form: latitude, longitude.
const char* const kMasks[3][2] = {
    {"00.00000\xB0 >L", "000.00000\xB0 >L"},
    {"00\xB0 00.00000' >L", "000\xB0 00.00000' >L"},
    {"00\xB0 00' 00.000\" >L", "000\xB0 00' 00.000\" >L"},
};

// The masks and texts the boxes have until a form is first applied.
const char* const kDesignedLatitudeMask = "00\xB0 00.00000' >L;1;_";
// In these constants \xB0 is the degree sign as a single Latin-1 byte. They have to be turned into
// a QString with fromLatin1, since a lone B0 byte is not valid UTF-8.
const char* const kDesignedLatitudeText = "  \xB0   .     '  ";
const char* const kDesignedLongitudeMask = "000\xB0 00.00000 >L'";
const char* const kDesignedLongitudeText = "   \xB0   .       '";

using Writer = std::string (*)(int32_t, double);
using Reader = double (*)(const std::string&);
// Both tables and kMasks share one index, which is also the id of the radio button: 0 DD, 1 DMM, 2
// DMS. A new form needs an entry at the same place in all of them, a button, and a wider clamp in
// SetItemIndex.
const Writer kWriters[3] = {FormatDD, FormatDMM, FormatDMS};
const Reader kReaders[3] = {ParseDD, ParseDMM, ParseDMS};

constexpr int32_t kTrackNumber = 50;

// Coordinate texts are Windows-1252, which agrees with Latin-1 on every
// character they can hold.
QString FromCoordinateText(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
// The readers get one byte per character this way; toStdString on the QString itself would give
// UTF-8, with two bytes for the degree sign.
std::string ToCoordinateText(const QString& text) { return text.toLatin1().toStdString(); }

// Setting the parent also hands over ownership, so no control is deleted by hand. The widget comes
// back under its own type and can be assigned straight to its member.
template <typename Widget>
Widget* Place(Widget* widget, QWidget* parent, int left, int top, int width, int height) {
  widget->setParent(parent);
  widget->setGeometry(left, top, width, height);
  return widget;
}

}  // namespace

QString FromSystemText(const std::string& bytes) {
  return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToSystemText(const QString& text) { return text.toLocal8Bit().toStdString(); }

// BuildControls has to come first, as FormCreate writes into the controls. Both services are held
// by reference and must outlive the window. FormCreate can already show message boxes, so they may
// appear before the window does.
TfrmMainMenu::TfrmMainMenu(const MainMenuServices& services, QWidget* parent)
    : QMainWindow(parent),
      ozi_(services.Ozi),
      messages_(services.Msg),
      programFolder_(services.ProgramFolder) {
  BuildControls();
  FormCreate();
}

// Defined here because the header only forward-declares QPrinter, and the unique_ptr needs the
// complete type to delete it.
TfrmMainMenu::~TfrmMainMenu() = default;

void TfrmMainMenu::BuildControls() {
  setObjectName(QStringLiteral("frmMainMenu"));
  setFont(DesignedFont(11));
  move(148, 92);
  // The client area of the 438 x 385 window, menu bar included.
  resize(430, 358);

  MainMenu1 = menuBar();
  File1 = MainMenu1->addMenu(QStringLiteral("&File"));
  PrinterSetup1 = File1->addAction(QStringLiteral("Printer &Setup"));
  N1 = File1->addSeparator();
  Exit1 = File1->addAction(QStringLiteral("E&xit"));
  Help1 = MainMenu1->addAction(QStringLiteral("&Help"));
  Help1->setShortcut(QKeySequence(Qt::Key_F1));
  Help1->setShortcutContext(Qt::WindowShortcut);
  connect(PrinterSetup1, &QAction::triggered, this, [this] { PrinterSetup1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
  connect(Help1, &QAction::triggered, this, [this] { Help1Click(); });

  auto* client = new QWidget(this);
  // A plain child widget paints no background of its own. The fill makes it paint its Window
  // colour, which is set to the button colour below.
  client->setAutoFillBackground(true);
  QPalette face = client->palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  client->setPalette(face);
  setCentralWidget(client);

  RadioGroup1 = Place(new QGroupBox(QStringLiteral("Lat/Lon Format")), client, 11, 4, 142, 94);
  auto* column = new QVBoxLayout(RadioGroup1);
  radioButtons_ = new QButtonGroup(this);
  const QString items[3] = {QString::fromLatin1("DD.ddddd\xB0"), QString::fromLatin1("DD\xB0 MM.mmm'"),
                            QString::fromLatin1("DD\xB0 MM' SS.ss'")};
  for (int i = 0; i < 3; ++i) {
    RadioItems[i] = new QRadioButton(items[i], RadioGroup1);
    column->addWidget(RadioItems[i]);
    // The id is given explicitly since ItemIndex returns it and the tables are indexed by it; the
    // group would otherwise hand out negative ids.
    radioButtons_->addButton(RadioItems[i], i);
  }
  RadioItems[1]->setChecked(true);  // as designed
  // Connected after the first check above, because RadioGroup1Click reaches MaskEdit1 and
  // MaskEdit2, which do not exist yet. A change from 1 to 2 sends two signals, one for each
  // button; only the one that turns on is acted upon.
  connect(radioButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) RadioGroup1Click();
  });

  Label1 = Place(new QLabel(QStringLiteral("Latitude")), client, 8, 111, 38, 13);
  MaskEdit1 = Place(new TMaskEdit(messages_), client, 151, 107, 100, 21);
  MaskEdit1->SetEditMask(QString::fromLatin1(kDesignedLatitudeMask));
  MaskEdit1->SetText(QString::fromLatin1(kDesignedLatitudeText));
  connect(MaskEdit1, &TMaskEdit::Entered, this, [this] { MaskEdit1Enter(); });
  connect(MaskEdit1, &TMaskEdit::Exited, this, [this] { MaskEdit1Exit(); });

  Label2 = Place(new QLabel(QStringLiteral("Longitude")), client, 8, 140, 47, 13);
  MaskEdit2 = Place(new TMaskEdit(messages_), client, 151, 136, 100, 21);
  MaskEdit2->SetEditMask(QString::fromLatin1(kDesignedLongitudeMask));
  MaskEdit2->SetText(QString::fromLatin1(kDesignedLongitudeText));
  connect(MaskEdit2, &TMaskEdit::Exited, this, [this] { MaskEdit2Exit(); });

  Label6 = Place(new QLabel(QStringLiteral("Arrow direction to point")), client, 8, 169, 108, 13);
  spndtArrowHeading = Place(new TSpinEdit, client, 151, 165, 58, 22);
  spndtArrowHeading->SetLimits(0, 359);
  connect(spndtArrowHeading, &TSpinEdit::Exited, this, [this] { spndtArrowHeadingExit(); });

  Label5 = Place(new QLabel(QStringLiteral("Arrow length (m)")), client, 8, 196, 76, 13);
  spndtLength = Place(new TSpinEdit, client, 151, 195, 121, 22);
  spndtLength->SetLimits(0, 0);
  connect(spndtLength, &TSpinEdit::Exited, this, [this] { spndtLengthExit(); });

  Label3 = Place(new QLabel(QStringLiteral("Directory to place TrackFile")), client, 8, 228, 130, 13);
  edtTrackfileDir = Place(new TEdit, client, 151, 224, 233, 21);
  connect(edtTrackfileDir, &TEdit::Exited, this, [this] { edtTrackfileDirExit(); });
  btnDirLook = Place(new QPushButton(QStringLiteral("...")), client, 391, 221, 23, 23);
  connect(btnDirLook, &QPushButton::clicked, this, [this] { btnDirLookClick(); });

  Label4 = Place(new QLabel(QStringLiteral("TrackFile Name")), client, 8, 257, 75, 13);
  edtTrackFileName = Place(new TEdit, client, 151, 253, 121, 21);
  connect(edtTrackFileName, &TEdit::Exited, this, [this] { edtTrackFileNameExit(); });

  chkbxAutoLoad = Place(new QCheckBox(QStringLiteral("Load Trackfile in Ozi")), client, 8, 285, 156, 17);
  chkbxAutoLoad->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
  // toggled also fires for setChecked, so FormCreate runs the handler when it turns the box on: a
  // stored AutoLoad of 5 would become 1.
  connect(chkbxAutoLoad, &QCheckBox::toggled, this, [this] { chkbxAutoLoadClick(); });

  btnExecute = Place(new QPushButton(QStringLiteral("&Create")), client, 345, 282, 75, 25);
  connect(btnExecute, &QPushButton::clicked, this, [this] { btnExecuteClick(); });

  // Where the font in use is wider than the one designed for, a label gets
  // the room up to its box and, if that is not enough, a smaller font.
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6}) {
    // The boxes start at 151 and a gap of 2 is kept, so a label at 8 has 141 pixels. The font
    // shrinks by one pixel at a time, down to 8 at the least. A font set in points reports a pixel
    // size of -1 and is left as it is.
    const int room = 151 - label->x() - 2;
    QFont smaller = label->font();
    while (label->sizeHint().width() > room && smaller.pixelSize() > 8) {
      smaller.setPixelSize(smaller.pixelSize() - 1);
      label->setFont(smaller);
    }
    // A label never gets narrower than designed nor is it widened beyond the room: Label6,
    // designed 108 wide, becomes 120 for a text of 120 and 141 for one of 150.
    label->resize(std::max(label->width(), std::min(room, label->sizeHint().width())), label->height());
  }

  const char* const names[] = {"RadioGroup1", "MaskEdit1", "MaskEdit2", "spndtArrowHeading",
                               "spndtLength", "edtTrackfileDir", "btnDirLook", "edtTrackFileName",
                               "chkbxAutoLoad", "btnExecute"};
  // Runs parallel to the names above, so an entry added to one needs its partner in the other. Its
  // order is also the tab order.
  QWidget* const order[] = {RadioGroup1, MaskEdit1, MaskEdit2, spndtArrowHeading, spndtLength,
                            edtTrackfileDir, btnDirLook, edtTrackFileName, chkbxAutoLoad, btnExecute};
  for (size_t i = 0; i < std::size(order); ++i) order[i]->setObjectName(QLatin1String(names[i]));
  for (QRadioButton* item : RadioItems) setTabOrder(item, MaskEdit1);
  // Starts at 1 because entry 0 is the group box, whose buttons were linked to MaskEdit1 just
  // before.
  for (size_t i = 1; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

int TfrmMainMenu::ItemIndex() const { return radioButtons_->checkedId(); }

// As a radio group does it: kept within -1..2; selecting an item other than
// the one selected runs RadioGroup1Click, -1 clears the selection quietly.
void TfrmMainMenu::SetItemIndex(int index) {
  // A stored index outside the range still selects something definite: 7 becomes 2 and -5 becomes
  // -1.
  index = std::clamp(index, -1, 2);
  if (index == ItemIndex()) return;
  if (index >= 0) {
    RadioItems[index]->setChecked(true);
    return;
  }
  // An exclusive group does not let its checked button be unchecked, hence the switch off and on.
  // The signals sent meanwhile carry false, which the handler ignores.
  radioButtons_->setExclusive(false);
  for (QRadioButton* item : RadioItems) item->setChecked(false);
  radioButtons_->setExclusive(true);
}

// Config is loaded before any control is filled from it. SetItemIndex runs ShowPosition only if
// the stored form differs from the one already checked.
void TfrmMainMenu::FormCreate() {
  LoadSettings(Config, programFolder_, [this](const std::string& message) { ReportSettingsError(message); });
  setWindowTitle(QStringLiteral("Vanemark ") + FromSystemText(GetVersionText()));
  SetItemIndex(Config.LatLonFormat);
  spndtLength->SetValue(Config.ArrowLength);
  spndtArrowHeading->SetValue(Config.ArrowHeading);
  edtTrackfileDir->setText(FromSystemText(Config.TrackDir));
  edtTrackFileName->setText(FromSystemText(Config.TrackFileName));
  chkbxAutoLoad->setChecked(Config.AutoLoad != 0);

  if (ozi_.FindOzi() == 0) {
    OziFound = true;
    // Clicks are not pushed into the window; MaskEdit1Enter asks for the latest one. OziFound
    // decides there whether to ask at all, and in FormClose whether the API is closed.
    ozi_.MapDblClickON(MapDblClickCallback);
  } else {
    OziFound = false;
    messages_.Warning(QStringLiteral("OziExplorer NOT found. Set centre manually."));
  }
}

// Writes both boxes from tip_ and not from their former text, so changing the form does not itself
// alter the position. With no form selected the boxes stay as they are, but Config still records
// the -1.
void TfrmMainMenu::ShowPosition() {
  const int index = ItemIndex();
  if (index >= 0) {
    MaskEdit1->SetEditMask(QString::fromLatin1(kMasks[index][0]));
    MaskEdit2->SetEditMask(QString::fromLatin1(kMasks[index][1]));
    MaskEdit1->SetText(FromCoordinateText(kWriters[index](kAxisLatitude, static_cast<double>(tip_.Lat))));
    MaskEdit2->SetText(FromCoordinateText(kWriters[index](kAxisLongitude, static_cast<double>(tip_.Lon))));
  }
  Config.LatLonFormat = index;
}

void TfrmMainMenu::RadioGroup1Click() { ShowPosition(); }

// Entering the latitude box fetches both coordinates of the last double-click; the longitude box
// has no such handler. A latitude of 0 is treated as no click.
void TfrmMainMenu::MaskEdit1Enter() {
  if (!OziFound) return;
  const tMapClickSnapshot snapshot = GetMapClick();
  if (snapshot.Click.Lat == 0) return;
  // Each double-click is taken once, so a position typed since is kept.
  if (snapshot.Count == takenClicks_) return;
  // If click 3 was taken and the user then edits the latitude, coming back with the count still at
  // 3 changes nothing; click 4 replaces both coordinates.
  takenClicks_ = snapshot.Count;
  tip_.Lat = snapshot.Click.Lat;
  tip_.Lon = snapshot.Click.Lon;
  ShowPosition();
}

void TfrmMainMenu::ReadPositionBox(const TMaskEdit& box, long double& into) {
  const int index = ItemIndex();
  if (index < 0) return;
  try {
    // The reader throws before anything is assigned, which is how the former value survives a bad
    // text. The box itself keeps what was typed.
    into = kReaders[index](ToCoordinateText(box.Text()));
  } catch (const EConvertError& e) {
    ShowErrorLater(ErrorText(QString::fromLatin1(e.what())));
  }
}

void TfrmMainMenu::MaskEdit1Exit() { ReadPositionBox(*MaskEdit1, tip_.Lat); }

void TfrmMainMenu::MaskEdit2Exit() { ReadPositionBox(*MaskEdit2, tip_.Lon); }

void TfrmMainMenu::spndtArrowHeadingExit() { Config.ArrowHeading = spndtArrowHeading->Value(); }

void TfrmMainMenu::spndtLengthExit() { Config.ArrowLength = spndtLength->Value(); }

// The text is cut after conversion, so the capacity counts bytes in the system's encoding and not
// characters. The box is not rewritten: it may show more than Config holds, and Create uses what
// Config holds.
void TfrmMainMenu::edtTrackfileDirExit() {
  Config.TrackDir = CutText(ToSystemText(edtTrackfileDir->text()), kTrackDirCapacity);
}

void TfrmMainMenu::edtTrackFileNameExit() {
  Config.TrackFileName = CutText(ToSystemText(edtTrackFileName->text()), kTrackFileNameCapacity);
}

void TfrmMainMenu::chkbxAutoLoadClick() { Config.AutoLoad = chkbxAutoLoad->isChecked() ? 1 : 0; }

void TfrmMainMenu::btnDirLookClick() {
  if (messages_.Showing() || ExitRefusalPending()) return;
  // Goes in as the folder to start from and comes back as the one chosen. A cancelled dialog
  // leaves both the box and Config untouched.
  QString folder = edtTrackfileDir->text();
  if (!ShowDirectoryDialog(5, folder)) return;
  // As leaving the folder box would: a Create right after writes there.
  edtTrackfileDir->setText(folder);
  edtTrackfileDirExit();
}

void TfrmMainMenu::Help1Click() { ShowHelp(); }

void TfrmMainMenu::PrinterSetup1Click() {
  // Printer and dialog are made once and kept, so choices last from one opening to the next. The
  // printer comes first because the dialog works on it through a pointer.
  if (PrinterSetupDialog1 == nullptr) {
    printer_ = std::make_unique<QPrinter>();
    PrinterSetupDialog1 = new QPageSetupDialog(printer_.get(), this);
  }
  PrinterSetupDialog1->exec();  // nothing prints, so its answer is not used
}

void TfrmMainMenu::Exit1Click() { close(); }

// The checks stop at the first failure, most of them moving the focus to the control at fault, and
// nothing is written until all have passed. Length and heading are read from their boxes; folder,
// name and position come from Config and tip_, as the exit handlers left them.
void TfrmMainMenu::btnExecuteClick() {
  // A button's accelerator can fire under one of our own boxes, and a click
  // can be what a refused box is taking the focus back from.
  if (messages_.Showing() || ExitRefusalPending()) return;

  if (spndtLength->Value() == 0) {
    messages_.Error(QStringLiteral("Error: Cannot create a zero-metre arrow. Please select a real length."));
    spndtLength->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (Config.TrackDir.empty()) {
    messages_.Error(QStringLiteral("Error: No destination directory selected for file. Please select one."));
    edtTrackfileDir->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (Config.TrackFileName.empty()) {
    messages_.Error(QStringLiteral("Error: No destination filename. Please specify one"));
    edtTrackFileName->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The masks let 99 degrees of latitude and 999 of longitude through.
  if (!(std::fabs(tip_.Lat) <= 90)) {
    messages_.Error(QString::fromLatin1("Error: Latitude must lie between 90\xB0 S and 90\xB0 N."));
    MaskEdit1->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Asking for "not within" instead of "beyond" also catches a NaN, for which every ordered
  // comparison is false. 180 and -180 pass, 180.5 does not.
  if (!(std::fabs(tip_.Lon) <= 180)) {
    messages_.Error(QString::fromLatin1("Error: Longitude must lie between 180\xB0 W and 180\xB0 E."));
    MaskEdit2->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Zero, zero is a real place, so the user is asked and not refused. A single zero coordinate
  // passes without a question.
  if (tip_.Lat == 0 && tip_.Lon == 0 &&
      !messages_.AskYesNo(QStringLiteral("Warning: Both LAT and LON are set to ZERO. Continue anyway?"))) {
    return;
  }

  const int32_t length = spndtLength->Value();
  const int32_t heading = spndtArrowHeading->Value();
  const std::string description = "Arrow pointing " + std::to_string(heading) + "\xB0";
  // On Windows the preferred separator is a wchar_t. Slash and backslash are both ASCII, so the
  // narrowing loses nothing.
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  const std::string path = TrimControls(Config.TrackDir) + separator + TrimControls(Config.TrackFileName);
  try {
    WriteArrowTrack(tip_, length, heading, 0, 0, 255, description, std::filesystem::path(path));
  } catch (const std::exception& e) {
    // Leaving here keeps Ozi from being asked to load a file that was not written.
    messages_.Error(ErrorText(FromSystemText(e.what())));
    return;
  }

  QString message = QStringLiteral("Your arrow has been saved as \"") + FromSystemText(path) + QLatin1Char('"');
  if (chkbxAutoLoad->isChecked()) {
    // A failed load only changes the wording, since the file is already on disk. On success the
    // message ends in "and loaded into Track Number 50".
    if (ozi_.LoadTRKfile(kTrackNumber, path) == 0) {
      message += QStringLiteral(" and loaded into Track Number ") + QString::number(kTrackNumber);
    } else {
      message += QStringLiteral(" but failed to load automatically");
    }
  }
  messages_.Information(message);
}

void TfrmMainMenu::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    // Set before FormClose runs, because an error box there has its own event loop and could let a
    // second close in. Settings are thus saved, and the API closed, at most once.
    closed_ = true;
    FormClose();
  }
  event->accept();
}

// The window can close while a control still has the focus and its exit handler has not run;
// calling the handlers here catches that last edit. The position boxes are not read.
void TfrmMainMenu::FormClose() {
  // Every field afresh from its control, as leaving each control would.
  Config.LatLonFormat = ItemIndex();
  spndtLengthExit();
  spndtArrowHeadingExit();
  edtTrackfileDirExit();
  edtTrackFileNameExit();
  chkbxAutoLoadClick();
  SaveSettings(Config, programFolder_, [this](const std::string& message) { ReportSettingsError(message); });
  if (OziFound) ozi_.CloseApi();
}

void TfrmMainMenu::ReportSettingsError(const std::string& message) {
  messages_.Error(ErrorText(FromSystemText(message)));
}

// The window is the timer's context, so a pending box is dropped if the window goes first. The
// text is captured by value, as the caller's string is gone by then.
void TfrmMainMenu::ShowErrorLater(const QString& text) {
  // The focus is on its way elsewhere; the box comes once it has arrived.
  QTimer::singleShot(0, this, [this, text] { messages_.Error(text); });
}

}  // namespace vanemark
