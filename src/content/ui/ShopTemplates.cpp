/*
 * Builds the coin shops, the daily spin, the reward popup, the packs and the purchase failure
 * popup in code, and registers each under a template name and a popup type. Builders create the
 * root with its popup component, then fill the component's lists and fields as they add children;
 * many texts start empty for the popup to fill. List order matters, since row numbers, pictures
 * and counts are matched by index. Shared helpers supply the shop panel, the pack frame and the
 * reward tile. The wheel sprites are drawn in code during registration, before a spin popup can
 * ask for them.
 */
#include "content/ui/ShopTemplates.h"

#include <cmath>

#include "content/ui/PopupTemplates.h"
#include "engine/render/SpriteDesc.h"
#include "foundation/UiBuild.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/TextKeys.h"
#include "ui/PopupCommon.h"
#include "ui/popups/shop/PopupDailySpinReward.h"
#include "ui/popups/shop/PopupPacks.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

const Color kBody(0.29f, 0.2f, 0.45f, 1);
const Color kRowColour(1, 0.98f, 0.92f, 1);
const Color kBundleColour(0.93f, 0.97f, 1, 1);

// The panel of the shop: a tall lilac panel with its title band and close button.
RectTransform* ShopPanel(GameObject* root, PopupShopCoin* popup, const char* titleText, const char* titleKey) {
  // Starts fully transparent and lets touches through. The popup gets the image in a field, so
  // that it can change either property later.
  Image* dim = AddImage(MakeStretch(root->transform(), "ImageBackBlocking")->gameObject(), "UI/White",
                        Color(0, 0, 0, 0));
  dim->raycastTarget(false);
  popup->ImageBackBlocking = dim;
  // The coin bar comes over the shop at the top of the screen: the panel stands a little lower and
  // smaller, so its title band shows whole below the bar.
  RectTransform* panel = MakeRect(root->transform(), "Panel", {660, 1160}, {0, -42});
  // Children keep coordinates in the unscaled panel. The title band's top edge, 545 + 46 = 591,
  // becomes 591 * 0.93 - 42, about 508 from the screen's centre. On a 1280 high layout that leaves
  // about 132 units above it for the coin bar.
  panel->localScale(Vector3(0.93f, 0.93f, 1));
  AddImage(panel->gameObject(), "UI/Panel", Color::white(), true);
  RectTransform* band = MakeRect(panel, "TitleBand", {480, 92}, {0, 545});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  Localize(MakeText(band, "TextTitle", titleText, {460, 84}, {0, 2},
                    {.fontSize = 44, .bold = true, .outline = kMenuOutline}),
           titleKey);
  Ref<Popup> self(popup);
  Button* close =
      MakeButton(panel, "ButtonClose", "UI/ButtonClose", {76, 76}, {296, 546}, kCentre, {}, [self] {
        if (self) self->OnEventClose();
      });
  popup->CloseTweeningButtons.emplace_back(close->gameObject());
  return panel;
}

