/*
 * Draws a scrolling grid of text cells with one current row, and turns clicks, keys and the wheel
 * into moves of that row. The setters keep the cell and width vectors in step with the row and
 * column counts, which painting and hit testing rely on. topRow_ is an absolute row index while
 * the scroll bar counts from the first non-fixed row, so code that changes one must bring the
 * other along. User input moves the selection through SetRow, which limits the row and scrolls it
 * into view.
 */
#include "platform/StringGrid.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/Application.h"

namespace {

constexpr int kScrollBarWidth = 17;

class GridScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;
  QSize sizeHint() const override { return {kScrollBarWidth, QScrollBar::sizeHint().height()}; }
};

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  // Both vectors must match the counts before the first paint, which indexes them without a check.
  colWidths_.assign(colCount_, defaultColWidth_);
  cells_.assign(rowCount_, std::vector<QString>(colCount_));
  UpdateScrollBar();
}

int TStringGrid::ColCount() const { return colCount_; }

void TStringGrid::SetColCount(int n) {
  n = std::max(n, 1);
  colCount_ = n;
  // One column always stays non-fixed: cutting a grid with 4 fixed columns to 3 leaves 2 fixed.
  fixedCols_ = std::min(fixedCols_, n - 1);
  colWidths_.resize(n, defaultColWidth_);
  for (auto& row : cells_) row.resize(n);
  viewport()->update();
}

int TStringGrid::RowCount() const { return rowCount_; }

void TStringGrid::SetRowCount(int n) {
  n = std::max(n, 1);
  rowCount_ = n;
  fixedRows_ = std::min(fixedRows_, n - 1);
  // New rows get colCount_ empty texts so that all rows have the same length; texts in removed
  // rows are lost.
  cells_.resize(n, std::vector<QString>(colCount_));
  row_ = std::clamp(row_, fixedRows_, std::max(fixedRows_, n - 1));
  UpdateScrollBar();
  viewport()->update();
}

int TStringGrid::FixedRows() const { return fixedRows_; }

void TStringGrid::SetFixedRows(int n) {
  fixedRows_ = std::clamp(n, 0, rowCount_ - 1);
  // Raising the count pushes the current and top rows out of the fixed block. Lowering it leaves
  // the current row where it was.
  row_ = std::max(row_, fixedRows_);
  topRow_ = std::max(topRow_, fixedRows_);
  UpdateScrollBar();
  viewport()->update();
}

int TStringGrid::FixedCols() const { return fixedCols_; }

void TStringGrid::SetFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, colCount_ - 1);
  viewport()->update();
}

int TStringGrid::DefaultColWidth() const { return defaultColWidth_; }

void TStringGrid::SetDefaultColWidth(int w) {
  defaultColWidth_ = std::max(w, 0);
  // Also discards widths set one by one through SetColWidths.
  colWidths_.assign(colCount_, defaultColWidth_);
  viewport()->update();
}

int TStringGrid::DefaultRowHeight() const { return defaultRowHeight_; }

void TStringGrid::SetDefaultRowHeight(int h) {
  defaultRowHeight_ = std::max(h, 0);
  UpdateScrollBar();
  viewport()->update();
}

int TStringGrid::ColWidths(int col) const {
  return col >= 0 && col < colCount_ ? colWidths_[col] : defaultColWidth_;
}

void TStringGrid::SetColWidths(int col, int w) {
  if (col < 0 || col >= colCount_) return;
  colWidths_[col] = std::max(w, 0);
  viewport()->update();
}

int TStringGrid::GridLineWidth() const { return 1; }

QString TStringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return {};
  return cells_[row][col];
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return;
  if (cells_[row][col] == text) return;
  cells_[row][col] = text;
  viewport()->update();
}

int TStringGrid::Row() const { return row_; }

void TStringGrid::SetRow(int row) {
  // std::clamp needs a lower bound that is not above the upper one.
  if (rowCount_ <= fixedRows_) return;
  row = std::clamp(row, fixedRows_, rowCount_ - 1);
  if (row == row_) return;  // already current: nothing moves
  row_ = row;
  viewport()->update();
  // Scrolls no further than needed. With topRow_ 1 and 10 visible rows, choosing row 11 makes row
  // 2 the top, and row 11 becomes the last one fully shown.
  if (row_ < topRow_)
    SetTopRow(row_);
  else if (row_ >= topRow_ + VisibleRowCount())
    SetTopRow(row_ - VisibleRowCount() + 1);
}

int TStringGrid::TopRow() const { return topRow_; }

void TStringGrid::SetTopRow(int row) {
  row = std::clamp(row, fixedRows_, MaxTopRow());
  if (row == topRow_) return;
  topRow_ = row;
  // The bar's change comes back through scrollContentsBy, which works out the same topRow_, so the
  // exchange ends there.
  verticalScrollBar()->setValue(topRow_ - fixedRows_);
  viewport()->update();
}

int TStringGrid::VisibleRowCount() const {
  // A row cut off at the bottom does not count: 140 pixels with one fixed row and 25 per row leave
  // 115, which is 4 rows. The minimum of 1 keeps paging moving in a very low window.
  const int free = viewport()->height() - fixedRows_ * RowExtent();
  return std::max(1, free / RowExtent());
}

// At least 1, because the height is never below 0; the callers divide by it.
int TStringGrid::RowExtent() const { return defaultRowHeight_ + GridLineWidth(); }

