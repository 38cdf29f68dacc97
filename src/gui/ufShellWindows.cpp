/*
 * Builds the splash, the about box and the two option dialogs, and paints the window background.
 * The option dialogs have no OK step: a change in a control is stored at once in the global
 * options or the main ini file, and Close only dismisses the window. A background colour travels
 * as one 32-bit number, either a red-green-blue triple or an index into the desktop's palette, and
 * is resolved again at each painting. GlobalOptions() and MainIni() may both return null; the code
 * then falls back to defaults or stores nothing.
 */
#include "gui/ufShellWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/uTranslateForm.h"
#include "platform/uProjectInfo.h"
#include "shell/uCommon.h"
#include "shell/uDesktopEntries.h"
#include "shell/uOptions.h"
#include "shell/uUpdateCheck.h"
#include "storage/uDIniFile.h"
#include "storage/uFiles.h"
#include "storage/uLogger.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

// The shortest time in milliseconds that the splash stays up, counted from the end of its
// construction. A start that takes longer than this adds no wait.
constexpr int SplashMinimumMs = 2000;

QString Tr(const std::string& text) {
  return QString::fromStdString(Translate(text));
}

// Maps a system colour index to a role of the given palette, so the result follows the desktop's
// theme. An index without a case ends as the plain window colour instead of failing.
QColor SystemColor(int index, const QPalette& palette) {
  switch (index) {
  case 0x05:
    return palette.color(QPalette::Base);
  case 0x08:
    return palette.color(QPalette::WindowText);
  case 0x0C:
    return palette.color(QPalette::Dark);
  case 0x0D:
    return palette.color(QPalette::Highlight);
  case 0x0E:
    return palette.color(QPalette::HighlightedText);
  case 0x10:
    return palette.color(QPalette::Mid);
  case 0x12:
    return palette.color(QPalette::ButtonText);
  case 0x14:
    return palette.color(QPalette::Light);
  case 0x0F:
    return palette.color(QPalette::Button);
  default:
    return palette.color(QPalette::Window);
  }
}

// A top byte of FF marks a palette index in the lowest byte; otherwise the lowest byte is red, the
// next green and the third blue. So 0xFF00000D gives the palette's highlight colour, while
// 0x000000FF gives pure red.
QColor ColorOfValue(std::int32_t value, const QPalette& palette) {
  // Marked values are negative as signed numbers; the unsigned copy lets the mask and the shifts
  // work on the plain bits.
  const auto raw = static_cast<std::uint32_t>(value);
  if ((raw & 0xFF000000u) == 0xFF000000u) return SystemColor(static_cast<int>(raw & 0xFF), palette);
  return QColor(static_cast<int>(raw & 0xFF), static_cast<int>((raw >> 8) & 0xFF),
                static_cast<int>((raw >> 16) & 0xFF));
}

// The inverse of the triple branch of ColorOfValue: red 0x12, green 0x34 and blue 0x56 become
// 0x563412. The top byte stays zero, so a picked colour can't be taken for a palette index.
// Transparency is dropped.
std::int32_t ValueOfColor(const QColor& color) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                   (static_cast<std::uint32_t>(color.green()) << 8) |
                                   (static_cast<std::uint32_t>(color.blue()) << 16));
}

// A quiet tile of the base colour: a chequer of slightly lighter squares.
QPixmap TextureTile(const QColor& base) {
  // Two 16-pixel squares on one diagonal of a 32-pixel tile repeat as a chequer without a seam.
  // The factor 103 raises the brightness by 3 percent of itself, so a black base stays flat black.
  QPixmap tile(32, 32);
  tile.fill(base);
  QPainter painter(&tile);
  painter.fillRect(0, 0, 16, 16, base.lighter(103));
  painter.fillRect(16, 16, 16, 16, base.lighter(103));
  return tile;
}

QPixmap SplashPicture() {
  // The extensions are tried in this order and the first picture that loads wins. A file that
  // exists but can't be read as an image is passed over, and the next extension gets its turn.
  for (const char* extension : {"png", "jpg", "jpeg", "bmp", "gif", "svg"}) {
    const QString name = QString::fromStdString(GraphDir() + "Logo." + extension);
    if (QFileInfo::exists(name)) {
      QPixmap picture(name);
      if (!picture.isNull()) return picture;
    }
  }
  // A plain splash: the board's corner, the name and the version.
  QPixmap picture(420, 220);
  picture.fill(QColor(0xF4, 0xEE, 0xE0));
  QPainter painter(&picture);
  // Ten rows of 22 pixels fill the height of 220 exactly, and four columns end at 88, clear of the
  // text that starts at 110. A change of this size must keep both in step.
  const int square = 22;
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 4; ++column)
      if ((row + column) % 2 == 0)
        painter.fillRect(column * square, row * square, square, square, QColor(0x6B, 0x4F, 0x2A));
  painter.setPen(QColor(0x30, 0x24, 0x14));
  QFont font = painter.font();
  font.setPointSize(30);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(110, 50, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, ProductName);
  font.setPointSize(11);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(112, 110, 300, 60), Qt::AlignLeft | Qt::AlignTop,
                   QString("Chess tournaments\n%1 %2").arg(Tr("Version")).arg(ProductVersion));
  return picture;
}

} // namespace

