// The editor's central component: catalogue load, the message line, cell editing, generator and
// number-chocolate numbering, and the test-play snapshot.
#include <algorithm>
#include <charconv>

#include "data/Packets.h"
#include "editor/MapTool.h"
#include "editor/MapToolSettings.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Utils.h"
#include "net/NetRequests.h"
#include "net/NetworkManager.h"
#include "play/GameMain.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace zoble::maptool {

using namespace zoble::engine;

namespace {

// Succeeds only if the whole string is one number that fits an int: "12" gives 12, while "", "7a"
// and an overflowing value give false. On failure out may already have been written, as with the 7
// of "7a", so callers must look at the result before the value.
bool ReadInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Gives 0 both for a character that is not a digit and for an index past the end, so key parsing
// needs no length check of its own. DigitAt("RBN07", 4) is 7, DigitAt("RBN", 4) is 0.
int DigitAt(const std::string& s, size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0; }

// rfind with start position 0 can match only at the very beginning, so the rest of the string is
// not searched.
bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The ordinary and the special generators are numbered alike: 1-based in the order they were placed, the
// menu's selection following a removal so it keeps pointing at the same generator.
template <class Menu>
int AddNumbered(std::vector<MapToolSlot*>& list, Menu* menu, MapToolSlot* slot) {
  // Appending leaves the numbers already given untouched. The new size is the new number: the
  // third generator added gets 3 and sits at index 2.
  list.push_back(slot);
  if (menu) menu->AddGenerator();
  return static_cast<int>(list.size());
}

template <class Menu>
bool RemoveNumbered(std::vector<MapToolSlot*>& list, int& selected, Menu* menu, int number) {
  // A number outside 1 to size changes nothing, and the false result lets the caller skip the
  // renumbering.
  if (number < 1 || number > static_cast<int>(list.size())) return false;
  // With generators 1 to 4 and number 3 selected, removing 2 makes the selection 2, which is the
  // same generator after the list closes up. Removing the selected one leaves 0, meaning none.
  if (selected == number) selected = 0;
  else if (selected > number) --selected;
  list.erase(list.begin() + (number - 1));
  if (menu) menu->RemoveGenerator(number);
  return true;
}

// Writes list position plus one back into each slot, which is needed after a removal because later
// slots still carry their old numbers. The setIndex parameter type also picks the setter among the
// overloads of the same name, since the getter takes no argument.
template <class Menu>
void RenumberAll(std::vector<MapToolSlot*>& list, Menu* menu, void (MapToolSlot::*setIndex)(int)) {
  for (size_t i = 0; i < list.size(); ++i) (list[i]->*setIndex)(static_cast<int>(i) + 1);
  if (menu) menu->RefreshGenerator();
}

}  // namespace

// Fills in only the arrow sprites that are still empty, with "Editor/Arrow0" to "Editor/Arrow3"; a
// name set beforehand is kept.
void MapToolManager::Awake() {
  MonoSingleton<MapToolManager>::Awake();
  for (int i = 0; i < 4; ++i)
    if (SpriteDropDirection[i].empty()) SpriteDropDirection[i] = "Editor/Arrow" + std::to_string(i);
}

// While a test is running, MapData::main is the play copy. If this object goes away in that state,
// the edited level has to be put back, or the copy would stay the current level.
void MapToolManager::OnDestroy() {
  if (MapData::main && testPlayOriginal) MapData::main = testPlayOriginal;
}

// Cells are stored row by row, so the index is x + BOARD_MAX_COL * y. The column is checked by
// itself because x == BOARD_MAX_COL would otherwise land on column 0 of the next row. Callers get
// null for a position off the board or a missing slot and must test for it.
MapToolSlot* MapToolManager::SlotAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= BOARD_MAX_COL || y >= BOARD_MAX_ROW) return nullptr;
  const size_t i = static_cast<size_t>(x + BOARD_MAX_COL * y);
  return i < SlotsInfo.size() ? SlotsInfo[i].get() : nullptr;
}

// An unknown key gives an empty string, which OnSelectItem takes as "nothing to select".
std::string MapToolManager::GetBlockSprite(const std::string& key) const {
  auto it = dicSpriteBlockList.find(key);
  return it == dicSpriteBlockList.end() ? std::string() : it->second;
}

// ---- Catalogue load -------------------------------------------------------------------------

void MapToolManager::BeginRequest(const std::string& what) {
  // The name is kept for the messages shown on refusal or loss, and the start time is what Update
  // measures the wait against.
  pendingRequest_ = what;
  pendingSince_ = Time::unscaledTime();
}

void MapToolManager::EndRequest() { pendingRequest_.clear(); }

// Each receive handler calls this first, and goes on only if it returns true. Success closes just
// the pending request and leaves the loading cover up, since another request may follow. Failure
// ends the whole chain: cover down, message kept on screen, failure handler run.
bool MapToolManager::Answered(bool usable) {
  // Copied before EndRequest clears the name, because the messages below still need it.
  const std::string what = pendingRequest_;
  EndRequest();
  if (usable) return true;
  UIManager::Instance()->HideLoading();
  // Requests named with the prefix "save_" count as writes and get the extra hint about the
  // credential.
  const bool write = what.rfind("save_", 0) == 0;
  SetMessageLog("The server refused " + what + (write ? " (a write needs the designer credential)" : "") +
                    "; nothing more was sent.",
                true);
  Debug::LogWarning("editor: " + what + " refused by the server");
  ChainFailed();
  return false;
}

// The handler is taken out and the member cleared before the call. A handler that starts a new
// chain can then install its own successor without it being wiped afterwards, and one failure runs
// a handler at most once.
void MapToolManager::ChainFailed() {
  auto then = std::move(onChainFailed);
  onChainFailed = nullptr;
  if (then) then();
}

void MapToolManager::OnCatalogueLoadFailed() {
  // Whatever part of the catalogue arrived is not the server's catalogue: nothing may be written from it.
  catalogueLoaded_ = false;
  if (topMenu) topMenu->RefreshSaveAndPlayButtonInteractive();
  // This replaces the message that Answered or Update has just set. It must come before the button
  // changes below, because keeping a message switches the dismiss button on and the next step
  // takes it off again.
  SetMessageLog("The level catalogue could not be loaded from the server; nothing can be saved until it is.", true);
  // The message stays until a load succeeds: it holds the way to try again.
  if (ButtonDismissMessage) ButtonDismissMessage->SetActive(false);
  if (ButtonLoadAgain) ButtonLoadAgain->SetActive(true);
  // The popup can be answered much later, so the callback holds a Ref and tests it instead of
  // using a bare this.
  Ref<MapToolManager> self(this);
  PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonYesNo, "Error",
                                            "The level catalogue could not be loaded. Try again?", nullptr, [self] {
                                              if (self) self->WaitLoadData();
                                            });
}

