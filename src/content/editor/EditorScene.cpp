// The level editor's scene: the top menu, the board of 9 x 9 cell views with the area buttons over it,
// the tab bar with its palettes and menus, the selected-item panel, the layer toggles and the
// message line. Palette items show the pieces and obstacles with the game's own sprites.
#include "content/editor/EditorScene.h"

#include <cstdio>
#include <map>

#include "content/board/BoardSprites.h"
#include "content/ui/FirstScene.h"
#include "editor/DebugConsole.h"
#include "editor/LevelTestTool.h"
#include "editor/MapTool.h"
#include "engine/Engine.h"
#include "engine/render/SpriteDesc.h"
#include "foundation/UiBuild.h"
#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;
using namespace zoble::maptool;

namespace {

// The board is built from this side: nine cells plus a border of 12 give 480. With its centre at x
// -100 it spans -340 to 140, which leaves room for the side panel that starts at 170. A larger
// cell would need the panels around the board moved too.
constexpr float kCell = 52.f;
constexpr float kBoardX = -100.f, kBoardY = 236.f;
const Color kPanel(0.16f, 0.12f, 0.27f, 0.92f);
const Color kField(1, 1, 1, 0.95f);
const Color kDark(0.12f, 0.1f, 0.18f, 1);

// ---- Marker sprites of the editor (cells' marks that have no look in play) ------------------

void Marker(const std::string& name, const char* fill, const std::string& label, float fontSize = 26, int size = 64,
            const char* text = "#FFFFFF", float radius = 12) {
  // The tile is inset by 2 on each side so that its outline of 3 fits, and c is the centre for any
  // size. An empty label adds no text at all; the "Editor/Bear" marker uses that to get a bare
  // tile.
  SpriteDesc d(name, size, size);
  const float c = size * 0.5f;
  d.Add(shape::Rect(c, c, size - 4, size - 4, radius).Fill(Hex(fill)).Outline(3, Hex("#2A1F3D")));
  if (!label.empty()) d.Add(shape::Text(c, c, label, fontSize, Hex(text)));
  SpriteSheet::Instance().Register(std::move(d));
}

// A marker of one variant of a family: the family's word over the variant's own mark.
void Marker2(const std::string& name, const char* fill, const std::string& family, const std::string& variant,
             const char* text = "#FFFFFF") {
  // Same tile as Marker at its default size, but with two text lines: the family at y 20 in a
  // small font and the variant at y 44 in a larger one. The size is fixed at 64 because these
  // positions are written for it.
  SpriteDesc d(name, 64, 64);
  d.Add(shape::Rect(32, 32, 60, 60, 12).Fill(Hex(fill)).Outline(3, Hex("#2A1F3D")));
  d.Add(shape::Text(32, 20, family, 15, Hex(text)));
  d.Add(shape::Text(32, 44, variant, 22, Hex(text)));
  SpriteSheet::Instance().Register(std::move(d));
}

// Registers the pictures that only the editor uses, under names starting with "Editor/".
// FillSpriteTable and the palettes refer to them by these exact strings, so a renamed marker must
// be renamed there as well. Run it before a scene that shows them is built; RegisterEditorContent
// takes care of that.
void RegisterEditorSprites() {
  auto& sheet = SpriteSheet::Instance();
  for (int i = 0; i < 4; ++i) {
    SpriteDesc a("Editor/Arrow" + std::to_string(i), 64, 64);
    // Down, Right, Left, Up.
    const float rot[4] = {0, -90, 90, 180};
    // One downward arrow is turned for the other three directions. The index order Down, Right,
    // Left, Up matches the DD, DR, DL, DU keys in FillSpriteTable and the SpriteDropDirection
    // array, so all three have to change together.
    a.Add(shape::ArrowDown(32, 32, 40, 48).Rotate(rot[i]).Fill(Rgba8(255, 255, 255, 255)).Outline(3, Hex("#263238")));
    sheet.Register(std::move(a));
  }
  SpriteDesc cell("Editor/Cell", 64, 64);
  cell.Add(shape::Rect(32, 32, 62, 62, 6).Fill(Hex("#D1C4E9")).Outline(2, Hex("#7E57C2")));
  sheet.Register(std::move(cell));
  SpriteDesc frame("Editor/Frame", 64, 64);
  frame.Add(shape::Rect(32, 32, 60, 60, 8).NoFill().Outline(5, Hex("#FFEB3B")));
  sheet.Register(std::move(frame));
  SpriteDesc wall("Editor/WallH", 64, 12);
  wall.Add(shape::Rect(32, 6, 62, 10, 4).Fill(Hex("#F5F5F5")).Outline(2, Hex("#455A64")));
  sheet.Register(std::move(wall));
  SpriteDesc wallv("Editor/WallV", 12, 64);
  wallv.Add(shape::Rect(6, 32, 10, 62, 4).Fill(Hex("#F5F5F5")).Outline(2, Hex("#455A64")));
  sheet.Register(std::move(wallv));
  SpriteDesc cw("Editor/RotateCW", 64, 64);
  cw.Add(shape::Ring(32, 32, 22, 5).Fill(Hex("#FFFFFF")));
  cw.Add(shape::Triangle(50, 32, 16, 14).Rotate(180).Fill(Hex("#FFFFFF")));
  sheet.Register(std::move(cw));
  SpriteDesc ccw("Editor/RotateCCW", 64, 64);
  ccw.Add(shape::Ring(32, 32, 22, 5).Fill(Hex("#FFCDD2")));
  ccw.Add(shape::Triangle(14, 32, 16, 14).Fill(Hex("#FFCDD2")));
  sheet.Register(std::move(ccw));
  Marker("Editor/Random", "#9575CD", "?", 30);
  Marker("Editor/Eraser", "#ECEFF1", "ERASE", 13, 64, "#B71C1C");
  Marker("Editor/Slot", "#B39DDB", "CELL", 15);
  Marker("Editor/G", "#43A047", "G", 30);
  Marker("Editor/GS", "#00897B", "GS", 26);
  Marker("Editor/GateEnter", "#1E88E5", "IN", 24);
  Marker("Editor/GateExit", "#E53935", "OUT", 20);
  Marker("Editor/BDS", "#6D4C41", "BD+", 20);
  Marker("Editor/BDE", "#3E2723", "BD-", 20);
  Marker("Editor/Rail", "#78909C", "RAIL", 16);
  Marker("Editor/Tutorial", "#FFB300", "T", 30);
  Marker("Editor/Safe", "#26A69A", "S", 30);
  Marker("Editor/Yarn", "#EC407A", "YARN", 15);
  Marker("Editor/Moving", "#5C6BC0", "MOVE", 15);
  Marker("Editor/Rotation", "#8E24AA", "TURN", 15);
  Marker("Editor/Rescue", "#FFCC80", "RB", 24, 64, "#5D4037");
  Marker("Editor/GoalNone", "#ECEFF1", "X", 28, 64, "#B71C1C");
  // The numbered families below run from 1, as their palette keys do. Their upper bounds appear
  // again in FillSpriteTable and in the palette lists, so a new picture needs all three places
  // extended.
  for (int i = 1; i <= 9; ++i) Marker("Editor/Tunnel" + std::to_string(i), "#5D4037", "TN" + std::to_string(i), 18);
  for (int i = 1; i <= 12; ++i) Marker("Editor/RailImg" + std::to_string(i), "#90A4AE", "R" + std::to_string(i), 18);
  for (int i = 1; i <= 6; ++i) Marker("Editor/Ribbon" + std::to_string(i), "#F06292", "RBN" + std::to_string(i), 14);
  for (int i = 1; i <= 4; ++i) Marker("Editor/Knot" + std::to_string(i), "#AD1457", "K" + std::to_string(i), 22);
  for (int i = 1; i <= 4; ++i) Marker("Editor/Button" + std::to_string(i), "#BA68C8", "B" + std::to_string(i), 22);
  // Obstacles that do not play yet have no picture in play: a labelled tile stands for them.
  Marker("Editor/O3", "#FF7043", "FAC", 18);
  Marker("Editor/O4", "#37474F", "CROW", 14);
  Marker("Editor/O5", "#FFAB91", "FRND", 14, 64, "#4E342E");
  Marker("Editor/O6", "#F8BBD0", "BAG", 18, 64, "#880E4F");
  Marker("Editor/O7", "#4A148C", "MCRW", 14);
  Marker("Editor/O8", "#8D6E63", "DIG", 18);
  Marker("Editor/O9", "#9CCC65", "SLIME", 13, 64, "#1B5E20");
  Marker("Editor/O12", "#FFE082", "PKT", 18, 64, "#5D4037");
  Marker("Editor/Bear", "#FFCC80", "", 26, 64);
  // Variants that share one picture in play are told apart in the palettes.
  for (int i = 1; i <= 6; ++i) Marker2("Editor/O3." + std::to_string(i), "#FF7043", "FAC", std::to_string(i));
  for (int h = 1; h <= 3; ++h) {
    Marker2("Editor/O8.H" + std::to_string(h), "#8D6E63", "DIG", "HP" + std::to_string(h));
    Marker2("Editor/O8.H" + std::to_string(h) + ".C1", "#6D4C41", "DIG+C", "HP" + std::to_string(h));
  }
  Marker2("Editor/O13.0", "#5D4037", "NUM", "?");
  // The label is cut from the key itself: characters 2 and 3 of "RB12" give "1x2". This works only
  // while both sides are single digits and the prefix is two letters long.
  for (const char* k : {"RB12", "RB21", "RB24", "RB42", "RB36", "RB63", "RB48", "RB84"})
    Marker2(std::string("Editor/") + k, "#FFCC80", "RB", std::string(1, k[2]) + "x" + k[3], "#5D4037");
}

// Palette key -> sprite.
void FillSpriteTable(MapToolManager* m) {
  // Fills the table that turns a palette or goal key into a sprite name. A key without a variant,
  // such as "O2", "O11" or "O13", points to the picture of one variant, because goals and list
  // openers name the obstacle as a whole. Keys must match the strings given to Items and to the
  // goal list letter for letter.
  auto& t = m->dicSpriteBlockList;
  // Keys count colours from 1 while this array counts from 0, so colour 3 is L[2]: "N3" becomes
  // "board/piece_Y" and "N3B" becomes "board/bomb_Y".
  const char* L[6] = {"R", "O", "Y", "G", "B", "P"};
  for (int c = 1; c <= 6; ++c) {
    const std::string l = L[c - 1];
    t["N" + std::to_string(c)] = "board/piece_" + l;
    t["N" + std::to_string(c) + "H"] = "board/hbomb_" + l;
    t["N" + std::to_string(c) + "V"] = "board/vbomb_" + l;
    t["N" + std::to_string(c) + "B"] = "board/bomb_" + l;
  }
  t["N0W"] = "board/rainbow";
  t["N0L"] = "board/smallcandy";
  t["N0R"] = "board/chameleon";
  t["N0D"] = "board/bringdown_hat";
  t["N0O"] = "board/cracker";
  t["RA"] = "Editor/Random";
  t["Eraser"] = "Editor/Eraser";
  t["SLOT"] = "Editor/Slot";
  t["B1"] = "board/rock_1";
  t["B2"] = "board/rock_2";
  t["B"] = "board/rock_1";
  t["J"] = "board/jelly";
  t["MK"] = "board/milk";
  t["Moving"] = "Editor/Moving";
  t["Rotation"] = "Editor/Rotation";
  t["G"] = "Editor/G";
  t["GS"] = "Editor/GS";
  t["GateEnter"] = "Editor/GateEnter";
  t["GateExit"] = "Editor/GateExit";
  const char* dirs[4] = {"DD", "DR", "DL", "DU"};
  for (int i = 0; i < 4; ++i) {
    t[dirs[i]] = "Editor/Arrow" + std::to_string(i);
    // The key with an added "L" gets the same arrow as the plain one, so a locked direction does
    // not differ in its picture here.
    t[std::string(dirs[i]) + "L"] = "Editor/Arrow" + std::to_string(i);
  }
  t["BDS"] = "Editor/BDS";
  t["BDE"] = "Editor/BDE";
  t["Rail"] = "Editor/Rail";
  t["ImgRail"] = "Editor/RailImg1";
  t["ImgTunnel"] = "Editor/Tunnel1";
  t["ImgRibbon"] = "Editor/Ribbon1";
  t["ImgYarn"] = "Editor/Yarn";
  for (int i = 1; i <= 12; ++i) t["RI" + std::to_string(i)] = "Editor/RailImg" + std::to_string(i);
  for (int i = 1; i <= 9; ++i) t["TN" + std::to_string(i)] = "Editor/Tunnel" + std::to_string(i);
  for (int i = 1; i <= 6; ++i) {
    char k[8];
    // Ribbon keys are padded to two digits, "RBN01" to "RBN06", unlike the other numbered keys.
    // Five characters and the terminator fit the buffer of 8. The ribbon list of the Direction tab
    // builds its keys with the same format.
    std::snprintf(k, sizeof k, "RBN%02d", i);
    t[k] = "Editor/Ribbon" + std::to_string(i);
  }
  for (int i = 1; i <= 4; ++i) t["KNOT." + std::to_string(i)] = "Editor/Knot" + std::to_string(i);
  for (int i = 1; i <= 4; ++i) t["CBTN." + std::to_string(i)] = "Editor/Button" + std::to_string(i);
  t["YARN"] = "Editor/Yarn";
  t["Tutorial"] = "Editor/Tutorial";
  t["Safe"] = "Editor/Safe";
  t["WH"] = "Editor/WallH";
  t["WV"] = "Editor/WallV";
  t["O1"] = "board/jail";
  for (int i = 1; i <= 3; ++i) t["O2." + std::to_string(i)] = "board/crunky_" + std::to_string(i);
  t["O2"] = "board/crunky_1";
  for (int i = 1; i <= 6; ++i) t["O3." + std::to_string(i)] = "Editor/O3." + std::to_string(i);
  t["O4"] = "Editor/O4";
  t["O5"] = "Editor/O5";
  t["O6"] = "Editor/O6";
  t["O7"] = "Editor/O7";
  for (int h = 1; h <= 3; ++h) {
    t["O8.H" + std::to_string(h)] = "Editor/O8.H" + std::to_string(h);
    t["O8.H" + std::to_string(h) + ".C1"] = "Editor/O8.H" + std::to_string(h) + ".C1";
  }
  t["O8"] = "Editor/O8";
  t["O9"] = "Editor/O9";
  t["O10"] = "board/milkcarton";
  // A drink key holds a colour number and hit points, its sprite a colour letter and hit points:
  // "O11.2.H3" becomes "board/drink_O3".
  for (int k = 1; k <= 6; ++k)
    for (int h = 1; h <= 3; ++h)
      t["O11." + std::to_string(k) + ".H" + std::to_string(h)] = "board/drink_" + std::string(L[k - 1]) + std::to_string(h);
  t["O11"] = "board/drink_R1";
  t["O12"] = "Editor/O12";
  for (int n = 1; n <= 6; ++n) t["O13." + std::to_string(n)] = "board/numchoc_block" + std::to_string(n);
  t["O13.0"] = "Editor/O13.0";
  t["O13"] = "board/numchoc_block1";
  t["RB"] = "Editor/Rescue";
  t["X"] = "Editor/GoalNone";
  // The sized rescue keys go into a table of their own and share one plain tile. They get no entry
  // in the sprite table above, which is why the rescue palette sets its pictures itself after its
  // items are built.
  for (const char* k : {"RB12", "RB21", "RB24", "RB42", "RB36", "RB63", "RB48", "RB84"})
    m->dicPrefabRescueGingerMan[k] = "Editor/Bear";
  for (int i = 0; i < 4; ++i) m->SpriteDropDirection[static_cast<size_t>(i)] = "Editor/Arrow" + std::to_string(i);
}

// ---- Controls ---------------------------------------------------------------------------------

Text* Label(Transform* parent, const std::string& name, const std::string& text, float x, float y, float w, float h,
            int size, TextAnchor anchor = TextAnchor::MiddleCenter, Color c = Color::white()) {
  // Labels give up pointer events so that the button, toggle or cell behind the text receives the
  // click. The returned text is kept by callers that change it later and ignored by the rest.
  Text* t = MakeText(parent, name, text, {w, h}, {x, y},
                     {.fontSize = size, .bold = true, .color = c, .alignment = anchor});
  t->raycastTarget(false);
  return t;
}

Dropdown* MakeDropdown(Transform* parent, const std::string& name, float x, float y, float w, float h = 34,
                       float itemHeight = 22) {
  // Makes an empty dropdown: the caller adds options and listeners. The caption is a child label
  // in the dark colour, as the field behind it is nearly white, and it is 10 narrower than the
  // field to leave a margin.
  RectTransform* rt = MakeRect(parent, name, {w, h}, {x, y});
  Image* bg = AddImage(rt->gameObject(), "UI/White", kField);
  Dropdown* d = rt->gameObject()->AddComponent<Dropdown>();
  d->targetGraphic(bg);
  d->itemHeight = itemHeight;
  d->captionText = Label(rt, "Caption", "", 0, 0, w - 10, h, 16, TextAnchor::MiddleCenter, kDark);
  return d;
}

InputField* MakeInput(Transform* parent, const std::string& name, float x, float y, float w, float h = 30) {
  // Starts as a whole-number field of at most six characters. Callers tighten or change this after
  // the call: weights use 3 characters, the pastry bag's values 2, and the time scale switches to
  // decimals.
  RectTransform* rt = MakeRect(parent, name, {w, h}, {x, y});
  Image* bg = AddImage(rt->gameObject(), "UI/White", kField);
  InputField* f = rt->gameObject()->AddComponent<InputField>();
  f->targetGraphic(bg);
  f->contentType = InputField::ContentType::IntegerNumber;
  f->characterLimit = 6;
  f->textComponent = Label(rt, "Text", "", 0, 0, w - 6, h, 15, TextAnchor::MiddleCenter, kDark);
  return f;
}

Button* SmallButton(Transform* parent, const std::string& name, const std::string& label, float x, float y, float w,
                    float h, std::function<void()> fn, const char* sprite = "UI/Button/Orange") {
  // The font follows the height at 0.45 of it and stops at 18: a height of 34 gives 15.3, cut to
  // 15, while 60 would give 27 and is held at 18. The click function is moved into the button, so
  // what it captures must stay valid for as long as the button lives.
  Button* b = MakeButton(parent, name, sprite, {w, h}, {x, y}, kCentre, {}, std::move(fn));
  Label(b->transform(), "Label", label, 0, 1, w - 6, h - 4, static_cast<int>(std::min(18.f, h * 0.45f)));
  return b;
}

Toggle* MakeToggle(Transform* parent, const std::string& name, const std::string& label, float x, float y, float w,
                   bool on) {
  // The whole row is the click target; the box and the check mark refuse pointer events so they do
  // not get in its way. The check image is the toggle's graphic, which the toggle shows and hides
  // with its state.
  RectTransform* rt = MakeRect(parent, name, {w, 28}, {x, y});
  Image* bg = AddImage(rt->gameObject(), "UI/White", Color(1, 1, 1, 0.12f));
  Toggle* t = rt->gameObject()->AddComponent<Toggle>();
  t->targetGraphic(bg);
  // The box hangs on the left edge, its centre 14 in from it. For a width of 164 it covers -79 to
  // -57, and the label then runs from -53 to 81, so the two do not overlap at any width.
  RectTransform* box = MakeRect(rt, "Box", {22, 22}, {-w * 0.5f + 14, 0});
  AddImage(box->gameObject(), "UI/White", kField)->raycastTarget(false);
  RectTransform* check = MakeRect(box, "Check", {14, 14});
  Image* ci = AddImage(check->gameObject(), "UI/White", Color(0.26f, 0.63f, 0.28f, 1));
  ci->raycastTarget(false);
  t->graphic = ci;
  Label(rt, "Label", label, 14, 0, w - 30, 28, 14, TextAnchor::MiddleLeft);
  // Sets the first state without raising the change event. Callers add their listeners after this
  // returns, and the owner's state must already agree with the on value they pass.
  t->SetIsOnWithoutNotify(on);
  return t;
}

GameObject* Panel(Transform* parent, const std::string& name, float x, float y, float w, float h,
                  Color c = kPanel) {
  // Returns the object instead of its transform because many callers attach a menu component to it
  // or switch it on and off.
  RectTransform* rt = MakeRect(parent, name, {w, h}, {x, y});
  AddImage(rt->gameObject(), "UI/White", c);
  return rt->gameObject();
}

// Names under the items whose picture carries none.
const std::map<std::string, std::string>& ItemNames() {
  // Built once on the first call and then shared, so the returned reference stays valid. A key
  // listed here gets a name strip in Item; other keys show their picture alone.
  static const std::map<std::string, std::string> names = {{"B1", "Rock 1"}, {"B2", "Rock 2"}, {"J", "Jelly"}, {"MK", "Milk"}};
  return names;
}

// A palette item: an image named by its key that the palette's click handler selects.
GameObject* Item(MapToolSelectObject* palette, Transform* parent, const std::string& key, float x, float y,
                 float size = 46) {
  // The object takes the key as its name. The click handler receives only this object, and the
  // rescue palette finds its items by that name, so the name is data and not just a debugging aid.
  RectTransform* rt = MakeRect(parent, key, {size, size}, {x, y});
  AddImage(rt->gameObject(), "UI/White", Color(1, 1, 1, 0.14f));
  // The child must keep the name "Picture": the rescue palette looks it up to replace the sprite.
  // It refuses pointer events so the click lands on the item, which holds the trigger.
  RectTransform* pic = MakeRect(rt, "Picture", {size - 6, size - 6});
  Image* img = AddImage(pic->gameObject(), MapToolManager::Instance()->GetBlockSprite(key));
  img->preserveAspect(true);
  img->raycastTarget(false);
  auto* trigger = rt->gameObject()->AddComponent<EventTrigger>();
  Ref<MapToolSelectObject> p(palette);
  GameObject* go = rt->gameObject();
  Ref<GameObject> self(go);
  // The handler holds Refs to the palette and the item and tests both before use, so it does not
  // rely on raw pointers outliving the scene objects.
  trigger->Add(EventTriggerType::PointerClick, [p, self](PointerEventData&) {
    if (p && self) p->ClickItem(self.get());
  });
  if (auto it = ItemNames().find(key); it != ItemNames().end()) {
    // The strip lies inside the lower edge: for a size of 46 its centre is at -16 and it covers
    // -23 to -9, over the bottom of the picture.
    RectTransform* strip = MakeRect(rt, "Name", {size, 14}, {0, -size * 0.5f + 7});
    AddImage(strip->gameObject(), "UI/White", Color(0.08f, 0.05f, 0.14f, 0.85f))->raycastTarget(false);
    Label(strip, "Text", it->second, 0, 0, size, 14, 11);
  }
  return go;
}

// Lays out keys in rows starting at (x0, y0).
void Items(MapToolSelectObject* palette, Transform* parent, const std::vector<std::string>& keys, float x0, float y0,
           int perRow = 12, float step = 52) {
  // Column and row are the remainder and the quotient of the index. With 12 per row, a step of 52
  // and a start at (-320, 240), item 14 falls in column 2 of row 1, at (-216, 188). Rows go
  // downwards, as y grows upwards in this layout. An empty list adds nothing.
  for (size_t i = 0; i < keys.size(); ++i)
    Item(palette, parent, keys[i], x0 + step * static_cast<float>(i % perRow),
         y0 - step * static_cast<float>(i / perRow));
}

MapToolSelectObject* Palette(GameObject* tabPanel, MenuType type) {
  // Turns a tab panel into a palette: it adds the component, enters it in the manager's list and
  // gives it a hidden yellow frame for marking the selection. Call it before Items, which needs
  // the component for its click handlers. The frame is 52 wide against an item's 46, so it shows
  // as a border.
  auto* p = tabPanel->AddComponent<MapToolSelectObject>();
  MapToolManager::Instance()->palettes.push_back(p);
  p->menuType = type;
  p->layoutGroup = tabPanel->transform();
  RectTransform* frame = MakeRect(tabPanel->transform(), "SelectedFrame", {52, 52});
  AddImage(frame->gameObject(), "Editor/Frame")->raycastTarget(false);
  frame->gameObject()->SetActive(false);
  p->ObjSelectedObject = frame->gameObject();
  return p;
}

// ---- Generator rows -------------------------------------------------------------------------

GeneratorDropList* BuildGeneratorRow(Transform* parent) {
  // The number of rows is read before this row is created; afterwards the count would include the
  // row itself and leave a gap at the top. Rows go 29 apart from y 106, so the fourth one, n = 3,
  // sits at 19. The parent must therefore hold nothing but rows.
  const int n = parent->childCount();
  RectTransform* rt = MakeRect(parent, "GeneratorRow", {440, 27}, {0, 106 - 29.f * n});
  AddImage(rt->gameObject(), "UI/White", Color(1, 1, 1, 0.1f));
  auto* row = rt->gameObject()->AddComponent<GeneratorDropList>();
  row->TextGeneratorIndex = Label(rt, "Index", "", -200, 0, 36, 26, 16, TextAnchor::MiddleCenter, Color(1, 0.73f, 0.35f, 1));
  for (int i = 0; i < MapData::MaxDropList; ++i) {
    RectTransform* f = MakeRect(rt, "Entry" + std::to_string(i), {36, 25}, {-150 + 40.f * i, 0});
    Image* frame = AddImage(f->gameObject(), "UI/White", Color(1, 1, 1, 0.35f));
    Button* b = f->gameObject()->AddComponent<Button>();
    b->targetGraphic(frame);
    // The frame colour marks the entry and is kept in ImageFrames, so the button's own tinting on
    // hover and press is turned off; it would write over that colour.
    b->transition = Selectable::Transition::None;
    RectTransform* pic = MakeRect(f, "Block", {23, 23});
    Image* img = AddImage(pic->gameObject(), "Editor/Random");
    img->preserveAspect(true);
    img->raycastTarget(false);
    // Frame and picture of an entry are stored at the same index, which is the entry's place in
    // the drop list. Both arrays must hold at least MapData::MaxDropList elements.
    row->ImageFrames[static_cast<size_t>(i)] = frame;
    row->ImageDropBlocks[static_cast<size_t>(i)] = img;
  }
  return row;
}

GeneratorSpecialDropList* BuildSpecialRow(Transform* parent) {
  // As in the plain generator row, the count is taken before the new row joins the parent. These
  // rows are 116 high and 120 apart: the first sits at y 40, the second at -80.
  const int n = parent->childCount();
  RectTransform* rt = MakeRect(parent, "SpecialRow", {700, 116}, {0, 40 - 120.f * n});
  AddImage(rt->gameObject(), "UI/White", Color(1, 1, 1, 0.1f));
  auto* row = rt->gameObject()->AddComponent<GeneratorSpecialDropList>();
  row->TextGeneratorIndex = Label(rt, "Index", "", -330, 30, 36, 30, 18, TextAnchor::MiddleCenter, Color(1, 0.73f, 0.35f, 1));
  row->TextTotalProb = Label(rt, "Total", "0", -330, -20, 40, 30, 16);
  Ref<GeneratorSpecialDropList> r(row);
  for (size_t i = 0; i < MapToolGeneratorSpecialMenu::blockListNames.size(); ++i) {
    const std::string name = MapToolGeneratorSpecialMenu::blockListNames[i];
    const float x = -270 + 66.f * static_cast<float>(i % 9);
    const float y = 36 - 38.f * static_cast<float>(i / 9);
    RectTransform* icon = MakeRect(rt, "Icon" + name, {26, 26}, {x - 17, y});
    Image* img = AddImage(icon->gameObject(), MapToolManager::Instance()->GetBlockSprite(name));
    img->preserveAspect(true);
    img->raycastTarget(false);
    InputField* f = MakeInput(rt, name, x + 14, y, 36, 26);
    // Three characters are enough for a weight of 100 and replace the limit of six set by
    // MakeInput.
    f->characterLimit = 3;
    row->dicItems[name] = f;
    // The piece name is copied into the listener, because the local one ends with this pass of the
    // loop. It is also the key in dicItems, so the row can match a weight to its piece both ways.
    f->onEndEdit.AddListener([r, name](const std::string& text) {
      if (r) r->OnChangeItemsProb(name, text);
    });
  }
  return row;
}

// ---- The scene --------------------------------------------------------------------------------

void BuildEditorScene() {
  // Builds the whole editor by code and wires it as it goes: each block creates its widgets,
  // stores them in a menu component and hands that component to the manager. Later blocks use
  // pointers set by earlier ones, for example the Mode tab fills in m->topMenu, so the top menu
  // has to come first.
  GameObject* root = GameObject::Create("SceneMapTool");
  EnsureRectTransform(root);
  auto* managerObj = GameObject::Create("MapToolManager", root->transform());
  // The manager and its sprite table come before any widget, because palette items, colour
  // pictures and goal buttons ask the manager for their sprite while they are being built.
  auto* m = managerObj->AddComponent<MapToolManager>();
  m->cellSize = kCell;
  FillSpriteTable(m);
  root->AddComponent<SceneMapTool>();

  // This canvas takes order 2 and the log's canvas further down takes 5, which puts the log above
  // the rest of the editor.
  GameObject* canvas = MakeCanvas("MapToolCanvas", 2, root->transform());
  Transform* c = canvas->transform();
  AddImage(MakeStretch(c, "Background")->gameObject(), "BG/Level");

  // ---- Top menu ----
  GameObject* top = Panel(c, "TopMenu", 0, 562, 716, 150);
  Transform* t = top->transform();
  auto* tm = top->AddComponent<MapToolTopMenu>();
  m->topMenu = tm;
  // Listeners of the top menu capture this Ref by value and test it before each call, instead of
  // capturing the raw pointer. The other menus below follow the same pattern with Refs of their
  // own.
  Ref<MapToolTopMenu> tmr(tm);
  Label(t, "TitleEpisode", "Episode", -300, 54, 90, 24, 14, TextAnchor::MiddleLeft);
  tm->DropDownEpisode = MakeDropdown(t, "DropDownEpisode", -225, 30, 200);
  Label(t, "TitleLevel", "Level", -85, 54, 90, 24, 14, TextAnchor::MiddleLeft);
  tm->DropDownLevel = MakeDropdown(t, "DropDownLevel", -40, 30, 150);
  // The arrow buttons step through the levels beside the dropdown; each one only forwards to the
  // menu, which keeps the selection in one place.
  SmallButton(t, "ButtonPrevLevel", "<", 56, 30, 36, 34, [tmr] { if (tmr) tmr->OnPressButtonPrevLevel(); });
  SmallButton(t, "ButtonNextLevel", ">", 96, 30, 36, 34, [tmr] { if (tmr) tmr->OnPressButtonNextLevel(); });
  Label(t, "TitleMode", "Goal mode", 125, 54, 110, 24, 14, TextAnchor::MiddleLeft);
  tm->DropDownGameMode = MakeDropdown(t, "DropDownGameMode", 190, 30, 150);
  // The longest goal names ("RescueGingerMan") are shown whole, a little smaller.
  if (Text* cap = tm->DropDownGameMode->captionText.get()) {
    cap->horizontalOverflow(HorizontalWrapMode::Overflow);
    cap->resizeTextMaxSize = 16;
    cap->resizeTextMinSize = 10;
    cap->resizeTextForBestFit(true);
  }
  Label(t, "TitleMoves", "Moves", 280, 54, 70, 24, 14, TextAnchor::MiddleLeft);
  tm->DropDownMoveCount = MakeDropdown(t, "DropDownMoveCount", 305, 30, 100);
  tm->DropDownEpisode->onValueChanged.AddListener([tmr](int v) { if (tmr) tmr->OnSelectDropDownEpisode(v); });
  tm->DropDownLevel->onValueChanged.AddListener([tmr](int v) { if (tmr) tmr->OnSelectDropDownLevel(v); });
  tm->DropDownGameMode->onValueChanged.AddListener([tmr](int v) { if (tmr) tmr->OnSelectDropDownGameMode(v); });
  tm->DropDownMoveCount->onValueChanged.AddListener([tmr](int v) { if (tmr) tmr->OnSelectDropDownMoveCount(v); });
  // The star scores sit in a panel of their own that its toggle shows and hides.
  Toggle* stars = MakeToggle(t, "ToggleScorePanel", "Stars", -316, -14, 80, true);
  stars->onValueChanged.AddListener([tmr](bool on) { if (tmr) tmr->ToggleScoreDetailPanel(on); });
  RectTransform* scores = MakeRect(t, "ScorePanel", {250, 34}, {-158, -14});
  tm->ObjScorePanel = scores->gameObject();
  for (int i = 0; i < 3; ++i) {
    // Three fields of width 76 stand at -82, 0 and 82. The listener gets the index and not the
    // text, so the menu reads the value back from InputTextScore[i]; the field has to be stored
    // there before an edit can arrive.
    tm->InputTextScore[static_cast<size_t>(i)] = MakeInput(scores, "InputScore" + std::to_string(i + 1), -82 + 82.f * i, 0, 76);
    tm->InputTextScore[static_cast<size_t>(i)]->onEndEdit.AddListener([tmr, i](const std::string&) {
      if (tmr) tmr->OnValueChangedInputScore(i);
    });
  }
  tm->ButtonSave = SmallButton(t, "ButtonSave", "Save", 20, -14, 90, 36, [tmr] { if (tmr) tmr->OnPressButtonSave(); }, "UI/Button/Green");
  tm->ButtonSaveMobile = SmallButton(t, "ButtonSaveMobile", "Save?", 115, -14, 90, 36, [tmr] { if (tmr) tmr->OnPressButtonSaveMobile(); }, "UI/Button/Green");
  tm->ButtonPlay = SmallButton(t, "ButtonPlay", "Test play", 225, -14, 120, 36, [tmr] { if (tmr) tmr->OnPressButtonGamePlay(); }, "UI/Button/Green");
  tm->ButtonNewEpisode = SmallButton(t, "ButtonNewEpisode", "New episode", -270, -56, 150, 32, [tmr] { if (tmr) tmr->OnPressButtonNewEpisode(); });
  // One slot per possible goal, 44 apart from x 180. Object, icon and count share the index i, so
  // the three arrays describe the same goal at the same place.
  for (int i = 0; i < MapData::MaxCollect; ++i) {
    RectTransform* info = MakeRect(t, "CollectInfo" + std::to_string(i), {40, 36}, {180 + 44.f * i, -56});
    Image* icon = AddImage(MakeRect(info, "Icon", {30, 30}, {0, 4})->gameObject(), "");
    icon->preserveAspect(true);
    tm->ObjCollectInfos[static_cast<size_t>(i)] = info->gameObject();
    tm->ImageCollectBlock[static_cast<size_t>(i)] = icon;
    tm->TextCollectCount[static_cast<size_t>(i)] = Label(info, "Count", "", 0, -12, 44, 16, 12);
  }
  Label(t, "TitleGoals", "Goals", 120, -56, 60, 24, 14, TextAnchor::MiddleRight);


  // ---- Board ----
  GameObject* board = Panel(c, "Board", kBoardX, kBoardY, kCell * 9 + 12, kCell * 9 + 12, Color(0.1f, 0.07f, 0.2f, 0.8f));
  Transform* bt = board->transform();
  // Sized for all 81 cells up front, because the loop assigns by index instead of appending. Cell
  // (x, y) is stored at x + 9 * y: column 3 of row 2 is element 21.
  m->SlotsInfo.resize(81);
  Ref<MapToolManager> mr(m);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      // The name gives the row first, so column 3 of row 2 is "2x3". Its centre is (-52, -104):
      // cell (4, 4) is the middle of the board and row 0 the lowest, as y grows upwards. Cells are
      // 2 smaller than their spacing, which leaves a thin gap.
      RectTransform* cell = MakeRect(bt, std::to_string(y) + "x" + std::to_string(x), {kCell - 2, kCell - 2},
                                     {(x - 4) * kCell, (y - 4) * kCell});
      AddImage(cell->gameObject(), "Editor/Cell");
      auto* trig = cell->gameObject()->AddComponent<EventTrigger>();
      // A press and a drag end in the same call. The cell where the button goes down is painted by
      // PointerDown, the following ones by PointerEnter, so neither trigger can be dropped.
      trig->Add(EventTriggerType::PointerDown, [mr](PointerEventData& e) { if (mr) mr->OnSelectSlot(e); });
      trig->Add(EventTriggerType::PointerEnter, [mr](PointerEventData& e) {
        // Entering a cell paints only while a button is held: a drag paints, hovering does not.
        if (mr && e.buttonHeld) mr->OnSelectSlot(e);
      });
      m->SlotsInfo[static_cast<size_t>(x + 9 * y)] = std::make_shared<MapToolSlot>(BoardPosition(x, y), cell->gameObject(), m);
    }
  // Created after the cells, so the rescue figures placed in this layer lie over them. The layer
  // stretches over the board, which gives it the same centre as the cells.
  RectTransform* rescue = MakeStretch(bt, "RescueFigures");
  m->ObjParentRescueGingerMan = rescue;

