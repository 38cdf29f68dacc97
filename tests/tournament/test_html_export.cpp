// The HTML export: escaping, the text conversion, each fragment and the order of the placeholders,
// over one or several open tournaments.

#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <memory>
#include <regex>

#include "TournamentFixture.h"
#include "platform/uProjectInfo.h"
#include "platform/uShellServices.h"
#include "storage/uFiles.h"
#include "text/uOutputFormat.h"
#include "tournament/uHtmlExport.h"
#include "tournament/uTournamentFiles.h"

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Open documents held by the test; document 0 is the active one unless chosen otherwise.
class TDocs : public TTournamentDocuments {
public:
  TTour& Add(const std::string& fileName) {
    Names.push_back(fileName);
    Tours.push_back(std::make_unique<TTour>());
    return *Tours.back();
  }
  std::int32_t Count() const override { return static_cast<std::int32_t>(Tours.size()); }
  std::int32_t ActiveIndex() const override { return Active; }
  void SetActive(std::int32_t index) override { Active = index; }
  std::string FileName(std::int32_t index) const override { return Names[static_cast<std::size_t>(index)]; }
  std::int32_t FindItem(const std::string&) const override { return -1; }
  TTour* Tour(std::int32_t index) override {
    return index >= 0 && index < Count() ? Tours[static_cast<std::size_t>(index)].get() : nullptr;
  }
  void Changed() override {}
  std::vector<std::string> Names;
  std::vector<std::unique_ptr<TTour>> Tours;
  std::int32_t Active = 0;
  // Every open tournament, in order, as the "all" placeholders put them side by side.
  std::vector<const TTour*> All() const {
    std::vector<const TTour*> tours;
    for (const auto& t : Tours) tours.push_back(t.get());
    return tours;
  }
};

void AddPlayers(TTour& t, std::initializer_list<const char*> names, std::int32_t rating = 2000) {
  for (const char* name : names) {
    TPlayer p;
    p.Name = name;
    p.Rating = rating;
    rating -= 50;
    p.Lot = t.PlayerCount + 1;
    t.AddPlayer(p);
  }
}

void AddRound(TTour& t, std::vector<TDesk> desks) {
  const auto count = static_cast<std::int32_t>(desks.size());
  t.Rounds.push_back({std::move(desks), count});
  ++t.RoundCount;
  DeriveRoundEntries(t);
}

} // namespace

