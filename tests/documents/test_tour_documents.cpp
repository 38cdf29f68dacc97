// Tournaments as documents: two open at once through the active slot, saves that fail without
// losing anything, the file set kept together by Save As, Move As and Delete, backups, reloads
// after outside changes, and the properties of the set.

#include "DocumentsFixture.h"

#include <regex>

#include "documents/uFilePosCache.h"
#include "storage/uWatch.h"

using ::testing::ElementsAre;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

namespace {

// A second copy of a fixture set under another folder; the path of its settings file.
std::string CopyAs(const std::string& tin, const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(ExtractFilePath(tin)))
    std::filesystem::copy_file(entry.path(), folder + entry.path().filename().string());
  return folder + ExtractFileName(tin);
}

void Later(const std::string& fileName, int seconds) {
  std::filesystem::last_write_time(fileName, std::filesystem::last_write_time(fileName) +
                                                 std::chrono::seconds(seconds));
}

std::vector<std::string> WatchedNames() {
  std::vector<std::string> names;
  for (const TWatchedFile& entry : WatchList()) names.push_back(ExtractFileName(entry.FileName));
  return names;
}

} // namespace

TEST_F(DocumentsTest, TwoTournamentsShareTheActiveSlot) {
  TOpenedFiles& files = TourFiles();
  const std::string first = CopySet("Good");
  const std::string second = CopyAs(first, Work() + "Copy/");
  ASSERT_TRUE(files.OpenFile(first, false));
  ASSERT_TRUE(files.OpenFile(second, false));
  TTour* const one = Tours->Tour(0);
  TTour* const two = Tours->Tour(1);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  EXPECT_EQ(ActiveTour, two);
  files.SetActive(0);
  EXPECT_EQ(ActiveTour, one); // a switch moves the tournament, never its content
  EXPECT_EQ(Tours->Tour(1), two);
  EXPECT_EQ(TournamentDocuments(), Tours.get());
  EXPECT_EQ(Tours->FindItem(TournamentFileName(second, "tin")), 1);

  // The shown round comes back with the document.
  one->CurrentRound = 0;
  files.CloseFile(0);
  EXPECT_EQ(LoadFilePos(first), "1");
  ASSERT_TRUE(files.OpenFile(first, false));
  EXPECT_EQ(ActiveTour->CurrentRound, 0);
  EXPECT_EQ(ActiveTour->Name, "Club Championship 2026");

  // Closing everything frees every tournament and every watch entry.
  files.CloseAll();
  EXPECT_EQ(ActiveTour, nullptr);
  EXPECT_TRUE(WatchList().empty());
}

// Any file of a set opens the set's tournament, so a save never writes settings over the rounds or
// the players, and one set is never open twice.
TEST_F(DocumentsTest, EveryFileOfASetOpensItsTournament) {
  TOpenedFiles& files = TourFiles();
  const std::string tin = CopySet("Good");
  const std::string rounds = Slurp(TournamentFileName(tin, "tro"));
  const std::string players = Slurp(TournamentFileName(tin, "tpl"));
  ASSERT_TRUE(files.OpenFile(TournamentFileName(tin, "tro"), false));
  EXPECT_EQ(files.ActiveItem()->FileName, tin);
  EXPECT_EQ(ActiveTour->Name, "Club Championship 2026");
  // The same set under another of its names, dropped or in upper case, is the open document.
  for (const char* other : {"tin", "tpl", "trd", "TRO"}) {
    EXPECT_FALSE(files.OpenFile(TournamentFileName(tin, other), false)) << other;
    EXPECT_FALSE(files.DropFiles({TournamentFileName(tin, other)})) << other;
  }
  EXPECT_EQ(files.Count(), 1);
  files.Modified();
  ASSERT_TRUE(files.SaveFile(0, false, false, false));
  EXPECT_EQ(Slurp(TournamentFileName(tin, "tro")), rounds);
  EXPECT_EQ(Slurp(TournamentFileName(tin, "tpl")), players);

  // A rounds file chosen as the name to save under names its set as well.
  Dialogs.Accept({Work() + "Other.tro"});
  files.Click("SaveAs1");
  EXPECT_EQ(files.ActiveItem()->FileName, "Other.tin");
  EXPECT_EQ(Slurp(Work() + "Other.tro"), rounds);
  EXPECT_EQ(files.Reopen.Items[0].FileName, "Other.tin");
  files.CloseAll();
}

