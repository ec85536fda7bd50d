/*
 * Loads Qt's own texts for a locale and installs them on the application.
 */
#include "platform/Translations.h"

#include <memory>

#include <QCoreApplication>
#include <QTranslator>

namespace platform {

QTranslator* InstallQtTranslations(const QLocale& locale, const QString& folder) {
  // The unique_ptr deletes the translator when loading fails; after release its parent, the
  // application object, owns it.
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
      translator->isEmpty())
    return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator.release();
}

}  // namespace platform
