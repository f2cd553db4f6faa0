// The view of one board cell in the editor.
#include <algorithm>

#include "editor/MapTool.h"
#include "engine/ui/RectTransform.h"
#include "foundation/UiBuild.h"

namespace zoble::maptool {

using namespace zoble::engine;

namespace {

// The orange of the index numbers on number chocolates and special generators.
const Color kIndexColour(252 / 255.f, 186 / 255.f, 90 / 255.f, 1);

// Positions and sizes of the small marks are given in a cell of 100 units.
constexpr float kUnit = 0.01f;

// Drawing order, back to front.
enum Layer {
  // The sort in ResetSibling uses these values, so the order of the names is the drawing order. An
  // obstacle can sit behind the chip (LObs0) or in front of it (LObs1, LObs2).
  LRailImage, LRailInfo, LJelly, LMilk, LBackTile, LObs0, LChip, LObs1, LObs2, LTunnel, LRibbon, LKnot, LYarn,
  LClothButton, LDropDirection, LRailNext, LRoadGate, LGenerator, LBringDown, LTutorial, LSafe, LWallH, LWallV,
};

}  // namespace

// Reset draws the first arrow at once, so with a cell given the manager must already hold its
// cellSize and its SpriteDropDirection entries.
MapToolSlot::MapToolSlot(BoardPosition pos, GameObject* cell, MapToolManager* manager)
    : boardPosition(pos), objParent(cell), manager_(manager) {
  Reset();
}

// The object's name doubles as the key of what is drawn, so renaming a layer object changes what
// SetKnot, SetClothButton and SetObs decide. An empty layer gives an empty key.
std::string MapToolSlot::KeyOf(const Ref<GameObject>& layer) {
  if (!layer) return {};
  return layer->name();
}

// The label is written only while isGenerator is set, because both kinds of generator share
// TextGeneratorIndex. SetGenerator therefore raises the flag before it calls this.
void MapToolSlot::generatorIndex(int v) {
  generatorIndex_ = v;
  if (TextGeneratorIndex && isGenerator) TextGeneratorIndex->text(std::to_string(v));
}

void MapToolSlot::generatorSpecialIndex(int v) {
  generatorSpecialIndex_ = v;
  if (TextGeneratorIndex && isGeneratorSpecial) TextGeneratorIndex->text(std::to_string(v));
}

void MapToolSlot::numberChocolateIndex(int v) {
  numberChocolateIndex_ = v;
  if (TextNumberChocolateIndex) TextNumberChocolateIndex->text(std::to_string(v));
}

// Positions, and w and h when above 0, are in hundredths of a cell; a w or h of 0 falls back to
// size, a fraction of the cell. With a cellSize of 80, w 37 gives 29.6, x 32 gives 25.6, and size
// 0.6 gives 48.
GameObject* MapToolSlot::CreateChildObject(const std::string& key, Ref<GameObject>& field, float size, Vector2 pos,
                                           float w, float h) {
  // Whatever the field held goes first, so a field never leaves a second picture behind. This
  // happens even when there is no parent and nothing new is made.
  Drop(field);
  if (!objParent) return nullptr;
  const float cell = manager_->cellSize;
  const float ww = w > 0 ? w * kUnit * cell : cell * size;
  const float hh = h > 0 ? h * kUnit * cell : cell * size;
  GameObject* go =
      uikit::MakeRect(objParent->transform(), key, {ww, hh}, {pos.x * kUnit * cell, pos.y * kUnit * cell})
          ->gameObject();
  Image* img = uikit::AddImage(go, manager_->GetBlockSprite(key));
  img->preserveAspect(true);
  img->raycastTarget(false);
  // The field must be set before ResetSibling, which finds the objects to order through the
  // fields.
  field = go;
  ResetSibling();
  return go;
}

void MapToolSlot::Drop(Ref<GameObject>& field) {
  if (GameObject* go = field.get()) {
    // Hiding the object first takes it out of view without depending on when Destroy takes effect.
    go->SetActive(false);
    Destroy(go);
  }
  field = nullptr;
}

// Returns whether the layer is present afterwards: true when it was just drawn, false when it was
// just removed.
bool MapToolSlot::ToggleLayer(Ref<GameObject>& field, const std::string& key) {
  if (field) {
    Drop(field);
    return false;
  }
  CreateChildObject(key, field);
  return true;
}

// Gathers the layers that exist, sorts them back to front and moves each in turn to the end of the
// sibling list, so the one moved last is drawn on top. objRescueGingerMan is left out because its
// parent is not this cell.
void MapToolSlot::ResetSibling() {
  std::vector<std::pair<int, GameObject*>> order;
  auto add = [&](const Ref<GameObject>& r, int layer) {
    if (r) order.emplace_back(layer, r.get());
  };
  add(objRailImage, LRailImage);
  add(objRailInfo, LRailInfo);
  add(objJellyTile, LJelly);
  add(objMilkTile, LMilk);
  add(objBackTile, LBackTile);
  // Layer 0 sorts below LChip, so the chip covers the obstacle; layer 1 and any other number sort
  // above it.
  add(objObstacle, obsLayerNo == 0 ? LObs0 : obsLayerNo == 1 ? LObs1 : LObs2);
  add(objChip, LChip);
  add(objTunnel, LTunnel);
  add(objRibbon, LRibbon);
  add(objKnot, LKnot);
  add(objYarn, LYarn);
  add(objClothButton, LClothButton);
  add(objDropDirection, LDropDirection);
  add(objRailNextPosition, LRailNext);
  add(objRoadEnterOrExit, LRoadGate);
  add(objGenerator, LGenerator);
  add(objBringDownStartOrEnd, LBringDown);
  add(objTutorial, LTutorial);
  add(objSafeObs, LSafe);
  add(objWallH, LWallH);
  add(objWallV, LWallV);
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [layer, go] : order) go->transform()->SetAsLastSibling();
}

