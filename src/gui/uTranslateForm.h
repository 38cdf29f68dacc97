#pragma once
// Translation of Qt windows through the program's dictionary. Every translated text keeps its
// English source beside it on the object, so a window can be translated again after the language
// changed, and back to English. Objects whose texts are data (file names, language names) carry the
// property "noTranslate" and are left alone. A widget with texts of its own kind (a grid's column
// captions) implements TTranslatable.

#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

class TTranslatable {
public:
  virtual ~TTranslatable() = default;
  // Gives every text of the widget to translate (which returns the text in the current language).
  virtual void TranslateTexts(const std::function<QString(const QString&)>& translate) = 0;
};

// The window's caption (except for the main window "fMain") and the texts of everything it owns.
void TranslateForm(QWidget* window);
void TranslateMenu(QMenu* menu);
// The English texts TranslateForm translates in a window, without accelerator marks.
QStringList FormTexts(QWidget* window);

// Adds the "Language" sub-menu (only when language files exist). Choosing a language switches at
// once: every open window is translated again and onChanged runs (for texts computed by code).
QMenu* AddLanguageMenu(QMenu* parent, std::function<void()> onChanged = {});
// Translates every open window and the caption table again after the language changed.
void RetranslateAll();
