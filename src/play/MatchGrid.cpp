/*
 * Searches a board held in flat per-cell arrays for matches, possible moves and new arrangements.
 * One step in x is kStride and one in y is 1, with a border that ends line scans without bounds
 * tests. Finish must follow Clear and the filling of the cells, as it derives the holders, scan
 * values and pair flags the searches read. AnalyzeAt judges one cell, and the move search calls it
 * after a trial exchange. That exchange writes to the grid even from const methods, so two
 * searches must not use one grid at the same time.
 */
#include "play/MatchGrid.h"

#include <utility>

#include "board/combination/BombPair.h"

namespace zoble {

SpecialPieceRule GetSpecialPieceRule(const Solution& s) {
    if (s.count <= 3) return {0, 0, -1};
    if (s.count == 4) {
        if (s.v && !s.h) return {4, 4, 18};  // vertical four: horizontal line bomb
        if (s.h && !s.v) return {5, 4, 19};  // horizontal four: vertical line bomb
        // AnalyzeAt never reports four cells with both lines set, since two crossing lines need at
        // least 1 + 2 + 2 = 5.
        return {0, 0, -1};
    }
    // The reaches leave out the centre, so 3 means a line of four. Two crossing threes (2 and 2)
    // get the first rule; a straight five, or a cross with a line of five, gets the second.
    const int hr = s.negH + s.posH, vr = s.negV + s.posV;
    if (s.h && s.v && hr <= 3 && vr <= 3) return {1, 3, 17};
    return {3, 5, 21};
}

// Border cells keep the -1 set here in run_, because Finish refreshes board cells only. Scans look
// for a colour of 0 or more and therefore stop there.
void MatchGrid::Clear() {
    exists_.fill(false);
    crush_.fill(false);
    block_.fill(false);
    slotBlock_.fill(false);
    tunnel_.fill(0);
    wallV_.fill(false);
    wallH_.fill(false);
    chips_.fill(-1);
    tryH_.fill(false);
    tryV_.fill(false);
    mixH_.fill(false);
    mixV_.fill(false);
    kind_.fill(int(ChipType::None));
    color_.fill(-1);
    muteki_.fill(false);
    pot_.fill(0);
    move_.fill(0);
    origin_.fill(-1);
    run_.fill(-1);
    centre_.fill(-1);
    holders_.clear();
    width = height = kSize;
    boardActive = true;
}

void MatchGrid::Finish(bool pairs) {
    holders_.clear();
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const int p = Index(x, y);
            // Cells outside the board are emptied, so later loops can run over the full kSize
            // square and test exists_ alone.
            const bool in = InBoard(x, y) && exists_[p];
            if (!in) {
                exists_[p] = false;
                crush_[p] = false;
                kind_[p] = int(ChipType::None);
                color_[p] = -1;
            } else {
                holders_.push_back(p);
            }
            Refresh(p);
        }
    }
    // Without pairs the flags keep their earlier values, so FindMoves, HasAnyMove and
    // IsCanMixMoves need a Finish that was asked for them.
    if (!pairs) return;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const int p = Index(x, y);
            const bool base = exists_[p] && tunnel_[p] == 0;
            const int r = p + kStride, u = p + 1;
            // A pair is stored at its lower cell, and the wall flag of that same cell closes the
            // way to the partner. The mix flags ignore block_ because IsCanMixMoves weighs blocks
            // itself; the try flags demand two unblocked cells.
            const bool mh = base && x + 1 < kSize && exists_[r] && tunnel_[r] == 0 && !wallV_[p];
            const bool mv = base && y + 1 < kSize && exists_[u] && tunnel_[u] == 0 && !wallH_[p];
            mixH_[p] = mh;
            mixV_[p] = mv;
            tryH_[p] = mh && !block_[p] && !block_[r];
            tryV_[p] = mv && !block_[p] && !block_[u];
        }
    }
}

