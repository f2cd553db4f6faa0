#pragma once
// The level editor: its central component `MapToolManager` (catalogue load, level change, cell
// editing, generator numbering, moving and rotating areas, message line, test play), the per-cell
// view `MapToolSlot`, the top menu, the option menu, the palettes and the level-wide menus.
// The scene builder in src/content/editor makes the objects and binds their handlers.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "foundation/MonoSingleton.h"
#include "leveldata/LevelTypes.h"
#include "leveldata/MapData.h"
#include "ui/SceneClass.h"

namespace zoble::maptool {

class MapToolManager;
class MapToolTopMenu;
class MapToolOptionMenu;
class MapToolGeneratorMenu;
class MapToolGeneratorSpecialMenu;
class MapToolMainMenuCollect;
class MapToolMainMenuDrop;
class MapToolMainMenuMode;
class MapToolMainMenuSlotSubMenuMoving;
class MapToolMainMenuSlotSubMenuRotation;
class MapToolSelectObject;
class DebugConsole;

/// A level as its save writes it: the level record, then each board record with its map number.
std::vector<std::string> WrittenRecords(const MapData& level);

/// The editor's tab bar.
class MapToolMainMenu : public engine::Component {
 public:
  enum class MenuType { Drop = 0, Slot = 1, Direction = 2, Block = 3, Obstacle = 4, Mode = 5, Collect = 6 };
  MenuType CurrentMenuType = MenuType::Slot;
  engine::Ref<engine::Toggle> firstOnTabMenu;

 protected:
  void Start() override;
};
using MenuType = MapToolMainMenu::MenuType;

/// Directions of a moving area.
enum class MovingDirection { None = -1, Right = 0, Up = 1, Left = 2, Down = 3 };

/// The view of one board cell: one picture per layer under the cell's object.
class MapToolSlot {
 public:
  MapToolSlot(BoardPosition pos, engine::GameObject* cell, MapToolManager* manager);

  BoardPosition boardPosition;
  engine::Ref<engine::GameObject> objParent;
  std::array<const char*, 6> chipColors = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
  int chipID = -1;
  ChipType chipType = ChipType::None;
  IBlockType iBlockType = IBlockType::None;
  DropDirection dropDirection = DropDirection::Down;
  bool isDropLock = false;
  bool isBringDownEnd = false, isBringDownStart = false, isGenerator = false, isGeneratorSpecial = false,
       isNumberChocolate = false, IsNull = false, isRail = false;
  int obsLayerNo = 0;
  int railNextX = -1, railNextY = -1;

  // Layer pictures (none when the layer is empty).
  engine::Ref<engine::GameObject> objBackTile, objBringDownStartOrEnd, objChip, objClothButton, objDropDirection,
      objGenerator, objJellyTile, objKnot, objMilkTile, objObstacle, objRailImage, objRailInfo, objRailNextPosition,
      objRescueGingerMan, objRibbon, objRoadEnterOrExit, objSafeObs, objTunnel, objTutorial, objYarn, objWallH,
      objWallV;
  engine::Ref<engine::Text> TextGeneratorIndex, TextNumberChocolateIndex, TextPastryBagParams;

  int generatorIndex() const { return generatorIndex_; }
  void generatorIndex(int v);
  int generatorSpecialIndex() const { return generatorSpecialIndex_; }
  void generatorSpecialIndex(int v);
  int numberChocolateIndex() const { return numberChocolateIndex_; }
  void numberChocolateIndex(int v);