TEST(HtmlExport, EscapingIsOnePass) {
  EXPECT_EQ(HtmlEscape("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&#039;");
  EXPECT_EQ(HtmlEscape("&lt;"), "&amp;lt;");
  EXPECT_EQ(HtmlEscape(""), "&nbsp;");
}

TEST(HtmlExport, TextConversion) {
  EXPECT_EQ(TextToHtml("two\twords\r\n\r\nword\r\n"),
            "<table><tr><td>two</td><td>words</td></tr><tr><td colspan=\"2\"><hr /></td></tr></table><p>word</p>");
  EXPECT_EQ(TextToHtml("a\n\nb\rc"), "<p>a</p><br /><p>b</p><p>c</p>");
  EXPECT_EQ(TextToHtml("Results\tdocs/final.htm\nLogo\t<img src=\"a/b.png\">\nWin\tC:\\web\\x.html"),
            "<table><tr><td>Results</td><td><a href=\"docs/final.htm\">final.htm</a></td></tr>"
            "<tr><td>Logo</td><td><img src=\"a/b.png\"></td></tr>"
            "<tr><td>Win</td><td><a href=\"C:\\web\\x.html\">x.html</a></td></tr></table>");
  EXPECT_EQ(TextToHtml(""), "");
}

TEST(HtmlExport, PlayerListsOfOneDocument) {
  TDocs docs;
  TTour& t = docs.Add("/x/a.tin");
  AddPlayers(t, {"Zeta", "Alpha <A>", "Mu"});
  t.Players[1].Club = "K&K";
  t.Players[1].Lot = 7;
  const std::string page = FillHtmlTemplate(docs, "[%players1%][%playerssortedbylot%]<table>%players%</table>");
  const std::string list = HtmlPlayerListHeader() + HtmlPlayerRow(t.Players[0], 1) + HtmlPlayerRow(t.Players[1], 2) +
                           HtmlPlayerRow(t.Players[2], 3) + "</table>";
  EXPECT_EQ(page, "[" + list + "][" + list + "]<table>" + HtmlPlayerRow(t.Players[1], 1) +
                      HtmlPlayerRow(t.Players[2], 2) + HtmlPlayerRow(t.Players[0], 3) + "</table>");
  // The lot column shows the player's lot; the row number only chooses the row's class.
  EXPECT_EQ(HtmlPlayerRow(t.Players[1], 2),
            "<tr class=\"odd\"><td align=\"center\">7</td><td align=\"left\">Alpha &lt;A&gt;</td>"
            "<td align=\"right\"></td><td align=\"left\">K&amp;K</td><td align=\"right\">1950</td></tr>");
  EXPECT_EQ(HtmlPlayerListHeader(), "<table border=\"1\"><thead><tr><td>Lot</td><td>Player Name</td><td>Born "
                                    "Date</td><td>Club</td><td>Rating</td></tr></thead>");

  // A list gets a federation and a FIDE ID column once a player of it has one; the rows of
  // %players% go under the template's own header and never do. A year alone stays a year.
  t.Players[0].Federation = "CZE";
  t.Players[2].FideId = "305421";
  t.Players[2].BornDate = 41640; // 1 January 2014
  t.Players[2].BornYearOnly = true;
  const THtmlPlayerColumns both{true, true};
  const std::string fide = FillHtmlTemplate(docs, "[%players1%]<table>%players%</table>");
  EXPECT_EQ(fide, "[" + HtmlPlayerListHeader(both) + HtmlPlayerRow(t.Players[0], 1, both) +
                      HtmlPlayerRow(t.Players[1], 2, both) + HtmlPlayerRow(t.Players[2], 3, both) + "</table>]<table>" +
                      HtmlPlayerRow(t.Players[1], 1) + HtmlPlayerRow(t.Players[2], 2) + HtmlPlayerRow(t.Players[0], 3) +
                      "</table>");
  EXPECT_THAT(HtmlPlayerListHeader(both), HasSubstr("<td>Rating</td><td>Federation</td><td>FIDE ID</td></tr>"));
  EXPECT_THAT(HtmlPlayerRow(t.Players[2], 3, both),
              HasSubstr("<td align=\"right\">2014</td><td align=\"left\">&nbsp;</td><td align=\"right\">1900</td>"
                        "<td align=\"center\">&nbsp;</td><td align=\"right\">305421</td></tr>"));
}

TEST_F(TournamentTest, UserTextsAreEscapedAndNeverExpanded) {
  TDocs docs;
  TTour& t = docs.Add(Work() + "a.tin");
  t.Name = "Open %site% & <i>Co</i>";
  t.Site = "<script>alert('x')</script>";
  t.StartTime = 46095; // 2026-03-14
  AddPlayers(t, {"%title%%players1%"});
  AddRound(t, {TDesk{0, -1, rsFree, "%rounds%"}});
  t.RoundDescriptions = {"<b>%title%</b>"};
  Put(Work() + "a.txt", "See %players%");
  t.Recompute(false);
  EXPECT_EQ(FillHtmlTemplate(docs, "%title%|%site%|%date%|%year%|%avgelo%|%txt%"),
            "Open %site% &amp; "
            "&lt;i&gt;Co&lt;/i&gt;|&lt;script&gt;alert(&#039;x&#039;)&lt;/script&gt;|2026-03-14|2026|"
            "2000|<p>See %players%</p>");
  // Names, comments and descriptions that look like placeholders stay as they are: the page grows
  // with the template, not with what the texts name.
  const std::string lists = FillHtmlTemplate(docs, "%players1%%rounds%%lastround%");
  EXPECT_THAT(lists, HasSubstr("<td align=\"left\">%title%%players1%</td>"));
  EXPECT_THAT(lists, HasSubstr("<td><i>%rounds%</i></td>"));
  EXPECT_THAT(lists, HasSubstr("<td><i>&lt;b&gt;%title%&lt;/b&gt;</i></td>"));
  EXPECT_EQ(lists.find("Open"), std::string::npos);
  // A "%" that opens no placeholder is text, and the next one still counts.
  EXPECT_EQ(FillHtmlTemplate(docs, "100% %year% %x% %%year%%"), "100% 2026 %x% %2026%");
  t.StartTime = 0;
  t.Players[0].Rating = 0;
  t.Recompute(false);
  // No start, no rating and no site leave their texts empty for the page to leave out.
  t.Site.clear();
  EXPECT_EQ(FillHtmlTemplate(docs, "[%site%|%date%|%year%|%avgelo%]"), "[|||]");
  EXPECT_EQ(FillHtmlTemplate(docs, "no placeholders %x%"), "no placeholders %x%");
}

TEST(HtmlExport, CreditLineLinksOnlyToARealAddress) {
  for (auto [address, real] : {std::pair{"https://zendrik.example.org/", false},
                               {"http://example.com", false},
                               {"https://x.invalid/a", false},
                               {"http://localhost:8080/", false},
                               {"", false},
                               {"zendrik.org", false},
                               {"https://zendrik.org/", true},
                               {"https://www.examples.org/", true},
                               {"HTTPS://Chess.Example.ORG./", false}})
    EXPECT_EQ(IsPublicWebAddress(address), real) << address;
  const std::string credit = HtmlCreditLine();
  EXPECT_THAT(credit, AllOf(StartsWith("<div align=\"right\"><small>"), HasSubstr("Generated by Zendrik "),
                            EndsWith("</small></div>")));
  EXPECT_EQ(credit.find("<a href") != std::string::npos, IsPublicWebAddress(WebAddress));
}

TEST(HtmlExport, ResultsTableColumnsAndSilverCells) {
  TTour t;
  AddPlayers(t, {"A", "B", "C"});
  t.TourType = ttSwiss;
  AddRound(t, {TDesk{0, 1, rsWin, ""}, TDesk{2, -1, rsFree, ""}});
  t.Recompute(true);
  const std::string swiss = HtmlResultsTable(t, false);
  EXPECT_THAT(swiss, HasSubstr("<td width=\"30\">Buch.</td>"));
  EXPECT_THAT(swiss, Not(HasSubstr("&Oslash;")));
  // Row A: its performance under the "Performance" heading, itself disabled, 1 against B, nothing
  // against C; A and C share the score, B is alone.
  const std::string performanceA = std::to_string(t.Players[0].Performance);
  ASSERT_NE(t.Players[0].Performance, t.Players[0].Rating);
  EXPECT_THAT(swiss, HasSubstr("<td width=\"40\">Performance</td>"));
  EXPECT_THAT(swiss,
              HasSubstr("<td align=\"left\">A</td><td>" + performanceA +
                        "</td><td class=\"disabledcell\">x</td><td>1</td><td>&nbsp;</td><td>1</td><td>"));
  EXPECT_THAT(swiss, HasSubstr("<td align=\"left\">B</td><td>" + std::to_string(t.Players[1].Performance) +
                               "</td><td>0</td><td class=\"disabledcell\">x</td><td>&nbsp;</td><td>0</td><td "
                               "class=\"silvercell\">"));
  t.TourType = ttEvery;
  const std::string robin = HtmlResultsTable(t, true);
  EXPECT_THAT(robin, Not(HasSubstr("Buch.")));
  // The average over the table is the average rating, and says so.
  EXPECT_THAT(robin, StartsWith("&Oslash; Rating 1950<br /><br /><table border=\"1\">"));
}

TEST(HtmlExport, CrossTableCells) {
  TTour t;
  t.TourType = ttSwiss;
  AddPlayers(t, {"A", "B", "C", "D"});
  AddRound(t, {TDesk{0, 1, rsWin, ""}, TDesk{2, 3, rsDraw, ""}});
  AddRound(t, {TDesk{0, 2, rsNone, ""}});
  t.Recompute(true);
  const std::string cross = HtmlCrossTable(t);
  // B lost with black to A; A is ranked first.
  const std::string rankA = std::to_string(t.Players[0].Rank + 1);
  EXPECT_THAT(cross, HasSubstr("<td><strong>" + rankA + "-</strong></td>"));
  // B sat at no desk in round 2; A's game in round 2 has no result yet.
  EXPECT_THAT(cross, HasSubstr("<td class=\"emptycell\">F</td>"));
  const std::string rankC = std::to_string(t.Players[2].Rank + 1);
  EXPECT_THAT(cross, HasSubstr("<td class=\"emptycell\">" + rankC + "</td>"));
  EXPECT_THAT(cross, HasSubstr("<td width=\"24\">Opponent Rating</td>"));
}

TEST(HtmlExport, RoundsSideBySide) {
  TDocs docs;
  TTour& a = docs.Add("/x/a.tin");
  TTour& b = docs.Add("/x/b.tin");
  AddPlayers(a, {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"});
  AddPlayers(b, {"B1", "B2", "B3", "B4"});
  AddRound(a, {TDesk{0, 1, rsWin, ""}});
  AddRound(a, {TDesk{0, 1, rsDraw, ""}, TDesk{2, 3, rsNone, ""}, TDesk{4, 5, rsLoss, ""}, TDesk{6, -1, rsFree, "bye"}});
  AddRound(b, {TDesk{0, 1, rsWin, ""}});
  AddRound(b, {TDesk{0, 2, rsWin, ""}, TDesk{1, 3, rsNone, ""}});
  const std::vector<const TTour*> both{&a, &b};
  const std::string round2 = HtmlRoundDesks(both, 2);
  EXPECT_EQ(std::count(round2.begin(), round2.end(), '\n'), 0);
  std::size_t rows = 0;
  for (std::size_t p = round2.find("<tr"); p != std::string::npos; p = round2.find("<tr", p + 1)) ++rows;
  EXPECT_EQ(rows, 4u);
  EXPECT_THAT(round2, HasSubstr("<tr class=\"odd\"><td align=\"right\">A7</td><td align=\"center\">"));
  EXPECT_THAT(round2, EndsWith("<td>&nbsp;</td><td align=\"right\">&nbsp;</td><td align=\"center\">&nbsp;</td>"
                               "<td>&nbsp;</td></tr>"));
  // A round that no document has still gives one empty row.
  EXPECT_EQ(HtmlRoundDesks(both, 5), "<tr class=\"even\"><td align=\"right\">&nbsp;</td><td align=\"center\">&nbsp;"
                                     "</td><td>&nbsp;</td><td align=\"right\">&nbsp;</td><td align=\"center\">&nbsp;"
                                     "</td><td>&nbsp;</td></tr>");
  // The round placeholders stop at the first missing number.
  EXPECT_THAT(FillHtmlTemplate(docs, "%round1%%round3%"), EndsWith("%round3%"));

  const std::string all = HtmlAllRounds(both);
  EXPECT_THAT(all, HasSubstr("<td><i>bye</i></td>"));
  EXPECT_THAT(all, HasSubstr("<td align=\"center\">4</td><td align=\"right\">A7</td>"));
  EXPECT_THAT(all, HasSubstr("2. round</td>"));
  EXPECT_THAT(all, EndsWith("<tr><td colspan=\"5\" align=\"center\"><hr /></td></tr></table>"));
}

TEST_F(TournamentTest, ExportWritesThePageAndOpensIt) {
  TRecordingShellServices shell;
  SetShellServices(&shell);
  TDocs docs;
  TTour& t = docs.Add(Work() + "Cup.tin");
  t.Name = "Cup";
  AddPlayers(t, {"A", "B"});
  t.CurrentRound = -1;

  // No template: nothing written, nothing opened.
  Presenter.DefaultAnswer.Button = -1;
  EXPECT_FALSE(ExportToHtml(docs));
  EXPECT_FALSE(FileExistsEx(Work() + "Cup.html"));
  Put(Work() + "Template.html", "");
  EXPECT_FALSE(ExportToHtml(docs));
  EXPECT_TRUE(shell.Opened.empty());

  Put(Work() + "Template.html", "<body>%title%</body>\n%txt%");
  Put(Work() + "Cup.txt", "Prize\t100\n");
  ASSERT_TRUE(ExportToHtml(docs));
  EXPECT_EQ(Slurp(Work() + "Cup.html"), "\xEF\xBB\xBF<body>Cup</body>\n<table><tr><td>Prize</td><td>100</td></tr></table>");
  ASSERT_EQ(shell.Opened.size(), 1u);
  EXPECT_EQ(shell.Opened[0], Work() + "Cup.html");
  SetShellServices(nullptr);
}

TEST_F(TournamentTest, ShippedSampleLoadsQuietlyAndFillsTheShippedTemplate) {
  const std::string shipped = std::string(ZENDRIK_TEST_DATA_DIR) + "/../../data/";
  for (const char* ext : {"tin", "tpl", "tro", "trd", "txt"})
    std::filesystem::copy_file(shipped + "Sample/Sample." + ext, Work() + "Sample." + ext);
  std::filesystem::copy_file(shipped + "Template.html", Work() + "Template.html");
  ASSERT_TRUE(LoadTournament(Work() + "Sample.tin"));
  EXPECT_TRUE(Presenter.Shown.empty()) << ShownTexts().front();
  const TTour& t = *ActiveTour;
  EXPECT_EQ(t.TourType, ttSwiss);
  EXPECT_GE(t.PlayerCount, 12);
  EXPECT_GE(t.RoundCount, 3);
  // Every result code appears somewhere, and some desk has a comment.
  std::array<bool, ResultCount> seen{};
  bool comment = false;
  for (const TRound& round : t.Rounds)
    for (const TDesk& desk : round.Desks) {
      seen[desk.Result] = true;
      comment = comment || !desk.Comment.empty();
    }
  for (int code = 0; code < ResultCount; ++code) EXPECT_TRUE(seen[static_cast<std::size_t>(code)]) << code;
  EXPECT_TRUE(comment);

  TRecordingShellServices shell;
  SetShellServices(&shell);
  TDocs docs;
  docs.Names.push_back(Work() + "Sample.tin");
  docs.Tours.push_back(TakeActiveTour());
  ASSERT_TRUE(ExportToHtml(docs));
  SetShellServices(nullptr);
  const std::string page = Slurp(Work() + "Sample.html");
  const std::string shippedTemplate = Slurp(Work() + "Template.html");
  // Every placeholder of the shipped template is one the export knows.
  const std::regex placeholder("%[a-z0-9]+%");
  EXPECT_TRUE(std::regex_search(shippedTemplate, placeholder));
  std::smatch left;
  EXPECT_FALSE(std::regex_search(page, left, placeholder)) << left.str();
  for (const char* style : {"even", "odd", "silvercell", "emptycell", "disabledcell"})
    EXPECT_THAT(shippedTemplate, HasSubstr(std::string(".") + style));
  EXPECT_THAT(page, HasSubstr("Zendrik Sample Open"));
  // The newest round's desks come before the standings, and the standings before the long lists;
  // every round is listed once, newest first, and no link leads nowhere.
  const TTour& shown = *docs.Tours[0];
  const std::size_t current = page.find("<section id=\"current\">\n<h2>Round " + std::to_string(shown.RoundCount));
  const std::size_t standings = page.find("<h2>Standings</h2>");
  const std::size_t rounds = page.find("<h2>All rounds</h2>");
  ASSERT_NE(current, std::string::npos);
  EXPECT_LT(current, standings);
  EXPECT_LT(standings, rounds);
  std::size_t previous = rounds;
  for (std::int32_t r = shown.RoundCount; r >= 1; --r) {
    const std::size_t at = page.find("id=\"round" + std::to_string(r) + "\"");
    EXPECT_GT(at, previous) << r;
    previous = at;
  }
  EXPECT_EQ(page.find("id=\"round" + std::to_string(shown.RoundCount + 1) + "\""), std::string::npos);
  // A field this small has its table of every player against every player.
  EXPECT_THAT(page, AllOf(HasSubstr("<section id=\"results\">"), HasSubstr("href=\"#results\"")));
  EXPECT_THAT(page, HasSubstr("<b>Bold</b>: played with black"));
  EXPECT_THAT(page, Not(HasSubstr(".example.")));
}

TEST_F(TournamentTest, ExportFallsBackToTheShippedTemplate) {
  TRecordingShellServices shell;
  SetShellServices(&shell);
  std::filesystem::create_directories(Work() + "cup");
  TDocs docs;
  TTour& t = docs.Add(Work() + "cup/Cup.tin");
  t.Name = "Cup";
  AddPlayers(t, {"A", "B"});
  t.CurrentRound = -1;
  // WorkDir (the program's folder) holds the shipped template.
  Put(WorkDir() + "Template.html", "shipped %title%");
  ASSERT_TRUE(ExportToHtml(docs));
  EXPECT_EQ(Slurp(Work() + "cup/Cup.html"), "\xEF\xBB\xBFshipped Cup");
  // The tournament's own template wins.
  Put(Work() + "cup/Template.html", "own %title%");
  ASSERT_TRUE(ExportToHtml(docs));
  EXPECT_EQ(Slurp(Work() + "cup/Cup.html"), "\xEF\xBB\xBFown Cup");
  EXPECT_TRUE(Presenter.Shown.empty());
  SetShellServices(nullptr);
}

TEST(HtmlExport, LastRoundTableAndLargeScores) {
  TDocs docs;
  TTour& t = docs.Add("/x/a.tin");
  AddPlayers(t, {"A", "B", "C"});
  const std::vector<const TTour*> own{&t};
  EXPECT_EQ(HtmlLastRound(own, t), "");
  AddRound(t, {TDesk{0, 1, rsWin, ""}, TDesk{2, -1, rsFree, ""}});
  AddRound(t, {TDesk{2, 0, rsDraw, "long game"}, TDesk{1, -1, rsFree, ""}});
  t.RoundDescriptions = {"", "Final <b>"};
  const std::string last = HtmlLastRound(own, t);
  EXPECT_THAT(
      last, StartsWith("<table class=\"desks\"><caption>2. round &ndash; Final &lt;b&gt;</caption><thead>"));
  EXPECT_THAT(last, HasSubstr("<td align=\"center\">1</td><td align=\"right\">C</td><td align=\"center\">"
                              "&frac12;&nbsp;-&nbsp;&frac12;</td><td>A</td><td><i>long game</i></td>"));
  EXPECT_THAT(last, EndsWith("</table>"));
  EXPECT_EQ(FillHtmlTemplate(docs, "%lastround%"), last);

  // A score in tenths times ten passes 2^31: the page still prints it.
  t.Players[0].Score = 300000000;
  t.StandingsOrder.clear();
  EXPECT_THAT(HtmlCrossTable(t), HasSubstr("<td>" + NumberToText(30000000, 0, ofDisplay) + "</td>"));
}

// Two open tournaments, the second active: its page shows it alone wherever the template names no
// other document, also through the shipped template; numbers and the "all" forms reach the others.
TEST_F(TournamentTest, ThePageShowsItsOwnTournament) {
  TDocs docs;
  TTour& a = docs.Add(Work() + "a.tin");
  TTour& b = docs.Add(Work() + "b.tin");
  a.Name = "First Open";
  b.Name = "Second Open";
  a.TourType = b.TourType = ttSwiss;
  AddPlayers(a, {"Anna", "Arno", "Alma"});
  AddPlayers(b, {"Bert", "Bea"});
  AddRound(a, {TDesk{0, 1, rsWin, "first comment"}, TDesk{2, -1, rsFree, ""}});
  AddRound(b, {TDesk{1, 0, rsDraw, ""}});
  docs.Active = 1;
  const std::string shipped = Slurp(std::string(ZENDRIK_TEST_DATA_DIR) + "/../../data/Template.html");
  for (const std::string& page :
       {FillHtmlTemplate(docs, "%title%%players%%playerssortedbylot%%cross%%results%%round1%%rounds%%lastround%"),
        FillHtmlTemplate(docs, shipped)}) {
    for (const char* name : {"Second Open", "Bert", "Bea"}) EXPECT_THAT(page, HasSubstr(name));
    for (const char* name : {"First Open", "Anna", "Arno", "Alma", "first comment"})
      EXPECT_THAT(page, Not(HasSubstr(name)));
    // The page's results table needs no average line: the page says whose it is.
    EXPECT_THAT(page, Not(HasSubstr("&Oslash;")));
  }
  for (const char* placeholder : {"%players1%", "%cross1%", "%results1%"})
    EXPECT_THAT(FillHtmlTemplate(docs, placeholder), AllOf(HasSubstr("Anna"), Not(HasSubstr("Bea"))))
        << placeholder;
  for (const char* placeholder :
       {"%allplayers%", "%allplayerssortedbylot%", "%allround1%", "%allrounds%", "%alllastround%"})
    EXPECT_THAT(FillHtmlTemplate(docs, placeholder), AllOf(HasSubstr("Anna"), HasSubstr("Bea"))) << placeholder;
  // The round placeholders of each prefix end at their own first missing number.
  EXPECT_EQ(FillHtmlTemplate(docs, "%round2%%allround1%%allround3%"),
            "%round2%" + HtmlRoundDesks(docs.All(), 1) + "%allround3%");
}

// The blocks of the template: a part kept or left out by the size of the field, and a part repeated
// for the rounds, with the round's own placeholders.
TEST(HtmlExport, TemplateBlocks) {
  TDocs docs;
  TTour& t = docs.Add("/x/a.tin");
  AddPlayers(t, {"A", "B", "C"});
  AddRound(t, {TDesk{0, 1, rsWin, ""}, TDesk{2, -1, rsFree, ""}});
  AddRound(t, {TDesk{2, 0, rsDraw, ""}, TDesk{1, -1, rsFree, ""}});
  t.RoundDescriptions = {"Friday", "Sat & Sun"};
  const struct {
    const char* Template;
    const char* Page;
  } cases[] = {
      {"[%ifplayersupto3%small%end%][%ifplayersupto2%tiny%end%]", "[small][]"},
      {"[%ifplayersover2%big%end%][%ifplayersover3%huge%end%]", "[big][]"},
      {"%ifplayersupto9%a%ifplayersover3%b%end%c%end%d", "acd"},
      // A part left out fills nothing, and its own %end% does not close the outer part.
      {"%ifplayersover9%%title%%ifplayersupto99%x%end%y%end%z", "z"},
      {"%eachround%<%roundnumber%: %rounddescription%>%end%", "<1: Friday><2: Sat &amp; Sun>"},
      {"%eachroundreversed%%roundnumber%%end%|%newestround%%roundnumber%%end%", "21|2"},
      {"%eachround%%ifplayersupto3%%roundnumber%%end%%end%", "12"},
      // Round blocks do not nest: the inner one is text, and the first %end% closes the outer one.
      {"%eachround%(%newestround%%roundnumber%%end%)%end%", "(%newestround%1(%newestround%2)%end%"},
      // Without a block: an %end% is text, the round's placeholders too; an open block runs to the end.
      {"a%end%b %roundnumber% %playercount% %roundcount%", "a%end%b %roundnumber% 3 2"},
      {"x%ifplayersupto1%y%title%", "x"},
      {"%ifplayersupto0%a%end% %ifplayersupto03%b%end%", "%ifplayersupto0%a%end% %ifplayersupto03%b%end%"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillHtmlTemplate(docs, c.Template), c.Page) << c.Template;
  EXPECT_EQ(FillHtmlTemplate(docs, "%newestround%%rounddesks%%end%"), HtmlRoundTable(t, 2));
  t.TruncateRounds(0);
  EXPECT_EQ(FillHtmlTemplate(docs, "[%eachround%x%end%%newestround%y%end%]"), "[]");
}

// Tables of any length come in blocks of rows, each with the header; put together again they are
// the one table. The shipped template keeps the table of every player against every player for
// fields up to some tens of players.
TEST_F(TournamentTest, LongTablesInBlocks) {
  TDocs docs;
  TTour& t = docs.Add("/x/a.tin");
  t.TourType = ttSwiss;
  for (int i = 0; i < 250; ++i) AddPlayers(t, {("P" + std::to_string(i)).c_str()}, 2500 - i);
  std::vector<TDesk> desks;
  for (int d = 0; d < 125; ++d) desks.push_back(TDesk{2 * d, 2 * d + 1, rsWin, d == 120 ? "late" : ""});
  AddRound(t, desks);
  t.Recompute(true);
  auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  };
  AddRound(t, {TDesk{1, 0, rsNone, ""}});
  t.Recompute(true);
  const std::string single = HtmlCrossTable(t);
  std::string blocks = HtmlCrossTable(t, true);
  // A game with black is marked by the cell's class there, with or without a result.
  const std::string rank0 = std::to_string(t.Players[0].Rank + 1), rank1 = std::to_string(t.Players[1].Rank + 1);
  EXPECT_THAT(single, HasSubstr("<td>" + rank1 + "+</td><td class=\"emptycell\"><strong>" + rank1 + "</strong></td>"));
  EXPECT_THAT(single, HasSubstr("<td><strong>" + rank0 + "-</strong></td><td class=\"emptycell\">" + rank0 + "</td>"));
  EXPECT_THAT(blocks, HasSubstr("<td>" + rank1 + "+</td><td class=\"emptycell black\">" + rank1 + "</td>"));
  EXPECT_THAT(blocks, HasSubstr("<td class=\"black\">" + rank0 + "-</td><td class=\"emptycell\">" + rank0 + "</td>"));
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"<td class=\"black\">", "<td><strong>"},
                                 {"<td class=\"emptycell black\">", "<td class=\"emptycell\"><strong>"}})
    for (std::size_t p; (p = blocks.find(from)) != std::string::npos;) {
      blocks.replace(p, from.size(), to);
      blocks.insert(blocks.find("</td>", p), "</strong>");
    }
  const std::string head = single.substr(0, single.find("</thead>") + 8);
  EXPECT_EQ(count(blocks, "<div class=\"rows\">"), 3u);
  EXPECT_EQ(count(blocks, head), 3u);
  // Each block closes its table: without the seams between the blocks it is the single table.
  std::string joined = blocks;
  const std::string seam = "</table></div><div class=\"rows\">" + head;
  for (std::size_t p; (p = joined.find(seam)) != std::string::npos;) joined.erase(p, seam.size());
  EXPECT_EQ(joined, "<div class=\"rows\">" + single.substr(0, single.size() - 8) + "</table></div>");

  const std::string round = HtmlRoundTable(t, 1);
  EXPECT_EQ(count(round, "<div class=\"rows\"><table class=\"desks\"><thead>"), 2u);
  EXPECT_EQ(count(round, "<tr class="), 125u);
  EXPECT_THAT(round, HasSubstr("<td align=\"center\">121</td><td align=\"right\">P240</td>"));
  EXPECT_THAT(round, HasSubstr("<td><i>late</i></td>"));
  EXPECT_EQ(HtmlRoundTable(t, 3), "");

  const std::string shipped = Slurp(std::string(ZENDRIK_TEST_DATA_DIR) + "/../../data/Template.html");
  t.TruncateRounds(0);
  for (std::int32_t players : {40, 41}) {
    t.Players.resize(static_cast<std::size_t>(players));
    t.PlayerCount = players;
    const std::string page = FillHtmlTemplate(docs, shipped);
    EXPECT_EQ(page.find("class=\"disabledcell\"") != std::string::npos, players <= 40) << players;
    EXPECT_EQ(page.find("href=\"#results\"") != std::string::npos, players <= 40) << players;
  }
}
