#pragma once
// The application object's services: title, default error display, message boxes, screen cursor, GB text.

#include <exception>
#include <string>
#include <string_view>

#include <QString>

class QWidget;

namespace platform {

enum class MsgIcon { None, Error, Warning, Information, Question };

// Every modal message box of the program (one OK button) goes through this service.
class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  virtual void Show(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon) = 0;
};
void SetMessageBoxService(MessageBoxService* service);  // nullptr restores the QMessageBox one
void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon);

// File name without folder, cut before its first ".", every character after the first lower case:
// "/x/ABC.DEF.EXE" -> "Abc", "/x/qingshilu-editor" -> "qingshilu-editor".
QString TitleFromProgramPath(const QString& programFilePath);
QString ApplicationTitle();                                     // from the running program's file
QString ErrorDisplayText(const QString& message);               // "." appended when the last char > '.'

// The message of an error: what() of a std::exception, "Unknown error" for anything else.
QString ExceptionMessage(std::exception_ptr error);

// Default error display: releases the mouse capture, then shows ErrorDisplayText(message) with the
// application title as caption and the error icon. Handles std::exception and anything else.
void ShowException(std::exception_ptr error);

// Runs an event handler; an exception is shown by ShowException and goes no further. Every widget
// fires its events through this, so a nested handler's error cuts short only that handler.
template <class F>
void Guard(F&& handler) {
  try {
    handler();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

enum class TCursor { crDefault, crHourGlass };
void SetScreenCursor(TCursor cursor);  // hourglass = override cursor Qt::WaitCursor; default restores
TCursor ScreenCursor();

// GB (code page 936) bytes <-> QString. Bytes that form no GB character become U+FFFD.
QString AnsiToQString(std::string_view gb);
// Characters without a GB form become "?".
std::string QStringToAnsi(const QString& text);

}  // namespace platform
