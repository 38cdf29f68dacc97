#include "StorageFixture.h"
#include "DeniedOpen.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <thread>

#include "platform/uTimers.h"
#include "storage/uDIniFile.h"
#include "text/uInputFormat.h"
#include "storage/uEscape.h"
#include "storage/uWatch.h"

class IniTest : public StorageTest {
protected:
  void SetUp() override {
    StorageTest::SetUp();
    ClearWatchList();
    SetTimerService(&Timers);
  }
  void TearDown() override {
    SetTimerService(nullptr);
    ClearWatchList();
    StorageTest::TearDown();
  }
  // A store over a file of the given content.
  std::unique_ptr<TDIniFile> Over(const std::string& content) {
    Put(Work() + "t.ini", content);
    return std::make_unique<TDIniFile>("t.ini");
  }
  TManualTimerService Timers;
};

TEST_F(IniTest, AcceptedForm) {
  struct Case {
    const char* Content;
    const char* Section;
    const char* Ident;
    const char* Expected;
  };
  const Case cases[] = {
      {"[A]", "A", "x", "<none>"},
      {"[A", "A", "x", "<none>"},
      {"x=1\r\n[A]\r\nx=2", "A", "x", "2"},        // lines before any section are ignored
      {"[A]\n=5", "A", "", "5"},                    // empty key name
      {"[A]\r\nA = 1", "A", "A ", " 1"},            // no trimming
      {"[A]\r\n;note", "A", ";note", ""},           // no comments
      {"[A]\r\nSection=[B]", "A", "Section", "[B]"}, // only a line starting with "[" opens a section
      {"[A]\r\nk=a=b", "A", "k", "a=b"},
      {"[Main]\r\nk=1\r\n[Main]\r\nk=2\r\nj=3", "Main", "j", "<none>"}, // the first section wins
      {"\xEF\xBB\xBF[A]\n\rk=\xC5\xA1", "A", "k", "\xC5\xA1"},
      {"[A]\r\nk=\x9A", "A", "k", "\xC5\xA1"}, // Windows-1250 without a mark
  };
  for (const auto& c : cases) {
    auto ini = Over(c.Content);
    EXPECT_EQ(ini->ReadString(c.Section, c.Ident, "<none>"), c.Expected) << c.Content;
  }
  auto ini = Over("[A]\r\n;note\r\n\r\n\n[B]\r\nk\r\n");
  EXPECT_EQ(ini->SectionCount(), 2);
  EXPECT_TRUE(ini->ValueExists("B", "k"));
  EXPECT_EQ(ini->Text(), "\r\n[A]\r\n;note=\r\n\r\n[B]\r\nk=\r\n");
}

TEST_F(IniTest, WrittenFormAndUnchangedFileRule) {
  TDIniFile ini("w.ini");
  EXPECT_FALSE(std::filesystem::exists(Work() + "w.ini")); // a missing file is not created by reading
  ini.WriteString("Main", "A", "1");
  ini.WriteString("Main", "B", "x");
  ini.WriteString("Options", "C", "");
  EXPECT_FALSE(ini.Saved);
  ASSERT_TRUE(ini.Save());
  EXPECT_TRUE(ini.Saved);
  EXPECT_EQ(Slurp(Work() + "w.ini"), "\xEF\xBB\xBF\r\n[Main]\r\nA=1\r\nB=x\r\n\r\n[Options]\r\nC=\r\n");
  const auto before = std::filesystem::last_write_time(Work() + "w.ini");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ini.WriteString("Main", "A", "1");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(std::filesystem::last_write_time(Work() + "w.ini"), before);

  TDIniFile empty("e.ini");
  empty.Clear();
  ASSERT_TRUE(empty.Save());
  EXPECT_EQ(Slurp(Work() + "e.ini"), "\xEF\xBB\xBF\r\n");
}

