/*
 * Turns the text fields of a level record into per-cell grids, generator lists and moving or
 * rotating groups, writes them back to the same notation, and prepares the board for play. The
 * record constructor runs the readers in sequence, and each reader reports a bad piece through
 * TextIssues and carries on with the rest. The writers mirror the readers, so a change to a token
 * has to be made on both sides. Before a game, InitForGamePlay builds the weighted colour pool
 * that GetRandomChip draws from, and FirstChipGeneration then fills the random cells from it. In
 * the level text a colour is 1 to 6 with 0 for random and -1 for empty, while the finished board
 * counts colours from 0.
 */
#include "leveldata/MapBoardData.h"

#include "foundation/Utils.h"
#include "leveldata/GeneratorSpecialSlots.h"
#include "leveldata/LevelText.h"
#include "leveldata/LevelTokens.h"
#include "leveldata/MapData.h"

namespace zoble {

using namespace leveltext;

// The grids take their size from width and height as they stand at this moment; changing those
// members later does not resize anything until AllocateGrids runs again.
MapBoardData::MapBoardData() { AllocateGrids(); }

// Replaces each grid with a new one filled with its neutral value, so whatever the grids held
// before is lost.
void MapBoardData::AllocateGrids() {
  const int w = width, h = height;
  blocks = Grid<IBlockType>(w, h, IBlockType::None);
  bringDownGenerator = Grid<bool>(w, h, false);
  bringDownGoal = Grid<bool>(w, h, false);
  // Zero stands for a random piece still to be drawn, not for a colour. Cells that a record does
  // not mention therefore get filled by FirstChipGeneration.
  chips = Grid<int>(w, h, 0);
  clothButton = Grid<int>(w, h, 0);
  dropDirection = Grid<DropDirection>(w, h, DropDirection::Down);
  dropLock = Grid<bool>(w, h, false);
  dropWallsH = Grid<bool>(w, h, false);
  dropWallsV = Grid<bool>(w, h, false);
  inOrder = Grid<int>(w, h, 0);
  jellyTile = Grid<bool>(w, h, false);
  knot = Grid<int>(w, h, 0);
  milkTile = Grid<bool>(w, h, false);
  param1 = Grid<int>(w, h, 0);
  param2 = Grid<int>(w, h, 0);
  powerUps = Grid<Powerup>(w, h, Powerup::None);
  rail = Grid<bool>(w, h, false);
  railImage = Grid<int>(w, h, 0);
  rescueGinerManSize = Grid<RescueGingerManSize>(w, h, RescueGingerManSize::Null);
  rescueGingerManSubPosX = Grid<int>(w, h, 0);
  rescueGingerManSubPosY = Grid<int>(w, h, 0);
  ribbon = Grid<int>(w, h, 0);
  rockCandyTile = Grid<int>(w, h, 0);
  safeObsSlot = Grid<bool>(w, h, false);
  // Cells exist unless the text says "0", so a record with fewer cells than the board leaves the
  // remaining ones present and random.
  slots = Grid<bool>(w, h, true);
  teleport = Grid<int>(w, h, 0);
  tunnel = Grid<int>(w, h, 0);
  wallsH = Grid<bool>(w, h, false);
  wallsV = Grid<bool>(w, h, false);
  yarn = Grid<bool>(w, h, false);
}

// Builds a second board that can be edited or played without touching this one. Members are copied
// by name, so a new field has to be added here too or the copy keeps its default.
MapBoardData MapBoardData::Clone() const {
  MapBoardData c;
  c.width = width;
  c.height = height;
  c.blocks = blocks;
  c.bringDownGenerator = bringDownGenerator;
  c.bringDownGoal = bringDownGoal;
  c.chipCount = chipCount;
  c.chips = chips;
  c.clothButton = clothButton;
  // The map holds shared pointers; copying the pointers would make both boards edit the same list,
  // so each list is duplicated.
  for (const auto& [k, v] : dicGeneratorDropBlock) c.dicGeneratorDropBlock.Set(k, std::make_shared<MapDataGeneratorDrop>(*v));
  for (const auto& [k, v] : dicGeneratorSpecialDropBlock)
    c.dicGeneratorSpecialDropBlock.Set(k, std::make_shared<MapDataGeneratorSpecialDrop>(*v));
  c.dicRailNextPosition = dicRailNextPosition;
  c.dropBlockProb = dropBlockProb;
  c.dropDirection = dropDirection;
  c.dropLock = dropLock;
  c.dropRandomChipColor = dropRandomChipColor;
  c.dropWallsH = dropWallsH;
  c.dropWallsV = dropWallsV;
  c.gateEnterX = gateEnterX;
  c.gateEnterY = gateEnterY;
  c.gateExitX = gateExitX;
  c.gateExitY = gateExitY;
  c.inOrder = inOrder;
  c.isNewMap = isNewMap;
  c.jellyTile = jellyTile;
  c.knot = knot;
  // Effect objects belong to the board in play; a copy starts without them.
  for (const auto& g : listMovingSlot) {
    c.listMovingSlot.push_back(std::make_shared<MapDataMovingSlot>(*g));
    c.listMovingSlot.back()->listEffects.clear();
  }
  for (const auto& g : listRotationSlot) {
    c.listRotationSlot.push_back(std::make_shared<MapDataRotationSlot>(*g));
    c.listRotationSlot.back()->listEffects.clear();
  }
  c.milkTile = milkTile;
  c.param1 = param1;
  c.param2 = param2;
  c.powerUps = powerUps;
  c.rail = rail;
  c.railImage = railImage;
  c.rescueGinerManSize = rescueGinerManSize;
  c.rescueGingerManSubPosX = rescueGingerManSubPosX;
  c.rescueGingerManSubPosY = rescueGingerManSubPosY;
  c.ribbon = ribbon;
  c.rockCandyTile = rockCandyTile;
  c.safeObsSlot = safeObsSlot;
  c.slots = slots;
  c.teleport = teleport;
  c.tunnel = tunnel;
  c.tutorial1X = tutorial1X;
  c.tutorial1Y = tutorial1Y;
  c.tutorial2X = tutorial2X;
  c.tutorial2Y = tutorial2Y;
  c.wallsH = wallsH;
  c.wallsV = wallsV;
  c.yarn = yarn;
  c.orgSlots = orgSlots;
  c.orgChips = orgChips;
  c.orgBlocks = orgBlocks;
  c.orgTunnel = orgTunnel;
  c.orgRescueGingerManSize = orgRescueGingerManSize;
  return c;
}

// ---------------------------------------------------------------------------------------------
// Reading a board record

MapBoardData::MapBoardData(const PacketGameMapData& r) : MapBoardData() {
  // An empty field leaves the defaults from the delegated constructor in place.
  if (HasText(r.road)) ReadRoad(r.road, r.gid, r.mid);
  if (HasText(r.board_data)) ReadBoard(r.board_data, r.gid, r.mid);
  if (HasText(r.moving)) ReadMoving(r.moving, r.gid, r.mid);
  if (HasText(r.rotation)) ReadRotation(r.rotation, r.gid, r.mid);
  if (HasText(r.drop_block_prob)) ReadDropBlockProb(r.drop_block_prob, r.gid, r.mid);
  // Has to come after ReadBoard: the generator lists are created by the "G" and "GS" parts of the
  // cells, and ReadDrop fills lists that already exist and ignores entries for other cells.
  if (HasText(r.drop)) ReadDrop(r.drop, r.gid, r.mid);
  if (HasText(r.map_param)) ReadMapParam(r.map_param, r.gid, r.mid);
}

// Reads the entry and exit gates, two digits each. "05:83" puts the entry at (0,5) and the exit at
// (8,3). The halves are judged separately, so a bad exit does not discard a good entry.
void MapBoardData::ReadRoad(const std::string& text, int gid, int mid) {
  TextIssues issues("road", gid, mid);
  std::string_view halves[2];
  if (!SplitTwo(text, ':', &halves[0], &halves[1])) {
    issues.Skip(text, "not two gates");
    return;
  }
  for (int i = 0; i < 2; ++i) {
    const std::string_view h = halves[i];
    if (h.size() >= 3) continue;  // "-1-1": no gate
    if (h.size() < 2) {
      issues.Skip(h, "gate without both digits");
      continue;
    }
    const int gx = DigitAt(h, 0), gy = DigitAt(h, 1);
    if (gx >= width || gy >= height) {
      issues.Skip(h, "gate off the board");
      continue;
    }
    if (i == 0) {
      gateEnterX = gx;
      gateEnterY = gy;
    } else {
      gateExitX = gx;
      gateExitY = gy;
    }
  }
}

namespace {

// Applies the text of one cell to the grids of the board it refers to. Main handles the part
// before the first colon and Feature handles each part after it. Both hold references, so a reader
// must not outlive the board or the issue list.
struct CellReader {
  MapBoardData& b;
  TextIssues& issues;
  int x, y;

