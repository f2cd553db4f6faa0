// The editor's palettes, generator drop menus, level-wide menus and area buttons.
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "editor/MapTool.h"
#include "editor/MapToolSettings.h"
#include "data/GlobalSetting.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/EngineGlue.h"

namespace zoble::maptool {

using namespace zoble::engine;

namespace {

MapToolManager* M() { return MapToolManager::Instance(); }

// Accepts only text that is a whole number from end to end. "12" gives 12 and "-3" gives -3, while
// "", "12a", " 7", "+5" and a number too large for int all give 0. Callers cannot tell bad input
// from a typed 0.
int ReadIntOr0(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

// Null when no level is loaded, so callers test the result before touching the board.
MapBoardData* Board() { return MapToolManager::HasLevel() ? MapToolManager::CurrentBoard() : nullptr; }

const Color kIndexColour(252 / 255.f, 186 / 255.f, 90 / 255.f, 1);

}  // namespace

// ---- Settings -------------------------------------------------------------------------------

std::string MapToolSettings::ServerURL() {
  // An installed override wins outright and skips the environment and the allowed-address check
  // below.
  if (serverURLOverride) return serverURLOverride();
  if (const char* v = std::getenv("ZOBLE_EDITOR_SERVER_URL"); v && *v) {
    std::string url = v;
    // The slash is added before the check, so the address that is tested is exactly the one
    // returned. An address that is not allowed falls through to the game's own server without a
    // message.
    if (url.back() != '/') url += '/';
    if (ZobleGameSettings::IsAllowedServerURL(url)) return url;
  }
  return ZobleGameSettings::GameServerURL();
}

// Looks at the override first, then the environment, and gives an empty string when neither is
// set. The null test matters because getenv returns null for an unset variable, and a std::string
// cannot be built from null.
std::string MapToolSettings::DesignerKey() {
  if (designerKeyOverride) return designerKeyOverride();
  const char* v = std::getenv("ZOBLE_DESIGNER_KEY");
  return v ? std::string(v) : std::string();
}

std::string MapToolSettings::SearchHostURL() {
  if (searchHostOverride) return searchHostOverride();
  if (const char* v = std::getenv("ZOBLE_EDITOR_SEARCH_URL"); v && *v) return v;
  // Without a search host of its own, the search uses whatever ServerURL() resolves to, including
  // its override.
  return ServerURL();
}

std::string PercentEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The loop variable is unsigned on purpose. A negative char would be undefined behaviour in
  // isalnum and would give a bad index into the hex table after the shift.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits come first, then the low four. A space (0x20) becomes "%20", and a
      // two-byte UTF-8 character becomes two such groups, as in "%C3%A9".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string BlockTypeSearchURL(const std::string& searchType, const std::string& itemName) {
  std::string host = MapToolSettings::SearchHostURL();
  // A host without an http or https scheme yields an empty address, which OpenSearch takes as "do
  // nothing".
  if (host.rfind("https://", 0) != 0 && host.rfind("http://", 0) != 0) return {};
  while (!host.empty() && host.back() == '/') host.pop_back();
  // Keeps the part before the first dot, so "N1.png" searches for "N1". Without a dot, find
  // returns npos and substr keeps the whole name.
  const std::string blockType = itemName.substr(0, itemName.find('.'));
  return host + "/Publish/Tansymoor/MapToolSearcher/blockTypeSearch.php?searchType=" + PercentEncode(searchType) +
         "&blockType=" + PercentEncode(blockType) + "&isMobile=1";
}

namespace {
void OpenSearch(const std::string& type, const std::string& item) {
  const std::string url = BlockTypeSearchURL(type, item);
  if (url.empty()) return;
  // The openPage hook, when set, receives the address instead of the system call.
  if (MapToolSettings::openPage) MapToolSettings::openPage(url);
  else OpenUrl(url);
}
}  // namespace

// ---- Palettes -------------------------------------------------------------------------------

void MapToolSelectObject::OnEnable() {
  // The frame stays only if the item last clicked here is still the manager's selected tool. If
  // the key has changed since then, the frame would mark the wrong item.
  if (ObjSelectedObject && (!selectedItem || selectedItem->name() != M()->SelectedSpriteKey))
    ObjSelectedObject->SetActive(false);
  // The area buttons are shown again only when this palette last chose the matching sub-menu.
  if (CurrentSubMenuType == SubMenuType::Rotation) M()->ShowEnableRotationButton();
  if (CurrentSubMenuType == SubMenuType::Moving) M()->ShowEnableMovingButton();
}

// The pressed object is preferred, with the object under the pointer as the fallback. Both may be
// null, which ClickItem handles.
void MapToolSelectObject::OnPointerClick(PointerEventData& e) { ClickItem(e.pointerPress ? e.pointerPress.get() : e.pointerEnter.get()); }

// A plain click moves the frame and selects the tool. With left Shift or left Control held it only
// opens a search page, and the manager's current tool stays as it was. Shift is tested first, so
// it wins when both are held.
void MapToolSelectObject::ClickItem(GameObject* item) {
  if (!item) return;
  selectedItem = item;
  if (Input::GetKey(KeyCode::LeftShift)) {
    OpenSearch("obs", item->name());
    return;
  }
  if (Input::GetKey(KeyCode::LeftControl)) {
    OpenSearch("drop", item->name());
    return;
  }
  if (ObjSelectedObject) {
    ObjSelectedObject->SetActive(true);
    auto* frame = dynamic_cast<RectTransform*>(ObjSelectedObject->transform());
    auto* at = dynamic_cast<RectTransform*>(item->transform());
    if (frame && at) {
      // The frame must join the item's parent before its position is copied, because
      // anchoredPosition is relative to the parent. Being the last sibling draws it over the other
      // items.
      frame->SetParent(at->parent(), false);
      frame->anchoredPosition(at->anchoredPosition());
      frame->SetAsLastSibling();
    }
  }
  SelectItem(item);
}

void MapToolSelectObject::SelectItem(GameObject* item) {
  const std::string name = item->name();
  // Every item whose name starts with "RB" is the same tool to the manager, so "RB" is passed
  // instead of the object.
  if (rescuePalette && name.rfind("RB", 0) == 0) {
    M()->OnSelectItem(menuType, std::string("RB"));
    // Set after OnSelectItem so that the full name is what remains. OnEnable compares this key
    // with the item's name and would hide the frame if it were only "RB".
    M()->SelectedSpriteKey = name;
  } else {
    M()->OnSelectItem(menuType, item);
  }
  SetSubList(name);
  // A palette with no sub-menu table leaves the current sub-menu alone. With a table, an item that
  // is not listed closes the sub-menu by choosing None.
  if (!subMenuItems.empty()) {
    auto it = subMenuItems.find(name);
    SetSubMenu(it == subMenuItems.end() ? SubMenuType::None : it->second);
  }
}

// Opens the list that belongs to the clicked item and closes the others. Clicking the same item
// again closes its own list, since the state is flipped.
void MapToolSelectObject::SetSubList(const std::string& key) {
  for (auto& [k, list] : subLists) {
    if (!list) continue;
    if (k == key) list->SetActive(!list->activeSelf());
    else list->SetActive(false);
  }
  if (MapToolSubParamList) {
    // The parameter list follows the same toggle rule: "O6" opens it, a second "O6" or any other
    // item closes it.
    const bool show = key == "O6" && !MapToolSubParamList->activeSelf();
    MapToolSubParamList->SetActive(show);
    if (show) {
      if (TextTitleParams[0]) TextTitleParams[0]->text("Turn Count");
      if (TextTitleParams[1]) TextTitleParams[1]->text("Num Count");
    }
  }
}

// Returns 0 for an index other than 0 or 1, for a missing field and for text that is not a number.
// Negative input is also raised to 0.
int MapToolSelectObject::Param(int i) const {
  if (i < 0 || i > 1 || !InputFieldParams[static_cast<size_t>(i)]) return 0;
  return std::max(0, ReadIntOr0(InputFieldParams[static_cast<size_t>(i)]->text()));
}

void MapToolSelectObject::SetSubMenu(SubMenuType type) {
  // Choosing the type already in force does nothing, so the menus are not switched again and their
  // OnEnable and OnDisable work is not repeated.
  if (type == CurrentSubMenuType) return;
  CurrentSubMenuType = type;
  auto* m = M();
  if (m->slotMovingMenu) m->slotMovingMenu->gameObject()->SetActive(type == SubMenuType::Moving);
  if (m->slotRotationMenu) m->slotRotationMenu->gameObject()->SetActive(type == SubMenuType::Rotation);
}

// ---- Normal generator menu ------------------------------------------------------------------

void GeneratorDropList::generatorNo(int n) {
  generatorNo_ = n;
  if (TextGeneratorIndex) TextGeneratorIndex->text(std::to_string(n));
}

// Changes only what the row shows; the map is written by OnPressSelectBlock. That lets
// RefreshFromMapData use it without storing anything back.
void GeneratorDropList::SetBlock(int entry, const std::string& sprite, const std::string& block) {
  if (entry < 0 || entry >= MapData::MaxDropList || !ImageDropBlocks[entry]) return;
  Image* img = ImageDropBlocks[entry];
  // "RA" has no picture here: its image is hidden, and the next block with another name shows it
  // again.
  if (block == "RA") {
    img->gameObject()->SetActive(false);
  } else {
    img->gameObject()->SetActive(true);
    img->sprite(sprite);
  }
}

namespace {
// Gives null when no row factory is installed or the list content is missing, and AddGenerator
// then adds nothing.
GeneratorDropList* MakeRow(MapToolGeneratorMenu* menu) {
  return rows::makeRow && menu->ObjGeneratorListContent ? rows::makeRow(menu->ObjGeneratorListContent.get()) : nullptr;
}
GeneratorSpecialDropList* MakeSpecialRow(MapToolGeneratorSpecialMenu* menu) {
  return rows::makeSpecialRow && menu->ObjGeneratorListContent
             ? rows::makeSpecialRow(menu->ObjGeneratorListContent.get())
             : nullptr;
}
}  // namespace

void MapToolGeneratorMenu::AddGenerator() {
  GeneratorDropList* row = MakeRow(this);
  if (!row) return;
  listGeneratorDropList.push_back(row);
  // Numbers start at 1 and are taken after the push, so the first row gets 1 and row n sits at
  // index n - 1.
  row->generatorNo(static_cast<int>(listGeneratorDropList.size()));
  Ref<MapToolGeneratorMenu> self(this);
  Ref<GeneratorDropList> r(row);
  for (int i = 0; i < MapData::MaxDropList; ++i) {
    Image* frame = row->ImageFrames[i];
    if (!frame) continue;
    if (Button* b = frame->gameObject()->GetComponent<Button>())
      b->onClick.AddListener([self, r, i] {
        if (self && r) self->OnPressSelectDropBlockButton(r.get(), i);
      });
  }
}

// Takes the 1-based row number. The rows behind the removed one keep their old numbers until
// RefreshGenerator runs: after removing 2 of 3, the last row sits at index 1 but still says 3.
void MapToolGeneratorMenu::RemoveGenerator(int number) {
  if (number < 1 || number > static_cast<int>(listGeneratorDropList.size())) return;
  auto& row = listGeneratorDropList[static_cast<size_t>(number - 1)];
  // The selection is cleared before the row is destroyed, or the number keys and block buttons
  // would go on writing to a removed row. This also has to come before the erase, because row is a
  // reference into the list.
  if (row.get() == SelectedGeneratorDropList.get()) {
    SelectedGeneratorDropList = nullptr;
    SelectedGeneratorDropListIndex = -1;
  }
  if (row) Destroy(row->gameObject());
  listGeneratorDropList.erase(listGeneratorDropList.begin() + (number - 1));
}

// Renumbers the rows from their place in the list. Block edits find their slot through this
// number, so it must agree with the numbering of the generators on the board.
void MapToolGeneratorMenu::RefreshGenerator() {
  for (size_t i = 0; i < listGeneratorDropList.size(); ++i)
    if (listGeneratorDropList[i]) listGeneratorDropList[i]->generatorNo(static_cast<int>(i) + 1);
}

// Drops the selection along with the rows, so that Update ignores the number keys until an entry
// is picked again.
void MapToolGeneratorMenu::Reset() {
  for (auto& r : listGeneratorDropList)
    if (r) Destroy(r->gameObject());
  listGeneratorDropList.clear();
  SelectedGeneratorDropList = nullptr;
  SelectedGeneratorDropListIndex = -1;
}

// Fills one row from the drop list stored for the cell. Here rowIndex counts from 0, unlike the
// generator number. A cell with no stored list leaves the row as it is.
void MapToolGeneratorMenu::RefreshFromMapData(int x, int y, int rowIndex) {
  MapBoardData* b = Board();
  if (!b || rowIndex < 0 || rowIndex >= static_cast<int>(listGeneratorDropList.size())) return;
  GeneratorDropList* row = listGeneratorDropList[static_cast<size_t>(rowIndex)];
  const auto* list = b->dicGeneratorDropBlock.Find(BoardPosition(x, y));
  if (!row || !list || !*list) return;
  for (int i = 0; i < MapData::MaxDropList && i < static_cast<int>((*list)->dropBlocks.size()); ++i) {
    const auto& d = (*list)->dropBlocks[static_cast<size_t>(i)];
    // A simple chip of colour 0 is skipped, so that entry keeps the picture it already has.
    if (d.chipType == ChipType::SimpleChip && d.chipColor == 0) continue;
    row->SetBlock(i, M()->GetBlockSprite(d.chipType, d.chipColor), MapData::GetChipJsonFormat(d.chipType, d.chipColor));
  }
}

// Highlights the generator first, then marks the entry that later block choices will change.
void MapToolGeneratorMenu::OnPressSelectDropBlockButton(GeneratorDropList* row, int entry) {
  M()->OnSelectGeneratorDropListToHighlight(row->generatorNo());
  OnPressSelectGeneratorDropList(row, entry);
}

void MapToolGeneratorMenu::OnPressSelectGeneratorDropList(GeneratorDropList* row, int entry) {
  if (!row || entry < 0 || entry >= MapData::MaxDropList) return;
  Image* frame = row->ImageFrames[entry];
  // Only the tint changes. The alpha is read from the newly chosen frame and used for both the old
  // and the new one.
  const float a = frame ? frame->color().a : 1.f;
  // The old frame goes back to white before the new one turns red. In this order, picking the same
  // entry twice still ends with it red.
  if (SelectedGeneratorDropList && SelectedGeneratorDropListIndex >= 0)
    if (Image* old = SelectedGeneratorDropList->ImageFrames[SelectedGeneratorDropListIndex])
      old->color(Color(1, 1, 1, a));
  SelectedGeneratorDropList = row;
  SelectedGeneratorDropListIndex = entry;
  if (frame) frame->color(Color(1, 0, 0, a));
}

void MapToolGeneratorMenu::OnPressSelectBlock(const std::string& name) {
  GeneratorDropList* row = SelectedGeneratorDropList.get();
  if (!row || SelectedGeneratorDropListIndex < 0) return;
  // The row's picture changes even if no slot has this generator number; the map is changed only
  // when both the slot and the board are found.
  row->SetBlock(SelectedGeneratorDropListIndex, M()->GetBlockSprite(name), name);
  MapBoardData* b = Board();
  if (MapToolSlot* s = M()->GetSlotFromGeneratorNo(row->generatorNo()); s && b)
    b->SetGeneratorDropBlock(s->boardPosition, SelectedGeneratorDropListIndex, name);
}

void MapToolGeneratorMenu::OnKeyPressSelectBlock(int colour) { OnPressSelectBlock("N" + std::to_string(colour)); }

// Acts only while an entry is selected. Key 3, for example, becomes block "N3" through
// OnKeyPressSelectBlock.
void MapToolGeneratorMenu::Update() {
  if (!SelectedGeneratorDropList || SelectedGeneratorDropListIndex < 0) return;
  // Number keys pick a plain colour, unless an input field is being typed into.
  if (UIInputModule::Instance().currentSelectedGameObject()) return;
  static constexpr KeyCode keys[6] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                      KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6};
  for (int n = 0; n < 6; ++n)
    if (Input::GetKeyDown(keys[n])) {
      OnKeyPressSelectBlock(n + 1);
      // One key per frame is enough: if several go down together, the lowest number wins.
      return;
    }
}

