/*
 * Gives QLabel a second type name with the same constructors and nothing added.
 */
#pragma once

#include <QLabel>

class TLabel : public QLabel {
 public:
  using QLabel::QLabel;
};
