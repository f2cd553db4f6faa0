/*
 * Supplies what the boosters need on screen: sprites drawn from shapes, board effects, the item
 * store popup, button parts, the row of pre-boosters and the guide overlay. RegisterBoosterContent
 * stores sprites, effect templates and popup builders under names, and the templates and builders
 * run later, when that name is asked for. The Add functions instead build at once under a parent
 * given by the caller. The booster bar is tied in through BoosterBarHooks, whose callbacks put a
 * ButtonBooster on a button and update its count.
 */
#include "content/ingame/BoosterContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardEngine.h"
#include "content/ui/PopupTemplates.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "engine/render/SpriteDesc.h"
#include "foundation/UiBuild.h"
#include "play/Booster.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/ingame/BoosterGuide.h"
#include "ui/ingame/InGameUIOrientation.h"
#include "ui/popups/ingame/PopupInGameItemStore.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

constexpr Rgba8 kWhite{255, 255, 255, 255};
const Color kBody{0.29f, 0.2f, 0.45f, 1};
// Indexed by the numeric value of BoosterType, so the order must follow that enum. The names are
// also the last part of the "InGame/Booster/" sprite names, so renaming an entry changes which
// picture is looked up.
const char* const kBoosterNames[8] = {"Hammer", "CandyPack", "Shuffle", "HBomb", "VBomb", "PrePlusMove", "PreHBomb",
                                      "PreSimpleBomb"};

// Shapes are painted in the order they are added, so the rearmost shape of a sprite has to come
// first.
void RegisterBoosterSprites() {
  auto& sheet = SpriteSheet::Instance();
  SpriteDesc armed("InGame/BoosterArmed", 128, 128);
  armed.Add(shape::Ring(64, 64, 56, 10).Fill(Rgba8{255, 236, 120, 235}).Glow(8, Rgba8{255, 200, 40, 200}));
  sheet.Register(armed);
  SpriteDesc ring("InGame/GuideRing", 128, 128);
  ring.Add(shape::Ring(64, 64, 60, 5).Fill(Rgba8{255, 255, 255, 220}));
  sheet.Register(ring);
  SpriteDesc price("InGame/PriceBadge", 96, 40);
  price.Add(shape::Rect(48, 20, 92, 36, 18).Fill(Paint::Vertical(Hex("#FFB74D"), Hex("#FB8C00"))).Outline(2, kWhite));
  price.Border(18);
  sheet.Register(price);
  SpriteDesc guideBack("InGame/GuideBack", 64, 64);
  guideBack.Add(shape::Rect(32, 32, 60, 60, 24).Fill(Rgba8{30, 16, 60, 215}).Outline(3, Rgba8{255, 236, 120, 230}));
  // The rounded corners end 2 + 24 = 26 pixels in, inside the 28 pixel border, so stretching the
  // sprite to the guide's 560 x 96 keeps them round.
  guideBack.Border(28);
  sheet.Register(guideBack);

  // The board effects (world units: a cell is 68).
  SpriteDesc hammer("board/item_hammer", 120, 120);
  // The pivot lies near one end and not in the middle, so HammerSwing's rotation sweeps the
  // picture through an arc instead of spinning it on the spot.
  hammer.Pivot(0.5f, 0.1f);
  hammer.Add(shape::Rect(60, 72, 16, 80, 6).Fill(Paint::Vertical(Hex("#A1887F"), Hex("#6D4C41"))).Outline(3, Hex("#3E2723")));
  hammer.Add(shape::Rect(60, 26, 76, 38, 10).Fill(Paint::Vertical(Hex("#ECEFF1"), Hex("#78909C"))).Outline(3, Hex("#263238")));
  hammer.Add(shape::Rect(48, 18, 40, 8, 4).Fill(WithAlpha(kWhite, 150)));
  sheet.Register(hammer);
  SpriteDesc star("board/item_star", 128, 128);
  star.Add(shape::Star(64, 64, 60, 8, 0.4f).Fill(Paint::Radial(Rgba8{255, 255, 230, 255}, Rgba8{255, 193, 7, 0})));
  sheet.Register(star);
  SpriteDesc pack("board/item_candypack", 96, 96);
  pack.Add(shape::Rect(48, 54, 66, 70, 14).Fill(Paint::Vertical(Hex("#F48FB1"), Hex("#D81B60"))).Outline(4, Hex("#880E4F"))
               .Shadow(4, 0, 4, {0, 0, 0, 90}));
  pack.Add(shape::Circle(38, 58, 9).Fill(Hex("#FFEB3B")));
  pack.Add(shape::Circle(58, 46, 9).Fill(Hex("#4FC3F7")));
  pack.Add(shape::Circle(54, 70, 7).Fill(Hex("#81C784")));
  pack.Add(shape::Triangle(48, 12, 40, 18).Fill(Hex("#F8BBD0")).Outline(2, Hex("#880E4F")).Rotate(180));
  sheet.Register(pack);
  SpriteDesc wave("board/item_ring", 128, 128);
  wave.Add(shape::Ring(64, 64, 58, 8).Fill(Rgba8{255, 255, 255, 230}).Glow(6, Hex("#F06292")));
  sheet.Register(wave);
  SpriteDesc fail("board/item_fail", 80, 80);
  fail.Add(shape::Circle(40, 40, 34).Fill(Rgba8{229, 57, 53, 200}).Outline(4, kWhite));
  fail.Add(shape::Cross(40, 40, 44, 0.22f).Fill(kWhite).Rotate(45));
  sheet.Register(fail);
}

