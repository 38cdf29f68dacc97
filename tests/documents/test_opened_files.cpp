// The document manager's own rules on small text documents: the data slot, the selection after
// closing, the questions, names, captions, menus, backups, the state kept between runs, drops,
// deletes, reloads and reverts.

#include "DocumentsFixture.h"

#include "documents/uFilePosCache.h"
#include "documents/ufOpenedFiles.h"
#include "storage/uLog.h"
#include "storage/uParams.h"
#include "storage/uWatch.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

const TMenuEntry* Entry(const std::vector<TMenuEntry>& entries, const std::string& name) {
  for (const TMenuEntry& entry : entries)
    if (entry.Name == name) return &entry;
  return nullptr;
}

std::vector<std::string> Captions(const std::vector<TMenuEntry>& entries) {
  std::vector<std::string> captions;
  for (const TMenuEntry& entry : entries) captions.push_back(entry.Caption);
  return captions;
}

} // namespace

TEST_F(DocumentsTest, EachDocumentsDataMovesThroughTheSlot) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A"), b = Text("b.txt", "B"), c = Text("c.txt", "C");
  for (const std::string& name : {a, b, c}) ASSERT_TRUE(files.OpenFile(name, false));
  EXPECT_EQ(files.ActiveIndex(), 2);
  EXPECT_EQ(Current, "C");
  EXPECT_EQ(Content(0), "A");
  files.SetActive(0);
  EXPECT_EQ(Current, "A");
  EXPECT_EQ(files.GetItem(0)->Data, nullptr); // an active document's block is empty
  EXPECT_EQ(Content(2), "C");
  EXPECT_THAT(Events, ElementsAre("load a.txt", "setpos ", "load b.txt", "setpos ", "load c.txt", "setpos "));

  // Closing a document before the active one: with C active C stays; with B active C follows.
  struct TCase {
    std::int32_t Active;
    std::string Expected;
    std::int32_t Index;
  };
  for (const TCase& test : {TCase{2, "C", 1}, TCase{1, "C", 1}, TCase{0, "B", 0}}) {
    SCOPED_TRACE(test.Active);
    files.CloseAll();
    for (const std::string& name : {a, b, c}) files.OpenFile(name, false);
    files.SetActive(test.Active);
    ASSERT_TRUE(files.CloseFile(0));
    EXPECT_EQ(Current, test.Expected);
    EXPECT_EQ(files.ActiveIndex(), test.Index);
  }

  // Closing the last document leaves nothing active and the application's data empty.
  files.CloseAll();
  EXPECT_EQ(files.ActiveIndex(), -1);
  EXPECT_EQ(Current, "");
  EXPECT_THAT(Events, testing::Contains("free a.txt A"));
}

TEST_F(DocumentsTest, PositionTextsAreStoredBesideTheDocument) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A");
  ASSERT_TRUE(files.OpenFile(a, false));
  Position = "7";
  Events.clear();
  files.CloseFile(0);
  EXPECT_THAT(Events, ElementsAre("getpos a.txt", "free a.txt A"));
  EXPECT_EQ(Slurp(MetadataFileName(a)), "\xEF\xBB\xBF"
                                        "7");
  ASSERT_TRUE(files.OpenFile(a, false));
  EXPECT_EQ(Events.back(), "setpos 7");

  // An unchanged text keeps the file's time; an empty text empties an existing file.
  const auto dayBefore = std::filesystem::last_write_time(MetadataFileName(a)) - std::chrono::hours(24);
  std::filesystem::last_write_time(MetadataFileName(a), dayBefore);
  files.CloseFile(0);
  EXPECT_EQ(std::filesystem::last_write_time(MetadataFileName(a)), dayBefore);
  files.OpenFile(a, false);
  Position = "";
  files.CloseFile(0);
  EXPECT_EQ(Slurp(MetadataFileName(a)), "\xEF\xBB\xBF");

  // An unnamed document keeps its position beside its "NoName" path, in the documents folder.
  Position = "3";
  files.NewFile();
  ASSERT_EQ(files.Count(), 1);
  const std::string noName = files.GetItem(0)->FileName;
  EXPECT_EQ(noName, PersonalDir() + "NoName1");
  files.CloseFile(0);
  EXPECT_EQ(LoadFilePos(noName), "3");
  std::filesystem::remove(MetadataFileName(noName));
}

