// The editor's top menu (level lists, scores, save, new episode, test play), its option panel and
// its scene root.
#include <charconv>

#include "data/GlobalSetting.h"
#include "data/Packets.h"
#include "data/PlayerDataManager.h"
#include "editor/DebugConsole.h"
#include "editor/MapTool.h"
#include "editor/MapToolSettings.h"
#include "engine/Tween.h"
#include "net/NetRequests.h"
#include "services/AppEventManager.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/SoundSFX.h"
#include "ui/UIManager.h"

namespace zoble::maptool {

using namespace zoble::engine;

namespace {

MapToolManager* M() { return MapToolManager::Instance(); }

// The whole text must be a number, or the result is 0: "120" gives 120 and "-5" gives -5, while
// "12a", " 12", "+5", an empty text and a number too big for an int all give 0.
int ReadIntOr0(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

// A level opened from a record without boards becomes a blank level (set by the model's hook while
// it builds the level; applied once the new level is the current one).
bool g_blankLevelPending = false;

// Writes the designer key into the request itself and hands the same pointer back, so a request
// can be built and signed in one expression.
template <class TReq>
std::shared_ptr<TReq> Signed(std::shared_ptr<TReq> req) {
  req->signed_key = MapToolSettings::DesignerKey();
  return req;
}

}  // namespace

// The JSON texts that describe a level: its own record first, then one per board.
// OnPressButtonSave() takes such a list before sending and ReloadAfterSave() takes another from
// what came back, and the two are compared. The requests stay unsigned here and a board is
// numbered by its place in the list, never by isNewMap, so the flags that change during a save do
// not alter the numbering. A null board is skipped but uses up its number: boards at places 0 and
// 2 get 1 and 3.
std::vector<std::string> WrittenRecords(const MapData& level) {
  std::vector<std::string> out;
  ReqPacketSaveGameData l(level);
  out.push_back(l.ToJson().dump());
  for (size_t i = 0; i < level.listBoardData.size(); ++i)
    if (const auto& b = level.listBoardData[i])
      out.push_back(ReqPacketSaveMapData(level.gid, static_cast<int>(i) + 1, static_cast<int>(level.target), *b)
                        .ToJson()
                        .dump());
  return out;
}

void MapToolMainMenu::Start() {
  if (firstOnTabMenu) firstOnTabMenu->isOn(true);
}

// ---- Top menu -------------------------------------------------------------------------------

void MapToolTopMenu::Start() {
  // Goals may share a panel, as BringDown and CollectCracker do. SetModeSubMenu() therefore hides
  // every panel before it shows one; hiding the others afterwards could hide the shared panel
  // again. A goal without an entry here gets ModeSubMenuNone.
  dicModeSubMenu[GoalTarget::BringDown] = ModeSubMenuBringDown;
  dicModeSubMenu[GoalTarget::CollectCracker] = ModeSubMenuBringDown;
  dicModeSubMenu[GoalTarget::Tansymoor] = ModeSubMenuTansymoor;
  dicModeSubMenu[GoalTarget::RescueVS] = ModeSubMenuRescueVS;
  dicModeSubMenu[GoalTarget::BonusRoulette] = ModeSubMenuBonus;
  dicModeSubMenu[GoalTarget::BonusScore] = ModeSubMenuBonus;
  dicModeSubMenu[GoalTarget::Digging] = ModeSubMenuDigging;
  InitUI();
}

void MapToolTopMenu::InitUI() {
  if (DropDownLevel) {
    DropDownLevel->ClearOptions();
    std::vector<std::string> v;
    for (int i = 1; i <= 50; ++i) v.push_back("LEVEL " + std::to_string(i));
    DropDownLevel->AddOptions(v);
  }
  if (DropDownGameMode) {
    DropDownGameMode->ClearOptions();
    // The order is bound to the values of GoalTarget: an entry's index is the goal's value plus
    // one. Reset() adds the one and OnSelectDropDownGameMode() takes it off, so a name put in the
    // middle would shift the goals after it.
    DropDownGameMode->AddOptions({"NotAssign", "Score", "BringDown", "Tansymoor", "RescueVS", "RescueMouse",
                                  "RescueGingerMan", "BonusRoulette", "BonusScore", "Jelly", "Digging",
                                  "CollectCracker"});
  }
  if (DropDownMoveCount) {
    DropDownMoveCount->ClearOptions();
    std::vector<std::string> v;
    // Entry 0 stands for one move, so a level with 20 moves is shown by index 19. Reset() and
    // OnSelectDropDownMoveCount() both count on this.
    for (int i = 1; i <= 50; ++i) v.push_back(std::to_string(i) + " MOVE");
    DropDownMoveCount->AddOptions(v);
  }
  for (auto& o : ObjCollectInfos)
    if (o) o->SetActive(false);
  if (TextEditorLogPrev) TextEditorLogPrev->text("");
  if (TextEditorLogLast) TextEditorLogLast->text("");
  RefreshSaveAndPlayButtonInteractive();
}

// Each label carries the range of levels in the episode: the second one reads "2 (46~90)". The
// first episode is selected without notifying, so this fills the lists but opens no level.
void MapToolTopMenu::ResetEpisodeList(int count) {
  if (DropDownEpisode) {
    DropDownEpisode->ClearOptions();
    std::vector<std::string> v;
    for (int i = 1; i <= count; ++i)
      v.push_back(std::to_string(i) + " (" + std::to_string(45 * (i - 1) + 1) + "~" + std::to_string(45 * i) + ")");
    DropDownEpisode->AddOptions(v);
    DropDownEpisode->SetValueWithoutNotify(0);
  }
  ResetLevelList(0, 1);
}

void MapToolTopMenu::ResetLevelList(int, int firstLevel) {
  if (DropDownLevel) {
    DropDownLevel->ClearOptions();
    std::vector<std::string> v;
    for (int i = 0; i < MapData::LEVEL_NORMAL_COUNT_PER_EPISODE; ++i) {
      const int gid = firstLevel + i;
      std::string t = "LEVEL " + std::to_string(gid);
      auto it = MapData::dicServerGameData.find(gid);
      // The X marks a level whose server record has game_mode -1. A level with no record at all
      // gets no mark. ReloadAfterSave() cuts the mark off again once the level is saved.
      if (it != MapData::dicServerGameData.end() && it->second.game_mode == -1) t += " X";
      v.push_back(t);
    }
    DropDownLevel->AddOptions(v);
  }
  // The new list has not opened a level yet, so the one in memory gives up its number until
  // ChangeLevel() sets one. The buttons are refreshed after this because their state is worked out
  // from MapData::main.
  if (MapData::main) MapData::main->gid = 0;
  RefreshSaveAndPlayButtonInteractive();
}

void MapToolTopMenu::OnSelectDropDownEpisode(int e) {
  // The episode index counts from 0: index 2 starts at level 45 * 2 + 1 = 91.
  ResetLevelList(e, 45 * e + 1);
  // Opens the episode's first level directly, and the dropdown is then put on entry 0 without
  // notifying, so the level is not opened a second time. OnSelectDropDownLevel() reads the episode
  // from DropDownEpisode, which must already hold the new value here.
  OnSelectDropDownLevel(0);
  if (DropDownLevel) {
    DropDownLevel->SetValueWithoutNotify(0);
    DropDownLevel->RefreshShownValue();
  }
}

void MapToolTopMenu::OnSelectDropDownLevel(int k) {
  const int episode = DropDownEpisode ? DropDownEpisode->value() : 0;
  // Both indices count from 0: entry 4 of episode index 1 is level 4 + 45 + 1 = 50.
  // ResetLevelList() has to number its entries the same way, or the label and the opened level
  // would differ.
  ChangeLevel(k + 45 * episode + 1);
}

void MapToolTopMenu::OnPressButtonPrevLevel() {
  if (DropDownLevel) DropDownLevel->value(DropDownLevel->value() - 1);
}

void MapToolTopMenu::OnPressButtonNextLevel() {
  if (DropDownLevel) DropDownLevel->value(DropDownLevel->value() + 1);
}

// Opens a level and brings the editor in line with it. The model comes first, then the manager,
// then the board list of the goals that have one, and the menu's own controls last, since each
// later step reads MapData::main as the earlier ones left it.
void MapToolTopMenu::ChangeLevel(int gid) {
  // Cleared before the level is built, because building it can set the flag through the
  // mapDataReset hook. A flag left over from an earlier level would blank this one.
  g_blankLevelPending = false;
  auto level = std::make_shared<MapData>(gid);
  MapData::main = level;
  if (g_blankLevelPending || level->listBoardData.empty()) {
    g_blankLevelPending = false;
    level->Reset();
    level->MapToolReset();
  }
  // Set again after the resets above, so the level bears the requested number whatever they left
  // in it.
  level->gid = gid;
  auto* m = M();
  m->ChangeLevel();
  if (MapToolMainMenuMode* mode = m->mainMenuMode) {
    if (level->target == GoalTarget::Tansymoor) mode->ResetSubLevelList(level->SubMapCount(), false);
    if (level->target == GoalTarget::Digging) {
      mode->ResetSubLevelList(level->SubMapCount(), true);
      mode->SetDiggingDirection(level->diggingScrollDirection);
    }
  }
  Reset();
  RefreshCollect();
  RefreshSaveAndPlayButtonInteractive();
}

// Copies the level's values into the controls. The setters without notify keep the change handlers
// from running, which would write the same values back into the level while it is only being
// shown.
void MapToolTopMenu::Reset() {
  if (!MapData::main) return;
  const MapData& l = *MapData::main;
  if (DropDownGameMode) DropDownGameMode->SetValueWithoutNotify(static_cast<int>(l.target) + 1);
  if (DropDownMoveCount) DropDownMoveCount->SetValueWithoutNotify(l.moveCount - 1);
  for (int i = 0; i < 3; ++i)
    if (InputTextScore[i]) InputTextScore[i]->SetTextWithoutNotify(std::to_string(l.scorePoint[i]));
  SetModeSubMenu();
}

void MapToolTopMenu::RefreshCollect() {
  if (!MapData::main) return;
  for (int i = 0; i < MapData::MaxCollect; ++i) {
    const MapDataCollectBlock& g = MapData::main->collectBlocks[i];
    GameObject* o = ObjCollectInfos[i].get();
    if (!o) continue;
    // A slot with count 0 is hidden without a sprite lookup. A block type for which the manager
    // has no sprite is hidden too, even if its count is not 0.
    const std::string sprite = g.count == 0 ? std::string() : M()->GetBlockSprite(g.blockType);
    if (sprite.empty()) {
      o->SetActive(false);
      continue;
    }
    o->SetActive(true);
    if (ImageCollectBlock[i]) ImageCollectBlock[i]->sprite(sprite);
    if (TextCollectCount[i]) TextCollectCount[i]->text(std::to_string(g.count));
  }
}

// Save needs both the server's catalogue and a level with a goal, test play needs only the level,
// and a new episode needs only the catalogue. Call this after any change to the level, its goal or
// the catalogue. The option menu's copy and paste buttons follow from the same state and are
// refreshed along with these.
void MapToolTopMenu::RefreshSaveAndPlayButtonInteractive() {
  const bool loaded = M()->CatalogueLoaded();
  // The order matters: MapData::main is read only after HasLevel() has said yes.
  const bool usable = MapToolManager::HasLevel() && MapData::main->target != GoalTarget::NotAssign;
  for (Button* b : {ButtonSave.get(), ButtonSaveMobile.get()})
    if (b) b->interactable(usable && loaded);
  if (ButtonPlay) ButtonPlay->interactable(usable);
  if (ButtonNewEpisode) ButtonNewEpisode->interactable(loaded);
  if (MapToolOptionMenu* o = M()->optionMenu) o->RefreshButtons();
}

void MapToolTopMenu::SetModeSubMenu() {
  for (auto& [goal, menu] : dicModeSubMenu)
    if (menu) menu->SetActive(false);
  bool shown = false;
  if (MapData::main) {
    auto it = dicModeSubMenu.find(MapData::main->target);
    if (it != dicModeSubMenu.end() && it->second) {
      it->second->SetActive(true);
      shown = true;
    }
  }
  // The fallback panel also appears when the goal has an entry whose panel is not set.
  if (ModeSubMenuNone) ModeSubMenuNone->SetActive(!shown);
}

void MapToolTopMenu::OnSelectDropDownGameMode(int p) {
  if (!MapToolManager::HasLevel()) return;
  MapData& l = *MapData::main;
  l.target = static_cast<GoalTarget>(p - 1);
  SetModeSubMenu();
  // A goal with boards of its own lists the level's boards; the list starts at the first board.
  if (l.target == GoalTarget::Tansymoor || l.target == GoalTarget::Digging)
    if (MapToolMainMenuMode* mode = M()->mainMenuMode) {
      // ResetSubLevelList() can move the level to another board, so the index is noted before the
      // call. Only if it moved are the current board and the drop menu brought up to date.
      const int was = l.currentBoardDataIndex;
      mode->ResetSubLevelList(l.SubMapCount(), l.target == GoalTarget::Digging);
      if (was != l.currentBoardDataIndex) {
        M()->ResetCurrentBoardData();
        if (M()->mainMenuDrop) M()->mainMenuDrop->Refresh();
      }
    }
  RefreshSaveAndPlayButtonInteractive();
}

void MapToolTopMenu::OnSelectDropDownMoveCount(int p) {
  if (!MapToolManager::HasLevel()) return;
  // Both counts are set together, so the original count stays equal to the one chosen here.
  MapData::main->moveCount = MapData::main->orgMoveCount = p + 1;
}

void MapToolTopMenu::OnValueChangedInputScore(int i) {
  if (!MapToolManager::HasLevel() || i < 0 || i > 2 || !InputTextScore[i]) return;
  const std::string& t = InputTextScore[i]->text();
  // An emptied field leaves the old score in place, so clearing it to type a new number does not
  // write a 0. Text that is not a whole number does write 0, through ReadIntOr0().
  if (t.empty()) return;
  MapData::main->scorePoint[i] = ReadIntOr0(t);
}

void MapToolTopMenu::ToggleScoreDetailPanel(bool on) {
  if (ObjScorePanel) ObjScorePanel->SetActive(on);
}

// ---- Save -----------------------------------------------------------------------------------

void MapToolTopMenu::OnPressButtonSaveMobile() {
  // The answer comes later, when this menu may be gone. The callback therefore holds a Ref and
  // tests it instead of using this.
  Ref<MapToolTopMenu> self(this);
  PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonYesNo, "Save", "[Mobile] Save ?", nullptr,
                                            [self] {
                                              if (self) self->OnPopupSaveYes();
                                            });
}

// Starts the save chain: the level record, a clear of the stored boards if needed, the boards one
// by one, then a reload that checks the result. Each step is sent from the reply to the one before
// it. The steps share clearAllMap, savingGid_, shownAtSave_ and reqSaveMapIndex, so a second save
// must not start while a request is pending.
void MapToolTopMenu::OnPressButtonSave() {
  if (!M()->CatalogueLoaded() || !MapToolManager::HasLevel() || MapData::main->target == GoalTarget::NotAssign || M()->RequestPending()) return;
  MapData& l = *MapData::main;
  auto* m = M();
  UIManager::Instance()->ShowLoading();
  // Only Tansymoor and Digging levels are saved with several boards. This has to come before the
  // comparison below, which depends on how many boards are left.
  if (l.SubMapCount() > 1 && l.target != GoalTarget::Tansymoor && l.target != GoalTarget::Digging) l.SetCurrentOneMap();
  // The server appends a new board after the level's last stored one, whatever its place on screen: a
  // board list that is not the stored one with new boards at its end (one kept by itself, boards
  // removed, a board added after a removal) is written anew in the order shown.
  clearAllMap = l.SubMapCount() < l.receivedServerMapCount;
  // One board flagged as new is enough to have the whole list rewritten. With three boards stored
  // and two left, the count above decides it; with two stored and a third just added, the new
  // board's flag does.
  for (auto& b : l.listBoardData)
    if (b && b->isNewMap) clearAllMap = true;
  // After a clear the server has no stored board to update, so every board is marked new and
  // SaveNextMap() sends it with id 0.
  if (clearAllMap)
    for (auto& b : l.listBoardData)
      if (b) b->isNewMap = true;
  // The number and the records are noted before the first request and after the board list is
  // final. They are what the reload asks for and what its result is measured against.
  savingGid_ = l.gid;
  shownAtSave_ = WrittenRecords(l);
  if (m->mainMenuMode) m->mainMenuMode->ResetSubLevelList(l.SubMapCount(), l.target == GoalTarget::Digging);
  SendSaveGame();
}

void MapToolTopMenu::SendSaveGame() {
  auto req = Signed(std::make_shared<ReqPacketSaveGameData>(*MapData::main));
  // A level the server does not have yet is sent as "IN", one it already has as "UP".
  // ReloadAfterSave() clears isNewLevel, so the next save of the same level is an "UP".
  req->type = MapData::main->isNewLevel ? "IN" : "UP";
  reqSaveMapIndex = 0;
  M()->BeginRequest("save_game");
  Ref<MapToolTopMenu> self(this);
  NetRequestSaveGameData::Request(req, NetCompletion<ResPacketSaveGameData>(this, [self](auto res) {
                                    // Answered() is asked before self is tested, so the manager
                                    // hears of the reply even if this menu is gone. If it returns
                                    // false the chain ends here and no board is sent.
                                    if (!M()->Answered(res != nullptr) || !self) return;
                                    if (self->clearAllMap) {
                                      M()->BeginRequest("save_map (clear)");
                                      // The clear must be answered before the first board goes
                                      // out, or it could remove boards that were just written.
                                      NetRequestSaveMapData::RequestClearAllMap(
                                          Signed(std::make_shared<ReqPacketClearAllMapData>(self->savingGid_)),
                                          NetCompletion<ResPacketSaveMapData>(self.get(), [self](auto res) {
                                            if (M()->Answered(res != nullptr) && self) self->SaveNextMap();
                                          }));
                                    } else {
                                      self->SaveNextMap();
                                    }
                                  }));
}

// Sends one board and calls itself again from the reply, so the boards reach the server one at a
// time and in list order. The index moves on only after a good answer; once it reaches the board
// count, the reload begins.
void MapToolTopMenu::SaveNextMap() {
  MapData& l = *MapData::main;
  if (reqSaveMapIndex >= l.SubMapCount()) {
    ReloadAfterSave();
    return;
  }
  auto& board = l.listBoardData[static_cast<size_t>(reqSaveMapIndex)];
  // Id 0 has the server append the board; otherwise the id is the board's place counted from 1, so
  // index 2 updates board 3.
  const int mid = board->isNewMap ? 0 : reqSaveMapIndex + 1;
  auto req = Signed(std::make_shared<ReqPacketSaveMapData>(l.gid, mid, static_cast<int>(l.target), *board));
  board->isNewMap = false;
  M()->BeginRequest("save_map");
  Ref<MapToolTopMenu> self(this);
  NetRequestSaveMapData::Request(req, NetCompletion<ResPacketSaveMapData>(this, [self](auto res) {
                                   if (!M()->Answered(res != nullptr) || !self) return;
                                   self->reqSaveMapIndex += 1;
                                   self->SaveNextMap();
                                 }));
}

// Reads the level back in two requests, game data first and boards second, and refreshes the local
// copies of the server's records. Unlike the save steps it calls EndRequest() and not Answered(),
// because it reports a failed reply with its own message and hides the loading screen itself.
void MapToolTopMenu::ReloadAfterSave() {
  const int gid = savingGid_;
  M()->BeginRequest("load_game (reload)");
  Ref<MapToolTopMenu> self(this);
  NetRequestLoadGameData::Request(gid, NetCompletion<ResPacketLoadGameData>(this, [self, gid](auto res) {
    M()->EndRequest();
    if (!self || !MapData::main) return;
    // Set before the reply is looked at: the save itself has been answered by now, so the level
    // counts as stored even if reading it back fails.
    MapData::main->isNewLevel = false;
    if (!res || !res->game || res->game->empty()) {
      UIManager::Instance()->HideLoading();
      PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", "Reload game data error (Network)");
      return;
    }
    // A level saved for the first time may have no entry yet. One is added from the reply, so that
    // map_count below is read from a real record.
    if (!MapData::dicServerGameData.count(gid)) MapData::dicServerGameData[gid] = res->game->front();
    MapData::UpdateServerGameData(gid, *res->game);
    // The next save compares its board count with this number to find out whether boards were
    // removed.
    MapData::main->receivedServerMapCount = MapData::dicServerGameData[gid].map_count;
    M()->BeginRequest("load_map (reload)");
    NetRequestLoadMapData::Request(gid, NetCompletion<ResPacketLoadMapData>(self.get(), [self, gid](auto res2) {
      M()->EndRequest();
      if (!self) return;
      UIManager::Instance()->HideLoading();
      if (!res2 || !res2->map || res2->map->empty()) {
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error",
                                                  "Reload map data error (Network)");
        return;
      }
      MapData::UpdateServerMapData(gid, *res2->map);
      // What the server now holds, read back as a fresh load reads it, must be what was shown.
      const MapData stored(gid);
      // The lists are compared in order and length, so a missing, extra or misplaced board counts
      // as a failure just like a changed value. The X mark then stays and no success message is
      // logged.
      if (WrittenRecords(stored) != self->shownAtSave_) {
        const std::string why = "Save of level " + std::to_string(gid) +
                                " failed: the server holds it otherwise than shown. Save again.";
        M()->SetMessageLog(why, true);
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", why);
        return;
      }
      if (Dropdown* d = self->DropDownLevel.get()) {
        const int v = d->value();
        if (v >= 0 && v < static_cast<int>(d->options.size())) {
          std::string& t = d->options[static_cast<size_t>(v)].text;
          // Cuts the blank and the X: "LEVEL 12 X" becomes "LEVEL 12". An unmarked label ends in a
          // digit and is left alone.
          if (t.size() >= 2 && t.back() == 'X') t.resize(t.size() - 2);
          d->RefreshShownValue();
        }
      }
      M()->SetMessageLog("MapData Saved");
    }));
  }));
}