// A tournament whose load repaired damaged files says so, and is written over those files only
// after a question naming what was repaired; "Save As..." needs no question.
TEST_F(DocumentsTest, ADamagedSetIsSavedOverOnlyAfterAQuestion) {
  TOpenedFiles& files = TourFiles();
  const std::string tin = CopySet("BadRounds");
  const std::string rounds = Slurp(TournamentFileName(tin, "tro"));
  ASSERT_TRUE(files.OpenFile(tin, false));
  files.Changed();
  TOpenedFileItem& item = *files.ActiveItem();
  ASSERT_TRUE(item.Damaged());
  EXPECT_THAT(files.FormCaption(), HasSubstr("BadRounds.tin (Damaged)"));
  EXPECT_THAT(files.WindowMenu()[1].Caption, HasSubstr("(Damaged)"));
  files.Modified();
  Presenter.Shown.clear();
  Presenter.AnswerCaption("&No");
  files.Click("Save1");
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  const TMessageRequest& question = Presenter.Shown[0];
  EXPECT_EQ(question.Level, mlConfirmation);
  EXPECT_THAT(question.Text,
              AllOf(HasSubstr("Loading " + DisplayPath(item.FileName) + " repaired damaged files:\n"),
                    HasSubstr("Round 2, desk 1: the white player is number 99"), HasSubstr("\"Save As...\" keeps them")));
  EXPECT_EQ(Slurp(TournamentFileName(tin, "tro")), rounds);
  EXPECT_TRUE(item.Modified);
  // Closing asks to save as always; saving then asks about the damage again.
  Presenter.AnswerCaption("&Yes");
  Presenter.AnswerCaption("&No");
  EXPECT_FALSE(files.CloseFile(0));
  EXPECT_EQ(Slurp(TournamentFileName(tin, "tro")), rounds);

  // Under another name: no question, and the new set is whole.
  Presenter.Shown.clear();
  Dialogs.Accept({Work() + "Mended.tin"});
  files.Click("SaveAs1");
  EXPECT_TRUE(Presenter.Shown.empty());
  EXPECT_FALSE(files.ActiveItem()->Damaged());
  EXPECT_THAT(files.FormCaption(), Not(HasSubstr("Damaged")));
  EXPECT_EQ(Slurp(TournamentFileName(tin, "tro")), rounds);
  files.CloseAll();

  // Agreed to, the repaired tournament replaces the files and is no longer marked.
  ASSERT_TRUE(files.OpenFile(tin, false));
  files.Modified();
  Presenter.AnswerCaption("&Yes");
  files.Click("Save1");
  EXPECT_NE(Slurp(TournamentFileName(tin, "tro")), rounds);
  EXPECT_FALSE(files.ActiveItem()->Damaged());
  files.CloseAll();
  ASSERT_TRUE(files.OpenFile(tin, false));
  EXPECT_FALSE(files.ActiveItem()->Damaged());
  files.CloseAll();
}

TEST_F(DocumentsTest, AFailedSaveLosesNothing) {
  struct TFault {
    const char* Name;
    void (*Inject)();
  };
  const TFault faults[] = {
      {"full disk",
       [] {
         FileSystemCalls().Write = [](int, const void*, std::size_t, off_t) -> ssize_t {
           errno = ENOSPC;
           return -1;
         };
       }},
      {"read-only file system",
       [] {
         FileSystemCalls().Write = [](int, const void*, std::size_t, off_t) -> ssize_t {
           errno = EROFS;
           return -1;
         };
       }},
      {"folder refuses the new name",
       [] {
         FileSystemCalls().Rename = [](const char*, const char*) {
           errno = EACCES;
           return -1;
         };
       }},
  };
  TOpenedFiles& files = TourFiles();
  const std::string tin = CopySet("Good");
  ASSERT_TRUE(files.OpenFile(tin, false));
  ActiveTour->Players[0].Rating = 2999;
  ActiveTour->Name = "Renamed";
  files.Modified();
  const auto before = Contents(ExtractFilePath(tin));
  Presenter.DefaultAnswer.Button = -1; // nobody answers the retry questions
  for (const TFault& fault : faults) {
    SCOPED_TRACE(fault.Name);
    Presenter.Shown.clear();
    fault.Inject();
    files.Click("Save1");
    ResetFileSystemCalls();
    EXPECT_TRUE(files.GetItem(0)->Modified);
    EXPECT_EQ(Contents(ExtractFilePath(tin)), before); // byte for byte, and no stray temporary file
    EXPECT_TRUE(std::any_of(Presenter.Shown.begin(), Presenter.Shown.end(),
                            [](const TMessageRequest& shown) { return shown.Level == mlError; }));
    EXPECT_THAT(WatchedNames(), UnorderedElementsAre("Good.tin", "Good.tpl", "Good.tro"));
  }

  // The folder was removed: the save fails and nothing is made again.
  const std::string folder = ExtractFilePath(tin);
  std::filesystem::rename(folder, Work() + "Elsewhere");
  files.Click("Save1");
  EXPECT_TRUE(files.GetItem(0)->Modified);
  EXPECT_FALSE(std::filesystem::exists(folder));
  std::filesystem::rename(Work() + "Elsewhere", folder);

  // Once the disk takes it, the same save goes through.
  files.Click("Save1");
  EXPECT_FALSE(files.GetItem(0)->Modified);
  EXPECT_THAT(Slurp(TournamentFileName(tin, "tpl")), HasSubstr("\t2999\t"));
  EXPECT_EQ(files.GetItem(0)->SaveCount, 1);
}