void MapToolGeneratorMenu::OnEnable() {
  // The selection outlives a disabled menu, so its highlight is put back when the menu is shown
  // again.
  if (SelectedGeneratorDropList) M()->OnSelectGeneratorDropListToHighlight(SelectedGeneratorDropList->generatorNo());
}

void MapToolGeneratorMenu::OnDisable() {
  // Number 0 belongs to no row, since rows count from 1, so it takes the highlight away. Current()
  // may return null, in which case there is nothing to clear.
  if (MapToolManager* m = MapToolManager::Current()) m->OnSelectGeneratorDropListToHighlight(0);
}

// ---- Special generator menu -----------------------------------------------------------------

const std::array<const char*, MapData::MaxDropProbList> MapToolGeneratorSpecialMenu::blockListNames = {
    "N1",  "N2",  "N3",  "N4",  "N5",  "N6",  "N1H", "N2H", "N3H", "N4H", "N5H", "N6H", "N1V", "N2V",
    "N3V", "N4V", "N5V", "N6V", "N1B", "N2B", "N3B", "N4B", "N5B", "N6B", "N0W", "N0L", "N0R"};

// The place in blockListNames is also the entry's index in the map's special drop list: "N1" is 0,
// "N1H" is 6 and "N0W" is 24. Changing the order of the names would attach stored probabilities to
// other blocks. Unknown names give -1.
int MapToolGeneratorSpecialMenu::GetGeneratorSpecialBlockIndex(const std::string& name) {
  for (size_t i = 0; i < blockListNames.size(); ++i)
    if (name == blockListNames[i]) return static_cast<int>(i);
  return -1;
}