// ---- New episode ----------------------------------------------------------------------------

void MapToolTopMenu::OnPressButtonNewEpisode() {
  if (!M()->CatalogueLoaded()) return;
  Ref<MapToolTopMenu> self(this);
  PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonYesNo, "Really?", "Makes 45Level. Proces ?", nullptr,
                                            [self] {
                                              if (self) self->OnPressNewEpisodeYes();
                                            });
}

void MapToolTopMenu::OnPressNewEpisodeYes() {
  // Without the server's catalogue the episode count is not known: the new levels would overwrite
  // existing ones.
  if (M()->RequestPending() || !M()->CatalogueLoaded() || MapData::MaxEpisode <= 0) return;
  UIManager::Instance()->ShowLoading();
  auto* m = M();
  m->CurrentSelectEpisodeIndex = m->CurrentSelectLevelIndex = 0;
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  // The blank preset the new boards are written from is no level of the catalogue: it is never shown
  // (or saved) under a real level's number, and a chain that stops shows the catalogue as the server
  // has it.
  MapData::main->gid = 0;
  m->MapDataReset();
  // Dropped again at the end of NewEpisodeNextMap(), so that a later chain which fails does not
  // run this one's handler. It looks the manager up when called and tests it, as the manager may
  // be gone by then.
  m->onChainFailed = [] {
    if (auto* mm = MapToolManager::Current()) mm->WaitLoadData();
  };
  // Two passes follow: NewEpisodeNextLevel() creates all the level records, then
  // NewEpisodeNextMap() gives each of them one board. Each pass has its own index.
  newEpisodeSubLevelIndex = newEpisodeSubMapIndex = 0;
  NewEpisodeNextLevel();
}

