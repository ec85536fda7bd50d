/*
 * Drives a real TStringGrid widget through simulated mouse, key and wheel input and checks which
 * cell is hit, which row becomes current and what is painted. The fixture builds a 7 by 128 grid
 * inside a shown window, and its OnMouseDown handler logs presses into a shared list together with
 * the current row at that moment, so a test can tell whether the row moved before or after the
 * event. Expected numbers follow from one layout: every row takes 18 pixels plus a 1-pixel line,
 * and row 0 is a fixed header.
 */
#include "platform/StringGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "tests/support/RecordingBoxes.h"

namespace {

struct Press {
  TMouseButton button;
  int x, y;
  // Read inside the handler, so it shows the order of row change and event, which a check after
  // the click could not.
  int currentRow;  // the grid's current row when the event came
};

// The generals grid of the main window.
class PlatformStringGrid : public testing::Test {
 protected:
  // The widths fill the client area exactly: column 0 takes 69 + 1 pixels and the other six take
  // 34 + 1 each, so 70 + 6 * 35 = 280. The window must be exposed before a test runs, because
  // geometry, focus and painting depend on it.
  void SetUp() override {
    window.resize(452, 236);
    grid = new TStringGrid(&window);
    grid->setGeometry(144, 56, 299, 173);
    grid->SetColCount(7);
    grid->SetRowCount(128);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(34);
    grid->SetDefaultRowHeight(18);
    grid->SetColWidths(0, 69);
    grid->OnMouseDown = [this](QObject* sender, TMouseButton button, Qt::KeyboardModifiers, int x, int y) {
      EXPECT_EQ(sender, grid);
      presses.push_back({button, x, y, grid->Row()});
    };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->setFocus();
  }
  // Coordinates are relative to the viewport, inside the frame, so (0, 0) is the first header
  // pixel. The click is delivered before the call returns, so presses can be read at once.
  void Click(Qt::MouseButton button, int x, int y) {
    QTest::mouseClick(grid->viewport(), button, Qt::NoModifier, QPoint(x, y));
  }
  // The pitch of 19 is row height 18 plus the line, and 5 lands inside the row: index 3 gives 62,
  // within 57 to 74. The index counts from the top of the view, so it equals the row number only
  // while TopRow is 1.
  static int YOfRow(int visibleIndex) { return 19 * visibleIndex + 5; }  // visible row 1 is just below the header

  // Owns the grid as its Qt parent, so the raw pointer below must not be deleted by a test.
  QWidget window;
  TStringGrid* grid = nullptr;
  std::vector<Press> presses;
};

TEST_F(PlatformStringGrid, ClientAreaAndScrollBar) {
  // The width is 299 less two frame pixels and the 17-pixel bar, and the height is 173 less the
  // frame. 171 / 19 gives nine rows, of which the header takes one, leaving the eight that
  // VisibleRowCount reports.
  EXPECT_EQ(grid->viewport()->geometry(), QRect(1, 1, 280, 171));
  EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
  EXPECT_EQ(grid->verticalScrollBar()->mapTo(grid, QPoint(0, 0)), QPoint(281, 1));
  EXPECT_EQ(grid->verticalScrollBar()->width(), 17);
  EXPECT_EQ(grid->VisibleRowCount(), 8);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(grid->GridLineWidth(), 1);
}

// A grid line belongs to the cell on its left or above it: x = 69 is still column 0 and y = 18
// still row 0. Points outside the cells give -1 for both column and row, even if one coordinate
// alone would hit.
TEST_F(PlatformStringGrid, HitGeometry) {
  const struct {
    int x, y, col, row;
  } cases[] = {
      {0, 0, 0, 0},     {68, 5, 0, 0},    {69, 5, 0, 0},   {70, 5, 1, 0},   {103, 5, 1, 0},
      {104, 5, 1, 0},   {105, 5, 2, 0},   {245, 5, 6, 0},  {279, 5, 6, 0},  {280, 5, -1, -1},
      {10, 17, 0, 0},   {10, 18, 0, 0},   {10, 19, 0, 1},  {10, 37, 0, 1},  {10, 38, 0, 2},
      {10, 170, 0, 8},  {-1, 5, -1, -1},  {5, -1, -1, -1},
  };
  for (const auto& c : cases) {
    // Start values that no case expects, so a call that leaves its outputs untouched fails.
    int col = 99, row = 99;
    grid->MouseToCell(c.x, c.y, col, row);
    EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
  }
}

TEST_F(PlatformStringGrid, LeftPressOnDataRowMovesCurrentRowBeforeTheEvent) {
  Click(Qt::LeftButton, 75, YOfRow(3));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].button, TMouseButton::mbLeft);
  EXPECT_EQ(presses[0].x, 75);
  EXPECT_EQ(presses[0].y, YOfRow(3));
  EXPECT_EQ(presses[0].currentRow, 3);
  // The last pixel column of column 6 and the first pixel line of row 1, so both cell edges are
  // covered as well.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(279, 19));
  EXPECT_EQ(grid->Row(), 1) << "with Shift too";
}