// Creates the maximum number of rows in advance and appends each to listItem. The position in that
// list is also the number sent on a purchase, so the list must be empty at the start and keep this
// order.
void CoinRows(RectTransform* panel, PopupShopCoin* popup, bool doubleShop) {
  Ref<PopupShopCoin> self(popup);
  Localize(MakeText(panel, "CoinsHeader", "Coins", {160, 40}, {-230, 395},
                    {.fontSize = 30, .bold = true, .color = kBody, .alignment = TextAnchor::MiddleLeft}),
           "SHOP_COINS");
  for (int i = 0; i < PopupShopCoin::kMaxCoinRows; ++i) {
    // Rows step down by 100 from 330. The fifth is at -70 with its lower edge at -115, just above
    // the bundles header, whose top is at -120. A sixth would run into that header.
    const float y = 330 - i * 100.f;
    RectTransform* row = MakeRect(panel, "CoinItem" + std::to_string(i + 1), {600, 90}, {0, y});
    AddImage(row->gameObject(), "UI/Panel", kRowColour, true);
    AddImage(MakeRect(row, "Icon", {64, 64}, {-250, 0})->gameObject(), "UI/Coin");
    ShopCoinRow r;
    r.obj = row->gameObject();
    r.TextPrice2 =
        MakeText(row, "Text_Price2", "", {150, 70}, {-130, 0},
                 {.fontSize = 40, .bold = true, .color = kBody, .alignment = TextAnchor::MiddleLeft});
    r.TextX2 = MakeText(row, "Text_X2", "", {130, 60}, {-10, 0},
                        {.fontSize = 34,
                         .bold = true,
                         .color = Color(0.85f, 0.3f, 0.1f, 1),
                         .alignment = TextAnchor::MiddleLeft});
    // The multiplier text and the rate tag overlap horizontally, so only one is shown: the
    // multiplier in the double shop, the tag in the regular one.
    r.TextX2->gameObject()->SetActive(doubleShop);
    RectTransform* tween = MakeRect(row, "Tween", {120, 60}, {40, 0});
    RectTransform* group = MakeRect(tween, "GroupRateMore", {110, 50});
    AddImage(group->gameObject(), "UI/ButtonOrange", Color::white(), true);
    r.GroupRateMore = group->gameObject();
    r.TextRatePercent = MakeText(group, "Text_RatePercent", "", {104, 44}, {0, 1},
                                 {.fontSize = 26, .bold = true, .outline = kMenuOutline});
    // The tag is hidden through its parent, so activating GroupRateMore alone cannot bring it back
    // in the double shop.
    if (doubleShop) tween->gameObject()->SetActive(false);
    // The callback keeps its own copy of the row number, which stays valid after the loop has
    // moved on or ended.
    const int index = i;
    r.ButtonBuy =
        MakeButton(row, "Button_Buy", "UI/ButtonGreen", {180, 72}, {200, 0}, kCentre, {}, [self, index] {
          if (self) self->OnPressPurchaseButton(index);
        });
    r.TextBuy = MakeText(r.ButtonBuy->transform(), "Text", "", {170, 64}, {0, 2},
                         {.fontSize = 30, .bold = true, .outline = kMenuOutline});
    // The list receives a copy, so every field of the row has to be set before this line.
    popup->listItem.push_back(r);
  }
}

// Every built-in bundle holds seven kinds of items.
constexpr int kBundleItems = 7;

// Each bundle row has a component of its own that handles its purchase, so no row number is passed
// as it is for coins. Rows are 64 high at steps of 72, which leaves 8 between them. The fifth is
// centred at -483 and ends at -515, inside the panel's lower edge at -580.
void BundleRows(RectTransform* panel, PopupShopCoin* popup) {
  Localize(MakeText(panel, "BundlesHeader", "Bundles", {190, 40}, {-215, -140},
                    {.fontSize = 30, .bold = true, .color = kBody, .alignment = TextAnchor::MiddleLeft}),
           "SHOP_BUNDLES");
  for (int i = 0; i < 5; ++i) {
    const float y = -195 - i * 72.f;
    RectTransform* row = MakeRect(panel, "Bundle" + std::to_string(i + 1), {600, 64}, {0, y});
    AddImage(row->gameObject(), "UI/Panel", kBundleColour, true);
    auto* item = row->gameObject()->AddComponent<ItemsShopCoinPackage>();
    // Upper line: the name and the coins; lower line: every item the bundle holds, with its count.
    item->TextName =
        MakeText(row, "TextName", "", {205, 28}, {-187, 15},
                 {.fontSize = 22, .bold = true, .color = kBody, .alignment = TextAnchor::MiddleLeft});
    AddImage(MakeRect(row, "Icon", {28, 28}, {-64, 15})->gameObject(), "UI/Coin");
    item->TextRewardCoin =
        MakeText(row, "TextRewardCoin", "", {100, 28}, {2, 15},
                 {.fontSize = 22, .bold = true, .color = kBody, .alignment = TextAnchor::MiddleLeft});
    for (int k = 0; k < kBundleItems; ++k) {
      // One slot is 52 wide: the icon covers x - 12 to x + 12 and the count x + 13 to x + 39. The
      // seventh icon is at -278 + 312 = 34 and its count ends at 73, well before the purchase
      // button, which begins at 145.
      const float x = -278 + 52.f * static_cast<float>(k);
      Image* icon = AddImage(MakeRect(row, "Item" + std::to_string(k + 1), {24, 24}, {x, -15})->gameObject(), "");
      icon->raycastTarget(false);
      // The picture and count lists grow together, so index k means the same slot in both.
      item->ImageRewardItems.emplace_back(icon);
      item->TextRewardValue.emplace_back(MakeText(row, "ItemCount" + std::to_string(k + 1), "", {26, 24}, {x + 26, -15},
                                                  {.fontSize = 15, .bold = true, .color = kBody,
                                                   .alignment = TextAnchor::MiddleLeft}));
    }
    Ref<ItemsShopCoinPackage> self(item);
    item->ButtonPurchase =
        MakeButton(row, "ButtonPurchase", "UI/ButtonGreen", {150, 54}, {220, 0}, kCentre, {}, [self] {
          if (self) self->OnPressPurchaseButton();
        });
    item->TextPrice = MakeText(item->ButtonPurchase->transform(), "TextPrice", "", {140, 48}, {0, 2},
                               {.fontSize = 24, .bold = true, .outline = kMenuOutline});
    popup->shopCoinPackageBehavior.emplace_back(item);
  }
}

