/*
 * Connects the controls of the main window to logic_, which makes the decisions. A handler passes
 * what the boxes hold to logic_, and where a reply comes back, Show or PositionBoxLeft turns it
 * into new box contents, a beep, messages or a change of focus. The constructor only builds and
 * sizes the controls; FormCreate must follow to fill in the start values. State gathers the whole
 * form for Create and for closing.
 */
#include "ui/main_window.h"

#include <QApplication>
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
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/control_design.h"
#include "forms/font_fit.h"
#include "forms/main_menu_logic.h"
#include "forms/position_boxes.h"
#include "forms/spin_box.h"
#include "forms/window_texts.h"
#include "geo/coordinate_text.h"
#include "ui/folder_dialog.h"
#include "ui/help_window.h"
#include "ui/messages.h"

namespace vanemark {

namespace {

QString Caption(tControl id) { return QString::fromLatin1(ControlDesign(id).Caption); }

// Gives a control made without a parent its place in the window: the parent takes ownership, and
// name and bounds come from the design table. It returns the type it was given, so the result can
// go straight into the typed member.
template <typename Widget>
Widget* Place(Widget* widget, QWidget* parent, tControl id) {
  const tControlDesign& design = ControlDesign(id);
  widget->setParent(parent);
  widget->setObjectName(QLatin1String(design.Name));
  widget->setGeometry(design.Left, design.Top, design.Width, design.Height);
  return widget;
}

}  // namespace

// Config is initialised from logic_, so logic_ has to be declared before it in the class.
// BuildControls also needs logic_, for the caption of the auto-load box.
TfrmMainMenu::TfrmMainMenu(const MainMenuServices& services, QWidget* parent)
    : QMainWindow(parent),
      logic_(services.Ozi, services.ProgramFolder, services.Desktop),
      Config(logic_.Config),
      messages_(services.Msg) {
  BuildControls();
}

TfrmMainMenu::~TfrmMainMenu() = default;

void TfrmMainMenu::BuildControls() {
  setObjectName(QStringLiteral("frmMainMenu"));
  setFont(DesignedFont(kDesignedFontPixels));
  move(kMainMenuLeft, kMainMenuTop);
  resize(kMainMenuWidth, kMainMenuHeight);

  MainMenu1 = menuBar();
  File1 = MainMenu1->addMenu(QString::fromLatin1(kFileMenu));
  PrinterSetup1 = File1->addAction(QString::fromLatin1(kPrinterSetupItem));
  N1 = File1->addSeparator();
  Exit1 = File1->addAction(QString::fromLatin1(kExitItem));
  Help1 = MainMenu1->addAction(QString::fromLatin1(kHelpItem));
  Help1->setShortcut(QKeySequence(Qt::Key_F1));
  Help1->setShortcutContext(Qt::WindowShortcut);
  connect(PrinterSetup1, &QAction::triggered, this, [this] { PrinterSetup1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
  connect(Help1, &QAction::triggered, this, [this] { Help1Click(); });

  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  QPalette face = client->palette();
  // The Window colour is what the automatic background fill paints with, so the client area takes
  // on the colour of a button face.
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  client->setPalette(face);
  setCentralWidget(client);

  RadioGroup1 = Place(new QGroupBox(Caption(tControl::RadioGroup1)), client, tControl::RadioGroup1);
  auto* column = new QVBoxLayout(RadioGroup1);
  radioButtons_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    RadioItems[i] =
        new QRadioButton(QString::fromLatin1(TextForms()[static_cast<size_t>(i)].Caption), RadioGroup1);
    column->addWidget(RadioItems[i]);
    // The loop index becomes the button's id, which makes checkedId() the same number as the index
    // into TextForms().
    radioButtons_->addButton(RadioItems[i], i);
  }
  // Checked before the signal is connected, so the default choice does not run RadioGroup1Click.
  RadioItems[1]->setChecked(true);  // as designed
  // A change of choice toggles two buttons, the old one off and the new one on. Acting only on the
  // checked one gives one call per change.
  connect(radioButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) RadioGroup1Click();
  });

