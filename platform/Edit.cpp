/*
 * Passes typed characters through OnKeyPress before QLineEdit sees them. keyPressEvent reduces a
 * key to one char, FilterKey lets the handler change or drop it, and TakeKey carries out what is
 * left through PressPlain or an editing command. Input method commits and multi-character key
 * texts take the FilterText path instead, which runs the same filter on each character that is not
 * a control code. Text changes come back through textChanged and fire OnChange.
 */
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
  // QStringToAnsi gives "?" for a character without a GB form. Returning 0x80 instead keeps it in
  // the non-ASCII range, so a handler does not mistake it for a typed question mark.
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
  // The handler gets key by reference. If it throws, Guard shows the error and the key goes on
  // with the value it had by then.
  if (OnKeyPress) platform::Guard([&] { OnKeyPress(this, key); });
  return key;
}

bool TEdit::TakeKey(char key, const QString& typed) {
  const auto code = static_cast<unsigned char>(key);
  // This acts on the key as the filter left it, so a handler that turns a letter into 8 causes a
  // Backspace.
  switch (code) {
    case 8: return PressPlain(Qt::Key_Backspace);
    case 13: return PressPlain(Qt::Key_Return);
    case 27: return PressPlain(Qt::Key_Escape);
    // The edit box's own commands on Ctrl+A, C, V, X and Z.
    case 1: selectAll(); return true;
    case 3: copy(); return true;
    case 22:
      if (!isReadOnly()) paste();
      return true;
    case 24:
      if (!isReadOnly()) cut();
      return true;
    case 26:
      if (!isReadOnly()) undo();
      return true;
    default: break;
  }
  // The original character is needed here because its GB lead byte alone could not restore it.
  if (!typed.isEmpty()) return PressPlain(0, typed);
  if (code >= 0x80) return PressPlain(0, platform::AnsiToQString(std::string_view(&key, 1)));
  if (!IsControl(code)) return PressPlain(0, QString(QChar(code)));
  return false;
}

bool TEdit::PressPlain(int qtKey, const QString& text) {
  QKeyEvent plain(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  // Calling the base class directly keeps the key from going through the filter a second time. The
  // result is QLineEdit's own verdict, which lets keyPressEvent leave an unused key to the parent
  // widget.
  QLineEdit::keyPressEvent(&plain);
  return plain.isAccepted();
}

QString TEdit::FilterText(const QString& text) {
  QString kept;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is one character and gets one filter call.
    qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    QString character = text.mid(i, n);
    i += n;
    if (IsControl(character.at(0).unicode())) continue;
    char key = KeyOf(character);
    char left = FilterKey(key);
    auto code = static_cast<unsigned char>(left);
    // Zero drops just this character: if the handler zeroes "b", "abc" becomes "ac".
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
  const int qtKey = event->key();
  // Alt+key is a system key: no character, and the box leaves it alone.
  if (mods & Qt::AltModifier) {
    event->ignore();
    return;
  }
  const bool ctrl = mods & Qt::ControlModifier;
  char key = 0;
  QString typed;
  switch (qtKey) {
    case Qt::Key_Backspace: key = ctrl ? 127 : 8; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = 13; break;
    case Qt::Key_Escape: key = 27; break;
    case Qt::Key_Delete:  // never cut or delete-word: plain Delete
      event->setAccepted(PressPlain(Qt::Key_Delete));
      return;
    case Qt::Key_Insert:  // copies; pastes nothing
      if (ctrl && !(mods & Qt::ShiftModifier)) {
        copy();
        event->accept();
      } else {
        event->ignore();
      }
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: {  // caret and selection only
      // The copy keeps the modifiers, so Shift still extends the selection, but carries no text.
      QKeyEvent caret(QEvent::KeyPress, qtKey, mods, QString(), event->isAutoRepeat());
      QLineEdit::keyPressEvent(&caret);
      event->setAccepted(caret.isAccepted());
      return;
    }
    default:
      if (ctrl) {
        // Maps letters to control codes: Ctrl+A is 1 and Ctrl+V is 22, the values TakeKey switches
        // on.
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) key = static_cast<char>(qtKey - Qt::Key_A + 1);
      } else if (!event->text().isEmpty() && !IsControl(event->text().at(0).unicode())) {
        typed = event->text();
        const bool single = typed.size() == 1 || (typed.size() == 2 && typed.at(0).isHighSurrogate());
        if (!single) {  // several characters at once: each goes through the filter
          const QString kept = FilterText(typed);
          if (!kept.isEmpty()) PressPlain(0, kept);
          event->accept();
          return;
        }
        key = KeyOf(typed);
      }
  }
  if (key == 0) {  // no character: nothing for the box
    event->ignore();
    return;
  }
  const char left = FilterKey(key);
  if (left == 0) {
    // A discarded key counts as handled; ignoring it would pass it on to the parent widget.
    event->accept();
    return;
  }
  event->setAccepted(TakeKey(left, left == key ? typed : QString()));
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty() && event->preeditString().isEmpty()) {
    // An event with neither text goes through unchanged, since there is nothing to filter.
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // Committed text is typed text; the preedit is not shown.
  QInputMethodEvent committed(QString(), {});
  committed.setCommitString(FilterText(event->commitString()), event->replacementStart(),
                            event->replacementLength());
  QLineEdit::inputMethodEvent(&committed);
}