// One builder serves both shops. The flag picks the shop type, the title, the note under it, the
// daily free coin button and the variant of the coin rows; the bundles are the same in both.
GameObject* BuildShop(const char* name, bool doubleShop) {
  GameObject* root = GameObject::Create(name);
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<PopupShopCoin>();
  popup->coinShopType = doubleShop ? PopupShopCoin::CoinShopType::DoubleCoin : PopupShopCoin::CoinShopType::Regular;
  RectTransform* panel = ShopPanel(root, popup, doubleShop ? "Double Coins!" : "Coin Shop",
                                   doubleShop ? "SHOP_DOUBLE_TITLE" : "SHOP_TITLE");
  if (doubleShop)
    Localize(MakeText(panel, "DoubleNote", "Every coin pack gives twice the coins, once", {600, 40}, {0, 460},
                      {.fontSize = 26, .color = kBody}),
             "SHOP_DOUBLE_DESC");
  Ref<PopupShopCoin> self(popup);
  // The button is created in both shops, but it takes the same strip as the double shop's note, so
  // it is switched off there.
  Button* free = MakeButton(panel, "ButtonDailyFreeCoin", "UI/ButtonOrange", {440, 64}, {0, 455}, kCentre,
                            MenuLabel("Free 2 coins: watch a video", 64), [self] {
                              if (self) self->OnPressDailyFreeCoin();
                            });
  Localize(free, "DAILY_FREE_COIN");
  // The field is set only in the regular shop. In the double shop it keeps its initial value, so
  // popup code has to allow for a missing button.
  if (!doubleShop) popup->ObjDailyFreeCoin = free->gameObject();
  else free->gameObject()->SetActive(false);
  CoinRows(panel, popup, doubleShop);
  BundleRows(panel, popup);
  return root;
}

// Both sprites are registered under the names that BuildDailySpin uses for its images, so a
// renamed sprite must be changed there as well.
void RegisterSpinSprites() {
  auto& sheet = SpriteSheet::Instance();
  // The wheel: eight sectors of alternating colours, slot 0 at the top and slot i 45 degrees further
  // clockwise, a gold rim and a hub.
  SpriteDesc wheel("Spin/Wheel", 256, 256);
  // Indexed by sector number, so the list needs one colour for each of the eight sectors.
  const Rgba8 colours[] = {Hex("#FFD54F"), Hex("#F06292"), Hex("#4FC3F7"), Hex("#AED581"),
                           Hex("#FFB74D"), Hex("#BA68C8"), Hex("#4DB6AC"), Hex("#E57373")};
  // The base disc has a radius of 124, wider than the sectors' 114, so its brown edge remains
  // outside them. The rim and the hub are added last, and the hub covers the point where the
  // sectors meet.
  wheel.Add(shape::Circle(128, 128, 124).Fill(Hex("#8D6E63")));
  constexpr float kPi = 3.14159265f;
  for (int i = 0; i < 8; ++i) {
    // Each sector is a fan: the centre first, then nine points along the arc, which cut its 45
    // degrees into eight pieces of 5.625 degrees.
    std::vector<std::pair<float, float>> pts = {{0, 0}};
    for (int k = 0; k <= 8; ++k) {
      // Subtracting 22.5 centres a sector on its slot's direction. Sector 0 runs from -22.5 to
      // 22.5 degrees and sector 1 from 22.5 to 67.5, so neighbours share an edge without a gap.
      const float a = (45.f * static_cast<float>(i) - 22.5f + 45.f * static_cast<float>(k) / 8.f) * kPi / 180.f;
      // Sprite y grows downwards, hence the minus sign. Angle 0 gives (0, -114) at the top and 90
      // degrees gives (114, 0) on the right, which makes the order clockwise.
      pts.emplace_back(114 * std::sin(a), -114 * std::cos(a));
    }
    wheel.Add(shape::Path(128, 128, pts).Fill(colours[i]).Outline(2, Rgba8{255, 255, 255, 200}));
  }
  wheel.Add(shape::Ring(128, 128, 118, 8).Fill(Hex("#FFC107")));
  wheel.Add(shape::Circle(128, 128, 22).Fill(Paint::Vertical(Hex("#FFF59D"), Hex("#FFA000"))).Outline(3, Hex("#E65100")));
  sheet.Register(wheel);
  SpriteDesc pointer("Spin/Pointer", 64, 80);
  pointer.Add(shape::Triangle(32, 44, 52, 64).Rotate(180).Fill(Hex("#E53935")).Outline(4, Rgba8{255, 255, 255, 255}));
  sheet.Register(pointer);
}

