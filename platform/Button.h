#pragma once

#include <functional>

#include <QPushButton>

class TButton : public QPushButton {
 public:
  explicit TButton(QWidget* parent = nullptr);
  explicit TButton(const QString& caption, QWidget* parent = nullptr);

  std::function<void(QObject* Sender)> OnClick;  // mouse, Space, or Enter while focused
};