void MapToolSlot::Reset() {
  dropDirection = DropDirection::Down;
  isDropLock = false;
  isRail = false;
  numberChocolateIndex_ = 0;
  isBringDownEnd = isBringDownStart = isGenerator = isGeneratorSpecial = isNumberChocolate = false;
  // The cell must stop being null before the arrow is made, since SetActiveDirectionLayer at the
  // end shows it only while IsNull is false.
  SetNull(false);
  if (objChip) {
    chipType = ChipType::None;
    chipID = -1;
  }
  // The old arrow is dropped here with everything else, so the new one has to be created after
  // this call.
  RemoveAllObject();
  GameObject* arrow = CreateChildObject("DD", objDropDirection);
  if (arrow) {
    arrow->GetComponent<Image>()->sprite(manager_->SpriteDropDirection[0]);
    arrow->GetComponent<Image>()->color(Color(1, 1, 1, 0.5f));
    arrow->transform()->localScale(Vector3(0.6f, 0.6f, 1));
  }
  SetActiveDirectionLayer(true);
}

// Making a cell null clears its contents for good: turning it back restores the background and the
// arrow, not the chip or the other layers.
void MapToolSlot::SetNull(bool null) {
  IsNull = null;
  if (objParent)
    if (Image* img = objParent->GetComponent<Image>()) {
      Color c = img->color();
      c.a = null ? 0.f : 1.f;
      img->color(c);
    }
  if (null) {
    chipType = ChipType::None;
    chipID = -1;
    dropDirection = DropDirection::Down;
    // The arrow is taken out of its field while RemoveAllObject runs, so it survives and is put
    // back hidden. SetNull(false) can then simply show it again.
    Ref<GameObject> arrow = objDropDirection;
    objDropDirection = nullptr;
    RemoveAllObject();
    objDropDirection = arrow;
    if (arrow) arrow->SetActive(false);
  } else if (objDropDirection) {
    objDropDirection->SetActive(true);
  }
}