// The wheel, its reward slots and the pointer are handed to the popup as separate parts. The slots
// are children of the wheel and turn with it, while the pointer hangs on the background and stays
// in place.
GameObject* BuildDailySpin() {
  GameObject* root = GameObject::Create("PopupEventDailySpinReward");
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<PopupDailySpinReward>();
  // A full-width band: its side insets follow the screen's shape every frame.
  RectTransform* bg = MakeRect(root->transform(), "BG", {0, 1000});
  // With the anchors at the left and right edges, the width in sizeDelta is added to the parent's
  // width. Zero therefore means full width, and the size is set again once the anchors are in
  // place.
  bg->anchorMin(Vector2(0, 0.5f));
  bg->anchorMax(Vector2(1, 0.5f));
  bg->sizeDelta(Vector2(0, 1000));
  AddImage(bg->gameObject(), "UI/White", Color(0.22f, 0.14f, 0.38f, 0.92f), true);
  popup->BGRectTransform = bg;
  RectTransform* band = MakeRect(bg, "TitleBand", {480, 92}, {0, 460});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  Localize(MakeText(band, "TextTitle", "Daily Spin", {460, 84}, {0, 2},
                    {.fontSize = 44, .bold = true, .outline = kMenuOutline}),
           "DAILY_SPIN_TITLE");
  Localize(MakeText(bg, "TextInfo", "One free spin every day!", {560, 50}, {0, 385},
                    {.fontSize = 30, .bold = true, .color = Color(1, 0.92f, 0.6f, 1)}),
           "DAILY_SPIN_DESC");
  RectTransform* body = MakeRect(bg, "RouletteBody", {560, 560}, {0, 40});
  AddImage(body->gameObject(), "Spin/Wheel");
  popup->rouletteBody = body;
  constexpr float kPi = 3.14159265f;
  // The fixed 45 degree step matches the eight painted sectors, so a different MaxItem would need
  // a new step and a new wheel sprite.
  for (int i = 0; i < PopupDailySpinReward::MaxItem; ++i) {
    const float a = 45.f * static_cast<float>(i) * kPi / 180.f;
    // UI y grows upwards, so the cosine is positive here, unlike in the sprite. Slot 0 is at (0,
    // 190) and slot 2 at (190, 0), each over the middle of its sector.
    RectTransform* slot =
        MakeRect(body, "Slot" + std::to_string(i), {110, 130}, {190 * std::sin(a), 190 * std::cos(a)});
    // Positive z turns counterclockwise, so the negative angle turns each slot clockwise with its
    // sector and its picture stays on the outer side of its count. Slot 2 is turned by -90
    // degrees.
    slot->localEulerAngles(Vector3(0, 0, -45.f * static_cast<float>(i)));
    popup->ImageRewardItems.emplace_back(
        AddImage(MakeRect(slot, "Image", {72, 72}, {0, 18})->gameObject(), ""));
    popup->TextRewardItemValues.emplace_back(MakeText(
        slot, "Text", "", {110, 40}, {0, -40}, {.fontSize = 28, .bold = true, .outline = kMenuOutline}));
  }
  RectTransform* bar = MakeRect(bg, "SelectBar", {64, 80}, {0, 330});
  // A pivot at 0.8 of the height lets the pointer swing about a point near its upper end, 16 units
  // below the top, instead of its middle.
  bar->pivot(Vector2(0.5f, 0.8f));
  AddImage(bar->gameObject(), "Spin/Pointer");
  popup->selectBar = bar;
  Ref<PopupDailySpinReward> self(popup);
  // The free and the paid button share one place and call the same handler without saying which
  // was pressed. The popup has to tell a free spin from a paid one by its own state.
  Button* free = MakeButton(bg, "ButtonSpinFree", "UI/ButtonGreen", {320, 100}, {0, -370}, kCentre,
                            MenuLabel("Free Spin!", 100), [self] {
                              if (self) self->OnPressSpin();
                            });
  Localize(free, "DAILY_SPIN_FREE");
  Button* paid =
      MakeButton(bg, "ButtonSpinCoin", "UI/ButtonOrange", {320, 100}, {0, -370}, kCentre, {}, [self] {
        if (self) self->OnPressSpin();
      });
  Localize(MakeText(paid->transform(), "Label", "Spin", {140, 80}, {-60, 2},
                    {.fontSize = 42, .bold = true, .outline = kMenuOutline}),
           "DAILY_SPIN_PAID");
  AddImage(MakeRect(paid->transform(), "Coin", {52, 52}, {35, 0})->gameObject(), "UI/Coin");
  popup->TextRetryCoinCount = MakeText(paid->transform(), "TextRetryCoinCount", "", {90, 70}, {100, 2},
                                       {.fontSize = 36, .bold = true, .outline = kMenuOutline});
  // The order is part of the contract: index 0 is the free button and index 1 the paid one.
  popup->ObjsSpinButton = {free->gameObject(), paid->gameObject()};
  Button* close = MakeButton(bg, "ButtonClose", "UI/ButtonClose", {76, 76}, {296, 460}, kCentre, {}, [self] {
    if (self) self->OnEventClose();
  });
  // The close button goes into a field of its own here and not into CloseTweeningButtons, which
  // the shop and the packs use.
  popup->objCloseButton = close->gameObject();
  popup->DefaultTweeningButtons = {free->gameObject(), paid->gameObject()};
  return root;
}

