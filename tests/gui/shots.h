#pragma once
// Pictures of a window for looking at by eye, in the light and a dark palette of the Fusion style.
// Taken only when ZENDRIK_SHOTS names a folder (run the tests under a real display server, e.g.
// xvfb-run with QT_QPA_PLATFORM=xcb); otherwise the test that asks for them is skipped.

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/uTexts.h"
#include "text/uDictionary.h"

namespace shots {

inline const char* Folder() {
  return std::getenv("ZENDRIK_SHOTS");
}

inline QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), highlight(42, 130, 218);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Light, QColor(70, 70, 74));
  p.setColor(QPalette::Midlight, QColor(60, 60, 64));
  p.setColor(QPalette::Mid, QColor(40, 40, 42));
  p.setColor(QPalette::Dark, QColor(25, 25, 27));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, highlight);
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
  return p;
}

// Saves <folder>/<name>-light.png and <folder>/<name>-dark.png of window; before each picture
// prepare runs and may return a pop-up (a menu it opened) to draw over the window where it stands.
inline void Save(
    QWidget& window, const std::string& name,
    const std::function<QWidget*()>& prepare = [] { return nullptr; }) {
  const QPalette light = QApplication::palette();
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  for (const char* mode : {"light", "dark"}) {
    QApplication::setPalette(std::string(mode) == "dark" ? DarkPalette()
                                                         : QApplication::style()->standardPalette());
    QTest::qWait(50);
    QWidget* popup = prepare();
    QTest::qWait(100);
    QPixmap picture = window.grab();
    if (popup) {
      const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
      const QPixmap over = popup->grab();
      QPixmap both(std::max(picture.width(), at.x() + over.width()),
                   std::max(picture.height(), at.y() + over.height()));
      both.fill(Qt::transparent);
      QPainter painter(&both);
      painter.drawPixmap(0, 0, picture);
      painter.drawPixmap(at, over);
      painter.end();
      picture = both;
      popup->close();
    }
    picture.save(QString::fromStdString(std::string(Folder()) + "/" + name + "-" + mode + ".png"));
  }
  QApplication::setPalette(light);
}

// Shows the program's texts in the language of that name from the shipped language files
// (English: none); the dictionary must outlive the pictures taken in it.
inline void UseLanguage(TDictionary& dictionary, const std::string& language) {
  for (std::int32_t i = 0; i < dictionary.LanguageCount; ++i)
    if (dictionary.LanguageNames[static_cast<std::size_t>(i)] == language) dictionary.SelectLanguage(i);
  SetDictionary(language == "English" ? nullptr : &dictionary);
  TranslateCaptions();
}

} // namespace shots
