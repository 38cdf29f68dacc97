#include "gui/uTranslateForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>

#include "documents/uMenuModel.h"
#include "engine/uTexts.h"
#include "text/uDictionary.h"

namespace {

// Calls visit(object, kind, current text, setter) for every translatable text of a window.
using TSetter = std::function<void(const QString&)>;
using TVisitor =
    std::function<void(QObject* object, const char* kind, const QString& text, const TSetter& set)>;

bool Skipped(const QObject* object) {
  return object->property("noTranslate").toBool();
}

void VisitObject(QObject* object, const TVisitor& visit) {
  if (Skipped(object)) return;
  if (auto* action = qobject_cast<QAction*>(object)) {
    if (action->isSeparator() || action->menu()) return; // a sub-menu's action follows its menu's title
    if (const QObject* parent = action->parent(); parent && Skipped(parent)) return;
    visit(action, "text", action->text(), [action](const QString& t) { action->setText(t); });
    // Qt makes a tool tip of the text itself (without "&" and "..."); only one set by code is translated.
    QString automatic = QString(action->text()).remove('&');
    if (automatic.endsWith("...")) automatic.chop(3);
    if (!action->toolTip().isEmpty() && action->toolTip() != automatic)
      visit(action, "toolTip", action->toolTip(), [action](const QString& t) { action->setToolTip(t); });
    return;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return;
  if (!widget->toolTip().isEmpty())
    visit(widget, "toolTip", widget->toolTip(), [widget](const QString& t) { widget->setToolTip(t); });
  if (auto* menu = qobject_cast<QMenu*>(widget)) {
    visit(menu, "title", menu->title(), [menu](const QString& t) { menu->setTitle(t); });
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->textFormat() != Qt::RichText && !label->text().isEmpty())
      visit(label, "text", label->text(), [label](const QString& t) { label->setText(t); });
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    const auto* tool = qobject_cast<QToolButton*>(widget);
    if (!(tool && tool->defaultAction()) && !button->text().isEmpty())
      visit(button, "text", button->text(), [button](const QString& t) { button->setText(t); });
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    visit(group, "title", group->title(), [group](const QString& t) { group->setTitle(t); });
  } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    for (int i = 0; i < tabs->count(); ++i)
      visit(tabs->widget(i), "tab", tabs->tabText(i),
            [tabs, i](const QString& t) { tabs->setTabText(i, t); });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (!combo->isEditable())
      for (int i = 0; i < combo->count(); ++i)
        visit(combo, QByteArray("item" + QByteArray::number(i)).constData(), combo->itemText(i),
              [combo, i](const QString& t) { combo->setItemText(i, t); });
  }
}

void VisitForm(QWidget* window, const TVisitor& visit) {
  if (window->objectName() != "fMain" && !window->windowTitle().isEmpty())
    visit(window, "windowTitle", window->windowTitle(),
          [window](const QString& t) { window->setWindowTitle(t); });
  VisitObject(window, visit);
  for (QObject* child : window->findChildren<QObject*>()) {
    if (auto* child_widget = qobject_cast<QWidget*>(child);
        child_widget && child_widget->isWindow() && child_widget != window && !qobject_cast<QMenu*>(child))
      continue; // a window of its own is translated when it is shown
    VisitObject(child, visit);
  }
}

// The English text of a property: kept from the first translation, and renewed whenever code set a
// new text since (the shown text is then no longer the last translation).
QString SourceText(QObject* object, const char* kind, const QString& shown) {
  const QByteArray sourceKey = QByteArray("source_") + kind;
  const QByteArray shownKey = QByteArray("shown_") + kind;
  const QVariant source = object->property(sourceKey.constData());
  if (source.isValid() && object->property(shownKey.constData()).toString() == shown)
    return source.toString();
  object->setProperty(sourceKey.constData(), shown);
  return shown;
}

QString TranslateQ(const QString& text) {
  return QString::fromStdString(Translate(text.toStdString()));
}

void Apply(QObject* object, const char* kind, const QString& shown, const TSetter& set) {
  const QString source = SourceText(object, kind, shown);
  QString translated = TranslateQ(source);
  // An access key moved to keep the keys of its menu or window apart stays where it was moved.
  if (object->property((QByteArray("keyedFrom_") + kind).constData()).toString() == translated)
    translated = object->property((QByteArray("keyed_") + kind).constData()).toString();
  object->setProperty((QByteArray("shown_") + kind).constData(), translated);
  if (translated != shown) set(translated);
}

void TranslateCustom(QWidget* window) {
  auto translate = [](const QString& text) { return TranslateQ(text); };
  if (auto* custom = dynamic_cast<TTranslatable*>(window)) custom->TranslateTexts(translate);
  for (QWidget* child : window->findChildren<QWidget*>())
    if (auto* custom = dynamic_cast<TTranslatable*>(child)) custom->TranslateTexts(translate);
}

// One caption that takes part in the access keys of its menu or window.
struct TKeyed {
  QObject* Object;
  const char* Kind;
  QString Text;
  TSetter Set;
  bool Fixed;
};

