#pragma once

#include <functional>

#include <QComboBox>

// Drop-down list: choose only, never sorts.
class TComboBox : public QComboBox {
 public:
  explicit TComboBox(QWidget* parent = nullptr);

  std::function<void(QObject* Sender)> OnChange;  // only when the user changes the selection

  int ItemIndex() const;              // -1 for none
  void SetItemIndex(int index);       // no event
  void Clear();                       // no event
  void AddItem(const QString& text);  // no event; keeps the selection (none stays none)
  int Count() const;
  QString Item(int index) const;

 private:
  int lastIndex_ = -1;  // selection as last set by code or chosen by the user
};
