#include "gui/uToolBar.h"

#include <QAction>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <string_view>

#include "text/uDictionary.h"

namespace {

// The images of the items on the bar: the desktop theme's icon where it has one, else the style's.
struct TItemImage {
  const char* Name;
  const char* ThemeIcon;
  QStyle::StandardPixmap Fallback;
};
constexpr TItemImage ItemImages[] = {
    {"New1", "document-new", QStyle::SP_FileIcon},
    {"Open1", "document-open", QStyle::SP_DialogOpenButton},
    {"Save1", "document-save", QStyle::SP_DialogSaveButton},
    {"PrintPairings1", "document-print", QStyle::SP_FileDialogContentsView},
    {"CreatePairing1", "media-playback-start", QStyle::SP_MediaPlay},
    {"CancelPairing1", "process-stop", QStyle::SP_BrowserStop},
    {"TournamentOptions1", "document-properties", QStyle::SP_FileDialogInfoView},
    {"Previous1", "go-previous", QStyle::SP_ArrowLeft},
    {"Next1", "go-next", QStyle::SP_ArrowRight},
    {"Table1", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    {"DeskResults1", "view-list-details", QStyle::SP_FileDialogListView},
};

} // namespace

namespace {

int Lightness(QRgb rgb) {
  return (qRed(rgb) * 299 + qGreen(rgb) * 587 + qBlue(rgb) * 114) / 1000;
}

// A theme's image drawn in dark strokes vanishes on a dark bar: such an image is drawn in the
// palette's text colour instead, its shape kept.
QIcon ContrastingIcon(const QIcon& icon, const QPalette& palette) {
  const QColor background = palette.color(QPalette::Window);
  const QColor ink = palette.color(QPalette::ButtonText);
  QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
  long long sum = 0, weight = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      sum += static_cast<long long>(Lightness(pixel)) * qAlpha(pixel);
      weight += qAlpha(pixel);
    }
  if (weight == 0) return icon;
  // Themes draw for light bars; only a dark image on a dark bar needs the help.
  const int lightness = static_cast<int>(sum / weight);
  if (background.lightness() >= 110 || lightness >= 110 || std::abs(lightness - background.lightness()) >= 80)
    return icon;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(image.pixel(x, y));
      image.setPixel(x, y, qRgba(ink.red(), ink.green(), ink.blue(), alpha));
    }
  return QIcon(QPixmap::fromImage(image));
}

} // namespace

void GiveMenuImages(QWidget* window) {
  // The images follow the palette: made again when it changed (a dark style, say).
  const QString paletteKey = window->palette().color(QPalette::Window).name();
  const bool paletteChanged = window->property("imagesPalette").toString() != paletteKey;
  window->setProperty("imagesPalette", paletteKey);
  for (QAction* action : window->findChildren<QAction*>()) {
    if (!action->icon().isNull() && !paletteChanged) continue;
    const std::string name = action->objectName().toStdString();
    for (const TItemImage& image : ItemImages)
      if (name == image.Name)
        action->setIcon(ContrastingIcon(
            QIcon::fromTheme(image.ThemeIcon, QApplication::style()->standardIcon(image.Fallback)),
            window->palette()));
  }
}

bool BuildToolBar(QToolBar& bar, const QMenuBar& menu) {
  // The button that shows the items a narrow bar has no room for is read out by what it does.
  if (auto* more = bar.findChild<QToolButton*>("qt_toolbar_ext_button"))
    more->setAccessibleName(QString::fromStdString(Translate("More Commands")));
  QList<QAction*> items;
  for (QAction* top : menu.actions()) {
    QMenu* sub = top->menu();
    if (sub == nullptr) continue;
    bool first = true;
    for (QAction* action : sub->actions()) {
      if (action->isSeparator() || action->menu() != nullptr || action->icon().isNull()) continue;
      if (first && !items.isEmpty()) items << nullptr; // a separator between menus
      first = false;
      items << action;
    }
  }
  QList<QAction*> shown;
  for (QAction* action : bar.actions()) shown << (action->isSeparator() ? nullptr : action);
  if (shown == items) return false;
  bar.clear();
  for (QAction* action : items)
    if (action == nullptr)
      bar.addSeparator();
    else
      bar.addAction(action);
  return true;
}
