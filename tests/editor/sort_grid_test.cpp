// Sorting a bare grid set up like the main window's by presses on its header.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/GridSort.h"
#include "platform/Application.h"
#include "platform/StringGrid.h"
#include "tests/support/RecordingBoxes.h"

namespace {

// Row 0 is the header, so the data rows are 1 to 127. The literal 127 and 128 - k in the tests
// below depend on this count.
constexpr int kRows = 128;
constexpr int kCols = 7;
const char* const kHeaders[kCols] = {"武将名", "武力", "统率", "政治", "城塞", "野战", "水战"};

// The sizes fix the pixel positions the tests press. Column 0 covers x 0 to 68 with its line at
// 69, column 1 starts at 70, and each further column starts 35 pixels later (34 wide plus a line).
std::unique_ptr<TStringGrid> MakeGrid() {
  auto grid = std::make_unique<TStringGrid>();
  grid->SetColCount(kCols);
  grid->SetRowCount(kRows);
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(18);
  grid->SetColWidths(0, 69);
  for (int c = 1; c < kCols; ++c) grid->SetColWidths(c, 34);
  grid->resize(300, 400);
  for (int c = 0; c < kCols; ++c) grid->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
  return grid;
}

// Row r gets the name "G<r>" and distinct values that differ in order from column to column.
void FillDistinct(TStringGrid& grid) {
  // Within a column the values cannot repeat: 251 is prime, divides neither 37 nor 2c+1, and r
  // stays below it. Column 1 begins 111, 222, 82 (333 % 251). With no ties, a sorted column has
  // just one correct order.
  for (int r = 1; r < kRows; ++r) {
    // Zero padding makes text order equal row order, so a freshly filled grid is already sorted by
    // name.
    grid.SetCells(0, r, QStringLiteral("G%1").arg(r, 3, 10, QChar('0')));
    for (int c = 1; c < kCols; ++c) grid.SetCells(c, r, QString::number((r * (2 * c + 1) * 37) % 251));
  }
}

using Rows = std::vector<QStringList>;

// The header is included, so an index into the result is the grid's own row number.
Rows Snapshot(const TStringGrid& grid) {
  Rows rows;
  for (int r = 0; r < grid.RowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < grid.ColCount(); ++c) row.append(grid.Cells(c, r));
    rows.push_back(row);
  }
  return rows;
}

// Leaves out the header, so element 0 is row 1. Text that is not a number reads as 0 here.
std::vector<int> Column(const TStringGrid& grid, int col) {
  std::vector<int> values;
  for (int r = 1; r < grid.RowCount(); ++r) values.push_back(grid.Cells(col, r).toInt());
  return values;
}