void MapToolSlot::RemoveAllObject() {
  // The manager is told while the flag and the obstacle are still there, as both decide whether
  // this cell has a place in the number chocolate order.
  if (objObstacle && isNumberChocolate) manager_->DeleteNumberChocolateInOrder(this);
  isNumberChocolate = false;
  for (Ref<GameObject>* f :
       {&objBackTile, &objBringDownStartOrEnd, &objChip, &objClothButton, &objDropDirection, &objGenerator,
        &objJellyTile, &objKnot, &objMilkTile, &objObstacle, &objRailImage, &objRailInfo, &objRailNextPosition,
        &objRescueGingerMan, &objRibbon, &objRoadEnterOrExit, &objSafeObs, &objTunnel, &objTutorial, &objYarn,
        &objWallH, &objWallV})
    Drop(*f);
  // These labels are children of the pictures just dropped. Clearing the references keeps the
  // index setters from writing to them.
  TextGeneratorIndex = nullptr;
  TextNumberChocolateIndex = nullptr;
}

void MapToolSlot::SetChip(ChipType type, int colour) {
  if (IsNull) return;
  // A simple chip with colour -1 is stored as Empty, so the tests below and the picture key work
  // with that type.
  if (type == ChipType::SimpleChip && colour == -1) type = ChipType::Empty;
  // An unchanged chip is skipped only if its picture exists or none is due. After the picture has
  // been dropped, setting the same chip draws it again.
  if (type == chipType && colour == chipID && (objChip || type == ChipType::None)) return;
  chipType = type;
  chipID = colour;
  iBlockType = IBlockType::None;
  NewSetChip();
}

void MapToolSlot::NewSetChip() {
  Drop(objChip);
  if (chipType == ChipType::None) return;
  // A simple chip of colour 0 or -1 has no picture, yet chipType and chipID keep their values.
  if (chipType == ChipType::SimpleChip && (chipID == 0 || chipID == -1)) return;
  CreateChildObject(MapData::GetChipJsonFormat(chipType, chipID), objChip, 0.9f);
}

void MapToolSlot::SetEraseChip() {
  chipType = ChipType::None;
  chipID = -1;
  Drop(objChip);
}

// On an empty cell this places the obstacle. On an occupied one the same kind changes nothing,
// while a different kind only removes the old obstacle; a further call is needed to place the new
// one.
void MapToolSlot::SetObs(IBlockType kind) {
  if (IsNull) return;
  if (objObstacle) {
    if (objObstacle->name() == MapData::GetBlockJsonFormat(kind)) return;
    RemoveObs();
    return;
  }
  // Must be set before the picture is made, because CreateChildObject ends in ResetSibling, which
  // reads it to choose the obstacle's depth.
  obsLayerNo = MapData::GetBlockLayerNo(kind);
  GameObject* pic = CreateChildObject(MapData::GetBlockJsonFormat(kind), objObstacle);
  // An obstacle of layer 1 takes the chip's place, so the chip is cleared and NewSetChip drops its
  // picture.
  if (obsLayerNo == 1) {
    chipType = ChipType::None;
    chipID = 0;
    NewSetChip();
  }
  if (MapData::IsNumberChocolate(kind) && pic) {
    const float cell = manager_->cellSize;
    TextNumberChocolateIndex =
        uikit::MakeText(pic->transform(), "Index", "", {cell * 0.4f, cell * 0.4f},
                        {-0.32f * cell, -0.32f * cell}, {.fontSize = 16, .color = kIndexColour});
    isNumberChocolate = true;
    // The label and the flag are ready before the manager hands out the number, so the setter can
    // show it straight away.
    numberChocolateIndex(manager_->AddNumberChocolateInOrder(this));
  }
}

// Clears the board data as well as the picture. Without an obstacle picture it returns early and
// leaves the board untouched.
void MapToolSlot::RemoveObs() {
  if (IsNull || !objObstacle) return;
  if (isNumberChocolate) manager_->DeleteNumberChocolateInOrder(this);
  isNumberChocolate = false;
  TextNumberChocolateIndex = nullptr;
  TextPastryBagParams = nullptr;
  Drop(objObstacle);
  if (MapBoardData* b = MapToolManager::CurrentBoard()) {
    b->SetBlock(boardPosition.x, boardPosition.y, IBlockType::None);
    // The parameters belong to the obstacle: a later pastry bag on this cell starts from its own.
    b->param1.Set(boardPosition.x, boardPosition.y, 0);
    b->param2.Set(boardPosition.x, boardPosition.y, 0);
  }
}

