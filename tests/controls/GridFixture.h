#pragma once
// A grid over a small table of texts, with the clipboard and the filter box recorded, on the
// storage fixture (log and scratch folder) so handler errors can be read back from the log.

#include <string>
#include <vector>

#include "controls/uDView.h"
#include "storage/StorageFixture.h"
#include "text/uSorts.h"

class TRecordingGrid : public TDViewState {
public:
  std::vector<std::string> Clipboard;
  int FilterBoxOpened = 0;

protected:
  void ClipboardText(const std::string& text) override { Clipboard.push_back(text); }
  void ShowFilterBox() override { ++FilterBoxOpened; }
};

class GridTest : public StorageTest {
protected:
  struct TClick {
    std::int32_t Column, Position;
    TShiftState Shift;
    bool operator==(const TClick&) const = default;
  };

  void SetUp() override {
    StorageTest::SetUp();
    SetSortLocale("en_US");
    TDViewState::ScrollLock = false;
    Grid.SetClientSize(300, 18 * 6); // the header and 5 rows
    Grid.OnGetData = [this](TDViewState&, std::string& data, std::int32_t column, std::int32_t row,
                            const TRect&) {
      ++GetDataCalls;
      data = Cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    };
    Grid.OnCellClick = [this](TDViewState&, std::int32_t column, std::int32_t position, TShiftState shift) {
      Clicks.push_back({column, position, shift});
    };
  }
  void TearDown() override {
    SetSortLocale({});
    TDViewState::ScrollLock = false;
    StorageTest::TearDown();
  }

  // Rows of cells; the column count is the first row's.
  void Fill(std::vector<std::vector<std::string>> cells) {
    Cells = std::move(cells);
    Grid.SetColumnCount(Cells.empty() ? 0 : static_cast<std::int32_t>(Cells[0].size()));
    Grid.SetRowCount(static_cast<std::int32_t>(Cells.size()));
    Grid.DataChanged();
  }
  // The standings-like fixture: name, score, club.
  void FillPlayers() {
    Fill({{"Nováková", "2", "B"},
          {"adams", "1", "A"},
          {"Baker", "2", "A"},
          {"Čech", "1", "B"},
          {"Dvořák", "2", "A"}});
  }
  std::vector<std::int32_t> Shown() const {
    const auto& order = Grid.DisplayOrder();
    return {order.begin(), order.begin() + Grid.ShownRowCount()};
  }
  std::string Log() {
    SetMainLog(nullptr);
    return Slurp(Work() + "t.log");
  }
  void StartLog() { SetMainLog(std::make_unique<TLog>(Work() + "t.log", mlDebug)); }

  TRecordingGrid Grid;
  std::vector<std::vector<std::string>> Cells;
  std::vector<TClick> Clicks;
  int GetDataCalls = 0;
};