// Takes copies and sorts them, so the order of rows is ignored but whole rows are compared. A lost
// or doubled row, or a cell parted from its row, makes the sets differ.
bool SameRowSet(Rows a, Rows b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

class GridSortTest : public testing::Test {
 protected:
  void SetUp() override {
    // 50 stands for "no column sorted last" and lies outside the columns 0 to 6. The variable is
    // global, so it has to be reset or the previous test would decide what the first press does.
    LastSortCol = 50;
    grid = MakeGrid();
    FillDistinct(*grid);
  }

  // A press on the middle of header column c.
  void PressHeader(int c) {
    // Each column to the left adds its width plus one pixel of line. For c = 3 that is 70 + 35 +
    // 35 = 140, so the press lands at x 150; y 9 is inside the 18 pixel header.
    int x = 0;
    for (int k = 0; k < c; ++k) x += grid->ColWidths(k) + 1;
    GridTitleClick(*grid, TMouseButton::mbLeft, x + 10, 9);
  }

  // The grid on screen, its presses going to GridTitleClick as the window's do.
  void ShowAndBind() {
    grid->OnMouseDown = [this](QObject*, TMouseButton button, Qt::KeyboardModifiers, int x, int y) {
      GridTitleClick(*grid, button, x, y);
    };
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
  }

  std::unique_ptr<TStringGrid> grid;
  RecordingBoxes boxes;
};

// The row order expected after a press. None means the rows stay exactly as they were, and Name
// means ascending names.
enum class Order { None, Largest, Smallest, Name };

// One transition of LastSortCol: its value before the press, the column pressed, the resulting
// order and its value afterwards.
struct StateCase {
  int before;
  int column;
  Order order;
  int after;
};

// The rules in the table: a name header sorts unless it was the last one sorted, and then does
// nothing. An attribute header sorts largest first and is remembered; pressed again it sorts
// smallest first and the state returns to 50.
TEST_F(GridSortTest, LastSortColStateTable) {
  const StateCase cases[] = {
      {50, 0, Order::Name, 0},     {3, 0, Order::Name, 0},      {0, 0, Order::None, 0},
      {50, 3, Order::Largest, 3},  {0, 3, Order::Largest, 3},   {5, 3, Order::Largest, 3},
      {3, 3, Order::Smallest, 50}, {6, 6, Order::Smallest, 50}, {1, 1, Order::Smallest, 50},
  };
  for (const StateCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << "before " << tc.before << " column " << tc.column);
    // The previous case left the rows sorted, so each case starts again from the same unsorted
    // values.
    FillDistinct(*grid);
    const Rows start = Snapshot(*grid);
    LastSortCol = static_cast<std::uint8_t>(tc.before);
    PressHeader(tc.column);
    EXPECT_EQ(LastSortCol, tc.after);
    const Rows now = Snapshot(*grid);
    EXPECT_EQ(now[0], start[0]) << "header row moved";
    EXPECT_TRUE(SameRowSet(now, start));
    switch (tc.order) {
      case Order::None: EXPECT_EQ(now, start); break;
      case Order::Largest: {
        const auto v = Column(*grid, tc.column);
        // Read from the bottom up the values must not fall, which means largest first from the
        // top.
        EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
        break;
      }
      case Order::Smallest: {
        const auto v = Column(*grid, tc.column);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
        break;
      }
      case Order::Name:
        for (int r = 1; r < kRows; ++r) EXPECT_EQ(grid->Cells(0, r), QStringLiteral("G%1").arg(r, 3, 10, QChar('0')));
        break;
    }
  }
}

TEST_F(GridSortTest, AttributeHeaderAlternatesUntilAnotherIsPressed) {
  PressHeader(3);
  auto v = Column(*grid, 3);
  EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
  PressHeader(3);
  v = Column(*grid, 3);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
  // The second press put the state back to 50, so the third counts as a first press and sorts
  // largest first again.
  PressHeader(3);
  v = Column(*grid, 3);
  EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
  EXPECT_EQ(LastSortCol, 3);

  // 武力, 统率, 武力: largest first both times.
  LastSortCol = 50;
  PressHeader(1);
  PressHeader(2);
  PressHeader(1);
  v = Column(*grid, 1);
  EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
  EXPECT_EQ(LastSortCol, 1);
}

// A mouse position in the viewport and the LastSortCol expected after a left press there, starting
// from 50.
struct HitCase {
  int x, y;
  int column;  // 50: no sort
};

// The cases sit on the edges. The line right of a column belongs to that column (69 gives 0, 279
// gives 6), and 280 is past the last one. Vertically 1 and 17 hit the header while 0 and 18 do
// not.
TEST_F(GridSortTest, HeaderHitTestByMouse) {
  ShowAndBind();
  const HitCase cases[] = {
      {69, 9, 0},  {70, 9, 1},  {104, 9, 1}, {105, 9, 2}, {279, 9, 6}, {280, 9, 50},
      {30, 0, 50}, {30, 1, 0},  {30, 17, 0}, {30, 18, 50}, {200, 0, 50}, {200, 17, 4},
      {200, 18, 50}, {90, 40, 50},
  };
  for (const HitCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << "x " << tc.x << " y " << tc.y);
    FillDistinct(*grid);
    LastSortCol = 50;
    const Rows start = Snapshot(*grid);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(tc.x, tc.y));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(tc.x, tc.y));
    EXPECT_EQ(LastSortCol, tc.column);
    // Column 0 gets no order check, because the filled names are already in order and only
    // LastSortCol shows that the press was taken.
    if (tc.column == 50) {
      EXPECT_EQ(Snapshot(*grid), start);
    } else if (tc.column > 0) {
      const auto v = Column(*grid, tc.column);
      EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
    }
  }
}

