#pragma once
// Qt's own texts (standard buttons, the file dialog) in the user's language.

#include <QLibraryInfo>
#include <QLocale>
#include <QString>

class QTranslator;

namespace platform {

// Loads qtbase_<language>.qm for locale from folder and installs it on the application, which owns
// it (deleting it uninstalls it). Returns nullptr, quietly, when the folder has no translation for
// that language or only an empty one (English). Call before the first window is made.
QTranslator* InstallQtTranslations(const QLocale& locale = QLocale(),
                                   const QString& folder =
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace platform
