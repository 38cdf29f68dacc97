/*
 * Carries window placement and the state of menu items, combo boxes and buttons between widgets
 * and a TDIniFile. Each function serves both directions: it takes the widget's present state,
 * hands it to the ini object, and when loading applies what the variables hold afterwards. Entries
 * are found by the widget's object name, so renaming a widget loses its stored state. Window
 * placement also passes through centring and fitting on the screens before it is applied.
 */
#include "gui/uRWWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include "storage/uDIniFile.h"
#include "storage/uFormPlacement.h"

namespace {

std::string Name(const QObject* object) {
  return object->objectName().toStdString();
}

TRect ToRect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

TBorderStyle BorderStyle(const QWidget* form) {
  // Qt::Tool shares bits with other window types, so the whole type field is compared instead of
  // testing one flag.
  const bool tool = (form->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
  // Equal minimum and maximum sizes are how a fixed-size window shows itself here.
  const bool sizeable = form->minimumSize() != form->maximumSize() &&
                        !form->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
  if (sizeable) return tool ? bsSizeToolWin : bsSizeable;
  if (tool) return bsToolWindow;
  return qobject_cast<const QDialog*>(form) != nullptr ? bsDialog : bsSingle;
}

// The window a new window is centred over: the active window, else the main window; a window that
// is itself that window is centred in its screen's work area.
QRect DefaultArea(const QWidget* form) {
  const QWidget* over = QApplication::activeWindow();
  if (over == nullptr || over == form) {
    over = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<QMainWindow*>(widget) != nullptr && widget != form && widget->isVisible()) {
        over = widget;
        break;
      }
  }
  if (over != nullptr) return over->frameGeometry();
  const QScreen* screen = form->screen() != nullptr ? form->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

std::vector<TRect> WorkAreas() {
  std::vector<TRect> areas;
  for (const QScreen* screen : QGuiApplication::screens())
    areas.push_back(ToRect(screen->availableGeometry()));
  return areas;
}

} // namespace

void RWFormPos(TDIniFile& ini, QWidget* form, bool save) {
  TFormPlacement placement;
  placement.Name = Name(form);
  placement.BorderStyle = BorderStyle(form);
  placement.Position = poDesigned;
  // Full screen counts as maximised, so such a window is stored as maximised.
  placement.WindowState = form->isMaximized() || form->isFullScreen() ? wsMaximized
                          : form->isMinimized()                       ? wsMinimized
                                                                      : wsNormal;
  // Left and Top are the frame's corner, Width and Height the client size: what move() and
  // resize() take back. A minimised window stores its normal bounds.
  const QPoint frameOffset = form->geometry().topLeft() - form->pos();
  const QRect normal = placement.WindowState == wsNormal ? form->geometry() : form->normalGeometry();
  placement.Left = normal.x() - frameOffset.x();
  placement.Top = normal.y() - frameOffset.y();
  placement.Width = normal.width();
  placement.Height = normal.height();
  if (save) {
    ini.RWFormPos(placement, true);
    return;
  }

  // A window of fixed size ignores stored sizes and keeps its own. The size is read ahead of the
  // placement because the centred default position depends on it.
  const bool sizeable = placement.BorderStyle == bsSizeable || placement.BorderStyle == bsSizeToolWin;
  const std::int32_t width =
      sizeable ? ini.ReadInteger(placement.Name, "Width", placement.Width) : placement.Width;
  const std::int32_t height =
      sizeable ? ini.ReadInteger(placement.Name, "Height", placement.Height) : placement.Height;
  // Centring and fitting work on the outer size, but resize() takes the client size, so this
  // difference is added before and taken off after.
  const QSize frameExtra = form->frameGeometry().size() - form->geometry().size();
  const TRect centred =
      CenterOver(ToRect(DefaultArea(form)), width + frameExtra.width(), height + frameExtra.height());
  placement.DefaultLeft = centred.Left;
  placement.DefaultTop = centred.Top;
  ini.RWFormPos(placement, false);

  const TRect fitted = FitOnScreens({placement.Left, placement.Top, placement.Width + frameExtra.width(),
                                     placement.Height + frameExtra.height()},
                                    WorkAreas());
  // Position and size are set before the state, so a maximised window has normal bounds to return
  // to.
  form->move(fitted.Left, fitted.Top);
  if (sizeable) {
    form->resize(fitted.Width - frameExtra.width(), fitted.Height - frameExtra.height());
    // Only the maximised and minimised bits are replaced; other state bits stay as they are.
    Qt::WindowStates state = form->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    if (placement.WindowState == wsMaximized) state |= Qt::WindowMaximized;
    if (placement.WindowState == wsMinimized) state |= Qt::WindowMinimized;
    form->setWindowState(state);
  }
}

void RWMenuItem(TDIniFile& ini, std::string_view section, QAction* item, bool save) {
  bool checked = item->isChecked();
  ini.RWMenuItem(section, Name(item), save, checked);
  // The action's signals are not blocked, so a changed check mark reaches its connected slots.
  if (!save) item->setChecked(checked);
}

void RWComboBox(TDIniFile& ini, std::string_view section, QComboBox* comboBox, bool save) {
  // Keeps the combo box from emitting signals while it is restored, so handlers do not take this
  // for a user's choice.
  const QSignalBlocker silent(comboBox);
  TComboBoxState state;
  state.Name = Name(comboBox);
  state.DropDownList = !comboBox->isEditable();
  state.ItemIndex = comboBox->currentIndex();
  state.Text = comboBox->currentText().toStdString();
  ini.RWComboBox(section, state, save);
  if (save) return;
  // An editable box gets its text back, a plain list its index. Index -1 means no selection and is
  // accepted; index 5 in a list of 3 is ignored and the present selection stays.
  if (!state.DropDownList)
    comboBox->setEditText(QString::fromStdString(state.Text));
  else if (state.ItemIndex >= -1 && state.ItemIndex < comboBox->count())
    comboBox->setCurrentIndex(state.ItemIndex);
}

void RWCheckBox(TDIniFile& ini, std::string_view section, QAbstractButton* checkBox, bool save) {
  bool checked = checkBox->isChecked();
  ini.RWCheckBox(section, Name(checkBox), save, checked);
  // Unlike the combo box, a button whose state changes here does emit its toggled signal.
  if (!save) checkBox->setChecked(checked);
}