TEST_F(GridSortTest, ColumnsFollowTheGridsWidths) {
  // Column 0 now covers x 0 to 39 with its line at 40, so column 1 starts at 41 instead of 70.
  grid->SetColWidths(0, 40);
  GridTitleClick(*grid, TMouseButton::mbLeft, 41, 9);  // now in column 1
  EXPECT_EQ(LastSortCol, 1);
  LastSortCol = 50;
  GridTitleClick(*grid, TMouseButton::mbLeft, 40, 9);  // the line right of column 0
  EXPECT_EQ(LastSortCol, 0);
}

TEST_F(GridSortTest, RightAndMiddlePressesSortNothing) {
  ShowAndBind();
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    // Two points on the header, over columns 0 and 1, and one among the data rows.
    for (QPoint at : {QPoint(30, 9), QPoint(90, 9), QPoint(90, 60)}) {
      for (int before : {50, 0, 2}) {
        SCOPED_TRACE(testing::Message() << "button " << button << " at " << at.x() << "," << at.y());
        LastSortCol = static_cast<std::uint8_t>(before);
        const Rows start = Snapshot(*grid);
        QTest::mousePress(grid->viewport(), button, {}, at);
        QTest::mouseRelease(grid->viewport(), button, {}, at);
        EXPECT_EQ(LastSortCol, before);
        EXPECT_EQ(Snapshot(*grid), start);
      }
    }
  }
}

TEST_F(GridSortTest, DoubleClickOnNewAttributeHeaderSortsTwice) {
  ShowAndBind();
  LastSortCol = 2;
  int presses = 0;
  // Replaces the handler set by ShowAndBind with one that also counts. It refers to the local
  // counter, so no press may reach the grid once this body has ended.
  grid->OnMouseDown = [&](QObject*, TMouseButton button, Qt::KeyboardModifiers, int x, int y) {
    ++presses;
    GridTitleClick(*grid, button, x, y);
  };
  // Through the window, so that Qt makes the double click out of two presses.
  const QPoint at = grid->viewport()->mapTo(grid.get(), QPoint(150, 9));  // 政治
  QTest::mouseDClick(grid->windowHandle(), Qt::LeftButton, {}, at);
  EXPECT_EQ(presses, 2);
  // The first press sorts column 3 largest first, since 2 was the last column. The second finds 3
  // remembered, turns the order round and leaves 50.
  EXPECT_EQ(LastSortCol, 50);
  const auto v = Column(*grid, 3);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
}

// Compared as text, "9" would come before "100" when sorting largest first. The other 124 rows
// hold 0, so smallest first puts the three values in rows 125 to 127.
TEST_F(GridSortTest, ValuesCompareAsNumbers) {
  for (int r = 1; r < kRows; ++r) grid->SetCells(1, r, "0");
  grid->SetCells(1, 1, "9");
  grid->SetCells(1, 2, "100");
  grid->SetCells(1, 3, "10");
  PressHeader(1);
  EXPECT_EQ(grid->Cells(1, 1), "100");
  EXPECT_EQ(grid->Cells(1, 2), "10");
  EXPECT_EQ(grid->Cells(1, 3), "9");
  EXPECT_EQ(grid->Cells(1, 4), "0");
  PressHeader(1);
  EXPECT_EQ(grid->Cells(1, 125), "9");
  EXPECT_EQ(grid->Cells(1, 126), "10");
  EXPECT_EQ(grid->Cells(1, 127), "100");
}

