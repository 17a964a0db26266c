// The board as the game keeps it (c_MyApp::board): 8 x 8 cells of ten
// ints, cell (x, y) at (8y + x) * 10, of which only the first three are
// used.
#pragma once

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

constexpr int kBoardSide = 8;
constexpr int kBoardCells = kBoardSide * kBoardSide;
constexpr int kCellInts = 10;
constexpr int kCellBlock = 0;   // steps the cell stays blocked
constexpr int kCellNumber = 1;  // the number token's value
constexpr int kCellWall = 2;    // steps left of a wall pattern over the cell

// chaserX at or above this means a chaser is on or next to the board.
constexpr int kChaserPresent = -15;