void MapToolManager::WaitLoadData() {
  // The editor talks to the server of its own setting, which may differ from the game's.
  if (auto* nm = NetworkManager::Instance()) nm->MapToolURL = MapToolSettings::ServerURL();
  UIManager::Instance()->ShowLoading();
  // Cleared at the start of a load and set only once the map data has arrived, so between the two
  // requests the catalogue counts as not loaded and the buttons are refreshed to match.
  catalogueLoaded_ = false;
  if (topMenu) topMenu->RefreshSaveAndPlayButtonInteractive();
  // Installed before the first request goes out, so that a refusal or a loss at either step of the
  // load ends in the same handler.
  onChainFailed = [this] { OnCatalogueLoadFailed(); };
  BeginRequest("load_game");
  NetRequestLoadGameData::Request(NetCompletion<ResPacketLoadGameData>(
      this, [this](std::shared_ptr<ResPacketLoadGameData> res) { RecvGameData(std::move(res)); }));
}

void MapToolManager::RecvGameData(std::shared_ptr<ResPacketLoadGameData> res) {
  // An error page keeps the catalogue as it was rather than emptying it.
  if (!Answered(res && res->game)) return;
  MapData::ReceiveServerGameData(*res->game);
  // Starting a new pending request also restarts the clock, so the map request gets its own full
  // waiting time. It goes out only after the game data has been taken over.
  BeginRequest("load_map");
  NetRequestLoadMapData::Request(NetCompletion<ResPacketLoadMapData>(
      this, [this](std::shared_ptr<ResPacketLoadMapData> res) { RecvMapData(std::move(res)); }));
}

// Last step of the load. It marks the catalogue usable, then brings the menus back to the episode
// and level that were selected before, as far as they still exist.
void MapToolManager::RecvMapData(std::shared_ptr<ResPacketLoadMapData> res) {
  if (!Answered(res && res->map)) return;
  MapData::ReceiveServerMapData(*res->map);
  catalogueLoaded_ = true;
  // The chain is complete. Left in place, the handler would report a failed catalogue load when
  // some later request is refused or lost.
  onChainFailed = nullptr;
  // An active "load again" button means the line still shows the load failure. Any other message
  // is left alone.
  if (ButtonLoadAgain && ButtonLoadAgain->activeSelf()) DismissMessageLog();
  if (!topMenu) return;
  topMenu->ResetEpisodeList(MapData::MaxEpisode);
  // The episode index is zero-based: with MaxEpisode 10 the valid values are 0 to 9, and 10 falls
  // back to the first episode. The Korean text tells the designer that the episode does not exist
  // and that the editor moves to episode 1.
  if (CurrentSelectEpisodeIndex >= MapData::MaxEpisode) {
    UIManager::Instance()->HideLoading();
    PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonInfo, "Error",
                                              "해당 에피소드가 없어 1 에피소드로 이동합니다.", nullptr, nullptr,
                                              nullptr, true, false, true);
    CurrentSelectEpisodeIndex = CurrentSelectLevelIndex = 0;
    if (topMenu->DropDownEpisode) topMenu->DropDownEpisode->SetValueWithoutNotify(0);
  }
  if (topMenu->DropDownEpisode) topMenu->DropDownEpisode->SetValueWithoutNotify(CurrentSelectEpisodeIndex);
  // The dropdown was set silently, so its handler is called by hand here. The level is chosen
  // after it, because a level index has meaning only within an episode.
  topMenu->OnSelectDropDownEpisode(CurrentSelectEpisodeIndex);
  if (topMenu->DropDownLevel) topMenu->DropDownLevel->value(CurrentSelectLevelIndex);
  UIManager::Instance()->HideLoading();
}

// ---- Level ----------------------------------------------------------------------------------

void MapToolManager::Reset() {
  if (ObjSelectedItemInfo) ObjSelectedItemInfo->SetActive(false);
  SelectedSpriteKey.clear();
  // A rail link waiting for its second click must not survive a reset, or the next click would
  // join a cell of the board shown before to one of the new board.
  isReadyNextRail = false;
  ClearPaletteSelection();
  // The board list first: it decides the board shown, and the weights and the cells follow it.
  if (mainMenuMode) mainMenuMode->Reset();
  if (topMenu) topMenu->Reset();
  if (mainMenuCollect) mainMenuCollect->Reset();
  if (mainMenuDrop) mainMenuDrop->Reset();
  ResetCurrentBoardData();
}

// Clears only the palettes' own highlight and item. The key used for painting is
// SelectedSpriteKey, which the caller has to clear separately, as Reset does.
void MapToolManager::ClearPaletteSelection() {
  for (auto& p : palettes) {
    if (!p) continue;
    if (p->ObjSelectedObject) p->ObjSelectedObject->SetActive(false);
    p->selectedItem = nullptr;
  }
}

// Empties the level but keeps its gid, which is saved first and written back after both resets.
// The final Reset redraws menus and cells from the emptied data.
void MapToolManager::MapDataReset() {
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  const int gid = MapData::main->gid;
  MapData::main->Reset();
  MapData::main->MapToolReset();
  MapData::main->gid = gid;
  Reset();
}

// An empty text hides the line. With keep the timer is -1, so Update never fades the message and
// the dismiss button is shown. Otherwise the time grows with the byte length: 20 bytes give 4 + 2
// = 6 seconds, 100 bytes give 4 + 5 = 9.
void MapToolManager::SetMessageLog(const std::string& text, bool keep) {
  if (TextMessageLog) {
    TextMessageLog->text(text);
    TextMessageLog->color(Color::white());
  }
  if (ObjMessageLine) ObjMessageLine->SetActive(!text.empty());
  if (ButtonDismissMessage) ButtonDismissMessage->SetActive(keep);
  tweenMessageColor = Color::white();
  // The last four seconds fade; a longer message stays whole for as long as it takes to read.
  tweenMessageTime = keep ? -1.f : 4.f + std::max(2.f, 0.05f * static_cast<float>(text.size()));
}

void MapToolManager::DismissMessageLog() {
  // A negative time keeps Update from touching the line again.
  tweenMessageTime = -1;
  if (ButtonLoadAgain) ButtonLoadAgain->SetActive(false);
  if (TextMessageLog) TextMessageLog->text("");
  if (ObjMessageLine) ObjMessageLine->SetActive(false);
}