void GeneratorSpecialDropList::generatorNo(int n) {
  generatorNo_ = n;
  if (TextGeneratorIndex) TextGeneratorIndex->text(std::to_string(n));
}

// Adds up what the input fields show, not what the map holds. Empty or non-numeric fields count as
// 0.
int GeneratorSpecialDropList::TotalProb() const {
  int sum = 0;
  for (auto& [name, input] : dicItems)
    if (input && !input->text().empty()) sum += ReadIntOr0(input->text());
  return sum;
}

void GeneratorSpecialDropList::RefreshTotalProb() {
  const int sum = TotalProb();
  if (TextTotalProb) {
    TextTotalProb->text(std::to_string(sum));
    // The total is white only at exactly 100 and red otherwise. It is a hint for the designer;
    // nothing here corrects or refuses the values.
    TextTotalProb->color(sum == 100 ? Color::white() : Color(1, 0.2f, 0.2f, 1));
  }
}

void GeneratorSpecialDropList::SetBlock(const std::string& block, int prob) {
  auto it = dicItems.find(block);
  if (it == dicItems.end() || !it->second) return;
  // Set without notification so that loading a value does not run the change handler and write it
  // back to the map. The total must then be refreshed by hand.
  it->second->SetTextWithoutNotify(std::to_string(prob));
  RefreshTotalProb();
}

// Stores the typed value through the menu, which knows the slot behind this row's number, then
// recomputes the total from the fields.
void GeneratorSpecialDropList::OnChangeItemsProb(const std::string& objName, const std::string& text) {
  const int prob = ReadIntOr0(text);
  if (M()->generatorSpecialMenu) M()->generatorSpecialMenu->SetProb(generatorNo_, objName, prob);
  RefreshTotalProb();
}

void MapToolGeneratorSpecialMenu::AddGenerator() {
  GeneratorSpecialDropList* row = MakeSpecialRow(this);
  if (!row) return;
  listGeneratorSpecialDropList.push_back(row);
  row->generatorNo(static_cast<int>(listGeneratorSpecialDropList.size()));
  row->RefreshTotalProb();
}

