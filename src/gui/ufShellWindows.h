#pragma once
// The shell's own windows: the splash shown while the program starts, the about window with the
// usage statistics, the "Global Options" dialog, the "Sounds" dialog, and the window background
// that the global options choose (colour and texture).

#include <QDialog>
#include <QElapsedTimer>
#include <QSplashScreen>
#include <functional>

#include "text/uTypes.h"

class QPainter;

// The background colour of the global options in the desktop's palette (system colours included).
QColor WindowBackgroundColor(const QPalette& palette);
// Fills area with the background colour, with the texture when that option is set.
void PaintWindowBackground(QPainter& painter, const QRect& area, const QPalette& palette);
// The program's icon, for windows and the splash.
QIcon ProgramIcon();

class TfSplash : public QSplashScreen {
  Q_OBJECT
public:
  TfSplash();
  // Closes now when the splash was seen long enough, otherwise when it was.
  void Release();
  qint64 ShownMs() const { return Shown.elapsed(); }

private:
  QElapsedTimer Shown;
};

class TfAbout : public QDialog {
  Q_OBJECT
public:
  explicit TfAbout(QWidget* parent = nullptr);
};

// One row per global option (the quick-launch bar has no place here); each change is applied at
// once through onChanged with the option's index. At the first start a line above the options says
// that nothing reaches beyond the program until it is chosen here.
class TfGlobalOptions : public QDialog {
  Q_OBJECT
public:
  explicit TfGlobalOptions(std::function<void(int option)> onChanged, QWidget* parent = nullptr,
                           bool firstStart = false);
};

// Which message levels sound the desktop's bell.
class TfSounds : public QDialog {
  Q_OBJECT
public:
  explicit TfSounds(QWidget* parent = nullptr);
};
// Sounds the bell when the user asked for it at this level.
void PlayLevelSound(TMessageLevel level);