  void Reset();
  void SetNull(bool null);
  void ChangeNull() { SetNull(!IsNull); }
  void RemoveAllObject();
  void SetChip(ChipType type, int colour);
  void SetEraseChip();
  void NewSetChip();
  void SetObs(IBlockType kind);
  void RemoveObs();
  void RemoveRibbon();
  void RemoveKnot();
  void RemoveYarn();
  void RemoveClothButton();
  void RemoveJellyTile() { Drop(objJellyTile); }
  void RemoveMilkTile() { Drop(objMilkTile); }
  void RemoveTunnel() { Drop(objTunnel); }
  void RemoveRockCandyTile();
  void RemoveRoadGate() { Drop(objRoadEnterOrExit); }
  void RemoveRescueGingerMan() { Drop(objRescueGingerMan); }
  bool SetTunnel(const std::string& key) { return ToggleLayer(objTunnel, key); }
  bool SetRibbon(const std::string& key) { return ToggleLayer(objRibbon, key); }
  bool SetYarn(const std::string& key) { return ToggleLayer(objYarn, key); }
  bool SetKnot(const std::string& key);
  bool SetClothButton(const std::string& key);
  bool SetRailImage(const std::string& key);
  bool SetTutorial();
  bool SetSafeObs();
  void SetJellyTile();
  void SetMilkTile();
  void SetRockCandyTile(int level);
  /// Toggles the wall picture of that orientation; true when it is shown afterwards.
  bool SetWall(bool horizontal);
  void RemoveWall(bool horizontal) { Drop(horizontal ? objWallH : objWallV); }
  void SetDirection(DropDirection direction, bool locked);
  bool SetGenerator();
  bool SetGeneratorSpecial();
  bool SetRailInfo();
  void SetNextRail(int x, int y);
  bool SetBringDown(bool start);
  void SetRoadGate(bool entry);
  void SetRescueGingerMan(const std::string& key);
  void SetActiveDirectionLayer(bool show);
  /// Writes a pastry bag's two parameters on its picture (none when both are 0).
  void SetPastryBagParams(int turnCount, int numCount);
  /// The picture's sprite key of a layer ("" without one).
  static std::string KeyOf(const engine::Ref<engine::GameObject>& layer);

 private:
  engine::GameObject* CreateChildObject(const std::string& key, engine::Ref<engine::GameObject>& field,
                                        float size = 1.f, engine::Vector2 pos = {}, float w = -1, float h = -1);
  bool ToggleLayer(engine::Ref<engine::GameObject>& field, const std::string& key);
  void Drop(engine::Ref<engine::GameObject>& field);
  void ResetSibling();
  bool RemoveGeneratorPicture();
  void CreateGeneratorPicture(const std::string& key);
  MapToolManager* manager_;
  int generatorIndex_ = 0, generatorSpecialIndex_ = 0, numberChocolateIndex_ = 0;
};

/// One overlay button of a moving area's anchor cell.
class MapToolMovingButton : public engine::Component {
 public:
  int posX = 0, posY = 0;
  MovingDirection movingDirection = MovingDirection::None;
  int SizeWidth = 1, SizeHeight = 1, moveCount = 1;
  bool IsSelected = false;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> RectTSelectedGroup;
  engine::Ref<engine::Image> SelectedBackPanel;
  std::array<engine::Ref<engine::Image>, 4> ImageDirection;
  void Select(MovingDirection direction, int width, int height, int count);
  void Deselect();
  void SetUsable(bool usable);
};

/// One overlay button of a rotating area, at a cell centre or a grid corner.
class MapToolRotationButton : public engine::Component {
 public:
  enum class PositionType { Cell = 0, Grid = 1 };
  PositionType positionType = PositionType::Cell;
  int posX = 0, posY = 0, SizeWidth = 0, SizeHeight = 0;
  bool isClockwise = true;
  bool IsSelected = false;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> RectTSelectedGroup;
  engine::Ref<engine::Image> ImageRotation;
  void Select(int size, bool clockwise);
  void Deselect();
  void SetUsable(bool usable);
};

/// The editor's central state. One per editor scene.
class MapToolManager : public MonoSingleton<MapToolManager> {
 public:
  static inline bool IsMapTool = false;
  /// The live instance, or none (never makes one).
  static MapToolManager* Current() { return instance.get(); }
  static constexpr int BOARD_MAX_ROW = MapData::MaxHeight;
  static constexpr int BOARD_MAX_COL = MapData::MaxWidth;