TEST_F(DocumentsTest, SaveAsAndMoveAsCarryTheWholeSet) {
  TOpenedFiles& files = TourFiles();
  const std::string tin = CopySet("Good");
  ASSERT_TRUE(files.OpenFile(tin, false));
  EXPECT_EQ(Dialogs.Requests.size(), 0u);

  // Save As: the new set is written and watched; the old one stays on disk, off the watch.
  std::filesystem::create_directories(Work() + "R");
  Dialogs.Accept({Work() + "R/Renamed.tin"});
  files.Click("SaveAs1");
  ASSERT_EQ(Dialogs.Requests.size(), 1u);
  EXPECT_EQ(Dialogs.Requests[0].Settings.Title, "Save Tournament As");
  EXPECT_EQ(Dialogs.Requests[0].Settings.Filter, "Tournament Info (*.tin)|*.tin|All Files (*.*)|*.*");
  EXPECT_EQ(Dialogs.Requests[0].Name, "Good.tin");
  EXPECT_EQ(files.GetItem(0)->FileName, "R/Renamed.tin");
  for (const char* ext : {"tin", "tpl", "tro", "trd"})
    EXPECT_TRUE(FileExistsEx(Work() + "R/Renamed." + ext)) << ext;
  EXPECT_TRUE(FileExistsEx(tin));
  EXPECT_THAT(WatchedNames(), UnorderedElementsAre("Renamed.tin", "Renamed.tpl", "Renamed.tro"));
  EXPECT_EQ(files.Reopen.Items[0].FileName, "R/Renamed.tin");
  EXPECT_EQ(files.Reopen.Items[1].OpenedCount, 0);

  // A move that fails half-way puts back what it moved.
  FileSystemCalls().Rename = [](const char* from, const char* to) {
    if (std::string_view(from).ends_with(".tpl")) {
      errno = EIO;
      return -1;
    }
    return ::rename(from, to);
  };
  Presenter.DefaultAnswer.Button = -1;
  Dialogs.Accept({Work() + "M.tin"});
  files.Click("MoveAs1");
  ResetFileSystemCalls();
  EXPECT_EQ(files.GetItem(0)->FileName, "R/Renamed.tin");
  for (const char* ext : {"tin", "tpl", "tro", "trd"})
    EXPECT_TRUE(FileExistsEx(Work() + "R/Renamed." + ext)) << ext;
  EXPECT_FALSE(FileExistsEx(Work() + "M.tin"));

  // A move that works takes every file, and the watch follows.
  Dialogs.Accept({Work() + "M.tin"});
  files.Click("MoveAs1");
  EXPECT_EQ(files.GetItem(0)->FileName, "M.tin");
  for (const char* ext : {"tin", "tpl", "tro", "trd"}) {
    EXPECT_TRUE(FileExistsEx(Work() + "M." + ext)) << ext;
    EXPECT_FALSE(FileExistsEx(Work() + "R/Renamed." + ext)) << ext;
  }
  EXPECT_THAT(WatchedNames(), UnorderedElementsAre("M.tin", "M.tpl", "M.tro"));
  files.CloseAll();
  EXPECT_TRUE(WatchList().empty());
  EXPECT_TRUE(FileExistsEx(MetadataFileName(Work() + "M.tin")));
}

TEST_F(DocumentsTest, DeleteSendsTheSetToTheTrashOrDeletesWithoutOne) {
  TOpenedFiles& files = TourFiles();
  const std::string tin = CopySet("Good");
  ASSERT_TRUE(files.OpenFile(tin, false));
  Presenter.AnswerCaption("&Yes");
  files.Click("DeleteFile1");
  EXPECT_EQ(files.Count(), 0);
  const std::string trash = Dir + "data/Trash/";
  for (const char* ext : {"tin", "tpl", "tro", "trd"}) {
    EXPECT_FALSE(FileExistsEx(TournamentFileName(tin, ext))) << ext;
    EXPECT_TRUE(FileExistsEx(trash + "files/Good." + ext)) << ext;
  }
  const std::string info = Slurp(trash + "info/Good.tin.trashinfo");
  EXPECT_THAT(info, HasSubstr("[Trash Info]\nPath=" + TrashPathEscape(tin) + "\nDeletionDate="));
  EXPECT_TRUE(WatchList().empty());

  // No trash can take the files (the data folder cannot be made): they are deleted after the question.
  const std::string again = CopySet("Empty");
  Put(Dir + "blocked", "");
  ::setenv("XDG_DATA_HOME", (Dir + "blocked/data").c_str(), 1);
  ASSERT_TRUE(files.OpenFile(again, false));
  Presenter.AnswerCaption("&Yes");
  files.Click("DeleteFile1");
  EXPECT_EQ(files.Count(), 0);
  EXPECT_FALSE(FileExistsEx(again));
  EXPECT_FALSE(FileExistsEx(TournamentFileName(again, "tpl")));
}