// Takes the 1-based number, as in the normal menu, and also leaves the later rows to be renumbered
// by RefreshGenerator.
void MapToolGeneratorSpecialMenu::RemoveGenerator(int number) {
  if (number < 1 || number > static_cast<int>(listGeneratorSpecialDropList.size())) return;
  auto& row = listGeneratorSpecialDropList[static_cast<size_t>(number - 1)];
  if (row) Destroy(row->gameObject());
  listGeneratorSpecialDropList.erase(listGeneratorSpecialDropList.begin() + (number - 1));
}

void MapToolGeneratorSpecialMenu::RefreshGenerator() {
  for (size_t i = 0; i < listGeneratorSpecialDropList.size(); ++i)
    if (listGeneratorSpecialDropList[i]) listGeneratorSpecialDropList[i]->generatorNo(static_cast<int>(i) + 1);
}

void MapToolGeneratorSpecialMenu::Reset() {
  for (auto& r : listGeneratorSpecialDropList)
    if (r) Destroy(r->gameObject());
  listGeneratorSpecialDropList.clear();
}

// Stored entries are matched to fields by position. The loop stops at the shorter of the two
// lists, so a short stored list leaves the remaining fields untouched.
void MapToolGeneratorSpecialMenu::RefreshFromMapData(int x, int y, int rowIndex) {
  MapBoardData* b = Board();
  if (!b || rowIndex < 0 || rowIndex >= static_cast<int>(listGeneratorSpecialDropList.size())) return;
  GeneratorSpecialDropList* row = listGeneratorSpecialDropList[static_cast<size_t>(rowIndex)];
  const auto* list = b->dicGeneratorSpecialDropBlock.Find(BoardPosition(x, y));
  if (!row || !list || !*list) return;
  for (size_t i = 0; i < blockListNames.size() && i < (*list)->dropBlocks.size(); ++i)
    row->SetBlock(blockListNames[i], (*list)->dropBlocks[i].prob);
}

void MapToolGeneratorSpecialMenu::SetProb(int generatorNo, const std::string& blockName, int prob) {
  const int i = GetGeneratorSpecialBlockIndex(blockName);
  MapToolSlot* s = M()->GetSlotFromGeneratorSpecialNo(generatorNo);
  MapBoardData* b = Board();
  // Nothing is stored for an unknown block name, a generator number without a slot, or when no
  // level is loaded.
  if (i < 0 || !s || !b) return;
  b->SetGeneratorSpecialDropBlock(s->boardPosition, i, blockName, prob);
}

// ---- Collect goals --------------------------------------------------------------------------

void MapToolMainMenuCollect::Refresh() {
  // Shows the stored goals and changes none of them. Every edit in this menu ends here, so the
  // fields, pictures and top menu stay in step with the map.
  if (!MapData::main) return;
  for (int i = 0; i < MapData::MaxCollect; ++i) {
    const MapDataCollectBlock& g = MapData::main->collectBlocks[i];
    // Written without notification, since OnChangedInputText itself calls Refresh and would
    // otherwise be triggered again by its own update.
    if (InputCollectCount[i]) InputCollectCount[i]->SetTextWithoutNotify(std::to_string(g.count));
    Image* img = ImageBlocks[i];
    if (!img) continue;
    if (g.blockType.empty()) {
      img->sprite("");
      img->enabled(false);
    } else {
      img->enabled(true);
      img->sprite(M()->GetBlockSprite(g.blockType));
      // A goal with a block but a count of 0 is drawn faintly.
      img->color(Color(1, 1, 1, g.count != 0 ? 1.f : 0.2f));
    }
  }
  if (M()->topMenu) M()->topMenu->RefreshCollect();
}

void MapToolMainMenuCollect::Reset() {
  Refresh();
  if (ObjListSelectCollectBlock) ObjListSelectCollectBlock->SetActive(false);
  if (ObjListSelectRescueBear) ObjListSelectRescueBear->SetActive(false);
  // The toggle is switched off quietly, so its change handler does not run; the index is cleared
  // right after by hand.
  if (selectedBlockIndex >= 0 && ToggleCollectBlocks[selectedBlockIndex])
    ToggleCollectBlocks[selectedBlockIndex]->SetIsOnWithoutNotify(false);
  selectedBlockIndex = -1;
}

void MapToolMainMenuCollect::OnChangedToggleBlocks(int i) {
  if (i < 0 || i >= MapData::MaxCollect || !ToggleCollectBlocks[i] || !MapData::main) return;
  if (!ToggleCollectBlocks[i]->isOn()) {
    // Only the toggle that holds the selection may clear it. If another goal was already selected,
    // a late "off" from the old toggle leaves the new index alone.
    if (selectedBlockIndex == i) selectedBlockIndex = -1;
    if (ObjListSelectCollectBlock) ObjListSelectCollectBlock->SetActive(false);
    if (ObjListSelectRescueBear) ObjListSelectRescueBear->SetActive(false);
    return;
  }
  selectedBlockIndex = i;
  if (ObjListSelectCollectBlock) ObjListSelectCollectBlock->SetActive(true);
  if (MapData::main->collectBlocks[i].blockType == "RB") {
    if (ObjListSelectRescueBear) ObjListSelectRescueBear->SetActive(true);
    M()->ToggleShowRescueBearLayer(true);
  }
}

// Applies to the goal whose toggle is on. "X" empties the goal, even with Shift held; with any
// other block, left Shift opens a search page and leaves the goal unchanged.
void MapToolMainMenuCollect::OnPressSelectBlock(const std::string& name) {
  if (selectedBlockIndex < 0 || !MapToolManager::HasLevel()) return;
  if (ObjListSelectRescueBear) ObjListSelectRescueBear->SetActive(false);
  MapDataCollectBlock& g = MapData::main->collectBlocks[selectedBlockIndex];
  if (name == "X") {
    g.blockType.clear();
    g.count = 0;
  } else if (Input::GetKey(KeyCode::LeftShift)) {
    OpenSearch("collect", name);
    return;
  } else {
    // The count is kept, so a goal that was empty still has 0 and shows faintly until a count is
    // set.
    g.blockType = name;
    if (name == "RB") {
      if (ObjListSelectRescueBear) ObjListSelectRescueBear->SetActive(true);
      M()->ToggleShowRescueBearLayer(true);
    }
  }
  Refresh();
}

// A count is kept only for a goal that has a block. Otherwise, or when the text is 0 or not a
// number, both the goal and the field go to 0.
void MapToolMainMenuCollect::OnChangedInputText(int i) {
  if (i < 0 || i >= MapData::MaxCollect || !InputCollectCount[i] || !MapToolManager::HasLevel()) return;
  MapDataCollectBlock& g = MapData::main->collectBlocks[i];
  const int v = ReadIntOr0(InputCollectCount[i]->text());
  if (v != 0 && !g.blockType.empty()) {
    g.count = v;
  } else {
    g.count = 0;
    InputCollectCount[i]->SetTextWithoutNotify("0");
  }
  Refresh();
}

