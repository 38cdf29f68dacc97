// The grid's data side: sort passes, columns with data, filter, layout arithmetic, stored layout.

#include <algorithm>
#include <stdexcept>

#include "GridFixture.h"
#include "storage/uDIniFile.h"

namespace {

struct SortCase {
  std::vector<TSortColumn> Sort;
  std::vector<std::int32_t> Expected;
};

// Name 0, score 1, club 2 of the players fixture.
const SortCase SortCases[] = {
    {{{1, false}}, {1, 3, 0, 2, 4}},                        // stable from data order
    {{{1, true}}, {4, 2, 0, 3, 1}},                         // ties reversed too
    {{{1, false}, {0, false}}, {1, 3, 2, 4, 0}},            // locale order: adams, Baker, Čech
    {{{1, true}, {0, false}}, {2, 4, 0, 1, 3}},             // descending primary, ascending secondary
    {{{1, true}, {0, true}}, {0, 4, 2, 3, 1}},              // both descending
    {{{2, false}, {1, true}, {0, false}}, {2, 4, 1, 0, 3}}, // three keys
};

} // namespace

TEST_F(GridTest, SortPassesGiveEachKeyItsDirectionWithAndWithoutAHandler) {
  FillPlayers();
  for (const auto& c : SortCases) {
    Grid.OnColumnClick = nullptr;
    Grid.SetSortColumns(c.Sort);
    EXPECT_EQ(Shown(), c.Expected) << "text sort, first key " << c.Sort[0].Column;

    // A handler that sorts the shown rows ascending by the current column gives the same order.
    std::vector<std::int32_t> asked;
    Grid.OnColumnClick = [&](TDViewState& sender, const TColumn& column) {
      EXPECT_EQ(&column, &sender.Column(sender.CurrentSortColumn()));
      asked.push_back(sender.CurrentSortColumn());
      const auto order = sender.ShownOrder();
      std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return CompareStringsLocale(sender.CellText(sender.CurrentSortColumn(), a),
                                    sender.CellText(sender.CurrentSortColumn(), b)) < 0;
      });
    };
    Grid.DataChanged();
    EXPECT_EQ(Shown(), c.Expected) << "handler sort, first key " << c.Sort[0].Column;
    std::vector<std::int32_t> leastFirst;
    for (auto it = c.Sort.rbegin(); it != c.Sort.rend(); ++it) leastFirst.push_back(it->Column);
    EXPECT_EQ(asked, leastFirst); // once per sort column, least significant first
    EXPECT_EQ(Grid.CurrentSortColumn(), -1);
  }
}

TEST_F(GridTest, SortClicksAndTheirMarks) {
  FillPlayers();
  Grid.SetColumn(2, "Club", false, false, taLeftJustify, 64);
  const std::vector<std::string> clicks = {"^", "\\", "^"};
  for (const auto& mark : clicks) {
    Grid.SortClick(1, false);
    EXPECT_EQ(Grid.SortMark(1), mark);
  }
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 3, 0, 2, 4}));

  Grid.SortClick(0, true); // Ctrl: secondary key
  EXPECT_EQ(Grid.SortMark(1), "^");
  EXPECT_EQ(Grid.SortMark(0), "^2");
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 3, 2, 4, 0}));
  Grid.SortClick(0, true);
  EXPECT_EQ(Grid.SortMark(0), "\\2");
  Grid.SortClick(2, true); // not sortable
  EXPECT_EQ(Grid.SortColumns().size(), 2u);
  Grid.SortClick(0, false); // plain click on another column: the only key
  EXPECT_EQ(Grid.SortColumns(), (std::vector<TSortColumn>{{0, false}}));
  EXPECT_EQ(Grid.SortMark(1), "");
}