TEST_F(IniTest, DuplicateSectionsAndStructuralEdits) {
  auto ini = Over("[Main]\r\nk=1\r\n[Main]\r\nk=2\r\n");
  ini->WriteString("Main", "new", "v");
  EXPECT_EQ(ini->Text(), "\r\n[Main]\r\nk=1\r\nnew=v\r\n\r\n[Main]\r\nk=2\r\n");
  ini->DeleteKey("Main", "k");
  EXPECT_EQ(ini->KeyIndex(0, "new"), 0);
  ini->EraseSection("Main");
  EXPECT_EQ(ini->SectionIndex("Main"), 0);
  EXPECT_EQ(ini->Sections()[0].KeyCount(), 0);
  EXPECT_EQ(ini->KeyIndex(-1, "k"), -1);
  // A key held twice in one section is gone after one delete, not found again.
  auto twice = Over("[Main]\r\nk=x\r\nk=2\r\n");
  twice->DeleteKey("Main", "k");
  EXPECT_FALSE(twice->ValueExists("Main", "k"));
}

TEST_F(IniTest, TypedReading) {
  auto ini = Over("[N]\r\na=  -+-7\r\nb=--3\r\nc=\r\nd=x\r\ne=12abc\r\nf=1,000\r\ng=-1\r\n"
                  "f1=1,234.5\r\nf2=2.5e3\r\nt=2010-03-07 14:07:09\r\ntd=2010-03-07\r\nte=\r\nbad=1+\r\n");
  struct Case {
    const char* Ident;
    std::int32_t Expected;
  };
  for (const auto& c : {Case{"a", 7}, {"b", 3}, {"c", 99}, {"d", 0}, {"e", 12}, {"f", 1000}, {"missing", 99}})
    EXPECT_EQ(ini->ReadInteger("N", c.Ident, 99), c.Expected) << c.Ident;
  EXPECT_EQ(ini->ReadInt64("N", "f", 0), 1000);
  std::uint32_t u = 5;
  ini->RWNum("N", "g", false, u);
  EXPECT_EQ(u, 0xFFFFFFFFu);
  EXPECT_TRUE(ini->ReadBool("N", "a", false));
  EXPECT_FALSE(ini->ReadBool("N", "d", true));
  EXPECT_TRUE(ini->ReadBool("N", "c", true));
  EXPECT_EQ(ini->ReadFloat("N", "f1", 0), 1234.5L);
  EXPECT_EQ(ini->ReadFloat("N", "f2", 0), 2500.0L);
  EXPECT_EQ(ini->ReadFloat("N", "missing", 1.5L), 1.5L);
  EXPECT_THROW(ini->ReadFloat("N", "bad", 0), EConvertError);
  EXPECT_DOUBLE_EQ(ini->ReadDateTime("N", "t", 7), 40244.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0);
  EXPECT_DOUBLE_EQ(ini->ReadDateTime("N", "td", 7), 40244.0);
  EXPECT_EQ(ini->ReadDateTime("N", "missing", 7), 0); // a missing key is "no date" whatever the default
  EXPECT_EQ(ini->ReadDateTime("N", "te", 7), 7);       // an empty value gives the default
}