// Pins down how the sort treats ties. The pairs fit a quicksort that swaps equal entries end for
// end in ranges of 127, 63, 31, 15, 7 and 3 rows: tracing row 1 back gives 3, 5, 11, 21, 43 and
// finally 85.
TEST_F(GridSortTest, EqualValuesAreExchangedInPairsAndRestored) {
  for (int r = 1; r < kRows; ++r) grid->SetCells(4, r, "7");
  const Rows start = Snapshot(*grid);
  PressHeader(4);
  const Rows first = Snapshot(*grid);
  const int pairs[][2] = {{1, 85}, {2, 86}, {3, 87}, {4, 84}};
  for (const auto& p : pairs) {
    EXPECT_EQ(first[p[0]], start[p[1]]) << "row " << p[0];
    EXPECT_EQ(first[p[1]], start[p[0]]) << "row " << p[1];
  }
  // Row 64 is the middle of rows 1 to 127, so it has no partner to change places with.
  EXPECT_EQ(first[64], start[64]);
  EXPECT_TRUE(SameRowSet(first, start));
  EXPECT_NE(first, start);
  // Smallest first makes the same exchanges when all values are equal, and as the rows moved in
  // mutual pairs, doing it twice restores the start.
  PressHeader(4);
  EXPECT_EQ(Snapshot(*grid), start);
  EXPECT_EQ(LastSortCol, 50);
}

TEST_F(GridSortTest, NonNumericCellShowsTheSortsBoxAndKeepsTheOrderReached) {
  // Values 1..127 top to bottom; sorting largest first exchanges rows k and 128-k
  // until the scan from the bottom reaches row 100.
  for (int r = 1; r < kRows; ++r) grid->SetCells(2, r, QString::number(r));
  grid->SetCells(2, 100, "abc");
  const Rows start = Snapshot(*grid);
  grid->SetRow(40);
  PressHeader(2);

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8("系统在排序数据的时候遇到异常:\r'abc' is not a valid integer value"));
  EXPECT_EQ(boxes.shown[0].caption, QString::fromUtf8("系统错误"));
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
  // The column is remembered even though the sort broke off, so the next press on it asks for
  // smallest first, meets the same cell and shows a second box.
  EXPECT_EQ(LastSortCol, 2);
  EXPECT_EQ(grid->Row(), 40);

  const Rows now = Snapshot(*grid);
  for (int r = 0; r < kRows; ++r) {
    // Row 27 was exchanged with row 101 (128 - 27) just before the scan reached row 100, so rows
    // 28 to 100 are untouched.
    const bool swapped = (r >= 1 && r <= 27) || r >= 101;
    EXPECT_EQ(now[r], swapped ? start[128 - r] : start[r]) << "row " << r;
  }

  // The second press still counts as one.
  PressHeader(2);
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(LastSortCol, 50);
}

TEST(GridSortSwap, SwapRowsExchangesEveryCell) {
  auto grid = MakeGrid();
  FillDistinct(*grid);
  const Rows start = Snapshot(*grid);
  SwapRows(*grid, 3, 90);
  const Rows now = Snapshot(*grid);
  EXPECT_EQ(now[3], start[90]);
  EXPECT_EQ(now[90], start[3]);
  SwapRows(*grid, 5, 5);
  EXPECT_EQ(Snapshot(*grid), now);
}

// ---- the name sort ----

class NameSortTest : public GridSortTest {
 protected:
  // The default locale is shared by the whole process, so it is set before the grid is built and
  // put back in TearDown for the tests that follow.
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    GridSortTest::SetUp();
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    GridSortTest::TearDown();
  }
};

