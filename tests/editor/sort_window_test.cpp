// Header sorting in the real main window: what the presses after a sort select and save.
#include <cstdio>

#include <QLocale>
#include <QScrollBar>

#include "tests/editor/window_harness.h"

namespace {

using qsl_test::GeneralAttrs;
using qsl_test::ScenarioFixture;

class SortWindowTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    QLocale::setDefault(QLocale::c());
  }

  std::vector<int> Column(int col) const {
    std::vector<int> v;
    for (int r = 1; r < w->sgQWJ->RowCount(); ++r) v.push_back(w->sgQWJ->Cells(col, r).toInt());
    return v;
  }
  bool Descending(int col) const {
    const auto v = Column(col);
    return std::is_sorted(v.rbegin(), v.rend());
  }
  bool Ascending(int col) const {
    const auto v = Column(col);
    return std::is_sorted(v.begin(), v.end());
  }
  QStringList Names() const {
    QStringList names;
    for (int r = 1; r < w->sgQWJ->RowCount(); ++r) names << w->sgQWJ->Cells(0, r);
    return names;
  }
  // Index of the general whose name stands in `row`; the name must be unique in the scenario.
  int GeneralInRow(int row) const {
    const QString name = w->sgQWJ->Cells(0, row);
    int found = -1;
    for (int k = 0; k < w->cbbWJName->Count(); ++k)
      if (w->cbbWJName->Item(k).compare(name, Qt::CaseInsensitive) == 0) {
        EXPECT_EQ(found, -1) << "name not unique: " << qPrintable(name);
        found = k;
      }
    return found;
  }
};

// Distinct names for every general, so that a row's general is known by its name.
ScenarioFixture UniqueNames(std::uint32_t seed) {
  ScenarioFixture f(seed);
  for (int s = 0; s < 4; ++s)
    for (int g = 0; g < 127; ++g) {
      char name[8];
      std::snprintf(name, sizeof name, "N%d_%03d", s, 126 - g);  // file order is reverse name order
      f.SetName(s, g, name);
    }
  return f;
}

TEST_F(SortWindowTest, ScenarioChangeKeepsTheLastSortedColumn) {
  Write(UniqueNames(21), CwdFile());
  PressOpen();

  PressCell(4, 0);  // 城塞
  EXPECT_TRUE(Descending(4));
  EXPECT_EQ(LastSortCol, 4);
  Choose(w->cbbJB, 1);
  EXPECT_EQ(LastSortCol, 4);
  for (int g = 0; g < 127; ++g) ASSERT_EQ(w->sgQWJ->Cells(4, g + 1).toInt(), AllWJ[1][g].CS) << g;
  PressCell(4, 0);
  EXPECT_TRUE(Ascending(4));
  EXPECT_EQ(LastSortCol, 50);

  // After a name sort and a refill, the name header does nothing until another header is pressed.
  PressCell(0, 0);
  EXPECT_EQ(LastSortCol, 0);
  Choose(w->cbbJB, 2);
  const QStringList fileOrder = Names();
  PressCell(0, 0);
  EXPECT_TRUE(Names() == fileOrder);
  PressCell(2, 0);
  PressCell(0, 0);
  QStringList reversed(fileOrder.rbegin(), fileOrder.rend());
  EXPECT_TRUE(Names() == reversed);
  EXPECT_EQ(w->sgQWJ->Row(), 1);
}

// Row 1 is current after a load; scrolled to the bottom, a press on 武将名 leaves the view there.
TEST_F(SortWindowTest, NameSortWithRowOneCurrentDoesNotScroll) {
  Write(UniqueNames(23), CwdFile());
  PressOpen();
  ASSERT_EQ(w->sgQWJ->Row(), 1);
  QTest::keyClick(w->sgQWJ->verticalScrollBar(), Qt::Key_End);
  const int bottom = w->sgQWJ->TopRow();
  ASSERT_GT(bottom, 100);
  PressCell(0, 0);
  EXPECT_EQ(w->sgQWJ->Cells(0, 1), QStringLiteral("N0_000"));
  EXPECT_EQ(w->sgQWJ->Row(), 1);
  EXPECT_EQ(w->sgQWJ->TopRow(), bottom);
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 126);
}

