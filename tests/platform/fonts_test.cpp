/*
 * Tests that AddFontFile registers the bitmap font with Qt and that a path without a usable font
 * adds nothing and logs nothing. The first test goes from registration to the family name, then to
 * the size and the drawn pixels. Registered fonts belong to the whole process, so the fixture
 * removes them after each test.
 */
#include "platform/Fonts.h"

#include <set>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/platform/QtMessages.h"

namespace {

const QString kFamily = QStringLiteral("WenQuanYi Bitmap Song");

// The colours of text drawn in black on white with font.
std::set<QRgb> TextColours(const QFont& font) {
  // An opaque format filled with white, so that any smoothing of the black text would show up as
  // grey values in the set.
  QImage image(160, 24, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("武将名 选择剧本：霁原"));
  painter.end();
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

// Each test starts with the system's fonts alone.
class PlatformFonts : public testing::Test {
 protected:
  void TearDown() override { QFontDatabase::removeAllApplicationFonts(); }
};

TEST_F(PlatformFonts, BitmapSongComesInAtTwelvePixelsAndDrawsCrisply) {
  if (!QFileInfo::exists(QString::fromLatin1(platform::kBitmapSongFile)))
    GTEST_SKIP() << platform::kBitmapSongFile << " is missing (Debian package xfonts-wqy)";
  // Were the family already installed, the checks below would pass even if AddFontFile did
  // nothing.
  ASSERT_FALSE(QFontDatabase::families().contains(kFamily)) << "fontconfig here lets bitmap faces in";

  QtMessages messages;
  EXPECT_EQ(platform::AddFontFile(), QStringList{kFamily});
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();

  QFont font(kFamily);
  font.setPixelSize(12);
  // QFontInfo describes the font Qt really picked, so a silent substitute for the family or the
  // size is caught here.
  const QFontInfo info(font);
  EXPECT_EQ(info.family().toStdString(), kFamily.toStdString());
  EXPECT_EQ(info.pixelSize(), 12);  // the 9pt file; the 12pt one is 16 px
  // The hand-drawn strike: every pixel is ink or paper, none grey.
  EXPECT_EQ(TextColours(font), (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
}

TEST_F(PlatformFonts, NoFontToAddIsQuiet) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString text = dir.filePath(QStringLiteral("notes.pcf"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a font\n");
  file.close();

  const QStringList before = QFontDatabase::families();
  // Four ways to have no font: a missing file, an empty path, a folder, and a file whose content
  // is no font.
  for (const QString& path : {dir.filePath(QStringLiteral("wenquanyi_9pt.pcf")), QString(), dir.path(), text}) {
    QtMessages messages;
    EXPECT_TRUE(platform::AddFontFile(path).isEmpty()) << path.toStdString();
    EXPECT_TRUE(messages.texts.isEmpty()) << path.toStdString() << ": " << messages.texts.join(u'\n').toStdString();
  }
  EXPECT_EQ(QFontDatabase::families(), before);
}

}  // namespace