/// The hammer's swing: raised back, struck down at half a second with a star burst.
class HammerSwing : public Component {
 public:
  Ref<GameObject> burst;

 protected:
  void Start() override { t_ = 0; }
  // The angle is a function of the total time, in two straight pieces that meet at 50 degrees. At
  // 0.4 s, k is 0.8 and the angle is 50 - 70 * 0.5 = 15. Since k stops at 1, the hammer then rests
  // at -20.
  void Update() override {
    t_ += Time::deltaTime();
    const float k = std::min(1.f, t_ / 0.5f);
    // Back to 50 degrees over the first 0.3 s, then down to -20 by 0.5 s.
    const float angle = k < 0.6f ? 50.f * (k / 0.6f) : 50.f - 70.f * ((k - 0.6f) / 0.4f);
    transform()->localEulerAngles(Vector3(0, 0, angle));
    // struck_ lets the burst be switched on a single time, and it also starts the growth and fade
    // below.
    if (burst && !struck_ && t_ >= 0.5f) {
      struck_ = true;
      burst->SetActive(true);
    }
    if (burst && struck_) {
      // Over 0.3 s the star grows from 0.6 to 2.2 while its alpha falls from 1 to 0; at 0.65 s it
      // has scale 1.4 and alpha 0.5. Afterwards it stays active but fully transparent.
      const float s = 0.6f + 1.6f * std::min(1.f, (t_ - 0.5f) / 0.3f);
      burst->transform()->localScale(Vector3(s, s, 1));
      if (auto* r = burst->GetComponent<SpriteRenderer>()) {
        Color c = r->color();
        c.a = std::max(0.f, 1.f - (t_ - 0.5f) / 0.3f);
        r->color(c);
      }
    }
  }

 private:
  float t_ = 0;
  bool struck_ = false;
};

/// The candy pack's rings: from the landing on, rings widen from the pack one after another.
class WideningRings : public Component {
 public:
  // The position in this list sets a ring's delay, 0.35 s per place; empty entries are skipped but
  // still take up their place.
  std::vector<Ref<GameObject>> rings;