  void Main(std::string_view p, std::string_view second, bool hasSecond) {
    // A hole in the board. ReadBoard stops after this part, so nothing that follows in the cell is
    // applied.
    if (p == "0") {
      b.slots(x, y) = false;
      return;
    }
    b.slots(x, y) = true;
    // An empty part is given a null character, which matches no branch: the cell exists and keeps
    // its random piece.
    const char first = p.empty() ? '\0' : p[0];
    if (first == 'E') {
      b.chips(x, y) = -1;
    } else if (first == 'N') {
      // "N-1" is a piece of no fixed colour, stored as 0 like a random cell. It is tested first
      // because the code below would take the minus sign for the colour digit.
      if (p.size() == 3 && p[1] == '-' && p[2] == '1') {
        b.chips(x, y) = 0;
        return;
      }
      if (p.size() < 2) {
        issues.Skip(p, "piece without colour");
        return;
      }
      const int color = DigitAt(p, 1);
      // Digits 7 and 8 are refused. A 9 is let through, and FirstChipGeneration leaves that value
      // unshifted at the end. A 0 is accepted as well and means the colour is drawn later.
      if (color == 7 || color == 8) {
        issues.Skip(p, "colour outside 1 to 6");
        return;
      }
      b.chips(x, y) = color;
      // The third character picks the power: "N3H" is colour 3 with ColorHBomb. An unknown letter
      // stores None and still keeps the colour.
      if (p.size() > 2) {
        Powerup power = Powerup::None;
        switch (p[2]) {
          case 'H': power = Powerup::ColorHBomb; break;
          case 'V': power = Powerup::ColorVBomb; break;
          case 'B': power = Powerup::SimpleBomb; break;
          case 'W': power = Powerup::RainbowBomb; break;
          case 'L': power = Powerup::CandyChip; break;
          case 'D': power = Powerup::BringDownObject; break;
          case 'R': power = Powerup::Chameleon; break;
          case 'O': power = Powerup::OreoCracker; break;
          default: break;
        }
        b.powerUps(x, y) = power;
      }
    } else if (first == 'O') {
      bool malformed = false;
      const IBlockType kind = BlockTypeOfToken(p, &malformed);
      if (malformed) {
        issues.Skip(p, "block number missing or out of range");
        return;
      }
      b.blocks(x, y) = kind;
      // For a number chocolate the part right after the block is its place in the opening order,
      // not a feature. Feature also receives that number, but a bare digit matches nothing there.
      if (MapData::IsNumberChocolate(kind) && hasSecond) b.inOrder(x, y) = TryParseInt(second);
    }
    // Any other first character ("R"): the cell keeps its random piece.
  }

