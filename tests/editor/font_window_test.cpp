// The window's face after start-up's font registration, where a pixel is a device pixel.
#include <string>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "editor/Main.h"
#include "platform/Fonts.h"

namespace {

const QString kBitmapSong = QStringLiteral("WenQuanYi Bitmap Song");

// The families of the glyph runs of text laid out with font, joined by "|".
std::string RunFamilies(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList families;
  for (const QGlyphRun& run : layout.glyphRuns()) families << run.rawFont().familyName();
  return families.join(u'|').toStdString();
}

bool WindowsSongInstalled() {
  const QStringList families = QFontDatabase::families();
  return families.contains(QStringLiteral("宋体")) || families.contains(QStringLiteral("SimSun")) ||
         families.contains(QStringLiteral("NSimSun"));
}

// Each test starts with the system's fonts alone.
class FontWindow : public testing::Test {
 protected:
  void TearDown() override { QFontDatabase::removeAllApplicationFonts(); }
};

TEST_F(FontWindow, BitmapSongAtTwelvePixelsWithTheScalableFaceForWhatItLacks) {
  if (!QFileInfo::exists(QString::fromLatin1(platform::kBitmapSongFile)))
    GTEST_SKIP() << platform::kBitmapSongFile << " is missing (Debian package xfonts-wqy)";
  if (WindowsSongInstalled()) GTEST_SKIP() << "a Windows Song face is installed and comes first";
  ASSERT_EQ(platform::AddFontFile(), QStringList{kBitmapSong});

  TfrmMain window;
  window.show();
  ASSERT_EQ(window.devicePixelRatio(), 1);
  const QFontInfo info(window.font());
  EXPECT_EQ(info.family().toStdString(), "WenQuanYi Bitmap Song");
  EXPECT_EQ(info.pixelSize(), 12);
  EXPECT_EQ(QFontInfo(window.Label4->font()).family().toStdString(), "WenQuanYi Bitmap Song");
  EXPECT_EQ(QFontInfo(window.btnOpen->font()).family().toStdString(), "WenQuanYi Bitmap Song");
  // The message boxes and the open dialog too.
  EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), "WenQuanYi Bitmap Song");

  // Hangul syllables are not in the bitmap face: the scalable face draws them.
  EXPECT_EQ(RunFamilies(QStringLiteral("武将名"), window.font()), "WenQuanYi Bitmap Song");
  EXPECT_EQ(RunFamilies(QStringLiteral("가"), window.font()), "Noto Sans CJK SC");
}

TEST_F(FontWindow, WithoutTheBitmapFileTheScalableFaceStandsIn) {
  if (WindowsSongInstalled()) GTEST_SKIP() << "a Windows Song face is installed and comes first";
  EXPECT_TRUE(platform::AddFontFile(QStringLiteral("/nonexistent/wenquanyi_9pt.pcf")).isEmpty());
  TfrmMain window;
  window.show();
  const QFontInfo info(window.font());
  EXPECT_EQ(info.family().toStdString(), "Noto Sans CJK SC");
  EXPECT_EQ(info.pixelSize(), 12);
}

}  // namespace