void MapToolManager::Update() {
  // Any released button ends a stroke, so the next press on the same cell is not taken for a drag.
  for (int b = 0; b < 3; ++b)
    if (Input::GetMouseButtonUp(b)) prevInputDownSlot = nullptr;
  if (tweenMessageTime >= 0) {
    if (TextMessageLog) TextMessageLog->color(tweenMessageColor);
    // Opacity is the remaining time over four, clamped: at 6 seconds left it is 1, at 2 seconds
    // 0.5. The colour computed here is put on the text in the next frame.
    tweenMessageColor.a = std::clamp(tweenMessageTime / 4.f, 0.f, 1.f);
    tweenMessageTime -= Time::deltaTime();
    // The line is hidden once, in the frame where the timer drops below zero; after that the outer
    // test no longer holds.
    if (tweenMessageTime < 0 && ObjMessageLine) ObjMessageLine->SetActive(false);
  }
  // A request of a chain that was dropped (offline, a transport failure, a refused write) never
  // completes: give up on it, take the cover down and say so.
  if (RequestPending()) {
    auto* nm = NetworkManager::InstanceOrNull();
    const bool gone = !nm || nm->PendingCount() == 0;
    const float waited = Time::unscaledTime() - pendingSince_;
    // With nothing left in the network queue, half a second since the request began is enough to
    // give up. With something still queued, RequestLostSeconds is the limit. The time counts from
    // BeginRequest, so a slow request that vanishes after three seconds is given up in the first
    // frame that sees the queue empty.
    if ((gone && waited > 0.5f) || waited > MapToolSettings::RequestLostSeconds) {
      const std::string what = pendingRequest_;
      EndRequest();
      UIManager::Instance()->HideLoading();
      SetMessageLog("No answer to " + what + ": the server refused or lost the request; nothing more was sent.", true);
      Debug::LogWarning("editor: request lost (" + what + ")");
      // Runs after the message is set, so a chain with a handler of its own can replace the
      // general text with a more exact one.
      ChainFailed();
    }
  }
}

// ---- Test play ------------------------------------------------------------------------------

void MapToolManager::InitTestGamePlay() {
  if (!MapData::main) return;
  // The level scene plays a copy of its own: nothing play changes (cells, pieces, gates, board
  // index, digging lines, moved or rotated cells) reaches the level being edited.
  testPlayOriginal = MapData::main;
  // The snapshots are taken on the edited boards themselves, before anything is cloned.
  // EndTestGamePlay writes the same five tables back from them.
  for (auto& b : testPlayOriginal->listBoardData) {
    if (!b) continue;
    b->orgSlots = b->slots;
    b->orgChips = b->chips;
    b->orgBlocks = b->blocks;
    b->orgTunnel = b->tunnel;
    b->orgRescueGingerManSize = b->rescueGinerManSize;
  }
  // Copying MapData copies only the shared pointers to the boards. The list is therefore cleared
  // and refilled with clones; otherwise play would change the very boards being edited. Null
  // entries stay as null so that board indexes mean the same in both levels.
  auto copy = std::make_shared<MapData>(*testPlayOriginal);
  copy->listBoardData.clear();
  for (auto& b : testPlayOriginal->listBoardData)
    copy->listBoardData.push_back(b ? std::make_shared<MapBoardData>(b->Clone()) : nullptr);
  MapData::main = copy;
}

// The reverse of InitTestGamePlay: makes the edited level current again, drops the copy, restores
// the snapshots, redraws, and reports the result. The redraw has to follow the restore because it
// draws from those tables.
void MapToolManager::EndTestGamePlay() {
  if (testPlayOriginal) MapData::main = testPlayOriginal;
  testPlayOriginal.reset();
  if (!MapData::main) return;
  for (auto& b : MapData::main->listBoardData) {
    // A board without a snapshot is skipped, since copying its empty tables back would wipe its
    // cells.
    if (!b || b->orgSlots.Empty()) continue;
    b->slots = b->orgSlots;
    b->chips = b->orgChips;
    b->blocks = b->orgBlocks;
    b->tunnel = b->orgTunnel;
    b->rescueGinerManSize = b->orgRescueGingerManSize;
  }
  Reset();
  std::string how = "Test play ended";
  // A test that left no result gives just "Test play ended", without score or moves.
  if (const auto& r = GameMain::lastTestPlayResult) {
    how = r->end == GameMain::TestPlayEnd::Won    ? "Test play won"
          : r->end == GameMain::TestPlayEnd::Lost ? "Test play lost"
                                                  : "Test play quit";
    how += ": score " + std::to_string(r->score) + ", " + std::to_string(r->movesLeft) +
           (r->movesLeft == 1 ? " move" : " moves") + " left";
  }
  // Cleared once used, so a later test that ends without a result does not report this one again.
  GameMain::lastTestPlayResult.reset();
  // The result stays until dismissed: the designer comes back to it after the fade of the scene.
  SetMessageLog(how + ". The level is as it was before the test.", true);
}

// ---- Tabs and layers ------------------------------------------------------------------------

void MapToolManager::OnSelectMainMenuTab(GameObject* panel, MenuType type) {
  // Choosing the panel already open changes nothing, not even SelectedMenuType, which OnSelectItem
  // may have set in the meantime. A null panel closes the current one and leaves none open.
  if (panel == currentTabPanel.get()) return;
  if (GameObject* cur = currentTabPanel.get()) cur->SetActive(false);
  if (panel) panel->SetActive(true);
  currentTabPanel = panel;
  SelectedMenuType = type;
}

// Puts rock candy level 2 under each open cell of the current board, replacing whatever level was
// there; holes are skipped. Board data and picture are written together so they stay in step.
void MapToolManager::OnPressOptionAllBackTile() {
  MapBoardData* b = CurrentBoard();
  if (!b || !HasLevel()) return;
  for (int x = 0; x < BOARD_MAX_COL; ++x)
    for (int y = 0; y < BOARD_MAX_ROW; ++y) {
      if (!b->slots.Get(x, y, false)) continue;
      b->rockCandyTile.Set(x, y, 2);
      if (MapToolSlot* s = SlotAt(x, y)) s->SetRockCandyTile(2);
    }
}

// This and the three toggles after it only show or hide pictures. The board data is untouched, so
// a hidden layer is still part of the level.
void MapToolManager::ToggleShowDirectionLayer(bool on) {
  for (auto& s : SlotsInfo)
    if (s) s->SetActiveDirectionLayer(on);
}
void MapToolManager::ToggleShowMovingLayer(bool on) {
  if (GroupMovingPoint) GroupMovingPoint->SetActive(on);
}
void MapToolManager::ToggleShowRotationLayer(bool on) {
  if (GroupRotationPoint) GroupRotationPoint->SetActive(on);
}
void MapToolManager::ToggleShowRescueBearLayer(bool on) {
  if (ObjParentRescueGingerMan) ObjParentRescueGingerMan->gameObject()->SetActive(on);
}

// ---- Palette selection ----------------------------------------------------------------------

void MapToolManager::SetSelectedImageColor(Color c) {
  if (ImageSelectedItemInfo) ImageSelectedItemInfo->color(c);
}

