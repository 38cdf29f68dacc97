// The table of a tournament through a plain grid: standings and cross columns in both modes, the
// sort over several columns, the pop-up's enabled items, and the player commands behind it.

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "TournamentFixture.h"
#include "engine/tour_fixtures.h"
#include "storage/uDIniFile.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"
#include "tournament/uPlayerImport.h"
#include "tournament/uTable.h"

using ::testing::ElementsAre;

namespace {

// The fixture's three rounds with their standings.
TTour FivePlayers() {
  TTour t = fixtures::FivePlayersThreeRounds();
  t.Recompute(false);
  return t;
}

class TableTest : public TournamentTest {
protected:
  void SetUp() override {
    TournamentTest::SetUp();
    SetSortLocale("en_US");
    Grid.SetClientSize(2000, 400);
  }
  void TearDown() override {
    SetSortLocale({});
    TournamentTest::TearDown();
  }
  // The texts of one display row, over every column of the grid.
  std::vector<std::string> Row(std::int32_t player) {
    std::vector<std::string> texts;
    for (std::int32_t c = 0; c < Grid.ColumnCount(); ++c) texts.push_back(Grid.CellText(c, player));
    return texts;
  }
  std::string Cross(std::int32_t player, std::int32_t k) {
    return Grid.CellText(TableFixedColumnCount + k, player);
  }
  bool CrossBold(std::int32_t player, std::int32_t k) {
    Grid.PaintText(TableFixedColumnCount + k, player, TRect{0, 0, 10, 10});
    return Grid.CellFontStyle == fsBold;
  }
  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    for (std::int32_t p = 0; p < Grid.ShownRowCount(); ++p)
      names.push_back(Grid.CellText(tcName, Grid.RowAt(p)));
    return names;
  }

  TTour Tour = FivePlayers();
  TTour* Active = &Tour;
  TDViewState Grid;
  TTableGrid Table{Grid, Active};
  int Modified = 0, Refreshed = 0;
  std::string Calls;
  TMainCommandHost Host{[this] {
                          ++Modified;
                          Calls += "m";
                        },
                        [this] {
                          ++Refreshed;
                          Calls += "r";
                        },
                        {}};
};

} // namespace

TEST_F(TableTest, ColumnsOfBothCrossModes) {
  Table.Refresh();
  EXPECT_EQ(Grid.RowCount(), 5);
  ASSERT_EQ(Grid.ColumnCount(), 22); // 19 + one per round
  EXPECT_EQ(Grid.Column(tcName).Caption, "Player Name");
  // The FIDE fields stand after the title, though their columns come after the standings.
  EXPECT_EQ(Grid.ColumnAtPosition(tcTitle + 1), tcFederation);
  EXPECT_EQ(Grid.ColumnAtPosition(tcTitle + 3), tcSex);
  EXPECT_EQ(Grid.ColumnAtPosition(tcTitle + 4), tcRating);
  EXPECT_EQ(Grid.Column(tcName).Width, 8 * Grid.MeasureWidth("W"));
  EXPECT_EQ(Grid.Column(tcScore).Alignment, taRightJustify);
  EXPECT_TRUE(Grid.Column(tcScore).Sortable);
  const TColumn& round3 = Grid.Column(21);
  EXPECT_EQ(round3.Caption, "3");
  EXPECT_EQ(round3.Width, Grid.MeasureWidth("000="));
  EXPECT_EQ(round3.Alignment, taCenter);
  EXPECT_FALSE(round3.Sortable);

  Table.Options.CrossRound = false;
  Table.Refresh();
  ASSERT_EQ(Grid.ColumnCount(), 24); // 19 + one per player
  EXPECT_EQ(Grid.Column(23).Caption, "5");
  EXPECT_EQ(Grid.Column(23).Width, std::max(Grid.RowHeight(), Grid.MeasureWidth("=")));

  Table.Options.CrossTable = false;
  Table.Refresh();
  EXPECT_EQ(Grid.ColumnCount(), 19);

  // Nobody has a club or a federation: the columns are hidden, and shown again once a player has one.
  for (TTableColumn column : {tcClub, tcFederation, tcFideId, tcSex}) EXPECT_FALSE(Grid.Column(column).HasData);
  Tour.Players[2].Club = "Rook";
  Tour.Players[3].Federation = "CZE";
  Table.Refresh();
  EXPECT_TRUE(Grid.Column(tcClub).HasData);
  EXPECT_TRUE(Grid.Column(tcFederation).HasData);
  EXPECT_EQ(Grid.Column(tcFederation).Caption, "Federation");
  EXPECT_FALSE(Grid.Column(tcFideId).HasData);

  Active = nullptr;
  Table.Refresh();
  EXPECT_EQ(Grid.RowCount(), 0);
  EXPECT_EQ(Grid.ColumnCount(), 19);
}