// Goes on to RemoveObs, so an obstacle on the same cell goes too, along with its block and
// parameters in the board data. The knot, yarn and cloth button versions follow the same pattern.
void MapToolSlot::RemoveRibbon() {
  if (!objRibbon) return;
  Drop(objRibbon);
  RemoveObs();
}
void MapToolSlot::RemoveKnot() {
  if (!objKnot) return;
  Drop(objKnot);
  RemoveObs();
}
void MapToolSlot::RemoveYarn() {
  if (!objYarn) return;
  Drop(objYarn);
  RemoveObs();
}
void MapToolSlot::RemoveClothButton() {
  if (!objClothButton) return;
  Drop(objClothButton);
  RemoveObs();
}

void MapToolSlot::RemoveRockCandyTile() {
  if (IsNull) return;
  Drop(objBackTile);
}

// Returns true only when a knot was placed; false means it was removed or refused. Removal comes
// before the ribbon test, so an existing knot can be taken off whatever the ribbon is now.
bool MapToolSlot::SetKnot(const std::string& key) {
  if (objKnot) {
    Drop(objKnot);
    return false;
  }
  const std::string ribbon = KeyOf(objRibbon);
  // Only a straight piece of ribbon can be knotted.
  if (ribbon != "RBN01" && ribbon != "RBN02") return false;
  CreateChildObject(key, objKnot, 0.6f);
  return true;
}

bool MapToolSlot::SetClothButton(const std::string& key) {
  if (objClothButton) {
    Drop(objClothButton);
    return false;
  }
  // A button needs yarn beneath it. With no yarn KeyOf gives an empty string, which fails the test
  // as well.
  if (KeyOf(objYarn) != "YARN") return false;
  CreateChildObject(key, objClothButton, 0.6f);
  return true;
}

// The image covers for the rail mark: objRailInfo is hidden rather than dropped, so that removing
// the image brings it back.
bool MapToolSlot::SetRailImage(const std::string& key) {
  if (objRailImage) {
    Drop(objRailImage);
    if (objRailInfo) objRailInfo->SetActive(true);
    return false;
  }
  CreateChildObject(key, objRailImage);
  if (objRailInfo) objRailInfo->SetActive(false);
  return true;
}

bool MapToolSlot::SetTutorial() {
  if (objTutorial) {
    Drop(objTutorial);
    return false;
  }
  // Centred at 32 with a width of 37, the mark spans 13.5 to 50.5 on a cell whose edge is at 50,
  // which puts it in the lower right corner. The other 37-unit marks use the remaining corners and
  // the top middle, so they don't cover each other.
  CreateChildObject("Tutorial", objTutorial, 1, {32, -32}, 37, 37);
  return true;
}

bool MapToolSlot::SetSafeObs() {
  if (objSafeObs) {
    Drop(objSafeObs);
    return false;
  }
  CreateChildObject("Safe", objSafeObs, 1, {-32, -32}, 37, 37);
  return true;
}

void MapToolSlot::SetJellyTile() {
  if (!objJellyTile) CreateChildObject("J", objJellyTile);
}

void MapToolSlot::SetMilkTile() {
  if (!objMilkTile) CreateChildObject("MK", objMilkTile);
}

void MapToolSlot::SetRockCandyTile(int level) {
  if (IsNull) return;
  const std::string key = "B" + std::to_string(level);
  if (objBackTile) {
    // The tile is reused for the new level, so its name must change with its sprite: level 2 makes
    // both follow the key "B2".
    objBackTile->name(key);
    if (Image* img = objBackTile->GetComponent<Image>()) img->sprite(manager_->GetBlockSprite(key));
    return;
  }
  CreateChildObject(key, objBackTile);
}

bool MapToolSlot::SetWall(bool horizontal) {
  Ref<GameObject>& f = horizontal ? objWallH : objWallV;
  if (f) {
    RemoveWall(horizontal);
    return false;
  }
  // Walls are centred on the cell's edge, not inside it. At y 50 with height 12 the bar runs from
  // 44 to 56, half of it over the neighbour above; the vertical one does the same on the right.
  if (horizontal) CreateChildObject("WH", f, 1, {0, 50}, 100, 12);
  else CreateChildObject("WV", f, 1, {50, 0}, 12, 100);
  return true;
}

