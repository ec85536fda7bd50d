// The window's face where a pixel is two device pixels (QT_SCALE_FACTOR=2, set by its CTest entry):
// the bitmap strike would be drawn at half size, so the scalable face is used.
#include <QFontInfo>
#include <gtest/gtest.h>

#include "editor/Main.h"
#include "platform/Fonts.h"

namespace {

TEST(FontWindowScaled, ScalableFaceEvenWithTheBitmapFaceAdded) {
  platform::AddFontFile();
  TfrmMain window;
  window.show();
  ASSERT_EQ(window.devicePixelRatio(), 2) << "run with QT_SCALE_FACTOR=2";
  EXPECT_FALSE(window.font().families().contains(QStringLiteral("WenQuanYi Bitmap Song")));
  const QFontInfo info(window.font());
  EXPECT_EQ(info.family().toStdString(), "Noto Sans CJK SC");
  EXPECT_EQ(info.pixelSize(), 12);
}

}  // namespace
