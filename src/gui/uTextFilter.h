#pragma once
// The text filter box: a strip with a line edit that a list shows under its rows (Ctrl+F in a
// grid). It reports every change of the text; Esc clears the text and closes it, Enter or Down
// hands the keyboard back to the list and keeps the filter.

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;

class TTextFilter : public QFrame {
  Q_OBJECT
public:
  explicit TTextFilter(QWidget* parent = nullptr);

  QLineEdit* Edit() const { return FEdit; }
  QString Text() const;
  // Shows "shown / total" beside the text while a filter is typed.
  void SetCount(int shown, int total);

signals:
  void TextChanged(const QString& text);
  void CloseRequested();
  void ReturnToList();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* FEdit = nullptr;
  QLabel* FCount = nullptr;
  QToolButton* FClose = nullptr;
};
