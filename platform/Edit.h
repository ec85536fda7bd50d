#pragma once

#include <functional>

#include <QLineEdit>

class QInputMethodEvent;
class QKeyEvent;

class TEdit : public QLineEdit {
 public:
  explicit TEdit(QWidget* parent = nullptr);

  // After every change of the text: typed, pasted, set by code, enabled or not; synchronous.
  std::function<void(QObject* Sender)> OnChange;
  // Each character the keyboard delivers, before the box takes it; Key = 0 discards it.
  // Backspace is 8, Ctrl+Backspace 127, Enter 13, Esc 27, Ctrl+letter its control code; Delete,
  // arrows, Home, End, Insert, Tab and every Alt combination deliver none. A non-ASCII character
  // comes as a byte >= 0x80 (its GB lead byte); left unchanged, the character itself goes in.
  // Keys change the text only through these characters, and through Delete.
  std::function<void(QObject* Sender, char& Key)> OnKeyPress;

  QString Text() const;
  void SetText(const QString& text);  // equal text: nothing; else store + OnChange once

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Runs OnKeyPress on one character; returns the key it leaves.
  char FilterKey(char key);
  // Does what the box does with a kept character; `typed` is the character itself when the filter
  // left it unchanged. False when the box has no use for it.
  bool TakeKey(char key, const QString& typed);
  bool PressPlain(int qtKey, const QString& text = {});  // the key without modifiers
  QString FilterText(const QString& text);  // typed characters one by one; survivors only
};