TEST_F(DocumentsTest, OpeningAnOpenFileActivatesItWithoutLoading) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A"), b = Text("b.txt", "B");
  files.OpenFile(a, false);
  files.OpenFile(b, false);
  const auto recent = files.Reopen.Items.size();
  Events.clear();

  // The same file under another name (a link) is the same document; names differing in case are not.
  std::filesystem::create_symlink(a, Work() + "link.txt");
  EXPECT_FALSE(files.OpenFile(Work() + "link.txt", false));
  EXPECT_EQ(files.ActiveIndex(), 0);
  EXPECT_EQ(files.Count(), 2);
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(files.Reopen.Items.size(), recent);
  EXPECT_EQ(files.Reopen.Items[0].OpenedCount, 1);

  Text("A.txt", "other");
  EXPECT_TRUE(files.OpenFile(Work() + "A.txt", false));
  EXPECT_EQ(files.Count(), 3);
}

TEST_F(DocumentsTest, AFailedOpenLeavesNothingBehind) {
  TOpenedFiles& files = TextFiles();
  files.OpenFile(Text("a.txt", "A"), false);
  files.OpenFile(Text("b.txt", "B"), false);
  files.SetActive(0);
  Position = "5";
  Events.clear();
  EXPECT_FALSE(files.OpenFile(Work() + "missing.txt", false));
  EXPECT_THAT(Events, ElementsAre("load missing.txt", "free missing.txt "));
  EXPECT_EQ(files.Count(), 2);
  EXPECT_EQ(files.ActiveIndex(), 0);
  EXPECT_EQ(Current, "A");
  EXPECT_FALSE(FileExistsEx(MetadataFileName(Work() + "missing.txt")));

  // An exception of the load is logged, shown, and ends the open like a failure.
  EXPECT_FALSE(files.OpenFile(Text("bad.txt", "throw"), false));
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_THAT(Presenter.Shown.back().Text, HasSubstr("unreadable"));
  EXPECT_EQ(files.Count(), 2);
  EXPECT_EQ(Current, "A");
}

