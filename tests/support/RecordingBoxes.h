#pragma once
// Message box service that records what would have been shown; installed while it lives.

#include <vector>

#include <QWidget>

#include "platform/Application.h"

struct ShownBox {
  QString text;
  QString caption;
  platform::MsgIcon icon;
  QWidget* mouseGrabber;  // who held the mouse when the box came up
};

class RecordingBoxes : public platform::MessageBoxService {
 public:
  RecordingBoxes() { platform::SetMessageBoxService(this); }
  ~RecordingBoxes() override { platform::SetMessageBoxService(nullptr); }
  void Show(QWidget*, const QString& text, const QString& caption, platform::MsgIcon icon) override {
    shown.push_back({text, caption, icon, QWidget::mouseGrabber()});
  }
  std::vector<ShownBox> shown;
};