// Walks from p in four directions while run_ shows the centre's colour. With two such cells to the
// right, q stops three strides away and posH becomes 2. A cell with a negative centre_ cannot be
// the centre of a match, though others may still count it through run_.
bool MatchGrid::AnalyzeAt(int p, Solution& out) const {
    const int c = centre_[p];
    if (c < 0) return false;
    int potH = 0, potV = 0;
    int q = p + kStride;
    while (run_[q] == c) { potH += pot_[q]; q += kStride; }
    const int posH = (q - p) / kStride - 1;
    q = p - kStride;
    while (run_[q] == c) { potH += pot_[q]; q -= kStride; }
    const int negH = (p - q) / kStride - 1;
    q = p + 1;
    while (run_[q] == c) { potV += pot_[q]; ++q; }
    const int posV = q - p - 1;
    q = p - 1;
    while (run_[q] == c) { potV += pot_[q]; --q; }
    const int negV = p - q - 1;
    const int hr = negH + posH, vr = negV + posV;
    if (hr < 2 && vr < 2) return false;
    out.x = p / kStride - 1;
    out.y = p % kStride - 1;
    out.color = c;
    out.posH = posH;
    out.negH = negH;
    out.posV = posV;
    out.negV = negV;
    out.h = hr >= 2;
    out.v = vr >= 2;
    // A line counts only from three cells up: with hr 2 and vr 1 the count is 3, and the single
    // vertical neighbour adds neither to the count nor to the potential.
    out.count = 1 + (out.v ? vr : 0) + (out.h ? hr : 0);
    out.potential = pot_[p] + (out.v ? potV : 0) + (out.h ? potH : 0);
    out.itemBlock41Count = (out.h && hr == 3) + (out.v && vr == 3);
    out.itemBlock51Count = (out.h && hr >= 4) + (out.v && vr >= 4);
    out.itemBlock33Count = (out.h && out.v) ? 1 : 0;
    return true;
}

bool MatchGrid::Analyze(int x, int y, Solution& out) const {
    if (!InBoard(x, y)) return false;
    return AnalyzeAt(Index(x, y), out);
}

// Appends to out without clearing it and returns the number added. Each cell is judged as a centre
// of its own, so a line of three can give three solutions.
int MatchGrid::FindSolutions(std::vector<Solution>& out) const {
    int n = 0;
    Solution s;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const int p = Index(x, y);
            if (!exists_[p]) continue;
            if (AnalyzeAt(p, s)) {
                out.push_back(s);
                ++n;
            }
        }
    }
    return n;
}

std::vector<Solution> MatchGrid::FindSolutions() const {
    std::vector<Solution> out;
    FindSolutions(out);
    return out;
}

bool MatchGrid::FindBestSolution(Solution& best) const {
    bool found = false;
    Solution s;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const int p = Index(x, y);
            if (!exists_[p] || centre_[p] < 0) continue;
            // The strict comparison lets the first cell in scan order win a tie; best stays
            // untouched when nothing is found.
            if (AnalyzeAt(p, s) && (!found || s.potential > best.potential)) {
                best = s;
                found = true;
            }
        }
    }
    return found;
}

// Moves what belongs to the piece, while blocks, walls, tunnels and crush_ stay with the cell.
// Refresh then updates both cells' scan values, and a second call with the same cells undoes the
// first.
void MatchGrid::SwapPieces(int a, int b) {
    std::swap(kind_[a], kind_[b]);
    std::swap(color_[a], color_[b]);
    std::swap(muteki_[a], muteki_[b]);
    std::swap(pot_[a], pot_[b]);
    std::swap(move_[a], move_[b]);
    std::swap(origin_[a], origin_[b]);
    std::swap(chips_[a], chips_[b]);  // the board's piece grid follows its pieces
    Refresh(a);
    Refresh(b);
}

// Leaves kind_, chips_, move_ and origin_ in place, so code running between two trial swaps must
// not read those as exchanged.
void MatchGrid::TrialSwap(int a, int b) {
    std::swap(color_[a], color_[b]);
    std::swap(muteki_[a], muteki_[b]);
    std::swap(pot_[a], pot_[b]);
    Refresh(a);
    Refresh(b);
}