TEST_F(GridTest, HandlerErrorsAreLoggedAndTheGridGoesOn) {
  StartLog();
  FillPlayers();
  Grid.OnGetData = [this](TDViewState&, std::string& data, std::int32_t column, std::int32_t row,
                          const TRect&) {
    if (row == 2 && column == 0) throw std::runtime_error("no such player");
    data = Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  };
  EXPECT_EQ(Grid.CellText(0, 2), "");
  Grid.SetSortColumns({{0, false}});
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{2, 1, 3, 4, 0})); // the failed cell sorts as empty

  // A handler that breaks the order (a row twice) is refused; one that throws leaves it as it was.
  Grid.OnColumnClick = [](TDViewState& sender, const TColumn&) {
    sender.ShownOrder()[0] = sender.ShownOrder()[1];
  };
  Grid.DataChanged();
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  Grid.OnColumnClick = [](TDViewState&, const TColumn&) { throw std::runtime_error("sort failed"); };
  Grid.OnCellClick = [](TDViewState&, std::int32_t, std::int32_t, TShiftState) {
    throw std::logic_error("click");
  };
  Grid.DataChanged();
  Grid.Select(0, 1, ssNone);
  EXPECT_EQ(Grid.FocusedRow(), 1);

  const std::string log = Log();
  EXPECT_NE(log.find("\tF\tno such player in class 'TDView'\r\n"), std::string::npos);
  EXPECT_NE(log.find("\tF\tThe sort handler left an invalid row order in class 'TDView'\r\n"),
            std::string::npos);
  EXPECT_NE(log.find("\tF\tsort failed in class 'TDView'\r\n"), std::string::npos);
  EXPECT_NE(log.find("\tF\tclick in class 'TDView'\r\n"), std::string::npos);
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(GridTest, AnEmptyColumnDisappearsAndComesBack) {
  Fill({{"a", "", "x"}, {"b", "", "y"}});
  EXPECT_FALSE(Grid.Column(1).HasData);
  EXPECT_EQ(Grid.ShownColumnCount(), 2);
  EXPECT_EQ(Grid.ScrollWidth(), 128);
  EXPECT_EQ(Grid.ColumnAtX(70), 2); // the hidden column takes no room

  Cells[1][1] = "z";
  Grid.DataChanged();
  EXPECT_TRUE(Grid.Column(1).HasData);
  EXPECT_EQ(Grid.ScrollWidth(), 192);

  Cells[1][1] = "";
  Grid.DataChanged();
  EXPECT_FALSE(Grid.Column(1).HasData);
  Grid.SetRowCount(0);
  Grid.DataChanged();
  EXPECT_TRUE(Grid.Column(1).HasData); // with no rows every column is shown
}

TEST_F(GridTest, RowCountHandlerIsAskedBeforeFilterAndSort) {
  FillPlayers();
  Grid.SetSortColumns({{0, true}});
  Grid.Select(0, 0, ssNone);
  Cells.push_back({"Zeman", "0", "C"});
  Grid.OnGetRowCount = [this](TDViewState&) { return static_cast<std::int32_t>(Cells.size()); };
  Grid.DataChanged();
  EXPECT_EQ(Grid.RowCount(), 6);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{5, 0, 4, 3, 2, 1}));
  EXPECT_FALSE(Grid.IsSelected(5)); // a new row starts unselected
  EXPECT_EQ(Grid.SelectedRows(), std::vector<std::int32_t>{0});

  Grid.OnGetRowCount = nullptr;
  Grid.SetRowCount(2); // shrinking drops the focus on a row that is gone
  EXPECT_EQ(Grid.FocusedRow(), 0);
  Grid.Select(0, Grid.PositionOf(1), ssNone);
  Grid.SetRowCount(1);
  EXPECT_EQ(Grid.FocusedRow(), -1);
  EXPECT_EQ(Grid.SelectedCount(), 0);
}