// The button's name carries the order: a digit for the goal, then "L" to lower or another
// character to raise. "2L" lowers the goal at index 2 by one, stopping at 0. Goals without a block
// ignore the buttons.
void MapToolMainMenuCollect::OnPressControlCountButton(const std::string& name) {
  if (name.size() < 2 || !MapToolManager::HasLevel()) return;
  const int i = name[0] - '0';
  if (i < 0 || i >= MapData::MaxCollect) return;
  MapDataCollectBlock& g = MapData::main->collectBlocks[i];
  if (g.blockType.empty()) return;
  g.count = name[1] == 'L' ? std::max(0, g.count - 1) : g.count + 1;
  Refresh();
}

// Counts matching cells on the current board only; other boards of the level are not added. Cells
// without a slot are left out.
void MapToolMainMenuCollect::OnPressCollectAutoSet(int i) {
  MapBoardData* b = Board();
  if (!b || i < 0 || i >= MapData::MaxCollect) return;
  MapDataCollectBlock& g = MapData::main->collectBlocks[i];
  if (g.blockType.empty()) return;
  const CollectBlockType kind = g.GetCollectBlockType();
  int n = 0;
  for (int x = 0; x < b->width; ++x)
    for (int y = 0; y < b->height; ++y) {
      if (!b->slots.Get(x, y, false)) continue;
      const IBlockType bt = b->blocks.Get(x, y, IBlockType::None);
      switch (kind) {
        case CollectBlockType::RescueGingerMan:
          // The comparison adds 1 or 0, so each cell with a size set counts once.
          n += b->rescueGinerManSize.Get(x, y, RescueGingerManSize::Null) != RescueGingerManSize::Null;
          break;
        case CollectBlockType::RockCandy: n += b->rockCandyTile.Get(x, y, 0) > 0; break;
        case CollectBlockType::Crunky:
          n += bt == IBlockType::Crunky_HP1 || bt == IBlockType::Crunky_HP2 || bt == IBlockType::Crunky_HP3;
          break;
        case CollectBlockType::ChocolateJail: n += bt == IBlockType::ChocolateJail; break;
        case CollectBlockType::Jelly: n += !b->jellyTile.Get(x, y, false); break;
        case CollectBlockType::DiggingCandy:
          n += bt == IBlockType::Digging_HP1_Collect || bt == IBlockType::Digging_HP2_Collect ||
               bt == IBlockType::Digging_HP3_Collect;
          break;
        default: break;
      }
    }
  // Finding none keeps the old count, so a kind that is not counted above, or a board without such
  // cells, does not wipe a number typed by hand.
  if (n > 0) {
    g.count = n;
    Refresh();
  }
}

// ---- Colour weights -------------------------------------------------------------------------

void MapToolMainMenuDrop::Refresh() {
  MapBoardData* b = Board();
  if (!b) return;
  for (int i = 0; i < MapData::MaxBlockColor; ++i) {
    // Written without notification because the change handler calls Refresh, which would otherwise
    // set itself off again.
    if (InputBlockProb[i]) InputBlockProb[i]->SetTextWithoutNotify(std::to_string(b->dropBlockProb[i]));
    if (ImageBlocks[i]) ImageBlocks[i]->color(Color(1, 1, 1, b->dropBlockProb[i] > 0 ? 1.f : 0.2f));
  }
  CalculateGraph();
}

void MapToolMainMenuDrop::CalculateGraph() {
  MapBoardData* b = Board();
  if (!b) return;
  int sum = 0;
  for (int v : b->dropBlockProb) sum += v;
  if (TextTotalProb) {
    TextTotalProb->text(std::to_string(sum) + "%");
    TextTotalProb->color(sum == 100 ? Color::white() : Color(1, 0.2f, 0.2f, 1));
  }
  // With any total other than 100 the bar is dimmed and its segments keep their last shape, since
  // the fills below only make sense for a full 100.
  if (sum != 100) {
    if (groupGraph) groupGraph->alpha(0.2f);
    return;
  }
  if (groupGraph) groupGraph->alpha(1.f);
  int before = 0;
  for (int i = 0; i < MapData::MaxBlockColor; ++i) {
    const int v = b->dropBlockProb[i];
    if (Image* g = ImageGraphs[i]) {
      g->gameObject()->SetActive(v != 0);
      // Each image is filled up to the running total, not just its own share. Weights 30, 50 and
      // 20 give fills of 0.3, 0.8 and 1.0, so the visible part of each is what the earlier ones do
      // not cover.
      g->fillAmount(static_cast<float>(v + before) / 100.f);
    }
    before += v;
  }
}

void MapToolMainMenuDrop::OnChangedInputText(int i) {
  MapBoardData* b = Board();
  if (!b || i < 0 || i >= MapData::MaxBlockColor || !InputBlockProb[i]) return;
  // Each weight is held within 0 to 100 on its own. The sum may still differ, which Refresh shows
  // through CalculateGraph.
  b->dropBlockProb[i] = std::clamp(ReadIntOr0(InputBlockProb[i]->text()), 0, 100);
  Refresh();
}

// Uses the same naming as the collect buttons: "0L" takes 1 from the first colour, and a second
// character other than "L" adds 1.
void MapToolMainMenuDrop::OnPressControlProbButton(const std::string& name) {
  MapBoardData* b = Board();
  if (!b || name.size() < 2) return;
  const int i = name[0] - '0';
  if (i < 0 || i >= MapData::MaxBlockColor) return;
  b->dropBlockProb[i] = std::clamp(b->dropBlockProb[i] + (name[1] == 'L' ? -1 : 1), 0, 100);
  Refresh();
}

// ---- Mode parameters ------------------------------------------------------------------------

void MapToolMainMenuMode::Reset() {
  ModeBringDownRefresh();
  RefreshBossThrowObs();
  if (MapData::main) {
    SetBringDownKeepShowObject(MapData::main->keepShowBringDownObjectCount);
    SetDiggingDirection(MapData::main->diggingScrollDirection);
    // Comes with a side effect: it sets the level's current board index back to 0, so a reset of
    // this menu returns to the first board.
    ResetSubLevelList(MapData::main->SubMapCount(), MapData::main->target == GoalTarget::Digging);
  }
}

// These weights belong to the level, not to the current board as the colour weights do, so
// switching boards does not change them.
void MapToolMainMenuMode::ModeBringDownRefresh() {
  if (!MapData::main) return;
  for (int i = 0; i < MapData::MaxKindOfBringDown; ++i) {
    const int v = MapData::main->dropBringDownProb[i];
    if (InputBringDownProb[i]) InputBringDownProb[i]->SetTextWithoutNotify(std::to_string(v));
    if (ImageBringDownObjs[i]) ImageBringDownObjs[i]->color(Color(1, 1, 1, v > 0 ? 1.f : 0.2f));
  }
  CalculateBringDownGraph();
}