// The exchange stays in the grid and nothing is analysed. It does nothing when either cell holds
// no piece.
void MatchGrid::AnalizSwap(int ax, int ay, int bx, int by) {
    const int a = Index(ax, ay), b = Index(bx, by);
    if (kind_[a] != int(ChipType::None) && kind_[b] != int(ChipType::None)) const_cast<MatchGrid*>(this)->SwapPieces(a, b);
}

template <int Along>
bool MatchGrid::CentreAfterExchange(int p) const {
    // What AnalyzeAt(p) answers once p and its neighbour p + Along exchanged their pieces, read off
    // the grid as it is: p then holds the partner's piece, and a scan towards the partner meets p's
    // own piece there.
    const int other = p + Along;
    const int c = centre_[other];
    if (c < 0) return false;
    auto run = [&](int q, int step) {
        int n = 0;
        for (; run_[q] == c; q += step) ++n;
        return n;
    };
    // The step at right angles to the exchange; lines in that direction touch neither swapped
    // cell, so they can be read as they stand.
    constexpr int across = (Along == 1 || Along == -1) ? kStride : 1;
    if (run(p + across, across) + run(p - across, -across) >= 2) return true;
    int n = run(p - Along, -Along);
    // The partner's cell will hold p's old piece, so the line goes on through it only if that
    // piece has the same colour and the cell may crush. One such cell with one more behind it
    // gives n = 2, a match.
    if (crush_[other] && color_[p] == c) n += 1 + run(other + Along, Along);
    return n >= 2;
}

template <int Step>
bool MatchGrid::TryPairAt(int a, Move& m) const {
    const int b = a + Step;
    const int ka = kind_[a], kb = kind_[b];
    // Bomb pairs are accepted before the other tests and need no match. The solution is reset
    // because callers reuse one Move for many pairs.
    if (BombPairTable::Contains(ka, kb)) {
        m.fromX = a / kStride - 1;
        m.fromY = a % kStride - 1;
        m.toX = b / kStride - 1;
        m.toY = b % kStride - 1;
        m.potencial = 0;
        m.solution.reset();
        return true;
    }
    if (chips_[a] == chips_[b]) return false;
    const bool both = ka != int(ChipType::None) && kb != int(ChipType::None);
    // Whether each cell is a match centre after the exchange, known before making it: most pairs end
    // here, without a trial exchange.
    const bool tryA = both ? CentreAfterExchange<Step>(a) : centre_[a] >= 0;
    const bool tryB = both ? CentreAfterExchange<-Step>(b) : centre_[b] >= 0;
    if (!tryA && !tryB) return false;
    return TryExchange(a, b, both, tryA, tryB, m);
}

bool MatchGrid::TryExchange(int a, int b, bool both, bool tryA, bool tryB, Move& m) const {
    const int ka = kind_[a], kb = kind_[b];
    // Trial exchange of only what the analysis reads; the grid is restored before returning.
    auto* self = const_cast<MatchGrid*>(this);
    if (both) self->TrialSwap(a, b);
    Solution s1, s2;
    const bool m1 = tryA && AnalyzeAt(a, s1);
    const bool m2 = tryB && AnalyzeAt(b, s2);
    // TrialSwap leaves kind_ alone, so the kinds are read crosswise: after the exchange, a holds
    // the piece of kind kb.
    const bool plainA = (both ? kb : ka) == int(ChipType::SimpleChip), plainB = (both ? ka : kb) == int(ChipType::SimpleChip);
    if (both) self->TrialSwap(a, b);
    if (!m1 && !m2) return false;
    int pot = 0;
    if (m1) {
        pot = s1.potential;
        m.solution = s1;
    }
    // Both matches add to the potential, but only the stronger is kept as the solution: 3 and 5
    // give 8 with s2, and a tie keeps s1.
    if (m2) {
        pot += s2.potential;
        if (!m1 || s2.potential > s1.potential) m.solution = s2;
    }
    m.potencial = pot;
    m.fromX = a / kStride - 1;
    m.fromY = a % kStride - 1;
    m.toX = b / kStride - 1;
    m.toY = b % kStride - 1;
    // A match worth 0 counts only if neither piece is a SimpleChip. The move has been written by
    // now even when the answer is false, so callers must use it only on true.
    return pot > 0 || (!plainA && !plainB);
}

