// What the desks grid shows and which rows its commands reach.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/uDesk.h"
#include "engine/uEloFunctions.h"
#include "text/uOutputFormat.h"
#include "tour_fixtures.h"

namespace {

using fixtures::AddRound;
using fixtures::MakeTour;

// A row's cells joined by "|".
std::string Row(const TTour& t, std::int32_t row) {
  std::string text;
  for (int column = 0; column < DeskColumnCount; ++column)
    text += (column ? "|" : "") + DeskCellText(t, column, row);
  return text;
}

std::string N(std::int64_t value, int decimals) {
  return NumberToText(value, decimals, ofDisplay);
}

} // namespace

TEST(DeskGrid, TwoRowsPerDeskWithSeatsWithoutPlayersBlank) {
  TTour t = MakeTour({2100, 1900, 0, 1700, 1600});
  t.Players[2].BornDate = 0;
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsNone}, {4, -1, rsWin}});
  t.Rounds[0].Desks[0].Comment = "late start";
  t.Recompute(false);
  ASSERT_EQ(DeskRowCount(&t), 6);

  // The player's columns, as both rows show them.
  auto player = [&t](int p) {
    const TPlayer& x = t.Players[static_cast<std::size_t>(p)];
    return N(x.Rank + 1, 0) + "|" + N(x.Lot, 0) + "|" + x.Name + "|" +
           DateTimeText(x.BornDate, 0, ofDisplay) + "|" + RatingText(x.Rating, ofDisplay) + "|" +
           RatingText(x.OpponentRating, ofDisplay) + "|" + RatingText(x.Performance, ofDisplay) + "|" +
           N(x.Score, 1) + "|" + N(x.Buchholz, 1) + "|" + N(x.MedianBuchholz, 1) + "|" +
           N(x.SonnebornBerger, 2);
  };
  // Desk, result and comment on the white row only.
  EXPECT_EQ(Row(t, 0), "1|" + player(0) + "|1 - 0|late start");
  EXPECT_EQ(Row(t, 1), "|" + player(1) + "||");
  EXPECT_EQ(Row(t, 2), "2|" + player(2) + "|  -  |");
  EXPECT_EQ(Row(t, 3), "|" + player(3) + "||");
  // The figures themselves: an unrated player and a missing birth date show nothing.
  EXPECT_EQ(DeskCellText(t, dcRating, 0), "2100");
  EXPECT_EQ(DeskCellText(t, dcOpponentRating, 0), "1900");
  EXPECT_EQ(DeskCellText(t, dcScore, 0), N(10, 1));
  EXPECT_EQ(DeskCellText(t, dcRating, 2), "");
  EXPECT_EQ(DeskCellText(t, dcBornDate, 2), "");
  EXPECT_EQ(DeskCellText(t, dcBornDate, 3), DateTimeText(20000, 0, ofDisplay));
  // A desk without a black player: its white row as usual, its black row blank in every column.
  EXPECT_EQ(DeskCellText(t, dcDesk, 4), "3");
  EXPECT_EQ(Row(t, 5), std::string(DeskColumnCount - 1, '|'));
  EXPECT_EQ(DeskRowPlayer(t, 5), -1);

  // Seats that hold no player of the list are blank too, the white seat included.
  for (std::int32_t seat : {FreeOpponent, NotPaired, 5, -7}) {
    t.Rounds[0].Desks[1].White = seat;
    EXPECT_EQ(Row(t, 2), std::string(DeskColumnCount - 1, '|')) << seat;
  }
  // Rows beyond the desks, and of a round without a record, are blank rather than out of bounds.
  EXPECT_EQ(Row(t, 6), std::string(DeskColumnCount - 1, '|'));
  t.Rounds[0].Desks.resize(2);
  EXPECT_EQ(Row(t, 4), std::string(DeskColumnCount - 1, '|'));
}

TEST(DeskGrid, NoRowsForThePresentationOrARoundWithoutRecord) {
  TTour t = MakeTour({2000, 1900});
  EXPECT_EQ(DeskRowCount(nullptr), 0);
  EXPECT_EQ(DeskRowCount(&t), 0); // the presentation
  AddRound(t, {{0, 1, rsNone}});
  EXPECT_EQ(DeskRowCount(&t), 2);
  t.CurrentRound = 1; // a round the file never stored
  EXPECT_EQ(DeskRowCount(&t), 0);
  EXPECT_EQ(Row(t, 0), std::string(DeskColumnCount - 1, '|'));
}

TEST(DeskGrid, MenuItemsAreTheResultsThenTheCommandsEachWithKeysOfItsOwn) {
  for (int code = 0; code < ResultCount; ++code) {
    EXPECT_STREQ(DeskMenuItems[static_cast<std::size_t>(code)].Caption,
                 ResultDeskTexts[static_cast<std::size_t>(code)]);
    EXPECT_EQ(DeskMenuItems[static_cast<std::size_t>(code)].Tag, code);
  }
  EXPECT_EQ(DeskMenuItems[ResultCount].Tag, ExpectedResultTag);
  // No key chooses two items, and none takes a key the grid moves or selects with.
  const std::set<std::string> gridKeys = {"Space", "Return", "Enter", "Up",  "Down", "Left", "Right",
                                          "PgUp",  "PgDown", "Home",  "End", "Esc",  "Tab"};
  std::set<std::string> seen;
  for (const TDeskMenuItem& item : DeskMenuItems) {
    ASSERT_NE(item.Keys[0], nullptr) << item.Name;
    for (const char* key : item.Keys) {
      if (key == nullptr) continue;
      EXPECT_TRUE(seen.insert(key).second) << key;
      EXPECT_EQ(gridKeys.count(key), 0u) << key;
      EXPECT_EQ(std::string(key).find("Ctrl+"), std::string::npos) << key;
    }
  }
}

TEST(DeskGrid, CommandRowsAndTheFocusAfterAResult) {
  EXPECT_EQ(DeskCommandRows({1, 4}, 3), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(DeskCommandRows({}, 3), (std::vector<std::int32_t>{3})); // focus moved with Ctrl
  EXPECT_TRUE(DeskCommandRows({}, -1).empty());

  struct Case {
    std::vector<std::int32_t> rows;
    std::int32_t next;
  } cases[] = {
      {{0}, 2},     {{1}, 2},  {{0, 1}, 2}, // either row, or both, of the first desk
      {{4}, -1},    {{5}, -1},              // the last desk keeps the focus
      {{0, 2}, -1},                         // several desks at once keep their selection
      {{}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeskRowAfterResult(c.rows, 6), c.next) << ::testing::PrintToString(c.rows);
}