// Takes over the menu type even if the key has no sprite. The key is then empty, and a left click
// on a cell does nothing until a proper item is chosen. Choosing an item also drops a rail link
// that was waiting for its second click.
void MapToolManager::OnSelectItem(MenuType menuType, const std::string& spriteKey) {
  SelectedMenuType = menuType;
  isReadyNextRail = false;
  const std::string sprite = GetBlockSprite(spriteKey);
  if (!sprite.empty()) {
    SelectedSpriteKey = spriteKey;
    if (ObjSelectedItemInfo) ObjSelectedItemInfo->SetActive(true);
    if (ImageSelectedItemInfo) ImageSelectedItemInfo->sprite(sprite);
    SetSelectedImageColor(Color::white());
  } else {
    SelectedSpriteKey.clear();
    if (ObjSelectedItemInfo) ObjSelectedItemInfo->SetActive(false);
  }
}

// The name of the palette object is the key. After the common selection, an arrow from a
// "GroupDirection" group also takes the lock state of the toggle found in that group; other items
// on the Direction tab end at the checks.
void MapToolManager::OnSelectItem(MenuType menuType, GameObject* item) {
  if (!item) return;
  OnSelectItem(menuType, item->name());
  if (menuType != MenuType::Direction || SelectedSpriteKey.empty()) return;
  Transform* parent = item->transform()->parent();
  if (!parent || !StartsWith(parent->gameObject()->name(), "GroupDirection")) return;
  Toggle* lock = parent->gameObject()->GetComponentInChildren<Toggle>();
  if (!lock) return;
  if (lock->isOn()) {
    SetSelectedImageColor(Color(1, 0, 0, 1));
    // The trailing L is how the lock travels to PaintCell: "DR" becomes "DRL", and the red tint
    // shows it. The toggle is read only at selection time, so switching it later does not alter
    // the key already chosen.
    SelectedSpriteKey += "L";
  } else {
    SetSelectedImageColor(Color::white());
  }
}

// ---- Cell clicks ----------------------------------------------------------------------------

void MapToolManager::OnSelectSlot(PointerEventData& e) {
  GameObject* cell = e.pointerEnter.get();
  if (!cell) return;
  OnSelectSlotObject(cell, e.button == PointerButton::Right);
}

void MapToolManager::OnSelectSlotObject(GameObject* cell, bool secondary) {
  // Many paint actions toggle, so a second event on the same cell within one stroke would undo the
  // first. Update forgets the cell when a button is released, which lets a new click on it count.
  if (!cell || cell == prevInputDownSlot.get()) return;
  prevInputDownSlot = cell;
  const std::string& name = cell->name();
  // Cell objects are named row first: "3x7" is y = 3, x = 7. A name without exactly one 'x', or
  // with something other than numbers around it, is ignored.
  const size_t sep = name.find('x');
  if (sep == std::string::npos || name.find('x', sep + 1) != std::string::npos) return;
  int y = -1, x = -1;
  if (!ReadInt(name.substr(0, sep), y) || !ReadInt(name.substr(sep + 1), x) || x == -1 || y == -1) return;
  MapToolSlot* view = SlotAt(x, y);
  if (!view || !HasLevel()) return;
  // Clearing is handled before the test for an empty key, so the right button works with nothing
  // selected.
  if (secondary) {
    ClearCell(x, y, view);
    return;
  }
  if (SelectedSpriteKey.empty()) return;
  PaintCell(x, y, view);
}

// Takes everything off a cell in both the view and the board, while leaving the cell open or
// closed as it was. Entries kept by position, such as drop lists, rails, gates and tutorial
// points, have to be removed one by one, since they do not sit in a cell table.
void MapToolManager::ClearCell(int x, int y, MapToolSlot* view) {
  MapBoardData* b = CurrentBoard();
  if (!b) return;
  view->RemoveRescueGingerMan();
  b->SetChip(x, y, ChipType::None, 0);
  view->RemoveObs();
  b->SetBlock(x, y, IBlockType::None);
  b->param1.Set(x, y, 0);
  b->param2.Set(x, y, 0);
  b->RemoveRescueBear(x, y);
  b->tunnel.Set(x, y, 0);
  // The number is read from the view, so this has to happen before the view is reset below.
  // Removing the generator also renumbers those after it.
  if (view->isGenerator) RemoveGeneratorList(view->generatorIndex());
  if (view->isGeneratorSpecial) RemoveGeneratorSpecialList(view->generatorSpecialIndex());
  b->RemoveGeneratorDropList(BoardPosition(x, y));
  b->RemoveGeneratorSpecialDropList(BoardPosition(x, y));
  b->bringDownGoal.Set(x, y, false);
  b->bringDownGenerator.Set(x, y, false);
  b->ribbon.Set(x, y, 0);
  b->knot.Set(x, y, 0);
  b->yarn.Set(x, y, false);
  b->clothButton.Set(x, y, 0);
  b->RemoveRail(x, y);
  b->rockCandyTile.Set(x, y, 0);
  b->jellyTile.Set(x, y, false);
  b->wallsH.Set(x, y, false);
  b->wallsV.Set(x, y, false);
  // The reset view shows none of these, so they leave the data too: what the designer sees is what
  // gets saved. The cell itself stays.
  b->dropDirection.Set(x, y, DropDirection::Down);
  b->dropLock.Set(x, y, false);
  b->milkTile.Set(x, y, false);
  b->safeObsSlot.Set(x, y, false);
  // Gates and tutorial points are stored as single coordinates, with -1 meaning not placed. They
  // are cleared only if this is their cell.
  if (b->gateEnterX == x && b->gateEnterY == y) b->gateEnterX = b->gateEnterY = -1;
  if (b->gateExitX == x && b->gateExitY == y) b->gateExitX = b->gateExitY = -1;
  if (b->tutorial1X == x && b->tutorial1Y == y) b->tutorial1X = b->tutorial1Y = -1;
  if (b->tutorial2X == x && b->tutorial2Y == y) b->tutorial2X = b->tutorial2Y = -1;
  view->Reset();
  // The open or closed state is taken from the board again after the reset, so a hole stays drawn
  // as a hole.
  view->SetNull(!b->slots.Get(x, y, false));
}

