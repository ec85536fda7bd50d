/*
 * Turns errors into message boxes, tracks the wait cursor and converts between GB bytes and
 * QString. An exception caught by Guard reaches ShowException, which extracts its message, adds
 * the caption and passes both to ShowMessageBox; that forwards to whichever service is installed
 * at the time. Both text conversions run through Recode and differ in the replacement they insert
 * and the number of bytes they skip. The service pointer and the cursor flag are plain globals
 * without locking.
 */
#include "platform/Application.h"

#include <cerrno>
#include <iconv.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>
#include <QWidget>

namespace platform {

namespace {

class QtMessageBoxService : public MessageBoxService {
 public:
  void Show(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon) override {
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    switch (icon) {
      case MsgIcon::None: qtIcon = QMessageBox::NoIcon; break;
      case MsgIcon::Error: qtIcon = QMessageBox::Critical; break;
      case MsgIcon::Warning: qtIcon = QMessageBox::Warning; break;
      case MsgIcon::Information: qtIcon = QMessageBox::Information; break;
      case MsgIcon::Question: qtIcon = QMessageBox::Question; break;
    }
    QMessageBox box(qtIcon, caption, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  }
};

QtMessageBoxService qtMessageBoxService;
// Stays non-null because SetMessageBoxService puts the built-in service back for nullptr, so
// ShowMessageBox calls through it unchecked. An installed service is not owned here and must
// outlive its use.
MessageBoxService* messageBoxService = &qtMessageBoxService;
bool hourGlass = false;

// Converts with iconv; a byte sequence it cannot take becomes `bad` and is skipped byte by byte.
std::string Recode(const char* to, const char* from, std::string_view in, std::string_view bad,
                   std::size_t badWidth) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    // Each pass starts with an empty buffer, so longer output is collected over several passes;
    // E2BIG only means that the buffer was full.
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL (cut off at the end): replace what cannot be read and go on.
      out.append(bad);
      // iconv leaves src at the offending byte, so the skip starts there. With badWidth 1, the GB
      // bytes 41 B0 end in a lone lead byte and become "A" plus one U+FFFD.
      std::size_t skip = std::min(badWidth, srcLeft);
      src += skip;
      srcLeft -= skip;
    }
  }
  char* dst = buffer;
  std::size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, dst - buffer);
  iconv_close(cd);
  return out;
}

std::size_t Utf8Width(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void SetMessageBoxService(MessageBoxService* service) {
  messageBoxService = service != nullptr ? service : &qtMessageBoxService;
}

void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon) {
  messageBoxService->Show(parent, text, caption, icon);
}

QString TitleFromProgramPath(const QString& programFilePath) {
  QString name = programFilePath.mid(programFilePath.lastIndexOf('/') + 1);
  int dot = name.indexOf('.');
  if (dot >= 0) name.truncate(dot);
  // The first character stays as it is.
  if (!name.isEmpty()) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString ApplicationTitle() { return TitleFromProgramPath(QCoreApplication::applicationFilePath()); }

QString ErrorDisplayText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

QString ExceptionMessage(std::exception_ptr error) {
  try {
    // The pointer must hold an exception: rethrowing a null one is undefined behaviour.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

void ShowException(std::exception_ptr error) {
  const QString message = ExceptionMessage(error);
  // While a widget holds the mouse grab, the message box would not get the clicks meant for it.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  ShowMessageBox(QApplication::activeWindow(), ErrorDisplayText(message), ApplicationTitle(),
                 MsgIcon::Error);
}

void SetScreenCursor(TCursor cursor) {
  bool wanted = cursor == TCursor::crHourGlass;
  // Qt stacks override cursors. Ignoring an unchanged request keeps at most one pushed from here,
  // so a single restore is enough after repeated hourglass calls.
  if (wanted == hourGlass) return;
  if (wanted)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
  hourGlass = wanted;
}

TCursor ScreenCursor() { return hourGlass ? TCursor::crHourGlass : TCursor::crDefault; }

QString AnsiToQString(std::string_view gb) {
  return QString::fromUtf8(Recode("UTF-8", "CP936", gb, "\xEF\xBF\xBD", 1));
}

std::string QStringToAnsi(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  std::string out;
  // One character at a time, so one without a GB form costs only itself.
  for (qsizetype i = 0; i < utf8.size();) {
    std::size_t w = std::min<std::size_t>(Utf8Width(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    // The skip width is the whole character, so a four-byte emoji without a GB form gives one "?",
    // not four.
    out += Recode("CP936", "UTF-8", std::string_view(utf8.constData() + i, w), "?", w);
    i += static_cast<qsizetype>(w);
  }
  return out;
}

}  // namespace platform
