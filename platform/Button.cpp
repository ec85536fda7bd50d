/*
 * Routes Qt's clicked signal to OnClick inside Guard; OnClick is looked up at each click, so it
 * may be set late.
 */
#include "platform/Button.h"

#include "platform/Application.h"

TButton::TButton(QWidget* parent) : TButton(QString(), parent) {}

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setAutoDefault(true);  // Enter on the focused button presses it
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) platform::Guard([this] { OnClick(this); });
  });
}