// Appends to out, all pairs along x before those along y. Each pair is tried once, from its lower
// cell, so a move always runs towards higher x or y.
void MatchGrid::FindMoves(std::vector<Move>& out) const {
    if (!boardActive) return;
    Move m;
    for (int x = 0; x < kSize - 1; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const int p = Index(x, y);
            if (tryH_[p] && TryPairAt<kStride>(p, m)) out.push_back(m);
        }
    }
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize - 1; ++y) {
            const int p = Index(x, y);
            if (tryV_[p] && TryPairAt<1>(p, m)) out.push_back(m);
        }
    }
}

std::vector<Move> MatchGrid::FindMoves() const {
    std::vector<Move> out;
    out.reserve(32);
    FindMoves(out);
    return out;
}

// Stops at the first move found, which makes it cheaper than FindMoves when only its existence
// matters.
bool MatchGrid::HasAnyMove() const {
    if (!boardActive) return false;
    Move m;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const int p = Index(x, y);
            if (tryH_[p] && TryPairAt<kStride>(p, m)) return true;
            if (tryV_[p] && TryPairAt<1>(p, m)) return true;
        }
    }
    return false;
}

bool MatchGrid::IsCanMixMoves() const {
    auto test = [&](int a, int b) {
        const int ka = kind_[a], kb = kind_[b];
        // A blocked cell can take part only opposite a CandyChip: a blocked SimpleChip beside an
        // open CandyChip passes, a blocked CandyChip beside a SimpleChip does not.
        if (block_[a] && kb != int(ChipType::CandyChip)) return false;
        if (block_[b] && ka != int(ChipType::CandyChip)) return false;
        if (ka == int(ChipType::CandyChip) && (kb == int(ChipType::SimpleChip) || kb == int(ChipType::CandyChip))) return true;
        if (ka == int(ChipType::SimpleChip) && kb == int(ChipType::CandyChip) && !block_[b]) return true;
        return BombPairTable::Contains(ka, kb);
    };
    for (int x = 0; x < kSize - 1; ++x)
        for (int y = 0; y < kSize; ++y) {
            const int p = Index(x, y);
            if (mixH_[p] && test(p, p + kStride)) return true;
        }
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize - 1; ++y) {
            const int p = Index(x, y);
            if (mixV_[p] && test(p, p + 1)) return true;
        }
    return false;
}

// The solution must describe the grid as it stands; one taken from a Move fits only once that
// exchange has been made.
MatchCells MatchGrid::GatherMatch(const Solution& s) const {
    MatchCells mc;
    const int p = Index(s.x, s.y);
    const int c = s.color;
    int bestId = -1;
    auto visit = [&](int q) {
        mc.cells.push_back({q / kStride - 1, q % kStride - 1});
        // birthIndex points at the cell with the highest move id, that is, the piece moved last.
        // Ties go to the cell visited first, so the centre, visited last, needs a strictly higher
        // id.
        if (move_[q] > bestId) {
            bestId = move_[q];
            mc.birthIndex = static_cast<int>(mc.cells.size()) - 1;
        }
    };
    if (s.h) {
        for (int q = p + kStride; run_[q] == c; q += kStride) visit(q);
        for (int q = p - kStride; run_[q] == c; q -= kStride) visit(q);
    }
    if (s.v) {
        for (int q = p + 1; run_[q] == c; ++q) visit(q);
        for (int q = p - 1; run_[q] == c; --q) visit(q);
    }
    visit(p);
    return mc;
}

// Origins travel with their pieces in SwapPieces, so after this an origin_[p] other than p marks a
// piece that has come from elsewhere.
void MatchGrid::ResetOrigins() {
    for (int p = 0; p < kCells; ++p) origin_[p] = kind_[p] != int(ChipType::None) ? static_cast<int16_t>(p) : int16_t(-1);
}

// Counts p itself in both directions, hence 3 here where AnalyzeAt asks for 2. Hidden cells hold
// -1 and end the lines.
bool MatchGrid::CompletesLine(int p) const {
    const int c = run_[p];
    if (c < 0) return false;
    int h = 1, v = 1;
    for (int q = p + kStride; run_[q] == c; q += kStride) ++h;
    for (int q = p - kStride; run_[q] == c; q -= kStride) ++h;
    for (int q = p + 1; run_[q] == c; ++q) ++v;
    for (int q = p - 1; run_[q] == c; --q) ++v;
    return h >= 3 || v >= 3;
}