  // Moving-area buttons: one per cell anchor.
  RectTransform* moving = MakeStretch(bt, "GroupMovingPoint");
  m->GroupMovingPoint = moving->gameObject();
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      RectTransform* rt = MakeRect(moving, "Moving" + std::to_string(x) + std::to_string(y), {22, 22},
                                   {(x - 4) * kCell, (y - 4) * kCell});
      Image* img = AddImage(rt->gameObject(), "UI/White", Color(1, 1, 1, 0.55f));
      auto* mb = rt->gameObject()->AddComponent<MapToolMovingButton>();
      mb->posX = x;
      mb->posY = y;
      Button* b = rt->gameObject()->AddComponent<Button>();
      b->targetGraphic(img);
      mb->button = b;
      // The highlight of a chosen area hangs under its anchor, starts with the size of one cell
      // and is hidden. Its image refuses pointer events so the anchors and cells it covers can
      // still be clicked.
      RectTransform* sel = MakeRect(rt, "Selected", {kCell, kCell});
      mb->SelectedBackPanel = AddImage(sel->gameObject(), "UI/White", Color(0.36f, 0.42f, 0.75f, 0.45f));
      mb->SelectedBackPanel->raycastTarget(false);
      mb->RectTSelectedGroup = sel->gameObject();
      sel->gameObject()->SetActive(false);
      for (int d = 0; d < 4; ++d) {
        RectTransform* a = MakeRect(rt, "Arrow" + std::to_string(d), {10, 10});
        Image* ai = AddImage(a->gameObject(), "UI/White", Color(1, 0.92f, 0.23f, 0.9f));
        ai->raycastTarget(false);
        // Arrows grow from the anchor in their direction.
        const Vector2 pivots[4] = {{0, 0.5f}, {0.5f, 0}, {1, 0.5f}, {0.5f, 1}};
        a->pivot(pivots[d]);
        mb->ImageDirection[static_cast<size_t>(d)] = ai;
        a->gameObject()->SetActive(false);
      }
      Ref<MapToolMovingButton> mbr(mb);
      b->onClick.AddListener([mr, mbr] { if (mr && mbr) mr->OnSelectMovingSlot(mbr.get()); });
      // Filed by position, so the button of an area can be found from its anchor cell. The object
      // names join x and y, the other way round from the board cells.
      m->dicCellMovingButton[MapToolManager::PosKey(x, y)] = mb;
    }
  // The layers start shown, as their toggles: a level's areas show on the board; the buttons take
  // clicks only while the slot palette's sub-menu of their kind is open.
  m->HideMovingButton();

  // Rotation buttons: cell centres (1..7) and grid corners (1..8).
  RectTransform* rotation = MakeStretch(bt, "GroupRotationPoint");
  m->GroupRotationPoint = rotation->gameObject();
  // Makes one rotation button, either at a cell centre or at a corner between cells. Corner x lies
  // between columns x - 1 and x: corner 1 is at -182, halfway between -208 and -156. Both kinds
  // use the same small coordinates, so they are filed in separate dictionaries; in one, cell (1,
  // 1) and corner (1, 1) would collide.
  auto addRotation = [&](int x, int y, bool grid) {
    const float px = grid ? (x - 4.5f) * kCell : (x - 4) * kCell;
    const float py = grid ? (y - 4.5f) * kCell : (y - 4) * kCell;
    RectTransform* rt =
        MakeRect(rotation, std::string(grid ? "Grid" : "Centre") + std::to_string(x) + std::to_string(y),
                 {20, 20}, {px, py});
    Image* img = AddImage(rt->gameObject(), grid ? "Editor/RotateCCW" : "Editor/RotateCW", Color(1, 1, 1, 0.8f));
    auto* rb = rt->gameObject()->AddComponent<MapToolRotationButton>();
    rb->positionType = grid ? MapToolRotationButton::PositionType::Grid : MapToolRotationButton::PositionType::Cell;
    rb->posX = x;
    rb->posY = y;
    Button* b = rt->gameObject()->AddComponent<Button>();
    b->targetGraphic(img);
    rb->button = b;
    // Starts two cells wide, the smallest size the rotation menu offers. The icon is a child of
    // it, so it appears and disappears together with the highlight.
    RectTransform* sel = MakeRect(rt, "Selected", {kCell * 2, kCell * 2});
    Image* si = AddImage(sel->gameObject(), "UI/White", Color(0.56f, 0.14f, 0.67f, 0.35f));
    si->raycastTarget(false);
    rb->RectTSelectedGroup = sel->gameObject();
    RectTransform* icon = MakeRect(sel, "Icon", {30, 30});
    rb->ImageRotation = AddImage(icon->gameObject(), "Editor/RotateCW");
    rb->ImageRotation->raycastTarget(false);
    sel->gameObject()->SetActive(false);
    Ref<MapToolRotationButton> rbr(rb);
    b->onClick.AddListener([mr, rbr] { if (mr && rbr) mr->OnSelectRotationSlot(rbr.get()); });
    (grid ? m->dicGridRotationButton : m->dicCellRotationButton)[MapToolManager::PosKey(x, y)] = rb;
  };
  // Cells on the rim are left out: the smallest odd area, 3 by 3, needs a neighbour on each side
  // of its centre. That gives 49 centres, and the corners inside the board add 64 more.
  for (int y = 1; y <= 7; ++y)
    for (int x = 1; x <= 7; ++x) addRotation(x, y, false);
  for (int y = 1; y <= 8; ++y)
    for (int x = 1; x <= 8; ++x) addRotation(x, y, true);
  // Called only after both loops, when the two dictionaries are complete.
  m->HideRotationButton();

  // ---- Right column: selected item, layer toggles ----
  GameObject* right = Panel(c, "SidePanel", 262, kBoardY, 184, kCell * 9 + 12);
  Transform* rtf = right->transform();
  Label(rtf, "TitleSelected", "Selected", 0, 215, 170, 24, 15);
  RectTransform* selInfo = MakeRect(rtf, "SelectedItemInfo", {80, 80}, {0, 160});
  AddImage(selInfo->gameObject(), "UI/White", Color(1, 1, 1, 0.15f));
  m->ImageSelectedItemInfo = AddImage(MakeRect(selInfo, "Image", {70, 70})->gameObject(), "");
  m->ImageSelectedItemInfo->preserveAspect(true);
  m->ObjSelectedItemInfo = selInfo->gameObject();
  // Hidden until an item is selected, as there is no picture to show yet.
  selInfo->gameObject()->SetActive(false);
  RectTransform* layers = MakeRect(rtf, "GroupLayerMenu", {170, 130}, {0, 40});
  m->ObjGroupLayerMenu = layers->gameObject();
  Label(layers, "Title", "Layers", 0, 56, 160, 22, 14);
  const char* names[4] = {"Drop direction", "Moving areas", "Rotation areas", "Rescue figures"};
  // The index ties three things together: the name, the place in layerToggles and the branch in
  // the listener. A new layer needs all three, and the bound of the loop raised. The toggles start
  // on, in line with layers that start shown.
  for (int i = 0; i < 4; ++i) {
    Toggle* tg = MakeToggle(layers, "Layer" + std::to_string(i), names[i], 0, 28 - 30.f * i, 164, true);
    m->layerToggles.push_back(tg);
    tg->onValueChanged.AddListener([mr, i](bool on) {
      if (!mr) return;
      if (i == 0) mr->ToggleShowDirectionLayer(on);
      if (i == 1) mr->ToggleShowMovingLayer(on);
      if (i == 2) mr->ToggleShowRotationLayer(on);
      if (i == 3) mr->ToggleShowRescueBearLayer(on);
    });
  }
  SmallButton(rtf, "ButtonAllBackTile", "All rock tiles", 0, -54, 160, 32, [mr] { if (mr) mr->OnPressOptionAllBackTile(); });
  Label(rtf, "Help", "Left: paint   Right: clear\nDrag: paint more", 0, -98, 176, 40, 12, TextAnchor::MiddleCenter,
        Color(1, 1, 1, 0.75f));

  // ---- Option panel: level copy and paste; it slides out of the screen to the right and back ----
  RectTransform* optSlot = MakeRect(rtf, "OptionMenu", {0, 0}, {159, -186});
  auto* om = optSlot->gameObject()->AddComponent<MapToolOptionMenu>();
  m->optionMenu = om;
  Ref<MapToolOptionMenu> omr(om);
  om->ToggleShowButton = MakeToggle(optSlot, "ToggleShowButton", "Options", -159, 44, 164, true);
  om->ToggleShowButton->onValueChanged.AddListener([omr](bool on) { if (omr) omr->OnPressShowButton(on); });
  GameObject* view = Panel(optSlot, "ViewPanel", -159, -14, 176, 80, Color(0.3f, 0.22f, 0.5f, 1));
  // Only the view is handed over for sliding. The toggle is its sibling and not its child, so it
  // stays on the screen to bring the view back.
  om->ViewPanel = view->transform();
  Label(view->transform(), "Title", "Level", 0, 26, 160, 20, 13);
  om->ButtonLevelCopy = SmallButton(view->transform(), "ButtonLevelCopy", "Copy", -42, -8, 80, 34, [omr] { if (omr) omr->OnPressLevelCopy(); });
  om->ButtonLevelPaste = SmallButton(view->transform(), "ButtonLevelPaste", "Paste", 42, -8, 80, 34, [omr] { if (omr) omr->OnPressLevelPaste(); });
  om->TextBuildNumber = Label(c, "BuildNumber", "", 250, -628, 220, 20, 11, TextAnchor::MiddleRight, Color(1, 1, 1, 0.6f));

  // ---- Tabs ----
  GameObject* tabs = Panel(c, "MainMenu", 0, -32, 716, 44, Color(0.1f, 0.07f, 0.2f, 0.95f));
  auto* mainMenu = tabs->AddComponent<MapToolMainMenu>();
  auto* group = tabs->AddComponent<ToggleGroup>();
  GameObject* area = Panel(c, "TabArea", 0, -340, 716, 560);
  Transform* at = area->transform();
  // The position in this array is cast to MenuType when a tab is selected, and panels[i] is filled
  // by the blocks below with the same numbers. Inserting or moving a tab means changing the enum
  // and those indices too.
  const char* tabNames[7] = {"Drop", "Cell", "Direction", "Pieces", "Obstacles", "Mode", "Goals"};
  std::array<GameObject*, 7> panels{};
  // The panels are made in a first pass so that each toggle in the next one can capture its own.
  for (int i = 0; i < 7; ++i) {
    RectTransform* p = MakeStretch(at, std::string("Tab") + tabNames[i]);
    panels[static_cast<size_t>(i)] = p->gameObject();
  }
  for (int i = 0; i < 7; ++i) {
    RectTransform* rt =
        MakeRect(tabs->transform(), std::string("Toggle") + tabNames[i], {98, 36}, {-306 + 102.f * i, 0});
    Image* bg = AddImage(rt->gameObject(), "UI/Button/Grey", Color::white(), true);
    Toggle* tg = rt->gameObject()->AddComponent<Toggle>();
    tg->targetGraphic(bg);
    RectTransform* on = MakeStretch(rt, "On");
    Image* oi = AddImage(on->gameObject(), "UI/Button/Orange", Color::white(), true);
    oi->raycastTarget(false);
    tg->graphic = oi;
    Label(rt, "Label", tabNames[i], 0, 1, 92, 30, 15);
    // The state is set to off before the toggle joins the group and before it has a listener, so
    // no tab is selected while the bar is being built.
    tg->SetIsOnWithoutNotify(false);
    tg->group(group);
    GameObject* panel = panels[static_cast<size_t>(i)];
    Ref<GameObject> pr(panel);
    // Switching tabs changes two toggles, the old one to off and the new one to on. Only the on
    // change is passed to the manager, so a switch makes one call.
    tg->onValueChanged.AddListener([mr, pr, i](bool v) {
      if (v && mr) mr->OnSelectMainMenuTab(pr.get(), static_cast<MenuType>(i));
    });
    // Tab 1, the cell palette, is the one recorded as the first to open.
    if (i == 1) mainMenu->firstOnTabMenu = tg;
  }
  // All panels start hidden and are filled while hidden; which one shows is decided later through
  // the tab toggles.
  for (GameObject* p : panels) p->SetActive(false);

  // Drop: colour weights of the board.
  {
    Transform* p = panels[0]->transform();
    auto* drop = panels[0]->AddComponent<MapToolMainMenuDrop>();
    m->mainMenuDrop = drop;
    Ref<MapToolMainMenuDrop> dr(drop);
    Label(p, "Title", "Colour weights of random pieces (board)", 0, 240, 600, 30, 18);
    for (int i = 0; i < 6; ++i) {
      // Six columns, 100 apart from -250, one per colour. Loop index 0 is colour key "N1", because
      // keys count from 1.
      const float x = -250 + 100.f * i;
      drop->ImageBlocks[static_cast<size_t>(i)] =
          AddImage(MakeRect(p, "Colour" + std::to_string(i), {52, 52}, {x, 180})->gameObject(),
                   m->GetBlockSprite("N" + std::to_string(i + 1)));
      drop->InputBlockProb[static_cast<size_t>(i)] = MakeInput(p, "Prob" + std::to_string(i), x, 130, 60);
      drop->InputBlockProb[static_cast<size_t>(i)]->onEndEdit.AddListener([dr, i](const std::string&) { if (dr) dr->OnChangedInputText(i); });
      // The button name carries both the colour index and the direction: "2L" lowers the third
      // weight and "2M" raises it. The handler gets that string alone, so its format is shared
      // with OnPressControlProbButton. The goal and bring-down buttons use the same form.
      const std::string less = std::to_string(i) + "L", more = std::to_string(i) + "M";
      SmallButton(p, less, "-", x - 22, 92, 36, 30, [dr, less] { if (dr) dr->OnPressControlProbButton(less); });
      SmallButton(p, more, "+", x + 22, 92, 36, 30, [dr, more] { if (dr) dr->OnPressControlProbButton(more); });
    }
    drop->TextTotalProb = Label(p, "Total", "", 0, 40, 200, 34, 24);
    RectTransform* graph = MakeRect(p, "Graph", {600, 30}, {0, -10});
    drop->groupGraph = graph->gameObject()->AddComponent<CanvasGroup>();
    const Color colours[6] = {{0.9f, 0.22f, 0.21f, 1}, {0.98f, 0.55f, 0, 1}, {0.99f, 0.85f, 0.21f, 1},
                              {0.26f, 0.63f, 0.28f, 1}, {0.12f, 0.53f, 0.9f, 1}, {0.56f, 0.14f, 0.67f, 1}};
    // All six bars stretch over the same area, and the loop runs backwards so that bar 0 is
    // created last and lies on top. With running totals as fill, say 0.2 for bar 0 and 0.5 for bar
    // 1, the eye sees 0 to 0.2 and 0.2 to 0.5. Built forwards, bar 5 would cover the others.
    for (int i = 5; i >= 0; --i) {
      Image* bar = AddImage(MakeStretch(graph, "Bar" + std::to_string(i))->gameObject(), "UI/White", colours[i]);
      bar->type(Image::Type::Filled);
      bar->fillMethod(Image::FillMethod::Horizontal);
      drop->ImageGraphs[static_cast<size_t>(i)] = bar;
    }
  }

  // Cell palette with the area sub-menus.
  {
    GameObject* tab = panels[1];
    Transform* p = tab->transform();
    MapToolSelectObject* pal = Palette(tab, MenuType::Slot);
    Items(pal, p, {"SLOT", "B1", "B2", "J", "MK", "Moving", "Rotation"}, -320, 240);
    // Links two items of this palette to the area menus built next. The keys must equal the item
    // keys passed to Items just above.
    pal->subMenuItems = {{"Moving", MapToolSelectObject::SubMenuType::Moving},
                         {"Rotation", MapToolSelectObject::SubMenuType::Rotation}};
    // Takes the same place as the rotation sub-menu further down. Both start hidden, and only one
    // of them can sensibly be shown at a time.
    GameObject* mv = Panel(p, "SubMenuMoving", 0, 60, 680, 240, Color(1, 1, 1, 0.08f));
    auto* mm = mv->AddComponent<MapToolMainMenuSlotSubMenuMoving>();
    m->slotMovingMenu = mm;
    Ref<MapToolMainMenuSlotSubMenuMoving> mmr(mm);
    Label(mv->transform(), "Title", "Moving area: pick the settings, then click an anchor dot on the board", 0, 100, 660, 28, 15);
    const char* dn[4] = {"Right", "Up", "Left", "Down"};
    auto* dg = mv->AddComponent<ToggleGroup>();
    for (int i = 0; i < 4; ++i) {
      // Right starts on. In a group the toggle being switched off reports a change as well, so the
      // listener acts only when its own value is true and passes the index of the chosen
      // direction.
      Toggle* tg = MakeToggle(mv->transform(), std::string("Direction") + dn[i], dn[i], -250 + 120.f * i, 60, 110, i == 0);
      tg->group(dg);
      tg->onValueChanged.AddListener([mmr, i](bool on) { if (mmr && on) mmr->OnChangedDirection(i); });
      mm->ToggleDirection[static_cast<size_t>(i)] = tg;
    }
    // Makes option texts for a range with both ends included: numbers(1, 9) gives nine entries,
    // "1" to "9".
    auto numbers = [](int from, int to) {
      std::vector<std::string> v;
      for (int i = from; i <= to; ++i) v.push_back(std::to_string(i));
      return v;
    };
    Label(mv->transform(), "TitleW", "Width", -260, 16, 100, 24, 14);
    mm->DropdownSizeWidth = MakeDropdown(mv->transform(), "DropdownSizeWidth", -260, -14, 80);
    mm->DropdownSizeWidth->AddOptions(numbers(1, 9));
    // The listener receives the option's index and not its number: index 0 means a width of 1.
    // Height, distance and turns are offset by one in the same way.
    mm->DropdownSizeWidth->onValueChanged.AddListener([mmr](int v) { if (mmr) mmr->OnChangedDropdownSizeWidth(v); });
    Label(mv->transform(), "TitleH", "Height", -150, 16, 100, 24, 14);
    mm->DropdownSizeHeight = MakeDropdown(mv->transform(), "DropdownSizeHeight", -150, -14, 80);
    mm->DropdownSizeHeight->AddOptions(numbers(1, 9));
    mm->DropdownSizeHeight->onValueChanged.AddListener([mmr](int v) { if (mmr) mmr->OnChangedDropdownSizeHeight(v); });
    Label(mv->transform(), "TitleC", "Distance", -40, 16, 100, 24, 14);
    mm->DropdownMovingCount = MakeDropdown(mv->transform(), "DropdownMovingCount", -40, -14, 80);
    // Stops at 8, since an area one cell wide has at most eight steps from one edge of a nine-cell
    // board to the other.
    mm->DropdownMovingCount->AddOptions(numbers(1, 8));
    // Picks index 1, the option "2". It comes after AddOptions so that the option exists, and it
    // raises no event.
    mm->DropdownMovingCount->SetValueWithoutNotify(1);
    mm->DropdownMovingCount->onValueChanged.AddListener([mmr](int v) { if (mmr) mmr->OnChangedDropdownMovingCount(v); });
    Label(mv->transform(), "TitleT", "Turns", 70, 16, 100, 24, 14);
    mm->DropdownTurnCount = MakeDropdown(mv->transform(), "DropdownTurnCount", 70, -14, 80);
    mm->DropdownTurnCount->AddOptions(numbers(1, 9));
    // Index 2 is the option "3", as the list starts at 1.
    mm->DropdownTurnCount->SetValueWithoutNotify(2);
    mm->DropdownTurnCount->onValueChanged.AddListener([mmr](int v) { if (mmr) mmr->OnChangedDropdownTurnCount(v); });
    mv->SetActive(false);

    GameObject* ro = Panel(p, "SubMenuRotation", 0, 60, 680, 240, Color(1, 1, 1, 0.08f));
    auto* rm = ro->AddComponent<MapToolMainMenuSlotSubMenuRotation>();
    m->slotRotationMenu = rm;
    Ref<MapToolMainMenuSlotSubMenuRotation> rmr(rm);
    Label(ro->transform(), "Title", "Rotating area: odd sizes turn round a cell, even ones round a corner", 0, 100, 660, 28, 15);
    Label(ro->transform(), "TitleS", "Size", -260, 46, 100, 24, 14);
    rm->DropdownSizeWidth = MakeDropdown(ro->transform(), "DropdownSizeWidth", -260, 16, 80);
    // This list starts at 2, so index 0 means a size of 2 and the offset is two, not one as in the
    // moving menu. Size 2 turns round a corner, size 3 round a cell.
    rm->DropdownSizeWidth->AddOptions(numbers(2, 9));
    rm->DropdownSizeWidth->onValueChanged.AddListener([rmr](int v) { if (rmr) rmr->OnChangedDropdownSizeWidth(v); });
    rm->ToggleClockwise = MakeToggle(ro->transform(), "ToggleClockwise", "Clockwise", -100, 16, 150, true);
    rm->ToggleClockwise->onValueChanged.AddListener([rmr](bool on) { if (rmr) rmr->OnChangedDirection(on); });
    ro->SetActive(false);
  }

  // Direction palette with generators, gates, marks and their sub-lists; generator menus below.
  {
    GameObject* tab = panels[2];
    Transform* p = tab->transform();
    MapToolSelectObject* pal = Palette(tab, MenuType::Direction);
    // Fifteen items fill one row of 12 and three places of the next, which ends at x -216. The
    // arrow group is set into the free part of that second row, at y 188; adding items here will
    // run into it.
    Items(pal, p, {"Eraser", "G", "GS", "GateEnter", "GateExit", "BDS", "BDE", "Rail", "Tutorial", "Safe", "YARN",
                   "ImgRail", "ImgTunnel", "ImgRibbon", "ImgYarn"},
          -320, 240);
    RectTransform* dirGroupRt = MakeRect(p, "GroupDirection", {340, 52}, {-14, 188});
    GameObject* dirGroup = dirGroupRt->gameObject();
    const char* dk[4] = {"DD", "DR", "DL", "DU"};
    for (int i = 0; i < 4; ++i) Item(pal, dirGroupRt, dk[i], -150 + 52.f * i, 0);
    Toggle* lock = MakeToggle(dirGroupRt, "ToggleDropLock", "Locked", 110, 0, 110, false);
    Ref<MapToolSelectObject> palr(pal);
    Ref<GameObject> dgr(dirGroup);
    // Acts only when the selected item is a child of the arrow group. Without that test, changing
    // the lock would click again on whatever else is selected, such as a generator or a gate.
    lock->onValueChanged.AddListener([palr, dgr](bool) {
      // Selecting the same arrow again picks up the new lock state.
      if (palr && palr->selectedItem && dgr && palr->selectedItem->transform()->parent() == dgr->transform())
        palr->ClickItem(palr->selectedItem.get());
    });
    // Builds a hidden list and files it under the key of the item that opens it. The item keys
    // "ImgRail", "ImgTunnel", "ImgRibbon" and "ImgYarn" must match exactly. The lists share one
    // place, and at 13 items per row each of them fits on a single line.
    auto subList = [&](const std::string& opener, const std::vector<std::string>& keys) {
      GameObject* list = Panel(p, "List" + opener, 0, 134, 680, 50, Color(1, 1, 1, 0.1f));
      Items(pal, list->transform(), keys, -320, 0, 13);
      list->SetActive(false);
      pal->subLists[opener] = list;
    };
    std::vector<std::string> ri, tn, rb;
    for (int i = 1; i <= 12; ++i) ri.push_back("RI" + std::to_string(i));
    for (int i = 1; i <= 9; ++i) tn.push_back("TN" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) {
      char k[8];
      // Must give the same two-digit keys as FillSpriteTable, otherwise the ribbon items would not
      // match their entries in the table.
      std::snprintf(k, sizeof k, "RBN%02d", i);
      rb.push_back(k);
    }
    for (int i = 1; i <= 4; ++i) rb.push_back("KNOT." + std::to_string(i));
    subList("ImgRail", ri);
    subList("ImgTunnel", tn);
    subList("ImgRibbon", rb);
    subList("ImgYarn", {"YARN", "CBTN.1", "CBTN.2", "CBTN.3", "CBTN.4"});

    GameObject* gm = Panel(p, "GeneratorMenu", 0, -120, 700, 300, Color(1, 1, 1, 0.06f));
    auto* gen = gm->AddComponent<MapToolGeneratorMenu>();
    m->generatorMenu = gen;
    Ref<MapToolGeneratorMenu> genr(gen);
    Label(gm->transform(), "Title", "Drop lists: pick an entry, then a piece (or keys 1-6)", -110, 132, 470, 26, 14);
    RectTransform* content = MakeRect(gm->transform(), "Rows", {440, 240}, {-120, -10});
    // This holder starts empty and must hold rows only, because BuildGeneratorRow takes a new
    // row's position from the number of children.
    gen->ObjGeneratorListContent = content;
    std::vector<std::string> blocks = {"RA", "N1", "N2", "N3", "N4", "N5", "N6", "N1H", "N2H", "N3H", "N4H", "N5H",
                                       "N6H", "N1V", "N2V", "N3V", "N4V", "N5V", "N6V", "N1B", "N2B", "N3B", "N4B",
                                       "N5B", "N6B", "N0W", "N0L", "N0R", "N0D"};
    // A grid of five columns to the right of the rows: entry 7, "N1H", is column 2 of row 1 at
    // (244, 58). The name is copied into the click listener, as the local ends with each pass.
    for (size_t i = 0; i < blocks.size(); ++i) {
      const std::string name = blocks[i];
      RectTransform* br =
          MakeRect(gm->transform(), name, {38, 38},
                   {160 + 42.f * static_cast<float>(i % 5), 100 - 42.f * static_cast<float>(i / 5)});
      Image* bg = AddImage(br->gameObject(), "UI/White", Color(1, 1, 1, 0.15f));
      Image* img = AddImage(MakeRect(br, "Picture", {32, 32})->gameObject(), m->GetBlockSprite(name));
      img->preserveAspect(true);
      img->raycastTarget(false);
      Button* b = br->gameObject()->AddComponent<Button>();
      b->targetGraphic(bg);
      b->onClick.AddListener([genr, name] { if (genr) genr->OnPressSelectBlock(name); });
    }
    gm->SetActive(false);
    // The generator menus are filed among the sub-lists as well, so "G" and "GS" open them in the
    // same way as "ImgRail" opens its pictures.
    pal->subLists["G"] = gm;

    GameObject* sm = Panel(p, "GeneratorSpecialMenu", 0, -120, 700, 300, Color(1, 1, 1, 0.06f));
    auto* spec = sm->AddComponent<MapToolGeneratorSpecialMenu>();
    m->generatorSpecialMenu = spec;
    Label(sm->transform(), "Title", "Weighted drop lists (the weights of a list should add up to 100)", 0, 132, 680, 26, 14);
    spec->ObjGeneratorListContent = MakeRect(sm->transform(), "Rows", {700, 240});
    sm->SetActive(false);
    pal->subLists["GS"] = sm;
  }
  // Rows are needed later, when a level's generators are known, but the builders are private to
  // this source. These hooks pass them out. The lambdas capture nothing, so they stay usable after
  // this function has returned and when the scene is built again.
  rows::makeRow = [](Transform* parent) { return BuildGeneratorRow(parent); };
  rows::makeSpecialRow = [](Transform* parent) { return BuildSpecialRow(parent); };

  // Pieces.
  {
    GameObject* tab = panels[3];
    MapToolSelectObject* pal = Palette(tab, MenuType::Block);
    // The suffix loop is the outer one, so the palette shows six plain pieces, then the six with
    // H, V and B. With the eraser and the five colourless pieces that makes 30 items in three
    // rows.
    std::vector<std::string> keys = {"Eraser"};
    for (const char* s : {"", "H", "V", "B"})
      for (int c2 = 1; c2 <= 6; ++c2) keys.push_back("N" + std::to_string(c2) + s);
    for (const char* s : {"N0W", "N0L", "N0R", "N0D", "N0O"}) keys.push_back(s);
    Items(pal, tab->transform(), keys, -320, 240);
  }

  // Obstacles and walls.
  {
    GameObject* tab = panels[4];
    Transform* p = tab->transform();
    MapToolSelectObject* pal = Palette(tab, MenuType::Obstacle);
    Items(pal, p, {"Eraser", "WH", "WV", "O1", "O2.1", "O2.2", "O2.3", "O4", "O5", "O6", "O7", "O9", "O10", "O12",
                   "O8", "O11", "O13"},
          -320, 240);
    // Works like the sub-lists of the Direction tab, but the panel is 100 high for two lines: the
    // 18 drink items need a second one, since 13 fit in a line.
    auto subList = [&](const std::string& opener, const std::vector<std::string>& keys) {
      GameObject* list = Panel(p, "List" + opener, 0, 120, 680, 100, Color(1, 1, 1, 0.1f));
      Items(pal, list->transform(), keys, -320, 24, 13);
      list->SetActive(false);
      pal->subLists[opener] = list;
    };
    std::vector<std::string> dig, drink, num;
    for (int h = 1; h <= 3; ++h) dig.push_back("O8.H" + std::to_string(h));
    for (int h = 1; h <= 3; ++h) dig.push_back("O8.H" + std::to_string(h) + ".C1");
    for (int k = 1; k <= 6; ++k)
      for (int h = 1; h <= 3; ++h) drink.push_back("O11." + std::to_string(k) + ".H" + std::to_string(h));
    // Starts at 0, unlike the other lists, because "O13.0" has a "?" marker of its own.
    for (int n = 0; n <= 6; ++n) num.push_back("O13." + std::to_string(n));
    subList("O8", dig);
    subList("O11", drink);
    subList("O13", num);
    // The pastry bag's parameters: how many turns between its shots and how many jails a shot makes.
    m->obsMenu = pal;
    // Shares its place with the obstacle sub-lists and starts hidden like them. The two titles are
    // empty here and get their text from the palette.
    GameObject* params = Panel(p, "MapToolSubParamList", 0, 120, 680, 100, Color(1, 1, 1, 0.1f));
    Label(params->transform(), "Hint", "Pastry bag: the values a click gives the bag (a click on a bag changes it)",
          0, 30, 660, 24, 14);
    for (int i = 0; i < 2; ++i) {
      const float x = -150 + 300.f * i;
      pal->TextTitleParams[static_cast<size_t>(i)] =
          Label(params->transform(), "TitleParam" + std::to_string(i), "", x - 50, -14, 160, 30, 16, TextAnchor::MiddleRight);
      InputField* f = MakeInput(params->transform(), "InputParam" + std::to_string(i), x + 70, -14, 70);
      f->characterLimit = 2;
      // Gives the field a number from the start, so reading it before anything is typed does not
      // meet an empty text. No event is raised.
      f->SetTextWithoutNotify("0");
      pal->InputFieldParams[static_cast<size_t>(i)] = f;
    }
    params->SetActive(false);
    pal->MapToolSubParamList = params;
    std::vector<std::string> factories;
    for (int i = 1; i <= 6; ++i) factories.push_back("O3." + std::to_string(i));
    // The factories stand at y 32, two steps below the third row's place and clear of the
    // sub-lists, which cover y 70 to 170. They stay visible while a list is open.
    Items(pal, p, factories, -320, 136 - 52 * 2);
  }

  // Mode parameters: one sub-menu per kind of goal; the top menu shows the one of the level's goal.
  {
    GameObject* tab = panels[5];
    Transform* p = tab->transform();
    auto* mode = tab->AddComponent<MapToolMainMenuMode>();
    m->mainMenuMode = mode;
    Ref<MapToolMainMenuMode> mor(mode);
    // Makes a titled page that fills the tab and starts hidden. All pages overlap, so the top
    // menu, which gets a pointer to each of them, has to show one and hide the rest.
    auto subMenu = [&](const std::string& name, const std::string& title) {
      RectTransform* rt = MakeStretch(p, name);
      Label(rt, "Title", title, 0, 240, 660, 26, 16);
      rt->gameObject()->SetActive(false);
      return rt;
    };
    // Boards of a level that plays several (milk road, digging): list, previous, next, add, remove.
    auto boardRow = [&](Transform* sp, const std::string& suffix) {
      Dropdown* d = MakeDropdown(sp, "DropDownSubLevel" + suffix, -260, 200, 150);
      d->onValueChanged.AddListener([mor](int v) { if (mor) mor->OnSelectDropDownSubLevel(v); });
      SmallButton(sp, "ButtonPrevSubLevel" + suffix, "<", -160, 200, 36, 34, [mor] { if (mor) mor->OnPressButtonPrevSubLevel(); });
      SmallButton(sp, "ButtonNextSubLevel" + suffix, ">", -120, 200, 36, 34, [mor] { if (mor) mor->OnPressButtonNextSubLevel(); });
      SmallButton(sp, "ButtonNewSubLevel" + suffix, "Add board", -30, 200, 120, 34, [mor] { if (mor) mor->OnPressButtonNewSubLevel(); });
      SmallButton(sp, "ButtonRemoveSubLevel" + suffix, "Remove board", 110, 200, 140, 34, [mor] { if (mor) mor->OnPressButtonRemoveSubLevel(); });
      return d;
    };
    RectTransform* tans = subMenu("ModeSubMenuTansymoor", "Milk road: the boards of the level, played one after another");
    mode->DropDownSubLevel = boardRow(tans, "");
    m->topMenu->ModeSubMenuTansymoor = tans->gameObject();

    RectTransform* dig = subMenu("ModeSubMenuDigging", "Digging: the boards of the level and the way the board scrolls");
    mode->DropDownSubLevelDigging = boardRow(dig, "DiggingMode");
    Label(dig, "TitleDig", "Digging direction", -230, 150, 260, 24, 14);
    auto* dg = dig->gameObject()->AddComponent<ToggleGroup>();
    const char* dn[4] = {"Down", "Up", "Left", "Right"};
    // Directions are numbered from 1 here: the listener passes 1 to 4, and the toggle array is
    // read with d - 1. The order Down, Up, Left, Right differs from that of the moving areas and
    // of the drop arrows, so the numbers cannot be exchanged between them.
    for (int d = 1; d <= 4; ++d) {
      Toggle* tg = MakeToggle(dig, std::string("Dig") + dn[d - 1], dn[d - 1], -250 + 110.f * (d - 1), 120, 100, d == 1);
      tg->group(dg);
      tg->onValueChanged.AddListener([mor, d](bool on) { if (mor && on) mor->OnValueChangedDiggingDirection(d); });
      mode->ToggleDiggingDirections[static_cast<size_t>(d - 1)] = tg;
    }
    m->topMenu->ModeSubMenuDigging = dig->gameObject();

    RectTransform* bring = subMenu("ModeSubMenuBringDown", "Bring-down weights of the objects that drop in (should add up to 100)");
    // The position in this list is the index for icon, weight field, buttons and graph bar alike,
    // so a reordering here changes which object a stored weight belongs to.
    const char* bd[3] = {"board/bringdown_hat", "board/bringdown_bag", "board/bringdown_shoes"};
    for (int i = 0; i < 3; ++i) {
      const float x = -200 + 170.f * i;
      Image* icon = AddImage(MakeRect(bring, "BringIcon" + std::to_string(i), {44, 44}, {x - 46, 190})->gameObject(), bd[i]);
      icon->preserveAspect(true);
      mode->ImageBringDownObjs[static_cast<size_t>(i)] = icon;
      mode->InputBringDownProb[static_cast<size_t>(i)] = MakeInput(bring, "BringProb" + std::to_string(i), x + 10, 190, 56);
      mode->InputBringDownProb[static_cast<size_t>(i)]->onEndEdit.AddListener([mor, i](const std::string&) { if (mor) mor->OnChangedInputText(i); });
      const std::string less = std::to_string(i) + "L", more = std::to_string(i) + "M";
      SmallButton(bring, less, "-", x - 12, 150, 36, 30, [mor, less] { if (mor) mor->OnPressControlProbButton(less); });
      SmallButton(bring, more, "+", x + 32, 150, 36, 30, [mor, more] { if (mor) mor->OnPressControlProbButton(more); });
    }
    mode->TextTotalProb = Label(bring, "BringTotal", "", 0, 104, 200, 34, 24);
    RectTransform* graph = MakeRect(bring, "Graph", {600, 30}, {0, 60});
    mode->groupGraph = graph->gameObject()->AddComponent<CanvasGroup>();
    const Color bringColours[3] = {{0.55f, 0.36f, 0.24f, 1}, {0.98f, 0.55f, 0, 1}, {0.12f, 0.53f, 0.9f, 1}};
    // Backwards for the same reason as the colour graph: the bars overlap and bar 0 must lie on
    // top.
    for (int i = 2; i >= 0; --i) {
      Image* bar = AddImage(MakeStretch(graph, "Bar" + std::to_string(i))->gameObject(), "UI/White", bringColours[i]);
      bar->type(Image::Type::Filled);
      bar->fillMethod(Image::FillMethod::Horizontal);
      mode->ImageGraphs[static_cast<size_t>(i)] = bar;
    }
    Label(bring, "TitleKeepShow", "Objects kept on the board at once", -90, 4, 360, 26, 15, TextAnchor::MiddleRight);
    mode->InputFieldBringDownKeepShowObject = MakeInput(bring, "KeepShow", 140, 4, 60);
    mode->InputFieldBringDownKeepShowObject->onEndEdit.AddListener([mor](const std::string& s) { if (mor) mor->OnValueChangeBringDownKeepShowObject(s); });
    m->topMenu->ModeSubMenuBringDown = bring->gameObject();

    RectTransform* vs = subMenu("ModeSubMenuRescueVS", "Obstacle throws: weight of each obstacle the opponent throws");
    // The index of an obstacle in this list is the index of its weight in InputBossThrowObsProb.
    // Crunky's three strengths count as three separate entries.
    const char* boss[6] = {"O1", "O2.1", "O2.2", "O2.3", "O4", "O7"};
    for (int i = 0; i < 6; ++i) {
      const float x = -270 + 106.f * i;
      Image* icon = AddImage(MakeRect(vs, "BossIcon" + std::to_string(i), {40, 40}, {x - 24, 190})->gameObject(),
                             m->GetBlockSprite(boss[i]));
      icon->preserveAspect(true);
      mode->ImageBossThrowObsBlocks[static_cast<size_t>(i)] = icon;
      mode->InputBossThrowObsProb[static_cast<size_t>(i)] = MakeInput(vs, "BossProb" + std::to_string(i), x + 24, 190, 50);
      mode->InputBossThrowObsProb[static_cast<size_t>(i)]->onEndEdit.AddListener([mor, i](const std::string&) { if (mor) mor->OnChangedBossThrowProbInputText(i); });
    }
    m->topMenu->ModeSubMenuRescueVS = vs->gameObject();

    // This page and the next hold only a title. They exist so that the top menu has a page to show
    // for goals without settings as well.
    RectTransform* bonus = subMenu("ModeSubMenuBonus", "Bonus level: no mode settings; its board and moves make the level");
    m->topMenu->ModeSubMenuBonus = bonus->gameObject();
    RectTransform* none = subMenu("ModeSubMenuNone", "This goal has no mode settings");
    m->topMenu->ModeSubMenuNone = none->gameObject();
  }

  // Goals and rescue figures.
  {
    GameObject* tab = panels[6];
    Transform* p = tab->transform();
    auto* col = tab->AddComponent<MapToolMainMenuCollect>();
    m->mainMenuCollect = col;
    Ref<MapToolMainMenuCollect> cr(col);
    Label(p, "Title", "Goals: tick a goal, pick what it collects, set the count", 0, 240, 660, 26, 15);
    // Toggle, picture, count and buttons of a goal share the index i. The columns are 160 apart,
    // from -240 to 240.
    for (int i = 0; i < 4; ++i) {
      const float x = -240 + 160.f * i;
      Toggle* tg = MakeToggle(p, "ToggleGoal" + std::to_string(i), "Goal " + std::to_string(i + 1), x, 200, 120, false);
      tg->onValueChanged.AddListener([cr, i](bool) { if (cr) cr->OnChangedToggleBlocks(i); });
      col->ToggleCollectBlocks[static_cast<size_t>(i)] = tg;
      col->ImageBlocks[static_cast<size_t>(i)] =
          AddImage(MakeRect(p, "GoalImage" + std::to_string(i), {50, 50}, {x - 30, 150})->gameObject(), "");
      col->ImageBlocks[static_cast<size_t>(i)]->preserveAspect(true);
      col->InputCollectCount[static_cast<size_t>(i)] = MakeInput(p, "GoalCount" + std::to_string(i), x + 30, 150, 60);
      col->InputCollectCount[static_cast<size_t>(i)]->onEndEdit.AddListener([cr, i](const std::string&) { if (cr) cr->OnChangedInputText(i); });
      const std::string less = std::to_string(i) + "L", more = std::to_string(i) + "M";
      SmallButton(p, less, "-", x - 40, 110, 34, 28, [cr, less] { if (cr) cr->OnPressControlCountButton(less); });
      SmallButton(p, more, "+", x, 110, 34, 28, [cr, more] { if (cr) cr->OnPressControlCountButton(more); });
      // Passes the plain index, while the two buttons before it pass a string, because there is no
      // direction to tell.
      SmallButton(p, "Auto" + std::to_string(i), "Auto", x + 50, 110, 56, 28, [cr, i] { if (cr) cr->OnPressCollectAutoSet(i); });
    }
    GameObject* list = Panel(p, "ListSelectCollectBlock", 0, 30, 700, 100, Color(1, 1, 1, 0.08f));
    // Obstacles appear here by their whole key, "O8" and not "O8.H1", as a goal counts the kind
    // and not a variant. "X" stands for no goal. The 24 entries fill two lines of 12.
    std::vector<std::string> goals = {"X", "N1", "N2", "N3", "N4", "N5", "N6", "J", "B", "O1", "O2", "O4", "O5", "O6",
                                      "O7", "O8", "O11", "O13", "N0D", "N0W", "N0L", "N0R", "N0O", "RB"};
    for (size_t i = 0; i < goals.size(); ++i) {
      const std::string name = goals[i];
      RectTransform* br =
          MakeRect(list->transform(), name, {46, 46},
                   {-320 + 54.f * static_cast<float>(i % 12), 24 - 50.f * static_cast<float>(i / 12)});
      Image* bg = AddImage(br->gameObject(), "UI/White", Color(1, 1, 1, 0.15f));
      Image* img = AddImage(MakeRect(br, "Picture", {40, 40})->gameObject(), m->GetBlockSprite(name));
      img->preserveAspect(true);
      img->raycastTarget(false);
      Button* b = br->gameObject()->AddComponent<Button>();
      b->targetGraphic(bg);
      b->onClick.AddListener([cr, name] { if (cr) cr->OnPressSelectBlock(name); });
    }
    list->SetActive(false);
    col->ObjListSelectCollectBlock = list;
    GameObject* bears = Panel(p, "ListSelectRescueBear", 0, -80, 700, 70, Color(1, 1, 1, 0.08f));
    // Set up by hand instead of through Palette: it lives on a panel inside the tab, gets no
    // selection frame and is marked as the rescue palette. It still has to join m->palettes like
    // the others.
    auto* pal = bears->AddComponent<MapToolSelectObject>();
    m->palettes.push_back(pal);
    pal->menuType = MenuType::Collect;
    pal->rescuePalette = true;
    Items(pal, bears->transform(), {"Eraser", "RB12", "RB21", "RB24", "RB42", "RB36", "RB63", "RB48", "RB84"}, -320, 0);
    // The sized rescue keys have no entry in the sprite table, so their pictures are set here from
    // the markers, such as "Editor/RB12" with its "1x2" label. The search goes by the object names
    // that Item gives, and a name that is not found is skipped.
    for (const char* k : {"RB12", "RB21", "RB24", "RB42", "RB36", "RB63", "RB48", "RB84"})
      if (Transform* it = bears->transform()->Find(k))
        if (Transform* pic = it->Find("Picture")) pic->gameObject()->GetComponent<Image>()->sprite(std::string("Editor/") + k);
    bears->SetActive(false);
    col->ObjListSelectRescueBear = bears;
  }

  // ---- Debug console: the log's latest lines over the tab area, with F12 or its button ----
  {
    GameObject* layer = MakeCanvas("DebugConsoleLayer", 5, root->transform());
    // The component sits on the canvas and not on the panel it hides. If it were on the panel,
    // switching the panel off would switch it off as well and F12 could not bring the log back.
    auto* console = layer->AddComponent<DebugConsole>();
    m->debugConsole = console;
    GameObject* panel = Panel(layer->transform(), "DebugConsolePanel", 0, -340, 716, 560, Color(0, 0, 0, 0.85f));
    Label(panel->transform(), "Title", "Log (F12 hides it)", 0, 262, 700, 26, 15, TextAnchor::MiddleLeft,
          Color(1, 0.92f, 0.23f, 1));
    Text* lines = Label(panel->transform(), "Lines", "", 0, -14, 700, 516, 13, TextAnchor::UpperLeft);
    lines->horizontalOverflow(HorizontalWrapMode::Overflow);
    console->text = lines;
    console->panel = panel;
    panel->SetActive(false);
    Ref<DebugConsole> cr(console);
    // The button belongs to the top menu t, outside the log's own canvas, so it is there while the
    // panel is hidden.
    SmallButton(t, "ButtonDebugConsole", "Log", -130, -56, 80, 32, [cr] { if (cr) cr->Toggle(); }, "UI/Button/Grey");
  }

  // ---- Message line ----
  // A bar along the canvas' bottom edge, tall enough for three lines, over the tab area only while
  // it shows a message.
  GameObject* msg = Panel(c, "MessageLine", 0, -611, 716, 58, Color(0.08f, 0.05f, 0.14f, 0.96f));
  m->ObjMessageLine = msg;
  m->TextMessageLog = Label(msg->transform(), "Text", "", -80, 0, 540, 54, 15, TextAnchor::MiddleLeft);
  Button* dismiss = SmallButton(msg->transform(), "ButtonDismiss", "X", 332, 0, 40, 40, [mr] { if (mr) mr->DismissMessageLog(); });
  m->ButtonDismissMessage = dismiss->gameObject();
  // A click is ignored while a request is still running, so that pressing the button repeatedly
  // does not start a second load on top of the first.
  Button* again = SmallButton(msg->transform(), "ButtonLoadAgain", "Load again", 255, 0, 110, 40, [mr] { if (mr && !mr->RequestPending()) mr->WaitLoadData(); });
  m->ButtonLoadAgain = again->gameObject();
  // The two buttons have active states of their own, apart from the line's. Showing the line does
  // not bring them up; they are switched on separately.
  again->gameObject()->SetActive(false);
  dismiss->gameObject()->SetActive(false);
  msg->SetActive(false);
}

}  // namespace