// The yardstick for name order, also used by Model below: negative, zero or positive, with zero
// for names that differ only in case.
int Collate(const QString& a, const QString& b) {
  QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator.compare(a, b);
}

TEST_F(NameSortTest, NamesComeOutInLocaleOrderAndRowOneIsCurrent) {
  // The seven names and five digits give 35 labels that repeat every 35 rows (rows 1 and 36 are
  // both 关羽1), so the sort also has ties to deal with.
  const char* names[] = {"张飞", "关羽", "刘备", "曹操", "abd", "ABC", "诸葛亮"};
  for (int r = 1; r < kRows; ++r)
    grid->SetCells(0, r, QString::fromUtf8(names[r % 7]) + QString::number(r % 5));
  const Rows start = Snapshot(*grid);
  grid->SetRow(100);
  grid->SetTopRow(90);
  PressHeader(0);

  const Rows now = Snapshot(*grid);
  EXPECT_EQ(now[0], start[0]);
  EXPECT_TRUE(SameRowSet(now, start));
  for (int r = 1; r + 1 < kRows; ++r)
    EXPECT_LE(Collate(grid->Cells(0, r), grid->Cells(0, r + 1)), 0) << "rows " << r << ", " << r + 1;
  // Chinese by pinyin (cao, guan, liu, zhang, zhu); the Latin names, case ignored, as one block.
  QStringList firsts;
  for (int r = 1; r < kRows; ++r) {
    // Drops the digit and the case, then keeps a stem only when it changes. Seven entries in the
    // end mean that each name forms one unbroken block.
    const QString stem = grid->Cells(0, r).chopped(1).toLower();
    if (firsts.isEmpty() || firsts.back() != stem) firsts.append(stem);
  }
  const QStringList expected = QString::fromUtf8("曹操 关羽 刘备 张飞 诸葛亮 abc abd").split(' ');
  EXPECT_EQ(firsts, expected) << qPrintable(firsts.join(' '));
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(platform::ScreenCursor(), platform::TCursor::crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Again with no other header in between: nothing moves.
  grid->SetRow(30);
  PressHeader(0);
  EXPECT_EQ(Snapshot(*grid), now);
  // A press that sorts nothing must also leave the current row alone, unlike the sort above, which
  // moved it from 100 to 1.
  EXPECT_EQ(grid->Row(), 30);
}

// Row 1 already current: the sort makes it current again and the view stays where it was.
TEST_F(NameSortTest, RowOneAlreadyCurrentKeepsTheScrollPosition) {
  ASSERT_EQ(grid->Row(), 1);
  // Moves the view without moving the current row, which is what separates this case from a sort
  // that has to make row 1 current.
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  const int bottom = grid->TopRow();
  ASSERT_GT(bottom, 1);
  PressHeader(0);
  EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("G001"));
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->TopRow(), bottom);
}

// The three spellings compare as equal, so their order among themselves is open and only their
// being neighbours is checked.
TEST_F(NameSortTest, NamesEqualButForCaseComeOutTogether) {
  for (int r = 1; r < kRows; ++r) grid->SetCells(0, r, QString::fromUtf8("名%1").arg(r));
  grid->SetCells(0, 10, "Liubei");
  grid->SetCells(0, 60, "LIUBEI");
  grid->SetCells(0, 120, "liubei");
  PressHeader(0);
  int first = -1;
  for (int r = 1; r < kRows; ++r)
    if (grid->Cells(0, r).compare("liubei", Qt::CaseInsensitive) == 0) {
      first = r;
      break;
    }
  ASSERT_GT(first, 0);
  EXPECT_EQ(grid->Cells(0, first + 1).toLower(), "liubei");
  EXPECT_EQ(grid->Cells(0, first + 2).toLower(), "liubei");
}

// ---- draws and ties in a fresh process (the generator starts at 0 once per run) ----

