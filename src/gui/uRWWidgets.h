#pragma once
// The settings bindings of widgets: each call reads (save false) or writes (save true) one widget's
// state through the settings file, under the keys the settings file derives from the widget's
// objectName. A window calls them from its reader/writer routine:
//
//   void TfTable::RWOptions(bool save) {
//     RWFormPos(MainIni(), this, save);
//     RWMenuItem(MainIni(), "Table", ShowCrossTable1, save);
//   }
//
// Reading a window's placement keeps it on the screens that exist now.

#include <string_view>

class QAbstractButton;
class QAction;
class QComboBox;
class QWidget;
class TDIniFile;

// Position, size and maximised state under the section named after the window's objectName; a
// missing position centres the window over the active window (or the main window).
void RWFormPos(TDIniFile& ini, QWidget* form, bool save);
// A checkable menu item's check mark ("Table1" is stored as "Table").
void RWMenuItem(TDIniFile& ini, std::string_view section, QAction* item, bool save);
// A combo box under its objectName without "ComboBox" ("ComboBoxType" is stored as "Type"). A
// drop-down list keeps its item index (an index the list no longer has is ignored), an editable
// combo box its text; the change signals stay silent while reading.
void RWComboBox(TDIniFile& ini, std::string_view section, QComboBox* comboBox, bool save);
// A check box's (or radio button's) checked state (under its objectName without a trailing number).
void RWCheckBox(TDIniFile& ini, std::string_view section, QAbstractButton* checkBox, bool save);