  int CurrentSelectEpisodeIndex = 0, CurrentSelectLevelIndex = 0;
  engine::Ref<MapToolTopMenu> topMenu;
  engine::Ref<MapToolOptionMenu> optionMenu;
  engine::Ref<MapToolMainMenuCollect> mainMenuCollect;
  engine::Ref<MapToolMainMenuDrop> mainMenuDrop;
  engine::Ref<MapToolMainMenuMode> mainMenuMode;
  engine::Ref<MapToolGeneratorMenu> generatorMenu;
  engine::Ref<MapToolGeneratorSpecialMenu> generatorSpecialMenu;
  engine::Ref<MapToolMainMenuSlotSubMenuMoving> slotMovingMenu;
  engine::Ref<MapToolMainMenuSlotSubMenuRotation> slotRotationMenu;
  engine::Ref<MapToolSelectObject> obsMenu;
  engine::Ref<DebugConsole> debugConsole;

  engine::Ref<engine::Text> TextMessageLog;
  engine::Color tweenMessageColor = engine::Color::white();
  float tweenMessageTime = -1;

  engine::Ref<engine::GameObject> ObjSelectedItemInfo;
  engine::Ref<engine::Image> ImageSelectedItemInfo;
  std::string SelectedSpriteKey;
  MenuType SelectedMenuType = MenuType::Slot;
  engine::Ref<engine::GameObject> prevInputDownSlot;

  /// The 81 cell views, x + BOARD_MAX_COL * y.
  std::vector<std::shared_ptr<MapToolSlot>> SlotsInfo;
  /// Palette key -> sprite name.
  std::map<std::string, std::string> dicSpriteBlockList;
  std::array<std::string, 4> SpriteDropDirection;
  /// Rescue-figure keys ("RB" + width + height) that have a picture.
  std::map<std::string, std::string> dicPrefabRescueGingerMan;
  engine::Ref<engine::Transform> ObjParentRescueGingerMan;
  /// Size in canvas units of one board cell.
  float cellSize = 56.f;

  bool isReadyNextRail = false;
  BoardPosition selectedRailPosition{-1, -1};
  std::vector<MapToolSlot*> listGeneratorSlot, listGeneratorSpecialSlot;
  int selectedDropListGeneratorNo = 0, selectedDropListGeneratorSpecialNo = 0;

  /// Overlay buttons by position key (PosKey).
  std::map<int, engine::Ref<MapToolMovingButton>> dicCellMovingButton;
  std::map<int, engine::Ref<MapToolRotationButton>> dicCellRotationButton, dicGridRotationButton;
  static int PosKey(int x, int y) { return x * 16 + y; }
  engine::Ref<engine::GameObject> GroupMovingPoint, GroupRotationPoint, ObjGroupLayerMenu;
  engine::Ref<engine::GameObject> currentTabPanel;
  std::vector<engine::Ref<engine::Toggle>> layerToggles;
  /// Every palette, so that a level change clears the highlight of an item that no longer paints.
  std::vector<engine::Ref<MapToolSelectObject>> palettes;
  void ClearPaletteSelection();

  /// The level being edited, kept aside while the level scene plays a copy of it.
  std::shared_ptr<MapData> testPlayOriginal;

  // ---- Catalogue and level ----
  void WaitLoadData();
  void ChangeLevel() { Reset(); }
  void Reset();
  void MapDataReset();
  void ChangeSubMap() {}
  /// Shows a message on the message line; a kept one (a refused or lost save) stays until dismissed,
  /// any other fades out once it had time to be read.
  void SetMessageLog(const std::string& text, bool keep = false);
  void DismissMessageLog();
  engine::Ref<engine::GameObject> ObjMessageLine, ButtonDismissMessage;
  /// Whether a level is chosen (no edit, save or test touches MapData.main before one is).
  static bool HasLevel() { return MapData::main && MapData::main->gid > 0; }

  /// Whether the whole catalogue came from the server: before it did, nothing that writes to the
  /// catalogue (save, new episode, copy and paste) can be used, and the editor offers to load again.
  bool CatalogueLoaded() const { return catalogueLoaded_; }
  /// Runs once when the chain in progress stops on a refused or lost request.
  std::function<void()> onChainFailed;
  engine::Ref<engine::GameObject> ButtonLoadAgain;