TEST_F(TableTest, StandingsCells) {
  Tour.Players[0].BornDate = Date(1990, 5, 17);
  Tour.Players[1].Title = ftIM;
  Tour.Players[4].Rating = 0;
  Table.Refresh();
  const TPlayer& anna = Tour.Players[0];
  const std::vector<std::string> row = Row(0);
  EXPECT_EQ(row[tcRank], std::to_string(anna.Rank + 1));
  EXPECT_EQ(row[tcLot], "11");
  EXPECT_EQ(row[tcName], "Anna");
  EXPECT_EQ(row[tcBornDate], DateTimeText(Date(1990, 5, 17), 0, ofDisplay));
  EXPECT_EQ(row[tcScore], "2.5"); // a win, a win with black, a draw
  EXPECT_EQ(row[tcBuchholz], NumberToText(anna.Buchholz, 1, ofDisplay));
  EXPECT_EQ(row[tcSB], NumberToText(anna.SonnebornBerger, 2, ofDisplay));
  EXPECT_EQ(row[tcFirst], "-1"); // white once, black twice
  EXPECT_EQ(Row(1)[tcTitle], "IM");
  EXPECT_EQ(Row(1)[tcBornDate], "");       // no date
  TPlayer& bert = Tour.Players[1];
  bert.BornDate = Date(2014, 1, 1);
  bert.BornYearOnly = true;
  bert.Federation = "AUT";
  bert.FideId = "1601234";
  bert.Sex = sxWoman;
  bert.Title = ftWCM;
  const std::vector<std::string> fide = Row(1);
  EXPECT_EQ(fide[tcBornDate], "2014"); // known by its year only
  EXPECT_EQ(fide[tcTitle], "WCM");
  EXPECT_EQ(fide[tcFederation], "AUT");
  EXPECT_EQ(fide[tcFideId], "1601234");
  EXPECT_EQ(fide[tcSex], "w");
  EXPECT_EQ(Row(4)[tcRating], "");         // unrated
  EXPECT_EQ(Grid.CellText(tcName, 5), ""); // no such player
}

TEST_F(TableTest, CrossTableByRoundWithRankOrLot) {
  Table.Refresh();
  const std::string annaRank = std::to_string(Tour.Players[0].Rank + 1);
  // Bert lost with black to Anna in round 1: her rank and "-", in bold.
  EXPECT_EQ(Cross(1, 0), annaRank + "-");
  EXPECT_TRUE(CrossBold(1, 0));
  EXPECT_EQ(Cross(0, 0), std::to_string(Tour.Players[1].Rank + 1) + "+");
  EXPECT_FALSE(CrossBold(0, 0));
  EXPECT_EQ(Cross(4, 0), "F"); // Emil sat at no desk
  EXPECT_FALSE(CrossBold(4, 0));
  EXPECT_EQ(Cross(2, 0), std::to_string(Tour.Players[3].Rank + 1) + "=");

  Table.Options.CrossRank = false;
  Table.Refresh();
  EXPECT_EQ(Cross(1, 0), "11-"); // Anna's lot
  EXPECT_TRUE(CrossBold(1, 0));

  // A desk without a black player shows the result alone; a seat not yet paired shows nothing.
  Tour.Players[3].Entries[1] = {NoOpponent, 1, rsWin};
  Tour.Players[2].Entries[2] = {NotPaired, 0, 0};
  EXPECT_EQ(Cross(3, 1), "+");
  EXPECT_EQ(Cross(2, 2), "");

  // On the presentation the standings are empty, the cross table still shows every game.
  Tour.CurrentRound = -1;
  Tour.Recompute(false);
  Table.Refresh();
  EXPECT_EQ(Grid.ColumnCount(), TableFixedColumnCount + 3);
  for (std::int32_t p = 0; p < 5; ++p) EXPECT_EQ(Row(p)[tcScore], "0.0");
  EXPECT_EQ(Cross(1, 0), "11-");
}