// Creates three tiles, the most this popup can show. Tile object, picture and count are kept in
// three lists with the same index.
GameObject* BuildRewardItems() {
  GameObject* root = GameObject::Create("PopupRewardItems");
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<PopupRewardItems>();
  RectTransform* panel = MakeRect(root->transform(), "Panel", {600, 560});
  AddImage(panel->gameObject(), "UI/Panel", Color::white(), true);
  RectTransform* band = MakeRect(panel, "TitleBand", {460, 92}, {0, 250});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  Localize(MakeText(band, "TextTitle", "Reward!", {440, 84}, {0, 2},
                    {.fontSize = 44, .bold = true, .outline = kMenuOutline}),
           "DAILY_REWARD_TITLE");
  RectTransform* grid = MakeRect(panel, "Grid", {10, 10}, {0, 60});
  popup->gridRoot = grid;
  for (int i = 0; i < 3; ++i) {
    // Tiles start at the grid's origin and run to the right at 0, 200 and 400. Where the row
    // appears therefore depends on gridRoot: three tiles are centred when it is at x = -200, two
    // when it is at -100.
    RectTransform* item =
        MakeRect(grid, "Item" + std::to_string(i), {170, 190}, {200.f * static_cast<float>(i), 0});
    AddImage(item->gameObject(), "UI/Panel", kBundleColour, true);
    popup->items.emplace_back(item->gameObject());
    popup->ImageRewardItem.emplace_back(
        AddImage(MakeRect(item, "Image", {100, 100}, {0, 25})->gameObject(), ""));
    popup->TextRewardValue.emplace_back(
        MakeText(item, "Text", "", {160, 50}, {0, -60}, {.fontSize = 36, .bold = true, .color = kBody}));
  }
  Ref<PopupRewardItems> self(popup);
  Button* claim = MakeButton(panel, "ButtonClaim", "UI/ButtonGreen", {240, 90}, {-130, -190}, kCentre,
                             MenuLabel("Claim", 90), [self] {
                               if (self) self->OnPressClaim();
                             });
  Localize(claim, "COMMON_CLAIM");
  Button* video = MakeButton(panel, "ButtonVideo", "UI/ButtonOrange", {240, 90}, {130, -190}, kCentre,
                             MenuLabel("x2 Video", 90), [self] {
                               if (self) self->OnPressDoubleRewardForWatchAD();
                             });
  Localize(video, "REWARD_DOUBLE_VIDEO");
  popup->ObjButtonRewardVideoAD = video->gameObject();
  video->gameObject()->SetActive(false);  // shown only for a reward the video can double
  // Only the claim button is listed, as the video button starts hidden.
  popup->DefaultTweeningButtons = {claim->gameObject()};
  return root;
}

