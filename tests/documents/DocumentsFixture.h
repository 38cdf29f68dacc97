#pragma once
// A document manager over a scratch folder: a fake clock, scripted file dialogs, a trash inside the
// scratch folder, and two kinds of documents. "Text" documents are small files whose content is
// the document (the manager's own rules, with every event recorded); tournament documents are the
// real file sets, wired as the main window wires them.

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "documents/uOpenedFiles.h"
#include "documents/uTourDocuments.h"
#include "platform/uClock.h"
#include "platform/uFileDialogs.h"
#include "storage/uDIniFile.h"
#include "storage/uTrash.h"
#include "tournament/TournamentFixture.h"

class DocumentsTest : public TournamentTest {
protected:
  void SetUp() override {
    TournamentTest::SetUp();
    ::setenv("XDG_DATA_HOME", (Dir + "data").c_str(), 1);
    // Unnamed documents live in the documents folder: the scratch folder's, never the user's.
    if (const char* home = std::getenv("HOME")) OldHome = home;
    std::filesystem::create_directories(Dir + "home/Documents");
    ::setenv("HOME", (Dir + "home").c_str(), 1);
    ResetFolders(Work());
    Clock.Ticks = 1'000'000;
    Clock.NowValue = 46'000;
    SetClock(&Clock);
    SetFileDialogs(&Dialogs);
    // Files outside the home trash's file system have no trash in tests.
    TrashTopFinder() = [](const std::string&) { return std::string(); };
  }
  void TearDown() override {
    Tours.reset();
    Files.reset();
    ResetTrashTopFinder();
    SetFileDialogs(nullptr);
    SetClock(nullptr);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", OldHome.c_str(), 1);
    TournamentTest::TearDown();
  }

  // ---- Text documents: the content of the file is the document ----

  // A manager over text documents; every event is appended to Events.
  TOpenedFiles& TextFiles() {
    Files = std::make_unique<TOpenedFiles>();
    TOpenedFiles& files = *Files;
    files.Data = &Slot;
    files.SaveDialog = TFileDialogSettings{"Save As", "", false, false, true};
    files.OpenDialog = TFileDialogSettings{"Open", "", true, true, false};
    files.OnNewFile = [this](TOpenedFileItem& item) {
      Events.push_back("new " + ExtractFileName(item.FileName));
      Current = "new";
      return true;
    };
    files.OnLoadFromFile = [this](std::string& fileName) {
      Events.push_back("load " + ExtractFileName(fileName));
      if (!FileExistsEx(fileName)) return false;
      std::string text;
      ReadStringFromFile(fileName, text);
      if (text == "throw") throw std::runtime_error("unreadable");
      Current = text;
      return true;
    };
    files.OnSaveToFile = [this](std::string& fileName) {
      Events.push_back("save " + ExtractFileName(fileName));
      return WriteStringToFile(fileName, Current, false, 0);
    };
    files.OnFreeFile = [this](TOpenedFileItem& item) {
      std::string* parked = TTypedSlot<std::string>::Parked(item.Data.get());
      Events.push_back("free " + ExtractFileName(item.FileName) + " " +
                       (parked ? *parked : std::string("-")));
      return true;
    };
    files.OnGetFilePos = [this](const TOpenedFileItem& item) {
      Events.push_back("getpos " + ExtractFileName(item.FileName));
      return Position;
    };
    files.OnSetFilePos = [this](const std::string& position) { Events.push_back("setpos " + position); };
    files.OnChangeFile = [this] { ++ChangeCount; };
    files.CreateMenu();
    return files;
  }

  // A text file in the work folder; its full path.
  std::string Text(const std::string& name, const std::string& content) {
    Put(Work() + name, content);
    return Work() + name;
  }
  // The content of the document at index: parked or active.
  std::string Content(std::int32_t index) {
    if (index == Files->ActiveIndex()) return Current;
    std::string* parked = TTypedSlot<std::string>::Parked(Files->GetItem(index)->Data.get());
    return parked ? *parked : std::string("-");
  }

  // ---- Tournament documents ----

  TOpenedFiles& TourFiles() {
    Files = std::make_unique<TOpenedFiles>();
    Tours = std::make_unique<TTourDocuments>(*Files);
    Files->OpenDialog = TournamentOpenDialog();
    Files->SaveDialog = TournamentSaveDialog();
    Files->CreateMenu();
    return *Files;
  }

  // Every file of a folder with its bytes.
  std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) files[entry.path().filename().string()] = Slurp(entry.path().string());
    return files;
  }

  std::string OldHome;
  TFakeClock Clock;
  TScriptedFileDialogs Dialogs;
  std::string Current;
  TTypedSlot<std::string> Slot{Current};
  std::string Position;
  std::vector<std::string> Events;
  int ChangeCount = 0;
  std::unique_ptr<TOpenedFiles> Files;
  std::unique_ptr<TTourDocuments> Tours;
};