void MapToolTopMenu::NewEpisodeNextLevel() {
  if (newEpisodeSubLevelIndex >= MapData::LEVEL_NORMAL_COUNT_PER_EPISODE) {
    NewEpisodeNextMap();
    return;
  }
  MapData level;
  // New levels are numbered on from the last known episode: with MaxEpisode 3 the first is 0 + 45
  // * 3 + 1 = 136. MaxEpisode must not change until both passes are done, since the second works
  // out the same numbers again.
  level.gid = newEpisodeSubLevelIndex + 45 * MapData::MaxEpisode + 1;
  level.target = GoalTarget::NotAssign;
  auto req = Signed(std::make_shared<ReqPacketSaveGameData>(level));
  req->type = "IN";
  M()->BeginRequest("save_game (new episode)");
  Ref<MapToolTopMenu> self(this);
  NetRequestSaveGameData::Request(req, NetCompletion<ResPacketSaveGameData>(this, [self](auto res) {
                                    if (!M()->Answered(res != nullptr) || !self) return;
                                    self->newEpisodeSubLevelIndex += 1;
                                    self->NewEpisodeNextLevel();
                                  }));
}

void MapToolTopMenu::NewEpisodeNextMap() {
  if (newEpisodeSubMapIndex >= MapData::LEVEL_NORMAL_COUNT_PER_EPISODE) {
    // The catalogue is loaded again only here, after the last board, so the new episode is listed
    // with all its levels and boards in place.
    UIManager::Instance()->HideLoading();
    M()->onChainFailed = nullptr;
    M()->WaitLoadData();
    return;
  }
  const int gid = newEpisodeSubMapIndex + 45 * MapData::MaxEpisode + 1;
  // Every new level gets the same board, the first one of the blank preset that
  // OnPressNewEpisodeYes() prepared. Id 0 makes it a new board. The preset must have at least one
  // board.
  auto req = Signed(std::make_shared<ReqPacketSaveMapData>(gid, 0, -1, *MapData::main->listBoardData.front()));
  M()->BeginRequest("save_map (new episode)");
  Ref<MapToolTopMenu> self(this);
  NetRequestSaveMapData::Request(req, NetCompletion<ResPacketSaveMapData>(this, [self](auto res) {
                                   if (!M()->Answered(res != nullptr) || !self) return;
                                   self->newEpisodeSubMapIndex += 1;
                                   self->NewEpisodeNextMap();
                                 }));
}