int TStringGrid::MaxTopRow() const {
  // The top row at which the last row is just fully shown: 100 rows with 10 visible give 90.
  return std::max(fixedRows_, rowCount_ - VisibleRowCount());
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  col = -1;
  row = -1;
  if (x < 0 || y < 0) return;
  int c = 0;
  for (int left = 0; c < colCount_; ++c) {
    // A column includes the line at its right: with a width of 64, x 64 is still column 0 and x 65
    // is column 1.
    left += colWidths_[c] + GridLineWidth();
    if (x < left) break;
  }
  const int fixedHeight = fixedRows_ * RowExtent();
  // With topRow_ 5, one fixed row and 25 pixels per row, y 60 is 35 below the fixed part and gives
  // row 6.
  int r = y < fixedHeight ? y / RowExtent() : topRow_ + (y - fixedHeight) / RowExtent();
  // Both results stay -1 when either one misses, so a point right of the last column reports no
  // row.
  if (c >= colCount_ || r >= rowCount_) return;
  col = c;
  row = r;
}

void TStringGrid::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  // A taller view or fewer rows lowers the limit; an old topRow_ could leave blank space below the
  // last row.
  topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
  // 100 rows, 10 visible and 1 fixed give 0 to 89. When all rows fit, the range is 0 to 0 and the
  // bar hides.
  bar->setRange(0, MaxTopRow() - fixedRows_);
  bar->setPageStep(VisibleRowCount());
  bar->setSingleStep(1);
  bar->setValue(topRow_ - fixedRows_);
}

void TStringGrid::scrollContentsBy(int, int) {
  // Reads the bar's value instead of adding up the deltas, so dragging and setValue take the same
  // path.
  topRow_ = fixedRows_ + verticalScrollBar()->value();
  viewport()->update();
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
}

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QPalette& pal = palette();
  const int height = viewport()->height();
  p.fillRect(viewport()->rect(), pal.base());

  auto paintRow = [&](int row, int y) {
    int x = 0;
    for (int col = 0; col < colCount_; ++col) {
      const int w = colWidths_[col];
      const QRect cell(x, y, w, defaultRowHeight_);
      // Tested before the current row, so a fixed column keeps its face colour even on the
      // selected row.
      const bool fixed = row < fixedRows_ || col < fixedCols_;
      QColor text = pal.color(QPalette::Text);
      if (fixed) {
        p.fillRect(cell, pal.window());  // the face colour of the window itself
        text = pal.color(QPalette::WindowText);
      } else if (row == row_) {
        p.fillRect(cell, pal.highlight());
        text = pal.color(QPalette::HighlightedText);
      }
      p.fillRect(QRect(x + w, y, 1, defaultRowHeight_ + 1), pal.mid());  // line right of the cell
      p.fillRect(QRect(x, y + defaultRowHeight_, w, 1), pal.mid());      // line below it
      p.save();
      // Keeps a long text inside its own cell; restore lifts the clip before the next cell is
      // filled.
      p.setClipRect(cell);
      p.setPen(text);
      p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, cells_[row][col]);
      p.restore();
      x += w + GridLineWidth();
    }
  };

  int y = 0;
  for (int row = 0; row < fixedRows_ && y < height; ++row, y += RowExtent()) paintRow(row, y);
  // y carries on from the fixed rows, so topRow_ lands right below them. A row only partly in view
  // is painted too.
  for (int row = topRow_; row < rowCount_ && y < height; ++row, y += RowExtent()) paintRow(row, y);
}

void TStringGrid::FireMouseDown(QMouseEvent* event) {
  TMouseButton button;
  switch (event->button()) {
    case Qt::LeftButton: button = TMouseButton::mbLeft; break;
    case Qt::RightButton: button = TMouseButton::mbRight; break;
    case Qt::MiddleButton: button = TMouseButton::mbMiddle; break;
    default: return;
  }
  event->accept();
  if (!OnMouseDown) return;
  const QPoint pos = event->position().toPoint();
  const Qt::KeyboardModifiers shift = event->modifiers();
  platform::Guard([&] { OnMouseDown(this, button, shift, pos.x(), pos.y()); });
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint pos = event->position().toPoint();
    int col, row;
    MouseToCell(pos.x(), pos.y(), col, row);
    // A miss gives -1, which fails this test because the fixed counts are never negative. The move
    // comes before FireMouseDown so that a handler reading Row() gets the new row.
    if (row >= fixedRows_ && col >= fixedCols_) SetRow(row);
  }
  FireMouseDown(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  FireMouseDown(event);  // the second press of a double click moves nothing
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // SetRow limits the target, so steps and pages past either end stop at the first or last
    // non-fixed row.
    case Qt::Key_Up: SetRow(row_ - 1); break;
    case Qt::Key_Down: SetRow(row_ + 1); break;
    case Qt::Key_PageUp: SetRow(row_ - VisibleRowCount()); break;
    case Qt::Key_PageDown: SetRow(row_ + VisibleRowCount()); break;
    case Qt::Key_Home: SetRow(fixedRows_); break;
    case Qt::Key_End: SetRow(rowCount_ - 1); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

void TStringGrid::wheelEvent(QWheelEvent* event) {
  // Devices with fine steps send less than 120 at a time, so the remainder is carried over: four
  // events of 30 move up one row.
  wheelRest_ += event->angleDelta().y();
  while (wheelRest_ >= 120) {
    SetRow(row_ - 1);
    wheelRest_ -= 120;
  }
  while (wheelRest_ <= -120) {
    SetRow(row_ + 1);
    wheelRest_ += 120;
  }
  event->accept();
}
