/*
 * Installs one process-wide Qt message handler for the object's lifetime. The handler is a static
 * function, so it finds its object through current_; lifetimes therefore must not overlap.
 */
#pragma once
// Collects Qt's debug, warning and critical messages while it lives.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QtMessages {
 public:
  QtMessages() {
    current_ = this;
    previous_ = qInstallMessageHandler(&QtMessages::Collect);
  }
  ~QtMessages() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  QStringList texts;

 private:
  static void Collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    current_->texts << text;
  }
  static inline QtMessages* current_ = nullptr;
  QtMessageHandler previous_ = nullptr;
};