// ---- Test play ------------------------------------------------------------------------------

bool MapToolTopMenu::CheckTestPlay() {
  // Only Tansymoor levels are tested. Each of their boards needs at least one cell with a
  // rockCandyTile value above 0 in layer 0, and the first board without one stops the play with a
  // message.
  if (MapData::main->target != GoalTarget::Tansymoor) return true;
  for (auto& b : MapData::main->listBoardData) {
    bool any = false;
    for (int x = 0; x < b->width && !any; ++x)
      for (int y = 0; y < b->height && !any; ++y) any = b->rockCandyTile.Get(x, y, 0) > 0;
    if (!any) {
      PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", "0 BackTile");
      return false;
    }
  }
  return true;
}

void MapToolTopMenu::OnPressButtonGamePlay() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  if (!MapToolManager::HasLevel() || MapData::main->target == GoalTarget::NotAssign || M()->RequestPending()) return;
  if (!CheckTestPlay()) return;
  // Comes after all the checks, so a refused play changes nothing in the editor. OnSceneShow()
  // calls the matching EndTestGamePlay() when the editor is shown again.
  M()->InitTestGamePlay();
  SceneControlManager::Instance()->LoadScene(SceneType::Game, SceneChangeEffect::Color, Color(0, 0, 0, 0));
}