void GiveUniqueKeys(std::vector<TKeyed>& items) {
  std::vector<std::string> captions;
  std::vector<bool> fixed;
  for (const TKeyed& item : items) {
    captions.push_back(item.Text.toStdString());
    fixed.push_back(item.Fixed);
  }
  UniqueHotkeys(captions, fixed);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QString text = QString::fromStdString(captions[i]);
    if (text == items[i].Text) continue;
    // The new text is the translation shown: the English source stays what it was.
    items[i].Object->setProperty((QByteArray("shown_") + items[i].Kind).constData(), text);
    // Moved again: the translation it was first moved from stays the one to recognise.
    const QByteArray keyedFrom = QByteArray("keyedFrom_") + items[i].Kind;
    const QByteArray keyed = QByteArray("keyed_") + items[i].Kind;
    const bool movedBefore = items[i].Object->property(keyed.constData()).toString() == items[i].Text &&
                             items[i].Object->property(keyedFrom.constData()).isValid();
    if (!movedBefore) items[i].Object->setProperty(keyedFrom.constData(), items[i].Text);
    items[i].Object->setProperty(keyed.constData(), text);
    items[i].Set(text);
  }
}

// The items of a menu or menu bar: commands and sub-menus (whose caption is the sub-menu's title).
void UniqueMenuKeys(QWidget* owner) {
  // A menu whose items answer to keys of their own (the desks' result keys) takes no access keys.
  if (owner->property("noAccessKeys").toBool()) return;
  std::vector<TKeyed> items;
  for (QAction* action : owner->actions()) {
    if (action->isSeparator() || !action->isVisible() || action->text().isEmpty()) continue;
    if (QMenu* sub = action->menu())
      items.push_back({sub, "title", sub->title(), [sub](const QString& t) { sub->setTitle(t); }, Skipped(sub)});
    else
      items.push_back({action, "text", action->text(), [action](const QString& t) { action->setText(t); },
                       Skipped(action) || (action->parent() != nullptr && Skipped(action->parent()))});
  }
  GiveUniqueKeys(items);
}

// The labels of fields and the buttons of a window.
void UniqueWindowKeys(QWidget* window) {
  std::vector<TKeyed> items;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (child->window() != window || child->isHidden()) continue;
    if (auto* label = qobject_cast<QLabel*>(child)) {
      if (label->buddy() != nullptr && label->textFormat() != Qt::RichText)
        items.push_back({label, "text", label->text(), [label](const QString& t) { label->setText(t); },
                         Skipped(label)});
    } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
      const auto* tool = qobject_cast<QToolButton*>(child);
      if (!tool && !button->text().isEmpty())
        items.push_back({button, "text", button->text(), [button](const QString& t) { button->setText(t); },
                         Skipped(button)});
    }
  }
  GiveUniqueKeys(items);
}

void UniqueKeys(QWidget* window) {
  for (QMenuBar* bar : window->findChildren<QMenuBar*>())
    if (bar->window() == window) UniqueMenuKeys(bar);
  for (QMenu* menu : window->findChildren<QMenu*>()) UniqueMenuKeys(menu);
  if (auto* menu = qobject_cast<QMenu*>(window)) UniqueMenuKeys(menu);
  UniqueWindowKeys(window);
}

} // namespace

void TranslateForm(QWidget* window) {
  if (!window) return;
  VisitForm(window, Apply);
  TranslateCustom(window);
  UniqueKeys(window);
}

void TranslateMenu(QMenu* menu) {
  if (!menu) return;
  VisitObject(menu, Apply);
  for (QObject* child : menu->findChildren<QObject*>()) VisitObject(child, Apply);
  UniqueMenuKeys(menu);
  for (QMenu* sub : menu->findChildren<QMenu*>()) UniqueMenuKeys(sub);
}

QStringList FormTexts(QWidget* window) {
  QStringList texts;
  VisitForm(window, [&texts](QObject* object, const char* kind, const QString& shown, const TSetter&) {
    const QVariant source = object->property((QByteArray("source_") + kind).constData());
    QString text = source.isValid() ? source.toString() : shown;
    text.replace("&&", "\x01").remove('&').replace("\x01", "&");
    texts << text;
  });
  return texts;
}

void RetranslateAll() {
  // The caption table first: windows take their column captions and labels from it.
  TranslateCaptions();
  for (QWidget* window : QApplication::topLevelWidgets()) TranslateForm(window);
}

QMenu* AddLanguageMenu(QMenu* parent, std::function<void()> onChanged) {
  TDictionary* dictionary = Dictionary();
  if (!parent || !dictionary || dictionary->LanguageCount <= 0) return nullptr;
  QMenu* menu = parent->addMenu("Language");
  menu->setObjectName("Language1");
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const auto fill = [menu, group] {
    for (QAction* action : group->actions()) {
      group->removeAction(action);
      menu->removeAction(action);
      action->deleteLater();
    }
    const std::vector<TLanguageMenuItem> items = Dictionary()->LanguageMenuItems();
    std::vector<std::string> captions;
    for (const auto& item : items) captions.push_back(MenuText(item.Caption));
    UniqueHotkeys(captions);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const TLanguageMenuItem& item = items[i];
      QAction* action = menu->addAction(QString::fromStdString(captions[i]));
      action->setObjectName(QString("Language%1").arg(item.Index + 1));
      action->setProperty("noTranslate", true);
      action->setProperty("languageIndex", item.Index);
      action->setCheckable(true);
      action->setChecked(item.Checked);
      group->addAction(action);
    }
  };
  fill();
  QObject::connect(group, &QActionGroup::triggered, menu, [fill, onChanged](QAction* action) {
    Dictionary()->SelectLanguage(action->property("languageIndex").toInt());
    RetranslateAll();
    fill(); // the "(Default)" mark is in the new language
    if (onChanged) onChanged();
  });
  return menu;
}