// The frame every pack shares: panel, title, the old price, the buy button with the rated price, close.
RectTransform* PackFrame(GameObject* root, PackPopup* popup, const std::string& title, const char* titleKey,
                         const std::string& oldPrice, float h) {
  // Everything is placed from the panel's height, so taller packs gain room in the middle while
  // the edges keep their layout. For h = 560 the title is at 270, the old price at -105 and the
  // buy button at -185; for h = 720 they are at 350, -185 and -265.
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  RectTransform* panel = MakeRect(root->transform(), "Panel", {600, h});
  AddImage(panel->gameObject(), "UI/Panel", Color::white(), true);
  RectTransform* band = MakeRect(panel, "TitleBand", {480, 92}, {0, h / 2 - 10});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  Localize(MakeText(band, "TextTitle", title, {460, 84}, {0, 2},
                    {.fontSize = 40, .bold = true, .outline = kMenuOutline}),
           titleKey);
  Ref<PackPopup> self(popup);
  Button* close =
      MakeButton(panel, "ButtonClose", "UI/ButtonClose", {76, 76}, {270, h / 2 - 10}, kCentre, {}, [self] {
        if (self) self->OnEventClose();
      });
  popup->CloseTweeningButtons.emplace_back(close->gameObject());
  popup->textOldPrice = MakeText(panel, "TextOldPrice", oldPrice, {400, 40}, {0, -h / 2 + 175},
                                 {.fontSize = 28, .color = Color(0.55f, 0.5f, 0.6f, 1)});
  // The strike line is a child of the price text and moves or hides with it. Its width is fixed at
  // 150 and does not follow the length of the price.
  AddImage(MakeRect(popup->textOldPrice->transform(), "Strike", {150, 3})->gameObject(), "UI/White",
           Color(0.8f, 0.2f, 0.2f, 1));
  Button* buy =
      MakeButton(panel, "ButtonBuy", "UI/ButtonGreen", {300, 100}, {0, -h / 2 + 95}, kCentre, {}, [self] {
        if (self) self->OnPressButtonBuy();
      });
  // Left empty here, so the popup must write the price before the button says anything.
  popup->textRatedPrice = MakeText(buy->transform(), "TextRatedPrice", "", {280, 90}, {0, 2},
                                   {.fontSize = 40, .bold = true, .outline = kMenuOutline});
  popup->DefaultTweeningButtons.emplace_back(buy->gameObject());
  return panel;
}

// One reward tile: picture and count.
Text* RewardTile(RectTransform* parent, const std::string& name, const std::string& sprite, float x, float y, Image** img) {
  RectTransform* tile = MakeRect(parent, name, {120, 140}, {x, y});
  AddImage(tile->gameObject(), "UI/Panel", kBundleColour, true);
  Image* i = AddImage(MakeRect(tile, "Image", {80, 80}, {0, 18})->gameObject(), sprite);
  // Callers with a fixed picture pass null. Those that let the popup change the picture pass a
  // pointer and get the image back through it.
  if (img) *img = i;
  return MakeText(tile, "Text", "", {110, 40}, {0, -48}, {.fontSize = 28, .bold = true, .color = kBody});
}

GameObject* BuildStarterPack() {
  GameObject* root = GameObject::Create("PopupStarterPack");
  auto* popup = root->AddComponent<PopupStarterPack>();
  RectTransform* panel = PackFrame(root, popup, "Starter Pack", "STARTER_PACK_TITLE", "$ 9.99", 640);
  Localize(MakeText(panel, "Message", "A head start for new players!", {540, 50}, {0, 200},
                    {.fontSize = 30, .color = kBody}),
           "STARTER_PACK_DESC");
  // The order of the pictures fixes the meaning of textRewardCount: index 0 is the coins, followed
  // by the four boosters. Reordering them would put counts under the wrong pictures.
  const char* sprites[] = {"UI/Coin", "InGame/Booster/Hammer", "InGame/Booster/CandyPack", "InGame/Booster/HBomb",
                           "InGame/Booster/VBomb"};
  for (int k = 0; k < 5; ++k) {
    // The coins stand alone at (0, 90). The boosters form a row at y = -60 with x = -195, -65, 65
    // and 195; tiles 120 wide at steps of 130 leave gaps of 10.
    const float x = k == 0 ? 0.f : -195.f + 130.f * static_cast<float>(k - 1);
    const float y = k == 0 ? 90.f : -60.f;
    popup->textRewardCount.emplace_back(RewardTile(panel, "Reward" + std::to_string(k), sprites[k], k == 0 ? 0 : x + 0, y, nullptr));
  }
  return root;
}