TEST_F(GridTest, FilterShowsMatchingRowsSortedAndDeselectsTheOthers) {
  FillPlayers();
  Grid.SetSortColumns({{0, true}});
  Grid.SelectAll();
  GetDataCalls = 0;
  Grid.SetFilterText("a"); // letter case ignored, any column: "adams", "Baker", club "A"
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{4, 2, 1}));
  EXPECT_EQ(Grid.SelectedRows(), (std::vector<std::int32_t>{4, 2, 1}));
  EXPECT_EQ(Grid.SelectedCount(), 3);             // hidden rows are no longer selected
  EXPECT_EQ(GetDataCalls, 3 + 1 + 1 + 3 + 3 + 3); // the first matching cell decides; one sort pass

  Grid.SetFilterText("čE");
  EXPECT_EQ(Shown(), std::vector<std::int32_t>{3});
  Grid.SetFilterText("nothing");
  EXPECT_EQ(Grid.ShownRowCount(), 0);
  EXPECT_EQ(Grid.ScrollHeight(), 18);
  Grid.SetFilterText("");
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 4, 3, 2, 1}));
}

TEST_F(GridTest, LayoutArithmetic) {
  Fill({{"a", "b", "c"}});
  Grid.SetColumn(1, "Equal", false, true, taRightJustify, 0);
  EXPECT_EQ(Grid.Column(1).RealWidth, 100); // 300 / 3
  Grid.SetZoom(1.5);
  EXPECT_EQ(Grid.Column(0).RealWidth, 96);
  EXPECT_EQ(Grid.Column(1).RealWidth, 150);
  EXPECT_EQ(Grid.RowHeight(), 20 + 5); // 13 * 1.5 = 19.5 rounds away from zero
  EXPECT_EQ(Grid.ScrollWidth(), 96 + 150 + 96);
  EXPECT_EQ(Grid.ScrollHeight(), 2 * 25);

  Grid.SetZoom(1);
  Grid.SetColumn(1, "Wide", false, true, taLeftJustify, 400);
  Grid.SetOffset(100, 0);
  EXPECT_EQ(Grid.OffsetX(), 100);
  EXPECT_EQ(Grid.ColumnAtX(0), 1); // 64 + 400 columns start at -100
  EXPECT_EQ(Grid.ColumnAtX(364), 2);
  EXPECT_EQ(Grid.EdgeAtX(362), 1); // right edge of column 1 at 364
  EXPECT_EQ(Grid.EdgeAtX(200), -1);
  EXPECT_EQ(Grid.HeaderRect(1), (TRect{-36, 0, 364, 18}));
  Grid.SetOffset(10000, 0);
  EXPECT_EQ(Grid.OffsetX(), 528 - 300); // limited to the scroll extent

  Cells.assign(40, {"a", "b", "c"});
  Grid.SetRowCount(40);
  EXPECT_EQ(Grid.PositionAtY(10), -1); // header
  EXPECT_EQ(Grid.PositionAtY(18), 0);
  Grid.SetOffset(0, 18 * 10 + 5);
  EXPECT_EQ(Grid.PositionAtY(18), 10);
  EXPECT_EQ(Grid.CellRect(0, 10), (TRect{0, 13, 64, 31}));
  EXPECT_EQ(Grid.FirstVisiblePosition(), 10);
  EXPECT_EQ(Grid.VisiblePositionCount(), 6); // 10 partly under the header ... 15 partly cut
  EXPECT_EQ(Grid.RowsPerPage(), 5);
}

