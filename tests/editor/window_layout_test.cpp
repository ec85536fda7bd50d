// The window as built from its form: settings, controls, labels, grid and dialog.
#include <QFontInfo>
#include <QIcon>

#include "tests/editor/window_harness.h"

namespace window_test {
namespace {

// Compares the window, as the fixture hands it over, with literal values for its settings,
// positions, texts, grid sizes, dialog filter and event bindings. The tests read from w and change
// nothing, so their order does not matter. No file is loaded here, and the values are those of the
// start state.
TEST_F(WindowTest, WindowSettings) {
  EXPECT_EQ(w->windowTitle(), QStringLiteral("青石录修改器"));
  EXPECT_EQ(w->size(), QSize(452, 236));
  // Equal minimum and maximum sizes are what stop the user from resizing the window; size() alone
  // would state just the current size.
  EXPECT_EQ(w->minimumSize(), QSize(452, 236));
  EXPECT_EQ(w->maximumSize(), QSize(452, 236));
  // frameGeometry includes the title bar and border, so this is the outer corner and not that of
  // the client area.
  EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(240, 229));

  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

  // families() gives the names asked for, not the font found, so this holds on a machine without
  // that font. value(0) yields an empty string for an empty list.
  EXPECT_EQ(w->font().families().value(0), QStringLiteral("宋体"));
  EXPECT_EQ(w->font().pixelSize(), 12);
  // findChildren goes down through all levels. pixelSize() is -1 for a font set in points, so a
  // control with such a font of its own fails here.
  for (QWidget* c : w->findChildren<QWidget*>()) EXPECT_EQ(c->font().pixelSize(), 12) << c->objectName().toStdString();

  EXPECT_FALSE(w->windowIcon().isNull());
  EXPECT_FALSE(QIcon(QStringLiteral(":/MAINICON.png")).isNull());
}

TEST_F(WindowTest, ControlsStandWhereTheFormPutsThem) {
  struct Place {
    QWidget* widget;
    QRect rect;
  };
  const Place places[] = {
      {w->btnOpen, {15, 19, 115, 28}},   {w->cbbJB, {15, 80, 115, 20}},    {w->btnSave, {15, 120, 115, 28}},
      {w->cbbWJName, {144, 24, 65, 20}}, {w->edtWS, {215, 24, 34, 20}},    {w->edtTS, {250, 24, 34, 20}},
      {w->edtZZ, {285, 24, 34, 20}},     {w->edtCS, {320, 24, 34, 20}},    {w->edtYZ, {355, 24, 34, 20}},
      {w->edtSZ, {390, 24, 34, 20}},     {w->sgQWJ, {144, 56, 299, 173}},  {w->Label4, {160, 8, 36, 12}},
      {w->Label1, {220, 8, 24, 12}},     {w->Label2, {255, 8, 24, 12}},    {w->Label3, {290, 8, 24, 12}},
      {w->Label8, {325, 8, 24, 12}},     {w->Label9, {360, 8, 24, 12}},    {w->Label10, {396, 8, 24, 12}},
      {w->Label5, {15, 64, 60, 12}},
  };
  for (const Place& p : places) {
    ASSERT_NE(p.widget, nullptr);
    EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
    EXPECT_TRUE(p.widget->isVisible()) << p.widget->objectName().toStdString();
    // geometry() is relative to the parent, so the rectangles are window coordinates only if the
    // window is the direct parent.
    EXPECT_EQ(p.widget->parentWidget(), w.get());
  }
}

TEST_F(WindowTest, Texts) {
  EXPECT_EQ(w->btnOpen->text(), QStringLiteral("打开"));
  EXPECT_EQ(w->btnSave->text(), QStringLiteral("修改"));
  const std::pair<TLabel*, const char16_t*> labels[] = {
      {w->Label4, u"武将名"}, {w->Label1, u"武术"}, {w->Label2, u"统率"},   {w->Label3, u"政治"},
      {w->Label8, u"城塞"},   {w->Label9, u"野战"}, {w->Label10, u"水战"}, {w->Label5, u"选择剧本："},
  };
  for (const auto& [label, text] : labels) EXPECT_EQ(label->text(), QString::fromUtf16(text));

  const QStringList chapters = {QStringLiteral("第一章 霁原归天"), QStringLiteral("第二章 赤壁之战"),
                                QStringLiteral("第三章 蜀地偏安"), QStringLiteral("第四章 沐舟继位")};
  ASSERT_EQ(w->cbbJB->Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w->cbbJB->Item(i), chapters[i]);
  EXPECT_EQ(w->cbbJB->ItemIndex(), -1);
  EXPECT_FALSE(w->cbbJB->isEditable());
  EXPECT_FALSE(w->cbbWJName->isEditable());
}

TEST_F(WindowTest, GridAndDialogSettings) {
  TStringGrid* g = w->sgQWJ;
  EXPECT_EQ(g->ColCount(), 7);
  // One row of headings and 127 generals: general g stands in row g + 1.
  EXPECT_EQ(g->RowCount(), 128);
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(g->FixedCols(), 0);
  EXPECT_EQ(g->DefaultColWidth(), 34);
  EXPECT_EQ(g->DefaultRowHeight(), 18);
  EXPECT_EQ(g->ColWidths(0), 69);
  for (int c = 1; c < 7; ++c) EXPECT_EQ(g->ColWidths(c), 34);
  EXPECT_EQ(g->Row(), 1);

  EXPECT_EQ(w->odMain->Filter, QStringLiteral("SINARIO.DAT|SINARIO.DAT"));
  EXPECT_EQ(w->odMain->FilterIndex, 1);
  EXPECT_EQ(w->odMain->parent(), w.get());
}

TEST_F(WindowTest, EveryEventIsBound) {
  // A true value says that a handler is set; none is run here.
  EXPECT_TRUE(w->btnOpen->OnClick);
  EXPECT_TRUE(w->btnSave->OnClick);
  EXPECT_TRUE(w->cbbJB->OnChange);
  EXPECT_TRUE(w->cbbWJName->OnChange);
  for (TEdit* e : {w->edtWS, w->edtTS, w->edtZZ, w->edtCS, w->edtYZ, w->edtSZ}) {
    EXPECT_TRUE(e->OnChange) << e->objectName().toStdString();
    EXPECT_TRUE(e->OnKeyPress) << e->objectName().toStdString();
  }
  EXPECT_TRUE(w->sgQWJ->OnMouseDown);
  EXPECT_TRUE(w->odMain->OnCanClose);
}

}  // namespace
}  // namespace window_test