void MapToolMainMenuMode::CalculateBringDownGraph() {
  if (!MapData::main) return;
  int sum = 0;
  for (int v : MapData::main->dropBringDownProb) sum += v;
  if (TextTotalProb) {
    TextTotalProb->text(std::to_string(sum) + "%");
    TextTotalProb->color(sum == 100 ? Color::white() : Color(1, 0.2f, 0.2f, 1));
  }
  // A total other than 100 dims the bar and leaves it as it was, like the colour weights' bar.
  if (sum != 100) {
    if (groupGraph) groupGraph->alpha(0.2f);
    return;
  }
  if (groupGraph) groupGraph->alpha(1.f);
  int before = 0;
  for (int i = 0; i < MapData::MaxKindOfBringDown; ++i) {
    const int v = MapData::main->dropBringDownProb[i];
    if (Image* g = ImageGraphs[i]) {
      g->gameObject()->SetActive(v != 0);
      // Cumulative fill again: weights 60 and 40 give 0.6 and 1.0.
      g->fillAmount(static_cast<float>(v + before) / 100.f);
    }
    before += v;
  }
}

void MapToolMainMenuMode::OnChangedInputText(int i) {
  if (!MapToolManager::HasLevel() || i < 0 || i >= MapData::MaxKindOfBringDown || !InputBringDownProb[i]) return;
  MapData::main->dropBringDownProb[i] = std::clamp(ReadIntOr0(InputBringDownProb[i]->text()), 0, 100);
  ModeBringDownRefresh();
}

void MapToolMainMenuMode::OnPressControlProbButton(const std::string& name) {
  if (!MapToolManager::HasLevel() || name.size() < 2) return;
  const int i = name[0] - '0';
  if (i < 0 || i >= MapData::MaxKindOfBringDown) return;
  // A reference into the level's data, so the clamped result is stored directly.
  int& v = MapData::main->dropBringDownProb[i];
  v = std::clamp(v + (name[1] == 'L' ? -1 : 1), 0, 100);
  ModeBringDownRefresh();
}

// These values have no total and no bar; a value of 0 or less only fades its picture.
void MapToolMainMenuMode::RefreshBossThrowObs() {
  if (!MapData::main) return;
  for (int i = 0; i < MaxBossThrowBlockCount; ++i) {
    const int v = MapData::main->bossThrowObsProbs[i];
    if (InputBossThrowObsProb[i]) InputBossThrowObsProb[i]->SetTextWithoutNotify(std::to_string(v));
    if (ImageBossThrowObsBlocks[i]) ImageBossThrowObsBlocks[i]->color(Color(1, 1, 1, v > 0 ? 1.f : 0.2f));
  }
}

void MapToolMainMenuMode::OnChangedBossThrowProbInputText(int i) {
  if (!MapToolManager::HasLevel() || i < 0 || i >= MaxBossThrowBlockCount || !InputBossThrowObsProb[i]) return;
  MapData::main->bossThrowObsProbs[i] = ReadIntOr0(InputBossThrowObsProb[i]->text());
  RefreshBossThrowObs();
}

void MapToolMainMenuMode::SetBringDownKeepShowObject(int n) {
  if (InputFieldBringDownKeepShowObject) InputFieldBringDownKeepShowObject->SetTextWithoutNotify(std::to_string(n));
}

void MapToolMainMenuMode::OnValueChangeBringDownKeepShowObject(const std::string& text) {
  if (MapToolManager::HasLevel()) MapData::main->keepShowBringDownObjectCount = ReadIntOr0(text);
}

void MapToolMainMenuMode::SetDiggingDirection(int d) {
  // Directions run from 1 to 4 while the toggles are indexed from 0. A stored value outside that
  // range leaves the toggles as they are.
  if (d >= 1 && d <= 4 && ToggleDiggingDirections[d - 1]) ToggleDiggingDirections[d - 1]->SetIsOnWithoutNotify(true);
}

// Only the toggle that is now on stores its direction. The "off" event of the previous one is
// ignored, so it cannot overwrite the new choice.
void MapToolMainMenuMode::OnValueChangedDiggingDirection(int d) {
  if (MapToolManager::HasLevel() && d >= 1 && d <= 4 && ToggleDiggingDirections[d - 1] &&
      ToggleDiggingDirections[d - 1]->isOn())
    MapData::main->diggingScrollDirection = d;
}

// Digging levels use their own dropdown if there is one; otherwise the ordinary one serves. The
// result may be null.
Dropdown* MapToolMainMenuMode::ActiveSubLevelList() const {
  if (MapData::main && MapData::main->target == GoalTarget::Digging && DropDownSubLevelDigging)
    return DropDownSubLevelDigging.get();
  return DropDownSubLevel.get();
}

// Rebuilds the options as level id and board number: id 12 with two boards gives "12 - 1" and "12
// - 2".
void MapToolMainMenuMode::ResetSubLevelList(int count, bool digging) {
  Dropdown* d = digging ? DropDownSubLevelDigging.get() : DropDownSubLevel.get();
  if (!d || !MapData::main) return;
  d->ClearOptions();
  std::vector<std::string> v;
  for (int i = 1; i <= count; ++i) v.push_back(std::to_string(MapData::main->gid) + " - " + std::to_string(i));
  d->AddOptions(v);
  // The index and the dropdown go to the first board together. The dropdown is set without
  // notification, so the board view is not reloaded here; callers do that or select another board
  // afterwards.
  MapData::main->currentBoardDataIndex = 0;
  d->SetValueWithoutNotify(0);
  d->RefreshShownValue();
}

void MapToolMainMenuMode::OnSelectDropDownSubLevel(int index) {
  if (!MapToolManager::HasLevel() || index < 0 || index >= MapData::main->SubMapCount()) return;
  // The index must be set before the reload, which works on the current board. The colour weights
  // are refreshed too because each board has its own.
  MapData::main->currentBoardDataIndex = index;
  M()->ResetCurrentBoardData();
  if (M()->mainMenuDrop) M()->mainMenuDrop->Refresh();
}

void MapToolMainMenuMode::OnPressButtonNewSubLevel() {
  if (!MapToolManager::HasLevel()) return;
  MapData::main->AddNewSubMap();
  const int n = MapData::main->SubMapCount();
  const bool digging = MapData::main->target == GoalTarget::Digging;
  ResetSubLevelList(n, digging);
  // ResetSubLevelList has just gone back to board 0, so the new last board is picked now: with
  // three boards, index 2. Without a dropdown the handler is called directly.
  if (Dropdown* d = ActiveSubLevelList()) d->value(n - 1);
  else OnSelectDropDownSubLevel(n - 1);
}

// No range check is made here for stepping past either end; OnSelectDropDownSubLevel ignores an
// index that has no board.
void MapToolMainMenuMode::OnPressButtonPrevSubLevel() {
  if (Dropdown* d = ActiveSubLevelList()) d->value(d->value() - 1);
}

