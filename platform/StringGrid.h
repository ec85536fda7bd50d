#pragma once
// Text grid: row selection, fixed rows at the top, vertical scroll bar only, not editable.

#include <functional>
#include <vector>

#include <QAbstractScrollArea>
#include <QString>

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TStringGrid : public QAbstractScrollArea {
 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  int ColCount() const;
  void SetColCount(int n);
  int RowCount() const;
  void SetRowCount(int n);
  int FixedRows() const;
  void SetFixedRows(int n);
  int FixedCols() const;
  void SetFixedCols(int n);
  int DefaultColWidth() const;
  void SetDefaultColWidth(int w);  // sets every column's width
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int h);
  int ColWidths(int col) const;
  void SetColWidths(int col, int w);
  int GridLineWidth() const;  // 1

  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  int Row() const;         // current row, always a non-fixed row
  void SetRow(int row);    // makes another row current and scrolls it into view; the current row: nothing
  int TopRow() const;      // first non-fixed row shown
  void SetTopRow(int row);
  int VisibleRowCount() const;  // non-fixed rows fully shown

  // Client-area (viewport) pixels -> cell; -1/-1 when the point is on no cell.
  void MouseToCell(int x, int y, int& col, int& row) const;

  // Every press in the client area (each press of a double click too), after the grid's own handling.
  std::function<void(QObject* Sender, TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
      OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int RowExtent() const;        // row height plus its line
  int MaxTopRow() const;
  void UpdateScrollBar();
  void FireMouseDown(QMouseEvent* event);

  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  std::vector<int> colWidths_;
  std::vector<std::vector<QString>> cells_;  // [row][col]
  int row_ = 1;
  int topRow_ = 1;
  int wheelRest_ = 0;  // wheel angle not yet turned into rows
};