  Label1 = Place(new QLabel(Caption(tControl::Label1)), client, tControl::Label1);
  MaskEdit1 = Place(new TMaskEdit, client, tControl::MaskEdit1);
  MaskEdit1->SetEditMask(kDesignedLatitudeMask);
  MaskEdit1->SetText(kDesignedLatitudeText);
  connect(MaskEdit1, &TMaskEdit::Entered, this, [this] { MaskEdit1Enter(); });
  connect(MaskEdit1, &TMaskEdit::Exited, this, [this] { MaskEdit1Exit(); });

  Label2 = Place(new QLabel(Caption(tControl::Label2)), client, tControl::Label2);
  MaskEdit2 = Place(new TMaskEdit, client, tControl::MaskEdit2);
  MaskEdit2->SetEditMask(kDesignedLongitudeMask);
  MaskEdit2->SetText(kDesignedLongitudeText);
  // Unlike the first box, this one has nothing to tell logic_ on entry, so it goes straight to
  // PositionBoxEntered.
  connect(MaskEdit2, &TMaskEdit::Entered, this, [this] { PositionBoxEntered(MaskEdit2); });
  connect(MaskEdit2, &TMaskEdit::Exited, this, [this] { MaskEdit2Exit(); });

  Label6 = Place(new QLabel(Caption(tControl::Label6)), client, tControl::Label6);
  spndtArrowHeading = Place(new TSpinEdit, client, tControl::spndtArrowHeading);
  spndtArrowHeading->SetLimits(kHeadingMinimum, kHeadingMaximum);
  connect(spndtArrowHeading, &TSpinEdit::Exited, this, [this] { spndtArrowHeadingExit(); });

  Label5 = Place(new QLabel(Caption(tControl::Label5)), client, tControl::Label5);
  spndtLength = Place(new TSpinEdit, client, tControl::spndtLength);
  spndtLength->SetLimits(kLengthMinimum, kLengthMaximum);
  connect(spndtLength, &TSpinEdit::Exited, this, [this] { spndtLengthExit(); });

  Label3 = Place(new QLabel(Caption(tControl::Label3)), client, tControl::Label3);
  edtTrackfileDir = Place(new TEdit, client, tControl::edtTrackfileDir);
  connect(edtTrackfileDir, &TEdit::Exited, this, [this] { edtTrackfileDirExit(); });
  btnDirLook = Place(new QPushButton(Caption(tControl::btnDirLook)), client, tControl::btnDirLook);
  connect(btnDirLook, &QPushButton::clicked, this, [this] { btnDirLookClick(); });

  Label4 = Place(new QLabel(Caption(tControl::Label4)), client, tControl::Label4);
  edtTrackFileName = Place(new TEdit, client, tControl::edtTrackFileName);
  connect(edtTrackFileName, &TEdit::Exited, this, [this] { edtTrackFileNameExit(); });

  chkbxAutoLoad =
      Place(new QCheckBox(QString::fromLatin1(logic_.AutoLoadCaption())), client, tControl::chkbxAutoLoad);
  chkbxAutoLoad->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
  // toggled also fires when code changes the box, which is why FormCreate blocks the signal while
  // it sets the start value.
  connect(chkbxAutoLoad, &QCheckBox::toggled, this, [this] { chkbxAutoLoadClick(); });

  btnExecute = Place(new QPushButton(Caption(tControl::btnExecute)), client, tControl::btnExecute);
  connect(btnExecute, &QPushButton::clicked, this, [this] { btnExecuteClick(); });

  // Both fitting steps measure finished controls with their texts, designed bounds and fonts, so
  // they come after everything has been placed.
  FitLabels();
  FitPositionBoxes();

  // The tab order of the table, the radio items leading into the first box.
  QWidget* previous = nullptr;
  for (const tControlDesign& design : MainMenuControls()) {
    // TabOrder only decides here whether a control takes part; the sequence itself is that of the
    // table. The radio group is left out because its three items stand in for it.
    if (design.TabOrder < 0 || design.Id == tControl::RadioGroup1) continue;
    QWidget* widget = Control(design.Id);
    if (previous == nullptr) {
      // Each call moves the widget to just behind that item, so after the third call it follows
      // the last radio button.
      for (QRadioButton* item : RadioItems) setTabOrder(item, widget);
    } else {
      setTabOrder(previous, widget);
    }
    previous = widget;
  }
}

