// The tie-break dialog reached from the tournament options dialog: building a list from a preset,
// adding with a modifier, moving and removing by buttons and keys, the regulations' choices, and
// that only the options dialog's OK stores what was edited.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include "engine/tour_fixtures.h"
#include "gui/shots.h"
#include "gui/ufTieBreaks.h"
#include "gui/ufTournamentOptions.h"
#include "storage/StorageFixture.h"

namespace {

using TieBreakDialog = StorageTest;

// Runs act on the modal dialog of that type once it is shown; act ends it (or it is rejected).
template <class TDialog> void WhenShown(const std::function<void(TDialog&)>& act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

void Choose(QComboBox* combo, const char* prefix) {
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i).startsWith(prefix)) {
      combo->setCurrentIndex(i);
      return;
    }
  FAIL() << "no item " << prefix;
}

TEST_F(TieBreakDialog, ListBuiltAndStoredWithTheOptions) {
  TTour tour = fixtures::MakeTour({2000, 1900, 1800});
  TfTournamentOptions options;
  WhenShown<TfTournamentOptions>([](TfTournamentOptions& o) {
    EXPECT_EQ(o.EditTieBreaks->text(), "Buch., M-Buch., SB (default)");
    WhenShown<TfTieBreaks>([](TfTieBreaks& d) {
      // The default, with the note on how it ranks.
      EXPECT_EQ(Lines(d.ListBoxTieBreaks),
                QStringList({"Buch.  Buchholz of the decided games", "M-Buch.  Median Buchholz of the decided games",
                             "SB  Sonneborn-Berger of the decided games"}));
      EXPECT_TRUE(d.LabelDefault->isVisibleTo(&d));
      // The Swiss preset, then Koya with a limit after its second entry.
      Choose(d.ComboBoxPreset, "Individual Swiss");
      QTest::mouseClick(d.ButtonPreset, Qt::LeftButton);
      EXPECT_FALSE(d.LabelDefault->isVisibleTo(&d));
      ASSERT_EQ(d.ListBoxTieBreaks->count(), 5);
      EXPECT_EQ(d.ListBoxTieBreaks->item(0)->text(), "BH/C1  Buchholz Cut-1");
      d.ListBoxTieBreaks->setCurrentRow(1);
      Choose(d.ComboBoxTieBreak, "KS ");
      EXPECT_FALSE(d.ComboBoxModifier->isEnabled()); // Koya takes a limit, no cut
      EXPECT_TRUE(d.SpinEditLimit->isEnabled());
      d.SpinEditLimit->setValue(2);
      QTest::mouseClick(d.ButtonAdd, Qt::LeftButton);
      EXPECT_EQ(d.ListBoxTieBreaks->currentRow(), 2);
      EXPECT_EQ(d.ListBoxTieBreaks->item(2)->text(), "KS/L+2  Koya System, Limit +2");
      // Sonneborn-Berger Median-1 at the end, then moved up by Ctrl+Up; Delete removes the ARO.
      d.ListBoxTieBreaks->setCurrentRow(5);
      Choose(d.ComboBoxTieBreak, "SB ");
      EXPECT_FALSE(d.SpinEditLimit->isEnabled());
      Choose(d.ComboBoxModifier, "Median-1");
      QTest::mouseClick(d.ButtonAdd, Qt::LeftButton);
      QTest::keyClick(d.ListBoxTieBreaks, Qt::Key_Up, Qt::ControlModifier);
      EXPECT_EQ(d.ListBoxTieBreaks->currentRow(), 5);
      QTest::keyClick(d.ListBoxTieBreaks, Qt::Key_Down);
      QTest::keyClick(d.ListBoxTieBreaks, Qt::Key_Delete);
      EXPECT_FALSE(d.ButtonDown->isEnabled()); // the last entry is selected
      // Unrated opponents with a rating: the rating can be typed only then.
      EXPECT_FALSE(d.EditUnratedRating->isEnabled());
      d.ComboBoxUnrated->setCurrentIndex(urFixedRating);
      EXPECT_TRUE(d.EditUnratedRating->isEnabled());
      d.EditUnratedRating->setText("1500+50");
      d.CheckBoxForfeits->setChecked(true);
      d.ComboBoxUnplayed->setCurrentIndex(upCappedScore);
      QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
      EXPECT_FALSE(d.isVisible());
    });
    QTest::mouseClick(o.ButtonTieBreaks, Qt::LeftButton);
    EXPECT_EQ(o.EditTieBreaks->text(), "BH/C1, BH, KS/L+2, DE, WIN, SB/M1");
    QTest::mouseClick(o.ButtonOK, Qt::LeftButton);
  });
  options.Execute(tour);
  EXPECT_EQ(TieBreakListText(tour.TieBreaks), "BH/C1,BH,KS/L+2,DE,WIN,SB/M1");
  EXPECT_EQ(tour.TieBreaks.Settings, (TTieBreakSettings{true, urFixedRating, 1550, upCappedScore}));

  // Edited and then cancelled in the options dialog: nothing is stored.
  WhenShown<TfTournamentOptions>([](TfTournamentOptions& o) {
    WhenShown<TfTieBreaks>([](TfTieBreaks& d) {
      Choose(d.ComboBoxPreset, "Program's default");
      QTest::mouseClick(d.ButtonPreset, Qt::LeftButton);
      QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
    });
    QTest::mouseClick(o.ButtonTieBreaks, Qt::LeftButton);
    EXPECT_EQ(o.EditTieBreaks->text(), "Buch., M-Buch., SB (default)");
    QTest::mouseClick(o.ButtonCancel, Qt::LeftButton);
  });
  options.Execute(tour);
  EXPECT_FALSE(tour.TieBreaks.Default);
}

TEST_F(TieBreakDialog, ARatingThatCannotBeReadKeepsTheDialogOpen) {
  TTieBreakList list;
  TfTieBreaks dialog;
  WhenShown<TfTieBreaks>([this](TfTieBreaks& d) {
    d.ComboBoxUnrated->setCurrentIndex(urFixedRating);
    d.EditUnratedRating->setText("fifteen hundred");
    QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Presenter.Shown.size(), 1u);
    // Removing every entry leaves an empty list, which is allowed.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(d.ButtonRemove, Qt::LeftButton);
    EXPECT_EQ(d.ListBoxTieBreaks->count(), 0);
    EXPECT_FALSE(d.ButtonRemove->isEnabled());
    d.ComboBoxUnrated->setCurrentIndex(urLeaveOut);
    QTest::mouseClick(d.ButtonOK, Qt::LeftButton);
  });
  EXPECT_EQ(dialog.Execute(list), QDialog::Accepted);
  EXPECT_EQ(TieBreakListText(list), "none");
}

TEST_F(TieBreakDialog, Pictures) {
  if (shots::Folder() == nullptr) GTEST_SKIP() << "ZENDRIK_SHOTS names no folder";
  TTieBreakList list = TieBreakPresetList(tpSwiss);
  TfTieBreaks dialog;
  WhenShown<TfTieBreaks>([](TfTieBreaks& d) {
    d.ComboBoxUnrated->setCurrentIndex(urFixedRating);
    shots::Save(d, "tiebreaks");
  });
  dialog.Execute(list);
}

} // namespace