TEST_F(GridTest, ColumnOrderRepairAndShrinking) {
  Fill({{"a", "b", "c", "d"}});
  Grid.SetColumnOrder({3, 0, 1, 2});
  Grid.SetSortColumns({{3, false}, {1, true}});
  Grid.SetColumnCount(3); // keeps the first entries, the dropped column becomes the first unused
  EXPECT_EQ(Grid.ColumnOrder(), (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(Grid.SortColumns(), (std::vector<TSortColumn>{{1, true}}));

  Grid.SetColumnOrder({7, -1}); // clamped, repeats replaced, missing positions their own index
  EXPECT_EQ(Grid.ColumnOrder(), (std::vector<std::int32_t>{2, 0, 1}));
  Grid.MoveColumn(0, 2);
  EXPECT_EQ(Grid.ColumnOrder(), (std::vector<std::int32_t>{0, 1, 2}));
}

class GridLayoutTest : public GridTest {
protected:
  std::unique_ptr<TDIniFile> Ini(const std::string& content = {}) {
    if (!content.empty()) Put(Work() + "o.ini", content);
    return std::make_unique<TDIniFile>("o.ini");
  }
};

TEST_F(GridLayoutTest, SavedLayoutReadsBack) {
  Grid.Name = "DViewTable";
  Grid.OwnerName = "fTable";
  FillPlayers();
  Grid.SetColumnWidth(2, 120);
  Grid.MoveColumn(2, 0);
  Grid.SetSortColumns({{1, true}, {0, false}});
  Grid.SetZoom(1.25);
  auto ini = Ini("\r\n[fTable.DViewTable]\r\nStale=1\r\n");
  Grid.ReadWriteLayout(*ini, true);
  EXPECT_EQ(ini->Text(),
            "\r\n[fTable.DViewTable]\r\nZoom=1.25\r\nOffsetX=0\r\nOffsetY=0\r\nSortByCount=2\r\n"
            "SortBy=1\r\nSortBySwap=1\r\nSortBy1=0\r\nSortBySwap1=0\r\nWidth0=64\r\nWidth1=64\r\n"
            "Width2=120\r\nOrder0=2\r\nOrder1=0\r\nOrder2=1\r\n");

  TRecordingGrid other;
  other.Name = "DViewTable";
  other.OwnerName = "fTable";
  other.OnGetData = Grid.OnGetData;
  other.SetColumnCount(3);
  other.SetRowCount(5);
  other.ReadWriteLayout(*ini, false);
  EXPECT_EQ(other.ColumnOrder(), Grid.ColumnOrder());
  EXPECT_EQ(other.SortColumns(), Grid.SortColumns());
  EXPECT_EQ(other.Column(2).Width, 120);
  EXPECT_EQ(other.Zoom(), 1.25);
  EXPECT_EQ(other.DisplayOrder(), Grid.DisplayOrder()); // sorted at once
}

TEST_F(GridLayoutTest, OrderKeysThatAreNotStoredKeepTheGridsOrder) {
  Grid.Name = "G";
  Grid.OwnerName = "f";
  Fill({{"a", "b", "c", "d"}});
  Grid.SetColumnOrder({0, 3, 1, 2});
  // A layout stored when the grid had two columns: theirs is the stored order, the others follow
  // as the grid had them (repaired where a column would come twice).
  auto ini = Ini("[f.G]\r\nOrder0=1\r\nOrder1=0\r\n");
  Grid.ReadWriteLayout(*ini, false);
  EXPECT_EQ(Grid.ColumnOrder(), (std::vector<std::int32_t>{1, 0, 2, 3}));
  Grid.SetColumnOrder({0, 3, 1, 2});
  auto none = Ini("[f.G]\r\nZoom=1\r\n");
  Grid.ReadWriteLayout(*none, false);
  EXPECT_EQ(Grid.ColumnOrder(), (std::vector<std::int32_t>{0, 3, 1, 2}));
}

TEST_F(GridLayoutTest, DamagedStoredLayoutIsRepaired) {
  Grid.Name = "G";
  Grid.OwnerName = "f";
  Fill({{"a", "b", "c"}});
  auto ini = Ini("[f.G]\r\nOrder0=2\r\nOrder1=2\r\nOrder2=0\r\nSortByCount=9\r\nSortBy=1\r\nSortBy1=7\r\n"
                 "SortBy2=1\r\nSortBySwap2=1\r\nWidth0=-5\r\nWidth1=99999999\r\nZoom=0\r\n");
  Grid.ReadWriteLayout(*ini, false);
  EXPECT_EQ(Grid.ColumnOrder(), (std::vector<std::int32_t>{2, 0, 1}));
  // Sort entries naming no column, or one already named, are dropped.
  EXPECT_EQ(Grid.SortColumns(), (std::vector<TSortColumn>{{1, false}}));
  EXPECT_EQ(Grid.Column(0).Width, 0);
  EXPECT_EQ(Grid.Column(1).Width, 32767);
  EXPECT_EQ(Grid.Zoom(), TDViewState::MinZoom);
}
