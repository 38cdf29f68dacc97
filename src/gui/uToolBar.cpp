#include "gui/uToolBar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <string_view>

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

void GiveMenuImages(QWidget* window) {
  for (QAction* action : window->findChildren<QAction*>()) {
    if (!action->icon().isNull()) continue;
    const std::string name = action->objectName().toStdString();
    for (const TItemImage& image : ItemImages)
      if (name == image.Name)
        action->setIcon(
            QIcon::fromTheme(image.ThemeIcon, QApplication::style()->standardIcon(image.Fallback)));
  }
}

bool BuildToolBar(QToolBar& bar, const QMenuBar& menu) {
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