TEST_F(DocumentsTest, TheQuestionsBeforeChangesAreDropped) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A");
  files.OpenFile(a, false);
  Current = "A2";
  files.Modified();
  Clock.Advance(185'000);

  // Cancel, or no answer within the time, keeps the document.
  for (int button : {2, -1}) {
    Presenter.Answer(button);
    EXPECT_FALSE(files.CloseFile(0));
    EXPECT_EQ(files.Count(), 1);
  }
  EXPECT_EQ(Presenter.Shown.back().Text, DisplayPath(a) + "\nSave the changes made in the last 3:05?");
  EXPECT_THAT(Presenter.Shown.back().Buttons, ElementsAre("&Yes", "&No", "Cancel"));
  EXPECT_FALSE(files.CanClose());

  // Yes saves first.
  Presenter.AnswerCaption("&Yes");
  EXPECT_TRUE(files.CanClose());
  EXPECT_EQ(Slurp(a), "A2");
  EXPECT_FALSE(files.GetItem(0)->Modified);
  EXPECT_EQ(files.GetItem(0)->EditTime, 185'000);

  // No drops the changes.
  Current = "A3";
  files.Modified();
  Presenter.AnswerCaption("&No");
  EXPECT_TRUE(files.CloseFile(0));
  EXPECT_EQ(Slurp(a), "A2");

  // A document opened read-only is never written over: Yes asks for a name first.
  const std::string b = Text("b.txt", "B");
  files.OpenFile(b, true);
  Current = "B2";
  files.Modified();
  Presenter.AnswerCaption("&Yes");
  Dialogs.Cancel();
  EXPECT_FALSE(files.CanClose());
  ASSERT_FALSE(Dialogs.Requests.empty());
  EXPECT_EQ(Dialogs.Requests.back().Kind, "save");
  EXPECT_EQ(Slurp(b), "B");
}

TEST_F(DocumentsTest, OneDocumentAtATimeAsksBeforeReplacingIt) {
  TOpenedFiles& files = TextFiles();
  files.MultiFiles = false;
  files.OpenFile(Text("a.txt", "A"), false);
  files.Modified();
  Presenter.AnswerCaption("Cancel");
  EXPECT_FALSE(files.OpenFile(Text("b.txt", "B"), false));
  EXPECT_EQ(files.Count(), 1);
  EXPECT_EQ(Current, "A");
  Presenter.AnswerCaption("&No");
  EXPECT_TRUE(files.OpenFile(Work() + "b.txt", false));
  EXPECT_EQ(files.Count(), 1);
  EXPECT_EQ(Current, "B");
}

TEST_F(DocumentsTest, CaptionsOfTheWindowAndItsEntries) {
  TOpenedFiles& files = TextFiles();
  EXPECT_EQ(files.FormCaption(), "Zendrik");
  EXPECT_EQ(files.ApplicationTitle(), "Zendrik");
  std::filesystem::create_directories(Dir + "T");
  Put(Dir + "x.txt", "x");
  files.OpenFile(Dir + "x.txt", false);
  files.UpdateUI();
  EXPECT_EQ(files.FormCaption(), "Zendrik - " + DisplayPath(Dir + "x.txt"));
  EXPECT_EQ(files.ApplicationTitle(), "x.txt");
  EXPECT_EQ(files.WindowMenu()[1].Caption, "&1 x.txt");
  files.Modified();
  EXPECT_EQ(files.FormCaption(), "Zendrik - * " + ShortenPath(Dir + "x.txt")); // one blank before the mark
  files.ResetModified();

  Put(Dir + "T/a.txt", "a");
  files.OpenFile(Dir + "T/a.txt", true);
  files.OpenFile(Text("c.txt", "c"), false);
  files.SetActive(1);
  files.Modified();
  Clock.Advance(185'000);
  files.UpdateUI();
  EXPECT_EQ(files.FormCaption(), "Zendrik - (2/3) * " + DisplayPath(Dir + "T/a.txt") + " (Read Only)");
  EXPECT_THAT(Captions(files.WindowMenu()), ElementsAre("<none>", "&1 x.txt", "&2 * a.txt (3:05) (Read Only)",
                                                        "&3 c.txt", "-", "Previous Window", "Next Window"));
  // A file in the program's folder shows with its full path, not relative to that folder.
  files.SetActive(2);
  files.UpdateUI();
  EXPECT_EQ(files.FormCaption(), "Zendrik - (3/3) " + Work() + "c.txt");

  files.NewFile();
  files.Modified();
  files.UpdateUI();
  EXPECT_EQ(files.FormCaption(), "Zendrik - (4/4) * NoName1 (New)");
  files.SetActive(-1);
  files.UpdateUI();
  EXPECT_EQ(files.FormCaption(), "Zendrik - (0/4)");
  EXPECT_EQ(LastNamePart(Dir + "T/"), "T/");
}

// A document opened by its stored name (as the file dialogs and the options file give it) is shown
// by the name the user knows, in the caption, the recent files, the switcher and the questions.
TEST_F(DocumentsTest, StoredNamesAreShownPlain) {
  TOpenedFiles& files = TextFiles();
  ::setenv("ZENDRIK_TOURS", (Dir + "home/tours").c_str(), 1);
  ResetFolders(Work());
  std::filesystem::create_directories(Dir + "home/tours");
  Put(Dir + "home/tours/a.txt", "a");
  const std::string stored = ShortenPath(Dir + "home/tours/a.txt");
  ASSERT_EQ(stored.find('%'), 0u) << stored;
  ASSERT_TRUE(files.OpenFile(stored, false));
  files.Modified();
  files.UpdateUI();
  EXPECT_THAT(files.FormCaption(), testing::EndsWith("* ~/tours/a.txt"));
  files.Reopen.UpdateMenu();
  EXPECT_EQ(files.Reopen.Menu()[0].Caption, "&0 ~/tours/a.txt");
  EXPECT_EQ(SwitcherCell(files, 0, 2), "~/tours/");
  Presenter.AnswerCaption("Cancel");
  files.CloseFile(0);
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_EQ(Presenter.Shown.back().Text.rfind("~/tours/a.txt\n", 0), 0u) << Presenter.Shown.back().Text;
  ::unsetenv("ZENDRIK_TOURS");
}

TEST_F(DocumentsTest, NextAndPreviousWindowPassThroughNone) {
  TOpenedFiles& files = TextFiles();
  files.OpenFile(Text("a.txt", "A"), false);
  files.OpenFile(Text("b.txt", "B"), false);
  const std::vector<std::pair<const char*, std::int32_t>> steps = {
      {"NextWindow1", -1},    {"NextWindow1", 0}, {"PreviousWindow1", -1},
      {"PreviousWindow1", 1}, {"WindowItem0", 0}, {"WindowNone1", -1}};
  for (const auto& [command, active] : steps) {
    ASSERT_TRUE(files.Click(command));
    EXPECT_EQ(files.ActiveIndex(), active) << command;
  }
  const auto window = files.WindowMenu();
  EXPECT_TRUE(Entry(window, "WindowNone1")->Checked);
  EXPECT_FALSE(Entry(window, "WindowItem0")->Checked);

  // With Ctrl held the switcher window takes over.
  std::vector<std::int32_t> shown;
  files.ControlHeld = [] { return true; };
  files.OnShowSwitcher = [&](std::int32_t step) { shown.push_back(step); };
  files.Click("PreviousWindow1");
  EXPECT_THAT(shown, ElementsAre(-1));
  EXPECT_EQ(files.ActiveIndex(), -1);
}

TEST_F(DocumentsTest, MenuCommandsShortCutsAndEnabledStates) {
  TOpenedFiles& files = TextFiles();
  std::vector<std::string> layout;
  for (const TMenuEntry& entry : files.FileMenu())
    layout.push_back(entry.Name + " " + entry.Caption + " " + entry.ShortCut);
  EXPECT_THAT(layout,
              ElementsAre("New1 New Ctrl+N", "Open1 Open... Ctrl+O", "OpenDirectory1 Open Directory... ",
                          "Reopen1 Reopen ", "Close1 Close Ctrl+W", "CloseAll1 Close All ",
                          "Revert1 Revert... ", " - ", "Save1 Save Ctrl+S", "SaveAs1 Save As... F12",
                          "SaveCopyAs1 Save Copy As... Ctrl+F12", "SaveAll1 Save All Shift+Ctrl+S",
                          "MoveAs1 Move As... ", "DeleteFile1 Delete... Shift+Ctrl+Del",
                          "Properties1 Properties... ", " - "));
  auto enabled = [&] {
    std::string names;
    for (const TMenuEntry& entry : files.FileMenu())
      if (entry.Kind == mkCommand && entry.Enabled) names += entry.Name + " ";
    for (const TMenuEntry& entry : files.WindowMenu())
      if (entry.Kind == mkCommand && !entry.Name.starts_with("WindowItem") && entry.Enabled)
        names += entry.Name + " ";
    return names;
  };
  EXPECT_EQ(enabled(), "New1 Open1 OpenDirectory1 WindowNone1 ");
  files.NewFile();
  EXPECT_EQ(
      enabled(),
      "New1 Open1 OpenDirectory1 Close1 CloseAll1 SaveAs1 MoveAs1 WindowNone1 PreviousWindow1 NextWindow1 ");
  files.Modified();
  EXPECT_EQ(enabled(),
            "New1 Open1 OpenDirectory1 Close1 CloseAll1 Save1 SaveAs1 MoveAs1 WindowNone1 PreviousWindow1 "
            "NextWindow1 ");
  files.OpenFile(Text("a.txt", "A"), false);
  files.Modified();
  EXPECT_EQ(enabled(),
            "New1 Open1 OpenDirectory1 Close1 CloseAll1 Revert1 Save1 SaveAs1 SaveCopyAs1 SaveAll1 MoveAs1 "
            "DeleteFile1 Properties1 WindowNone1 PreviousWindow1 NextWindow1 ");

  // Without a save event or several documents, their commands are not made at all.
  TOpenedFiles single;
  single.MultiFiles = false;
  single.OnLoadFromFile = [](std::string&) { return true; };
  single.CreateMenu(true);
  std::string names;
  for (const TMenuEntry& entry : single.FileMenu()) names += entry.Name + " ";
  EXPECT_EQ(names, "Open1 OpenDirectory1 Reopen1 Close1  MoveAs1 DeleteFile1 Properties1  ");
  EXPECT_FALSE(single.Click("Save1"));
}

TEST_F(DocumentsTest, UnnamedDocumentsAskForANameExceptInSaveAll) {
  TOpenedFiles& files = TextFiles();
  files.NewFile();
  files.NewFile();
  EXPECT_THAT(Events, ElementsAre("new NoName1", "new NoName2"));
  EXPECT_EQ(files.GetItem(1)->NewNumber, 2);

  // "Save" asks; cancelling leaves it new and modified.
  files.Modified();
  Dialogs.Cancel();
  files.Click("Save1");
  ASSERT_EQ(Dialogs.Requests.size(), 1u);
  EXPECT_EQ(Dialogs.Requests[0].Kind, "save");
  EXPECT_EQ(Dialogs.Requests[0].Name, "NoName2");
  EXPECT_TRUE(files.GetItem(1)->Modified);

  Dialogs.Accept({Work() + "named.txt"});
  files.Click("Save1");
  EXPECT_EQ(files.GetItem(1)->FileName, "named.txt"); // stored relative to the program's folder
  EXPECT_FALSE(files.GetItem(1)->IsNew());
  EXPECT_EQ(Slurp(Work() + "named.txt"), "new");
  EXPECT_EQ(files.Reopen.Items[0].FileName, "named.txt");

  // "Save All" saves the unnamed one under its "NoName" name without a question.
  EXPECT_TRUE(files.SaveAll());
  EXPECT_EQ(Dialogs.Requests.size(), 2u);
  EXPECT_EQ(Slurp(PersonalDir() + "NoName1"), "new");
  std::filesystem::remove(PersonalDir() + "NoName1");
}

TEST_F(DocumentsTest, SaveAsCopyAndMoveKeepTheDocumentWhereTheyFail) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A");
  files.OpenFile(a, false);
  Current = "A2";
  files.Modified();

  // A failed "Save As..." (into a folder that is not there) keeps the name, the changes and the watch.
  Presenter.DefaultAnswer.Button = -1;
  Dialogs.Accept({Work() + "gone/b.txt"});
  EXPECT_FALSE(files.SaveFile(0, true, false, false));
  EXPECT_EQ(files.GetItem(0)->FileName, a);
  EXPECT_TRUE(files.GetItem(0)->Modified);
  EXPECT_EQ(WatchList().size(), 1u);
  EXPECT_THAT(Presenter.Shown.back().Text, HasSubstr("gone/"));

  // "Save Copy As..." writes the copy and leaves the document as it was, still to be saved.
  Dialogs.Accept({Work() + "copy.txt"});
  EXPECT_TRUE(files.SaveFile(0, true, false, true));
  EXPECT_EQ(Slurp(Work() + "copy.txt"), "A2");
  EXPECT_EQ(files.GetItem(0)->FileName, a);
  EXPECT_TRUE(files.GetItem(0)->Modified);
  EXPECT_EQ(Slurp(a), "A");

  // "Move As..." moves the file (and its position file), renames the document and saves nothing.
  SaveFilePos(a, "2");
  Dialogs.Accept({Work() + "moved.txt"});
  EXPECT_TRUE(files.SaveFile(0, true, true, false));
  EXPECT_FALSE(FileExistsEx(a));
  EXPECT_EQ(Slurp(Work() + "moved.txt"), "A");
  EXPECT_EQ(LoadFilePos(Work() + "moved.txt"), "2");
  EXPECT_EQ(files.GetItem(0)->FileName, "moved.txt");
  EXPECT_TRUE(files.GetItem(0)->Modified);
  ASSERT_EQ(WatchList().size(), 1u);
  EXPECT_EQ(WatchList()[0].FileName, "moved.txt");
}

TEST_F(DocumentsTest, ModifiedDocumentsAreBackedUpOnceAMinute) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A");
  files.OpenFile(a, false);
  Events.clear();
  Current = "A1";
  files.Modified();
  EXPECT_TRUE(files.GetItem(0)->Modified);
  EXPECT_TRUE(WatchList()[0].ChangedInside);
  Clock.Advance(60'000);
  files.Modified(); // exactly a minute: not yet
  Clock.Advance(1);
  Current = "A2";
  files.Modified();
  Clock.Advance(30'000);
  files.Modified();
  EXPECT_THAT(Events, ElementsAre("save a.txt"));
  EXPECT_EQ(Slurp(AppTempDir() + "a.txt"), "A2");
  EXPECT_EQ(Slurp(a), "A");
  EXPECT_TRUE(files.GetItem(0)->Modified);

  files.ResetModified();
  EXPECT_FALSE(files.GetItem(0)->Modified);
  EXPECT_FALSE(WatchList()[0].ChangedInside);
}

TEST_F(DocumentsTest, TheOpenDocumentsComeBackAtTheNextStart) {
  TDIniFile ini(Work() + "options.ini");
  const std::string a = Text("a.txt", "A"), b = Text("b.txt", "B"), c = Text("c.txt", "C");
  {
    TOpenedFiles& files = TextFiles();
    files.OptionsFile = &ini;
    files.NewFile();
    for (const std::string& name : {a, b, c}) files.OpenFile(name, false);
    files.SetActive(2); // b, behind the unnamed document
    Files.reset();
  }
  EXPECT_EQ(ini.ReadString("Opened Files", "Count", ""), "3");
  EXPECT_EQ(ini.ReadString("Opened Files", "0", ""), "a.txt");
  EXPECT_EQ(ini.ReadString("Opened Files", "Index", ""), "1");
  EXPECT_EQ(ini.ReadString("Reopen", "0", ""), c);

  // c is gone: it is not reopened (nor asked about), and b is active again.
  std::filesystem::remove(c);
  Files = std::make_unique<TOpenedFiles>();
  Files->OptionsFile = &ini;
  Files->OnLoadFromFile = [](std::string&) { return true; };
  Files->CreateMenu();
  ASSERT_EQ(Files->Count(), 2);
  EXPECT_EQ(Files->GetItem(0)->FileName, a);
  EXPECT_EQ(Files->ActiveIndex(), 1);
  EXPECT_TRUE(Presenter.Shown.empty());
  EXPECT_EQ(Files->Reopen.Count(), 3);
  Files->Shutdown();

  // "NoOpen" on the command line before the menu is made: nothing is reopened; "--file" opens after.
  Files = std::make_unique<TOpenedFiles>();
  Files->OptionsFile = &ini;
  Files->OnLoadFromFile = [](std::string&) { return true; };
  ProcessParam("-NoOpen");
  Files->CreateMenu();
  EXPECT_EQ(Files->Count(), 0);
  ProcessParam("a.txt");
  EXPECT_EQ(Files->Count(), 1);
  Files.reset(); // before the options file goes
}

TEST_F(DocumentsTest, DroppedFilesAndFoldersOpen) {
  TOpenedFiles& files = TextFiles();
  std::filesystem::create_directories(Work() + "folder");
  Put(Work() + "folder/x.txt", "X");
  Put(Work() + "folder/y.txt", "Y");
  files.OnListFolder = [](const std::string& folder) {
    TArrayOfString names;
    ReadDir(names, folder, false, false, true);
    std::vector<std::string> full;
    for (const auto& name : names) full.push_back(FullPath(folder) + name);
    return full;
  };
  EXPECT_TRUE(files.DropFiles({Work() + "folder", Text("a.txt", "A"), std::string(5000, 'x')}));
  EXPECT_EQ(files.Count(), 3);
  EXPECT_EQ(ChangeCount, 1);
  // A folder without documents says so.
  std::filesystem::create_directories(Work() + "empty");
  EXPECT_FALSE(files.DropFiles({Work() + "empty/"}));
  EXPECT_THAT(Presenter.Shown.back().Text, StartsWith("No document found in"));
}

TEST_F(DocumentsTest, DeleteMovesTheFilesToTheTrash) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A");
  SaveFilePos(a, "4");
  files.OpenFile(a, false);
  Position = "4";
  Presenter.AnswerCaption("&No");
  files.Click("DeleteFile1");
  EXPECT_EQ(Presenter.Shown.back().Text, "Delete file '" + a + "'.");
  EXPECT_EQ(files.Count(), 1);
  EXPECT_TRUE(FileExistsEx(a));

  Presenter.AnswerCaption("&Yes");
  files.Click("DeleteFile1");
  EXPECT_EQ(files.Count(), 0);
  EXPECT_FALSE(FileExistsEx(a));
  EXPECT_FALSE(FileExistsEx(MetadataFileName(a))); // not made again by the close
  EXPECT_EQ(Slurp(Dir + "data/Trash/files/a.txt"), "A");
  EXPECT_TRUE(FileExistsEx(Dir + "data/Trash/files/a.txt.metadata"));
}

TEST_F(DocumentsTest, AnOutsideChangeReloadsOnlyWhatLoads) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A"), b = Text("b.txt", "B");
  files.OpenFile(a, false);
  files.OpenFile(b, false);
  files.SetActive(0);
  Current = "mine";
  files.Modified();
  auto touch = [&](const std::string& content, int seconds) {
    Put(a, content);
    std::filesystem::last_write_time(a, std::filesystem::last_write_time(b) + std::chrono::seconds(seconds));
  };

  // The reload question, then the document's own changes: Cancel keeps everything.
  touch("theirs", 2);
  Presenter.AnswerCaption("&Yes");
  Presenter.AnswerCaption("Cancel");
  ApplicationActivated();
  EXPECT_EQ(Content(0), "mine");

  // A reload that fails keeps the open document, changes and all.
  touch("throw", 4);
  Presenter.AnswerCaption("&Yes");
  Presenter.AnswerCaption("&No");
  ApplicationActivated();
  EXPECT_EQ(files.Count(), 2);
  EXPECT_EQ(Content(0), "mine");
  EXPECT_TRUE(files.GetItem(0)->Modified);

  // A reload that works puts the new content at the end, active.
  touch("theirs", 6);
  Presenter.AnswerCaption("&Yes");
  Presenter.AnswerCaption("&No");
  ApplicationActivated();
  ASSERT_EQ(files.Count(), 2);
  EXPECT_EQ(files.ActiveIndex(), 1);
  EXPECT_EQ(Current, "theirs");
  EXPECT_EQ(files.GetItem(1)->FileName, a);
  EXPECT_FALSE(files.GetItem(1)->Modified);
  EXPECT_EQ(WatchList().size(), 2u);
}

TEST_F(DocumentsTest, RevertReadsTheFileAgainOnlyWhenItLoads) {
  TOpenedFiles& files = TextFiles();
  const std::string a = Text("a.txt", "A");
  files.OpenFile(a, false);
  Current = "changed";
  files.Modified();
  Clock.Advance(125'000);
  Presenter.AnswerCaption("&No");
  files.Click("Revert1");
  EXPECT_EQ(Presenter.Shown.back().Text, DisplayPath(a) + "\nLose the changes made in the last 2:05?");
  EXPECT_EQ(Current, "changed");

  Put(a, "throw");
  Presenter.AnswerCaption("&Yes");
  files.Click("Revert1");
  EXPECT_EQ(Current, "changed");
  EXPECT_TRUE(files.GetItem(0)->Modified);

  Put(a, "A again");
  Presenter.AnswerCaption("&Yes");
  Events.clear();
  files.Click("Revert1");
  EXPECT_EQ(Current, "A again");
  EXPECT_FALSE(files.GetItem(0)->Modified);
  EXPECT_THAT(Events, ElementsAre("load a.txt", "free a.txt changed"));
  EXPECT_EQ(files.Count(), 1);
}