// Applies the selected key to one cell, with the menu type deciding how the key is read. Many view
// setters toggle and return whether the item is now shown; the board stores that answer, so view
// and data agree after each click. Keys that carry a number are parsed here, and
// ResetCurrentBoardData builds the same keys from the stored numbers.
void MapToolManager::PaintCell(int x, int y, MapToolSlot* view) {
  MapBoardData* b = CurrentBoard();
  if (!b) return;
  const std::string& key = SelectedSpriteKey;
  const BoardPosition pos(x, y);
  switch (SelectedMenuType) {
    case MenuType::Slot:
      if (key == "SLOT") {
        view->ChangeNull();
        // A cell that has just become a hole can no longer be the place of a moving or rotation
        // point or hold rock candy, so these leave the menus' buttons and the board along with it.
        // Reopening the cell does not bring them back.
        if (view->IsNull) {
          if (auto it = dicCellMovingButton.find(PosKey(x, y)); it != dicCellMovingButton.end() && it->second)
            it->second->Deselect();
          b->RemoveMovingSlot(x, y);
          for (auto* table : {&dicCellRotationButton, &dicGridRotationButton})
            if (auto it = table->find(PosKey(x, y)); it != table->end() && it->second) it->second->Deselect();
          b->RemoveRotationSlot(x, y);
          b->rockCandyTile.Set(x, y, 0);
        }
        b->slots.Set(x, y, !view->IsNull);
      } else if (key == "B1" || key == "B2") {
        const int level = key == "B1" ? 1 : 2;
        // Choosing another level replaces the present one, choosing the same level removes it: on
        // level 1, "B2" gives 2, and "B2" again gives 0.
        if (b->rockCandyTile.Get(x, y, 0) != level) {
          view->SetRockCandyTile(level);
          b->rockCandyTile.Set(x, y, level);
        } else {
          view->RemoveRockCandyTile();
          b->rockCandyTile.Set(x, y, 0);
        }
      } else if (key == "J") {
        // The new state is worked out from the board, not the view, and then applied to both.
        const bool on = !b->jellyTile.Get(x, y, false);
        if (on) view->SetJellyTile();
        else view->RemoveJellyTile();
        b->jellyTile.Set(x, y, on);
      } else if (key == "MK") {
        const bool on = !b->milkTile.Get(x, y, false);
        if (on) view->SetMilkTile();
        else view->RemoveMilkTile();
        b->milkTile.Set(x, y, on);
      }
      break;
    case MenuType::Direction:
      if (key == "Eraser") {
        view->RemoveYarn();
        view->RemoveClothButton();
        view->RemoveKnot();
        view->RemoveRibbon();
        b->ribbon.Set(x, y, 0);
        b->knot.Set(x, y, 0);
        b->yarn.Set(x, y, false);
        b->clothButton.Set(x, y, 0);
      } else if (key == "G") {
        // The drop lists follow the state the view ends up in. The special list is cleared in
        // either case, so one cell is never left in both; the "GS" branch does the same the other
        // way round.
        if (view->SetGenerator()) {
          if (view->isGenerator) b->AddGeneratorDropList(pos);
          else b->RemoveGeneratorDropList(pos);
          b->RemoveGeneratorSpecialDropList(pos);
        }
      } else if (key == "GS") {
        if (view->SetGeneratorSpecial()) {
          if (view->isGeneratorSpecial) b->AddGeneratorSpecialDropList(pos);
          else b->RemoveGeneratorSpecialDropList(pos);
          b->RemoveGeneratorDropList(pos);
        }
      } else if (key == "GateEnter" || key == "GateExit") {
        const bool entry = key == "GateEnter";
        // References let the same code serve both gates. Each gate exists once per board, so
        // placing it elsewhere first removes the picture at the old cell; clicking the cell it is
        // already on does nothing.
        int& gx = entry ? b->gateEnterX : b->gateExitX;
        int& gy = entry ? b->gateEnterY : b->gateExitY;
        if (gx == x && gy == y) break;
        if (gx >= 0 && gy >= 0)
          if (MapToolSlot* old = SlotAt(gx, gy)) old->RemoveRoadGate();
        view->SetRoadGate(entry);
        gx = x;
        // Accepts D, one letter out of D, R, U and L, and an optional L for locked: "DR" is right,
        // "DLL" is left and locked. The length check keeps the second L apart from the direction
        // letter.
        gy = y;
      } else if (key.size() >= 2 && key[0] == 'D' && (key.size() == 2 || (key.size() == 3 && key[2] == 'L')) &&
                 std::string("DRUL").find(key[1]) != std::string::npos) {
        DropDirection d = DropDirection::Down;
        switch (key[1]) {
          case 'R': d = DropDirection::Right; break;
          case 'L': d = DropDirection::Left; break;
          case 'U': d = DropDirection::Up; break;
          default: break;
        }
        const bool locked = key.size() == 3;
        view->SetDirection(d, locked);
        b->dropDirection.Set(x, y, d);
        b->dropLock.Set(x, y, locked);
      } else if (key == "BDS") {
        if (view->SetBringDown(true)) b->bringDownGenerator.Set(x, y, view->isBringDownStart);
      } else if (key == "BDE") {
        if (view->SetBringDown(false)) b->bringDownGoal.Set(x, y, view->isBringDownEnd);
      } else if (StartsWith(key, "RBN")) {
        if (view->SetRibbon(key)) {
          // The ribbon number is the two digits after "RBN", so "RBN07" stores 7 and "RBN12"
          // stores 12. A key of any other length stores 0.
          b->ribbon.Set(x, y, key.size() == 5 ? DigitAt(key, 3) * 10 + DigitAt(key, 4) : 0);
          view->RemoveObs();
        } else {
          b->ribbon.Set(x, y, 0);
        }
      } else if (StartsWith(key, "KNOT")) {
        // The digit follows the dot at index 4: "KNOT.3" stores 3. If the view reports the knot as
        // not shown, 0 is stored. Cloth buttons use the same key layout.
        b->knot.Set(x, y, view->SetKnot(key) && key.size() == 6 ? DigitAt(key, 5) : 0);
      } else if (key == "YARN") {
        b->yarn.Set(x, y, view->SetYarn(key));
      } else if (StartsWith(key, "CBTN")) {
        b->clothButton.Set(x, y, view->SetClothButton(key) && key.size() == 6 ? DigitAt(key, 5) : 0);
      } else if (StartsWith(key, "RI") && key.size() > 2) {
        // One or two digits are allowed: "RI5" gives 5, "RI12" gives 12.
        int n = key.size() == 3 ? DigitAt(key, 2) : DigitAt(key, 2) * 10 + DigitAt(key, 3);
        b->railImage.Set(x, y, view->SetRailImage(key) ? n : 0);
      } else if (key == "Rail") {
        RailClick(x, y, view);
      } else if (StartsWith(key, "TN") && key.size() > 2) {
        b->tunnel.Set(x, y, view->SetTunnel(key) && key.size() == 3 ? DigitAt(key, 2) : 0);
      } else if (key == "Tutorial") {
        TutorialClick(x, y, view);
      } else if (key == "Safe") {
        b->safeObsSlot.Set(x, y, view->SetSafeObs());
      }
      break;
    case MenuType::Block:
      if (key == "Eraser") {
        view->SetEraseChip();
        b->SetChip(x, y, ChipType::None, 0);
      } else {
        // An obstacle whose layer number is 2 keeps its picture when a chip is placed; the picture
        // of any other is taken off first.
        if (MapData::GetBlockLayerNo(b->blocks.Get(x, y, IBlockType::None)) != 2) view->RemoveObs();
        const ChipType type = MapData::GetChipTypeFromString(key);
        const int colour = MapData::GetChipColorFromString(key);
        view->SetChip(type, colour);
        b->SetChip(x, y, type, colour);
      }
      break;
    case MenuType::Obstacle:
      // Ribbon, knot, cloth button and yarn are cleared for every key on this tab, including walls
      // and the eraser, and before the key is checked.
      view->RemoveYarn();
      view->RemoveClothButton();
      view->RemoveKnot();
      view->RemoveRibbon();
      b->ribbon.Set(x, y, 0);
      b->knot.Set(x, y, 0);
      b->clothButton.Set(x, y, 0);
      b->yarn.Set(x, y, false);
      if (key == "Eraser") {
        view->RemoveObs();
      } else if (key == "WH" || key == "WV") {
        // A second click takes the wall away again, from the picture and from the level alike.
        const bool horizontal = key == "WH";
        const bool shown = view->SetWall(horizontal);
        (horizontal ? b->wallsH : b->wallsV).Set(x, y, shown);
      } else {
        const IBlockType kind = MapData::GetBlockTypeFromString(key);
        if (kind == IBlockType::None) break;
        // Replacing an obstacle takes two clicks: the first takes the old one away.
        const bool had = static_cast<bool>(view->objObstacle);
        view->SetObs(kind);
        // The earlier state had to be read before SetObs, which may change it. Only a cell that
        // showed no obstacle gets the new kind written to the board.
        if (!had) b->SetBlock(x, y, kind);
        if (view->isNumberChocolate) b->inOrder.Set(x, y, view->numberChocolateIndex());
        // A pastry bag takes the parameters of the list shown with its item; a click on a pastry bag
        // already there gives it the list's current values.
        if (kind == IBlockType::PastryBag && view->objObstacle && b->blocks.Get(x, y, IBlockType::None) == kind) {
          // Without the obstacle menu both parameters are 0. They are written to the board and the
          // view together.
          const int turns = obsMenu ? obsMenu->Param(0) : 0, num = obsMenu ? obsMenu->Param(1) : 0;
          b->param1.Set(x, y, turns);
          b->param2.Set(x, y, num);
          view->SetPastryBagParams(turns, num);
        }
      }
      break;
    case MenuType::Collect:
      if (key == "Eraser") {
        view->RemoveRescueGingerMan();
        b->RemoveRescueBear(x, y);
      } else if (StartsWith(key, "RB") && key.size() >= 4) {
        // A figure covers its size from the cell rightwards and downwards: one that leaves the board
        // could never be rescued, and its picture would lie over the menus.
        const int w = DigitAt(key, 2), h = DigitAt(key, 3);
        // The figure extends right in x and down towards y = 0. With height 3, a click at y = 1
        // gives 1 - 3 + 1 = -1 and is refused, while y = 2 gives 0 and fits. The message counts
        // columns and rows from 1.
        if (x + w > BOARD_MAX_COL || y - h + 1 < 0) {
          SetMessageLog("A " + std::to_string(w) + " x " + std::to_string(h) + " rescue figure does not fit at column " +
                        std::to_string(x + 1) + ", row " + std::to_string(y + 1) + ": it covers " +
                        std::to_string(w) + " cells to the right and " + std::to_string(h) +
                        " down from the cell clicked.");
          break;
        }
        view->SetRescueGingerMan(key);
        b->SetRescueBear(x, y, DigitAt(key, 2), DigitAt(key, 3));
      }
      break;
    default:
      break;
  }
}