// ---- Option menu ----------------------------------------------------------------------------

void MapToolOptionMenu::Start() {
  // On a 4:3 screen or a tablet the panel starts slid away, its toggle off.
  const bool roomy = (Screen::width() > 0 && static_cast<float>(Screen::height()) / Screen::width() == 0.75f) ||
                     PlayerDataManager::Instance()->IsIPad;
  // 34 is also where OnPressShowButton() slides the panel when switched off; the two values must
  // agree, or the first toggle would start from the wrong place.
  if (roomy && ViewPanel) {
    Vector3 p = ViewPanel->localPosition();
    p.x = 34;
    ViewPanel->localPosition(p);
  }
  // Set without notifying, so that no slide runs while the scene starts.
  if (ToggleShowButton) ToggleShowButton->SetIsOnWithoutNotify(!roomy);
  if (TextBuildNumber) TextBuildNumber->text(BuildNumber::GetVersionLabel());
  RefreshButtons();
  auto* m = M();
  if (m->topMenu) {
    m->CurrentSelectEpisodeIndex = m->topMenu->DropDownEpisode ? m->topMenu->DropDownEpisode->value() : 0;
    m->CurrentSelectLevelIndex = m->topMenu->DropDownLevel ? m->topMenu->DropDownLevel->value() : 0;
  }
  // With 0 episodes known, OnPressNewEpisodeYes() refuses to run until a loaded catalogue has
  // given the real count.
  MapData::MaxEpisode = 0;
  m->WaitLoadData();
}