// The generator and the index quicksort written out independently, from seed 0.
struct Model {
  std::uint32_t seed = 0;
  // The seed wraps modulo 2^32 and the high half of n * seed scales it to 0..n-1. From seed 0 the
  // first seed is 1 and Draw(127) gives 0; the next is 134775814 and gives 3.
  std::uint32_t Draw(std::uint32_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((std::uint64_t{n} * seed) >> 32);
  }
  // Sorts row numbers in a[l..r] by their text. Ranges of fewer than two entries use no draw,
  // which matters because the grid's sort must use up the same sequence. Names b, c, a in rows 1,
  // 2, 3 with a first draw of 0 become 3, 1, 2.
  void Sort(const std::vector<QString>& text, std::vector<int>& a, int l, int r) {
    if (l >= r) return;
    const int p = l + static_cast<int>(Draw(static_cast<std::uint32_t>(r - l + 1)));
    const int pivot = a[p];
    // Partition exactly as the free-place scheme moves the entries.
    a[p] = a[l];
    // One place is free at a time: i while scanning down from the right, j while scanning up from
    // the left. Each move fills it and frees the place the entry came from. Entries equal to the
    // pivot end up to its right.
    int i = l, j = r;
    while (true) {
      while (i < j && Collate(text[a[j]], text[pivot]) >= 0) --j;
      if (i >= j) break;
      a[i++] = a[j];
      while (i < j && Collate(text[a[i]], text[pivot]) < 0) ++i;
      if (i >= j) break;
      a[j--] = a[i];
    }
    a[i] = pivot;
    // The left part has to come first, since swapping the two calls would hand the draws to
    // different ranges and change the order of ties.
    Sort(text, a, l, i - 1);
    Sort(text, a, i + 1, r);
  }
  // Rows as "name|武力" after a name sort of the rows given the same way.
  std::vector<QString> NameSort(const std::vector<QString>& rows) {
    // The header's name stays at index 0 so that row numbers index this list directly; the sort
    // never receives number 0.
    std::vector<QString> names;
    for (const QString& row : rows) names.push_back(row.section('|', 0, 0));
    std::vector<int> a;
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) a.push_back(r);
    Sort(names, a, 0, static_cast<int>(a.size()) - 1);
    std::vector<QString> out{rows[0]};
    for (int r : a) out.push_back(rows[r]);
    return out;
  }
};

std::vector<QString> Rowwise(const TStringGrid& grid) {
  std::vector<QString> rows;
  for (int r = 0; r < grid.RowCount(); ++r) rows.push_back(grid.Cells(0, r) + '|' + grid.Cells(1, r));
  return rows;
}

// Many ties: six spellings of three names, told apart by their values in column 1.
void FillTies(TStringGrid& grid) {
  const char* spellings[] = {"Cao", "CAO", "cao", "Liu", "LIU", "liu"};
  for (int r = 1; r < kRows; ++r) {
    // 7r % 6 equals r % 6, so the spellings simply take turns. Ignoring case, 64 rows tie as Cao
    // and 63 as Liu.
    grid.SetCells(0, r, QString::fromLatin1(spellings[(r * 7) % 6]));
    grid.SetCells(1, r, QString::number(r));
  }
}

