// A tournament's files against sharing and damage: the set's lock, saves that fail half-way, files
// that are no text, stray lines and marks in the player list, values out of range in the settings
// file and the leftovers of interrupted saves.

#include <gmock/gmock.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "TournamentFixture.h"
#include "engine/uPlayer.h"
#include "storage/uFileLock.h"
#include "text/uInputFormat.h"
#include "tournament/uTournamentFiles.h"

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

using namespace std::chrono_literals;

// Another process holding a set's lock until the test ends, as a second program would.
class TOtherHolder {
public:
  // The pipe is a handshake: the child reports 'y' or 'n' once it has tried the lock, and the
  // parent blocks in read until then. When the constructor returns, Holding therefore tells for
  // certain whether the other process has the lock.
  TOtherHolder(const std::string& tin, TLockMode mode) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    Child = ::fork();
    // The child must not leave this branch. Returning would run the rest of the test a second time
    // in the copied process, so it sleeps in pause, with the lock object alive, until it is
    // killed.
    if (Child == 0) {
      TFileLock lock;
      // A wait of 0ms makes the child answer at once when the lock is taken already.
      const char answer = lock.Acquire(TournamentLockFileName(tin), mode, 0ms) == lrLocked ? 'y' : 'n';
      if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    char answer = 0;
    // If fork failed, Child is -1 and the short circuit skips the read, which leaves Holding
    // false.
    Holding = Child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~TOtherHolder() {
    // Without this guard a failed fork would pass -1 to kill, which signals every process the user
    // may signal. After the kill, waitpid returns only once the child has ended, so code after the
    // holder's scope does not race with a dying process.
    if (Child <= 0) return;
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
  }
  // A copy would kill and wait for the same process twice.
  TOtherHolder(const TOtherHolder&) = delete;
  TOtherHolder& operator=(const TOtherHolder&) = delete;
  pid_t Child = -1;
  bool Holding = false;
};

class FileSetTest : public TournamentTest {
protected:
  void SetUp() override {
    TournamentTest::SetUp();
    // Tests here run into held locks on purpose, so the wait is cut to 50ms. The setting outlives
    // the fixture object, which is why TearDown puts 5000ms back for the tests that follow.
    SetTournamentLockWait(50ms);
    Presenter.DefaultAnswer.Button = -1; // questions close unanswered: no retry
  }
  void TearDown() override {
    SetTournamentLockWait(5000ms);
    TournamentTest::TearDown();
  }
  // Leftovers of saves: names starting with ".~" other than the set's lock.
  static std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& name : Entries(folder))
      if (name.rfind(".~", 0) == 0) names.push_back(name);
    return names;
  }
};

TEST_F(FileSetTest, AFailedSaveLeavesEveryFileOfTheSetAsItWas) {
  const std::string tin = CopySet("Good");
  const std::string folder = ExtractFilePath(tin);
  // The descriptions cannot be replaced: a folder stands in their place. The rounds file comes
  // before it in the save and must not stay replaced.
  std::filesystem::remove(TournamentFileName(tin, "trd"));
  std::filesystem::create_directory(TournamentFileName(tin, "trd"));
  TTour tour;
  // A folder in place of the descriptions does not fail the load, unlike one in place of the
  // player list.
  ASSERT_TRUE(LoadTournament(tour, tin));
  // The three changes reach the rounds file, the player list and the settings file, so any of them
  // left replaced after the failed save would show up in the snapshot.
  tour.Rounds[0].Desks[0].Result = rsDraw;
  tour.Players[0].Name = "Changed";
  tour.Name = "Changed";
  const auto before = Snapshot(folder);
  EXPECT_FALSE(SaveTournament(tour, tin));
  EXPECT_EQ(Snapshot(folder), before);
  EXPECT_THAT(Temporaries(folder), ::testing::IsEmpty());
}

TEST_F(FileSetTest, TheDocumentsOwnFileIsTheSettingsFileWhateverItsExtension) {
  TTour tour;
  tour.Name = "Cup";
  // The upper-case extension is kept for the settings file while the other three names get
  // lower-case ones. A stray "Cup.tin" beside it would break the list of entries below.
  ASSERT_TRUE(SaveTournament(tour, Work() + "Cup.TIN"));
  EXPECT_EQ(Entries(Work()), (std::vector<std::string>{"Cup.TIN", "Cup.tpl", "Cup.trd", "Cup.tro"}));
  TTour back;
  ASSERT_TRUE(LoadTournament(back, Work() + "Cup.TIN"));
  EXPECT_EQ(back.Name, "Cup");
}