  // ---- Requests of a chain: one at a time; a lost one hides the cover after a bounded time ----
  void BeginRequest(const std::string& what);
  void EndRequest();
  bool RequestPending() const { return !pendingRequest_.empty(); }
  /// Ends the pending request; false (the chain stops, the cover comes down, the message line says
  /// why) when the server answered with an error instead of a reply.
  bool Answered(bool usable);

  // ---- Test play ----
  void InitTestGamePlay();
  void EndTestGamePlay();

  // ---- Tabs, layers, sprites ----
  void OnSelectMainMenuTab(engine::GameObject* panel, MenuType type);
  void OnPressOptionAllBackTile();
  void ToggleShowDirectionLayer(bool on);
  void ToggleShowMovingLayer(bool on);
  void ToggleShowRotationLayer(bool on);
  void ToggleShowRescueBearLayer(bool on);
  std::string GetBlockSprite(const std::string& key) const;
  std::string GetBlockSprite(IBlockType kind) const { return GetBlockSprite(MapData::GetBlockJsonFormat(kind)); }
  std::string GetBlockSprite(ChipType kind, int colour) const {
    return GetBlockSprite(MapData::GetChipJsonFormat(kind, colour));
  }

  // ---- Cell editing ----
  void OnSelectSlot(engine::PointerEventData& e);
  /// Handles a press or an entry on the cell object with that name (the pointer path ends here).
  void OnSelectSlotObject(engine::GameObject* cell, bool secondary);
  void OnSelectItem(MenuType menuType, const std::string& spriteKey);
  void OnSelectItem(MenuType menuType, engine::GameObject* item);
  void ResetCurrentBoardData();
  MapToolSlot* SlotAt(int x, int y) const;

  // ---- Generator numbering ----
  int AddGeneratorList(MapToolSlot* slot);
  void RemoveGeneratorList(int number);
  void RefreshGeneratorList();
  int AddGeneratorSpecialList(MapToolSlot* slot);
  void RemoveGeneratorSpecialList(int number);
  void RefreshGeneratorSpecialList();
  MapToolSlot* GetSlotFromGeneratorNo(int number) const;
  MapToolSlot* GetSlotFromGeneratorSpecialNo(int number) const;
  void OnSelectGeneratorDropListToHighlight(int number);
  void OnSelectGeneratorSpecialDropListToHighlight(int number);

  // ---- Number-chocolate order ----
  int FindMaxInOrder() const;
  int AddNumberChocolateInOrder(MapToolSlot* slot);
  void DeleteNumberChocolateInOrder(MapToolSlot* slot);

  // ---- Moving and rotating areas ----
  void OnSelectMovingSlot(MapToolMovingButton* button);
  void OnSelectRotationSlot(MapToolRotationButton* button);
  void ShowEnableMovingButton();
  void HideMovingButton();
  void ShowEnableRotationButton();
  void HideRotationButton();

  /// Frames of the last board repaint (bench reads it).
  static MapBoardData* CurrentBoard() { return MapData::main ? MapData::main->CurrentMapBoardData().get() : nullptr; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RecvGameData(std::shared_ptr<class ResPacketLoadGameData> res);
  void RecvMapData(std::shared_ptr<class ResPacketLoadMapData> res);
  void ClearCell(int x, int y, MapToolSlot* view);
  void PaintCell(int x, int y, MapToolSlot* view);
  void RailClick(int x, int y, MapToolSlot* view);
  void TutorialClick(int x, int y, MapToolSlot* view);
  void SetSelectedImageColor(engine::Color c);
  void ChainFailed();
  void OnCatalogueLoadFailed();
  std::string pendingRequest_;
  float pendingSince_ = 0;
  bool catalogueLoaded_ = false;
};

/// The top menu: episode, level, goal-mode and move lists, star scores, goal summary, save, new
/// episode, test play.
class MapToolTopMenu : public engine::Component {
 public:
  engine::Ref<engine::Dropdown> DropDownEpisode, DropDownLevel, DropDownGameMode, DropDownMoveCount;
  std::array<engine::Ref<engine::InputField>, 3> InputTextScore;
  engine::Ref<engine::GameObject> ObjScorePanel;
  std::array<engine::Ref<engine::GameObject>, MapData::MaxCollect> ObjCollectInfos;
  std::array<engine::Ref<engine::Image>, MapData::MaxCollect> ImageCollectBlock;
  std::array<engine::Ref<engine::Text>, MapData::MaxCollect> TextCollectCount;
  engine::Ref<engine::GameObject> ModeSubMenuBringDown, ModeSubMenuTansymoor, ModeSubMenuRescueVS, ModeSubMenuBonus,
      ModeSubMenuDigging;
  /// Shown in the mode tab in place of a sub-menu when the goal has no mode settings.
  engine::Ref<engine::GameObject> ModeSubMenuNone;
  std::map<GoalTarget, engine::Ref<engine::GameObject>> dicModeSubMenu;
  engine::Ref<engine::Button> ButtonSave, ButtonSaveMobile, ButtonPlay, ButtonNewEpisode;
  engine::Ref<engine::Text> TextEditorLogPrev, TextEditorLogLast;
  bool clearAllMap = false;
  int reqSaveMapIndex = 0;
  int newEpisodeSubLevelIndex = 0, newEpisodeSubMapIndex = 0;