QColor WindowBackgroundColor(const QPalette& palette) {
  const TGlobalOptions* options = GlobalOptions();
  // Without global options the value clBtnFace is used, and it goes through the same decoding as a
  // stored one.
  return ColorOfValue(options ? options->Value(goWindowBackgroundColor) : clBtnFace, palette);
}

void PaintWindowBackground(QPainter& painter, const QRect& area, const QPalette& palette) {
  const QColor base = WindowBackgroundColor(palette);
  const TGlobalOptions* options = GlobalOptions();
  // The brush pattern is anchored at the painter's brush origin and not at the corner of area, so
  // neighbouring partial repaints join without a visible break. The tile is made anew for each
  // call, so a changed colour shows at the next painting.
  if (options && options->Flag(goWindowBackgroundTexture))
    painter.fillRect(area, QBrush(TextureTile(base)));
  else
    painter.fillRect(area, base);
}

QIcon ProgramIcon() {
  const QString file = QString::fromStdString(GraphDir() + "Icons/" + InternalName + ".svg");
  // An icon of the desktop's theme takes precedence over the program's own file. When neither
  // exists the result is a null icon, which Qt accepts as no icon.
  QIcon icon = QIcon::fromTheme(InternalName);
  if (icon.isNull() && QFileInfo::exists(file)) icon = QIcon(file);
  return icon;
}

TfSplash::TfSplash() : QSplashScreen(SplashPicture()) {
  setObjectName("fSplash");
  // The picture is made in the base class initializer, so the time spent loading it is not counted
  // as time shown.
  Shown.start();
}

// Released after 700 ms, the splash closes 1300 ms later; released after 2000 ms or more, it
// closes at once. The delayed close needs a running event loop and a splash that still exists. As
// this is the timer's context object, a splash deleted earlier just cancels the call.
void TfSplash::Release() {
  const qint64 shown = Shown.elapsed();
  if (shown >= SplashMinimumMs)
    close();
  else
    QTimer::singleShot(static_cast<int>(SplashMinimumMs - shown), this, &QWidget::close);
}

TfAbout::TfAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("fAbout");
  setWindowTitle("About");
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QString("<h2>%1</h2>").arg(ProductName), this);
  title->setTextFormat(Qt::RichText);
  layout->addWidget(title);
  auto* versionRow = new QFormLayout;
  layout->addLayout(versionRow);
  // The figures are taken once, so they don't move while the window is open. Without global
  // options a default record is shown.
  const TStatistics stats = GlobalOptions() ? GlobalOptions()->CurrentStatistics() : TStatistics{};
  // Adds one row whose value can be selected and copied with the mouse. The value is marked
  // noTranslate because it is data; the caption is left to TranslateForm, which therefore runs
  // after the rows are made.
  const auto add = [this, versionRow](const char* caption, const QString& value) {
    auto* label = new QLabel(value, this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setProperty("noTranslate", true);
    versionRow->addRow(new QLabel(caption, this), label);
  };
  const auto number = [](std::int64_t value) {
    return QString::fromStdString(NumberToText(value, 0, ofDisplay));
  };
  add("Version", ProductVersion);
  auto* web =
      new QLabel(QString("<a href=\"%1\">%1</a>").arg(QString::fromStdString(ProgramWebAddress())), this);
  web->setTextFormat(Qt::RichText);
  // Without this a click on the link would only emit a signal and open nothing.
  web->setOpenExternalLinks(true);
  versionRow->addRow(new QLabel("Web Homepage", this), web);
  add("Run count", number(stats.RunCount));
  add("Run time", QString::fromStdString(DurationText(stats.RunTime, ddHours, 0, false, ofDisplay)));
  add("Files read",
      number(stats.ReadCount) + " / " + QString::fromStdString(ByteSizeText(stats.ReadBytes, ofDisplay)));
  add("Files written",
      number(stats.WriteCount) + " / " + QString::fromStdString(ByteSizeText(stats.WriteBytes, ofDisplay)));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText("Close");
  // Close has the reject role in a QDialogButtonBox, so its click arrives as rejected and not as
  // accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setWindowIcon(ProgramIcon());
  TranslateForm(this);
}

