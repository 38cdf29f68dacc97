/*
 * Edits the order of the tie-breaks and the rules around them on a private copy. Execute copies
 * the caller's list to FList, fills the controls and runs the dialog; the list buttons change
 * FList at once and ShowList rebuilds the box from it, while the rules are read from their
 * controls only on OK. The caller's list is replaced only when the dialog was accepted, so Cancel
 * drops every change. A row number of the list box serves directly as a position in FList.
 */
#include "gui/ufTieBreaks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "engine/uTieBreakOptions.h"
#include "gui/uDialogButtons.h"
#include "gui/uRWWidgets.h"
#include "gui/uTranslateForm.h"
#include "shell/uCommon.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Buttons in a QDialog are auto-default from the start, so Enter could press Add or Remove where
  // the user means OK.
  button->setAutoDefault(false);
  return button;
}

QComboBox* Combo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  return combo;
}

} // namespace

TfTieBreaks::TfTieBreaks(QWidget* parent) : QDialog(parent) {
  setObjectName("fTieBreaks");
  setWindowTitle("Tie-Breaks");

  auto* listGroup = new QGroupBox("Standings after the points", this);
  listGroup->setObjectName("GroupBoxList");
  ListBoxTieBreaks = new QListWidget(listGroup);
  ListBoxTieBreaks->setObjectName("ListBoxTieBreaks");
  // Measured in characters and lines of the current font, so the list grows with a larger font.
  ListBoxTieBreaks->setMinimumWidth(ListBoxTieBreaks->fontMetrics().averageCharWidth() * 52);
  ListBoxTieBreaks->setMinimumHeight(ListBoxTieBreaks->fontMetrics().height() * 9);
  // The filter sees the list's keys before the list does, which eventFilter needs to take over
  // Delete and Ctrl with the arrows.
  ListBoxTieBreaks->installEventFilter(this);
  auto* listLabel = new QLabel("Tie-brea&ks, in order", listGroup);
  listLabel->setBuddy(ListBoxTieBreaks);
  ButtonUp = Button(listGroup, "ButtonUp", "Move &Up");
  ButtonDown = Button(listGroup, "ButtonDown", "Move &Down");
  ButtonRemove = Button(listGroup, "ButtonRemove", "&Remove");
  auto* moves = new QVBoxLayout;
  moves->addWidget(ButtonUp);
  moves->addWidget(ButtonDown);
  moves->addWidget(ButtonRemove);
  moves->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(ListBoxTieBreaks, 1);
  listRow->addLayout(moves);

  ComboBoxTieBreak = Combo(listGroup, "ComboBoxTieBreak");
  // Filled with translated lines when shown: an acronym and a name are no text of their own.
  ComboBoxTieBreak->setProperty("noTranslate", true);
  ComboBoxModifier = Combo(listGroup, "ComboBoxModifier");
  ComboBoxModifier->setProperty("noTranslate", true);
  SpinEditLimit = new QSpinBox(listGroup);
  SpinEditLimit->setObjectName("SpinEditLimit");
  // Counted in half points, as the tool tip says: with 9 possible points the half is 4.5, so a
  // limit of -1 means 4 points and 1 means 5.
  SpinEditLimit->setRange(-99, 99);
  SpinEditLimit->setToolTip("Half points above (or below) half the possible score");
  ButtonAdd = Button(listGroup, "ButtonAdd", "&Add");
  auto* addRow = new QHBoxLayout;
  auto label = [&](QWidget* parentWidget, const char* caption, QWidget* buddy) {
    auto* l = new QLabel(caption, parentWidget);
    l->setBuddy(buddy);
    return l;
  };
  addRow->addWidget(label(listGroup, "&Tie-break", ComboBoxTieBreak));
  addRow->addWidget(ComboBoxTieBreak, 1);
  addRow->addWidget(label(listGroup, "Mod&ifier", ComboBoxModifier));
  addRow->addWidget(ComboBoxModifier);
  addRow->addWidget(label(listGroup, "&Limit", SpinEditLimit));
  addRow->addWidget(SpinEditLimit);
  addRow->addWidget(ButtonAdd);

  ComboBoxPreset = Combo(listGroup, "ComboBoxPreset");
  // The position in the box is later cast to TTieBreakPreset, so the names must stand in the order
  // of that enumeration. The same holds for the two rule boxes below.
  for (const char* name : TieBreakPresetNames) ComboBoxPreset->addItem(name);
  ButtonPreset = Button(listGroup, "ButtonPreset", "Us&e");
  auto* presetRow = new QHBoxLayout;
  presetRow->addWidget(label(listGroup, "&Preset", ComboBoxPreset));
  presetRow->addWidget(ComboBoxPreset, 1);
  presetRow->addWidget(ButtonPreset);

  LabelDefault = new QLabel("The program's default: Buch. breaks ties (not in a round robin), then SB; M-Buch. is "
                            "shown only. Once changed, every tie-break of the list breaks ties in its turn; the "
                            "players still equal are ordered by opponents' rating, rating, title and name.",
                            listGroup);
  LabelDefault->setObjectName("LabelDefault");
  LabelDefault->setWordWrap(true);

  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->addWidget(listLabel);
  listLayout->addLayout(listRow);
  listLayout->addLayout(addRow);
  listLayout->addLayout(presetRow);
  listLayout->addWidget(LabelDefault);

  auto* rulesGroup = new QGroupBox("Rules the regulations leave open", this);
  rulesGroup->setObjectName("GroupBoxRules");
  CheckBoxForfeits = new QCheckBox("&Forfeits count in the direct encounter", rulesGroup);
  CheckBoxForfeits->setObjectName("CheckBoxForfeits");
  ComboBoxUnrated = Combo(rulesGroup, "ComboBoxUnrated");
  for (const char* name : UnratedRuleNames) ComboBoxUnrated->addItem(name);
  EditUnratedRating = new QLineEdit(rulesGroup);
  EditUnratedRating->setObjectName("EditUnratedRating");
  EditUnratedRating->setAccessibleName(Q(Translate("Rating of unrated opponents")));
  EditUnratedRating->setMaximumWidth(EditUnratedRating->fontMetrics().averageCharWidth() * 8 + 16);
  ComboBoxUnplayed = Combo(rulesGroup, "ComboBoxUnplayed");
  for (const char* name : UnplayedRuleNames) ComboBoxUnplayed->addItem(name);
  auto* unrated = new QHBoxLayout;
  unrated->addWidget(ComboBoxUnrated, 1);
  unrated->addWidget(EditUnratedRating);
  auto* rules = new QFormLayout(rulesGroup);
  rules->addRow(CheckBoxForfeits);
  rules->addRow(label(rulesGroup, "U&nrated opponents", ComboBoxUnrated), unrated);
  rules->addRow(label(rulesGroup, "Own unpla&yed rounds", ComboBoxUnplayed), ComboBoxUnplayed);

  // This gives ButtonOK its button, so it has to come before the connections.
  QDialogButtonBox* buttons = OkCancelButtons(this, ButtonOK, ButtonCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(listGroup, 1);
  layout->addWidget(rulesGroup);
  layout->addWidget(buttons);

  // OK goes through a check of its own and not straight to accept, so a refused rating can keep
  // the dialog open.
  connect(ButtonOK, &QPushButton::clicked, this, &TfTieBreaks::ButtonOkClick);
  connect(ButtonAdd, &QPushButton::clicked, this, &TfTieBreaks::ButtonAddClick);
  connect(ButtonRemove, &QPushButton::clicked, this, &TfTieBreaks::ButtonRemoveClick);
  connect(ButtonUp, &QPushButton::clicked, this, [this] { MoveClick(-1); });
  connect(ButtonDown, &QPushButton::clicked, this, [this] { MoveClick(1); });
  connect(ButtonPreset, &QPushButton::clicked, this, &TfTieBreaks::ButtonPresetClick);
  connect(ComboBoxTieBreak, &QComboBox::currentIndexChanged, this, &TfTieBreaks::ComboBoxTieBreakChange);
  connect(ComboBoxUnrated, &QComboBox::currentIndexChanged, this, &TfTieBreaks::ComboBoxUnratedChange);
  connect(ListBoxTieBreaks, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });

  TranslateForm(this);
}