// Presses name, 武力, name, name on a fresh grid; writes column 1 (row identities) to `path`.
bool RunTiePressesAndCompareWithModel(const QString& path) {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  LastSortCol = 50;
  auto grid = MakeGrid();
  FillDistinct(*grid);
  FillTies(*grid);
  auto pressHeader = [&](int x) { GridTitleClick(*grid, TMouseButton::mbLeft, x, 9); };

  // One model serves both name sorts so that its seed carries on as the grid's does. It starts at
  // 0, which matches only if nothing in this process has drawn before.
  Model model;
  bool ok = true;
  auto nameSortMatchesModel = [&](const char* step) {
    // Has to be computed before the press, from the rows as they stand, because the press
    // rearranges the grid.
    std::vector<QString> expected = model.NameSort(Rowwise(*grid));
    pressHeader(10);
    const std::vector<QString> got = Rowwise(*grid);
    if (got != expected) {
      ok = false;
      std::fprintf(stderr, "%s: grid and model differ\n", step);
      for (std::size_t r = 1; r < got.size(); ++r)
        if (got[r] != expected[r])
          std::fprintf(stderr, "row %zu: %s vs %s\n", r, qPrintable(got[r]), qPrintable(expected[r]));
    }
  };
  nameSortMatchesModel("first name sort");
  // x 80 lies in column 1. Sorting by it also makes the name header active again; without it the
  // next name press would do nothing.
  pressHeader(80);  // 武力 largest first
  nameSortMatchesModel("second name sort");  // the draws go on
  const std::vector<QString> sorted = Rowwise(*grid);
  pressHeader(10);  // nothing
  ok = ok && Rowwise(*grid) == sorted;

  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // Written even when grid and model differ, so the orders of two runs can still be compared.
  for (int r = 1; r < kRows; ++r) out.write((grid->Cells(1, r) + '\n').toUtf8());
  out.close();
  return ok;
}

class FreshProcessTest : public testing::Test {
 protected:
  // In this style each child starts the program anew instead of continuing from a fork, so the
  // generator is at 0 whatever earlier tests have drawn.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

bool FirstDrawsAsComputed() {
  // A braced list is evaluated from left to right, so the draws happen in the order written. For
  // the sixth, 2 * 2884733762 exceeds 2^32 once, giving 1.
  const std::uint32_t draws[] = {SortRandom(127), SortRandom(127), SortRandom(127), SortRandom(127),
                                 SortRandom(127), SortRandom(2),   SortRandom(1000)};
  // seeds 1, 134775814, 3698175007, 870078620, 1172187917, 2884733762, 1368768587
  const std::uint32_t expected[] = {0, 3, 109, 25, 34, 1, 318};
  return std::equal(std::begin(draws), std::end(draws), std::begin(expected));
}

TEST_F(FreshProcessTest, GeneratorFirstDraws) {
  EXPECT_EXIT(std::_Exit(FirstDrawsAsComputed() ? 0 : 1), testing::ExitedWithCode(0), "");
  // Needs its own child to start from seed 1 again. The product is 4294967295, just under 2^32, so
  // the high half is 0; a bound read as signed -1 would not give that.
  EXPECT_EXIT(std::_Exit(SortRandom(0xFFFFFFFFu) == 0 ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(FreshProcessTest, NameSortGivesTheSameOrderOnEveryRun) {
  // The children run this body again from the top; they find the folder in the environment.
  const char* const kDirVar = "QSL_SORT_TIES_DIR";
  std::unique_ptr<QTemporaryDir> dir;
  // Only the parent finds the variable unset and makes the folder. The children inherit it, write
  // into the same folder and do not own it, so it lasts until the parent has compared the files.
  if (!qEnvironmentVariableIsSet(kDirVar)) {
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    qputenv(kDirVar, dir->path().toUtf8());
  }
  const QString first = QDir(qEnvironmentVariable(kDirVar)).filePath("first.txt");
  const QString second = QDir(qEnvironmentVariable(kDirVar)).filePath("second.txt");
  EXPECT_EXIT(std::_Exit(RunTiePressesAndCompareWithModel(first) ? 0 : 1), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::_Exit(RunTiePressesAndCompareWithModel(second) ? 0 : 1), testing::ExitedWithCode(0), "");
  QFile a(first), b(second);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  const QByteArray orderA = a.readAll(), orderB = b.readAll();
  // Makes sure that full lists are compared, as two empty files would also be equal.
  EXPECT_EQ(orderA.count('\n'), 127);
  EXPECT_EQ(orderA, orderB);
  // A later run of this test in the same process would otherwise take itself for a child and use a
  // folder that has been removed.
  qunsetenv(kDirVar);
}

}  // namespace