TEST_F(SortWindowTest, NamesEqualButForCaseSelectTheFirstInTheFileAfterANameSort) {
  ScenarioFixture f = UniqueNames(22);
  f.SetName(0, 70, "Lv");
  f.SetName(0, 12, "LV");
  f.SetName(0, 100, "lv");
  f.SetAttrs(0, 12, {11, 22, 33, 1, 2, 3});
  const std::string path = Write(f, CwdFile());
  PressOpen();

  PressCell(0, 0);
  int first = -1;
  for (int r = 1; r < 128 && first < 0; ++r)
    if (w->sgQWJ->Cells(0, r).compare("lv", Qt::CaseInsensitive) == 0) first = r;
  ASSERT_GT(first, 0);
  for (int r = first; r < first + 3; ++r) {
    ASSERT_EQ(w->sgQWJ->Cells(0, r).compare("lv", Qt::CaseInsensitive), 0) << r;
    Choose(w->cbbWJName, 0);
    PressCell(0, r);
    EXPECT_EQ(w->cbbWJName->ItemIndex(), 12) << r;
    EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, 12))) << r;
  }

  // And a save then writes to that first one.
  w->edtWS->SetText(QStringLiteral("201"));
  Click(w->btnSave);
  EXPECT_EQ(ScenarioFixture::ReadFile(path)[ScenarioFixture::RecordOffset(0, 12) + 15], 201);
  EXPECT_EQ(ScenarioFixture::ReadFile(path)[ScenarioFixture::RecordOffset(0, 70) + 15], f.Attrs(0, 70).WS);
}

TEST_F(SortWindowTest, AfterASortAPressAndASaveWriteTheGeneralInThatRow) {
  const ScenarioFixture f = UniqueNames(23);
  const std::string path = Write(f, CwdFile());
  PressOpen();
  Choose(w->cbbJB, 3);

  PressCell(1, 0);  // 武力, largest first
  ASSERT_TRUE(Descending(1));
  PressCell(2, 9);
  const int g = GeneralInRow(9);
  ASSERT_GE(g, 0);
  EXPECT_NE(g, 8) << "the sort should have moved this row's general";
  EXPECT_EQ(w->cbbWJName->ItemIndex(), g);
  EXPECT_EQ(FieldTexts(), Texts(f.Attrs(3, g)));

  w->edtTS->SetText(QStringLiteral("123"));
  Click(w->btnSave);
  EXPECT_TRUE(recorder.shown.empty());
  const std::vector<unsigned char> after = ScenarioFixture::ReadFile(path);
  EXPECT_EQ(after[ScenarioFixture::RecordOffset(3, g) + 16], 123);
  EXPECT_EQ(AllWJ[3][g].TS, 123);
  EXPECT_EQ(after[ScenarioFixture::RecordOffset(3, 8) + 16], f.Attrs(3, 8).TS);
}

TEST_F(SortWindowTest, RightAndMiddlePressesAfterASortSelectTheHighlightedRowsGeneral) {
  const ScenarioFixture f = UniqueNames(24);
  Write(f, CwdFile());
  PressOpen();
  PressCell(0, 20);
  PressCell(5, 0);  // 野战: row 20 now holds another general
  ASSERT_TRUE(Descending(5));
  const int inRow20 = GeneralInRow(20);
  const QStringList sorted = Names();

  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    Choose(w->cbbWJName, 0);
    PressCell(0, 0, button);  // on the name header
    PressCell(3, 50, button);
    EXPECT_EQ(w->sgQWJ->Row(), 20);
    EXPECT_EQ(Names(), sorted);
    EXPECT_EQ(LastSortCol, 5);
    EXPECT_EQ(w->cbbWJName->ItemIndex(), inRow20);
    EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, inRow20)));
  }
}

TEST_F(SortWindowTest, NumericSortErrorShowsItsBoxAndThePressGoesOn) {
  Write(UniqueNames(25), CwdFile());
  PressOpen();
  PressCell(0, 7);
  w->sgQWJ->SetCells(6, 90, QStringLiteral("x"));
  PressCell(6, 0);  // 水战
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text, QString::fromUtf8("系统在排序数据的时候遇到异常:\r'x' is not a valid integer value"));
  EXPECT_EQ(recorder.shown[0].caption, QString::fromUtf8("系统错误"));
  EXPECT_EQ(recorder.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(LastSortCol, 6);
  // The handler went on and selected the general now in the current row.
  EXPECT_EQ(w->cbbWJName->ItemIndex(), GeneralInRow(7));
}

}  // namespace