TEST_F(PlatformStringGrid, PressesThatLeaveTheCurrentRowStillFire) {
  // Starts on row 2, which none of the presses below aim at, so any move would show.
  grid->SetRow(2);
  const struct {
    Qt::MouseButton button;
    int x, y;
    TMouseButton expected;
  } cases[] = {
      {Qt::LeftButton, 10, 5, TMouseButton::mbLeft},     // header
      {Qt::LeftButton, 10, 0, TMouseButton::mbLeft},
      {Qt::LeftButton, 10, 18, TMouseButton::mbLeft},    // line under the header
      {Qt::RightButton, 10, YOfRow(4), TMouseButton::mbRight},
      {Qt::MiddleButton, 200, YOfRow(6), TMouseButton::mbMiddle},
  };
  for (const auto& c : cases) {
    presses.clear();
    Click(c.button, c.x, c.y);
    ASSERT_EQ(presses.size(), 1u) << c.x << "," << c.y;
    EXPECT_EQ(presses[0].button, c.expected);
    EXPECT_EQ(presses[0].x, c.x);
    EXPECT_EQ(presses[0].y, c.y);
    EXPECT_EQ(grid->Row(), 2) << c.x << "," << c.y;
  }
}

// Five rows of 19 pixels end at y = 94, so y = 150 is empty space. The event still fires there.
TEST_F(PlatformStringGrid, PressBelowTheLastRowMovesNothing) {
  grid->SetRowCount(5);
  Click(Qt::LeftButton, 10, 150);
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(grid->Row(), 1);
}

// The second press of a double click fires again but leaves the row where the first press's
// handler put it.
TEST_F(PlatformStringGrid, SecondPressOfDoubleClickMovesNothing) {
  grid->OnMouseDown = [this](QObject*, TMouseButton button, Qt::KeyboardModifiers, int x, int y) {
    presses.push_back({button, x, y, grid->Row()});
    // Moves the row away from the one under the mouse. Had the second press moved it again,
    // presses[1] would have logged 5 instead of 1.
    grid->SetRow(1);
  };
  // Through the window, as the window system delivers it: press, release, double click, release.
  const QPoint at = grid->viewport()->mapTo(&window, QPoint(10, YOfRow(5)));
  QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].currentRow, 5);
  EXPECT_EQ(presses[1].currentRow, 1);
  EXPECT_EQ(grid->Row(), 1);
}

// The steps build on each other, so their order matters. A page is eight rows: from row 1 PageDown
// reaches 9, and the view scrolls just enough, to rows 2 to 9. End shows 120 to 127, and PageUp
// from 127 goes to 119, which becomes the top row.
TEST_F(PlatformStringGrid, KeysAndWheelMoveTheCurrentRowWithoutTheEvent) {
  const struct {
    Qt::Key key;
    int row, top;
  } steps[] = {
      {Qt::Key_Down, 2, 1},      {Qt::Key_Up, 1, 1},        {Qt::Key_Up, 1, 1},
      {Qt::Key_PageDown, 9, 2},  {Qt::Key_End, 127, 120},   {Qt::Key_Down, 127, 120},
      {Qt::Key_PageUp, 119, 119}, {Qt::Key_Home, 1, 1},
  };
  for (const auto& s : steps) {
    QTest::keyClick(grid, s.key);
    EXPECT_EQ(grid->Row(), s.row) << s.key;
    EXPECT_EQ(grid->TopRow(), s.top) << s.key;
  }
  auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(10, 30), grid->viewport()->mapToGlobal(QPointF(10, 30)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &event);
  };
  // The key steps ended on row 1. One notch is 120 units and moves one row, with negative values
  // going down, so two notches reach row 3.
  wheel(-120);
  wheel(-120);
  EXPECT_EQ(grid->Row(), 3);
  wheel(120);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(presses.empty());
}