  // Applies one part after the colon. The long prefixes are tested before the switch on the first
  // letter, because "RBN" and "RAIL" would otherwise land in the 'R' case meant for rescue sizes.
  // A part that matches nothing is ignored without a report.
  void Feature(std::string_view p) {
    if (StartsWith(p, "RBN")) {
      if (p.size() < 5) return issues.Skip(p, "ribbon without number");
      // The ribbon number takes exactly two characters and a knot follows a separator: "RBN03.2"
      // gives ribbon 3 and knot 2. A parse result of -1 leaves the grid value as it was.
      const int v = TryParseInt(p.substr(3, 2));
      if (v != -1) b.ribbon(x, y) = v;
      if (p.size() == 7) b.knot(x, y) = DigitAt(p, 6);
      return;
    }
    if (StartsWith(p, "YARN")) {
      b.yarn(x, y) = true;
      // Six characters means a button digit after a separator, as in "YARN.3", which stores 3. Any
      // other length marks the yarn alone.
      if (p.size() == 6) b.clothButton(x, y) = DigitAt(p, 5);
      return;
    }
    if (StartsWith(p, "RAIL")) {
      // The writer joins the safe mark to the rail part ("RAIL45SAFE", "RAIL4503SAFE"): keep both.
      std::string_view core = p;
      bool safe = false;
      // Ten characters is the shortest rail part that has both cell digits and the mark, as in
      // "RAIL45SAFE".
      if (p.size() >= 10 && p.substr(p.size() - 4) == "SAFE") {
        core = p.substr(0, p.size() - 4);
        safe = true;
      }
      if (core.size() < 6) return issues.Skip(p, "rail without next cell");
      // These two digits name the cell the rail leads to: "RAIL4503" leads to (4,5) and uses image
      // 3.
      const int nx = DigitAt(core, 4), ny = DigitAt(core, 5);
      if (nx >= b.width || ny >= b.height) return issues.Skip(p, "rail next cell off the board");
      b.SetRailNextPosition(x, y, nx, ny);
      // The image number is read when exactly two characters follow the next cell, which is why
      // the writer pads it to two digits.
      if (core.size() == 8) {
        const int v = TryParseInt(core.substr(6, 2));
        if (v != -1) b.railImage(x, y) = v;
      }
      if (safe) b.safeObsSlot(x, y) = true;
      return;
    }
    if (StartsWith(p, "TN")) {
      if (p.size() < 3) return issues.Skip(p, "tunnel without id");
      b.tunnel(x, y) = DigitAt(p, 2);
      return;
    }
    if (StartsWith(p, "SAFE")) {
      b.safeObsSlot(x, y) = true;
      return;
    }
    // These parts are compared whole, and none of them matches a case in the switch below, so
    // falling through to it does no harm.
    if (p == "MK") b.milkTile(x, y) = true;
    else if (p == "WH") b.wallsH(x, y) = true;
    else if (p == "WV") b.wallsV(x, y) = true;
    if (p.empty()) return;
    switch (p[0]) {
      case 'D': {
        // The second letter gives the direction and a trailing L locks it: "DRL" falls right and
        // is locked, "DDL" falls down and is locked.
        if (p.size() < 2) return issues.Skip(p, "fall direction without letter");
        switch (p[1]) {
          case 'R': b.dropDirection(x, y) = DropDirection::Right; break;
          case 'L': b.dropDirection(x, y) = DropDirection::Left; break;
          case 'U': b.dropDirection(x, y) = DropDirection::Up; break;
          case 'D': b.dropDirection(x, y) = DropDirection::Down; break;
          default: break;
        }
        if (p.size() == 3 && p[2] == 'L') b.dropLock(x, y) = true;
        return;
      }
      case 'G':
        // Creates an empty list for this cell, which ReadDrop fills later. Repeating the part
        // keeps the first list.
        if (p == "G") b.AddGeneratorDropList(BoardPosition(x, y));
        else if (p == "GS") b.AddGeneratorSpecialDropList(BoardPosition(x, y));
        return;
      case 'J': b.jellyTile(x, y) = true; return;
      case 'O': {
        bool malformed = false;
        const IBlockType kind = BlockTypeOfToken(p, &malformed);
        if (malformed) return issues.Skip(p, "block number missing or out of range");
        b.blocks(x, y) = kind;
        // The parameters follow the block number after dots: "O6.2.3" has "O6" as piece 0, then
        // gives param1 the value 2 and param2 the value 3.
        if (kind == IBlockType::PastryBag) {
          ForEachPiece(p, '.', [&](std::string_view piece, int i) {
            if (i == 1) b.param1(x, y) = TryParseInt(piece);
            if (i == 2) b.param2(x, y) = TryParseInt(piece);
          });
        }
        return;
      }
      case 'R': {
        // Expects four characters, with the width third and the height fourth: "RB12" is one cell
        // wide and two high.
        if (p.size() != 4) return;
        const int w = DigitAt(p, 2), h = DigitAt(p, 3);
        if (w == 0 || h == 0) return;
        const RescueGingerManSize size = Utils::GetRescueGingerManSize(w, h);
        // The figure reaches right from this cell and towards smaller y. Two cells high at y 0
        // would end at 0 - 2 + 1 = -1, so that one is refused. Sizes that map to Null skip the
        // test because they occupy nothing.
        if (size != RescueGingerManSize::Null && (x + w > b.width || y - h + 1 < 0))
          return issues.Skip(p, "rescue footprint leaves the board");
        b.rescueGinerManSize(x, y) = size;
        return;
      }
      default:
        if (p == "B1") b.rockCandyTile(x, y) = 1;
        else if (p == "B2") b.rockCandyTile(x, y) = 2;
        else if (p == "BDS") b.bringDownGenerator(x, y) = true;
        else if (p == "BDE") b.bringDownGoal(x, y) = true;
        return;
    }
  }
};

}  // namespace

// Splits the record into cells and hands each to a CellReader. Cells come row by row, in the order
// GetBoardJsonFormat writes them: on a board 9 wide, cell 10 is (1,1).
void MapBoardData::ReadBoard(const std::string& text, int gid, int mid) {
  TextIssues issues("board_data", gid, mid);
  const int cellCount = width * height;
  ForEachPiece(text, ',', [&](std::string_view cell, int i) {
    if (i >= cellCount) {
      // Empty surplus pieces, such as the one after a trailing comma, are dropped without a
      // report.
      if (!cell.empty()) issues.Skip(cell, "more cells than the board holds");
      return;
    }
    CellReader r{*this, issues, i % width, i / width};
    std::string_view main, second;
    bool hasSecond = false;
    const std::size_t colon = cell.find(':');
    // Without a colon the position is npos, and substr then returns the whole cell.
    main = cell.substr(0, colon);
    if (colon != std::string_view::npos) {
      hasSecond = true;
      const std::string_view rest = cell.substr(colon + 1);
      // The second part is cut out on its own because Main needs it for the order of a number
      // chocolate: in "O70:3:J" it is "3".
      second = rest.substr(0, rest.find(':'));
    }
    r.Main(main, second, hasSecond);
    if (main == "0" || !hasSecond) return;
    ForEachPiece(cell.substr(colon + 1), ':', [&](std::string_view part, int) { r.Feature(part); });
  });
}

namespace {
// Whether a group's area (x from ax over w cells, y from ay down over h cells) lies on the board.
bool AreaOnBoard(int ax, int ay, int w, int h, int bw, int bh) {
  // A group without a width or height covers no cells, so it is enough that its anchor lies on the
  // board.
  if (w <= 0 || h <= 0) return ax >= 0 && ay >= 0 && ax < bw && ay < bh;
  // The y axis is checked downwards: with ay = 2 and h = 3 the lowest row is 0 and fits, while h =
  // 4 would need row -1.
  return ax >= 0 && ax + w <= bw && ay < bh && ay - h + 1 >= 0;
}
}  // namespace

// Reads groups that slide between two places. "0323:21" starts at (0,3), goes to (2,3) and is 2
// wide and 1 high.
void MapBoardData::ReadMoving(const std::string& text, int gid, int mid) {
  TextIssues issues("moving", gid, mid);
  ForEachPiece(text, ',', [&](std::string_view g, int) {
    std::string_view a, b;
    if (!SplitTwo(g, ':', &a, &b) || a.size() < 4 || b.size() < 2) return issues.Skip(g, "not a moving group");
    const int sx = DigitAt(a, 0), sy = DigitAt(a, 1), tx = DigitAt(a, 2), ty = DigitAt(a, 3);
    const int w = DigitAt(b, 0), h = DigitAt(b, 1);
    // Both ends are checked, because an area that fits at the start can still run off the board at
    // the target.
    if (!AreaOnBoard(sx, sy, w, h, width, height) || !AreaOnBoard(tx, ty, w, h, width, height))
      return issues.Skip(g, "moving group leaves the board");
    listMovingSlot.push_back(std::make_shared<MapDataMovingSlot>(sx, sy, tx, ty, w, h));
  });
}

// Reads rotating groups as centre, size and direction: "443C" after its colon is placed, "44:3C",
// turns the 3 by 3 area around (4,4) clockwise. Any second letter other than C means the other
// way.
void MapBoardData::ReadRotation(const std::string& text, int gid, int mid) {
  TextIssues issues("rotation", gid, mid);
  ForEachPiece(text, ',', [&](std::string_view g, int) {
    std::string_view a, b;
    if (!SplitTwo(g, ':', &a, &b) || a.size() < 2 || b.size() < 2) return issues.Skip(g, "not a rotating group");
    const int cx = DigitAt(a, 0), cy = DigitAt(a, 1), size = DigitAt(b, 0);
    const bool clockwise = b[1] == 'C';
    // Integer division gives the lower left corner for odd and even sizes alike. With the centre
    // at 4, size 3 covers 3 to 5 and size 4 covers 2 to 5, so an even group has no middle cell.
    const int left = cx - size / 2, bottom = cy - size / 2;
    // The separate tests on the centre matter for size 0, where left + size can equal the board
    // width and still pass the test on the edges.
    if (left < 0 || bottom < 0 || left + size > width || bottom + size > height || cx >= width || cy >= height)
      return issues.Skip(g, "rotating group leaves the board");
    listRotationSlot.push_back(std::make_shared<MapDataRotationSlot>(size % 2 == 0, cx, cy, size, clockwise));
  });
}

// The position in the text is the zero-based colour index and the value is its weight. A refused
// or absent value leaves the weight already held for that colour.
void MapBoardData::ReadDropBlockProb(const std::string& text, int gid, int mid) {
  TextIssues issues("drop_block_prob", gid, mid);
  ForEachPiece(text, ',', [&](std::string_view v, int i) {
    if (i >= static_cast<int>(dropBlockProb.size())) {
      if (!v.empty()) issues.Skip(v, "more than six colour weights");
      return;
    }
    const int w = TryParseInt(v);
    // GenerateRandomList stores one pool entry for each unit of weight, so this bound also limits
    // how large the pool can grow.
    if (w < 0 || w > kMaxWeight) return issues.Skip(v, "weight out of range");
    dropBlockProb[static_cast<std::size_t>(i)] = w;
  });
}

// Fills the generator lists made while the cells were read. Entries that start with "GS|" hold
// weighted lists and the rest hold plain ones. Texts of three characters or fewer have no room for
// a drop entry and are passed over.
void MapBoardData::ReadDrop(const std::string& text, int gid, int mid) {
  TextIssues issues("drop", gid, mid);
  ForEachPiece(text, ',', [&](std::string_view e, int) {
    if (e.size() <= 3) return;
    if (StartsWith(e, "GS|")) {
      if (e.size() < 6) return issues.Skip(e, "weighted list without cell");
      const int gx = DigitAt(e, 3), gy = DigitAt(e, 4);
      if (gx >= width || gy >= height) return issues.Skip(e, "generator cell off the board");
      auto* found = dicGeneratorSpecialDropBlock.Find(BoardPosition(gx, gy));
      // The cell was not marked as a weighted generator in the board text, so there is no list to
      // fill.
      if (found == nullptr) return;
      MapDataGeneratorSpecialDrop& list = **found;
      ForEachPiece(e, ':', [&](std::string_view piece, int i) {
        if (i == 0) {
          if (piece.size() < 6) return issues.Skip(piece, "weighted list without cell");
          // The first piece still carries the prefix, the two cell digits and one separator, six
          // characters in all. What remains is an ordinary entry like the later ones.
          piece = piece.substr(6);
        }
        // An entry is a token and a weight: "N1-20" has token "N1" and weight 20. A further dash
        // ends the weight, and text after it is ignored.
        const std::size_t dash = piece.find('-');
        if (dash == std::string_view::npos) return issues.Skip(piece, "weighted entry without weight");
        const std::string_view token = piece.substr(0, dash);
        std::string_view weight = piece.substr(dash + 1);
        weight = weight.substr(0, weight.find('-'));
        // The slot follows from the token, not from the position in the text, so the order of
        // entries does not matter and a repeated token overwrites the earlier weight.
        const int slot = GetGeneratorSpecialBlockIndex(token);
        if (slot < 0) return issues.Skip(piece, "token without a weighted slot");
        const int w = TryParseInt(weight);
        if (w < 0 || w > kMaxWeight) return issues.Skip(piece, "weight out of range");
        auto& d = list.dropBlocks[static_cast<std::size_t>(slot)];
        d.chipType = ChipTypeOfToken(token);
        d.chipColor = MapData::GetChipColorFromString(token);
        d.prob = w;
      });
      return;
    }
    const int gx = DigitAt(e, 0), gy = DigitAt(e, 1);
    if (gx >= width || gy >= height) return issues.Skip(e, "generator cell off the board");
    auto* found = dicGeneratorDropBlock.Find(BoardPosition(gx, gy));
    if (found == nullptr) return;
    MapDataGeneratorDrop& list = **found;
    ForEachPiece(e, ':', [&](std::string_view piece, int i) {
      if (i == 0) {
        if (piece.size() < 3) return issues.Skip(piece, "drop list without cell");
        // Drops the two cell digits and the separator in front of the first entry.
        piece = piece.substr(3);
      }
      // In a plain list the position is the slot, so "0" is needed as a placeholder: it leaves its
      // slot untouched and keeps the later entries in place.
      if (i >= MapDataGeneratorDrop::kCount) return issues.Skip(piece, "more than seven drop entries");
      if (piece == "0") return;
      const int color = MapData::GetChipColorFromString(piece);
      if (color > 6) return issues.Skip(piece, "colour outside 1 to 6");
      auto& d = list.dropBlocks[static_cast<std::size_t>(i)];
      d.chipType = ChipTypeOfToken(piece);
      d.chipColor = color;
    });
  });
}

// Looks for the tutorial entry among parts separated by slashes and ignores other parts.
// "Tutorial:1,2,3,4" sets the two cells (1,2) and (3,4).
void MapBoardData::ReadMapParam(const std::string& text, int gid, int mid) {
  TextIssues issues("map_param", gid, mid);
  ForEachPiece(text, '/', [&](std::string_view p, int) {
    if (!StartsWith(p, "Tutorial")) return;
    std::string_view name, values;
    // The count is settled before the values are parsed, because they are written into an array of
    // four by piece index.
    if (!SplitTwo(p, ':', &name, &values) || CountPieces(values, ',') != 4) return;
    int v[4];
    bool ok = true;
    ForEachPiece(values, ',', [&](std::string_view s, int i) {
      v[i] = TryParseInt(s);
      // Even positions are x and are held against the width, odd ones are y and are held against
      // the height. -1 is allowed and stands for no cell.
      if (v[i] < -1 || v[i] >= (i % 2 == 0 ? width : height)) ok = false;
    });
    // The four values are taken over together or not at all, so a bad entry cannot leave half a
    // tutorial behind.
    if (!ok) return issues.Skip(p, "tutorial cell off the board");
    tutorial1X = v[0];
    tutorial1Y = v[1];
    tutorial2X = v[2];
    tutorial2Y = v[3];
  });
}

// ---------------------------------------------------------------------------------------------
// Queries

bool MapBoardData::GetSlot(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return slots.Get(x, y, false);
}

// Off the board the answer is 0. The line check in NewRandomChipFirstGeneration leans on this:
// drawn pieces are 1 or more there, so neither the outside nor an unfilled cell can complete a
// line.
int MapBoardData::GetChip(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return chips.Get(x, y, 0);
}

// Reads the digging grid of the current MapData, not this board, and uses that grid's own bounds.
// Without a current map the answer is 0.
int MapBoardData::GetChipDig(int x, int y) const {
  const auto& m = MapData::main;
  if (!m || x < 0 || y < 0 || x >= m->widthDig || y >= m->heightDig) return 0;
  return m->chipsDig.Get(x, y, 0);
}

// ---------------------------------------------------------------------------------------------
// Writers

std::string MapBoardData::GetRoadJsonFormat() const {
  return std::to_string(gateEnterX) + std::to_string(gateEnterY) + ":" + std::to_string(gateExitX) +
         std::to_string(gateExitY);
}

namespace {
void AppendTwoDigits(std::string& out, int v) {
  // ReadBoard takes a fixed two characters for ribbon and rail image numbers, so 3 has to be
  // written as "03".
  if (v >= 0 && v < 10) out += '0';
  out += std::to_string(v);
}
}  // namespace

void MapBoardData::AppendSlotInfo(std::string& out, int x, int y, GoalTarget goal) const {
  const bool exists = slots(x, y);
  const IBlockType block = blocks(x, y);
  // A pastry bag with parameters travels as a feature after the piece, so its parameters come
  // back when the text is read again.
  const bool pastryWithParams =
      block == IBlockType::PastryBag && (param1(x, y) != 0 || param2(x, y) != 0);
  if (!exists) {
    // These blocks stand in the main part. Ribbon, ChocolateJail and GreenSlimeChild are left out
    // so that the piece in the cell is written instead.
    out += '0';
  } else if (block != IBlockType::None && block != IBlockType::Ribbon && block != IBlockType::ChocolateJail &&
             block != IBlockType::GreenSlimeChild && !pastryWithParams) {
    out += MapData::GetBlockJsonFormat(block);
    // The order number has to follow the block directly, because Main looks for it in the second
    // part.
    if (MapData::IsNumberChocolate(block)) {
      out += ':';
      out += std::to_string(inOrder(x, y));
    }
  } else {
    const Powerup power = powerUps(x, y);
    const int chip = chips(x, y);
    // The reader leaves a cell random on "R" and empties it on "E". A power without a colour still
    // goes to AppendChipToken, so the power is not lost.
    if (power == Powerup::None && chip == 0) out += 'R';
    else if (power == Powerup::None && chip == -1) out += 'E';
    else AppendChipToken(out, MapData::GetChipTypeFromPower(power), chip);
  }

  if (exists) {
    const BoardPosition pos(x, y);
    // A cell may carry both kinds of list; both are written so neither is lost on the next read.
    if (dicGeneratorSpecialDropBlock.ContainsKey(pos)) out += ":GS";
    if (dicGeneratorDropBlock.ContainsKey(pos)) out += ":G";

    const DropDirection dir = dropDirection(x, y);
    const bool locked = dropLock(x, y);
    const char* letter = nullptr;
    switch (dir) {
      case DropDirection::Left: letter = "DL"; break;
      case DropDirection::Right: letter = "DR"; break;
      case DropDirection::Up: letter = "DU"; break;
      // Down is the default of the grid, so it is written when locked and left out otherwise.
      default: letter = locked ? "DD" : nullptr; break;
    }
    if (letter) {
      out += ':';
      out += letter;
      if (locked) out += 'L';
    }

    // The main part held the piece, so the jail is added as a feature and Feature sets the block
    // when the text is read.
    if (block == IBlockType::ChocolateJail) out += ":O1";
    if (pastryWithParams) {
      out += ":O6.";
      out += std::to_string(param1(x, y));
      out += '.';
      out += std::to_string(param2(x, y));
    }

    const RescueGingerManSize size = rescueGinerManSize(x, y);
    if (size != RescueGingerManSize::Null) {
      out += ":RB";
      out += std::to_string(Utils::GetRescueGingerManSizeWidth(size));
      out += std::to_string(Utils::GetRescueGingerManSizeHeight(size));
    }
  }

  if (rockCandyTile(x, y) > 0) {
    out += ":B";
    out += std::to_string(rockCandyTile(x, y));
  }
  if (jellyTile(x, y)) out += ":J";
  if (milkTile(x, y)) out += ":MK";

  if (exists) {
    // The bring-down marks are written for these two goals and left out of the text for others. A
    // cell marked as both is written as a generator.
    if (goal == GoalTarget::BringDown || goal == GoalTarget::CollectCracker) {
      if (bringDownGenerator(x, y)) out += ":BDS";
      else if (bringDownGoal(x, y)) out += ":BDE";
    }
    // A rail counts when both the flag and the next cell are present; SetRailNextPosition and
    // RemoveRail keep the two in step.
    const BoardPosition* next = rail(x, y) ? dicRailNextPosition.Find(BoardPosition(x, y)) : nullptr;
    if (next != nullptr) {
      out += ":RAIL";
      out += std::to_string(next->x);
      out += std::to_string(next->y);
      if (railImage(x, y) > 0) AppendTwoDigits(out, railImage(x, y));
      // Joined to the rail part without a colon, a form that Feature takes apart again. A cell
      // without a rail gets the mark as a part of its own.
      if (safeObsSlot(x, y)) out += "SAFE";
    } else if (safeObsSlot(x, y)) {
      out += ":SAFE";
    }
    if (tunnel(x, y) > 0) {
      out += ":TN";
      out += std::to_string(tunnel(x, y));
    }
    if (ribbon(x, y) > 0) {
      out += ":RBN";
      AppendTwoDigits(out, ribbon(x, y));
      if (knot(x, y) > 0) {
        out += '.';
        out += std::to_string(knot(x, y));
      }
    }
    if (yarn(x, y)) {
      out += ":YARN";
      if (clothButton(x, y) > 0) {
        out += '.';
        out += std::to_string(clothButton(x, y));
      }
    }
  }
  if (wallsH(x, y)) out += ":WH";
  if (wallsV(x, y)) out += ":WV";
}

// Returns an empty string for a cell off the board, which differs from the "0" of a hole.
std::string MapBoardData::GetSlotInfoJsonFormat(int x, int y, GoalTarget goal) const {
  std::string out;
  if (slots.Inside(x, y)) AppendSlotInfo(out, x, y, goal);
  return out;
}

// Writes row by row with x running fastest, which must stay equal to the index arithmetic in
// ReadBoard. The goal is passed down because it decides whether bring-down marks are written.
std::string MapBoardData::GetBoardJsonFormat(GoalTarget goal) const {
  std::string out;
  out.reserve(static_cast<std::size_t>(width * height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (x > 0 || y > 0) out += ',';
      AppendSlotInfo(out, x, y, goal);
    }
  return out;
}

std::string MapBoardData::GetMovingJsonFormat() const {
  std::string out;
  for (std::size_t i = 0; i < listMovingSlot.size(); ++i) {
    if (i > 0) out += ',';
    out += listMovingSlot[i]->GetJsonFormat();
  }
  return out;
}

std::string MapBoardData::GetRotaitonJsonFormat() const {
  std::string out;
  for (std::size_t i = 0; i < listRotationSlot.size(); ++i) {
    if (i > 0) out += ',';
    out += listRotationSlot[i]->GetJsonFormat();
  }
  return out;
}

std::string MapBoardData::GetDropBlockProbJsonFormat() const {
  std::string out;
  for (std::size_t i = 0; i < dropBlockProb.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(dropBlockProb[i]);
  }
  return out;
}

std::string MapBoardData::GetGeneratorDropJsonFormat() const {
  std::string out;
  for (const auto& [pos, list] : dicGeneratorDropBlock) {
    std::string s = list->GetJsonFormat();
    // A list that has nothing to write is left out. The comma therefore depends on the text so far
    // and not on the position in the map.
    if (s.empty()) continue;
    if (!out.empty()) out += ',';
    out += s;
  }
  return out;
}

std::string MapBoardData::GetGeneratorSpecialDropJsonFormat() const {
  std::string out;
  for (const auto& [pos, list] : dicGeneratorSpecialDropBlock) {
    out += list->GetJsonFormat();
    out += ',';
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Both kinds of list share one field, plain ones first; ReadDrop tells them apart by the "GS|"
// prefix.
std::string MapBoardData::GetDropJsonFormat() const {
  std::string plain = GetGeneratorDropJsonFormat();
  std::string weighted = GetGeneratorSpecialDropJsonFormat();
  if (plain.empty()) return weighted;
  return plain + "," + weighted;
}

// All four coordinates have to be set. If one of them is -1, no tutorial entry is written.
std::string MapBoardData::GetMapParamJsonFormat() const {
  if (tutorial1X == -1 || tutorial1Y == -1 || tutorial2X == -1 || tutorial2Y == -1) return {};
  return "Tutorial:" + std::to_string(tutorial1X) + "," + std::to_string(tutorial1Y) + "," +
         std::to_string(tutorial2X) + "," + std::to_string(tutorial2Y);
}

// ---------------------------------------------------------------------------------------------
// Editing operations

void MapBoardData::SetChip(int x, int y, ChipType chipType, int chipColor) {
  if (!chips.Inside(x, y)) return;
  // Colour and power are set together in each case below, so a former bomb cannot leave its power
  // on a new plain piece. Kinds that have no colour store 0, and Empty stores -1.
  int& chip = chips(x, y);
  Powerup& power = powerUps(x, y);
  switch (chipType) {
    case ChipType::None: chip = 0; power = Powerup::None; break;
    case ChipType::SimpleChip: chip = chipColor; power = Powerup::None; break;
    case ChipType::BringDown: chip = 0; power = Powerup::BringDownObject; break;
    case ChipType::SimpleBomb: chip = chipColor; power = Powerup::SimpleBomb; break;
    case ChipType::RainbowBomb: chip = 0; power = Powerup::RainbowBomb; break;
    case ChipType::HBomb: chip = chipColor; power = Powerup::ColorHBomb; break;
    case ChipType::VBomb: chip = chipColor; power = Powerup::ColorVBomb; break;
    case ChipType::CandyChip: chip = 0; power = Powerup::CandyChip; break;
    case ChipType::ChamelonChip: chip = 0; power = Powerup::Chameleon; break;
    case ChipType::OreoCracker: chip = 0; power = Powerup::OreoCracker; break;
    case ChipType::Empty: chip = -1; power = Powerup::None; break;
    default: break;
  }
  // A block that cannot share its cell with a piece gives way to the new piece; one that can hold
  // a piece stays.
  if (!MapData::IsBlockTypeIncludingChip(blocks(x, y))) blocks(x, y) = IBlockType::None;
}

void MapBoardData::SetBlock(int x, int y, IBlockType blockType) { blocks.Set(x, y, blockType); }

void MapBoardData::SetRescueBear(int x, int y, int w, int h) {
  rescueGinerManSize.Set(x, y, Utils::GetRescueGingerManSize(w, h));
}

void MapBoardData::RemoveRescueBear(int x, int y) { rescueGinerManSize.Set(x, y, RescueGingerManSize::Null); }

// Sets the link and the flag together, since the writer needs both. The next cell is stored as
// given; Feature checks it against the board before calling.
void MapBoardData::SetRailNextPosition(int x, int y, int nextX, int nextY) {
  if (!rail.Inside(x, y)) return;
  dicRailNextPosition.Set(BoardPosition(x, y), BoardPosition(nextX, nextY));
  rail(x, y) = true;
}

void MapBoardData::RemoveRail(int x, int y) {
  if (!rail.Inside(x, y)) return;
  dicRailNextPosition.Remove(BoardPosition(x, y));
  rail(x, y) = false;
  // Clearing the image keeps a rail placed here later from inheriting the old one.
  railImage(x, y) = 0;
}

void MapBoardData::AddGeneratorDropList(BoardPosition pos) {
  // An existing list is kept with its entries, so callers may call this before each edit.
  if (!slots.Inside(pos.x, pos.y) || dicGeneratorDropBlock.ContainsKey(pos)) return;
  dicGeneratorDropBlock.Set(pos, std::make_shared<MapDataGeneratorDrop>(pos.x, pos.y));
}

void MapBoardData::RemoveGeneratorDropList(BoardPosition pos) { dicGeneratorDropBlock.Remove(pos); }

// Creates the list on first use and then sets one slot. For a position off the board no list is
// created, and the lookup below ends the call.
void MapBoardData::SetGeneratorDropBlock(BoardPosition pos, int index, std::string_view token) {
  if (index < 0 || index >= MapDataGeneratorDrop::kCount) return;
  AddGeneratorDropList(pos);
  auto* found = dicGeneratorDropBlock.Find(pos);
  if (found == nullptr) return;
  auto& d = (*found)->dropBlocks[static_cast<std::size_t>(index)];
  d.chipType = ChipTypeOfToken(token);
  d.chipColor = MapData::GetChipColorFromString(token);
}

void MapBoardData::AddGeneratorSpecialDropList(BoardPosition pos) {
  if (!slots.Inside(pos.x, pos.y) || dicGeneratorSpecialDropBlock.ContainsKey(pos)) return;
  dicGeneratorSpecialDropBlock.Set(pos, std::make_shared<MapDataGeneratorSpecialDrop>(pos.x, pos.y));
}

void MapBoardData::RemoveGeneratorSpecialDropList(BoardPosition pos) { dicGeneratorSpecialDropBlock.Remove(pos); }

// The caller picks the slot by index here, whereas ReadDrop derives it from the token.
void MapBoardData::SetGeneratorSpecialDropBlock(BoardPosition pos, int index, std::string_view token, int prob) {
  if (index < 0 || index >= MapDataGeneratorSpecialDrop::kCount) return;
  AddGeneratorSpecialDropList(pos);
  auto* found = dicGeneratorSpecialDropBlock.Find(pos);
  if (found == nullptr) return;
  auto& d = (*found)->dropBlocks[static_cast<std::size_t>(index)];
  d.chipType = ChipTypeOfToken(token);
  d.chipColor = MapData::GetChipColorFromString(token);
  d.prob = prob;
}

void MapBoardData::AddRotationSlot(bool isGrid, int centerX, int centerY, int size, bool isClockwork) {
  // The centre identifies a group. A second one at the same centre is ignored, even with another
  // size or direction, and RemoveRotationSlot relies on the same key.
  for (const auto& g : listRotationSlot)
    if (g->centerX == centerX && g->centerY == centerY) return;
  listRotationSlot.push_back(std::make_shared<MapDataRotationSlot>(isGrid, centerX, centerY, size, isClockwork));
}

bool MapBoardData::RemoveRotationSlot(int centerX, int centerY) {
  for (auto it = listRotationSlot.begin(); it != listRotationSlot.end(); ++it)
    if ((*it)->centerX == centerX && (*it)->centerY == centerY) {
      // Erasing invalidates the iterator, so the loop is left at once.
      listRotationSlot.erase(it);
      return true;
    }
  return false;
}

// Turns a direction and a number of steps into a target cell: from (2,3), Up by 4 gives (2,7), as
// y grows upwards. The start cell identifies the group, and a second group with the same start is
// ignored.
void MapBoardData::AddMovingSlot(int startX, int startY, MovingDirection direction, int w, int h, int moveCount) {
  for (const auto& g : listMovingSlot)
    if (g->startX == startX && g->startY == startY) return;
  int tx = startX, ty = startY;
  switch (direction) {
    case MovingDirection::Right: tx += moveCount; break;
    case MovingDirection::Up: ty += moveCount; break;
    case MovingDirection::Left: tx -= moveCount; break;
    case MovingDirection::Down: ty -= moveCount; break;
    // An unknown direction leaves the target on the start, and OpeningLayout skips such a group.
    default: break;
  }
  listMovingSlot.push_back(std::make_shared<MapDataMovingSlot>(startX, startY, tx, ty, w, h));
}

bool MapBoardData::RemoveMovingSlot(int startX, int startY) {
  for (auto it = listMovingSlot.begin(); it != listMovingSlot.end(); ++it)
    if ((*it)->startX == startX && (*it)->startY == startY) {
      listMovingSlot.erase(it);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Play time

void MapBoardData::GenerateRandomList(std::vector<int>* list, const int* weights, std::size_t count) {
  // Each index is repeated as often as its weight, so an even draw from the list follows the
  // weights. Weights 2, 0, 1 give the list 0, 0, 2.
  list->clear();
  for (std::size_t i = 0; i < count; ++i)
    if (weights[i] > 0) list->insert(list->end(), static_cast<std::size_t>(weights[i]), static_cast<int>(i));
}

// Counts the colours that can be drawn, meaning those with a weight above zero; the size of the
// weight plays no part.
int MapBoardData::GetChipCount() const {
  int n = 0;
  for (int w : dropBlockProb)
    if (w > 0) ++n;
  return n;
}

// Prepares the pools and groups for a game. It has to run before FirstChipGeneration, because
// GetRandomChip answers 0 from an empty pool and the fill would then have a single colour.
void MapBoardData::InitForGamePlay() {
  chipCount = GetChipCount();
  // With fewer than three colours every refill matches again and the board cascades for ever; such weights
  // play with the default ones (the level's own stay as they are for the editor).
  const std::array<int, 6> weights = chipCount >= kMinDrawableColours ? dropBlockProb : kDefaultDropBlockProb;
  if (chipCount < kMinDrawableColours) {
    const int level = MapData::main ? MapData::main->gid : 0;
    Log("Level " + std::to_string(level) + ": colour weights leave " + std::to_string(chipCount) +
        (chipCount == 1 ? " colour" : " colours") + "; playing with the default weights");
    // The count is taken again from the weights really in use, so chipCount matches the pool built
    // below.
    chipCount = 0;
    for (int w : weights) chipCount += w > 0 ? 1 : 0;
  }
  GenerateRandomList(&dropRandomChipColor, weights);
  const auto& m = MapData::main;
  // The bring-down pool lives in the current MapData, not in this board.
  if (m) GenerateRandomList(&m->dropRandomBringDown, m->dropBringDownProb);
  for (auto& g : listMovingSlot) g->InitForGamePlay();
  for (auto& g : listRotationSlot) g->InitForGamePlay();
  if (m && m->target == GoalTarget::Digging) m->InitForDiggingMode();
}

// Returns a colour counted from 0. Code that stores it during the first fill adds 1, because 0 in
// the grid still means random there.
int MapBoardData::GetRandomChip() const {
  if (dropRandomChipColor.empty()) return 0;
  return dropRandomChipColor[static_cast<std::size_t>(RandomBelow(static_cast<int>(dropRandomChipColor.size())))];
}

int MapBoardData::GetRandomBringDown() const {
  const auto& m = MapData::main;
  if (!m || m->dropRandomBringDown.empty()) return 0;
  const auto& l = m->dropRandomBringDown;
  return l[static_cast<std::size_t>(RandomBelow(static_cast<int>(l.size())))];
}

// Brings one more colour into play, first in the general pool and then in the weighted generator
// lists. The two parts draw separately and may pick different colours. The pool counts colours
// from 0 and the lists count from 1.
void MapBoardData::AddChipTypeInRandomList() {
  bool present[6] = {};
  for (int c : dropRandomChipColor)
    if (c >= 0 && c < 6) present[c] = true;
  std::vector<int> candidates;
  for (int c = 0; c < 6; ++c)
    if (!present[c]) candidates.push_back(c);
  if (!candidates.empty()) {
    const int c = candidates[static_cast<std::size_t>(RandomBelow(static_cast<int>(candidates.size())))];
    // Twenty entries act like a weight of 20. When all six colours are present already, the pool
    // stays as it is.
    dropRandomChipColor.insert(dropRandomChipColor.end(), 20, c);
  }

  std::vector<std::shared_ptr<MapDataGeneratorSpecialDrop>> lists;
  // When the hook is set, its lists are changed in place of the ones stored on this board.
  if (MapData::hooks.specialDropListsInUse) {
    lists = MapData::hooks.specialDropListsInUse();
  } else {
    for (const auto& [pos, l] : dicGeneratorSpecialDropBlock) lists.push_back(l);
  }
  if (lists.empty()) return;
  // Indexed by colour 1 to 6, so entry 0 stays unused. A colour counts as carried when at least
  // one list gives it a weight above zero.
  bool carried[7] = {};
  for (const auto& l : lists) {
    if (!l) continue;
    for (const auto& d : l->dropBlocks)
      if (d.prob > 0 && d.chipColor >= 1 && d.chipColor <= 6) carried[d.chipColor] = true;
  }
  std::vector<int> colours;
  for (int c = 1; c <= 6; ++c)
    if (!carried[c]) colours.push_back(c);
  if (colours.empty()) return;
  const int c = colours[static_cast<std::size_t>(RandomBelow(static_cast<int>(colours.size())))];
  // One colour is chosen for all lists together, so the generators gain the same piece. Colour 4
  // goes into slot 3, and totalProb grows by the same 30 as the entry.
  for (const auto& l : lists) {
    if (!l) continue;
    l->totalProb += 30;
    auto& d = l->dropBlocks[static_cast<std::size_t>(c - 1)];
    d.chipType = ChipType::SimpleChip;
    d.chipColor = c;
    d.prob = 30;
  }
}

// Works out where each piece stands after the moving groups have slid once. The result is indexed
// by place and holds the index of the cell the piece came from, or -1 for a vacated place. Indexes
// run column by column as y + x * height: with height 9, (2,3) is 21.
std::vector<int> MapBoardData::OpeningLayout() const {
  const int n = width * height;
  std::vector<int> from(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) from[static_cast<std::size_t>(i)] = i;
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
  for (const auto& g : listMovingSlot) {
    if (!g) continue;
    int fx = g->startX, fy = g->startY, tx = g->targetX, ty = g->targetY;
    // A group that is to move in reverse starts from its target, so the two ends change places
    // before the offset is taken.
    if (g->isMoveReverse()) std::swap(fx, tx), std::swap(fy, ty);
    const int dx = tx - fx, dy = ty - fy;
    if (dx == 0 && dy == 0) continue;
    // The group's area extends right and down from its anchor; every cell of it moves by the offset.
    std::vector<std::pair<int, int>> moved;
    // Sources are gathered before anything is written, because the old and new areas can overlap.
    // Cells with either end off the board do not take part. Groups are handled in turn, so a later
    // one moves what an earlier one put in its area.
    for (int x = fx; x < fx + g->width; ++x)
      for (int y = fy; y > fy - g->height; --y)
        if (inside(x, y) && inside(x + dx, y + dy)) moved.emplace_back(y + x * height, from[static_cast<std::size_t>(y + x * height)]);
    // All old places are cleared before the new ones are written. For two cells at x 0 and 1
    // moving right by one, place 0 ends as -1, place 1 holds the piece from 0 and place 2 the
    // piece from 1.
    for (const auto& [at, src] : moved) from[static_cast<std::size_t>(at)] = -1;
    for (const auto& [at, src] : moved) {
      const int x = at / height, y = at % height;
      from[static_cast<std::size_t>((y + dy) + (x + dx) * height)] = src;
    }
  }
  return from;
}

// Fills the board in three passes: settle which cells hold pieces, draw the random ones, then
// shift colours to count from 0. Run it once for a board, since afterwards 0 is a colour and a
// second run would take it for an unfilled cell.
void MapBoardData::FirstChipGeneration() {
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const IBlockType b = blocks(x, y);
      const bool holdsPiece = MapData::IsBlockTypeIncludingChip(b);
      // Holes and cells whose block leaves no room for a piece are emptied, so the fill passes
      // them by.
      if (!slots(x, y) || (b != IBlockType::None && !holdsPiece)) chips(x, y) = -1;
      else if (holdsPiece && chips(x, y) == -1) chips(x, y) = 0;
      // A number chocolate that opens first shows its own colour.
      if (MapData::IsNumberChocolate(b) && inOrder(x, y) == 1) chips(x, y) = static_cast<int>(b) - 69;
    }
  // The opening step slides every moving group once before the first swap: the board is kept free
  // of lines as it stands then, not only as it is built.
  const std::vector<int> layout = OpeningLayout();
  // The fill function reads the layout through this member. It points to a local variable, so it
  // has to be cleared before the function ends.
  firstFillLayout_ = &layout;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (chips(x, y) == 0) NewRandomChipFirstGeneration(x, y, true);
  firstFillLayout_ = nullptr;
  // This must wait until the whole fill is done, because the line check compares colours counted
  // from 1. Empty cells and the values 9 and 10 keep their numbers.
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (chips(x, y) > 0 && chips(x, y) != 9 && chips(x, y) != 10) chips(x, y) -= 1;
}

// Draws a piece for one cell and, if asked, redraws while it would complete a line or a square
// with its neighbours. Without a layout, only the board as built is checked.
void MapBoardData::NewRandomChipFirstGeneration(int x, int y, bool unmatching) {
  if (!chips.Inside(x, y)) return;
  chips(x, y) = GetRandomChip() + 1;
  if (!unmatching) return;
  struct P {
    int dx, dy;
  };
  // Offsets of the neighbours that must share the colour. The first four look two cells away in
  // each direction, the next two treat the cell as the middle of three, and the last four form a 2
  // by 2 square.
  static constexpr P kPatterns[10][3] = {
      {{0, 1}, {0, 2}, {0, 0}},   {{1, 0}, {2, 0}, {0, 0}},   {{0, -1}, {0, -2}, {0, 0}},  {{-1, 0}, {-2, 0}, {0, 0}},
      {{-1, 0}, {1, 0}, {0, 0}},  {{0, -1}, {0, 1}, {0, 0}},  {{-1, 1}, {0, 1}, {-1, 0}},  {{0, 1}, {1, 1}, {1, 0}},
      {{-1, 0}, {-1, -1}, {0, -1}}, {{0, -1}, {1, -1}, {1, 0}},
  };
  // The three-in-a-row patterns use two offsets; the {0, 0} that pads them is not compared.
  static constexpr int kLen[10] = {2, 2, 2, 2, 2, 2, 3, 3, 3, 3};
  // The cell's place and its neighbours' pieces in the layout the fill keeps free of lines.
  // A cell that a sliding group covers leaves the board, and only its place as built counts.
  int px = x, py = y;
  const std::vector<int>* layout = firstFillLayout_;
  bool stays = false;
  if (layout) {
    // Finds the place this cell's piece slides to. With height 9, a piece from index 21 found at
    // 39 stands at 39 / 9 = 4 and 39 % 9 = 3 after the slide.
    const int self = y + x * height;
    for (std::size_t at = 0; at < layout->size() && !stays; ++at)
      if ((*layout)[at] == self) {
        px = static_cast<int>(at) / height;
        py = static_cast<int>(at) % height;
        stays = true;
      }
  }
  // Gives the colour at a place after the slide by looking up the cell its piece came from. A
  // vacated place gives -1, which matches no drawn piece.
  auto colourAt = [&](int ax, int ay) {
    if (!layout || ax < 0 || ay < 0 || ax >= width || ay >= height) return GetChip(ax, ay);
    const int src = (*layout)[static_cast<std::size_t>(ay + ax * height)];
    return src < 0 ? -1 : GetChip(src / height, src % height);
  };
  // The board is played as built until the opening step and as slid afterwards: neither may hold a line.
  auto lineAt = [&](int c, bool slid) {
    const int ax = slid ? px : x, ay = slid ? py : y;
    for (int p = 0; p < 10; ++p) {
      // Stops at the first neighbour that differs; one complete pattern is enough to reject the
      // colour.
      bool all = true;
      for (int k = 0; k < kLen[p] && all; ++k) {
        const int nx = ax + kPatterns[p][k].dx, ny = ay + kPatterns[p][k].dy;
        all = (slid ? colourAt(nx, ny) : GetChip(nx, ny)) == c;
      }
      if (all) return true;
    }
    return false;
  };
  // The limit ends the search when the neighbours or a small pool rule out all colours. The last
  // draw then stays, even if it forms a line.
  for (int reroll = 0; reroll < 100; ++reroll) {
    const int c = chips(x, y);
    const bool matched = lineAt(c, false) || (stays && lineAt(c, true));
    if (!matched) return;
    chips(x, y) = GetRandomChip() + 1;
  }
}

}  // namespace zoble
