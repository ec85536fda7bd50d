// Start-up: the application, Qt's texts in the user's language and the bitmap Song face, then the
// one window at its place, then the message loop.
#include <QApplication>

#include "editor/Main.h"
#include "platform/Fonts.h"
#include "platform/Translations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InstallQtTranslations();
  platform::AddFontFile();
  int result = 0;
  {
    TfrmMain window;
    frmMain = &window;
    window.show();
    result = app.exec();
  }  // the window and its controls go first; AllWJ and DatPath are released after main returns
  frmMain = nullptr;
  return result;
}