// Player against player, column k is the player of row k whatever the rows are sorted by, so the
// "x" runs down the diagonal; the captions name those players by rank or by lot.
TEST_F(TableTest, CrossTableByPlayerFollowsTheRows) {
  Table.Options.CrossRound = false;
  Table.Refresh();
  const auto against = [&](std::int32_t p, std::int32_t q) { return Cross(p, Grid.PositionOf(q)); };
  struct TOrder {
    std::vector<TSortColumn> Sort;
    bool ByRank;
  } orders[] = {{{}, true}, {{{tcLot, true}}, false}, {{{tcName, false}}, true}};
  for (const TOrder& order : orders) {
    if (!order.Sort.empty()) Grid.SetSortColumns(order.Sort);
    Table.Options.CrossRank = order.ByRank;
    Table.Refresh();
    for (std::int32_t k = 0; k < 5; ++k) {
      const TPlayer& shown = Tour.Players[static_cast<std::size_t>(Grid.RowAt(k))];
      EXPECT_EQ(Cross(Grid.RowAt(k), k), "x") << k;
      EXPECT_EQ(Grid.Column(TableFixedColumnCount + k).Caption,
                std::to_string(order.ByRank ? shown.Rank + 1 : shown.Lot))
          << k;
    }
    EXPECT_EQ(against(0, 1), "+"); // their first game, not the later draw
    EXPECT_EQ(against(1, 0), "-");
    EXPECT_EQ(against(0, 4), "+");
    EXPECT_EQ(against(0, 2), ""); // never met
    EXPECT_FALSE(CrossBold(1, Grid.PositionOf(0)));
  }
  // The table opens in rank order.
  TDViewState fresh;
  TTableGrid table{fresh, Active};
  table.Refresh();
  for (std::int32_t k = 0; k < 5; ++k)
    EXPECT_EQ(Tour.Players[static_cast<std::size_t>(fresh.RowAt(k))].Rank, k);
}

TEST_F(TableTest, SortingOverTwoColumnsKeepsTheEarlierPass) {
  // Eight players on two scores; the secondary key (name) must survive the primary pass.
  TTour t;
  const char* names[] = {"Hugo", "Anna", "Gert", "Bert", "Fritz", "Cyril", "Emil", "Dora"};
  for (int i = 0; i < 8; ++i) {
    TPlayer p;
    p.Name = names[i];
    p.Lot = i + 1;
    t.AddPlayer(p);
  }
  for (int i = 0; i < 8; ++i) t.Players[static_cast<std::size_t>(i)].Score = i % 2 == 0 ? 10 : 20;
  Active = &t;
  Table.Options.CrossTable = false;
  Table.Refresh();
  Grid.SetSortColumns({{tcScore, true}, {tcName, false}});
  EXPECT_THAT(ShownNames(), ElementsAre("Anna", "Bert", "Cyril", "Dora", "Emil", "Fritz", "Gert", "Hugo"));
  Grid.SetSortColumns({{tcScore, false}, {tcName, true}});
  EXPECT_THAT(ShownNames(), ElementsAre("Hugo", "Gert", "Fritz", "Emil", "Dora", "Cyril", "Bert", "Anna"));

  // Keys are the stored values: birth dates by day, titles by their strength (CM and WCM below the
  // older seven, whose order is the one they always had).
  t.Players[0].BornDate = 30000.4;
  t.Players[1].BornDate = 30000.6;
  EXPECT_EQ(TableSortKey(t, tcBornDate, 0), 30000);
  EXPECT_EQ(TableSortKey(t, tcBornDate, 1), 30001);
  t.Players[2].Title = ftGM;
  EXPECT_EQ(TableSortKey(t, tcTitle, 2), 8);
  t.Players[3].Title = ftCM;
  t.Players[4].Title = ftWFM;
  EXPECT_LT(TableSortKey(t, tcTitle, 3), TableSortKey(t, tcTitle, 4));
  EXPECT_GT(TableSortKey(t, tcTitle, 3), TableSortKey(t, tcTitle, 5)); // no title
  EXPECT_EQ(TableSortKey(t, TableFixedColumnCount, 2), 0);
  // FIDE IDs sort as numbers, though they are texts of digits.
  t.Players[0].FideId = "25";
  t.Players[1].FideId = "100";
  t.Players[2].FideId = "3";
  std::vector<std::int32_t> order = {0, 1, 2};
  SortTableOrder(t, tcFideId, order);
  EXPECT_THAT(order, ElementsAre(2, 0, 1));
}