void MapToolSlot::SetDirection(DropDirection direction, bool locked) {
  if (IsNull) return;
  if (!objDropDirection)
    if (GameObject* arrow = CreateChildObject("DD", objDropDirection)) arrow->transform()->localScale(Vector3(0.6f, 0.6f, 1));
  objDropDirection->SetActive(true);
  // Even with nothing changed the sprite is set again, since the arrow may just have been created
  // with the plain "DD" picture.
  if (direction == dropDirection && locked == isDropLock) {
    if (Image* img = objDropDirection->GetComponent<Image>())
      img->sprite(manager_->SpriteDropDirection[static_cast<int>(direction)]);
    return;
  }
  dropDirection = direction;
  isDropLock = locked;
  if (Image* img = objDropDirection->GetComponent<Image>()) {
    // The enum value is the index, so SpriteDropDirection must hold one sprite per direction in
    // the enum's order.
    img->sprite(manager_->SpriteDropDirection[static_cast<int>(direction)]);
    img->color(locked ? Color(1, 0, 0, 0.5f) : Color(1, 1, 1, 0.5f));
  }
}

// A cell holds at most one generator, ordinary or special: pressing either kind on a cell that has one
// removes it, whichever kind it is.
bool MapToolSlot::RemoveGeneratorPicture() {
  if (!isGenerator && !isGeneratorSpecial) return false;
  Drop(objGenerator);
  TextGeneratorIndex = nullptr;
  if (isGenerator) {
    isGenerator = false;
    // The manager is told by number, not by slot, so generatorIndex_ must still match the
    // manager's list at this point.
    manager_->RemoveGeneratorList(generatorIndex_);
  } else {
    isGeneratorSpecial = false;
    manager_->RemoveGeneratorSpecialList(generatorSpecialIndex_);
  }
  return true;
}

void MapToolSlot::CreateGeneratorPicture(const std::string& key) {
  GameObject* pic = CreateChildObject(key, objGenerator, 1, {-32, 32}, 37, 37);
  if (!pic) return;
  const float cell = manager_->cellSize;
  TextGeneratorIndex =
      uikit::MakeText(pic->transform(), "Index", "", {cell * 0.4f, cell * 0.3f},
                      {0.21f * cell, -0.09f * cell}, {.fontSize = 14, .bold = true, .color = kIndexColour});
}

// Returns true both when a generator is placed and when one is removed; false means the cell is
// null. To swap one kind for the other takes two calls.
bool MapToolSlot::SetGenerator() {
  if (IsNull) return false;
  if (RemoveGeneratorPicture()) return true;
  CreateGeneratorPicture("G");
  // The flag must be up before the number is set, or generatorIndex would store it without
  // updating the label.
  isGenerator = true;
  generatorIndex(manager_->AddGeneratorList(this));
  return true;
}

bool MapToolSlot::SetGeneratorSpecial() {
  if (IsNull) return false;
  if (RemoveGeneratorPicture()) return true;
  CreateGeneratorPicture("GS");
  isGeneratorSpecial = true;
  generatorSpecialIndex(manager_->AddGeneratorSpecialList(this));
  return true;
}

bool MapToolSlot::SetRailInfo() {
  if (IsNull) return false;
  if (!isRail) {
    CreateChildObject("Rail", objRailInfo);
    isRail = true;
    // A new rail starts with -1, -1, which is no board position, until SetNextRail gives it a
    // target.
    railNextX = railNextY = -1;
    return true;
  }
  // The image and the next-position label depend on the rail, so they go with it.
  Drop(objRailInfo);
  Drop(objRailImage);
  Drop(objRailNextPosition);
  isRail = false;
  return false;
}

// The target is stored even if the cell has no rail mark; only the label needs one.
void MapToolSlot::SetNextRail(int x, int y) {
  railNextX = x;
  railNextY = y;
  if (!objRailInfo) return;
  if (!objRailNextPosition) {
    const float cell = manager_->cellSize;
    objRailNextPosition =
        uikit::MakeText(objParent->transform(), "RailNext", "", {cell, cell * 0.34f}, {0, -0.34f * cell},
                        {.fontSize = 13, .bold = true, .color = Color(0.1f, 0.1f, 0.1f, 1)})
            ->gameObject();
    // The label isn't made by CreateChildObject, so the layers have to be put in order here.
    ResetSibling();
  }
  if (Text* t = objRailNextPosition->GetComponent<Text>())
    t->text("(" + std::to_string(x) + "," + std::to_string(y) + ")");
}