 protected:
  void Update() override {
    t_ += Time::deltaTime();
    for (size_t i = 0; i < rings.size(); ++i) {
      if (!rings[i]) continue;
      // Time within the ring's current cycle. Rings 0, 1 and 2 start at 0.16, 0.51 and 0.86 s and
      // repeat every 1.05 s, which is three delays, so ring 0 starts again at 1.21 s, just 0.35 s
      // after ring 2. With another number of rings the spacing would be uneven unless the cycle
      // changed too. The max keeps the time at 0 before the start.
      const float local = std::fmod(std::max(0.f, t_ - 0.16f - 0.35f * static_cast<float>(i)), 1.05f);
      const bool on = t_ >= 0.16f + 0.35f * static_cast<float>(i);
      rings[i]->SetActive(on);
      // Scale runs from 0.5 to 6 as alpha runs from 1 to 0; halfway through the cycle they are
      // 3.25 and 0.5.
      const float s = 0.5f + 5.5f * (local / 1.05f);
      rings[i]->transform()->localScale(Vector3(s, s, 1));
      if (auto* r = rings[i]->GetComponent<SpriteRenderer>()) {
        Color c = r->color();
        c.a = 1.f - local / 1.05f;
        r->color(c);
      }
    }
  }

 private:
  float t_ = 0;
};

// The parent is set without keeping the world position, so the sprite sits at the parent's origin
// until it is moved. Among these sprites the higher order is drawn in front.
GameObject* WorldSprite(const std::string& name, const std::string& sprite, int order, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  boardfx::AddSprite(go, sprite, "GameEffect", order);
  return go;
}

void RegisterBoosterEffects() {
  boardfx::RegisterTemplate("Eff_item_hammer", [] {
    GameObject* root = GameObject::Create("Eff_item_hammer");
    GameObject* head = WorldSprite("Hammer", "board/item_hammer", 60, root->transform());
    head->transform()->localPosition(Vector3(26, 0, -2));
    // The swing sits on the hammer and not on the root, so the star, a child of the root, neither
    // turns with it nor takes on its offset.
    auto* swing = head->AddComponent<HammerSwing>();
    GameObject* burst = WorldSprite("Star", "board/item_star", 59, root->transform());
    burst->SetActive(false);
    swing->burst = burst;
    return root;
  });
  boardfx::RegisterTemplate("Eff_item_candypack_bomb", [] {
    GameObject* root = GameObject::Create("Eff_item_candypack_bomb");
    // Kept on the root because the rings themselves start inactive and are switched on by this
    // component.
    auto* rings = root->AddComponent<WideningRings>();
    for (int i = 0; i < 3; ++i) {
      GameObject* r = WorldSprite("Ring" + std::to_string(i), "board/item_ring", 58, root->transform());
      r->SetActive(false);
      rings->rings.emplace_back(r);
    }
    WorldSprite("Pack", "board/item_candypack", 60, root->transform());
    return root;
  });
  boardfx::RegisterTemplate("Eff_Itemuse_fail", [] {
    GameObject* go = WorldSprite("Eff_Itemuse_fail", "board/item_fail", 61);
    boardfx::AddFadeOut(go, 0.5f, 1.2f);
    return go;
  });
}

// ---------------------------------------------------------------------------------------------------------
// In-game item store

RectTransform* PopupRoot(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  auto* rt = EnsureRectTransform(go);
  rt->anchorMin({0, 0});
  rt->anchorMax({1, 1});
  rt->sizeDelta({0, 0});
  return rt;
}

