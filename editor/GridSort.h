#pragma once
// Sorting the generals grid by a press on its header row.

#include <cstdint>
#include <vector>

#include "platform/StringGrid.h"

// Header column of the last press that counted as a first press; 50 for none.
extern std::uint8_t LastSortCol;

void GridTitleClick(TStringGrid& Grid, TMouseButton Button, int X, int Y);
void SortGridInPlace(TStringGrid& Grid, int SortCol, bool Ascending);
void SwapRows(TStringGrid& Grid, int RowA, int RowB);
void SortGridIndexed(TStringGrid& Grid, int SortCol);
void QuickSortIndex(TStringGrid& Grid, std::vector<std::int32_t>& Index, int L, int R, int SortCol);

// The sort's own pseudo-random generator: a number below n.
std::uint32_t SortRandom(std::uint32_t n);