// The reward amounts and the price are stored in the popup as data, while the crossed-out price is
// only a text. The two are passed separately, so a price change needs both arguments edited; every
// current caller gives an old price of twice the real one.
GameObject* BuildBoosterPack(const char* name, PopupBoosterPack::BoosterPackType type, const char* title,
                             const char* titleKey, const char* sprite, int count, int coins, float price, const char* oldPrice) {
  GameObject* root = GameObject::Create(name);
  auto* popup = root->AddComponent<PopupBoosterPack>();
  popup->boosterPackType = type;
  popup->rewardBoosterCount = count;
  popup->rewardCoinCount = coins;
  popup->priceDollar = price;
  RectTransform* panel = PackFrame(root, popup, title, titleKey, oldPrice, 560);
  Localize(MakeText(panel, "Message", "Out of boosters? Stock up!", {540, 50}, {0, 160},
                    {.fontSize = 30, .color = kBody}),
           "BOOSTER_PACK_DESC");
  Image* img = nullptr;
  popup->TextRewardBoosterCount = RewardTile(panel, "Booster", sprite, -80, 30, &img);
  // The image is known only after RewardTile has written it through the pointer, so this line must
  // follow that call.
  popup->ImageRewardBoosterType = img;
  popup->TextRewardCoinCount = RewardTile(panel, "Coins", "UI/Coin", 80, 30, nullptr);
  return root;
}

GameObject* BuildChristmasPack() {
  GameObject* root = GameObject::Create("PopupPeriodEventChristmasPack");
  auto* popup = root->AddComponent<PopupPeriodEventPack>();
  popup->periodEventType = PeriodEvent::Christmas;
  popup->priceDollarForLog = 9.99f;
  popup->discountRate = 60;
  using I = ServerItemIndex;
  // Types and counts are matched by position: 3 hammers, 3 candy packs, 2 HBomb and 2 VBomb. The
  // tile loop below runs to a fixed 4, so a fifth reward would also need a wider loop and a new
  // layout.
  popup->rewardBoosterType = {I::BoosterHammer, I::BoosterCandyPack, I::BoosterHBomb, I::BoosterVBomb};
  popup->rewardBoosterCount = {3, 3, 2, 2};
  popup->rewardCoinCount = 100;
  RectTransform* panel = PackFrame(root, popup, "Christmas Pack", "CALENDAR_PACK_TITLE", "", 720);
  // This popup class has price fields of its own besides those of the shared frame. They are
  // pointed at the same texts, which exist only after PackFrame has run.
  popup->TextOldPrice = popup->textOldPrice;
  popup->TextRatedPrice = popup->textRatedPrice;
  popup->TextDiscountRate = MakeText(panel, "TextDiscountRate", "", {300, 50}, {0, 250},
                                     {.fontSize = 36, .bold = true, .color = Color(0.85f, 0.2f, 0.2f, 1)});
  popup->TextRemainTime = MakeText(panel, "TextRemainTime", "", {400, 44}, {0, 200},
                                   {.fontSize = 30, .bold = true, .color = kBody});
  for (size_t k = 0; k < 4; ++k) {
    Image* img = nullptr;
    popup->TextRewardBoosterCount.emplace_back(
        RewardTile(panel, "Reward" + std::to_string(k), "", -195.f + 130.f * static_cast<float>(k), 70, &img));
    popup->ImageRewardBoosterType.emplace_back(img);
  }
  popup->TextRewardCoinCount = RewardTile(panel, "Coins", "UI/Coin", 0, -90, nullptr);
  return root;
}

}  // namespace