// Makes the popup with a single row, which is handed over as ObjBaseItem. The texts and prices
// written here are only starting values; the fields of the popup and the row give access to them.
GameObject* BuildItemStore() {
  RectTransform* root = PopupRoot("PopupInGameItemStore");
  auto* popup = root->gameObject()->AddComponent<PopupInGameItemStore>();
  auto* panel = MakeImage(root, "Panel", "UI/Panel", {640, 940}, {0, 0});
  auto* band = MakeImage(panel->transform(), "TitleBand", "UI/PopupTitleBand", {480, 96}, {0, 450});
  popup->TextTitle = MakeText(band->transform(), "TextTitle", "Magic Hammer", {460, 90}, {0, 2}, Caption(42));
  popup->TextDesc =
      MakeText(panel->transform(), "TextDesc", "", {560, 90}, {0, 350}, Caption(28, kBody, false));
  RectTransform* list = MakeRect(panel->transform(), "List", {580, 640}, {0, -40});
  // Rows are 146 high with gaps of 16, so four of them take 4 * 146 + 3 * 16 = 632 of the list's
  // 640.
  list->gameObject()->AddComponent<VerticalLayoutGroup>()->spacing = 16;
  RectTransform* row = MakeRect(list, "Item", {560, 146});
  auto* item = row->gameObject()->AddComponent<ItemsInGameStore>();
  MakeImage(row, "Back", "InGame/StoreRow", {560, 146});
  for (int t = 0; t < 8; ++t) {
    // All eight pictures lie on the same spot and are left active. The slot number is the booster
    // type, so a row shows its booster by leaving on just the matching one.
    auto* icon = MakeImage(row, std::string("Icon") + kBoosterNames[t],
                           "InGame/Booster/" + std::string(kBoosterNames[t]), {96, 96}, {-200, 0});
    item->ObjsBoosterIcon[static_cast<size_t>(t)] = icon->gameObject();
  }
  item->TextCount = MakeText(row, "TextCount", "1", {120, 60}, {-70, 0}, Caption(40, kBody));
  MakeText(row, "CountX", "x", {30, 40}, {-118, -2}, Caption(30, kBody));
  const char* marks[2] = {"best", "popular"};
  const char* markKeys[2] = {"ITEM_STORE_BEST", "ITEM_STORE_POPULAR"};
  for (int m = 0; m < 2; ++m) {
    // A mark's background and its text are siblings, not parent and child, so ObjsMarkBG[m] and
    // ObjsMark[m] have to be switched together.
    auto* bg = MakeImage(row, std::string("MarkBG") + std::to_string(m + 1),
                         m == 0 ? "UI/ButtonGreen" : "UI/ButtonOrange", {120, 36}, {-200, 58});
    item->ObjsMarkBG[static_cast<size_t>(m)] = bg->gameObject();
    auto* label = Localize(MakeText(row, std::string("Mark") + std::to_string(m + 1), marks[m], {120, 36},
                                    {-200, 58}, Caption(22)),
                           markKeys[m]);
    item->ObjsMark[static_cast<size_t>(m)] = label->gameObject();
  }
  auto* badge = MakeImage(row, "DiscountBadge", "InGame/CountBadge", {78, 78}, {244, 48});
  item->TextDiscount = MakeText(badge->transform(), "TextDiscount", "16%\noff", {78, 70}, {}, Caption(20));
  auto* buy =
      MakeButton(row, "ButtonBuy", "UI/ButtonOrange", {200, 84}, {140, -4}, kCentre, CaptionLabel(""));
  item->ButtonBuy = buy;
  MakeImage(buy->transform(), "Coin", "UI/Coin", {44, 44}, {-56, 2});
  item->TextCost = MakeText(buy->transform(), "TextCost", "12", {110, 60}, {22, 2}, Caption(36));
  Ref<ItemsInGameStore> rowRef(item);
  buy->onClick.AddListener([rowRef] {
    if (rowRef) rowRef->OnPressBuyItem();
  });
  popup->ObjBaseItem = item;
  auto* close = MakeButton(panel->transform(), "ButtonClose", "UI/ButtonClose", {76, 76}, {290, 440});
  Ref<PopupInGameItemStore> self(popup);
  close->onClick.AddListener([self] {
    if (self) self->OnEventClose();
  });
  popup->CloseTweeningButtons.emplace_back(close->gameObject());
  return root->gameObject();
}

}  // namespace

