#include "gui/uMenuBinder.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

QList<QKeySequence> MenuShortCuts(const std::string& shortCut) {
  if (shortCut.empty()) return {};
  const QKeySequence key =
      QKeySequence::fromString(QString::fromStdString(shortCut), QKeySequence::PortableText);
  if (shortCut == "Shift+Ctrl+Tab") return {key, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)};
  return {key};
}

namespace {

void ShareMenuShortCuts(const QMenu& menu) {
  for (QAction* action : menu.actions()) {
    if (QMenu* sub = action->menu()) ShareMenuShortCuts(*sub);
    if (!action->shortcuts().isEmpty() && action->shortcutContext() != Qt::ApplicationShortcut)
      action->setShortcutContext(Qt::ApplicationShortcut);
  }
}

} // namespace

void ShareShortCuts(const QMenuBar& menu) {
  for (QAction* top : menu.actions())
    if (QMenu* sub = top->menu()) ShareMenuShortCuts(*sub);
}

namespace {

QIcon StatePicture(std::int32_t picture) {
  QStyle* style = QApplication::style();
  switch (picture) {
  case 0:
    return style->standardIcon(QStyle::SP_DialogCancelButton);
  case 1:
    return style->standardIcon(QStyle::SP_MessageBoxQuestion);
  case 2:
    return style->standardIcon(QStyle::SP_DialogOkButton);
  default:
    return {};
  }
}

void Apply(QAction* action, const TMenuEntry& entry) {
  action->setText(QString::fromStdString(entry.Caption));
  action->setEnabled(entry.Enabled);
  action->setVisible(entry.Visible);
  // A recent file is checked while it is open; radio entries are always checkable.
  action->setCheckable(entry.RadioGroup != 0 || entry.Checked);
  action->setChecked(entry.Checked);
  if (entry.Picture >= 0) action->setIcon(StatePicture(entry.Picture));
}

} // namespace

TMenuBinder::TMenuBinder(QMenu* menu, TSource source, TClick click, bool atTop, QObject* parent)
    : QObject(parent), Menu(menu), Source(std::move(source)), Click(std::move(click)) {
  if (atTop && !Menu->actions().isEmpty()) Anchor = Menu->actions().first();
}

bool TMenuBinder::SameShape(const std::vector<TMenuEntry>& a, const std::vector<TMenuEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].Name != b[i].Name || a[i].Kind != b[i].Kind || a[i].ShortCut != b[i].ShortCut ||
        a[i].RadioGroup != b[i].RadioGroup || !SameShape(a[i].Items, b[i].Items))
      return false;
  return true;
}

void TMenuBinder::Sync() {
  std::vector<TMenuEntry> entries = Source();
  // The menu's own items keep their keys; the model's entries take keys none of them has.
  std::vector<std::string> captions;
  std::vector<bool> fixed;
  for (QAction* action : Menu->actions()) {
    bool mine = false;
    for (const TBound& item : Bound) mine = mine || item.Action == action;
    if (!mine && !action->isSeparator()) {
      captions.push_back(action->text().toStdString());
      fixed.push_back(true);
    }
  }
  for (const TMenuEntry& entry : entries) {
    captions.push_back(entry.Kind == mkSeparator ? std::string() : entry.Caption);
    fixed.push_back(entry.Kind == mkSeparator);
  }
  UniqueHotkeys(captions, fixed);
  for (std::size_t i = 0, first = captions.size() - entries.size(); i < entries.size(); ++i) {
    if (entries[i].Kind != mkSeparator) entries[i].Caption = captions[first + i];
    if (entries[i].Kind == mkSubMenu) AutoHotkeys(entries[i].Items);
  }
  if (!SameShape(entries, Shown) || Bound.size() != entries.size()) {
    Clear(Menu, Bound);
    Build(Menu, Anchor, entries, Bound);
  }
  Update(entries, Bound);
  Shown = std::move(entries);
}

void TMenuBinder::Clear(QMenu* menu, std::vector<TBound>& bound) {
  for (TBound& item : bound) {
    menu->removeAction(item.Action);
    // A sub-menu owns its action: it goes with the sub-menu.
    if (QMenu* sub = item.Action->menu()) {
      Clear(sub, item.Items);
      sub->deleteLater();
    } else {
      item.Action->deleteLater();
    }
  }
  bound.clear();
}

void TMenuBinder::Build(QMenu* menu, QAction* before, const std::vector<TMenuEntry>& entries,
                        std::vector<TBound>& bound) {
  QActionGroup* group = nullptr;
  for (const TMenuEntry& entry : entries) {
    TBound item;
    if (entry.Kind == mkSeparator) {
      item.Action = new QAction(menu);
      item.Action->setSeparator(true);
    } else if (entry.Kind == mkSubMenu) {
      auto* sub = new QMenu(menu);
      sub->setObjectName(QString::fromStdString(entry.Name));
      item.Action = sub->menuAction();
      Build(sub, nullptr, entry.Items, item.Items);
    } else {
      item.Action = new QAction(menu);
      item.Action->setShortcuts(MenuShortCuts(entry.ShortCut));
      if (entry.RadioGroup != 0) {
        if (group == nullptr) group = new QActionGroup(menu);
        item.Action->setActionGroup(group);
      }
      const std::string name = entry.Name;
      connect(item.Action, &QAction::triggered, this, [this, name] { Click(name); });
    }
    item.Action->setObjectName(QString::fromStdString(entry.Name));
    // The model's captions are in the current language already, and some are file names.
    item.Action->setProperty("noTranslate", true);
    if (QMenu* sub = item.Action->menu()) sub->setProperty("noTranslate", true);
    menu->insertAction(before, item.Action);
    bound.push_back(std::move(item));
  }
}

void TMenuBinder::Update(const std::vector<TMenuEntry>& entries, std::vector<TBound>& bound) {
  for (std::size_t i = 0; i < entries.size() && i < bound.size(); ++i) {
    if (entries[i].Kind == mkSeparator) continue;
    Apply(bound[i].Action, entries[i]);
    if (entries[i].Kind == mkSubMenu) Update(entries[i].Items, bound[i].Items);
  }
}
