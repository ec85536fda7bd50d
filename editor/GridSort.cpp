/*
 * Sorts the grid when its header is pressed. GridTitleClick finds the column and picks one of two
 * ways: column 0 is ordered as text through a list of row numbers, the others as numbers by
 * swapping whole rows. LastSortCol carries the state between presses: a numeric column sorts
 * descending first, ascending on the second press, and then counts as new again.
 */
#include "editor/GridSort.h"

#include <exception>

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include "platform/Application.h"
#include "platform/IntConv.h"

std::uint8_t LastSortCol = 50;

namespace {

// Seed of SortRandom: 0 at start, never set.
std::uint32_t randSeed = 0;

// Hourglass for as long as it lives.
class HourGlassCursor {
 public:
  HourGlassCursor() { platform::SetScreenCursor(platform::TCursor::crHourGlass); }
  // As a destructor this also runs when the sort throws, so the hourglass can't stay behind.
  ~HourGlassCursor() { platform::SetScreenCursor(platform::TCursor::crDefault); }
  HourGlassCursor(const HourGlassCursor&) = delete;
  HourGlassCursor& operator=(const HourGlassCursor&) = delete;
};

// Header column under X, or -1.
int HeaderColAt(const TStringGrid& Grid, int X) {
  if (X < 0) return -1;
  int right = 0;
  for (int col = 0; col < Grid.ColCount(); ++col) {
    // With widths 69 and 34 and a line of 1, column 0 takes X 0-69 and column 1 takes 70-104.
    right += Grid.ColWidths(col) + Grid.GridLineWidth();  // the line right of a column is its own
    if (X < right) return col;
  }
  return -1;
}

std::int32_t CellValue(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return platform::StrToInt(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// Case-insensitive collator of the default locale, rebuilt when that locale changes.
const QCollator& LocaleCollator() {
  static QLocale locale;
  static QCollator collator = [] {
    QCollator c(locale);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  const QLocale current;
  if (current != locale) {
    locale = current;
    collator = QCollator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
  }
  return collator;
}

}  // namespace

std::uint32_t SortRandom(std::uint32_t n) {
  // The seed wraps modulo 2^32, and the high half of n * seed scales it to 0..n-1. The first call
  // makes the seed 1 and returns 0; the second makes it 134775814, which for n = 127 gives 3.
  randSeed = randSeed * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * randSeed) >> 32);
}

void GridTitleClick(TStringGrid& Grid, TMouseButton Button, int X, int Y) {
  if (Button != TMouseButton::mbLeft) return;
  if (!(Y > 0 && Y < Grid.DefaultRowHeight() * Grid.FixedRows())) return;
  const int c = HeaderColAt(Grid, X);
  if (c < 0) return;

  if (c == LastSortCol) {
    // Names have one direction only, so pressing column 0 again leaves the order alone.
    if (c == 0) return;
    SortGridInPlace(Grid, c, true);
    LastSortCol = 50;
    return;
  }
  LastSortCol = static_cast<std::uint8_t>(c);
  if (c == 0)
    SortGridIndexed(Grid, 0);
  else
    SortGridInPlace(Grid, c, false);
}

void SortGridInPlace(TStringGrid& Grid, int SortCol, bool Ascending) {
  auto QuickSortCells = [&](auto&& self, int L, int R) -> void {
    int i = L;
    int j = R;
    // The pivot is kept as text, not as a row number, because the swaps may move its row.
    const QString P = Grid.Cells(SortCol, (L + R) / 2);
    auto value = [&](int row) { return CellValue(Grid.Cells(SortCol, row)); };
    do {
      if (Ascending) {
        while (value(i) < CellValue(P)) ++i;
        while (value(j) > CellValue(P)) --j;
      } else {
        while (value(i) > CellValue(P)) ++i;
        while (value(j) < CellValue(P)) --j;
      }
      // Equal cells stop both scans and are swapped too, so ties don't keep their order. At i == j
      // the swap changes nothing, but both indexes must still step past each other to end the
      // loop.
      if (i <= j) {
        SwapRows(Grid, i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) self(self, L, j);
    if (i < R) self(self, i, R);
  };

  try {
    // Cells are converted between swaps, so a failed conversion leaves the rows whole but only
    // partly sorted.
    QuickSortCells(QuickSortCells, Grid.FixedRows(), Grid.RowCount() - 1);
  } catch (...) {
    platform::ShowMessageBox(Grid.window(),
                             QStringLiteral("系统在排序数据的时候遇到异常:") + u'\r' +
                                 platform::ExceptionMessage(std::current_exception()),
                             QStringLiteral("系统错误"), platform::MsgIcon::Error);
  }
}

void SwapRows(TStringGrid& Grid, int RowA, int RowB) {
  // RowA is saved first, as the second loop overwrites it before RowB is filled.
  QStringList kept;
  for (int col = 0; col < Grid.ColCount(); ++col) kept.append(Grid.Cells(col, RowA));
  for (int col = 0; col < Grid.ColCount(); ++col) Grid.SetCells(col, RowA, Grid.Cells(col, RowB));
  for (int col = 0; col < Grid.ColCount(); ++col) Grid.SetCells(col, RowB, kept.at(col));
}

void SortGridIndexed(TStringGrid& Grid, int SortCol) {
  HourGlassCursor hourGlass;

  // Holds the rows in their old order: writing back straight from Grid would overwrite rows still
  // to be read.
  TStringGrid scratch;  // never shown
  scratch.SetColCount(Grid.ColCount());
  scratch.SetRowCount(Grid.RowCount());
  scratch.SetFixedRows(Grid.FixedRows());

  const int fixed = Grid.FixedRows();
  const int n = Grid.RowCount() - fixed;
  std::vector<std::int32_t> index(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (int k = 0; k < n; ++k) {
    index[k] = fixed + k;
    for (int col = 0; col < Grid.ColCount(); ++col) scratch.SetCells(col, fixed + k, Grid.Cells(col, fixed + k));
  }

  QuickSortIndex(Grid, index, 0, n - 1, SortCol);

  // Index {3, 1, 2} puts old row 3 first, then old rows 1 and 2.
  for (int k = 0; k < n; ++k)
    for (int col = 0; col < Grid.ColCount(); ++col) Grid.SetCells(col, fixed + k, scratch.Cells(col, index[k]));
  // sgQWJMouseDown reads the current row right after this, so the general now in first place is
  // the one shown.
  Grid.SetRow(fixed);
}

void QuickSortIndex(TStringGrid& Grid, std::vector<std::int32_t>& Index, int L, int R, int SortCol) {
  auto CompareCells = [](const QString& a, const QString& b) {
    const int r = LocaleCollator().compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  };

  if (L >= R) return;
  const int p = L + static_cast<int>(SortRandom(static_cast<std::uint32_t>(R - L + 1)));
  const std::int32_t pivot = Index[p];
  const QString pivotText = Grid.Cells(SortCol, pivot);
  // Lifting the pivot out leaves a hole at L, which is filled in turn from the right and the left.
  // For the texts C, A, B in rows 1-3 and pivot C, {1, 2, 3} becomes {3, 2, 1}: B, A, then C.
  Index[p] = Index[L];
  int i = L;
  int j = R;
  for (;;) {
    while (i < j && CompareCells(Grid.Cells(SortCol, Index[j]), pivotText) >= 0) --j;
    if (i >= j) break;
    Index[i] = Index[j];
    ++i;
    while (i < j && CompareCells(Grid.Cells(SortCol, Index[i]), pivotText) < 0) ++i;
    if (i >= j) break;
    Index[j] = Index[i];
    --j;
  }
  // Here i == j is the hole: smaller texts lie left of it, equal or greater ones right. The pivot
  // is final and stays out of both calls, so each range shrinks.
  Index[i] = pivot;
  QuickSortIndex(Grid, Index, L, i - 1, SortCol);
  QuickSortIndex(Grid, Index, i + 1, R, SortCol);
}
