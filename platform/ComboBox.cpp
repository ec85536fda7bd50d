/*
 * Reports a selection through OnChange only when it differs from lastIndex_. Qt emits activated
 * even if the user picks the current item again, so the methods that alter the list or selection
 * must refresh lastIndex_.
 */
#include "platform/ComboBox.h"

#include "platform/Application.h"

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setInsertPolicy(QComboBox::InsertAtBottom);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index == lastIndex_) return;
    lastIndex_ = index;
    if (OnChange) platform::Guard([this] { OnChange(this); });
  });
}

int TComboBox::ItemIndex() const { return currentIndex(); }

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= count()) index = -1;
  setCurrentIndex(index);
  lastIndex_ = currentIndex();
}

void TComboBox::Clear() {
  clear();
  lastIndex_ = currentIndex();
}

void TComboBox::AddItem(const QString& text) {
  const int before = currentIndex();
  addItem(text);
  // Qt selects the first item added to an empty box; this takes that back.
  if (before == -1 && currentIndex() != -1) setCurrentIndex(-1);
  lastIndex_ = currentIndex();
}

int TComboBox::Count() const { return count(); }

QString TComboBox::Item(int index) const { return itemText(index); }