TEST_F(DocumentsTest, BackupsGoToTheTemporaryFolderAndStayOffTheWatch) {
  TOpenedFiles& files = TourFiles();
  const std::string tin = CopySet("Good");
  ASSERT_TRUE(files.OpenFile(tin, false));
  ActiveTour->Players[0].Rating = 2001;
  files.Modified();
  Clock.Advance(60'001);
  files.Modified();
  for (const char* ext : {"tin", "tpl", "tro", "trd"})
    EXPECT_TRUE(FileExistsEx(AppTempDir() + "Good." + ext)) << ext;
  EXPECT_THAT(Slurp(AppTempDir() + "Good.tpl"), HasSubstr("\t2001\t"));
  EXPECT_THAT(WatchedNames(), UnorderedElementsAre("Good.tin", "Good.tpl", "Good.tro"));
  for (const TWatchedFile& entry : WatchList())
    EXPECT_EQ(entry.FileName.find(AppTempDir()), std::string::npos);
  EXPECT_TRUE(files.GetItem(0)->Modified);
  EXPECT_THAT(Slurp(TournamentFileName(tin, "tpl")), testing::Not(HasSubstr("\t2001\t")));
}

TEST_F(DocumentsTest, OutsideChangesReloadTheRightTournament) {
  TOpenedFiles& files = TourFiles();
  const std::string first = CopySet("Good");
  const std::string second = CopyAs(first, Work() + "Copy/");
  files.OpenFile(first, false);
  files.OpenFile(second, false);
  TTour* const active = ActiveTour;

  // A player list of the parked document changed: that document is loaded again, the active one stays.
  const std::string tpl = TournamentFileName(first, "tpl");
  Put(tpl, Slurp(tpl) + "Late Entry\t\t1600\t11\t\t\r\n");
  Later(tpl, 2);
  Presenter.AnswerCaption("&Yes");
  ApplicationActivated();
  EXPECT_EQ(ActiveTour, active);
  EXPECT_EQ(Tours->Tour(0)->PlayerCount, 11);
  EXPECT_EQ(Tours->Tour(1)->PlayerCount, 10);

  // The settings file changed: the document is read again and comes back active at the end.
  files.SetActive(0);
  Put(first, std::regex_replace(Slurp(first), std::regex("Name=Club Championship 2026"), "Name=Spring Open"));
  Later(first, 4);
  Presenter.AnswerCaption("&Yes");
  ApplicationActivated();
  ASSERT_EQ(files.Count(), 2);
  EXPECT_EQ(files.ActiveIndex(), 1);
  EXPECT_EQ(ActiveTour->Name, "Spring Open");
  EXPECT_EQ(Tours->Tour(0)->Name, "Club Championship 2026");
  EXPECT_THAT(WatchedNames(),
              UnorderedElementsAre("Good.tin", "Good.tpl", "Good.tro", "Good.tin", "Good.tpl", "Good.tro"));
}

TEST_F(DocumentsTest, NewTournamentsAndPropertiesOfTheSet) {
  TOpenedFiles& files = TourFiles();
  int dialogs = 0;
  Tours->OptionsDialog = [&](TTour& tour) {
    ++dialogs;
    tour.Name = "Fresh";
  };
  files.Click("New1");
  EXPECT_EQ(dialogs, 1);
  ASSERT_NE(ActiveTour, nullptr);
  EXPECT_EQ(ActiveTour->Name, "Fresh");
  EXPECT_EQ(files.GetItem(0)->FileName, PersonalDir() + "NoName1.tin");
  EXPECT_EQ(files.FormCaption(), "Zendrik - NoName1.tin (New)");

  const std::string tin = CopySet("Good");
  files.OpenFile(tin, false);
  files.Click("Properties1");
  ASSERT_FALSE(Dialogs.Requests.empty());
  EXPECT_EQ(Dialogs.Requests.back().Kind, "properties");
  EXPECT_THAT(Dialogs.Requests.back().Files,
              ElementsAre(tin, TournamentFileName(tin, "tpl"), TournamentFileName(tin, "tro"),
                          TournamentFileName(tin, "trd")));
  EXPECT_THAT(TournamentsInFolder(ExtractFilePath(tin)), ElementsAre(tin));
}
