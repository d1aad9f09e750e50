// The eight moves of the walk in the order the neighbours are visited:
// rows from the top, each row from the left, the centre left out.
#pragma once
#include <cstdint>

constexpr int NeighbourCount = 8;
constexpr int NeighbourDx[NeighbourCount] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int NeighbourDy[NeighbourCount] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Direction codes run clockwise on the screen from the upper left; 10 is
// the centre, the "last move" before the first one.
constexpr int NoMove = 10;
constexpr int MoveCode[NeighbourCount] = {1, 2, 3, 8, 4, 7, 6, 5};
// The code of the move from the neighbour back to the centre.
constexpr int BackCode[NeighbourCount] = {5, 6, 7, 4, 8, 3, 2, 1};

constexpr int CodeDistance(int a, int b) { return a > b ? a - b : b - a; }

// Neighbours that may be taken after a move with code prev, one bit per
// visiting index. The rule works on the plain numbers, which is why the
// first step (prev 10) leaves out the lower-left neighbour.
constexpr uint8_t CandidatesAfter(int prev) {
  uint8_t mask = 0;
  for (int n = 0; n < NeighbourCount; ++n) {
    int d = CodeDistance(BackCode[n], prev);
    if (!(d <= 1 || d == 7)) mask |= uint8_t(1u << n);
  }
  return mask;
}

// Indexed by direction code 0..10; 0 and 9 are never used.
constexpr uint8_t CandidateMask[11] = {
    0,
    CandidatesAfter(1), CandidatesAfter(2), CandidatesAfter(3), CandidatesAfter(4),
    CandidatesAfter(5), CandidatesAfter(6), CandidatesAfter(7), CandidatesAfter(8),
    0,
    CandidatesAfter(NoMove),
};

static_assert(CandidateMask[NoMove] == 0xFF - (1u << 5), "the first step skips (x-1, y+1) alone");
static_assert(CandidateMask[4] == 0b1101'0110, "after a move right: not the three on the left");