  void InitUI();
  void ResetEpisodeList(int count);
  void ResetLevelList(int episode, int firstLevel);
  void OnSelectDropDownEpisode(int e);
  void OnSelectDropDownLevel(int k);
  void OnPressButtonPrevLevel();
  void OnPressButtonNextLevel();
  void OnSelectDropDownGameMode(int p);
  void OnSelectDropDownMoveCount(int p);
  void OnValueChangedInputScore(int i);
  void ToggleScoreDetailPanel(bool on);
  void OnPressButtonSave();
  void OnPressButtonSaveMobile();
  void OnPopupSaveYes() { OnPressButtonSave(); }
  void OnPressButtonNewEpisode();
  void OnPressNewEpisodeYes();
  void OnPressButtonGamePlay();
  void ChangeLevel(int gid);
  void Reset();
  void RefreshCollect();
  void RefreshSaveAndPlayButtonInteractive();
  bool CheckTestPlay();

 protected:
  void Start() override;

 private:
  void SendSaveGame();
  void SaveNextMap();
  void ReloadAfterSave();
  void NewEpisodeNextLevel();
  void NewEpisodeNextMap();
  void SetModeSubMenu();
  int savingGid_ = 0;
  std::vector<std::string> shownAtSave_;
};

/// The sliding option panel: build label, level copy and paste.
class MapToolOptionMenu : public engine::Component {
 public:
  engine::Ref<engine::Transform> ViewPanel;
  engine::Ref<engine::Toggle> ToggleShowButton;
  engine::Ref<engine::Text> TextBuildNumber;
  engine::Ref<engine::Button> ButtonLevelCopy, ButtonLevelPaste;
  void RefreshButtons();
  int clipBoardCopyLevel = 0;
  void OnPressShowButton(bool on);
  void OnPressLevelCopy();
  void OnPressLevelPaste();

 protected:
  void Start() override;
};

/// A palette of items; each item's object name is its key.
class MapToolSelectObject : public engine::Component {
 public:
  MenuType menuType = MenuType::Slot;
  engine::Ref<engine::Transform> layoutGroup;
  engine::Ref<engine::GameObject> ObjSelectedObject;
  engine::Ref<engine::GameObject> selectedItem;
  /// Sub-lists shown by selecting the item of that key (a second selection hides it again).
  std::map<std::string, engine::Ref<engine::GameObject>> subLists;
  /// Rescue figures: items named "RB..." select the common picture and keep their full name as key.
  bool rescuePalette = false;
  /// The obstacle palette's parameter list of the pastry bag: two titled inputs, shown with its item.
  engine::Ref<engine::GameObject> MapToolSubParamList;
  std::array<engine::Ref<engine::Text>, 2> TextTitleParams;
  std::array<engine::Ref<engine::InputField>, 2> InputFieldParams;
  /// Parameter i of the list as a whole number of at least 0 (0 when the input does not read).
  int Param(int i) const;
  /// The slot palette's area sub-menus.
  enum class SubMenuType { None = 0, Rotation = 1, Moving = 2 };
  SubMenuType CurrentSubMenuType = SubMenuType::None;
  std::map<std::string, SubMenuType> subMenuItems;