TEST_F(TableTest, MenuStateFollowsTheRounds) {
  struct Case {
    int rounds, current, selected;
    bool add, edit, del;
  } cases[] = {
      {0, -1, 0, true, false, false}, {0, -1, 2, true, true, true},   {3, -1, 1, true, true, false},
      {3, 0, 1, false, true, false},  {3, 2, 0, false, false, false},
  };
  for (const Case& c : cases) {
    TTour t = FivePlayers();
    t.TruncateRounds(c.rounds);
    t.CurrentRound = c.current;
    SCOPED_TRACE(std::to_string(c.rounds) + " " + std::to_string(c.current) + " " +
                 std::to_string(c.selected));
    const TTableMenuState s = TableMenuState(&t, c.selected, {});
    EXPECT_EQ(s.Add, c.add);
    EXPECT_EQ(s.ImportPlayers, c.add);
    EXPECT_EQ(s.ReorderLots, c.add);
    EXPECT_EQ(s.Edit, c.edit);
    EXPECT_EQ(s.Delete, c.del);
    EXPECT_TRUE(s.ShowStatistics);
  }
  const TTableMenuState none = TableMenuState(nullptr, 3, {});
  EXPECT_FALSE(none.Add || none.Edit || none.Delete || none.ImportPlayers || none.ReorderLots ||
               none.ShowStatistics);
  EXPECT_TRUE(none.CrossRound && none.CrossRank);
  EXPECT_TRUE(TableMenuState(nullptr, 0, {true, false, true}).CrossRank); // names the columns' players
  const TTableMenuState off = TableMenuState(nullptr, 0, {false, true, true});
  EXPECT_FALSE(off.CrossRound || off.CrossRank);
}

TEST_F(TableTest, DeletingSelectedPlayers) {
  EXPECT_EQ(DeletePlayersQuestion(2), "Delete 2 players?");
  EXPECT_EQ(DeletePlayersQuestion(1), "Delete 1 player?");

  // Refused while rounds exist, even when asked directly; the command (the Delete key) says why.
  Table.Refresh();
  Grid.SetSelected(1, true);
  EXPECT_FALSE(Table.DeleteCommand(Host));
  EXPECT_FALSE(DeletePlayers(Tour, {1}));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Level, mlInformation);
  EXPECT_EQ(Presenter.Shown[0].Text.rfind("Players cannot be deleted once the tournament has rounds", 0), 0u);
  Presenter.Shown.clear();

  Tour.TruncateRounds(0);
  Tour.CurrentRound = -1;
  Grid.SetSelected(3, true);
  Presenter.AnswerCaption("&No");
  EXPECT_FALSE(Table.DeleteCommand(Host));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Delete 2 players?");
  EXPECT_EQ(Tour.PlayerCount, 5);

  Presenter.AnswerCaption("&Yes");
  EXPECT_TRUE(Table.DeleteCommand(Host));
  EXPECT_EQ(Calls, "mr");
  ASSERT_EQ(Tour.PlayerCount, 3);
  EXPECT_EQ(Tour.Players.size(), 3u);
  EXPECT_EQ(Tour.Players[1].Name, "Cyril");
  EXPECT_EQ(Tour.Players[1].Lot, 13);
  EXPECT_EQ(Tour.Players[2].Name, "Emil");
  EXPECT_EQ(Tour.Players[2].Rating, 1800);
  Table.Refresh();
  EXPECT_EQ(Grid.SelectedCount(), 0);
  EXPECT_FALSE(Table.DeleteCommand(Host)); // nothing selected: no question
  EXPECT_EQ(Presenter.Shown.size(), 2u);
}