// Pressing the kind already there removes it. The other kind replaces it in one call, because
// start and end share one field and CreateChildObject drops the old picture.
bool MapToolSlot::SetBringDown(bool start) {
  if (IsNull) return false;
  const bool same = start ? isBringDownStart : isBringDownEnd;
  if (same) {
    Drop(objBringDownStartOrEnd);
    isBringDownStart = isBringDownEnd = false;
    return true;
  }
  CreateChildObject(start ? "BDS" : "BDE", objBringDownStartOrEnd, 1, {32, 32}, 37, 37);
  isBringDownStart = start;
  isBringDownEnd = !start;
  return true;
}

void MapToolSlot::SetRoadGate(bool entry) {
  if (IsNull) return;
  CreateChildObject(entry ? "GateEnter" : "GateExit", objRoadEnterOrExit, 1, {0, 32}, 37, 37);
}

void MapToolSlot::SetRescueGingerMan(const std::string& key) {
  auto it = manager_->dicPrefabRescueGingerMan.find(key);
  // The key must have at least four characters, since the third and fourth are read as the width
  // and height in cells, one digit each.
  if (it == manager_->dicPrefabRescueGingerMan.end() || key.size() < 4) return;
  Drop(objRescueGingerMan);
  // The figure can span several cells, so it hangs beside the cells, not inside one. Its position
  // is copied from this cell, which means the chosen parent must share the cells' coordinates.
  Transform* parent = manager_->ObjParentRescueGingerMan ? manager_->ObjParentRescueGingerMan.get()
                                                         : (objParent ? objParent->transform()->parent() : nullptr);
  if (!parent || !objParent) return;
  const int w = key[2] - '0', h = key[3] - '0';
  const float cell = manager_->cellSize;
  // The figure covers its size from the cell rightwards and downwards.
  auto* cellRt = dynamic_cast<RectTransform*>(objParent->transform());
  const Vector2 at = cellRt ? cellRt->anchoredPosition() : Vector2{};
  // The rectangle is placed by its centre, hence the shift by half the extra cells. For 2 by 3
  // cells of 80 it measures 154 by 234 and moves 40 right and 80 down.
  RectTransform* rt = uikit::MakeRect(parent, key, {w * cell - 6, h * cell - 6},
                                      {at.x + (w - 1) * cell * 0.5f, at.y - (h - 1) * cell * 0.5f});
  uikit::AddImage(rt->gameObject(), it->second, Color(1, 1, 1, 0.85f))->raycastTarget(false);
  objRescueGingerMan = rt->gameObject();
}

void MapToolSlot::SetActiveDirectionLayer(bool show) {
  // A null cell keeps its arrow hidden even when the direction layer is switched on.
  if (objDropDirection) objDropDirection->SetActive(show && !IsNull);
}

void MapToolSlot::SetPastryBagParams(int turnCount, int numCount) {
  if (!objObstacle) return;
  // Two zeros mean no parameters and remove the label. If just one is zero both are still shown,
  // such as "3/0".
  if (turnCount == 0 && numCount == 0) {
    if (TextPastryBagParams) Destroy(TextPastryBagParams->gameObject());
    TextPastryBagParams = nullptr;
    return;
  }
  if (!TextPastryBagParams) {
    const float cell = manager_->cellSize;
    // The label is a child of the obstacle and goes away with it, which is why RemoveObs clears
    // the reference.
    TextPastryBagParams = uikit::MakeText(objObstacle->transform(), "Params", "", {cell * 0.9f, cell * 0.34f},
                                          {0, -0.3f * cell}, {.fontSize = 14, .bold = true, .color = Color(0.45f, 0.02f, 0.25f, 1)});
    TextPastryBagParams->raycastTarget(false);
  }
  TextPastryBagParams->text(std::to_string(turnCount) + "/" + std::to_string(numCount));
}

}  // namespace zoble::maptool
