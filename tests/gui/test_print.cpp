#include <gtest/gtest.h>

#include <QApplication>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "engine/tour_fixtures.h"
#include "gui/uQtPrint.h"
#include "platform/uMessagePresenter.h"

namespace {

// A Swiss of the given size after the given rounds, with seeded random results.
TTour PlayedSwiss(int players, int rounds) {
  std::vector<int> ratings;
  std::mt19937 rng(40);
  for (int i = 0; i < players; ++i) ratings.push_back(1500 + static_cast<int>(rng() % 900));
  TTour t = fixtures::MakeTour(ratings);
  t.Name = "Spring Open";
  t.Site = "Town Hall";
  t.Recompute(false);
  t.OrderPlayersByRank();
  for (int r = 0; r < rounds; ++r) {
    t.Recompute(false);
    if (!t.CreateNextRound()) break;
    static const TResult results[] = {rsWin, rsDraw, rsLoss, rsWin, rsLoss};
    fixtures::SetResults(t, [&](int) { return results[rng() % std::size(results)]; });
  }
  t.Recompute(false);
  return t;
}

std::string Head(const std::filesystem::path& file, std::size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string text(n, '\0');
  in.read(text.data(), static_cast<std::streamsize>(n));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

TEST(Print, PdfHoldsEveryTableOnItsPagesAndAFailedWriteKeepsTheOldFile) {
  const TTour t = PlayedSwiss(40, 5);
  ASSERT_EQ(t.RoundCount, 5);
  const auto tables = PrintTables(t, pcAll, TTableOptions{});
  ASSERT_EQ(tables.size(), 3u);
  QTemporaryDir dir;
  const std::filesystem::path pdf = dir.filePath("spring.pdf").toStdString();
  ASSERT_TRUE(WritePdf(pdf.string(), PrintHeading(t), tables));
  EXPECT_EQ(Head(pdf, 5), "%PDF-");
  // A reader sees the three tables on a page each (40 rows fit on an A4 or Letter page).
  if (FILE* info = ::popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r")) {
    std::string out(4096, '\0');
    out.resize(std::fread(out.data(), 1, out.size(), info));
    if (::pclose(info) == 0) {
      EXPECT_NE(out.find("Pages:           3"), std::string::npos) << out;
    }
  }
  if (const char* keep = std::getenv("ZENDRIK_KEEP_PDF"))
    std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);

  // Long tables go on over more pages; a page holds at least its header and one row.
  QPdfWriter writer(dir.filePath("count.pdf"));
  writer.setResolution(300);
  TTour big = PlayedSwiss(300, 1);
  EXPECT_EQ(PrintPageCount(writer, PrintTables(t, pcStandings, {})), 1);
  EXPECT_GE(PrintPageCount(writer, PrintTables(big, pcStandings, {})), 4);

  // A file that cannot be written is reported and the one already there stays whole.
  THeadlessMessagePresenter presenter;
  TScopedMessagePresenter scope(presenter);
  std::filesystem::create_directory(dir.filePath("locked").toStdString());
  const std::filesystem::path old = dir.filePath("locked/old.pdf").toStdString();
  { std::ofstream(old) << "old"; }
  std::filesystem::permissions(old.parent_path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_FALSE(WritePdf(old.string(), PrintHeading(t), tables));
    EXPECT_EQ(Head(old, 10), "old");
    ASSERT_FALSE(presenter.Shown.empty());
  }
  EXPECT_FALSE(WritePdf(dir.filePath("missing/x.pdf").toStdString(), PrintHeading(t), tables));
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_NE(presenter.Shown.back().Text.find("could not be written"), std::string::npos);
  std::filesystem::permissions(old.parent_path(), std::filesystem::perms::owner_all);
}

TEST(Print, PreviewShowsThePagesOfTheTables) {
  const TTour t = PlayedSwiss(40, 5);
  int pages = 0;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QWidget* preview = QApplication::activeModalWidget();
    ASSERT_NE(preview, nullptr);
    shown = preview->objectName() == "PrintPreview";
    if (auto* view = preview->findChild<QPrintPreviewWidget*>()) pages = view->pageCount();
    if (const char* shot = std::getenv("ZENDRIK_PREVIEW_SHOT")) {
      preview->resize(1100, 800);
      QApplication::processEvents();
      preview->grab().save(shot);
    }
    preview->close();
  });
  ShowPrintPreview(nullptr, PrintHeading(t), PrintTables(t, pcAll, TTableOptions{}));
  EXPECT_TRUE(shown);
  EXPECT_EQ(pages, 3);
}

} // namespace