// Where the font in use is wider than the one designed for, a label gets
// the room up to its box and, if that is not enough, a smaller font.
void TfrmMainMenu::FitLabels() {
  const std::pair<QLabel*, tControl> labels[] = {{Label1, tControl::Label1}, {Label2, tControl::Label2},
                                                 {Label3, tControl::Label3}, {Label4, tControl::Label4},
                                                 {Label5, tControl::Label5}, {Label6, tControl::Label6}};
  for (const auto& [label, id] : labels) {
    const int room = LabelRoom(id);
    // A label measures its text in its own font, so each smaller font is
    // tried on the label itself.
    const QFont designed = label->font();
    const auto setPixels = [&](int size) {
      QFont smaller = designed;
      smaller.setPixelSize(size);
      label->setFont(smaller);
    };
    // Only the width counts: the height is reported as 0 against kAnyHeight. At the designed size
    // the label is measured untouched.
    const int pixels = FittingFontPixels(designed.pixelSize(), {room, kAnyHeight}, [&](int size) {
      if (size != designed.pixelSize()) setPixels(size);
      return tTextExtent{label->sizeHint().width(), 0};
    });
    // The trials change the label's own font, so the chosen size is set once more and does not
    // depend on which size was tried last.
    if (pixels != designed.pixelSize()) setPixels(pixels);
    // The label grows as far as its text needs but not past the room, and never gets narrower than
    // designed. With a width of 60 and room for 90, a text of 75 gives 75, one of 120 gives 90 and
    // one of 40 stays at 60.
    label->resize(std::max(label->width(), std::min(room, label->sizeHint().width())), label->height());
  }
}

// The position boxes are as wide as their widest text in any form, in the
// font in use, so that the hemisphere letter is never cut off.
void TfrmMainMenu::FitPositionBoxes() {
  const std::pair<TMaskEdit*, int32_t> boxes[] = {{MaskEdit1, kAxisLatitude}, {MaskEdit2, kAxisLongitude}};
  for (const auto& [box, axis] : boxes) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    // The part of the box that is not available to text. A box 100 wide with a contents area of 94
    // and no text margins gives 6 + 5 = 11, so a widest text of 98 needs a box of 109.
    const int chrome =
        box->width() - box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() +
        box->textMargins().left() + box->textMargins().right() + 2 * 2 + 1;  // side margins, cursor
    int widest = 0;
    for (const std::string& text : WidestPositionTexts(axis)) {
      widest = std::max(widest, box->fontMetrics().horizontalAdvance(FromCoordinateText(text)));
    }
    box->resize(std::max(box->width(), widest + chrome), box->height());
  }
}

// Gives 0 to 2 for the checked item and -1 when none is checked, the same values SetItemIndex
// takes.
int TfrmMainMenu::ItemIndex() const { return radioButtons_->checkedId(); }

// As a radio group does it: -1 clears the selection. No click handler runs:
// the caller has the boxes already.
void TfrmMainMenu::SetItemIndex(int index) {
  // idToggled comes from the group, so blocking the group is enough to keep RadioGroup1Click from
  // running.
  const QSignalBlocker quiet(radioButtons_);
  if (index >= 0) {
    RadioItems[index]->setChecked(true);
    return;
  }
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
  // all three are cleared.
  radioButtons_->setExclusive(false);
  for (QRadioButton* item : RadioItems) item->setChecked(false);
  radioButtons_->setExclusive(true);
}

// Turns an id of the design table into its widget. None gives null, which Show takes as leaving
// the focus alone.
QWidget* TfrmMainMenu::Control(tControl id) const {
  switch (id) {
    case tControl::RadioGroup1:
      return RadioGroup1;
    case tControl::Label1:
      return Label1;
    case tControl::MaskEdit1:
      return MaskEdit1;
    case tControl::Label2:
      return Label2;
    case tControl::MaskEdit2:
      return MaskEdit2;
    case tControl::Label6:
      return Label6;
    case tControl::spndtArrowHeading:
      return spndtArrowHeading;
    case tControl::Label5:
      return Label5;
    case tControl::spndtLength:
      return spndtLength;
    case tControl::Label3:
      return Label3;
    case tControl::edtTrackfileDir:
      return edtTrackfileDir;
    case tControl::btnDirLook:
      return btnDirLook;
    case tControl::Label4:
      return Label4;
    case tControl::edtTrackFileName:
      return edtTrackFileName;
    case tControl::chkbxAutoLoad:
      return chkbxAutoLoad;
    case tControl::btnExecute:
      return btnExecute;
    case tControl::None:
      break;
  }
  return nullptr;
}