// Returns the dialog's result code. The dialog can be run again: the list, the catalogue and the
// rule controls are set anew each time.
int TfTieBreaks::Execute(TTieBreakList& list) {
  FList = list;
  // The catalogue in the language of now.
  {
    // Filling an empty combo box selects its first item and emits a change. The signals are held
    // back here, and the handler is called once when the box is complete.
    const QSignalBlocker silent(ComboBoxTieBreak);
    ComboBoxTieBreak->clear();
    // The kind is stored with the item, because the box lists only the offered kinds and a
    // position in it need not equal the enumeration's value.
    for (TTieBreakKind kind : OfferedTieBreaks()) ComboBoxTieBreak->addItem(Q(TieBreakLine({kind})), kind);
    ComboBoxTieBreak->setCurrentIndex(0);
  }
  ComboBoxTieBreakChange();
  ShowList(0);
  const TTieBreakSettings& s = FList.Settings;
  CheckBoxForfeits->setChecked(s.ForfeitsInDirectEncounter);
  ComboBoxUnrated->setCurrentIndex(s.Unrated);
  EditUnratedRating->setText(Q(NumberToText(s.UnratedRating, 0, ofDisplay)));
  // Called directly, since setCurrentIndex emits nothing when the index was already the same, and
  // the rating field would keep its old state.
  ComboBoxUnratedChange();
  ComboBoxUnplayed->setCurrentIndex(s.Unplayed);
  if (TDIniFile* ini = MainIni()) RWFormPos(*ini, this, false);
  ListBoxTieBreaks->setFocus();
  const int result = exec();
  // The only place where the caller's list is written.
  if (result == Accepted) list = FList;
  return result;
}