// Nothing is returned or stored here, so the object names are the only way for other code to reach
// these parts. Both begin hidden.
void AddBoosterButtonParts(Transform* root) {
  // Armed glow, under the picture.
  auto* armed = MakeImage(root, "Eff_Item_use", "InGame/BoosterArmed", {112, 112});
  armed->raycastTarget(false);
  MakeImage(armed->transform(), "Check", "InGame/Check", {36, 36}, {30, 30})->gameObject()->SetActive(false);
  armed->gameObject()->SetActive(false);
  // The button may already have children, and a new child goes last, on top of them; index 0 moves
  // the glow beneath.
  armed->transform()->SetSiblingIndex(0);
  // The shuffle's price when its stock is empty.
  auto* price = MakeImage(root, "Button_buy_bg", "InGame/PriceBadge", {76, 32}, {0, -40});
  MakeText(price->transform(), "Text", "x 3", {76, 32}, {}, Caption(22));
  price->gameObject()->SetActive(false);
}

void AddPreBoosterRow(Transform* panel, Vector2 pos) {
  RectTransform* row = MakeRect(panel, "PreBoosters", {420, 120}, pos);
  const BoosterType types[3] = {BoosterType::PrePlusMove, BoosterType::PreHBomb, BoosterType::PreSimpleBomb};
  for (int i = 0; i < 3; ++i) {
    const std::string name = kBoosterNames[static_cast<int>(types[i])];
    // Centres at -130, 0 and 130 with 104 wide buttons leave gaps of 26.
    RectTransform* root = MakeRect(row, "PreBooster" + std::to_string(i), {104, 104},
                                   {-130.f + 130.f * static_cast<float>(i), 0});
    // The root carries its own Image because the button needs a graphic that catches the click
    // over its whole area.
    auto* base = root->gameObject()->AddComponent<Image>();
    base->sprite("InGame/BoosterButton");
    base->raycastTarget(true);
    auto* button = root->gameObject()->AddComponent<Button>();
    button->targetGraphic(base);
    auto* armed = MakeImage(root, "Eff_Item_use", "InGame/BoosterArmed", {130, 130});
    armed->raycastTarget(false);
    MakeImage(armed->transform(), "Check", "InGame/Check", {40, 40}, {36, 36});
    armed->gameObject()->SetActive(false);
    auto* item = MakeImage(root, "Item", "InGame/Booster/" + name, {72, 72});
    item->raycastTarget(false);
    // Only the extra moves booster has an amount written over its picture.
    if (types[i] == BoosterType::PrePlusMove)
      MakeText(item->transform(), "Plus", "+3", {72, 40}, {0, -4}, Caption(30));
    auto* badge = MakeImage(root, "Button_number", "InGame/CountBadge", {38, 38}, {34, -34});
    badge->raycastTarget(false);
    MakeText(badge->transform(), "Text", "0", {38, 38}, {}, Caption(24));
    // Lies exactly where the count badge is and starts hidden, so the two are meant to take turns.
    auto* buy = MakeImage(root, "Button_buy", "InGame/BuyBadge", {38, 38}, {34, -34});
    buy->gameObject()->SetActive(false);
    auto* price = MakeImage(root, "PriceSetForPreBooster", "InGame/PriceBadge", {84, 34}, {0, -50});
    price->raycastTarget(false);
    MakeImage(price->transform(), "Coin", "UI/Coin", {26, 26}, {-22, 0});
    MakeText(price->transform(), "Text", "3", {40, 34}, {12, 0}, Caption(24));
    price->gameObject()->SetActive(false);
    // The type is assigned after the component is added, so code that runs during the add still
    // sees the default type.
    auto* pre = root->gameObject()->AddComponent<PreBooster>();
    pre->boosterType = types[i];
    Ref<PreBooster> self(pre);
    button->onClick.AddListener([self] {
      if (self) self->UseBooster(false);
    });
  }
}