// Linking takes two clicks: the first marks the cell as rail and waits, shown by the red tint, and
// the second names the cell that comes next. isReadyNextRail and selectedRailPosition carry the
// state between the clicks.
void MapToolManager::RailClick(int x, int y, MapToolSlot* view) {
  MapBoardData* b = CurrentBoard();
  // A second click on the waiting cell cancels the link, then goes on to SetRailInfo below, whose
  // result decides whether the rail stays or is removed.
  if (isReadyNextRail && selectedRailPosition.x == x && selectedRailPosition.y == y) {
    isReadyNextRail = false;
    SetSelectedImageColor(Color::white());
  } else if (isReadyNextRail && selectedRailPosition.x >= 0 && selectedRailPosition.y >= 0) {
    // The link is stored at the first cell and points to the clicked one. The return leaves the
    // clicked cell out of waiting, so carrying the line on starts with another click on it.
    b->SetRailNextPosition(selectedRailPosition.x, selectedRailPosition.y, x, y);
    if (MapToolSlot* from = SlotAt(selectedRailPosition.x, selectedRailPosition.y)) from->SetNextRail(x, y);
    isReadyNextRail = false;
    SetSelectedImageColor(Color::white());
    return;
  }
  if (view->SetRailInfo()) {
    b->rail.Set(x, y, true);
    SetSelectedImageColor(Color(1, 0, 0, 1));
    isReadyNextRail = true;
    selectedRailPosition = BoardPosition(x, y);
  } else {
    b->RemoveRail(x, y);
  }
}

void MapToolManager::TutorialClick(int x, int y, MapToolSlot* view) {
  MapBoardData* b = CurrentBoard();
  const bool isOne = b->tutorial1X == x && b->tutorial1Y == y;
  const bool isTwo = b->tutorial2X == x && b->tutorial2Y == y;
  const bool oneFree = b->tutorial1X < 0 || b->tutorial1Y < 0;
  const bool twoFree = b->tutorial2X < 0 || b->tutorial2Y < 0;
  // A board has two tutorial points. Once both are placed, only a click on one of them does
  // anything, and this test comes before the view is changed.
  if (!oneFree && !twoFree && !isOne && !isTwo) return;
  if (view->SetTutorial()) {
    // The first free point is filled: if point 1 was removed while point 2 remains, the next new
    // cell becomes point 1 again.
    if (oneFree) b->tutorial1X = x, b->tutorial1Y = y;
    else b->tutorial2X = x, b->tutorial2Y = y;
  } else if (isOne) {
    b->tutorial1X = b->tutorial1Y = -1;
  } else {
    b->tutorial2X = b->tutorial2Y = -1;
  }
}

// ---- Rebuild --------------------------------------------------------------------------------