void MapToolMainMenuMode::OnPressButtonNextSubLevel() {
  if (Dropdown* d = ActiveSubLevelList()) d->value(d->value() + 1);
}

void MapToolMainMenuMode::OnPressButtonRemoveSubLevel() {
  if (!MapToolManager::HasLevel()) return;
  if (MapData::main->SubMapCount() <= 1) {
    M()->SetMessageLog("A level keeps at least one board: the last board cannot be removed.");
    return;
  }
  // The board must be removed before the list is rebuilt, because the rebuild sets
  // currentBoardDataIndex to 0 and the wrong board would go. The editor then shows the first
  // board.
  MapData::main->RemoveSubMap(MapData::main->currentBoardDataIndex);
  ResetSubLevelList(MapData::main->SubMapCount(), MapData::main->target == GoalTarget::Digging);
  M()->ResetCurrentBoardData();
}

// ---- Moving and rotating areas --------------------------------------------------------------

void MapToolMovingButton::Select(MovingDirection d, int width, int height, int count) {
  IsSelected = true;
  movingDirection = d;
  SizeWidth = width;
  SizeHeight = height;
  moveCount = count;
  const float cell = M()->cellSize;
  if (RectTSelectedGroup) {
    RectTSelectedGroup->SetActive(true);
    if (auto* rt = dynamic_cast<RectTransform*>(RectTSelectedGroup->transform())) {
      rt->sizeDelta({width * cell, height * cell});
      // The button sits on the area's top-left cell, so the frame's centre moves right and down. A
      // 3 by 2 area shifts by one cell to the right and half a cell down.
      rt->anchoredPosition({(width - 1) * cell * 0.5f, -(height - 1) * cell * 0.5f});
    }
  }
  for (int i = 0; i < 4; ++i) {
    Image* arrow = ImageDirection[i];
    if (!arrow) continue;
    // The images are matched to directions by the enum's number, so their order must follow it. A
    // direction of None shows no arrow.
    const bool on = static_cast<int>(d) == i;
    arrow->gameObject()->SetActive(on);
    if (!on) continue;
    if (auto* rt = dynamic_cast<RectTransform*>(arrow->transform())) {
      // A move of 1 cell gives an arrow half a cell long, and a move of 3 gives two and a half
      // cells.
      const float len = cell * 0.5f + (count - 1) * cell;
      const bool horizontal = d == MovingDirection::Left || d == MovingDirection::Right;
      rt->sizeDelta(horizontal ? Vector2(len, cell * 0.3f) : Vector2(cell * 0.3f, len));
      Vector2 at{};
      // The arrow starts at the edge it points away from: the bottom row for Down, the rightmost
      // column for Right. Left and Up start at the button's own cell.
      if (d == MovingDirection::Down) at.y = -(height - 1) * cell;
      if (d == MovingDirection::Right) at.x = (width - 1) * cell;
      rt->anchoredPosition(at);
    }
  }
}

void MapToolMovingButton::Deselect() {
  IsSelected = false;
  movingDirection = MovingDirection::None;
  if (RectTSelectedGroup) RectTSelectedGroup->SetActive(false);
  for (auto& a : ImageDirection)
    if (a) a->gameObject()->SetActive(false);
}

// A button that cannot be used shows no dot and takes no pointer: the cell under it gets the click,
// and the layer can stay shown (with its areas) while no sub-menu edits it.
void MapToolMovingButton::SetUsable(bool usable) {
  if (button) button->interactable(usable);
  if (Image* img = gameObject()->GetComponent<Image>()) {
    img->color(usable ? Color(1, 1, 1, 0.55f) : Color(1, 1, 1, 0));
    img->raycastTarget(usable);
  }
}

void MapToolRotationButton::Select(int size, bool clockwise) {
  IsSelected = true;
  // Rotating areas are square, so both sides take the same size.
  SizeWidth = SizeHeight = size;
  isClockwise = clockwise;
  if (RectTSelectedGroup) {
    RectTSelectedGroup->SetActive(true);
    if (auto* rt = dynamic_cast<RectTransform*>(RectTSelectedGroup->transform()))
      rt->sizeDelta({size * M()->cellSize, size * M()->cellSize});
  }
  if (ImageRotation) ImageRotation->sprite(clockwise ? "Editor/RotateCW" : "Editor/RotateCCW");
}

void MapToolRotationButton::Deselect() {
  IsSelected = false;
  if (RectTSelectedGroup) RectTSelectedGroup->SetActive(false);
}

// Hides the dot through its alpha and lets clicks pass to what lies beneath. The frame of a
// selected area is not touched here.
void MapToolRotationButton::SetUsable(bool usable) {
  if (button) button->interactable(usable);
  if (Image* img = gameObject()->GetComponent<Image>()) {
    img->color(usable ? Color(1, 1, 1, 0.8f) : Color(1, 1, 1, 0));
    img->raycastTarget(usable);
  }
}

// Works as a toggle: a selected button loses its area on screen and in the map, an unselected one
// gets the area described by the moving menu. Without that menu no area can be added.
void MapToolManager::OnSelectMovingSlot(MapToolMovingButton* button) {
  MapBoardData* b = Board();
  if (!button || !b) return;
  if (button->IsSelected) {
    button->Deselect();
    b->RemoveMovingSlot(button->posX, button->posY);
  } else if (MapToolMainMenuSlotSubMenuMoving* menu = slotMovingMenu) {
    button->Select(menu->direction, menu->sizeWidth, menu->sizeHeight, menu->movingCount);
    // The board has its own MovingDirection enum, and the value crosses over through int. The
    // numbers of the two enums must therefore stay equal.
    b->AddMovingSlot(button->posX, button->posY, static_cast<::zoble::MovingDirection>(static_cast<int>(menu->direction)),
                     menu->sizeWidth, menu->sizeHeight, menu->movingCount);
  }
  // Every change can free or block other cells, so all buttons are judged again.
  ShowEnableMovingButton();
}