  void OnPointerClick(engine::PointerEventData& e);
  void ClickItem(engine::GameObject* item);
  virtual void SelectItem(engine::GameObject* item);
  void SetSubList(const std::string& key);
  void SetSubMenu(SubMenuType type);

 protected:
  void OnEnable() override;
};

/// The normal generators' drop lists: one row of 7 entries per generator.
class GeneratorDropList : public engine::Component {
 public:
  int generatorNo() const { return generatorNo_; }
  void generatorNo(int n);
  engine::Ref<engine::Text> TextGeneratorIndex;
  std::array<engine::Ref<engine::Image>, MapData::MaxDropList> ImageDropBlocks;
  std::array<engine::Ref<engine::Image>, MapData::MaxDropList> ImageFrames;
  void SetBlock(int entry, const std::string& sprite, const std::string& block);

 private:
  int generatorNo_ = 0;
};

class MapToolGeneratorMenu : public engine::Component {
 public:
  std::vector<engine::Ref<GeneratorDropList>> listGeneratorDropList;
  engine::Ref<engine::Transform> ObjGeneratorListContent;
  engine::Ref<GeneratorDropList> SelectedGeneratorDropList;
  int SelectedGeneratorDropListIndex = -1;
  void AddGenerator();
  void RemoveGenerator(int number);
  void RefreshGenerator();
  void Reset();
  void RefreshFromMapData(int x, int y, int rowIndex);
  void OnPressSelectGeneratorDropList(GeneratorDropList* row, int entry);
  void OnPressSelectBlock(const std::string& name);
  void OnKeyPressSelectBlock(int colour);
  void OnPressSelectDropBlockButton(GeneratorDropList* row, int entry);

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
};

class GeneratorSpecialDropList : public engine::Component {
 public:
  int generatorNo() const { return generatorNo_; }
  void generatorNo(int n);
  engine::Ref<engine::Text> TextGeneratorIndex, TextTotalProb;
  std::map<std::string, engine::Ref<engine::InputField>> dicItems;
  void SetBlock(const std::string& block, int prob);
  void OnChangeItemsProb(const std::string& objName, const std::string& text);
  void RefreshTotalProb();
  int TotalProb() const;