TEST_F(IniTest, TwoDirectionOperationsRoundTrip) {
  TDIniFile ini("r.ini");
  bool b = true;
  std::uint8_t bb = 7;
  std::int32_t i = -5;
  std::uint32_t u = 4'000'000'000u;
  std::int64_t i64 = -9'000'000'000'000;
  double d = 0.5;
  long double ld = -2.25L;
  double dt = 40244.5;
  double noDate = 0;
  std::string s = "text", esc = "a\nb\\c\td";
  TWindowState state = wsMaximized;
  const auto all = [&](bool save) {
    ini.RWBool("S", "b", save, b);
    ini.RWByteBool("S", "bb", save, bb);
    ini.RWNum("S", "i", save, i);
    ini.RWNum("S", "u", save, u);
    ini.RWNum("S", "i64", save, i64);
    ini.RWNum("S", "d", save, d);
    ini.RWNum("S", "ld", save, ld);
    ini.RWDateTime("S", "dt", save, dt);
    ini.RWDateTime("S", "nd", save, noDate);
    ini.RWString("S", "s", save, s);
    ini.RWEscapedString("S", "esc", save, esc);
    ini.RWEnum("S", WindowStateInfo, save, state);
  };
  all(true);
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(ini.ReadString("S", "u", ""), "4000000000");
  EXPECT_EQ(ini.ReadString("S", "dt", ""), "2010-03-07 12:00:00");
  EXPECT_EQ(ini.ReadString("S", "nd", "x"), "");
  EXPECT_EQ(ini.ReadString("S", "esc", ""), "a\\nb\\\\c\\td");
  EXPECT_EQ(ini.ReadString("S", "WindowState", ""), "wsMaximized");
  EXPECT_EQ(ini.ReadString("S", "d", ""), "0.5");
  b = false, bb = 0, i = 0, u = 0, i64 = 0, d = 0, ld = 0, dt = 0, noDate = 3, s.clear(), esc.clear(), state = wsNormal;
  TDIniFile again("r.ini");
  const auto read = [&] {
    again.RWBool("S", "b", false, b);
    again.RWByteBool("S", "bb", false, bb);
    again.RWNum("S", "i", false, i);
    again.RWNum("S", "u", false, u);
    again.RWNum("S", "i64", false, i64);
    again.RWNum("S", "d", false, d);
    again.RWNum("S", "ld", false, ld);
    again.RWDateTime("S", "dt", false, dt);
    again.RWDateTime("S", "nd", false, noDate);
    again.RWString("S", "s", false, s);
    again.RWEscapedString("S", "esc", false, esc);
    again.RWEnum("S", WindowStateInfo, false, state);
  };
  read();
  EXPECT_TRUE(b);
  EXPECT_EQ(bb, 255);
  EXPECT_EQ(i, -5);
  EXPECT_EQ(u, 4'000'000'000u);
  EXPECT_EQ(i64, -9'000'000'000'000);
  EXPECT_EQ(d, 0.5);
  EXPECT_EQ(ld, -2.25L);
  EXPECT_DOUBLE_EQ(dt, 40244.5);
  EXPECT_EQ(noDate, 3); // empty value: the current value stays
  EXPECT_EQ(s, "text");
  EXPECT_EQ(esc, "a\nb\\c\td");
  EXPECT_EQ(state, wsMaximized);
  std::string kept = "kept";
  again.RWEscapedString("S", "none", false, kept);
  EXPECT_EQ(kept, "kept");
  EXPECT_EQ(again.RWNumF("S", "none", false, std::int32_t{4}, std::int32_t{9}), 4);
  EXPECT_EQ(again.RWNumF("S", "w", true, std::int32_t{4}, std::int32_t{9}), 9);
  std::string result;
  again.RWStringF("S", "none", result, false, "def", "val");
  EXPECT_EQ(result, "def");
}

TEST_F(IniTest, EnumerationsByNameOrNumber) {
  auto ini = Over("[F]\r\nWindowState=2\r\n[G]\r\nWindowState=Big\r\n[H]\r\nWindowState=WSMINIMIZED\r\n");
  TWindowState state = wsNormal;
  ini->RWEnum("F", WindowStateInfo, false, state);
  EXPECT_EQ(state, wsMaximized);
  ini->RWEnum("G", WindowStateInfo, false, state);
  EXPECT_EQ(state, wsMaximized); // unchanged
  ini->RWEnum("H", WindowStateInfo, false, state);
  EXPECT_EQ(state, wsMinimized);
}

TEST_F(IniTest, CheckedValuesKeepTheDefaultAndNameFileKeyAndValue) {
  auto ini =
      Over("[N]\r\nbig=99999999999999\r\nfact=fact(20)\r\nneg=-5\r\nok= 1,000 \r\nempty=\r\n"
           "huge=123456789012345678901234567890\r\nlate=12abc\r\n"
           "e1=200\r\ne2=Big\r\ne3=1\r\ne4=257\r\n"
           "t1=2026-02-30 10:00:00\r\nt2=2026-03-01 25:61:61\r\nt3=2026-03-01 14:07:09.5\r\nt4=soon\r\n"
           "z1=1/0\r\nz2=abc\r\nz3=1.5\r\n");
  struct Case {
    const char* Ident;
    std::int32_t Expected;
    const char* Problem; // nullptr: read without a word
  } cases[] = {{"big", 7, "is out of range"},  {"fact", 7, "cannot be read"}, {"neg", 7, "is out of range"},
               {"ok", 1000, nullptr},          {"empty", 7, nullptr},         {"missing", 7, nullptr},
               {"huge", 7, "is out of range"}, {"late", 7, "cannot be read"}};
  for (const Case& c : cases) {
    Presenter.Shown.clear();
    std::int32_t value = 7;
    ini->RWRange("N", c.Ident, false, value, 0, 2147483647);
    EXPECT_EQ(value, c.Expected) << c.Ident;
    ASSERT_EQ(Presenter.Shown.size(), c.Problem ? 1u : 0u) << c.Ident;
    if (c.Problem) {
      EXPECT_EQ(Presenter.Shown[0].Level, mlWarning);
      EXPECT_THAT(Presenter.Shown[0].Text,
                  testing::AllOf(testing::HasSubstr("'[N] " + std::string(c.Ident) + "'"),
                                 testing::HasSubstr(c.Problem), testing::HasSubstr("'t.ini'")));
    }
  }
  std::uint32_t loses = 1;
  ini->RWRange("N", "neg", false, loses, 1, 2147483647);
  EXPECT_EQ(loses, 1u);

  // A number names an enumeration value only when there is one; nothing else is used as an index.
  struct EnumCase {
    const char* Section;
    TWindowState Expected;
    bool Reported;
  } enums[] = {
      {"e1", wsNormal, true}, {"e2", wsNormal, true}, {"e3", wsMinimized, false}, {"e4", wsNormal, true}};
  for (const EnumCase& c : enums) {
    TDIniFile store("e.ini");
    Put(Work() + "e.ini",
        "[" + std::string(c.Section) + "]\r\nWindowState=" + ini->ReadString("N", c.Section, "") + "\r\n");
    Presenter.Shown.clear();
    TWindowState state = wsNormal;
    store.RWEnum(c.Section, WindowStateInfo, false, state);
    EXPECT_EQ(state, c.Expected) << c.Section;
    EXPECT_EQ(Presenter.Shown.size(), c.Reported ? 1u : 0u) << c.Section;
  }

  // Impossible dates and times keep the default, with one message each.
  struct DateCase {
    const char* Ident;
    double Expected;
  } dates[] = {{"t1", 5}, {"t2", 5}, {"t3", 46082 + (14 * 3600 + 7 * 60 + 9.5) / 86400.0}, {"t4", 5}};
  for (const DateCase& c : dates) {
    Presenter.Shown.clear();
    double value = 5;
    ini->RWDateTime("N", c.Ident, false, value);
    EXPECT_DOUBLE_EQ(value, c.Expected) << c.Ident;
    ASSERT_EQ(Presenter.Shown.size(), c.Expected == 5 ? 1u : 0u) << c.Ident;
    if (c.Expected == 5) {
      EXPECT_THAT(Presenter.Shown[0].Text, testing::HasSubstr("cannot be read"));
    }
  }

  // A floating value read through the two-way operations: what cannot be evaluated keeps the value.
  for (const auto& [ident, expected] :
       std::vector<std::pair<const char*, double>>{{"z1", 2}, {"z2", 2}, {"z3", 1.5}}) {
    Presenter.Shown.clear();
    double zoom = 2;
    ini->RWNum("N", ident, false, zoom);
    EXPECT_EQ(zoom, expected) << ident;
    EXPECT_EQ(Presenter.Shown.size(), expected == 2 ? 1u : 0u) << ident;
  }
  EXPECT_THROW(ini->ReadFloat("N", "z2", 0), EConvertError);

  // A start before 1899 comes back as it was written.
  double early = 0;
  ini->WriteString("N", "early", "0002-03-01 10:00:00");
  ini->RWDateTime("N", "early", false, early);
  ini->RWDateTime("N", "again", true, early);
  EXPECT_EQ(ini->ReadString("N", "again", ""), "0002-03-01 10:00:00");
  EXPECT_EQ(ini->BadValues, 11);
}

TEST(EscapedForm, EncodeAndDecode) {
  EXPECT_EQ(EscapeString(std::string("a\x07\x08\t\n\x0B\x0C\r\x1B\\\x01\xC5\xA1", 13)),
            std::string("a\\a\\b\\t\\n\\v\\f\\r\\e\\\\\x01\xC5\xA1"));
  struct Case {
    const char* Escaped;
    std::string Plain;
  };
  const Case cases[] = {
      {"\\\"\\'\\?\\\\", "\"'?\\"}, {"\\101\\0", std::string("A\0", 2)}, {"\\x41\\xg", std::string("A\0g", 3)},
      {"\\u0141", "A"},             {"\\E\\q", "\x1Bq"},                 {"end\\", "end"},
      {"\\1234", "S4"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeString(c.Escaped), c.Plain) << c.Escaped;
}

TEST(ControlKeys, FromComponentNames) {
  EXPECT_EQ(MenuItemKey("Table1"), "Table");
  EXPECT_EQ(MenuItemKey("Show_12"), "Show");
  EXPECT_EQ(ControlKey("ComboBoxType"), "Type");
  EXPECT_EQ(ControlKey("dButtonOk"), "Ok");
  EXPECT_EQ(ControlKey("CheckBoxAll2"), "CheckBoxAll");
}

TEST_F(IniTest, FormPlacement) {
  TDIniFile ini("f.ini");
  TFormPlacement form{"fMain", bsSizeable, poDefault, dmActiveForm, wsMinimized, 10, 20, 300, 200, 0, 0};
  ini.RWFormPos(form, true); // poDefault: only the state is written, minimised as normal
  EXPECT_EQ(ini.Text(), "\r\n[fMain]\r\nWindowState=wsNormal\r\n");
  form.Position = poDesigned;
  form.WindowState = wsNormal;
  ini.RWFormPos(form, true);
  EXPECT_EQ(ini.Text(), "\r\n[fMain]\r\nWindowState=wsNormal\r\nWidth=300\r\nHeight=200\r\nLeft=10\r\nTop=20\r\n");
  form.WindowState = wsMaximized;
  form.Width = 999;
  ini.RWFormPos(form, true); // maximised: the normal bounds stay
  EXPECT_EQ(ini.ReadInteger("fMain", "Width", 0), 300);

  TFormPlacement read{"fMain", bsSizeable, poDefault, dmActiveForm, wsNormal, 0, 0, 0, 0, 0, 0};
  ini.RWFormPos(read, false);
  EXPECT_EQ(read.Position, poDesigned);
  EXPECT_EQ(read.DefaultMonitor, dmDesktop);
  EXPECT_EQ(read.WindowState, wsMaximized);
  EXPECT_EQ(read.Width, 300);
  EXPECT_EQ(read.Left, 10);
  TFormPlacement fresh{"fOther", bsDialog, poDefault, dmActiveForm, wsNormal, 0, 0, 50, 60, 111, 222};
  ini.RWFormPos(fresh, false); // missing keys give the centred default; a dialog keeps its size
  EXPECT_EQ(fresh.Left, 111);
  EXPECT_EQ(fresh.Top, 222);
  EXPECT_EQ(fresh.Width, 50);
}

namespace {
struct TOptionsOwner {
  std::int32_t Value = 1;
  int Reads = 0, Writes = 0;
  TDIniFile* Ini = nullptr;
  void RWOptions(bool save) {
    save ? ++Writes : ++Reads;
    Ini->RWNum("Options", "Value", save, Value);
  }
};
} // namespace

TEST_F(IniTest, HandlersReadAtOnceAndWriteBeforeEachAutomaticSave) {
  Put(Work() + "h.ini", "[Options]\r\nValue=5\r\n");
  TDIniFile ini("h.ini");
  TOptionsOwner a, b;
  a.Ini = b.Ini = &ini;
  ini.RegisterRW(RWHandler<&TOptionsOwner::RWOptions>(a));
  EXPECT_EQ(a.Reads, 1);
  EXPECT_EQ(a.Value, 5);
  ini.RegisterRW(RWHandler<&TOptionsOwner::RWOptions>(b));
  a.Value = 6;
  Timers.Advance(60'000);
  EXPECT_EQ(a.Writes, 1);
  EXPECT_EQ(b.Writes, 1); // b writes its 5 after a's 6
  EXPECT_EQ(Slurp(Work() + "h.ini"), "\xEF\xBB\xBF\r\n[Options]\r\nValue=5\r\n");
  ASSERT_EQ(WatchList().size(), 1u); // watched from the first automatic save on
  EXPECT_TRUE(ini.Saved);

  // Two objects of one class: unregistering one leaves the other registered.
  ini.UnregisterRW(RWHandler<&TOptionsOwner::RWOptions>(b));
  EXPECT_EQ(b.Writes, 2);
  ASSERT_EQ(ini.RWHandlers().size(), 1u);
  EXPECT_EQ(ini.RWHandlers()[0].Object, &a);
  ini.RegisterRW({});
  EXPECT_EQ(ini.RWHandlers().size(), 1u);
}

TEST_F(IniTest, OutsideChangeReloadsThroughTheHandlers) {
  TDIniFile ini("o.ini");
  TOptionsOwner a;
  a.Ini = &ini;
  ini.RegisterRW(RWHandler<&TOptionsOwner::RWOptions>(a));
  Timers.Advance(60'000);
  ASSERT_TRUE(std::filesystem::exists(Work() + "o.ini"));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Put(Work() + "o.ini", "[Options]\r\nValue=42\r\n");
  Presenter.AnswerCaption("&Yes");
  ApplicationActivated();
  EXPECT_EQ(a.Value, 42);
  EXPECT_EQ(Presenter.Shown.size(), 1u);
  Timers.Advance(60'000); // our own save is not an outside change
  ApplicationActivated();
  EXPECT_EQ(Presenter.Shown.size(), 1u);
}

TEST_F(IniTest, AFileThatCannotBeReadIsToldOfOnceAndNeverWrittenOver) {
  Put(Dir + "profile", "export PATH=/usr/bin\n");
  std::optional<TDeniedOpen> denied;
  const struct {
    const char* What;
    std::function<void(const std::string&)> Make;
    const char* Message;
  } cases[] = {
      {"a folder", [](const std::string& name) { std::filesystem::create_directories(name); },
       "is a folder or a device"},
      {"no text", [](const std::string& name) { Put(name, std::string("[A]\0k=1", 7)); },
       "cannot be read as text"},
      {"unreadable",
       [&denied](const std::string& name) {
         Put(name, "[A]\r\nk=1\r\n");
         denied.emplace(name);
       },
       "Error Code 13"},
      {"a link to a file of another kind",
       [this](const std::string& name) { std::filesystem::create_symlink(Dir + "profile", name); },
       "is a link to"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = Work() + "bad" + std::to_string(index++) + ".ini";
    c.Make(name);
    Presenter.Shown.clear();
    {
      TDIniFile ini(name);
      // Every read of a running program: the defaults, without asking again.
      for (int i = 0; i < 20; ++i) EXPECT_EQ(ini.ReadInteger("A", "k", 7), 7);
      ini.WriteString("A", "k", "2");
      EXPECT_FALSE(ini.Save());
      Timers.Advance(60'000); // the automatic save
    }
    denied.reset();
    ASSERT_EQ(Presenter.Shown.size(), 1u) << ::testing::PrintToString(Presenter.Shown.size());
    EXPECT_THAT(Presenter.Shown[0].Text, ::testing::HasSubstr(c.Message));
  }
  EXPECT_TRUE(std::filesystem::is_directory(Work() + "bad0.ini"));
  EXPECT_EQ(Slurp(Work() + "bad1.ini"), std::string("[A]\0k=1", 7));
  EXPECT_EQ(Slurp(Work() + "bad2.ini"), "[A]\r\nk=1\r\n");
  EXPECT_EQ(Slurp(Dir + "profile"), "export PATH=/usr/bin\n");
  EXPECT_EQ(Entries(Work()), (std::vector<std::string>{"bad0.ini", "bad1.ini", "bad2.ini", "bad3.ini"}));

  // A settings file kept elsewhere and linked here is read and saved where it is.
  std::filesystem::create_directories(Dir + "kept");
  Put(Dir + "kept/real.ini", "[A]\r\nk=1\r\n");
  std::filesystem::create_symlink(Dir + "kept/real.ini", Work() + "linked.ini");
  {
    TDIniFile ini("linked.ini");
    EXPECT_EQ(ini.ReadInteger("A", "k", 7), 1);
    ini.WriteInteger("A", "k", 3);
    EXPECT_TRUE(ini.Save());
  }
  EXPECT_TRUE(std::filesystem::is_symlink(Work() + "linked.ini"));
  EXPECT_EQ(Slurp(Dir + "kept/real.ini"), "\xEF\xBB\xBF\r\n[A]\r\nk=3\r\n");
}

TEST_F(IniTest, DestructorSavesUnsavedChangesOnly) {
  {
    TDIniFile ini("d.ini");
    ini.ReadString("A", "k", "");
  }
  EXPECT_FALSE(std::filesystem::exists(Work() + "d.ini"));
  {
    TDIniFile ini("d.ini");
    ini.WriteInteger("A", "k", -12);
  }
  EXPECT_EQ(Slurp(Work() + "d.ini"), "\xEF\xBB\xBF\r\n[A]\r\nk=-12\r\n");
}