void MapToolManager::ResetCurrentBoardData() {
  for (auto& s : SlotsInfo)
    if (s) s->Reset();
  for (auto& [k, bt] : dicCellMovingButton)
    if (bt) bt->Deselect();
  for (auto* table : {&dicCellRotationButton, &dicGridRotationButton})
    for (auto& [k, bt] : *table)
      if (bt) bt->Deselect();
  selectedDropListGeneratorNo = selectedDropListGeneratorSpecialNo = 0;
  // Emptied before the cells are redrawn, so that AddGeneratorList and its special counterpart
  // count from 1 again and no slot is listed twice.
  listGeneratorSlot.clear();
  listGeneratorSpecialSlot.clear();
  if (generatorMenu) generatorMenu->Reset();
  if (generatorSpecialMenu) generatorSpecialMenu->Reset();
  // The children are copied into a vector first, so that destroying them cannot disturb the list
  // being walked.
  if (ObjParentRescueGingerMan)
    for (Transform* c : std::vector<Transform*>(ObjParentRescueGingerMan->children())) Destroy(c->gameObject());
  // Without a level or a board the view simply stays cleared.
  MapBoardData* b = HasLevel() ? CurrentBoard() : nullptr;
  if (!b) return;
  if (b->gateEnterX >= 0 && b->gateEnterY >= 0)
    if (MapToolSlot* s = SlotAt(b->gateEnterX, b->gateEnterY)) s->SetRoadGate(true);
  if (b->gateExitX >= 0 && b->gateExitY >= 0)
    if (MapToolSlot* s = SlotAt(b->gateExitX, b->gateExitY)) s->SetRoadGate(false);
  if (b->tutorial1X >= 0 && b->tutorial1Y >= 0)
    if (MapToolSlot* s = SlotAt(b->tutorial1X, b->tutorial1Y)) s->SetTutorial();
  if (b->tutorial2X >= 0 && b->tutorial2Y >= 0)
    if (MapToolSlot* s = SlotAt(b->tutorial2X, b->tutorial2Y)) s->SetTutorial();
  for (int x = 0; x < BOARD_MAX_COL; ++x)
    for (int y = 0; y < BOARD_MAX_ROW; ++y) {
      MapToolSlot* s = SlotAt(x, y);
      if (!s) continue;
      // A hole is drawn as a hole only; what the tables may still hold for it is not shown. The
      // rescue figure further down is outside this test and is drawn in either case.
      if (!b->slots.Get(x, y, false)) {
        s->SetNull(true);
      } else {
        s->SetNull(false);
        s->SetChip(MapData::GetChipTypeFromPower(b->powerUps.Get(x, y, Powerup::None)), b->chips.Get(x, y, 0));
        s->SetDirection(b->dropDirection.Get(x, y, DropDirection::Down), b->dropLock.Get(x, y, false));
        const IBlockType block = b->blocks.Get(x, y, IBlockType::None);
        if (block != IBlockType::None) {
          // The stored number is set before the obstacle is built, so that it is already in place
          // when SetObs runs.
          s->numberChocolateIndex(b->inOrder.Get(x, y, 0));
          s->SetObs(block);
          if (block == IBlockType::PastryBag) s->SetPastryBagParams(b->param1.Get(x, y, 0), b->param2.Get(x, y, 0));
        }
        const BoardPosition pos(x, y);
        // If a position were in both lists, the ordinary generator would win. Generator numbers
        // start at 1 and the menu takes an index from 0, hence the minus one: generator 3 is index
        // 2.
        if (b->dicGeneratorDropBlock.ContainsKey(pos)) {
          s->SetGenerator();
          if (generatorMenu) generatorMenu->RefreshFromMapData(x, y, s->generatorIndex() - 1);
        } else if (b->dicGeneratorSpecialDropBlock.ContainsKey(pos)) {
          s->SetGeneratorSpecial();
          if (generatorSpecialMenu) generatorSpecialMenu->RefreshFromMapData(x, y, s->generatorSpecialIndex() - 1);
        }
        if (b->rockCandyTile.Get(x, y, 0) > 0) s->SetRockCandyTile(b->rockCandyTile.Get(x, y, 0));
        else s->RemoveRockCandyTile();
        if (b->jellyTile.Get(x, y, false)) s->SetJellyTile();
        if (b->milkTile.Get(x, y, false)) s->SetMilkTile();
        if (b->bringDownGenerator.Get(x, y, false)) s->SetBringDown(true);
        else if (b->bringDownGoal.Get(x, y, false)) s->SetBringDown(false);
        // The link is looked up only if the rail was actually shown. Find gives null for a rail
        // without a next cell, such as the end of a line.
        if (b->rail.Get(x, y, false) && s->SetRailInfo())
          if (const BoardPosition* next = b->dicRailNextPosition.Find(pos)) s->SetNextRail(next->x, next->y);
        if (const int ri = b->railImage.Get(x, y, 0); ri > 0) s->SetRailImage("RI" + std::to_string(ri));
        // These five are taken off first, so that each setter below starts from a cell without
        // them.
        s->RemoveTunnel();
        s->RemoveRibbon();
        s->RemoveKnot();
        s->RemoveYarn();
        s->RemoveClothButton();
        if (const int v = b->tunnel.Get(x, y, 0); v > 0) s->SetTunnel("TN" + std::to_string(v));
        if (const int v = b->ribbon.Get(x, y, 0); v > 0) {
          char k[8];
          // Two digits with a leading zero, as PaintCell expects: 7 becomes "RBN07". The remainder
          // by 100 keeps the text at five characters, which fits the buffer.
          std::snprintf(k, sizeof k, "RBN%02d", v % 100);
          s->SetRibbon(k);
        }
        if (const int v = b->knot.Get(x, y, 0); v > 0) s->SetKnot("KNOT." + std::to_string(v));
        if (b->yarn.Get(x, y, false)) s->SetYarn("YARN");
        if (const int v = b->clothButton.Get(x, y, 0); v > 0) s->SetClothButton("CBTN." + std::to_string(v));
        if (b->safeObsSlot.Get(x, y, false)) s->SetSafeObs();
        if (b->wallsH.Get(x, y, false)) s->SetWall(true);
        if (b->wallsV.Get(x, y, false)) s->SetWall(false);
      }
      // The size is turned back into the palette key: width 2 and height 3 give "RB23".
      const RescueGingerManSize rs = b->rescueGinerManSize.Get(x, y, RescueGingerManSize::Null);
      if (rs != RescueGingerManSize::Null)
        s->SetRescueGingerMan("RB" + std::to_string(Utils::GetRescueGingerManSizeWidth(rs)) +
                              std::to_string(Utils::GetRescueGingerManSizeHeight(rs)));
    }
  for (auto& m : b->listMovingSlot) {
    if (!m) continue;
    MovingDirection d = MovingDirection::None;
    int dist = 0;
    // Direction and distance are derived from start and target, with x tested first, so only one
    // axis counts. y grows upwards: from (2, 5) to (2, 3) is Down by 2. Equal points give None and
    // 0.
    if (m->targetX < m->startX) d = MovingDirection::Left, dist = m->startX - m->targetX;
    else if (m->targetX > m->startX) d = MovingDirection::Right, dist = m->targetX - m->startX;
    else if (m->targetY < m->startY) d = MovingDirection::Down, dist = m->startY - m->targetY;
    else if (m->targetY > m->startY) d = MovingDirection::Up, dist = m->targetY - m->startY;
    if (auto it = dicCellMovingButton.find(PosKey(m->startX, m->startY)); it != dicCellMovingButton.end() && it->second)
      it->second->Select(d, m->width, m->height, dist);
  }
  for (auto& r : b->listRotationSlot) {
    if (!r) continue;
    // Grid and single-cell rotations have separate buttons under the same position key, so the
    // flag has to choose the table.
    auto& table = r->isGrid ? dicGridRotationButton : dicCellRotationButton;
    if (auto it = table.find(PosKey(r->centerX, r->centerY)); it != table.end() && it->second)
      it->second->Select(r->size, r->isClockwork);
  }
  // Each layer toggle is switched on again, so a layer hidden by the designer does not stay
  // switched off across a rebuild.
  for (auto& t : layerToggles)
    if (t) t->isOn(true);
}

