// The yardstick for the editor's start-up: a bare Qt window of the editor's size with its texts,
// nothing else. `bare_window noto` draws them in Noto Sans CJK, `bare_window bitmap` in
// WenQuanYi Bitmap Song's 12-pixel strike.
#include <cstring>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool bitmap = argc > 1 && std::strcmp(argv[1], "bitmap") == 0;
  if (bitmap) QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf"));

  QWidget window;
  QFont font;
  font.setFamilies({bitmap ? QStringLiteral("WenQuanYi Bitmap Song") : QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(12);
  window.setFont(font);
  window.setWindowTitle(QStringLiteral("青石录修改器"));
  window.setFixedSize(452, 236);

  (new QPushButton(QStringLiteral("打开"), &window))->setGeometry(15, 19, 115, 28);
  auto* save = new QPushButton(QStringLiteral("修改"), &window);
  save->setGeometry(15, 120, 115, 28);
  save->setEnabled(false);
  (new QLabel(QStringLiteral("选择剧本："), &window))->move(15, 64);
  auto* chapters = new QComboBox(&window);
  chapters->addItems({QStringLiteral("第一章 霁原归天"), QStringLiteral("第二章 赤壁之战"),
                      QStringLiteral("第三章 蜀地偏安"), QStringLiteral("第四章 沐舟继位")});
  chapters->setGeometry(15, 80, 115, 20);
  int x = 144;
  for (const char16_t* text : {u"武将名", u"武术", u"统率", u"政治", u"城塞", u"野战", u"水战"}) {
    (new QLabel(QString::fromUtf16(text), &window))->move(x, 8);
    x += x == 144 ? 71 : 35;
  }
  window.show();
  return app.exec();
}