// Places a piece in cells[k] and on, among the pieces still unplaced (cells[k] and after), one colour
// at a time in a random order; unplaced pieces are hidden from the scans.
bool MatchGrid::PlaceFrom(size_t k, const std::vector<int>& cells, const std::function<int(int)>& rand,
                          int& budget) {
    // With all pieces placed, the board is accepted only if it offers a move and holds no finished
    // match.
    if (k == cells.size()) return HasAnyMove() && FindSolutions().empty();
    std::vector<size_t> firsts;  // the first unplaced piece of each colour
    for (size_t j = k; j < cells.size(); ++j) {
        bool seen = false;
        for (size_t f : firsts)
            if (color_[cells[f]] == color_[cells[j]]) seen = true;
        if (!seen) firsts.push_back(j);
    }
    // A Fisher-Yates shuffle: rand(i) has to return a value from 0 to i - 1.
    for (size_t i = firsts.size(); i > 1; --i) std::swap(firsts[i - 1], firsts[static_cast<size_t>(rand(static_cast<int>(i)))]);
    const int a = cells[k];
    for (size_t j : firsts) {
        // The budget is shared by the whole recursion, so it bounds the tries of one attempt and
        // not of one level.
        if (--budget < 0) return false;
        const int b = cells[j];
        if (a != b) {
            SwapPieces(a, b);
            run_[b] = centre_[b] = -1;  // the piece sent to b is still unplaced
        } else {
            Refresh(a);
        }
        if (!CompletesLine(a) && PlaceFrom(k + 1, cells, rand, budget)) return true;
        // Undoing the swap refreshes both cells and makes them visible again, so they must be
        // hidden afterwards, in this order.
        if (a != b) SwapPieces(a, b);
        run_[a] = centre_[a] = -1;
        if (a != b) run_[b] = centre_[b] = -1;
    }
    return false;
}

// Rearranges only SimpleChips in cells without slotBlock_. When every attempt fails, the grid is
// back as it was and lastMovementId is unchanged.
bool MatchGrid::ArrangeWithMove(const std::function<int(int)>& rand, int& lastMovementId) {
    std::vector<int> cells;
    for (int p : holders_)
        if (kind_[p] == int(ChipType::SimpleChip) && !slotBlock_[p]) cells.push_back(p);
    if (cells.empty()) return false;
    const MatchGrid before = *this;
    // A few fills in fresh random orders; each is bounded, so a board whose pieces can make no move
    // gives up after a bounded search.
    constexpr int kAttempts = 40, kSteps = 4000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        for (int p : cells) run_[p] = centre_[p] = -1;
        int budget = kSteps;
        if (PlaceFrom(0, cells, rand, budget)) {
            for (int p : cells)
                if (origin_[p] != before.origin_[p]) move_[p] = ++lastMovementId;
            return true;
        }
        *this = before;
    }
    return false;
}

// Does not look for matches or moves, so the result may hold finished lines or offer no move.
void MatchGrid::ShufflePass(const std::function<int(int)>& rand, int& lastMovementId) {
    const int n = static_cast<int>(holders_.size());
    for (int i = 0; i < n; ++i) {
        // For i = 5 the partner comes from holders 0 to 3. The first holder meets itself and is
        // skipped below.
        const int j = i < 2 ? 0 : rand(i - 1);  // uniform over 0 .. i - 2
        const int a = holders_[i], b = holders_[j];
        if (a == b) continue;
        if (kind_[a] != int(ChipType::SimpleChip) || kind_[b] != int(ChipType::SimpleChip)) continue;
        if (slotBlock_[a] || slotBlock_[b]) continue;
        SwapPieces(a, b);
        // Both pieces of a swap share one new id, so neither counts as moved later than the other.
        ++lastMovementId;
        move_[a] = move_[b] = lastMovementId;
    }
}

}  // namespace zoble