// Makes the rows from the option descriptors: the loop index is both the option's number and its
// place in Options, and Typ chooses the control. A type without a case gets no row. The controls
// keep the options pointer, so the global options must outlive the dialog.
TfGlobalOptions::TfGlobalOptions(std::function<void(int option)> onChanged, QWidget* parent, bool firstStart)
    : QDialog(parent) {
  setObjectName("fGlobalOptions");
  setWindowTitle("Global Options");
  auto* layout = new QVBoxLayout(this);
  if (firstStart) {
    auto* welcome = new QLabel("Welcome! Nothing is added to your desktop and no web address is contacted "
                               "until you turn it on here. These options stay in Options, Global Options.",
                               this);
    welcome->setObjectName("LabelFirstStart");
    welcome->setWordWrap(true);
    layout->addWidget(welcome);
  }
  auto* form = new QFormLayout;
  layout->addLayout(form);
  TGlobalOptions* options = GlobalOptions();
  for (int i = 0; options && i < GlobalOptionCount; ++i) {
    const auto option = static_cast<TGlobalOption>(i);
    if (option == goQuickLaunchIcon) continue; // no quick-launch bar on this desktop
    const TOption& descriptor = options->Options[static_cast<std::size_t>(i)];
    const QString caption = QString::fromStdString(AddSpace(descriptor.Name));
    const QString name = QString::fromStdString(descriptor.Name);
    switch (descriptor.Typ) {
    case vsCheck: {
      auto* box = new QCheckBox(caption, this);
      box->setObjectName("CheckBox" + name);
      // Set before the signal is connected, so that building the dialog neither stores a value nor
      // calls onChanged. The spin box below keeps the same order.
      box->setChecked(options->Flag(option));
      if (option == goStartMenuIcon && MenuEntryInstalled()) {
        box->setEnabled(false);
        box->setToolTip("The program's menu entry was installed with it for every user.");
      }
      connect(box, &QCheckBox::toggled, this, [options, option, onChanged](bool on) {
        // Stored first, so that onChanged already finds the new value in the options.
        options->SetValue(option, on ? 1 : 0);
        onChanged(option);
      });
      form->addRow(box);
      break;
    }
    case vsSpin: {
      auto* spin = new QSpinBox(this);
      spin->setObjectName("Spin" + name);
      // The range must come before the value: a new QSpinBox ends at 99 and would cut a stored 250
      // down to that.
      spin->setRange(descriptor.Minimum, descriptor.Maximum);
      spin->setValue(options->Value(option));
      connect(spin, &QSpinBox::valueChanged, this, [options, option, onChanged](int value) {
        options->SetValue(option, value);
        onChanged(option);
      });
      auto* label = new QLabel(caption, this);
      label->setBuddy(spin);
      form->addRow(label, spin);
      break;
    }
    case vsColor: {
      auto* button = new QPushButton("Choose...", this);
      button->setObjectName("Button" + name);
      auto* reset = new QPushButton("Default", this);
      reset->setObjectName("ButtonDefault" + name);
      auto* row = new QHBoxLayout;
      row->addWidget(button);
      row->addWidget(reset);
      const auto set = [this, options, option, onChanged](std::int32_t value) {
        options->SetValue(option, value);
        onChanged(option);
      };
      connect(button, &QPushButton::clicked, this, [this, set] {
        const QColor chosen = QColorDialog::getColor(WindowBackgroundColor(palette()), this);
        // A cancelled colour dialog returns an invalid colour, and the option then keeps its
        // value.
        if (chosen.isValid()) set(ValueOfColor(chosen));
      });
      // The default is stored as the raw number without a detour through QColor. A default that is
      // a palette index thus goes on following the desktop, where a picked colour stays fixed.
      connect(reset, &QPushButton::clicked, this, [set, descriptor] { set(descriptor.Default); });
      auto* label = new QLabel(caption, this);
      label->setBuddy(button);
      form->addRow(label, row);
      break;
    }
    default:
      break;
    }
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText("Close");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  TranslateForm(this);
}

namespace {
constexpr const char* SoundsSection = "Sounds";
// Reads the ini file's setting at each call, so a box toggled in the dialog counts from the next
// message on. Without an ini file the answer is no for every level, errors included.
bool SoundOn(TMessageLevel level) {
  TDIniFile* ini = MainIni();
  // Warnings and errors sound by default, like the desktop's own message boxes.
  return ini && ini->ReadBool(SoundsSection, LevelName(level), level >= mlWarning && level < mlNone);
}
} // namespace

TfSounds::TfSounds(QWidget* parent) : QDialog(parent) {
  setObjectName("fSounds");
  setWindowTitle("Sounds");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Sound the desktop's bell with messages of these kinds:", this));
  for (int level = mlConfirmation; level < mlNone; ++level) {
    const auto typed = static_cast<TMessageLevel>(level);
    auto* box = new QCheckBox(QString::fromStdString(LevelName(typed)), this);
    // The object name drops the spaces of the level's name, while the ini key keeps them.
    box->setObjectName(QString::fromStdString("CheckBox" + DelChar(LevelName(typed), ' ')));
    // Checked before the connection is made; otherwise opening the dialog would beep for the
    // checked levels and write their defaults to the ini file.
    box->setChecked(SoundOn(typed));
    connect(box, &QCheckBox::toggled, this, [typed](bool on) {
      if (TDIniFile* ini = MainIni()) ini->WriteBool(SoundsSection, LevelName(typed), on);
      // Turning a level on lets the user hear the bell at once; turning it off stays silent.
      if (on) QApplication::beep();
    });
    layout->addWidget(box);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText("Close");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  TranslateForm(this);
}

void PlayLevelSound(TMessageLevel level) {
  if (SoundOn(level)) QApplication::beep();
}