 private:
  int generatorNo_ = 0;
};

class MapToolGeneratorSpecialMenu : public engine::Component {
 public:
  static const std::array<const char*, MapData::MaxDropProbList> blockListNames;
  std::vector<engine::Ref<GeneratorSpecialDropList>> listGeneratorSpecialDropList;
  engine::Ref<engine::Transform> ObjGeneratorListContent;
  void AddGenerator();
  void RemoveGenerator(int number);
  void RefreshGenerator();
  void Reset();
  void RefreshFromMapData(int x, int y, int rowIndex);
  void SetProb(int generatorNo, const std::string& blockName, int prob);
  static int GetGeneratorSpecialBlockIndex(const std::string& name);
};

/// Collect goals.
class MapToolMainMenuCollect : public engine::Component {
 public:
  std::array<engine::Ref<engine::Image>, MapData::MaxCollect> ImageBlocks;
  std::array<engine::Ref<engine::InputField>, MapData::MaxCollect> InputCollectCount;
  std::array<engine::Ref<engine::Toggle>, MapData::MaxCollect> ToggleCollectBlocks;
  engine::Ref<engine::GameObject> ObjListSelectCollectBlock, ObjListSelectRescueBear;
  int selectedBlockIndex = -1;
  void Refresh();
  void Reset();
  void OnChangedInputText(int i);
  void OnChangedToggleBlocks(int i);
  void OnPressControlCountButton(const std::string& name);
  void OnPressSelectBlock(const std::string& name);
  void OnPressCollectAutoSet(int i);
};

/// Colour weights of the current board.
class MapToolMainMenuDrop : public engine::Component {
 public:
  std::array<engine::Ref<engine::Image>, MapData::MaxBlockColor> ImageBlocks, ImageGraphs;
  std::array<engine::Ref<engine::InputField>, MapData::MaxBlockColor> InputBlockProb;
  engine::Ref<engine::Text> TextTotalProb;
  engine::Ref<engine::CanvasGroup> groupGraph;
  void Refresh();
  void Reset() { Refresh(); }
  void CalculateGraph();
  void OnChangedInputText(int i);
  void OnPressControlProbButton(const std::string& name);
};

/// Mode parameters: sub-boards, digging direction, bring-down weights, obstacle throws.
class MapToolMainMenuMode : public engine::Component {
 public:
  static constexpr int MaxBossThrowBlockCount = 6;
  engine::Ref<engine::Dropdown> DropDownSubLevel, DropDownSubLevelDigging;
  std::array<engine::Ref<engine::InputField>, MapData::MaxKindOfBringDown> InputBringDownProb;
  std::array<engine::Ref<engine::Image>, MapData::MaxKindOfBringDown> ImageBringDownObjs, ImageGraphs;
  engine::Ref<engine::InputField> InputFieldBringDownKeepShowObject;
  engine::Ref<engine::Text> TextTotalProb;
  engine::Ref<engine::CanvasGroup> groupGraph;
  std::array<engine::Ref<engine::Image>, MaxBossThrowBlockCount> ImageBossThrowObsBlocks;
  std::array<engine::Ref<engine::InputField>, MaxBossThrowBlockCount> InputBossThrowObsProb;
  std::array<engine::Ref<engine::Toggle>, 4> ToggleDiggingDirections;
  void ModeBringDownRefresh();
  void CalculateBringDownGraph();
  void RefreshBossThrowObs();
  void SetDiggingDirection(int d);
  void Reset();
  void OnChangedBossThrowProbInputText(int i);
  void ResetSubLevelList(int count, bool digging = false);
  void OnSelectDropDownSubLevel(int index);
  void OnPressButtonNewSubLevel();
  void OnPressButtonPrevSubLevel();
  void OnPressButtonNextSubLevel();
  void OnPressButtonRemoveSubLevel();
  void SetBringDownKeepShowObject(int n);
  void OnValueChangeBringDownKeepShowObject(const std::string& text);
  void OnChangedInputText(int i);
  void OnPressControlProbButton(const std::string& name);
  void OnValueChangedDiggingDirection(int d);
  engine::Dropdown* ActiveSubLevelList() const;
};

class MapToolMainMenuSlotSubMenuMoving : public engine::Component {
 public:
  MovingDirection direction = MovingDirection::Right;
  int sizeWidth = 1, sizeHeight = 1, movingCount = 2, turnCount = 3;
  std::array<engine::Ref<engine::Toggle>, 4> ToggleDirection;
  engine::Ref<engine::Dropdown> DropdownSizeWidth, DropdownSizeHeight, DropdownTurnCount, DropdownMovingCount;
  void Refresh();
  void OnChangedDirection(int index);
  void OnChangedDropdownSizeWidth(int index);
  void OnChangedDropdownSizeHeight(int index);
  void OnChangedDropdownMovingCount(int index);
  void OnChangedDropdownTurnCount(int index) { turnCount = index + 1; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class MapToolMainMenuSlotSubMenuRotation : public engine::Component {
 public:
  int size = 2;
  bool isClockwise = true;
  engine::Ref<engine::Dropdown> DropdownSizeWidth;
  engine::Ref<engine::Toggle> ToggleClockwise;
  void Refresh();
  void OnChangedDropdownSizeWidth(int index);
  void OnChangedDirection(bool clockwise) { isClockwise = clockwise; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// Makers of the generator menus' rows, set by the scene builder.
namespace rows {
inline std::function<GeneratorDropList*(engine::Transform*)> makeRow;
inline std::function<GeneratorSpecialDropList*(engine::Transform*)> makeSpecialRow;
}  // namespace rows

/// The editor scene's root; kept while a test play runs in the level scene.
class SceneMapTool : public SceneClass {
 public:
  engine::Routine OnSceneShow() override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace zoble::maptool