void MapToolOptionMenu::OnPressShowButton(bool on) {
  if (ViewPanel) DOLocalMoveX(ViewPanel.get(), on ? -159.f : 34.f, 0.5f);
}

void MapToolOptionMenu::RefreshButtons() {
  const bool loaded = M()->CatalogueLoaded();
  if (ButtonLevelCopy) ButtonLevelCopy->interactable(loaded && MapToolManager::HasLevel());
  if (ButtonLevelPaste) ButtonLevelPaste->interactable(loaded && MapToolManager::HasLevel() && clipBoardCopyLevel > 0);
}

void MapToolOptionMenu::OnPressLevelCopy() {
  if (!M()->CatalogueLoaded() || !MapToolManager::HasLevel()) return;
  // Only the level's number is kept, not its contents, and 0 or less means that nothing was
  // copied. The paste button depends on it, hence the refresh.
  clipBoardCopyLevel = MapData::main->gid;
  RefreshButtons();
  M()->SetMessageLog(std::to_string(clipBoardCopyLevel) + " 레벨을 클립보드에 복사하였습니다.");
}

void MapToolOptionMenu::OnPressLevelPaste() {
  if (!M()->CatalogueLoaded() || !MapToolManager::HasLevel() || clipBoardCopyLevel <= 0) return;
  // The level to write into comes first, the one to read from second.
  MapData::CopyAndPasteGameData(MapData::main->gid, clipBoardCopyLevel);
  M()->SetMessageLog(std::to_string(clipBoardCopyLevel) + " 레벨의 맵을 현재 맵에 복사하였습니다.");
}