TEST_F(TableTest, ReorderingLots) {
  Tour.TruncateRounds(0);
  Tour.CurrentRound = -1;
  std::mt19937 random(7);
  auto lots = [this] {
    std::vector<int> result;
    for (const TPlayer& p : Tour.Players) result.push_back(p.Lot);
    return result;
  };

  EXPECT_TRUE(ReorderLots(Tour, rlCreation, random));
  EXPECT_THAT(lots(), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_FALSE(ReorderLotsCommand(Tour, rlCreation, Host)); // nothing changed: no change reported
  EXPECT_EQ(Modified + Refreshed, 0);

  // By rating: the higher rating first, equal ratings by title.
  Tour.Players[0].Rating = 1500;
  Tour.Players[3].Rating = 2100;
  Tour.Players[3].Title = ftFM;
  EXPECT_TRUE(ReorderLotsCommand(Tour, rlRating, Host));
  EXPECT_EQ(Calls, "mr");
  EXPECT_THAT(lots(), ElementsAre(5, 2, 3, 1, 4));

  for (int run = 0; run < 20; ++run) {
    ReorderLots(Tour, rlRandom, random);
    std::vector<int> sorted = lots();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre(1, 2, 3, 4, 5));
  }
}

TEST_F(TableTest, ImportingPlayers) {
  TDIniFile ini(Work() + "options.ini");
  Put(Work() + "more.tpl", "Fritz\t\t1700\t21\r\nGert\t\t1600\r\n");
  Put(Work() + "bad.tpl", "Hugo\t\t1500\r\nIvan\t\tx+\r\nJan\r\n");
  TScriptedFileDialogs dialogs;
  SetFileDialogs(&dialogs);
  Tour.CurrentRound = -1;

  dialogs.Cancel();
  EXPECT_FALSE(ImportPlayersCommand(Tour, &ini, Host));
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].Settings.Title, "Import Players...");
  EXPECT_EQ(dialogs.Requests[0].Name, "NoName.tpl");
  EXPECT_EQ(Modified, 0);

  dialogs.Accept({Work() + "more.tpl"});
  EXPECT_TRUE(ImportPlayersCommand(Tour, &ini, Host));
  EXPECT_EQ(Calls, "mr");
  ASSERT_EQ(Tour.PlayerCount, 7);
  EXPECT_EQ(Tour.Players[5].Lot, 21);
  EXPECT_EQ(Tour.Players[6].Lot, 1); // the first free lot
  EXPECT_EQ(Tour.Players[6].Entries.size(), 3u);
  EXPECT_EQ(PlayerFileName(&ini), "more.tpl"); // shortened against the program's folder

  // The next dialog starts from the remembered file; a bad number keeps the players before it,
  // reports the change and shows the error.
  dialogs.Accept({Work() + "bad.tpl"});
  EXPECT_TRUE(ImportPlayersCommand(Tour, &ini, Host));
  EXPECT_EQ(dialogs.Requests[2].Name, "more.tpl");
  EXPECT_EQ(Tour.PlayerCount, 8);
  EXPECT_EQ(Calls, "mrmr");
  ASSERT_FALSE(Presenter.Shown.empty());
  EXPECT_EQ(Presenter.Shown.back().Level, mlError);

  // A file of comments only, or one that is gone by the time it is read: no player, but the
  // change is reported all the same.
  Put(Work() + "header.tpl", "; Name\tDate\tRating\r\n");
  for (const char* name : {"header.tpl", "gone.tpl"}) {
    dialogs.Accept({Work() + name});
    EXPECT_TRUE(ImportPlayersCommand(Tour, &ini, Host)) << name;
    EXPECT_EQ(Tour.PlayerCount, 8) << name;
  }
  EXPECT_EQ(Calls, "mrmrmrmr");
  SetFileDialogs(nullptr);
}
