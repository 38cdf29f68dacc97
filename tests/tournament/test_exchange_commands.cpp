/*
 * Runs the commands that export a tournament to a report file, import one as a new file set and
 * ask for a PDF name, with scripted answers in place of file dialogs. Answers are queued before
 * the command that uses them, and the recorded requests show which name was offered. An import
 * uses two answers, first the report and then the new set's name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TournamentFixture.h"
#include "engine/tour_fixtures.h"
#include "platform/uFileDialogs.h"
#include "tournament/uExchangeCommands.h"

namespace {

class ExchangeCommands : public TournamentTest {
protected:
  TScriptedFileDialogs dialogs;
  void SetUp() override {
    TournamentTest::SetUp();
    SetFileDialogs(&dialogs);
  }
  void TearDown() override {
    // Unhooks the dialogs while they still exist, because the member is destroyed after TearDown.
    SetFileDialogs(nullptr);
    TournamentTest::TearDown();
  }
};

TEST_F(ExchangeCommands, ExportAsksBesideTheTournamentAndImportMakesANewSet) {
  TTour tour = fixtures::MakeTour({2000, 1900, 1800, 1700});
  fixtures::AddRound(tour, {{0, 1, rsWin}, {2, 3, rsDraw}});
  const std::string tin = Work() + "club.tin";

  // A cancelled dialog gives false and writes no file, yet the request is still recorded.
  dialogs.Cancel();
  EXPECT_FALSE(ExportToTrfCommand(tour, tin));
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].Kind, "save");
  EXPECT_EQ(dialogs.Requests[0].Name, "club.trf");
  EXPECT_FALSE(std::filesystem::exists(Work() + "club.trf"));

  dialogs.Accept({Work() + "club.trf"});
  ASSERT_TRUE(ExportToTrfCommand(tour, tin));
  ASSERT_TRUE(std::filesystem::exists(Work() + "club.trf"));

  // Import: the report file, then the new tournament's name (offered beside it, named after it).
  dialogs.Accept({Work() + "club.trf"});
  // Given without an extension; the command adds ".tin".
  dialogs.Accept({Work() + "copy"});
  const auto made = ImportFromTrfCommand(Work());
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(*made, Work() + "copy.tin");
  EXPECT_EQ(dialogs.Requests.back().Name, "club.tin");
  for (const char* ext : {"tin", "tpl", "tro", "trd"})
    EXPECT_TRUE(std::filesystem::exists(Work() + "copy." + ext));

  // The same name again is refused: nothing is replaced and nothing is opened.
  dialogs.Accept({Work() + "club.trf"});
  dialogs.Accept({Work() + "copy.tin"});
  EXPECT_FALSE(ImportFromTrfCommand(Work()).has_value());
  EXPECT_FALSE(Presenter.Shown.empty());

  dialogs.Accept({Work() + "report.pdf"});
  EXPECT_EQ(AskPdfFileName(tin), Work() + "report.pdf");
  EXPECT_EQ(dialogs.Requests.back().Name, "club.pdf");
  dialogs.Cancel();
  EXPECT_FALSE(AskPdfFileName(tin).has_value());
}

} // namespace
