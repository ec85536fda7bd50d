#include "platform/Edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "platform/Application.h"

namespace {

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// The byte that stands for a typed character: itself when ASCII, else its GB lead byte.
char KeyOf(const QString& character) {
  char16_t c = character.at(0).unicode();
  if (c < 0x80) return static_cast<char>(c);
  std::string gb = platform::QStringToAnsi(character);
  if (!gb.empty() && static_cast<unsigned char>(gb[0]) >= 0x80) return gb[0];
  return static_cast<char>(0x80);
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) platform::Guard([this] { OnChange(this); });
  });
}

QString TEdit::Text() const { return text(); }

void TEdit::SetText(const QString& text) {
  if (text == this->text()) return;
  setText(text);
}

char TEdit::FilterKey(char key) {
  if (OnKeyPress) platform::Guard([&] { OnKeyPress(this, key); });
  return key;
}

void TEdit::TakeKey(char key) {
  auto code = static_cast<unsigned char>(key);
  int qtKey = 0;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  if (code == 8) {
    qtKey = Qt::Key_Backspace;
  } else if (code == 13) {
    qtKey = Qt::Key_Return;
  } else if (code == 27) {
    qtKey = Qt::Key_Escape;
  } else if (code >= 1 && code <= 26) {
    qtKey = Qt::Key_A + code - 1;
    mods = Qt::ControlModifier;
  } else if (code >= 0x80) {
    insert(platform::AnsiToQString(std::string_view(&key, 1)));
    return;
  } else if (!IsControl(code)) {
    insert(QString(QChar(code)));
    return;
  }
  if (qtKey == 0) return;
  QKeyEvent replaced(QEvent::KeyPress, qtKey, mods);
  QLineEdit::keyPressEvent(&replaced);
}

QString TEdit::FilterText(const QString& text) {
  QString kept;
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    QString character = text.mid(i, n);
    i += n;
    if (IsControl(character.at(0).unicode())) continue;
    char key = KeyOf(character);
    char left = FilterKey(key);
    auto code = static_cast<unsigned char>(left);
    if (left == 0) continue;
    if (left == key)
      kept += character;
    else if (code >= 0x80)
      kept += platform::AnsiToQString(std::string_view(&left, 1));
    else if (!IsControl(code))
      kept += QChar(code);
  }
  return kept;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  const bool alt = mods & Qt::AltModifier;
  const int qtKey = event->key();
  char key = 0;
  switch (qtKey) {
    case Qt::Key_Backspace: key = 8; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = 13; break;
    case Qt::Key_Escape: key = 27; break;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: break;
    default:
      if (alt) break;
      if (ctrl && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        key = static_cast<char>(qtKey - Qt::Key_A + 1);
      } else if (!ctrl && !event->text().isEmpty() && !IsControl(event->text().at(0).unicode())) {
        const QString text = event->text();
        const bool single = text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate());
        if (!single) {  // several characters at once: each goes through the filter
          QString kept = FilterText(text);
          if (!kept.isEmpty()) insert(kept);
          event->accept();
          return;
        }
        key = KeyOf(text);
      }
  }
  if (key == 0) {  // no character: the box does its own thing with the key
    QLineEdit::keyPressEvent(event);
    return;
  }
  const char left = FilterKey(key);
  if (left == 0) {
    event->accept();
  } else if (left == key) {
    QLineEdit::keyPressEvent(event);
  } else {
    TakeKey(left);
    event->accept();
  }
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty() && event->preeditString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // Committed text is typed text; the preedit is not shown.
  QInputMethodEvent committed(QString(), {});
  committed.setCommitString(FilterText(event->commitString()), event->replacementStart(),
                            event->replacementLength());
  QLineEdit::inputMethodEvent(&committed);
}
