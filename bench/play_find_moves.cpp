// Move search on a full 9 x 9 board against a minimal reference scan over plain arrays.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/combination/BombPair.h"
#include "play/MatchGrid.h"

namespace {

using zoble::MatchGrid;

// A full board of six colours with no ready match, fixed seed.
std::vector<int> MakeColours() {
    std::mt19937 rng(12345);
    std::vector<int> c(81);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            int v;
            // Cells fill in rising x, then y, so only the two cells before this one on each axis
            // need a look. They bar at most two colours: with 4, 4 before it in x and 1, 1 before
            // it in y, a 4 or a 1 is drawn again and four colours remain, so the loop ends.
            do {
                v = static_cast<int>(rng() % 6);
            } while ((x >= 2 && c[(x - 1) * 9 + y] == v && c[(x - 2) * 9 + y] == v) ||
                     (y >= 2 && c[x * 9 + y - 1] == v && c[x * 9 + y - 2] == v));
            c[x * 9 + y] = v;
        }
    return c;
}

MatchGrid MakeGrid(const std::vector<int>& c) {
    zoble::BombPairTable::Initialize();
    MatchGrid g;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            g.SetCell(x, y, true);
            g.SetPiece(x, y, int(zoble::ChipType::SimpleChip), c[x * 9 + y]);
        }
    g.Finish();
    return g;
}

void BM_FindMoves(benchmark::State& state) {
    MatchGrid g = MakeGrid(MakeColours());
    std::vector<zoble::Move> moves;
    // A 9 x 9 board has 8 * 9 + 9 * 8 = 144 neighbour swaps; the room is taken here and clear()
    // keeps it between passes.
    moves.reserve(144);
    for (auto _ : state) {
        moves.clear();
        g.FindMoves(moves);
        benchmark::DoNotOptimize(moves.data());
    }
    state.counters["moves"] = static_cast<double>(moves.size());
}
BENCHMARK(BM_FindMoves);

// The same swaps on a plain array: exchange, count the lines through both cells, exchange back.
int RunLen(const int (&b)[9][9], int x, int y, int dx, int dy) {
    // The start cell is not counted, so a line of three gives 2 over both directions: one equal
    // cell on each side is 1 + 1.
    const int c = b[x][y];
    int n = 0;
    for (int i = x + dx, j = y + dy; i >= 0 && i < 9 && j >= 0 && j < 9 && b[i][j] == c; i += dx, j += dy) ++n;
    return n;
}
bool Line(const int (&b)[9][9], int x, int y) {
    return RunLen(b, x, y, 1, 0) + RunLen(b, x, y, -1, 0) >= 2 || RunLen(b, x, y, 0, 1) + RunLen(b, x, y, 0, -1) >= 2;
}

void BM_ReferenceScan(benchmark::State& state) {
    const auto c = MakeColours();
    int b[9][9];
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) b[x][y] = c[x * 9 + y];
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 9; ++y) {
                // Swapping equal colours leaves the board as it was, and it starts without a line.
                if (b[x][y] == b[x + 1][y]) continue;
                std::swap(b[x][y], b[x + 1][y]);
                // A swap that makes lines through both cells still adds just 1.
                found += Line(b, x, y) || Line(b, x + 1, y);
                std::swap(b[x][y], b[x + 1][y]);
            }
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 8; ++y) {
                if (b[x][y] == b[x][y + 1]) continue;
                std::swap(b[x][y], b[x][y + 1]);
                found += Line(b, x, y) || Line(b, x, y + 1);
                // Without the swap back, later trials would run on a changed board.
                std::swap(b[x][y], b[x][y + 1]);
            }
        benchmark::DoNotOptimize(found);
        benchmark::ClobberMemory();
    }
    // Zeroed at the start of each pass, so this is one pass's count.
    state.counters["moves"] = found;
}
BENCHMARK(BM_ReferenceScan);

}  // namespace