tFormState TfrmMainMenu::State() const {
  tFormState state;
  state.ItemIndex = ItemIndex();
  state.Latitude = MaskEdit1->Text();
  state.LatitudeModified = MaskEdit1->isModified();
  state.Longitude = MaskEdit2->Text();
  state.LongitudeModified = MaskEdit2->isModified();
  state.Heading = spndtArrowHeading->Text();
  state.Length = spndtLength->Text();
  state.TrackDir = edtTrackfileDir->Bytes();
  state.TrackFileName = edtTrackFileName->Bytes();
  state.AutoLoad = chkbxAutoLoad->isChecked();
  // A spin box's focus sits in its own inner edit box.
  for (QWidget* focused = QApplication::focusWidget(); focused != nullptr;
       focused = focused->parentWidget()) {
    for (const tControlDesign& design : MainMenuControls()) {
      if (Control(design.Id) == focused) {
        state.Focused = design.Id;
        return state;
      }
    }
  }
  return state;
}

void TfrmMainMenu::ShowMessage(const tMessage& message) {
  const QString text = FromMessageText(message.Text);
  // BoxOpened and BoxClosed have to stay paired around the message, so no case may return early.
  logic_.BoxOpened();
  switch (message.Kind) {
    case tBox::Error:
      messages_.Error(text);
      break;
    case tBox::Warning:
      messages_.Warning(text);
      break;
    case tBox::Information:
      messages_.Information(text);
      break;
    case tBox::YesNo:
      // The answer is dropped here. Questions whose answer matters are asked through the function
      // that btnExecuteClick passes to Create.
      messages_.AskYesNo(text);
      break;
  }
  logic_.BoxClosed();
}

// Each box gets its mask before its text, so the new text meets the mask of its own form and not
// that of the form shown before.
void TfrmMainMenu::ShowBoxes(const tPositionBoxes& boxes) {
  MaskEdit1->SetEditMask(boxes.LatitudeMask);
  MaskEdit1->SetText(boxes.LatitudeText);
  MaskEdit2->SetEditMask(boxes.LongitudeMask);
  MaskEdit2->SetText(boxes.LongitudeText);
}

// Applies a reply in a fixed order: the boxes change first, so that messages appear over the new
// contents, and the focus moves last, once the messages have been shown.
void TfrmMainMenu::Show(const tReply& reply) {
  if (reply.Boxes) ShowBoxes(*reply.Boxes);
  if (reply.Beep) messages_.Beep();
  for (const tMessage& message : reply.Messages) ShowMessage(message);
  if (QWidget* focus = Control(reply.Focus)) focus->setFocus(Qt::OtherFocusReason);
}

// Fills the window from the start view. The item index is set without running its handler, because
// the view already brings the matching boxes. Messages wait until every field holds its value.
void TfrmMainMenu::FormCreate() {
  const tStartView view = logic_.Start();
  setWindowTitle(FromSystemText(view.Caption));
  SetItemIndex(view.ItemIndex);
  ShowBoxes(view.Boxes);
  spndtLength->SetValue(view.Length);
  spndtArrowHeading->SetValue(view.Heading);
  edtTrackfileDir->SetBytes(view.TrackDir);
  edtTrackFileName->SetBytes(view.TrackFileName);
  {
    // Without this, setting the box would report the value to logic_ as if the user had clicked
    // it, though it came from there.
    const QSignalBlocker quiet(chkbxAutoLoad);
    chkbxAutoLoad->setChecked(view.AutoLoad);
  }
  for (const tMessage& message : view.Messages) ShowMessage(message);
}

void TfrmMainMenu::RadioGroup1Click() { Show(logic_.FormSelected(ItemIndex())); }

void TfrmMainMenu::MaskEdit1Enter() {
  Show(logic_.LatitudeEntered());
  // After a map click has rewritten the box: Escape brings back the click.
  PositionBoxEntered(MaskEdit1);
}