TEST_F(PlatformStringGrid, HeaderStaysInPlaceWhileRowsScroll) {
  grid->SetTopRow(50);
  // The bar counts from the first data row, so its value is TopRow minus the one fixed row.
  EXPECT_EQ(grid->verticalScrollBar()->value(), 49);
  int col, row;
  grid->MouseToCell(10, 5, col, row);
  EXPECT_EQ(row, 0);
  Click(Qt::LeftButton, 10, 5);
  EXPECT_EQ(grid->Row(), 1);
  Click(Qt::LeftButton, 10, YOfRow(1));
  EXPECT_EQ(grid->Row(), 50);
  // The eighth visible row is 50 + 7 = 57, still fully in view, so the click does not scroll.
  Click(Qt::LeftButton, 10, YOfRow(8));
  EXPECT_EQ(grid->Row(), 57);
  EXPECT_EQ(grid->TopRow(), 50);

  grid->verticalScrollBar()->setValue(9);  // dragging the bar scrolls by whole rows
  EXPECT_EQ(grid->TopRow(), 10);
}

// The view scrolls only as far as needed. Row 100 becomes the last of eight visible rows, so the
// top is 100 - 8 + 1 = 93. Row 96 is already within 93 to 100, while row 10 lies above and becomes
// the top itself.
TEST_F(PlatformStringGrid, SetRowScrollsIntoView) {
  grid->SetRow(100);
  EXPECT_EQ(grid->TopRow(), 93);
  grid->SetRow(96);
  EXPECT_EQ(grid->TopRow(), 93);
  grid->SetRow(10);
  EXPECT_EQ(grid->TopRow(), 10);
  grid->SetRow(0);
  EXPECT_EQ(grid->Row(), 1) << "never a fixed row";
  EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(PlatformStringGrid, SetRowOnTheCurrentRowMovesNothing) {
  // The largest bar value is 119, which puts row 120 at the top and the last row, 127, at the
  // bottom.
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());  // row 1 out of view
  ASSERT_EQ(grid->TopRow(), 120);
  grid->SetRow(1);
  EXPECT_EQ(grid->TopRow(), 120);
  grid->SetRow(0);  // clamped to the current row
  EXPECT_EQ(grid->TopRow(), 120);
  // A real change of row does scroll, unlike the two calls before it.
  grid->SetRow(2);
  EXPECT_EQ(grid->TopRow(), 2);
}

TEST_F(PlatformStringGrid, DisabledGridRaisesNothing) {
  grid->setEnabled(false);
  Click(Qt::LeftButton, 10, YOfRow(4));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(PlatformStringGrid, HandlerErrorIsShown) {
  // Must be alive before the click, since its constructor installs it as the message box service.
  RecordingBoxes boxes;
  grid->OnMouseDown = [](QObject*, TMouseButton, Qt::KeyboardModifiers, int, int) {
    throw std::runtime_error("boom");
  };
  Click(Qt::LeftButton, 10, YOfRow(2));
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The shown text is the exception's message with a full stop added. The row has moved to 2
  // because that happens before the handler runs.
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("boom."));
  EXPECT_EQ(grid->Row(), 2);
}

TEST_F(PlatformStringGrid, CellsAndPaint) {
  grid->SetCells(0, 0, QStringLiteral("Name"));
  grid->SetCells(1, 2, QStringLiteral("255"));
  EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("255"));
  EXPECT_EQ(grid->Cells(6, 127), QString());
  EXPECT_EQ(grid->Cells(7, 0), QString()) << "outside the grid";
  const QImage before = grid->viewport()->grab().toImage();
  const QPalette& pal = grid->palette();
  // Samples are taken in viewport pixels: y = 9, 28 and 47 are the middles of rows 0, 1 and 2.
  // They must hit background rather than text for the exact colour comparison to hold.
  EXPECT_EQ(before.pixel(60, 9), pal.color(QPalette::Window).rgb()) << "header background";
  EXPECT_EQ(before.pixel(60, 28), pal.color(QPalette::Highlight).rgb()) << "current row";
  EXPECT_EQ(before.pixel(100, 47), pal.color(QPalette::Base).rgb());
  EXPECT_EQ(before.pixel(69, 47), pal.color(QPalette::Mid).rgb()) << "line right of column 0";
  EXPECT_EQ(before.pixel(60, 18), pal.color(QPalette::Mid).rgb()) << "line under the header";
  // A cell written later shows at once.
  grid->SetCells(3, 2, QStringLiteral("888"));
  QApplication::processEvents();
  const QImage after = grid->viewport()->grab().toImage();
  // The rectangle is cell (3, 2) without its lines: x = 70 + 2 * 35 = 140 and y = 2 * 19 = 38.
  EXPECT_NE(before.copy(140, 38, 34, 18), after.copy(140, 38, 34, 18));
}

}  // namespace
