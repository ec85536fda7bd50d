#include "platform/Fonts.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace platform {

QStringList AddFontFile(const QString& file) {
  // Qt would warn about an empty name; a folder or a missing file it turns down quietly anyway.
  if (!QFileInfo(file).isFile()) return {};
  const int id = QFontDatabase::addApplicationFont(file);
  return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
}

}  // namespace platform