void TfrmMainMenu::PositionBoxEntered(TMaskEdit* box) {
  // While a refusal is pending, the box is getting the focus back with the refused text still in
  // it. Marking it then would make that text the one Escape returns to.
  if (!logic_.Refusing()) box->MarkEntered();
}

// Has logic_ check a position box that is losing the focus. The beep sounds at once, but messages
// and the return of the focus wait for the event loop.
void TfrmMainMenu::PositionBoxLeft(TMaskEdit* box, tControl id) {
  const tReply reply = logic_.PositionLeft(id, box->Text(), box->isModified());
  if (reply.Beep) messages_.Beep();
  if (reply.Messages.empty()) return;
  // The focus is on its way elsewhere: the box comes once it has arrived,
  // and a refused box takes the focus back first, so that a button pressed
  // to leave it loses its press.
  QTimer::singleShot(0, this, [this, reply, box] {
    if (reply.Refused) {
      box->setFocus(Qt::OtherFocusReason);
      // Comes after setFocus, so that the entry it causes still finds logic_ refusing and
      // PositionBoxEntered leaves the mark alone.
      logic_.RefusalDone();
    }
    for (const tMessage& message : reply.Messages) ShowMessage(message);
  });
}

void TfrmMainMenu::MaskEdit1Exit() { PositionBoxLeft(MaskEdit1, tControl::MaskEdit1); }

void TfrmMainMenu::MaskEdit2Exit() { PositionBoxLeft(MaskEdit2, tControl::MaskEdit2); }

// This and the next three handlers only pass the current value on; they show no reply, so leaving
// these boxes brings up no message from here.
void TfrmMainMenu::spndtArrowHeadingExit() { logic_.HeadingLeft(spndtArrowHeading->Text()); }

void TfrmMainMenu::spndtLengthExit() { logic_.LengthLeft(spndtLength->Text()); }

void TfrmMainMenu::edtTrackfileDirExit() { logic_.TrackDirLeft(edtTrackfileDir->Bytes()); }

void TfrmMainMenu::edtTrackFileNameExit() { logic_.TrackFileNameLeft(edtTrackFileName->Bytes()); }

void TfrmMainMenu::chkbxAutoLoadClick() { logic_.AutoLoadClicked(chkbxAutoLoad->isChecked()); }

void TfrmMainMenu::btnDirLookClick() {
  if (logic_.Busy()) return;
  // The text of the box is the chooser's starting folder and also receives the result. On cancel
  // the function returns before the box is touched.
  QString folder = edtTrackfileDir->text();
  if (!ShowDirectoryDialog(kTrackFilesFilter, folder)) return;
  // As leaving the folder box would: a Create right after writes there.
  edtTrackfileDir->SetBytes(ToSystemText(folder));
  logic_.TrackDirLeft(edtTrackfileDir->Bytes());
}

void TfrmMainMenu::Help1Click() { ShowHelp(); }

void TfrmMainMenu::PrinterSetup1Click() {
  // Printer and dialog are made on first use and kept, so reopening shows the earlier choices. The
  // printer comes first because the dialog works on a pointer to it.
  if (PrinterSetupDialog1 == nullptr) {
    printer_ = std::make_unique<QPrinter>();
    PrinterSetupDialog1 = new QPageSetupDialog(printer_.get(), this);
  }
  PrinterSetupDialog1->exec();  // nothing prints, so its answer is not used
}

void TfrmMainMenu::Exit1Click() { close(); }

void TfrmMainMenu::btnExecuteClick() {
  // The form is read once, before Create starts, so what happens during a question does not alter
  // the values in use. Questions are answered while Create runs; the remaining messages arrive in
  // the reply and are shown afterwards.
  const tReply reply = logic_.Create(
      State(), [this](const std::string& text) { return messages_.AskYesNo(FromMessageText(text)); });
  Show(reply);
}

void TfrmMainMenu::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    // Set before FormClose, which may show messages: another close event arriving meanwhile, or
    // later, does not run the closing work twice. The event is accepted either way, so nothing
    // here can keep the window open.
    closed_ = true;
    FormClose();
  }
  event->accept();
}

// Runs while the controls still exist, since State reads them and the reply may show messages.
void TfrmMainMenu::FormClose() { Show(logic_.Close(State())); }

}  // namespace vanemark