// ---- Scene root -----------------------------------------------------------------------------

void SceneMapTool::Awake() {
  SceneClass::Awake();
  DontDestroyAtSceneChange = true;
  MapToolManager::IsMapTool = true;
  AppEventManager::isLevelEditor = [] { return MapToolManager::IsMapTool; };
  // The hooks let the data model call into the editor without including it. The lambdas capture
  // nothing and look up the manager or scene each time, so they hold no pointer that could go
  // stale.
  auto& hooks = MapData::hooks;
  hooks.isEditorScene = [] {
    auto* scm = SceneControlManager::Instance();
    return scm && scm->CurrentSceneType == SceneType::MapTool;
  };
  hooks.mapDataReset = [] { g_blankLevelPending = true; };
  hooks.changeLevel = [](int gid) {
    if (auto* m = MapToolManager::Current(); m && m->topMenu) m->topMenu->ChangeLevel(gid);
  };
  hooks.openAlarm = [](const std::string& title, const std::string& message) {
    PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, title, message);
  };
}

void SceneMapTool::Start() {
  SceneControlManager::Instance()->SetFirstMapToolSet(this);
  if (MapToolManager* m = MapToolManager::Current(); m && m->debugConsole) m->debugConsole->StartConsole();
  UIManager::Instance()->HideCoinCurrentMenuLayer();
  if (auto* m = MapToolManager::Instance(); m->topMenu) m->topMenu->RefreshSaveAndPlayButtonInteractive();
  UIManager::Instance()->HideLoading();
}

Routine SceneMapTool::OnSceneShow() {
  // Back from a test play: the edited level comes back as it was before the play.
  auto* scm = SceneControlManager::Instance();
  // Only a return from the game scene ends a test play; when the editor is shown after another
  // scene there is none to end.
  if (scm && scm->OldSceneType == SceneType::Game) MapToolManager::Instance()->EndTestGamePlay();
  // The co_await is also what makes this function a coroutine; without it a Routine would have to
  // be returned by hand.
  co_await NextFrame();
}

}  // namespace zoble::maptool