// First marks the cells under all selected areas, then tests for each free button whether an area
// with the menu's present size and move would fit.
void MapToolManager::ShowEnableMovingButton() {
  if (GroupMovingPoint) GroupMovingPoint->SetActive(true);
  bool taken[BOARD_MAX_COL][BOARD_MAX_ROW] = {};
  auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < BOARD_MAX_COL && y < BOARD_MAX_ROW; };
  for (auto& [k, bt] : dicCellMovingButton) {
    if (!bt || !bt->IsSelected) continue;
    for (int x = bt->posX; x < bt->posX + bt->SizeWidth; ++x)
      for (int y = bt->posY; y > bt->posY - bt->SizeHeight; --y)
        if (inside(x, y)) taken[x][y] = true;
  }
  MapToolMainMenuSlotSubMenuMoving* menu = slotMovingMenu;
  const int w = menu ? menu->sizeWidth : 1, h = menu ? menu->sizeHeight : 1, n = menu ? menu->movingCount : 0;
  int dx = 0, dy = 0;
  switch (menu ? menu->direction : MovingDirection::None) {
    case MovingDirection::Right: dx = n; break;
    case MovingDirection::Up: dy = n; break;
    case MovingDirection::Left: dx = -n; break;
    case MovingDirection::Down: dy = -n; break;
    default: break;
  }
  for (auto& [k, bt] : dicCellMovingButton) {
    if (!bt) continue;
    if (bt->IsSelected) {
      // A selected button must stay clickable, or its area could not be removed; its own cell is
      // always marked as taken.
      bt->SetUsable(true);
      continue;
    }
    bool ok = inside(bt->posX, bt->posY) && !taken[bt->posX][bt->posY];
    for (int x = bt->posX; ok && x < bt->posX + w; ++x)
      for (int y = bt->posY; ok && y > bt->posY - h; --y) {
        if (!inside(x, y)) continue;
        // The area may not touch a taken cell, and each of its board cells must still be on the
        // board after the move. With a width of 3 and a move of 2 to the right, a button at column
        // 4 needs column 8 to exist.
        if (taken[x][y] || !inside(x + dx, y + dy)) ok = false;
      }
    bt->SetUsable(ok);
  }
}

// Only the buttons are switched off; the frames and arrows of selected areas remain visible.
void MapToolManager::HideMovingButton() {
  for (auto& [k, bt] : dicCellMovingButton)
    if (bt) bt->SetUsable(false);
}

void MapToolManager::OnSelectRotationSlot(MapToolRotationButton* button) {
  MapBoardData* b = Board();
  if (!button || !b) return;
  if (button->IsSelected) {
    button->Deselect();
    b->RemoveRotationSlot(button->posX, button->posY);
  } else if (MapToolMainMenuSlotSubMenuRotation* menu = slotRotationMenu) {
    button->Select(menu->size, menu->isClockwise);
    // The first argument tells the board whether the position is a grid point or a cell, since
    // both kinds use posX and posY.
    b->AddRotationSlot(button->positionType == MapToolRotationButton::PositionType::Grid, button->posX, button->posY,
                       menu->size, menu->isClockwise);
  }
  ShowEnableRotationButton();
}

// Odd sizes turn around a cell and even sizes around a grid point between cells, so one kind of
// button is offered at a time. Buttons with an area stay usable in both tables so that it can be
// removed.
void MapToolManager::ShowEnableRotationButton() {
  if (GroupRotationPoint) GroupRotationPoint->SetActive(true);
  bool covered[BOARD_MAX_COL][BOARD_MAX_ROW] = {};
  auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < BOARD_MAX_COL && y < BOARD_MAX_ROW; };
  auto cover = [&](int lo, int hi, int lo2, int hi2) {
    for (int x = lo; x <= hi; ++x)
      for (int y = lo2; y <= hi2; ++y)
        if (inside(x, y)) covered[x][y] = true;
  };
  for (auto* table : {&dicCellRotationButton, &dicGridRotationButton})
    for (auto& [k, bt] : *table) {
      if (!bt || !bt->IsSelected) continue;
      // Integer half of the side. A cell button of size 3 has h = 1 and covers posX - 1 to posX +
      // 1. A grid button of size 4 has h = 2 and covers posX - 2 to posX + 1, one less on the
      // upper side.
      const int h = bt->SizeWidth / 2;
      if (bt->positionType == MapToolRotationButton::PositionType::Cell)
        cover(bt->posX - h, bt->posX + h, bt->posY - h, bt->posY + h);
      else
        cover(bt->posX - h, bt->posX + h - 1, bt->posY - h, bt->posY + h - 1);
    }
  const int s = slotRotationMenu ? slotRotationMenu->size : 2;
  const int h = s / 2;
  // Stricter than the moving check: a single cell off the board or under another area rules the
  // square out.
  auto freeSquare = [&](int lo, int hi, int lo2, int hi2) {
    for (int x = lo; x <= hi; ++x)
      for (int y = lo2; y <= hi2; ++y)
        if (!inside(x, y) || covered[x][y]) return false;
    return true;
  };
  for (auto& [k, bt] : dicCellRotationButton) {
    if (!bt) continue;
    if (bt->IsSelected) bt->SetUsable(true);
    else bt->SetUsable(s % 2 == 1 && freeSquare(bt->posX - h, bt->posX + h, bt->posY - h, bt->posY + h));
  }
  for (auto& [k, bt] : dicGridRotationButton) {
    if (!bt) continue;
    if (bt->IsSelected) bt->SetUsable(true);
    else bt->SetUsable(s % 2 == 0 && freeSquare(bt->posX - h, bt->posX + h - 1, bt->posY - h, bt->posY + h - 1));
  }
}

void MapToolManager::HideRotationButton() {
  for (auto* table : {&dicCellRotationButton, &dicGridRotationButton})
    for (auto& [k, bt] : *table)
      if (bt) bt->SetUsable(false);
}

void MapToolMainMenuSlotSubMenuMoving::OnEnable() { Refresh(); }
void MapToolMainMenuSlotSubMenuMoving::OnDisable() {
  // Current() may be null when the menu is disabled, and then there are no buttons to hide.
  if (MapToolManager* m = MapToolManager::Current()) m->HideMovingButton();
}
void MapToolMainMenuSlotSubMenuMoving::Refresh() { M()->ShowEnableMovingButton(); }
void MapToolMainMenuSlotSubMenuMoving::OnChangedDirection(int index) {
  // The dropdown index is cast straight to the enum, so the options must be listed in the enum's
  // order.
  direction = static_cast<MovingDirection>(index);
  Refresh();
}
void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownSizeWidth(int index) {
  // The options start at 1, so index 0 means one cell. The height and the move count below follow
  // the same rule.
  sizeWidth = index + 1;
  Refresh();
}
void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownSizeHeight(int index) {
  sizeHeight = index + 1;
  Refresh();
}
void MapToolMainMenuSlotSubMenuMoving::OnChangedDropdownMovingCount(int index) {
  movingCount = index + 1;
  Refresh();
}

void MapToolMainMenuSlotSubMenuRotation::OnEnable() { Refresh(); }
void MapToolMainMenuSlotSubMenuRotation::OnDisable() {
  if (MapToolManager* m = MapToolManager::Current()) m->HideRotationButton();
}
void MapToolMainMenuSlotSubMenuRotation::Refresh() { M()->ShowEnableRotationButton(); }
void MapToolMainMenuSlotSubMenuRotation::OnChangedDropdownSizeWidth(int index) {
  // The smallest rotating area is 2 by 2, so index 0 means size 2 and index 1 means size 3. The
  // refresh then swaps between grid and cell buttons as the size turns even or odd.
  size = index + 2;
  Refresh();
}

}  // namespace zoble::maptool