// Builds the guide hidden, with its parts stored in the component's fields for later use.
void AddBoosterGuide(Transform* body, Transform* beforeSibling) {
  RectTransform* guideRt = MakeStretch(body, "ItemGuide_top");
  auto* guide = guideRt->gameObject()->AddComponent<InGameUIBoosterUsingGuide>();
  // Dims the board a little; taps go through to it.
  auto* dim = MakeImage(guideRt, "bg", "UI/White", {0, 0});
  // With the anchors at the parent's corners, the size of 0 x 0 means no difference from the
  // parent, so the dimmer fills it.
  dim->rectTransform()->anchorMin({0, 0});
  dim->rectTransform()->anchorMax({1, 1});
  dim->color(Color(0.05f, 0.02f, 0.12f, 0.28f));
  dim->raycastTarget(false);
  guide->bg = dim->gameObject();
  auto* back = MakeImage(guideRt, "GuideBack", "InGame/GuideBack", {560, 96}, {-30, 196}, {0.5f, 0.f});
  back->raycastTarget(false);
  // The shadow is the same picture in 35% black, 2 to the right of and 3 below the icon, and made
  // first so that it lies under it. A change of booster has to set both sprites.
  guide->boosterIconShadow =
      MakeImage(back->transform(), "IconShadow", "InGame/Booster/Hammer", {72, 72}, {-228, -3});
  guide->boosterIconShadow->color(Color(0, 0, 0, 0.35f));
  guide->boosterIcon = MakeImage(back->transform(), "Icon", "InGame/Booster/Hammer", {72, 72}, {-230, 0});
  guide->textGuide = MakeText(back->transform(), "TextGuide", "", {440, 90}, {40, 0}, Caption(28));
  auto* circle = MakeImage(guideRt, "Circle", "InGame/GuideRing", {118, 118});
  circle->raycastTarget(false);
  circle->gameObject()->SetActive(false);
  guide->circle = circle->gameObject();
  for (int t = 0; t < 8; ++t) guide->SpriteBoosterIcon.push_back("InGame/Booster/" + std::string(kBoosterNames[t]));
  // Taking over the sibling's index pushes that sibling up by one, so the guide is drawn just
  // beneath it: a sibling at 2 moves to 3. It must be a child of body for the index to fit. With
  // null the guide stays last, on top.
  if (beforeSibling) guideRt->SetSiblingIndex(beforeSibling->GetSiblingIndex());
  guideRt->gameObject()->SetActive(false);
}

namespace {

// The in-game panel's bar gives each of its buttons the booster of its type.
void InstallBoosterBar() {
  auto& hooks = BoosterBarHooks::Get();
  hooks.attach = [](GameObject* button, int type, int index) {
    // A ButtonBooster that is already on the button is reused, not doubled.
    auto* bb = button->GetComponent<ButtonBooster>();
    if (!bb) bb = button->AddComponent<ButtonBooster>();
    // This call has to come before booster is read. The pointer may still be null afterwards,
    // which is why it is tested here and in refresh.
    bb->ForceStart(static_cast<Booster::BoosterType>(type));
    if (bb->booster) {
      bb->booster->ForceStart();
      bb->booster->SetUiIndex(index);
    }
    if (auto* b = button->GetComponent<Button>()) {
      Ref<ButtonBooster> self(bb);
      b->onClick.AddListener([self] {
        if (self) self->UseBoosterInterface();
      });
    }
  };
  // Buttons without a ButtonBooster or without a booster are passed over, so this can be called
  // before attach.
  hooks.refresh = [](GameObject* button, int) {
    if (auto* bb = button->GetComponent<ButtonBooster>())
      if (bb->booster) bb->booster->UpdateTextBoosterCount();
  };
}

}  // namespace

// Also registers the bonus reward popup, so a caller of this function need not do that separately.
void RegisterBoosterContent() {
  RegisterBoosterSprites();
  RegisterBoosterEffects();
  RegisterUiTemplate("PopupInGameItemStore", BuildItemStore);
  AddPopupTemplate(static_cast<int>(PopupType::PopupInGameItemStore), "PopupInGameItemStore");
  RegisterBonusRewardContent();
  InstallBoosterBar();
}

}  // namespace zoble::content