// A popup's name has to agree in its template registration and its table entry, and the builders
// give the root object the same name. Registration only stores lambdas, so no popup is built here.
void RegisterShopTemplates() {
  using BP = PopupBoosterPack::BoosterPackType;
  RegisterUiTemplate("PopupStarterPack", [] { return BuildStarterPack(); });
  RegisterUiTemplate("PopupBoosterPackCandyPack", [] {
    return BuildBoosterPack("PopupBoosterPackCandyPack", BP::CandyPack, "Candy Bomb Pack", "BOOSTER_PACK_CANDYPACK_TITLE",
                            "InGame/Booster/CandyPack",
                            5, 50, 12.00f, "$ 24.00");
  });
  RegisterUiTemplate("PopupBoosterPackHammer", [] {
    return BuildBoosterPack("PopupBoosterPackHammer", BP::Hammer, "Hammer Pack", "BOOSTER_PACK_HAMMER_TITLE",
                            "InGame/Booster/Hammer", 3, 20, 4.80f,
                            "$ 9.60");
  });
  RegisterUiTemplate("PopupBoosterPackHBomb", [] {
    return BuildBoosterPack("PopupBoosterPackHBomb", BP::HBomb, "Line Bomb Pack", "BOOSTER_PACK_LINEBOMB_TITLE",
                            "InGame/Booster/HBomb", 3, 30, 6.60f,
                            "$ 13.20");
  });
  // Shares its title, key, amounts and prices with the HBomb pack; only the type, the picture and
  // the template name differ.
  RegisterUiTemplate("PopupBoosterPackVBomb", [] {
    return BuildBoosterPack("PopupBoosterPackVBomb", BP::VBomb, "Line Bomb Pack", "BOOSTER_PACK_LINEBOMB_TITLE",
                            "InGame/Booster/VBomb", 3, 30, 6.60f,
                            "$ 13.20");
  });
  RegisterUiTemplate("PopupPeriodEventChristmasPack", [] { return BuildChristmasPack(); });
  AddPopupTemplate(static_cast<int>(PopupType::PopupStarterPack), "PopupStarterPack");
  AddPopupTemplate(static_cast<int>(PopupType::PopupBoosterPackCandyPack), "PopupBoosterPackCandyPack");
  AddPopupTemplate(static_cast<int>(PopupType::PopupBoosterPackHammer), "PopupBoosterPackHammer");
  AddPopupTemplate(static_cast<int>(PopupType::PopupBoosterPackHBomb), "PopupBoosterPackHBomb");
  AddPopupTemplate(static_cast<int>(PopupType::PopupBoosterPackVBomb), "PopupBoosterPackVBomb");
  AddPopupTemplate(static_cast<int>(PopupType::PopupPeriodEventChristmasPack), "PopupPeriodEventChristmasPack");
  // Runs at registration and not in the builder, so the sprites are added once however often the
  // spin popup is built.
  RegisterSpinSprites();
  RegisterUiTemplate("PopupEventDailySpinReward", [] { return BuildDailySpin(); });
  RegisterUiTemplate("PopupRewardItems", [] { return BuildRewardItems(); });
  AddPopupTemplate(static_cast<int>(PopupType::PopupEventDailySpinReward), "PopupEventDailySpinReward");
  AddPopupTemplate(static_cast<int>(PopupType::PopupRewardItems), "PopupRewardItems");
  RegisterUiTemplate("PopupShopCoin", [] { return BuildShop("PopupShopCoin", false); });
  RegisterUiTemplate("PopupCoinDoubleShop", [] { return BuildShop("PopupCoinDoubleShop", true); });
  RegisterUiTemplate("PopupInAppPurchaseFailed", [] {
    GameObject* root = GameObject::Create("PopupInAppPurchaseFailed");
    EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
    auto* popup = root->AddComponent<PopupCombination>();
    // The texts are read when the popup is built, so they follow the language in force at that
    // moment and not the one at registration. The manager is used directly and must exist by then.
    auto* lang = LocalizingStringManager::Instance();
    popup->strTitle = lang->GetLangValue(textkey::kPurchaseFailedTitle);
    popup->strDesc = lang->GetLangValue(textkey::kPurchaseFailedDesc);
    popup->TextDesc =
        MakeText(root->transform(), "TextDesc", "", {520, 240}, {0, 0}, {.fontSize = 30, .color = kBody});
    // The description is written from strDesc and has no key attached through Localize, so its
    // font is set by hand.
    lang->SetFont(popup->TextDesc.get());
    return root;
  });
  AddPopupTemplate(static_cast<int>(PopupType::PopupShopCoin), "PopupShopCoin");
  AddPopupTemplate(static_cast<int>(PopupType::PopupCoinDoubleShop), "PopupCoinDoubleShop");
  AddPopupTemplate(static_cast<int>(PopupType::PopupInAppPurchaseFailed), "PopupInAppPurchaseFailed");
}

}  // namespace zoble::content