// Rebuilds the box from FList and selects row as far as it exists. After the last of four entries
// is removed, row 3 is asked for and row 2 gets selected.
void TfTieBreaks::ShowList(int row) {
  ListBoxTieBreaks->clear();
  for (const std::string& line : TieBreakLines(FList)) ListBoxTieBreaks->addItem(Q(line));
  // An empty list must skip the clamp, whose upper bound would be -1 and so lie below the lower
  // one.
  if (ListBoxTieBreaks->count() > 0) ListBoxTieBreaks->setCurrentRow(std::clamp(row, 0, ListBoxTieBreaks->count() - 1));
  LabelDefault->setVisible(FList.Default);
  // Called directly, because an empty list selects no row that could report a change.
  UpdateButtons();
}

// Without a selection the row is -1 and all three buttons are off. In a list of three, row 2 can
// move up or be removed but not move down.
void TfTieBreaks::UpdateButtons() {
  const int row = ListBoxTieBreaks->currentRow();
  const int count = ListBoxTieBreaks->count();
  ButtonUp->setEnabled(row > 0);
  ButtonDown->setEnabled(row >= 0 && row + 1 < count);
  ButtonRemove->setEnabled(row >= 0);
}

void TfTieBreaks::ComboBoxTieBreakChange() {
  // With nothing selected the data is invalid and toInt gives 0, so kind takes the enumeration's
  // value 0.
  const auto kind = static_cast<TTieBreakKind>(ComboBoxTieBreak->currentData().toInt());
  const QSignalBlocker silent(ComboBoxModifier);
  ComboBoxModifier->clear();
  // Offers just the modifiers of this kind, each stored with its item for ButtonAddClick to read
  // back.
  for (TTieBreakModifier modifier : TieBreakModifiers(kind))
    ComboBoxModifier->addItem(modifier == tmNone ? Q(Translate("(none)")) : Q(TieBreakModifierName(modifier)),
                              modifier);
  // A single modifier leaves nothing to choose.
  ComboBoxModifier->setEnabled(ComboBoxModifier->count() > 1);
  SpinEditLimit->setEnabled(TieBreakInfo(kind).Limit);
  // The greyed field shows 0 and not a number left from another kind. A limit typed before is lost
  // when the user switches away and back.
  if (!TieBreakInfo(kind).Limit) SpinEditLimit->setValue(0);
}

