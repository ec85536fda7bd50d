// gtest main for the font tests. fontconfig is set up as Debian's default, which turns bitmap faces
// away (xfonts-wqy may let its face through system-wide), so only the program's own registration
// can bring WenQuanYi Bitmap Song in. Then a QApplication on the offscreen platform.
#include <cstdlib>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QTemporaryDir dir;
  const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
  QFile file(conf);
  if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) return 2;
  file.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <selectfont><rejectfont><pattern>
    <patelt name="scalable"><bool>false</bool></patelt>
  </pattern></rejectfont></selectfont>
</fontconfig>
)");
  file.close();
  setenv("FONTCONFIG_FILE", QFile::encodeName(conf).constData(), 1);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
