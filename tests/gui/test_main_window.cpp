#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>

#include "gui/uMain.h"

namespace {
int argc = 1;
char arg0[] = "zendrik_gui_tests";
char* argv[] = {arg0, nullptr};
} // namespace

int main(int count, char** args) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&count, args);
  return RUN_ALL_TESTS();
}

TEST(MainWindow, CaptionAndMenus) {
  TfMain window;
  window.show();
  EXPECT_EQ(window.windowTitle(), "Zendrik");
  QStringList titles;
  for (QAction* action : window.menuBar()->actions()) titles << action->text().remove('&');
  EXPECT_EQ(titles, (QStringList{"File", "Edit", "Tournament", "View", "Options", "Window", "Help"}));
  ASSERT_NE(window.findChild<QAction*>("Exit1"), nullptr);
  // The document commands come first, the window's own items after them.
  EXPECT_EQ(window.File1->actions().first()->objectName(), "New1");
  EXPECT_EQ(window.File1->actions().last(), window.Exit1);
}

TEST(MainWindow, PaintsTheTournamentName) {
  TfMain window;
  window.resize(400, 300);
  window.SetTournamentName("Spring Open");
  QImage withName(window.size(), QImage::Format_ARGB32);
  window.render(&withName);
  window.SetTournamentName("");
  QImage plain(window.size(), QImage::Format_ARGB32);
  window.render(&plain);
  EXPECT_NE(withName, plain);
  EXPECT_TRUE(window.accessibleDescription().isEmpty());

  // The name stands out from the background in a light and in a dark palette, and is read out.
  for (const QColor& background : {QColor(240, 240, 240), QColor(40, 40, 40)}) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    window.setPalette(palette);
    window.SetTournamentName("Spring Open");
    QImage image(window.size(), QImage::Format_ARGB32);
    window.render(&image);
    const int ground = image.pixelColor(5, image.height() - 5).lightness();
    int distinct = 0;
    for (int y = window.menuBar()->geometry().bottom() + 1; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (std::abs(image.pixelColor(x, y).lightness() - ground) >= 96) ++distinct;
    EXPECT_GT(distinct, 50) << background.name().toStdString();
    EXPECT_EQ(window.accessibleDescription(), "Spring Open");
    window.SetTournamentName("");
  }
}

TEST(MainWindow, ExitOptionEndsTheProgram) {
  // In a scratch home, so the run leaves nothing in the user's own folders.
  EXPECT_EQ(
      std::system(
          "h=$(mktemp -d) && mkdir -p $h/config/Zendrik && HOME=$h XDG_CONFIG_HOME=$h/config "
          "XDG_DATA_HOME=$h/data XDG_RUNTIME_DIR=$h TMPDIR=$h QT_QPA_PLATFORM=offscreen " ZENDRIK_APP_PATH
          " -Exit; code=$?; rm -rf $h; exit $code"),
      0);
}
