#include "content/ui/ShopTemplates.h"

#include "content/ui/PopupTemplates.h"
#include "content/ui/UiBuild.h"
#include "ui/EngineGlue.h"
#include "ui/PopupCommon.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::content::ui;

namespace {

const Color kBody(0.29f, 0.2f, 0.45f, 1);
const Color kRowColour(1, 0.98f, 0.92f, 1);
const Color kBundleColour(0.93f, 0.97f, 1, 1);

// The panel of the shop: a tall lilac panel with its title band and close button.
RectTransform* ShopPanel(GameObject* root, PopupShopCoin* popup, const char* titleText) {
  Image* dim = AddImage(MakeStretch(root->transform(), "ImageBackBlocking")->gameObject(), "Flow/White",
                        Color(0, 0, 0, 0));
  dim->raycastTarget(false);
  popup->ImageBackBlocking = dim;
  RectTransform* panel = MakeRect(root->transform(), "Panel", 0, -10, 660, 1160);
  AddImage(panel->gameObject(), "Flow/Panel", Color::white(), true);
  RectTransform* band = MakeRect(panel, "TitleBand", 0, 545, 480, 92);
  AddImage(band->gameObject(), "Flow/TitleBand", Color::white(), true);
  MakeText(band, "TextTitle", titleText, 0, 2, 460, 84, 44, true, Color::white(), TextAnchor::MiddleCenter, true);
  Ref<Popup> self(popup);
  Button* close = MakeButton(panel, "ButtonClose", "Flow/ButtonClose", "", 296, 546, 76, 76, [self] {
    if (self) self->OnEventClose();
  });
  popup->CloseTweeningButtons.emplace_back(close->gameObject());
  return panel;
}

void CoinRows(RectTransform* panel, PopupShopCoin* popup, bool doubleShop) {
  Ref<PopupShopCoin> self(popup);
  MakeText(panel, "CoinsHeader", "Coins", -230, 395, 160, 40, 30, true, kBody, TextAnchor::MiddleLeft);
  for (int i = 0; i < PopupShopCoin::kMaxCoinRows; ++i) {
    const float y = 330 - i * 100.f;
    RectTransform* row = MakeRect(panel, "CoinItem" + std::to_string(i + 1), 0, y, 600, 90);
    AddImage(row->gameObject(), "Flow/Panel", kRowColour, true);
    AddImage(MakeRect(row, "Icon", -250, 0, 64, 64)->gameObject(), "UI/Coin");
    ShopCoinRow r;
    r.obj = row->gameObject();
    r.TextPrice2 = MakeText(row, "Text_Price2", "", -130, 0, 150, 70, 40, true, kBody, TextAnchor::MiddleLeft);
    r.TextX2 = MakeText(row, "Text_X2", "", -10, 0, 130, 60, 34, true, Color(0.85f, 0.3f, 0.1f, 1),
                        TextAnchor::MiddleLeft);
    r.TextX2->gameObject()->SetActive(doubleShop);
    RectTransform* tween = MakeRect(row, "Tween", 40, 0, 120, 60);
    RectTransform* group = MakeRect(tween, "GroupRateMore", 0, 0, 110, 50);
    AddImage(group->gameObject(), "Flow/ButtonOrange", Color::white(), true);
    r.GroupRateMore = group->gameObject();
    r.TextRatePercent = MakeText(group, "Text_RatePercent", "", 0, 1, 104, 44, 26, true, Color::white(),
                                 TextAnchor::MiddleCenter, true);
    if (doubleShop) tween->gameObject()->SetActive(false);
    const int index = i;
    r.ButtonBuy = MakeButton(row, "Button_Buy", "Flow/ButtonGreen", "", 200, 0, 180, 72, [self, index] {
      if (self) self->OnPressPurchaseButton(index);
    });
    r.TextBuy = MakeText(r.ButtonBuy->transform(), "Text", "", 0, 2, 170, 64, 30, true, Color::white(),
                         TextAnchor::MiddleCenter, true);
    popup->listItem.push_back(r);
  }
}

void BundleRows(RectTransform* panel, PopupShopCoin* popup) {
  MakeText(panel, "BundlesHeader", "Bundles", -215, -140, 190, 40, 30, true, kBody, TextAnchor::MiddleLeft);
  for (int i = 0; i < 5; ++i) {
    const float y = -195 - i * 72.f;
    RectTransform* row = MakeRect(panel, "Bundle" + std::to_string(i + 1), 0, y, 600, 64);
    AddImage(row->gameObject(), "Flow/Panel", kBundleColour, true);
    auto* item = row->gameObject()->AddComponent<ItemsShopCoinPackage>();
    item->TextName = MakeText(row, "TextName", "", -175, 0, 230, 56, 26, true, kBody, TextAnchor::MiddleLeft);
    AddImage(MakeRect(row, "Icon", -45, 0, 40, 40)->gameObject(), "UI/Coin");
    item->TextRewardCoin = MakeText(row, "TextRewardCoin", "", 12, 0, 70, 50, 24, true, kBody, TextAnchor::MiddleLeft);
    MakeText(row, "TextItems", "+7 items", 100, 0, 100, 50, 17, false, kBody, TextAnchor::MiddleLeft);
    Ref<ItemsShopCoinPackage> self(item);
    item->ButtonPurchase = MakeButton(row, "ButtonPurchase", "Flow/ButtonGreen", "", 220, 0, 150, 54, [self] {
      if (self) self->OnPressPurchaseButton();
    });
    item->TextPrice = MakeText(item->ButtonPurchase->transform(), "TextPrice", "", 0, 2, 140, 48, 24, true,
                               Color::white(), TextAnchor::MiddleCenter, true);
    popup->shopCoinPackageBehavior.emplace_back(item);
  }
}

GameObject* BuildShop(const char* name, bool doubleShop) {
  GameObject* root = GameObject::Create(name);
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<PopupShopCoin>();
  popup->coinShopType = doubleShop ? PopupShopCoin::CoinShopType::DoubleCoin : PopupShopCoin::CoinShopType::Regular;
  RectTransform* panel = ShopPanel(root, popup, doubleShop ? "Double Coins!" : "Coin Shop");
  if (doubleShop)
    MakeText(panel, "DoubleNote", "Every coin pack gives twice the coins, once", 0, 460, 600, 40, 26, false, kBody);
  Ref<PopupShopCoin> self(popup);
  Button* free = MakeButton(panel, "ButtonDailyFreeCoin", "Flow/ButtonOrange", "Free 2 coins: watch a video", 0, 455,
                            440, 64, [self] {
                              if (self) self->OnPressDailyFreeCoin();
                            });
  if (!doubleShop) popup->ObjDailyFreeCoin = free->gameObject();
  else free->gameObject()->SetActive(false);
  CoinRows(panel, popup, doubleShop);
  BundleRows(panel, popup);
  return root;
}

}  // namespace

void RegisterShopTemplates() {
  RegisterUiTemplate("PopupShopCoin", [] { return BuildShop("PopupShopCoin", false); });
  RegisterUiTemplate("PopupCoinDoubleShop", [] { return BuildShop("PopupCoinDoubleShop", true); });
  RegisterUiTemplate("PopupInAppPurchaseFailed", [] {
    GameObject* root = GameObject::Create("PopupInAppPurchaseFailed");
    EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
    auto* popup = root->AddComponent<PopupCombination>();
    popup->strTitle = "Purchase failed";
    popup->strDesc = "The purchase could not be completed.\nNothing was charged.";
    popup->TextDesc = MakeText(root->transform(), "TextDesc", "", 0, 0, 520, 240, 30, false, kBody);
    return root;
  });
  AddPopupTemplate(static_cast<int>(PopupType::PopupShopCoin), "PopupShopCoin");
  AddPopupTemplate(static_cast<int>(PopupType::PopupCoinDoubleShop), "PopupCoinDoubleShop");
  AddPopupTemplate(static_cast<int>(PopupType::PopupInAppPurchaseFailed), "PopupInAppPurchaseFailed");
}

}  // namespace zoble::content