TEST_F(FileSetTest, Utf16SetsLoadAndFilesThatAreNoTextFailTheLoad) {
  const std::string tin = CopySet("Good");
  TTour plain;
  ASSERT_TRUE(LoadTournament(plain, tin));
  // The same set in UTF-16 with its byte-order mark, little- and big-endian.
  for (const bool little : {true, false}) {
    for (const char* ext : {"tin", "tpl", "tro", "trd"}) {
      // Dropping three bytes removes the UTF-8 byte-order mark each fixture starts with. The
      // UTF-16 mark takes its place as the start of the output.
      std::string text = Slurp(TournamentFileName(tin, ext)).substr(3),
                  wide = little ? "\xFF\xFE" : "\xFE\xFF";
      std::u16string units;
      for (std::size_t i = 0; i < text.size();) { // the fixtures hold two-byte characters at most
        // A byte from 0xC0 up leads a two-byte character: its low five bits and the low six of the
        // next byte form the unit. For "á", bytes C3 A1, that is 3 << 6 | 0x21 = 0xE1, and the
        // index moves on by two. It is then written as E1 00 in little-endian order and 00 E1 in
        // big-endian order.
        const auto c = static_cast<unsigned char>(text[i]);
        char16_t unit = c;
        if (c >= 0xC0)
          unit = static_cast<char16_t>((c & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
        i += c >= 0xC0 ? 2 : 1;
        wide += static_cast<char>(little ? unit & 0xFF : unit >> 8);
        wide += static_cast<char>(little ? unit >> 8 : unit & 0xFF);
      }
      Put(Work() + "Wide." + ext, wide);
    }
    TTour tour;
    ASSERT_TRUE(LoadTournament(tour, Work() + "Wide.tin")) << little;
    EXPECT_EQ(tour.Name, plain.Name);
    EXPECT_EQ(tour.TourType, plain.TourType);
    ASSERT_EQ(tour.PlayerCount, plain.PlayerCount);
    EXPECT_EQ(tour.Players[0].Name, "Nováková, Jana");
    EXPECT_EQ(PlayerListText(tour), PlayerListText(plain));
    EXPECT_EQ(RoundsText(tour), RoundsText(plain));
    EXPECT_EQ(tour.RoundDescriptions, plain.RoundDescriptions);
  }
  // The streamed front() is evaluated only when the expectation fails, and then the list has an
  // element.
  EXPECT_TRUE(Presenter.Shown.empty()) << ShownTexts().front();

  // Files that cannot be read as text: the load fails, and a save never writes over them.
  struct Case {
    const char* Ext;
    // The zeros inside these texts need the explicit lengths, since a string built from a bare
    // pointer ends at the first zero. The UTF-32 literal is split so that "\0" and the digit "0"
    // after it are not read as one octal escape.
    std::string Bytes;
  } cases[] = {
      {"tpl", std::string("A\0n\0n\0\r\0\n\0", 10)}, // UTF-16 without its mark
      {"tro", std::string("\xFF\xFE\0\0"
                          "0\0\0\0",
                          8)}, // UTF-32
      {"trd", "\x2B\x2F\x76\x38"
              "Round"},                                    // UTF-7
      {"tin", std::string("\xFF\xFE[\0M\0\0\xD8]\0", 10)}, // a lone surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ext);
    // Each case starts from a fresh copy, so exactly one file of the set is damaged at a time.
    std::filesystem::remove_all(Work() + "Good");
    const std::string set = CopySet("Good");
    Put(TournamentFileName(set, c.Ext), c.Bytes);
    const auto before = Snapshot(ExtractFilePath(set));
    TTour tour;
    EXPECT_FALSE(LoadTournament(tour, set));
    // The save is tried with the intact tournament loaded earlier, so its refusal can only come
    // from the damaged settings file on disk, not from the half-filled result of the failed load.
    if (std::string(c.Ext) == "tin") {
      tour = plain;
      EXPECT_FALSE(SaveTournament(tour, set));
    }
    EXPECT_EQ(Snapshot(ExtractFilePath(set)), before);
  }
}

TEST_F(FileSetTest, StrayLinesAndMarksAtTheTopNeverShiftThePlayers) {
  // The date column is left empty between the two tabs, which puts the rating third.
  const std::string body = "Ann\t\t1500\r\nBob\t\t1400\r\n";
  const std::string cases[] = {
      "\xEF\xBB\xBF \r\n" + body,
      "\xEF\xBB\xBF\t \t\r\n" + body,
      "\xEF\xBB\xBF\xEF\xBB\xBF;Name\tDate\tRating\tLot\tClub\tTitle\r\n" + body,
      "\xEF\xBB\xBF\xEF\xBB\xBF" + body,
      "\xEF\xBB\xBF;Name\r\n  \r\n" + body + "\t\r\n",
  };
  for (const std::string& content : cases) {
    Put(Work() + "p.tpl", content);
    TTour tour;
    ASSERT_TRUE(LoadPlayerList(tour, Work() + "p.tpl"));
    ASSERT_EQ(tour.PlayerCount, 2) << testing::PrintToString(content);
    EXPECT_EQ(tour.Players[0].Name, "Ann");
    EXPECT_EQ(tour.Players[1].Name, "Bob");
  }
}

TEST_F(FileSetTest, NumberErrorsNameTheFileLineAndColumn) {
  struct Case {
    std::string Content;
    const char* Where;
    const char* What;
  } cases[] = {
      {";Name\r\n;a comment\r\nAnn\t\t1500\r\n\r\nBob\t1990-01-01\t15OO\t2\r\n", "line 5, column 16: ",
       "Rating must be a whole number from 0 up; \"15OO\" is none."},
      {"Ann\t\t1500\t-5\r\n", "line 1, column 11: ", "Lot must be a whole number from 0 up; \"-5\" is none."},
      {"\xEF\xBB\xBF;N\r\nAnn\t\tabc+\r\n", "line 2, column 6: ", "\"abc+\" is none."},
  };
  for (const Case& c : cases) {
    Put(Work() + "p.tpl", c.Content);
    Presenter.Shown.clear();
    TTour tour;
    // A bad number leaves LoadPlayerList as an exception, not as a false result, so reaching the
    // line after the call is itself a failure.
    try {
      LoadPlayerList(tour, Work() + "p.tpl");
      ADD_FAILURE() << c.Content;
    } catch (const EConvertError& e) {
      // A sentence, without the parser's coordinates.
      EXPECT_THAT(e.what(), AllOf(StartsWith("The player list '" + Work() + "p.tpl' cannot be read, " + c.Where),
                                  HasSubstr(c.What), Not(HasSubstr("[Error]"))));
    }
    // The file was closed before the error left, not forced shut.
    EXPECT_THAT(ShownTexts(), ::testing::IsEmpty());
  }
}

TEST_F(FileSetTest, APlayerListThatIsAFolderEndsTheLoadWithOneMessage) {
  const std::string tin = CopySet("Good");
  std::filesystem::remove(TournamentFileName(tin, "tpl"));
  std::filesystem::create_directory(TournamentFileName(tin, "tpl"));
  TTour tour;
  EXPECT_FALSE(LoadTournament(tour, tin));
  ASSERT_EQ(Presenter.Shown.size(), 1u) << ::testing::PrintToString(ShownTexts());
  EXPECT_THAT(Presenter.Shown[0].Text, HasSubstr("Good.tpl"));
}

TEST_F(FileSetTest, SettingsValuesOutOfRangeAreReportedAndKeepTheirDefaults) {
  const std::string tin = CopySet("Good");
  // Six of the nine values are unusable. The valid ones stand before, between and after them,
  // which shows that a bad value does not stop the reading of the rest.
  Put(tin, "\xEF\xBB\xBF[Main]\r\nName=Odd\r\nStartTime=2026-02-30 "
           "25:61:61\r\nTourType=200\r\nPairingType=ptOld\r\n"
           "MaxLoses=0\r\nWinScore=99999999999999\r\nDrawScore=fact(20)\r\nLoseScore=-1\r\nAbortScore=2\r\n");
  TTour tour;
  ASSERT_TRUE(LoadTournament(tour, tin));
  // A default-constructed tournament supplies the expected values, so the test follows the
  // defaults if they change.
  const TTour fresh;
  EXPECT_EQ(tour.Name, "Odd");
  EXPECT_EQ(tour.StartTime, 0);
  EXPECT_EQ(tour.TourType, fresh.TourType);
  EXPECT_EQ(tour.PairingType, ptOld);
  EXPECT_EQ(tour.MaxLoses, fresh.MaxLoses);
  EXPECT_EQ(tour.Scores[WinScore], fresh.Scores[WinScore]);
  EXPECT_EQ(tour.Scores[DrawScore], fresh.Scores[DrawScore]);
  EXPECT_EQ(tour.Scores[LoseScore], fresh.Scores[LoseScore]);
  EXPECT_EQ(tour.Scores[AbortScore], 2);
  const auto shown = ShownTexts();
  ASSERT_EQ(shown.size(), 6u) << ::testing::PrintToString(shown);
  const char* keys[] = {"StartTime", "TourType", "MaxLoses", "WinScore", "DrawScore", "LoseScore"};
  const char* values[] = {"2026-02-30 25:61:61", "200", "0", "99999999999999", "fact(20)", "-1"};
  // Messages come in the order of the keys in the file. The quotes around the value matter: a bare
  // 0 would also be found inside 200.
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_THAT(shown[i], AllOf(HasSubstr("'" + std::string(values[i]) + "'"),
                                HasSubstr(std::string(keys[i]) + "'"), HasSubstr("'" + tin + "'")));
}

TEST_F(FileSetTest, TheSetsLockKeepsOtherProgramsOutAndSavesClearLeftovers) {
  const std::string tin = CopySet("Good");
  const std::string folder = ExtractFilePath(tin);
  TTour tour;
  ASSERT_TRUE(LoadTournament(tour, tin));
  tour.Players[0].Rating = 2000;
  const std::vector<std::string> stale = {".~Good.tpl.Ab12Cd", ".~Good.tro.000000", ".~Good.tin.zzzzzz"};
  for (const auto& name : stale) Put(folder + name, "half a save");
  // The snapshot is taken with the leftovers in place, so a refused save that cleared them would
  // be noticed.
  const auto before = Snapshot(folder);
  {
    // While another program saves, neither a save nor a load goes ahead, and that program's
    // temporary files are left alone.
    TOtherHolder other(tin, lmExclusive);
    // If the child did not get the lock, the refusals below would fail for a misleading reason, so
    // the test stops here.
    ASSERT_TRUE(other.Holding);
    EXPECT_FALSE(SaveTournament(tour, tin));
    TTour reader;
    EXPECT_FALSE(LoadTournament(reader, tin));
    EXPECT_THAT(ShownTexts(), ElementsAre(HasSubstr("is in use"), HasSubstr("is in use")));
    auto now = Snapshot(folder);
    // The erase both proves that the lock file exists and takes it out, leaving only the set and
    // the leftovers to compare.
    EXPECT_EQ(now.erase(".~Good.lock"), 1u); // the other program's lock file
    EXPECT_EQ(now, before);
  }
  {
    // Readers share the lock: a load goes ahead beside another reader, a save does not.
    TOtherHolder other(tin, lmShared);
    ASSERT_TRUE(other.Holding);
    TTour reader;
    EXPECT_TRUE(LoadTournament(reader, tin));
    EXPECT_FALSE(SaveTournament(tour, tin));
  }
  // A killed holder is gone with its lock: the next save goes ahead and clears the leftovers.
  ASSERT_TRUE(SaveTournament(tour, tin));
  EXPECT_THAT(Temporaries(folder), ::testing::IsEmpty());
  TTour back;
  ASSERT_TRUE(LoadTournament(back, tin));
  EXPECT_EQ(back.Players[0].Rating, 2000);
}

TEST_F(FileSetTest, TypedTextsComeBackAsTypedOrAreRefused) {
  TTour tour;
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {"O'Neil, Jr. #1 [A]", "Club = \"Rook & Pawn\" 100%"},
      {"Ünal, Çağrı", "ŠK Lokomotiva"},
      {"=x+1", "[Main]"}};
  for (const auto& [name, club] : accepted) {
    // The index equal to the player count stands for a new player, so each accepted entry raises
    // the count by one. The refused ones must not, which the final count of three confirms.
    TPlayerFields fields = PlayerFieldsFor(tour, tour.PlayerCount);
    fields.Name = name;
    fields.Club = club;
    ASSERT_TRUE(PlayerButtonOK(tour, tour.PlayerCount, fields)) << name;
  }
  // In the player list a ';' starts a comment, a tab separates columns and a line break ends the
  // player, so these characters could not come back as typed.
  const std::string refused[] = {";Ann", "Ann; Bob", "Tab\tName", "Two\nLines", "Carriage\rReturn"};
  for (const std::string& text : refused) {
    for (const bool asClub : {false, true}) {
      Presenter.Shown.clear();
      TPlayerFields fields = PlayerFieldsFor(tour, tour.PlayerCount);
      // The other field gets a harmless value, so the single expected message must name the field
      // under test.
      fields.Name = asClub ? "Someone" : text;
      fields.Club = asClub ? text : "";
      EXPECT_FALSE(PlayerButtonOK(tour, tour.PlayerCount, fields)) << text;
      EXPECT_THAT(ShownTexts(), ElementsAre(std::string(asClub ? "'Club'" : "'Player Name'") +
                                            " cannot contain ';', tabs or line breaks."));
    }
  }
  // Semicolons, quotes and a leading "[Main]" are accepted here, because these two texts go to the
  // settings file and must survive its own syntax.
  tour.Name = "Open; \"Spring\" = 2026";
  tour.Site = "[Main] Brno";
  const std::string tin = Work() + "Typed.tin";
  ASSERT_TRUE(SaveTournament(tour, tin));
  TTour back;
  ASSERT_TRUE(LoadTournament(back, tin));
  EXPECT_EQ(back.Name, tour.Name);
  EXPECT_EQ(back.Site, tour.Site);
  ASSERT_EQ(back.PlayerCount, 3);
  for (std::size_t i = 0; i < accepted.size(); ++i) {
    EXPECT_EQ(back.Players[i].Name, accepted[i].first);
    EXPECT_EQ(back.Players[i].Club, accepted[i].second);
  }
}

} // namespace