void TfTieBreaks::ComboBoxUnratedChange() {
  // The index is taken as the rule itself, so the rating can be typed only under a rule that uses
  // it.
  EditUnratedRating->setEnabled(UnratedRatingEnabled(static_cast<TUnratedRule>(ComboBoxUnrated->currentIndex())));
}

void TfTieBreaks::ButtonAddClick() {
  TTieBreak tieBreak;
  tieBreak.Kind = static_cast<TTieBreakKind>(ComboBoxTieBreak->currentData().toInt());
  tieBreak.Modifier = static_cast<TTieBreakModifier>(ComboBoxModifier->currentData().toInt());
  // A kind without a limit keeps the default of TTieBreak, whatever the field shows.
  if (TieBreakInfo(tieBreak.Kind).Limit) tieBreak.Limit = SpinEditLimit->value();
  // After the selected entry, so a list is built from the top down.
  const int row = ListBoxTieBreaks->currentRow();
  // With row 1 selected the new entry goes to position 2; with no selection it goes to the end.
  const std::size_t at = row < 0 ? TieBreakColumns(FList).size() : static_cast<std::size_t>(row) + 1;
  InsertTieBreak(FList, at, tieBreak);
  // Selects the new entry, so the next Add follows it.
  ShowList(static_cast<int>(at));
}

void TfTieBreaks::ButtonRemoveClick() {
  const int row = ListBoxTieBreaks->currentRow();
  // The same row is selected again, which is now the entry that followed, so pressing Delete
  // repeatedly removes one after the other.
  if (row >= 0 && RemoveTieBreak(FList, static_cast<std::size_t>(row))) ShowList(row);
}

void TfTieBreaks::MoveClick(int direction) {
  const int row = ListBoxTieBreaks->currentRow();
  // The selection moves along with the entry: row 2 moved by -1 is shown selected as row 1. Ctrl
  // with an arrow also gets here at the ends of the list, where the button is disabled, so the
  // answer of MoveTieBreak decides whether anything is redrawn.
  if (row >= 0 && MoveTieBreak(FList, static_cast<std::size_t>(row), direction)) ShowList(row + direction);
}

void TfTieBreaks::ButtonPresetClick() {
  // Works on FList like the other buttons, so Cancel still brings back the list as it was before
  // the dialog.
  UseTieBreakPreset(FList, static_cast<TTieBreakPreset>(ComboBoxPreset->currentIndex()));
  ShowList(0);
}

void TfTieBreaks::ButtonOkClick() {
  // A reference into FList: rules stored before a refused rating stay there, but they don't reach
  // the caller unless a later OK succeeds.
  TTieBreakSettings& s = FList.Settings;
  s.ForfeitsInDirectEncounter = CheckBoxForfeits->isChecked();
  s.Unrated = static_cast<TUnratedRule>(ComboBoxUnrated->currentIndex());
  s.Unplayed = static_cast<TUnplayedRule>(ComboBoxUnplayed->currentIndex());
  // A greyed rating is not read, so odd text in it can't block OK, and the earlier number is kept.
  if (UnratedRatingEnabled(s.Unrated)) {
    try {
      // When the text is refused the exception comes before the assignment, so the old rating
      // survives. The user gets the message and the focus returns to the field.
      s.UnratedRating = UnratedRatingFromText(EditUnratedRating->text().toStdString());
    } catch (const std::exception& e) {
      Warning(e.what());
      EditUnratedRating->setFocus();
      return;
    }
  }
  accept();
}

bool TfTieBreaks::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key removes the selected entry; Ctrl with the arrows moves it.
  if (watched == ListBoxTieBreaks && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers are compared as a whole, so Shift+Delete or Ctrl+Shift+Up is left to the list.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      ButtonRemoveClick();
      return true;
    }
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::ControlModifier) {
      MoveClick(key->key() == Qt::Key_Up ? -1 : 1);
      // True ends the event here; otherwise the list would handle the arrow as well and shift the
      // selection once more.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Accept, reject and closing the window all end here, so the position is saved however the dialog
// is left. It is saved before the base class hides the window.
void TfTieBreaks::done(int result) {
  if (TDIniFile* ini = MainIni()) RWFormPos(*ini, this, true);
  QDialog::done(result);
}
