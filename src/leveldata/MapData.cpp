/*
 * Turns a stored level record and its board records into an editable level, and writes the level
 * back as records. Two tables keyed by level id, shared by all level objects, sit in between: the
 * receive functions fill them, the constructor reads them, and the editing functions near the
 * middle change them. Level records have to arrive before board records, because a board record is
 * kept only when its level is known and its map number lies within that level's count. Digging
 * levels need a further step, InitForDiggingMode, which joins the boards after the first into one
 * long strip that the coordinate helpers then address.
 */
#include "leveldata/MapData.h"

#include <algorithm>

#include "leveldata/LevelText.h"

namespace zoble {

using namespace leveltext;

// ---------------------------------------------------------------------------------------------
// Construction

MapData::MapData() { Reset(); }

// Leaves exactly one default board, so a level built without a record can still be opened. Fields
// not assigned here, such as gid, diggingScrollDirection and keepShowBringDownObjectCount, keep
// their values when this is called on a level already in use.
void MapData::Reset() {
  reducingMoveCount = 0;
  target = GoalTarget::Score;
  moveCount = 30;
  orgMoveCount = 30;
  scorePoint = {1000, 3000, 5000};
  dropBringDownProb = {33, 33, 34};
  for (auto& c : collectBlocks) c = MapDataCollectBlock();
  listBoardData.clear();
  currentBoardDataIndex = 0;
  currentLineDataIndex = 0;
  listBoardData.push_back(std::make_shared<MapBoardData>());
}

// Starts from the defaults, so whatever the record lacks or has out of range stays at its Reset
// value. With an empty catalogue the result is a new level with one new board; with a filled
// catalogue that lacks newGid it is the plain defaults, without the new marks.
MapData::MapData(int newGid) : MapData() {
  if (dicServerGameData.empty()) {
    isNewLevel = true;
    CurrentMapBoardData()->isNewMap = true;
    return;
  }
  auto it = dicServerGameData.find(newGid);
  if (it == dicServerGameData.end()) return;
  const PacketGameLevelData& r = it->second;
  receivedServerMapCount = r.map_count;
  gid = r.gid;
  {
    // A value outside its range is skipped like any other item outside the format: the default stays.
    TextIssues issues("level record", r.gid, 0);
    // Both bounds are inclusive. A rejected value is reported and the caller's assignment is
    // skipped, so one bad number does not stop the rest of the record from being read.
    auto inRange = [&](int v, int lo, int hi, const char* why) {
      if (v >= lo && v <= hi) return true;
      issues.Skip(std::to_string(v), why);
      return false;
    };
    // -1 is a level without a goal yet (a new episode's levels): read as such, not dropped.
    if (inRange(r.game_mode, static_cast<int>(GoalTarget::NotAssign), static_cast<int>(GoalTarget::Max) - 1,
                "game_mode out of range"))
      target = static_cast<GoalTarget>(r.game_mode);
    // A level of no moves could only be lost before its first swap: read like any other bad count.
    if (inRange(r.move_count, 1, kMaxMoveCount, "move_count out of range")) moveCount = orgMoveCount = r.move_count;
    const int stars[3] = {r.star_point_1, r.star_point_2, r.star_point_3};
    // The three limits are checked one by one: if just the second is negative, it stays at 3000
    // while the first and third still come from the record.
    for (int i = 0; i < 3; ++i)
      if (inRange(stars[i], 0, kMaxStarPoint, "star point out of range")) scorePoint[static_cast<size_t>(i)] = stars[i];
    if (inRange(r.res_star, 0, kMaxStarPoint, "res_star out of range")) bonusOpenConditionStarCount = r.res_star;
    // Kept apart from bonusOpenConditionLevel, so that the record writer can give the received
    // value back when that field is 0.
    if (inRange(r.res_level, 0, kMaxStarPoint, "res_level out of range")) receivedResLevel = r.res_level;
  }
  ReadCollectData(r.collect_data);

  // Removes the default board made by Reset. If no board records are found outside the editor, the
  // list stays empty until CurrentMapBoardData puts a board in it.
  listBoardData.clear();
  currentBoardDataIndex = 0;
  currentLineDataIndex = 0;

  auto boards = dicArrayServerMapData.find(newGid);
  if (boards == dicArrayServerMapData.end()) {
    if (hooks.isEditorScene && hooks.isEditorScene()) {
      if (hooks.openAlarm)
        hooks.openAlarm("Error", "Sorry, Map board data is lost");
      else
        Log("Error: Sorry, Map board data is lost (level " + std::to_string(newGid) + ")");
      // The return leaves map_mode unread and isNewLevel as it was, as the level could not be
      // loaded in full.
      if (hooks.mapDataReset) hooks.mapDataReset();
      return;
    }
  } else {
    // Boards are appended one after another, so a gap in the stored positions closes up: records
    // at positions 0 and 2 become boards 0 and 1.
    for (const auto& [pos, record] : boards->second) listBoardData.push_back(std::make_shared<MapBoardData>(record));
  }
  // Has to follow the reading of target, because the goal decides which parameters are accepted.
  ReadMapMode(r.map_mode);
  isNewLevel = false;
}

// Returns null in one case: outside the editor, when the level has a record but no boards. An id
// missing from the catalogue still gives a level, made of defaults. An unset isEditorScene hook
// counts as not being in the editor.
std::shared_ptr<MapData> MapData::Create(int newGid) {
  const bool editor = hooks.isEditorScene && hooks.isEditorScene();
  if (!editor && dicServerGameData.count(newGid) != 0 && !HasServerMapData(newGid)) {
    Log("Level " + std::to_string(newGid) + " has no board records; skipped");
    return nullptr;
  }
  return std::make_shared<MapData>(newGid);
}

// An index outside the list falls back to the first board, and an empty list first gets a new
// board. A call can therefore change listBoardData, and the list is not empty afterwards.
std::shared_ptr<MapBoardData> MapData::CurrentMapBoardData() {
  if (currentBoardDataIndex >= 0 && currentBoardDataIndex < SubMapCount())
    return listBoardData[static_cast<std::size_t>(currentBoardDataIndex)];
  if (listBoardData.empty()) {
    auto board = std::make_shared<MapBoardData>();
    board->isNewMap = true;
    listBoardData.push_back(board);
  }
  return listBoardData.front();
}

// ---------------------------------------------------------------------------------------------
// Level record texts

void MapData::ReadCollectData(const std::string& text) {
  if (!HasText(text)) return;
  TextIssues issues("collect_data", gid, 0);
  // The position of an entry picks its slot, so a rejected entry leaves its own slot alone and
  // does not shift the later ones. "O2.1:5,RB:2" puts 5 of O2.1 in slot 0 and 2 of RB in slot 1.
  ForEachPiece(text, ',', [&](std::string_view entry, int i) {
    if (i >= MaxCollect) {
      if (!entry.empty()) issues.Skip(entry, "more than four collect targets");
      return;
    }
    std::string_view token, count;
    if (!SplitTwo(entry, ':', &token, &count)) return;
    const int n = TryParseInt(count);
    if (n < 0) {
      issues.Skip(entry, "negative goal count");
      return;
    }
    auto& c = collectBlocks[static_cast<std::size_t>(i)];
    // The token is a view into the text being parsed, so the slot needs a string of its own.
    c.blockType = std::string(token);
    c.count = n;
  });
}

namespace {
// Reads "/"-separated weights into the first min(parts, N) entries.
template <std::size_t N>
void ReadWeights(std::string_view text, std::array<int, N>& out, TextIssues& issues) {
  // Entries that are missing or out of range keep their earlier weight, and the sum is not
  // checked: "50/20" read over 33, 33, 34 gives 50, 20, 34.
  ForEachPiece(text, '/', [&](std::string_view v, int i) {
    if (i >= static_cast<int>(N)) return;
    const int w = TryParseInt(v);
    if (w < 0 || w > kMaxWeight) return issues.Skip(v, "weight out of range");
    out[static_cast<std::size_t>(i)] = w;
  });
}
}  // namespace

void MapData::ReadMapMode(const std::string& text) {
  if (!HasText(text)) return;
  TextIssues issues("map_mode", gid, 0);
  // Returns the value after "name:" or false when the parameter is shorter than that.
  auto valueAfter = [&](std::string_view p, std::size_t at, std::string_view* value) {
    // `at` is the length of the name plus its colon, for example 18 for "ReducingMoveCount:".
    // Without this test, substr would throw on a parameter that ends before that point, such as
    // the bare name of 17 characters.
    if (p.size() < at) {
      issues.Skip(p, "parameter without value");
      return false;
    }
    *value = p.substr(at);
    return true;
  };
  ForEachPiece(text, ',', [&](std::string_view p, int) {
    std::string_view v;
    // This parameter is read for all goals. Those in the switch below count only for their own
    // goal and are passed over silently elsewhere.
    if (StartsWith(p, "ReducingMoveCount") && valueAfter(p, 18, &v)) reducingMoveCount = TryParseInt(v);
    switch (target) {
      case GoalTarget::BringDown:
      case GoalTarget::CollectCracker:
        if (StartsWith(p, "KeepShow")) {
          if (valueAfter(p, 9, &v)) keepShowBringDownObjectCount = TryParseInt(v);
        } else if (StartsWith(p, "Prob")) {
          if (valueAfter(p, 5, &v)) ReadWeights(v, dropBringDownProb, issues);
        }
        break;
      case GoalTarget::RescueVS:
        if (StartsWith(p, "ThrowProb") && valueAfter(p, 10, &v)) ReadWeights(v, bossThrowObsProbs, issues);
        break;
      case GoalTarget::Digging:
        if (StartsWith(p, "Direction") && valueAfter(p, 10, &v)) diggingScrollDirection = TryParseInt(v);
        break;
      default:
        break;
    }
  });
}

// Empty targets are left out, so the slots close up on a round trip: targets in slots 0 and 2 are
// read back into slots 0 and 1.
std::string MapData::GetCollectJsonFormat() const {
  std::string out;
  for (const auto& c : collectBlocks) {
    std::string s = c.GetJsonFormat();
    if (s.empty()) continue;
    if (!out.empty()) out += ',';
    out += s;
  }
  return out;
}

// The counterpart of ReadMapMode: names and colons must match the fixed lengths used there. A
// bring-down level that shows 2 objects gives "KeepShow:2,Prob:33/33/34" with the default weights.
// For a goal without parameters the text may end in a comma, which the reader ignores.
std::string MapData::GetParamJsonFormat() const {
  std::string out;
  if (reducingMoveCount > 0) out += "ReducingMoveCount:" + std::to_string(reducingMoveCount) + ",";
  switch (target) {
    case GoalTarget::BringDown:
    case GoalTarget::CollectCracker:
      out += "KeepShow:" + std::to_string(keepShowBringDownObjectCount) + ",Prob:" +
             std::to_string(dropBringDownProb[0]) + "/" + std::to_string(dropBringDownProb[1]) + "/" +
             std::to_string(dropBringDownProb[2]);
      break;
    case GoalTarget::RescueVS:
      out += "ThrowProb:";
      for (std::size_t i = 0; i < bossThrowObsProbs.size(); ++i) {
        if (i > 0) out += '/';
        out += std::to_string(bossThrowObsProbs[i]);
      }
      break;
    case GoalTarget::Digging:
      out += "Direction:" + std::to_string(diggingScrollDirection);
      break;
    default:
      break;
  }
  return out;
}

// The first target of type "RB" decides; further ones are not added up. The result is 0 when there
// is none.
int MapData::GetRescueGingerManCount() const {
  for (const auto& c : collectBlocks)
    if (c.blockType == "RB") return c.count;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Catalogue

void MapData::ReceiveServerGameData(std::vector<PacketGameLevelData> records) {
  dicServerGameData.clear();
  MaxEpisode = 1;
  int highest = 0;
  for (auto& r : records) {
    // The id is copied first because the next statement may move the record away, and the id is
    // still needed after that.
    const int id = r.gid;
    if (!dicServerGameData.try_emplace(id, std::move(r)).second) {
      Log("Level " + std::to_string(id) + " appears twice in the catalogue; the later record is dropped");
      continue;
    }
    // Ids outside 1 to 9999 stay in the catalogue but do not raise MaxEpisode.
    if (id > 0 && id < 10000) highest = std::max(highest, id);
  }
  MaxEpisode = highest > 0 ? GetEpsidoeNoByLevel(highest) : 1;
}

void MapData::ReceiveServerMapData(std::vector<PacketGameMapData> records) {
  dicArrayServerMapData.clear();
  // Board records are checked against the level table, so an empty table would drop them all. The
  // hook gets a chance to fill it first.
  if (dicServerGameData.empty() && hooks.loadGameLevelDataFromLocalFile) hooks.loadGameLevelDataFromLocalFile();
  int outside = 0;
  for (auto& r : records) {
    auto level = dicServerGameData.find(r.gid);
    if (level == dicServerGameData.end()) continue;
    // Map numbers start at 1 and positions at 0. The subtraction is done in long long so that the
    // smallest int cannot overflow.
    const long long pos = static_cast<long long>(r.mid) - 1;
    if (pos < 0 || pos >= level->second.map_count) {
      ++outside;
      continue;
    }
    auto& boards = dicArrayServerMapData[r.gid];
    // For two records with the same map number the later one wins, unlike level records, where the
    // first one stays. A level whose records are all skipped gets no entry here, so
    // HasServerMapData is false for it.
    boards[static_cast<int>(pos)] = std::move(r);
  }
  if (outside > 0) Log(std::to_string(outside) + " board records with a map number outside their level skipped");
}

// Levels and episodes both count from 1, hence the subtraction before the division. With 20 levels
// an episode, for example, level 20 gives 19 / 20 + 1 = 1 and level 21 gives 2.
int MapData::GetEpsidoeNoByLevel(int level) {
  return static_cast<int>((static_cast<long long>(level) - 1) / LEVEL_NORMAL_COUNT_PER_EPISODE + 1);
}

GoalTarget MapData::GetGoalTarget(int level) {
  auto it = dicServerGameData.find(level);
  return it == dicServerGameData.end() ? GoalTarget::Score : static_cast<GoalTarget>(it->second.game_mode);
}

bool MapData::IsHardLevel(int level) {
  auto it = dicServerGameData.find(level);
  return it != dicServerGameData.end() && (it->second.res_level == 1 || it->second.res_level == 3);
}

bool MapData::HasServerMapData(int level) { return dicArrayServerMapData.count(level) != 0; }

bool MapData::CanBePlayed(int level) {
  // Without a catalogue (the editor's new level) the level is made from scratch.
  if (dicServerGameData.empty()) return true;
  return dicServerGameData.count(level) != 0 && HasServerMapData(level);
}

// ---------------------------------------------------------------------------------------------
// Editing

void MapData::AddNewSubMap() {
  auto board = std::make_shared<MapBoardData>();
  board->isNewMap = true;
  listBoardData.push_back(board);
}

// The last remaining board cannot be removed. After a removal the first board is selected, since
// the old index may now point at another board or past the end.
void MapData::RemoveSubMap(int index) {
  if (SubMapCount() <= 1 || index < 0 || index >= SubMapCount()) return;
  listBoardData.erase(listBoardData.begin() + index);
  currentBoardDataIndex = 0;
  currentLineDataIndex = 0;
}

void MapData::SetCurrentOneMap() {
  // This shared pointer keeps the board alive while the list that held it is cleared.
  auto board = CurrentMapBoardData();
  listBoardData.clear();
  listBoardData.push_back(board);
  currentBoardDataIndex = 0;
}

void MapData::MapToolReset() {
  collectBlocks[0].blockType = "O2.1";
  collectBlocks[0].count = 555;
  auto board = CurrentMapBoardData();
  for (int x = 0; x < board->width; ++x) board->AddGeneratorDropList(BoardPosition(x, board->height - 1));
}

bool MapData::AddNewServerData(int newGid, const MapData& level) {
  if (dicServerGameData.count(newGid) != 0) {
    Log("Level " + std::to_string(newGid) + " is already in the catalogue; not added");
    return false;
  }
  PacketGameLevelData record(level);
  // The record was written with the gid of the level it came from, so it has to be given the id it
  // is stored under.
  record.gid = newGid;
  dicServerGameData[newGid] = std::move(record);
  ServerMapArray boards;
  if (!level.listBoardData.empty()) boards[0] = PacketGameMapData(newGid, 1, level.target, *level.listBoardData[0]);
  dicArrayServerMapData[newGid] = std::move(boards);
  return true;
}

void MapData::UpdateServerGameData(int level, const std::vector<PacketGameLevelData>& game) {
  auto it = dicServerGameData.find(level);
  if (it == dicServerGameData.end() || game.empty()) return;
  it->second = game.front();
}

void MapData::UpdateServerMapData(int level, const std::vector<PacketGameMapData>& map) {
  auto it = dicServerGameData.find(level);
  if (it == dicServerGameData.end()) {
    Log("Board records of level " + std::to_string(level) + " without a level record ignored");
    return;
  }
  // The smaller of the two counts limits both the records read and the positions accepted. For a
  // level of 3 maps and a list of 2 records, map numbers 1 and 2 are taken.
  const long long size = std::min<long long>(it->second.map_count, static_cast<long long>(map.size()));
  ServerMapArray boards;
  int outside = 0;
  for (long long i = 0; i < size; ++i) {
    const PacketGameMapData& r = map[static_cast<std::size_t>(i)];
    const long long pos = static_cast<long long>(r.mid) - 1;
    if (pos < 0 || pos >= size) {
      ++outside;
      continue;
    }
    boards[static_cast<int>(pos)] = r;
  }
  if (outside > 0) Log(std::to_string(outside) + " board records with a map number outside their level skipped");
  // Replaces the level's whole set, so stored boards that are not in the given list are gone
  // afterwards.
  dicArrayServerMapData[level] = std::move(boards);
}

// Uses the target's catalogue entries as a temporary carrier: they are overwritten with the
// source's data, a level is loaded, and then the stored records are put back. The catalogue thus
// ends as it began. Both ids must be in the catalogue, otherwise nothing changes.
void MapData::CopyAndPasteGameData(int toGid, int fromGid) {
  auto target = dicServerGameData.find(toGid);
  auto source = dicServerGameData.find(fromGid);
  if (target == dicServerGameData.end() || source == dicServerGameData.end()) {
    Log("Copy of level " + std::to_string(fromGid) + " into " + std::to_string(toGid) + ": level not in the catalogue");
    return;
  }
  // Copied as a number because the record behind `source` is itself overwritten below when both
  // ids are the same.
  const int sourceMapCount = source->second.map_count;

  // Keep the target's stored records aside.
  const PacketGameLevelData storedLevel = target->second;
  ServerMapArray storedBoards;
  const bool hadBoards = dicArrayServerMapData.count(toGid) != 0;
  if (hadBoards) storedBoards = dicArrayServerMapData[toGid];

  {
    // Going through a loaded level means the carrier gets checked values: a number out of range in
    // the source arrives as its default.
    MapData sourceLevel(fromGid);
    PacketGameLevelData written(sourceLevel);
    written.gid = storedLevel.gid;
    dicServerGameData[toGid] = std::move(written);
  }
  ServerMapArray copies;
  auto sourceBoards = dicArrayServerMapData.find(fromGid);
  if (sourceBoards != dicArrayServerMapData.end()) {
    for (const auto& [pos, record] : sourceBoards->second) {
      // Stopping here relies on the positions coming in ascending order.
      if (pos >= sourceMapCount) break;
      // The clone gets the target's id, while the source's own record in the catalogue keeps its
      // id.
      PacketGameMapData copy = record.Clone();
      copy.gid = toGid;
      copies[pos] = std::move(copy);
    }
  }
  dicArrayServerMapData[toGid] = std::move(copies);

  const int changeTo = main ? main->gid : toGid;
  if (hooks.changeLevel)
    hooks.changeLevel(changeTo);
  else
    main = std::make_shared<MapData>(changeTo);

  if (main) {
    main->receivedServerMapCount = storedLevel.map_count;
    // Boards beyond the target's stored count have no stored record yet, so they are marked new.
    // With 1 stored map and a source of 3, boards 1 and 2 are marked. The max keeps a negative
    // count from becoming an index.
    for (int i = std::max(storedLevel.map_count, 0); i < sourceMapCount && i < main->SubMapCount(); ++i)
      main->listBoardData[static_cast<std::size_t>(i)]->isNewMap = true;
  }

  dicServerGameData[toGid] = storedLevel;
  // Without earlier boards the entry is erased rather than left empty, because HasServerMapData
  // tests for the entry itself.
  if (hadBoards)
    dicArrayServerMapData[toGid] = std::move(storedBoards);
  else
    dicArrayServerMapData.erase(toGid);
}

// ---------------------------------------------------------------------------------------------
// Digging

void MapData::SetWidthDigAndHeightDig() {
  // The first board is not part of the strip, hence boards - 1: four boards with direction 1 or 2
  // give 9 by 27, with direction 3 or 4 they give 27 by 9. Another direction leaves the sizes
  // unchanged.
  const int boards = SubMapCount();
  switch (diggingScrollDirection) {
    case 3:
    case 4:
      widthDig = 9 * (boards - 1);
      heightDig = 9;
      break;
    case 1:
    case 2:
      widthDig = 9;
      heightDig = 9 * (boards - 1);
      break;
    default:
      break;
  }
}

// The grids are made anew before the direction is checked, so an unknown direction leaves them
// with defaults instead of cells from an earlier run.
void MapData::InitForDiggingMode() {
  SetWidthDigAndHeightDig();
  blocksDig = Grid<IBlockType>(widthDig, heightDig, IBlockType::None);
  chipsDig = Grid<int>(widthDig, heightDig, 0);
  tunnelDig = Grid<int>(widthDig, heightDig, 0);
  dropDirectionDig = Grid<DropDirection>(widthDig, heightDig, DropDirection::Down);
  dropLockDig = Grid<bool>(widthDig, heightDig, false);
  rockCandyTileDig = Grid<int>(widthDig, heightDig, 0);
  powerUpsDig = Grid<Powerup>(widthDig, heightDig, Powerup::None);
  param1Dig = Grid<int>(widthDig, heightDig, 0);
  param2Dig = Grid<int>(widthDig, heightDig, 0);
  const int d = diggingScrollDirection;
  if (d < 1 || d > 4) return;
  const int n = SubMapCount();
  for (int k = 1; k < n; ++k) {
    const MapBoardData& b = *listBoardData[static_cast<std::size_t>(k)];
    for (int i = 0; i < b.width; ++i)
      for (int j = 0; j < b.height; ++j) {
        int f = i, g = j;
        // Directions 1 and 3 stack the boards backwards, 2 and 4 forwards. With n = 4 and
        // direction 1, board 1 starts at row 18 and board 3 at row 0; with direction 2, board 1
        // starts at row 0 and board 3 at row 18.
        switch (d) {
          case 1: g = j + 9 * (n - 1 - k); break;
          case 2: g = j + 9 * (k - 1); break;
          case 3: f = i + 9 * (n - 1 - k); break;
          case 4: f = i + 9 * (k - 1); break;
        }
        // Offsets assume boards of 9 by 9, so cells of a larger board that fall outside the strip
        // are dropped.
        if (!blocksDig.Inside(f, g)) continue;
        // The strip has no slots grid of its own, so a missing cell is recorded as the
        // DiggingBlank block.
        blocksDig(f, g) = b.slots(i, j) ? b.blocks(i, j) : IBlockType::DiggingBlank;
        chipsDig(f, g) = b.chips(i, j);
        tunnelDig(f, g) = b.tunnel(i, j);
        dropDirectionDig(f, g) = b.dropDirection(i, j);
        dropLockDig(f, g) = b.dropLock(i, j);
        rockCandyTileDig(f, g) = b.rockCandyTile(i, j);
        powerUpsDig(f, g) = b.powerUps(i, j);
        param1Dig(f, g) = b.param1(i, j);
        param2Dig(f, g) = b.param2(i, j);
      }
  }
}

// The step runs against the order in which TransformXYConsiderCurrentLineDataIndex reads lines: in
// direction 1 the rows read go down from the highest, while the delta is +1. An unknown direction
// gives no movement.
int2 MapData::GetDiggingDirectionXYDelta() const {
  switch (diggingScrollDirection) {
    case 1: return {0, 1};
    case 2: return {0, -1};
    case 3: return {1, 0};
    case 4: return {-1, 0};
    default: return {0, 0};
  }
}

// Tests for the edge line that the delta points away from, on a board of 9 by 9: direction 1 moves
// towards higher y, so its line is y = 0.
bool MapData::DigCheckLastLine(int x, int y) const {
  switch (diggingScrollDirection) {
    case 1: return y == 0;
    case 2: return y == 8;
    case 3: return x == 0;
    case 4: return x == 8;
    default: return false;
  }
}

int2 MapData::TransformXYConsiderCurrentLineDataIndex(int x, int y) const {
  const int l = currentLineDataIndex;
  switch (diggingScrollDirection) {
    case 1: return {x, heightDig - l};
    case 2: return {x, l - 1};
    case 3: return {widthDig - l, y};
    case 4: return {l - 1, y};
    default: return {x, y};
  }
}

// ---------------------------------------------------------------------------------------------
// Record writers

PacketGameLevelData::PacketGameLevelData(const MapData& m)
    : ab_test("a"),
      arrival_time(0),
      collect_data(m.GetCollectJsonFormat()),
      game_mode(static_cast<int>(m.target)),
      gid(m.gid),
      map_count(m.SubMapCount()),
      map_mode(m.GetParamJsonFormat()),
      move_count(m.moveCount),
      res_level(m.bonusOpenConditionLevel != 0 ? m.bonusOpenConditionLevel : m.receivedResLevel),
      res_star(m.bonusOpenConditionStarCount),
      star_point_1(m.scorePoint[0]),
      star_point_2(m.scorePoint[1]),
      star_point_3(m.scorePoint[2]) {}

// A board holds neither its level id nor its map number, so the caller supplies both. The map
// number starts at 1, as the receiving side subtracts one to get the position.
PacketGameMapData::PacketGameMapData(int gid_, int mid_, GoalTarget goalTarget, const MapBoardData& b)
    : board_data(b.GetBoardJsonFormat(goalTarget)),
      drop(b.GetDropJsonFormat()),
      drop_block_prob(b.GetDropBlockProbJsonFormat()),
      gid(gid_),
      map_param(b.GetMapParamJsonFormat()),
      mid(mid_),
      moving(b.GetMovingJsonFormat()),
      road(b.GetRoadJsonFormat()),
      rotation(b.GetRotaitonJsonFormat()) {}

}  // namespace zoble