// ---- Generators -----------------------------------------------------------------------------

int MapToolManager::AddGeneratorList(MapToolSlot* slot) {
  // Returns the new generator's 1-based number, which is what RemoveGeneratorList and
  // GetSlotFromGeneratorNo expect.
  return AddNumbered(listGeneratorSlot, generatorMenu.get(), slot);
}

void MapToolManager::RemoveGeneratorList(int number) {
  // The remaining slots are renumbered only if something was removed; until then those after the
  // gap carry numbers one too high.
  if (RemoveNumbered(listGeneratorSlot, selectedDropListGeneratorNo, generatorMenu.get(), number))
    RefreshGeneratorList();
}

void MapToolManager::RefreshGeneratorList() {
  RenumberAll(listGeneratorSlot, generatorMenu.get(), &MapToolSlot::generatorIndex);
}

int MapToolManager::AddGeneratorSpecialList(MapToolSlot* slot) {
  return AddNumbered(listGeneratorSpecialSlot, generatorSpecialMenu.get(), slot);
}

void MapToolManager::RemoveGeneratorSpecialList(int number) {
  if (RemoveNumbered(listGeneratorSpecialSlot, selectedDropListGeneratorSpecialNo, generatorSpecialMenu.get(), number))
    RefreshGeneratorSpecialList();
}

void MapToolManager::RefreshGeneratorSpecialList() {
  RenumberAll(listGeneratorSpecialSlot, generatorSpecialMenu.get(), &MapToolSlot::generatorSpecialIndex);
}

MapToolSlot* MapToolManager::GetSlotFromGeneratorNo(int number) const {
  // 0 stands for no selection and gives null like any other number out of range, so the highlight
  // code can pass the stored selection without checking it.
  if (number < 1 || number > static_cast<int>(listGeneratorSlot.size())) return nullptr;
  return listGeneratorSlot[static_cast<size_t>(number - 1)];
}

MapToolSlot* MapToolManager::GetSlotFromGeneratorSpecialNo(int number) const {
  if (number < 1 || number > static_cast<int>(listGeneratorSpecialSlot.size())) return nullptr;
  return listGeneratorSpecialSlot[static_cast<size_t>(number - 1)];
}

void MapToolManager::OnSelectGeneratorDropListToHighlight(int number) {
  // The old label goes back to orange before the new one turns red, so choosing the same generator
  // again leaves it red. Passing 0 only removes the highlight.
  if (MapToolSlot* old = GetSlotFromGeneratorNo(selectedDropListGeneratorNo))
    if (old->TextGeneratorIndex) old->TextGeneratorIndex->color(Color(252 / 255.f, 186 / 255.f, 90 / 255.f, 1));
  if (MapToolSlot* now = GetSlotFromGeneratorNo(number))
    if (now->TextGeneratorIndex) now->TextGeneratorIndex->color(Color(1, 0, 0, 1));
  selectedDropListGeneratorNo = number;
}

void MapToolManager::OnSelectGeneratorSpecialDropListToHighlight(int number) {
  // Works like the ordinary version but on the special list and its own selection. The same label
  // member of the slot is coloured in both.
  if (MapToolSlot* old = GetSlotFromGeneratorSpecialNo(selectedDropListGeneratorSpecialNo))
    if (old->TextGeneratorIndex) old->TextGeneratorIndex->color(Color(252 / 255.f, 186 / 255.f, 90 / 255.f, 1));
  if (MapToolSlot* now = GetSlotFromGeneratorSpecialNo(number))
    if (now->TextGeneratorIndex) now->TextGeneratorIndex->color(Color(1, 0, 0, 1));
  selectedDropListGeneratorSpecialNo = number;
}

// ---- Number chocolates ----------------------------------------------------------------------

int MapToolManager::FindMaxInOrder() const {
  MapBoardData* b = CurrentBoard();
  int best = 0;
  if (!b) return 0;
  for (int x = 0; x < BOARD_MAX_COL; ++x)
    for (int y = 0; y < BOARD_MAX_ROW; ++y) best = std::max(best, b->inOrder.Get(x, y, 0));
  return best;
}

int MapToolManager::AddNumberChocolateInOrder(MapToolSlot* slot) {
  MapBoardData* b = CurrentBoard();
  if (!b || !slot) return 0;
  const int x = slot->boardPosition.x, y = slot->boardPosition.y;
  // A cell that already has a number keeps it, so asking again neither uses up a number nor
  // changes the order.
  if (const int have = b->inOrder.Get(x, y, 0); have > 0) return have;
  const int n = FindMaxInOrder() + 1;
  b->inOrder.Set(x, y, n);
  return n;
}

// Keeps the numbers free of gaps: with 1, 2, 3, 4 on the board, deleting 2 turns 3 into 2 and 4
// into 3. Board and views are changed together.
void MapToolManager::DeleteNumberChocolateInOrder(MapToolSlot* slot) {
  MapBoardData* b = CurrentBoard();
  if (!b || !slot) return;
  const int x0 = slot->boardPosition.x, y0 = slot->boardPosition.y;
  const int k = b->inOrder.Get(x0, y0, 0);
  b->inOrder.Set(x0, y0, 0);
  slot->numberChocolateIndex(0);
  // The cell had no number, so there is no gap to close; its view has still been set to 0 above.
  if (k <= 0) return;
  for (int x = 0; x < BOARD_MAX_COL; ++x)
    for (int y = 0; y < BOARD_MAX_ROW; ++y) {
      const int v = b->inOrder.Get(x, y, 0);
      if (v > k) {
        b->inOrder.Set(x, y, v - 1);
        if (MapToolSlot* s = SlotAt(x, y)) s->numberChocolateIndex(v - 1);
      }
    }
}

}  // namespace zoble::maptool
