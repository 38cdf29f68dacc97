/*
 * Exercises the rules behind the desk commands, the player dialog and the tournament options
 * without opening a window. A test fills a tour, sets the field texts as a user would type them,
 * confirms, and then checks the stored values and the last message the headless presenter
 * recorded. PlayerFieldsFor and TourOptionsFields turn stored values into texts, while
 * PlayerButtonOK and TourOptionsButtonOk check such texts and store them, so several tests run a
 * value through both. Desk commands take grid rows, two per desk with white first, and scores are
 * stored in tenths of a point.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/uDesk.h"
#include "engine/uPlayer.h"
#include "engine/ufTournamentOptions.h"
#include "platform/uMessagePresenter.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"
#include "tour_fixtures.h"

namespace {

using fixtures::AddRound;
using fixtures::MakeTour;

// The presenter is declared before the scope that uses it. LastMessage gives an empty text when
// nothing has been shown, which lets a test expect "" for input that was accepted.
struct DialogRules : ::testing::Test {
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope{presenter};
  std::string LastMessage() const { return presenter.Shown.empty() ? "" : presenter.Shown.back().Text; }
};

// ---- Desk results ------------------------------------------------------------------------------

TEST_F(DialogRules, SetResultFromEitherRowAndAbortedGames) {
  TTour t = MakeTour({2000, 1900, 1800, 1700});
  AddRound(t, {{0, 1, rsNone}, {2, 3, rsNone}});
  // A result is always seen from white's side, whichever row was chosen: row 1 belongs to desk 0,
  // whose white player gets the win and whose black player the loss.
  EXPECT_TRUE(SetResult(t, {1}, rsWin)); // the black row
  EXPECT_EQ(t.Players[0].Entries[0].Result, rsWin);
  EXPECT_EQ(t.Players[1].Entries[0].Result, rsLoss);
  EXPECT_STREQ(ResultDeskTexts[t.Rounds[0].Desks[0].Result], "1 - 0");
  // An aborted game has no winner, so both players get the same result and, below, the same
  // AbortScore.
  SetResult(t, {2, 3}, rsAborted);
  EXPECT_EQ(t.Players[2].Entries[0].Result, rsAborted);
  EXPECT_EQ(t.Players[3].Entries[0].Result, rsAborted);
  t.Scores[AbortScore] = 3;
  t.Recompute(false);
  EXPECT_EQ(t.Players[2].Score, 3);
  EXPECT_EQ(t.Players[3].Score, 3);
  // Row 3 is the black row of desk 1, so the menu ticks the result of that desk.
  EXPECT_EQ(DeskMenuCheckedResult(&t, 3), rsAborted);
}

TEST_F(DialogRules, ExpectedResult) {
  // The forecast is not symmetric: white 200 points ahead is expected to win, white 200 behind to
  // draw, and white 400 behind to lose. Two players without a rating are expected to draw.
  struct Case {
    int white, black;
    TResult expected;
  } cases[] = {{2100, 1900, rsWin}, {1900, 2100, rsDraw}, {1700, 2100, rsLoss}, {0, 0, rsDraw}};
  for (const Case& c : cases) {
    TTour t = MakeTour({c.white, c.black});
    AddRound(t, {{0, 1, rsNone}});
    SetResult(t, {0}, ExpectedResultTag);
    EXPECT_EQ(t.Rounds[0].Desks[0].Result, c.expected) << c.white << " " << c.black;
    EXPECT_EQ(t.Players[1].Entries[0].Result, InverseResult(c.expected));
  }
  TTour lone = MakeTour({2000, 1000});
  AddRound(lone, {{0, -1, rsNone}});
  SetResult(lone, {0}, ExpectedResultTag);
  EXPECT_EQ(lone.Rounds[0].Desks[0].Result, rsNone); // no black player: skipped
  // A result chosen outright needs no second rating and is stored for the lone player too.
  SetResult(lone, {0}, rsWin);
  EXPECT_EQ(lone.Players[0].Entries[0].Result, rsWin);
}

TEST_F(DialogRules, SwapPlayersOncePerDesk) {
  TTour t = MakeTour({2000, 1900, 1800, 1700});
  AddRound(t, {{0, 1, rsWin}, {2, 3, rsDraw}});
  // Swapping once per row would exchange the players twice and change nothing. The result turns
  // with the seats, 1 - 0 into 0 - 1, so player 0 keeps the win but now has black.
  SwapPlayers(t, {0, 1}); // both rows of desk 1
  const TDesk& d = t.Rounds[0].Desks[0];
  EXPECT_EQ(d.White, 1);
  EXPECT_EQ(d.Black, 0);
  EXPECT_STREQ(ResultDeskTexts[d.Result], "0 - 1");
  EXPECT_EQ(t.Players[0].Entries[0], (TRoundEntry{1, -1, rsWin}));
  EXPECT_EQ(t.Players[1].Entries[0], (TRoundEntry{0, 1, rsLoss}));
  SwapPlayers(t, {3});
  EXPECT_EQ(t.Rounds[0].Desks[1].White, 3);
}

TEST_F(DialogRules, CommentsAndMenuState) {
  TTour t = MakeTour({2000, 1900, 1800, 1700});
  AddRound(t, {{0, 1, rsNone}, {2, 3, rsNone}});
  std::vector<int> asked;
  // Rows 0 and 1 share desk 0, so it is asked about once. The callback's answer tells whether to
  // keep the text: desk 1 answers false, and its changed text is thrown away.
  CommentDesks(t, {0, 1, 3}, [&](int desk, std::string& text) {
    asked.push_back(desk);
    text = "late " + std::to_string(desk);
    return desk == 0;
  });
  EXPECT_EQ(asked, (std::vector<int>{0, 1}));
  EXPECT_EQ(t.Rounds[0].Desks[0].Comment, "late 0");
  EXPECT_EQ(t.Rounds[0].Desks[1].Comment, "");
  // The rounds file could not give such a comment back.
  for (const char* cut : {"a\tb", "two\nlines"}) {
    EXPECT_FALSE(CommentDesks(t, {0}, [&](int, std::string& text) {
      text = cut;
      return true;
    }));
    EXPECT_EQ(t.Rounds[0].Desks[0].Comment, "late 0");
    EXPECT_EQ(LastMessage(), "'Comment' cannot contain tabs or line breaks.");
  }
  EXPECT_EQ(CommentCaption(2), "Desk 3 Comment");
  EXPECT_TRUE(DeskMenuEnabled(&t));
  EXPECT_FALSE(DeskMenuEnabled(&t, true)); // a pairing search runs
  // With -1 the tour shows the presentation instead of a round, so there are no desks for the menu
  // to act on.
  t.CurrentRound = -1;
  EXPECT_FALSE(DeskMenuEnabled(&t));
  EXPECT_FALSE(DeskMenuEnabled(nullptr));
  EXPECT_FALSE(SetResult(t, {0}, rsWin)); // nothing to set in the Presentation
}

// ---- Player dialog -----------------------------------------------------------------------------

double Day(int year, int month, int day) {
  double date = 0;
  TryEncodeDate(year, month, day, date);
  return date;
}

TPlayerFields Fields(std::string lot, std::string name, std::string date = "", std::string rating = "") {
  TPlayerFields f;
  f.Lot = std::move(lot);
  f.Name = std::move(name);
  f.Date = std::move(date);
  f.Rating = std::move(rating);
  return f;
}

TEST_F(DialogRules, PlayerAddOffersFirstFreeLotAndStoresTrimmed) {
  TTour t;
  // An index equal to the player count adds a player, a lower one edits that player.
  EXPECT_EQ(PlayerFieldsFor(t, 0).Lot, "1");
  EXPECT_EQ(PlayerDialogCaption(t, 0), "Add Player 1");
  TPlayerFields f = Fields("1", "  Anna \t", "", "");
  f.Club = " Club\r\n";
  f.Title = ftWGM;
  ASSERT_TRUE(PlayerButtonOK(t, 0, f));
  ASSERT_EQ(t.PlayerCount, 1);
  EXPECT_EQ(t.Players[0].Name, "Anna");
  EXPECT_EQ(t.Players[0].Club, "Club");
  // An empty rating field is accepted and stored as 0, the value of an unrated player.
  EXPECT_EQ(t.Players[0].Rating, 0);
  EXPECT_EQ(t.Players[0].Title, ftWGM);
  ASSERT_TRUE(PlayerButtonOK(t, 1, Fields("2", "Bert", "", "2100")));
  ASSERT_TRUE(PlayerButtonOK(t, 2, Fields("4", "Cyril")));
  // Lots 1, 2 and 4 are taken, so the gap at 3 is offered and not the number after the highest.
  EXPECT_EQ(PlayerFieldsFor(t, 3).Lot, "3");
  EXPECT_EQ(PlayerFieldsFor(t, 1).Rating, "2100");
  EXPECT_EQ(PlayerDialogCaption(t, 1), "Edit Player 2");
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(DialogRules, ClubFieldOffersEveryClubOnceInTheUsersCollation) {
  TTour t = MakeTour({1500, 1500, 1500, 1500, 1500});
  const char* clubs[] = {"zebra", "Šachy", "", "zebra", "Aljechin"};
  for (std::size_t i = 0; i < 5; ++i) t.Players[i].Club = clubs[i];
  // In this collation Š sorts among the S names; by bytes it would come after zebra. The setting
  // outlasts the test, which is why it is reset at the end.
  SetSortLocale("en_US");
  EXPECT_EQ(PlayerClubs(t), (std::vector<std::string>{"Aljechin", "Šachy", "zebra"}));
  SetSortLocale({});
}

TEST_F(DialogRules, ConfirmingUnchangedDialogsKeepsEveryDate) {
  // The formats are global and the loop replaces them for every locale, so they are put back at
  // the end for the tests that follow.
  const TLocaleFormats saved = LocaleFormats;
  for (const char* locale : {"en_US", "de_DE", "C"}) {
    ReadLocaleFormats(locale);
    // Birth dates of 1990, 1920, the year 1 and the year 9999.
    for (double born : {32874.0, 7431.0, -693593.0, 2958465.0}) {
      TTour t;
      ASSERT_TRUE(PlayerButtonOK(t, 0, Fields("1", "Anna")));
      t.Players[0].BornDate = born;
      // The stored date goes to text and back without an edit. A text without the century could
      // not tell 1920 from 2020, and the date would change just by confirming the dialog.
      const TPlayerFields shown = PlayerFieldsFor(t, 0);
      ASSERT_TRUE(PlayerButtonOK(t, 0, shown)) << locale << " " << shown.Date << " " << LastMessage();
      EXPECT_EQ(t.Players[0].BornDate, born) << locale << " " << shown.Date;
    }
    // A start before 1900 with a time of day: 1850-01-01 10:00.
    TTour t;
    double day = 0;
    ASSERT_TRUE(TryEncodeDate(1850, 1, 1, day));
    // Days before 30 December 1899 are negative, and the time of day counts away from zero there.
    // 1850-01-01 is -18260, so ten o'clock that day is 10/24 less, not more.
    t.StartTime = day - 10.0 / 24;
    ASSERT_EQ(DateTimeText(t.StartTime, 0, ofFile), "1850-01-01 10:00:00");
    ASSERT_EQ(TourOptionsButtonOk(t, TourOptionsFields(t)), toStored) << locale << " " << LastMessage();
    EXPECT_EQ(DateTimeText(t.StartTime, 0, ofFile), "1850-01-01 10:00:00") << locale;
  }
  LocaleFormats = saved;
}

TEST_F(DialogRules, PlayerChecksInOrder) {
  TTour t;
  ASSERT_TRUE(PlayerButtonOK(t, 0, Fields("1", "Anna")));
  ASSERT_TRUE(PlayerButtonOK(t, 1, Fields("2", "Bert")));
  ASSERT_TRUE(PlayerButtonOK(t, 2, Fields("3", "Cyril")));

  // Lot 9 is free, so nothing but the name can fail: spaces and tabs are trimmed first and leave
  // it empty.
  EXPECT_FALSE(PlayerButtonOK(t, 3, Fields("9", " \t ")));
  EXPECT_EQ(LastMessage(), "Missing player name.");
  EXPECT_FALSE(PlayerButtonOK(t, 3, Fields("9", "Anna"))); // same name, both without a date
  EXPECT_EQ(LastMessage(), "Duplicate player 'Anna'.");
  EXPECT_FALSE(PlayerButtonOK(t, 3, Fields("", "Dora"))); // empty lot: the target index, 3
  EXPECT_EQ(LastMessage(), "Duplicate lot 3.");
  // Both the lot and the name belong to player 0; the message shows which of the two checks comes
  // first.
  EXPECT_FALSE(PlayerButtonOK(t, 3, Fields("1", "Anna"))); // the lot is compared first
  EXPECT_EQ(LastMessage(), "Duplicate lot 1.");
  EXPECT_FALSE(PlayerButtonOK(t, 3, Fields("9", "Dora", "no date at all")));
  EXPECT_FALSE(LastMessage().empty());
  EXPECT_FALSE(PlayerButtonOK(t, 3, Fields("9", "Dora", "", "-5x")));
  EXPECT_EQ(t.PlayerCount, 3);
  // A typed number that is none says so in words, naming the field and the text.
  EXPECT_FALSE(PlayerButtonOK(t, 3, Fields("abc", "Dora")));
  EXPECT_EQ(LastMessage(), "Lot must be a whole number from 0 up; \"abc\" is none.");
  EXPECT_FALSE(PlayerButtonOK(t, 3, Fields("9", "Dora", "", "22OO")));
  EXPECT_EQ(LastMessage(), "Rating must be a whole number from 0 up; \"22OO\" is none.");
  EXPECT_EQ(t.PlayerCount, 3);

  EXPECT_TRUE(PlayerButtonOK(t, 3, Fields("9", "anna")));             // letter case makes another name
  // When a player is edited, the duplicate checks have to leave out that player's own record, or
  // no unchanged dialog could be confirmed.
  EXPECT_TRUE(PlayerButtonOK(t, 0, Fields("1", "Anna", "", "1500"))); // own lot is no duplicate
  EXPECT_EQ(t.Players[0].Rating, 1500);
}

TEST_F(DialogRules, PlayerBirthDatesSeparateNamesakesAndLatePlayersScoreTheChosenPoints) {
  TTour t;
  double date = 30000;
  std::string dateText = DateText(date, ofDisplay);
  ASSERT_TRUE(PlayerButtonOK(t, 0, Fields("1", "Anna", dateText)));
  EXPECT_EQ(t.Players[0].BornDate, date);
  // Name and birth date together identify a player: the same pair is refused, while the same name
  // without a date is accepted as somebody else.
  EXPECT_FALSE(PlayerButtonOK(t, 1, Fields("2", "Anna", dateText)));
  EXPECT_TRUE(PlayerButtonOK(t, 1, Fields("2", "Anna")));
  EXPECT_FALSE(MissedPointsOffered(t, 2));
  AddRound(t, {{0, 1, rsDraw}});
  AddRound(t, {{1, 0, rsDraw}});
  t.CurrentRound = -1;
  // Nothing for the missed rounds unless the arbiter chooses otherwise; the choice stays editable.
  EXPECT_TRUE(MissedPointsOffered(t, 2));
  // Player 0 was there from the first round and has nothing to make up for.
  EXPECT_FALSE(MissedPointsOffered(t, 0));
  ASSERT_TRUE(PlayerButtonOK(t, 2, Fields("3", "Late")));
  // The newcomer gets an entry for both existing rounds, so code that indexes Entries by round
  // stays in range.
  EXPECT_EQ(t.Players[2].Entries.size(), 2u);
  // Two missed rounds at 0, 5 or 10 tenths each.
  const std::pair<TMissedPoints, std::int32_t> choices[] = {{mpZero, 0}, {mpHalf, 10}, {mpFree, 20}};
  for (const auto& [missed, score] : choices) {
    TPlayerFields f = PlayerFieldsFor(t, 2);
    f.Missed = missed;
    ASSERT_TRUE(PlayerButtonOK(t, 2, f));
    EXPECT_EQ(PlayerFieldsFor(t, 2).Missed, missed);
    t.CurrentRound = 1;
    t.Recompute(false);
    EXPECT_EQ(t.Players[2].Score, score);
    t.CurrentRound = -1;
  }
  EXPECT_EQ(LateEntryOf(t, 2)->FirstRound, 2);
}

TEST_F(DialogRules, PlayerFideFieldsAreCheckedAndNamedInTheirWarnings) {
  TTour t;
  TPlayerFields f = Fields("1", "Anna");
  struct TCase {
    const char* Federation;
    const char* FideId;
    const char* Warning; // "" when stored
  };
  // Each row but the last breaks one rule: two letters, a digit among letters, a letter among
  // digits, twelve digits. The last shows that surrounding spaces are trimmed and the federation
  // is put in capitals.
  const TCase cases[] = {
      {"CZ", "", "Federation must be three letters."},
      {"C1Z", "", "Federation must be three letters."},
      {"", "12a4", "FIDE ID must be digits only, at most 11."},
      {"", "123456789012", "FIDE ID must be digits only, at most 11."},
      {" cze ", " 0305421 ", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Federation) + "|" + c.FideId);
    f.Federation = c.Federation;
    f.FideId = c.FideId;
    presenter.Shown.clear();
    // The first character of an empty warning is the terminating zero, so this expects success
    // exactly where no warning is listed.
    EXPECT_EQ(PlayerButtonOK(t, 0, f), *c.Warning == 0);
    EXPECT_EQ(LastMessage(), c.Warning);
    EXPECT_EQ(t.PlayerCount, *c.Warning == 0 ? 1 : 0) << "nothing stored on a warning";
  }
  // A reference into the player list, so the checks after the second confirmation read the edited
  // record.
  const TPlayer& anna = t.Players[0];
  EXPECT_EQ(anna.Federation, "CZE");
  EXPECT_EQ(anna.FideId, "0305421") << "kept as typed, leading zero and all";
  // The fields come back as the dialog shows them; emptied, they are no value.
  f = PlayerFieldsFor(t, 0);
  EXPECT_EQ(f.Federation, "CZE");
  f.Title = ftWCM;
  f.Sex = sxWoman;
  f.Federation = f.FideId = "";
  ASSERT_TRUE(PlayerButtonOK(t, 0, f));
  EXPECT_EQ(anna.Federation, "");
  EXPECT_EQ(anna.Title, ftWCM);
  EXPECT_EQ(anna.Sex, sxWoman);
  EXPECT_EQ(PlayerFieldText(anna, ciSex), "w");
  EXPECT_EQ(PlayerFieldText(anna, ciFIDETitle), "WCM");
}

TEST_F(DialogRules, ABirthDateKnownByItsYearOnly) {
  TTour t;
  ASSERT_TRUE(PlayerButtonOK(t, 0, Fields("1", "Anna", "2014")));
  // The year alone is stored as 1 January with this flag beside it; without the flag the date
  // could not be told from a real birthday on that day.
  EXPECT_TRUE(t.Players[0].BornYearOnly);
  EXPECT_DOUBLE_EQ(t.Players[0].BornDate, Day(2014, 1, 1));
  EXPECT_EQ(PlayerFieldsFor(t, 0).Date, "2014");
  EXPECT_EQ(BornDateText(t.Players[0], ofFile), "2014");
  // A namesake born on 1 January of that year is another player; one of the same year is not.
  EXPECT_TRUE(PlayerButtonOK(t, 1, Fields("2", "Anna", DateText(Day(2014, 1, 1), ofDisplay))));
  EXPECT_FALSE(t.Players[1].BornYearOnly);
  EXPECT_FALSE(PlayerButtonOK(t, 2, Fields("3", "Anna", " 2014 ")));
  EXPECT_EQ(LastMessage(), "Duplicate player 'Anna'.");
  // Not a year: three digits, a leading zero.
  double date = 0;
  for (const char* text : {"201", "0201", "2014-05"}) EXPECT_FALSE(YearOnlyDate(text, date)) << text;
}

TEST_F(DialogRules, CmAndWcmRankBelowTheOlderTitles) {
  // Equal in points and rating, players go by title: the order of the older seven is the one it
  // always was, with CM and WCM below them and above no title.
  TTour t;
  // Listed from lowest to highest, the exact reverse of the expected order, so players left in the
  // order they were added could not pass.
  const TFIDETitle titles[] = {ft, ftWCM, ftCM, ftWFM, ftFM, ftWIM, ftIM, ftWGM, ftGM};
  for (TFIDETitle title : titles) {
    TPlayer p;
    p.Name = FIDETitleNames[title];
    p.Title = title;
    p.Rating = 2000;
    t.AddPlayer(p);
  }
  const std::vector<std::int32_t> order = t.RankPlayers(true);
  std::vector<std::string> names;
  for (std::int32_t i : order) names.push_back(t.Players[static_cast<std::size_t>(i)].Name);
  EXPECT_EQ(names, (std::vector<std::string>{"GM", "WGM", "IM", "WIM", "FM", "WFM", "CM", "WCM", ""}));
}

// ---- Tournament options ------------------------------------------------------------------------

TEST_F(DialogRules, OptionsShowAndEnable) {
  TTour t;
  TTourOptionsFields f = TourOptionsFields(t);
  // The round shown is CurrentRound + 1: a new tour stands at -1 and shows 0, and index 2 of five
  // rounds below shows 3/5.
  EXPECT_EQ(f.RoundIndex + "/" + f.RoundCount, "0/0");
  EXPECT_EQ(f.Win, NumberToText(10, 1, ofDisplay));
  EXPECT_EQ(ScoreChoices().size(), 4u);
  EXPECT_EQ(ScoreChoices()[1], NumberToText(5, 1, ofDisplay));
  EXPECT_TRUE(PairingEnabled(ttSwiss));
  EXPECT_FALSE(MaxLosesEnabled(ttSwiss));
  EXPECT_FALSE(PairingEnabled(ttEvery));
  EXPECT_FALSE(MaxLosesEnabled(ttEvery));
  EXPECT_TRUE(MaxLosesEnabled(ttKnockOut));
  t.RoundCount = 5;
  t.CurrentRound = 2;
  f = TourOptionsFields(t);
  EXPECT_EQ(f.RoundIndex + "/" + f.RoundCount, "3/5");
  EXPECT_TRUE(RoundsEnabled(ttSwiss));
  EXPECT_TRUE(RoundsEnabled(ttKnockOut));
  EXPECT_FALSE(RoundsEnabled(ttEvery));
}

TEST_F(DialogRules, RoundsFromTheFieldUnlessPlanned) {
  // Without planned rounds: the rounds that leave one player with every game won (Swiss), times
  // the losses that eliminate (knock-out), the schedule (round robin); never fewer than played.
  struct TCase {
    TTourType Type;
    std::int32_t Players, MaxLoses, Played, Rounds;
  };
  // Swiss takes the smallest power of two that reaches the field: 8 players need 3 rounds, 9 need
  // 4, and 284 need 9 since 256 is too few. Sixteen knock-out players need 4 rounds, doubled when
  // two losses eliminate. In a round robin 7 players need 7 rounds because one sits out each time.
  // Five rounds already played outweigh the 3 worked out.
  const TCase cases[] = {{ttSwiss, 0, 1, 0, 0},     {ttSwiss, 1, 1, 0, 0},     {ttSwiss, 2, 1, 0, 1},
                         {ttSwiss, 7, 1, 0, 3},     {ttSwiss, 8, 1, 0, 3},     {ttSwiss, 9, 1, 0, 4},
                         {ttSwiss, 284, 1, 0, 9},   {ttSwiss, 7, 1, 5, 5},     {ttKnockOut, 16, 1, 0, 4},
                         {ttKnockOut, 16, 2, 0, 8}, {ttEvery, 7, 1, 0, 7},     {ttEvery, 8, 1, 0, 7}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Players) + " players, type " + std::to_string(c.Type));
    TTour t;
    t.TourType = c.Type;
    t.MaxLoses = static_cast<std::uint32_t>(c.MaxLoses);
    for (std::int32_t i = 0; i < c.Players; ++i) t.AddPlayer();
    t.RoundCount = c.Played;
    EXPECT_EQ(t.TotalRounds(), c.Rounds);
  }
  // The option: stored through the dialog, empty for the number from the field.
  TTour t = MakeTour({2000, 1990, 1980, 1970, 1960, 1950, 1940});
  TTourOptionsFields f = TourOptionsFields(t);
  EXPECT_EQ(f.Rounds, "");
  // Seven players give three rounds. This number comes separately from the empty Rounds text, so
  // confirming the dialog does not turn it into a plan.
  EXPECT_EQ(f.RoundsDefault, "3");
  f.Rounds = "9";
  ASSERT_EQ(TourOptionsButtonOk(t, f), toStored);
  EXPECT_EQ(t.PlannedRounds, 9);
  EXPECT_EQ(t.TotalRounds(), 9);
  EXPECT_EQ(TourOptionsFields(t).Rounds, "9");
  // Too large a number fails, and the plan of 9 stays as it was.
  f.Rounds = "1000";
  EXPECT_EQ(TourOptionsButtonOk(t, f), toFailed);
  EXPECT_EQ(t.PlannedRounds, 9);
  f.Rounds = "";
  ASSERT_EQ(TourOptionsButtonOk(t, f), toStored);
  EXPECT_EQ(t.TotalRounds(), 3);
  // A round robin has its schedule, whatever was planned.
  t.PlannedRounds = 4;
  t.TourType = ttEvery;
  EXPECT_EQ(t.TotalRounds(), 7);
  EXPECT_EQ(TourOptionsFields(t).Rounds, "");
}

TEST_F(DialogRules, OptionsGameTypeRefusalAndStoring) {
  TTour t = MakeTour({2000, 1900}, ttSwiss);
  AddRound(t, {{0, 1, rsWin}});
  TTourOptionsFields f = TourOptionsFields(t);
  // Once a round exists, a Swiss cannot become a round robin. The type is checked before anything
  // is stored, so the new title is dropped as well. Changing between Swiss and knock-out is still
  // allowed, as the next steps show.
  f.TourType = ttEvery;
  f.Title = "changed";
  EXPECT_EQ(TourOptionsButtonOk(t, f), toRefused);
  EXPECT_EQ(LastMessage(), "Game type can not be changed.");
  EXPECT_EQ(t.Name, "");
  f.TourType = ttKnockOut;
  f.MaxLoses = "2";
  // Set apart from WinScore on purpose: the dialog has one field for a win and writes it to both
  // scores, so 7 has to become 15.
  t.Scores[WinCScore] = 7;
  f.Win = "1.5";
  f.Lose = "0.5";
  EXPECT_EQ(TourOptionsButtonOk(t, f), toStored);
  EXPECT_EQ(t.Name, "changed");
  EXPECT_EQ(t.TourType, ttKnockOut);
  EXPECT_EQ(t.MaxLoses, 2u);
  EXPECT_EQ(t.Scores[WinScore], 15);
  EXPECT_EQ(t.Scores[WinCScore], 15);
  EXPECT_EQ(t.Scores[LoseCScore], 5);
  f.TourType = ttSwiss;
  EXPECT_EQ(TourOptionsButtonOk(t, f), toStored);

  TTour fresh;
  TTourOptionsFields g = TourOptionsFields(fresh);
  g.TourType = ttSwiss;
  g.Draw = "";
  EXPECT_EQ(TourOptionsButtonOk(fresh, g), toStored);
  EXPECT_EQ(fresh.TourType, ttSwiss);
  EXPECT_EQ(fresh.Scores[DrawScore], 5); // empty text: the default
}

TEST_F(DialogRules, TheDutchSystemsOptionsAreSetBeforeTheFirstRound) {
  // The options are open for a Swiss with the Dutch system and no rounds; each of the other rows
  // changes one of these conditions.
  struct {
    TTourType type;
    TPairingType pairing;
    std::int32_t rounds;
    bool enabled;
  } states[] = {{ttSwiss, ptDutch, 0, true},  {ttSwiss, ptDutch, 1, false}, {ttSwiss, ptFIDE, 0, false},
                {ttKnockOut, ptDutch, 0, false}, {ttEvery, ptDutch, 0, false}};
  for (const auto& c : states) EXPECT_EQ(DutchOptionsEnabled(c.type, c.pairing, c.rounds), c.enabled) << c.type << c.pairing;

  TTour t = MakeTour({2000, 1900}, ttSwiss);
  TTourOptionsFields f = TourOptionsFields(t);
  EXPECT_EQ(f.FirstColour, fcWhite);
  EXPECT_FALSE(f.Accelerated);
  f.PairingType = ptDutch;
  f.FirstColour = fcDrawn;
  f.Accelerated = true;
  // The field takes a sum as well as a plain number, and the total comes back as "3".
  f.AcceleratedRounds = "2+1";
  t.DrawnColour = fcBlack; // a draw of an earlier first round is made again
  ASSERT_EQ(TourOptionsButtonOk(t, f), toStored);
  EXPECT_EQ(t.PairingType, ptDutch);
  EXPECT_EQ(t.FirstColour, fcDrawn);
  EXPECT_EQ(t.DrawnColour, fcDrawn);
  EXPECT_EQ(t.AcceleratedRounds, 3);
  f = TourOptionsFields(t);
  EXPECT_TRUE(f.Accelerated);
  EXPECT_EQ(f.AcceleratedRounds, "3");
  // The text still says 3, but with the box cleared 0 is stored.
  f.Accelerated = false;
  ASSERT_EQ(TourOptionsButtonOk(t, f), toStored);
  EXPECT_EQ(t.AcceleratedRounds, 0);

  // With rounds they stay: a change is refused, the rest of the dialog still stores.
  AddRound(t, {{0, 1, rsWin}});
  f = TourOptionsFields(t);
  f.FirstColour = fcBlack;
  EXPECT_EQ(TourOptionsButtonOk(t, f), toRefused);
  EXPECT_EQ(LastMessage(), "The first colour and the acceleration can not be changed once rounds exist.");
  // The fields are read again to drop the refused colour; unchanged, the locked options do not
  // keep the new title from being stored.
  f = TourOptionsFields(t);
  f.Title = "Renamed";
  EXPECT_EQ(TourOptionsButtonOk(t, f), toStored);
  EXPECT_EQ(t.FirstColour, fcDrawn);

  // A tournament paired by another method first takes, with the Dutch system, the first colour
  // its round 1 shows (pairing number 1 had black, an even one white).
  for (const auto& [white, black, colour] : {std::tuple{1, 0, fcBlack}, std::tuple{0, 1, fcWhite}}) {
    TTour other = MakeTour({2000, 1900, 1800, 1700}, ttSwiss, ptFIDE);
    for (std::int32_t i = 0; i < 4; ++i) other.Players[static_cast<std::size_t>(i)].Lot = i + 1;
    // In the first case the desks are 1-0 and 3-2, so the first player has black and black is
    // taken as the first colour; the second case turns both desks round.
    AddRound(other, {{white, black, rsDraw}, {2 + white, 2 + black, rsDraw}});
    TTourOptionsFields g = TourOptionsFields(other);
    g.PairingType = ptDutch;
    ASSERT_EQ(TourOptionsButtonOk(other, g), toStored);
    EXPECT_EQ(other.FirstColour, colour);
  }
}

TEST_F(DialogRules, PointsAreBoundWhereTheyAreEntered) {
  TTour t;
  TTourOptionsFields f = TourOptionsFields(t);
  f.Win = "100";
  f.Free = "MAX";
  ASSERT_EQ(TourOptionsButtonOk(t, f), toStored);
  EXPECT_EQ(t.Scores[WinScore], MaxResultPoints);
  EXPECT_EQ(t.Scores[FreeRoundScore], MaxResultPoints);
  // In tenths 214748364.7 is 2147483647, the largest signed 32-bit value, and 100.1 is the first
  // step past the limit. Each has to be reported as out of range, with the earlier 100 kept.
  for (const char* points : {"30000000", "214748364.7", "100.1"}) {
    f.Win = points;
    EXPECT_EQ(TourOptionsButtonOk(t, f), toFailed) << points;
    EXPECT_NE(LastMessage().find("out of range 0..100"), std::string::npos) << LastMessage();
    EXPECT_EQ(t.Scores[WinScore], MaxResultPoints);
  }
}

TEST_F(DialogRules, OptionsInputErrorKeepsEarlierValues) {
  TTour t;
  TTourOptionsFields f = TourOptionsFields(t);
  f.Title = "Open";
  f.MaxLoses = "3";
  // The fields are stored one after another up to the first that cannot be read, so title and
  // losses are already changed when this one fails. That is how toFailed differs from toRefused,
  // which stores nothing.
  f.Win = "two points";
  EXPECT_EQ(TourOptionsButtonOk(t, f), toFailed);
  EXPECT_FALSE(LastMessage().empty());
  EXPECT_EQ(t.Name, "Open");
  EXPECT_EQ(t.MaxLoses, 3u);
  EXPECT_EQ(t.Scores[WinScore], 10);
}

TEST_F(DialogRules, OptionsRefuseLineBreaksInTitleAndSite) {
  TTour t;
  for (const auto& [title, site, field] :
       {std::tuple{"Spring\nOpen", "", "Title"}, {"Open", "Brno\r", "Site"}}) {
    TTourOptionsFields f = TourOptionsFields(t);
    f.Title = title;
    f.Site = site;
    // A valid change next to the bad text: had the refusal come after storing began, the win would
    // no longer be 10.
    f.Win = "3";
    EXPECT_EQ(TourOptionsButtonOk(t, f), toRefused);
    EXPECT_EQ(LastMessage(), "'" + std::string(field) + "' cannot contain line breaks.");
    EXPECT_EQ(t.Name, "");
    EXPECT_EQ(t.Scores[WinScore], 10); // nothing stored
  }
}

} // namespace