// May be called more than once: each set of sprites is registered only if one of its members is
// not yet there. "board/piece_R" and "Editor/Cell" stand for their whole sets, so they must stay
// part of them. The scene is registered as a function and built later, by name.
void RegisterEditorContent() {
  if (!SpriteSheet::Instance().Has("board/piece_R")) RegisterBoardSprites();
  if (!SpriteSheet::Instance().Has("Editor/Cell")) RegisterEditorSprites();
  RegisterUiScene(kEditorSceneName, [] { BuildEditorScene(); });
}

namespace {

// The batch level test's start screen: three inputs, the start button, the status line and the
// line that names the run once the tables are in.
void BuildLevelTestScene() {
  GameObject* root = GameObject::Create("SceneLevelTestToolStart");
  EnsureRectTransform(root);
  // Both components sit on the root, one for the start screen and one for the test itself. The
  // listeners below speak to the first one only.
  auto* scene = root->AddComponent<SceneLevelTestToolStart>();
  root->AddComponent<SceneLevelTestTool>();
  Ref<SceneLevelTestToolStart> sr(scene);
  GameObject* canvas = MakeCanvas("LevelTestCanvas", 2, root->transform());
  Transform* c = canvas->transform();
  AddImage(MakeStretch(c, "Background")->gameObject(), "BG/Level");
  GameObject* panel = Panel(c, "Panel", 0, 120, 620, 560);
  Transform* p = panel->transform();
  Label(p, "Title", "Batch level test", 0, 236, 580, 44, 30);
  Label(p, "Hint", "A run's range of levels and its time scale; Start loads the tables", 0, 190, 580, 28, 15,
        TextAnchor::MiddleCenter, Color(1, 1, 1, 0.8f));
  // Describes one input by data: its object name, its title, the member that keeps the field and
  // the method that gets its text. Member pointers let one loop build and wire all three rows.
  struct Row {
    const char* name;
    const char* title;
    Ref<InputField> SceneLevelTestToolStart::*field;
    void (SceneLevelTestToolStart::*handler)(const std::string&);
  };
  const Row rows[3] = {
      {"InputStartLevel", "First level", &SceneLevelTestToolStart::InputStartLevel,
       &SceneLevelTestToolStart::OnValueChangedInputStartLevel},
      {"InputEndLevel", "Last level", &SceneLevelTestToolStart::InputEndLevel,
       &SceneLevelTestToolStart::OnValueChangedInputEndLevel},
      {"InputTimeScale", "Time scale", &SceneLevelTestToolStart::InputTimeScale,
       &SceneLevelTestToolStart::OnValueChangedInputTimeScale},
  };
  for (int i = 0; i < 3; ++i) {
    const float y = 120 - 70.f * i;
    Label(p, std::string("Title") + rows[i].name, rows[i].title, -110, y, 220, 40, 22, TextAnchor::MiddleRight);
    InputField* f = MakeInput(p, rows[i].name, 100, y, 160, 44);
    // MakeInput sets a font of 15 for fields 30 high; these are 44 high and get a larger one.
    f->textComponent->fontSize(22);
    f->characterLimit = 6;
    // Only the time scale takes a fraction; the two level numbers keep the whole-number type that
    // MakeInput sets.
    if (i == 2) f->contentType = InputField::ContentType::DecimalNumber;
    // Copied out of the table because rows is local and gone when the text changes later. The
    // listener reacts to each change of the text, not just to the end of the edit.
    auto handler = rows[i].handler;
    f->onValueChanged.AddListener([sr, handler](const std::string& text) { if (sr) (sr.get()->*handler)(text); });
    // Stores the field in the scene member named by the row, for example InputStartLevel for row
    // 0.
    scene->*rows[i].field = f;
  }
  SmallButton(p, "ButtonTestStart", "Start", 0, -110, 220, 60, [sr] { if (sr) sr->OnPressTestStart(); },
              "UI/Button/Green");
  scene->TextStatus = Label(p, "Status", "", 0, -180, 580, 50, 16);
  GameObject* doing = Panel(p, "DoingLevelTest", 0, -236, 580, 44, Color(0.26f, 0.63f, 0.28f, 0.9f));
  Label(doing->transform(), "Text", "", 0, 0, 560, 40, 20);
  doing->SetActive(false);
  // Kept by the scene so that it can show the line once a run is ready; until then the panel is
  // hidden.
  scene->ObjDoingLevelTestText = doing;
}

}  // namespace

void BootLevelTestScene() {
  // The order matters: sprites and scenes are registered before anything is built from them, the
  // first scene comes next, then the configuration data is loaded, and the test screen is built
  // last. The BuildScope object lives until the end of the function, so it spans all the building.
  RegisterUiContent();
  RegisterEditorContent();
  BuildScope scope;
  BuildFirstScene(false);
  DataHooks::Get().LoadConfigData();
  BuildLevelTestScene();
}

void BootEditorScene() {
  // Follows the same order as BootLevelTestScene, with the editor as its last step. The editor is
  // built by a direct call here; the registered scene name serves later changes to it.
  RegisterUiContent();
  RegisterEditorContent();
  BuildScope scope;
  BuildFirstScene(false);
  DataHooks::Get().LoadConfigData();
  BuildEditorScene();
}

}  // namespace zoble::content
