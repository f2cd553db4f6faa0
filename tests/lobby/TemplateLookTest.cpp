// How the templates' pictures are laid out: a picture drawn in a box of another shape than its own is
// sliced (its corners and borders keep their size), never stretched into a lens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Png.h"
#include "engine/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "data/PlayerDataManager.h"
#include "services/IAPManager.h"
#include "services/StoreController.h"
#include "support/app/AppFixture.h"
#include "ui/DataHooks.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIModalLoading.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// A picture without borders drawn at more than twice its own proportions, one way or the other.
bool StretchedOutOfShape(const Image* image) {
  const SpriteInfo si = GetSpriteInfo(image->sprite());
  if (!si.known || si.width <= 0 || si.height <= 0) return false;
  if (si.borderLeft + si.borderRight + si.borderTop + si.borderBottom > 0) return false;
  if (image->type() == Image::Type::Filled) return false;
  const Rect r = image->rectTransform()->rect();
  if (r.width <= 0 || r.height <= 0) return false;
  const float own = si.width / si.height, drawn = r.width / r.height;
  return drawn / own > 2.f || own / drawn > 2.f;
}

TEST(TemplateLook, NoPopupStretchesAPictureWithoutBordersOutOfShape) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  int seen = 0;
  for (const std::string& name : Templates::Names()) {
    if (name.rfind("Popup", 0) != 0) continue;
    GameObject* go = Templates::Instantiate(name);
    if (go == nullptr) continue;
    for (Image* image : go->GetComponentsInChildren<Image>(true)) {
      ++seen;
      const Rect r = image->rectTransform()->rect();
      EXPECT_FALSE(StretchedOutOfShape(image))
          << name << ": " << image->gameObject()->name() << " draws \"" << image->sprite() << "\" at " << r.width
          << " x " << r.height;
    }
    Destroy(go);
  }
  EXPECT_GT(seen, 100);
}

// Screen rectangle of a UI object (y up).
Rect ScreenRect(GameObject* go) {
  auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
  if (!rt) return {};
  Vector3 c[4];
  rt->GetWorldCorners(c);
  Canvas* root = go->GetComponentInParent<Canvas>()->rootCanvas();
  const Vector2 a = root->WorldToScreen(c[0]), b = root->WorldToScreen(c[2]);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The coin bar the shop brings over the popups leaves the shop's title band in sight, in the regular and
// in the double-coin shop, opened from the bar's own "+".
TEST(TemplateLook, TheCoinBarOverTheCoinShopLeavesItsTitleBandClear) {
  for (bool doubleShop : {false, true}) {
    SCOPED_TRACE(doubleShop ? "double-coin shop" : "coin shop");
    IAPManager::controllerFactory = [] { return std::make_unique<LocalStoreController>(); };
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
    ASSERT_TRUE(app.h().StepUntil([] { return IAPManager::Instance()->IsStoreInitialized; }, 100));
    PlayerDataManager::Instance()->EnabledDoubleShopCoin = doubleShop;
    app.Tap(AppRun::FindPath("CoinCurrency/CoinBar/ButtonAddCoin"));
    const char* shop = doubleShop ? "PopupCoinDoubleShop" : "PopupShopCoin";
    ASSERT_TRUE(app.WaitPopup(static_cast<int>(doubleShop ? PopupType::PopupCoinDoubleShop : PopupType::PopupShopCoin), 30));
    app.h().Step(40);
    ASSERT_EQ(UIManager::Instance()->CoinLayerDepth(), 13) << "the coin bar is over the popups";
    const Rect bar = ScreenRect(AppRun::FindPath("CoinCurrency/CoinBar"));
    const Rect band = ScreenRect(AppRun::FindPath(std::string(shop) + "/Panel/TitleBand"));
    ASSERT_GT(band.width, 0);
    EXPECT_GE(bar.yMin(), band.yMax()) << "bar " << bar.yMin() << ".." << bar.yMax() << ", band " << band.yMin()
                                       << ".." << band.yMax();
    IAPManager::controllerFactory = nullptr;
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The part of a one-line text's box its letters cover, from its left edge.
Rect DrawnText(Text* t) {
  Rect r = ScreenRect(t->gameObject());
  const float scale = r.width / t->rectTransform()->rect().width;
  r.width = std::min(r.width, t->preferredWidth() * scale);
  return r;
}

// Each bundle of the coin shop lists what it holds, picture and count, and its coins ("1,000" in the
// last row) stay clear of that list, of its name and of its buy button.
TEST(TemplateLook, TheShopsBundlesListTheirItemsAndKeepTheirCoinsClear) {
  IAPManager::controllerFactory = [] { return std::make_unique<LocalStoreController>(); };
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
  ASSERT_TRUE(app.h().StepUntil([] { return IAPManager::Instance()->IsStoreInitialized; }, 100));
  app.Tap(AppRun::FindPath("CoinCurrency/CoinBar/ButtonAddCoin"));
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupShopCoin), 30));
  app.h().Step(40);
  auto* shop = dynamic_cast<PopupShopCoin*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->shopCoinPackageBehavior.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("bundle " + std::to_string(i + 1));
    ItemsShopCoinPackage* row = shop->shopCoinPackageBehavior[i].get();
    const auto& items = row->coinPackageData.listRewardItemDatas;
    ASSERT_EQ(items.size(), 7u);
    ASSERT_GE(row->ImageRewardItems.size(), items.size());
    const Rect coins = DrawnText(row->TextRewardCoin.get());
    for (size_t k = 0; k < items.size(); ++k) {
      Image* icon = row->ImageRewardItems[k].get();
      EXPECT_TRUE(icon->gameObject()->activeInHierarchy());
      EXPECT_EQ(icon->sprite(),
                UIManager::Instance()->GetServerRewardItemTypeSprite(static_cast<int>(items[k].item_index)));
      EXPECT_FALSE(icon->sprite().empty());
      EXPECT_EQ(row->TextRewardValue[k]->text(), "x" + std::to_string(items[k].value));
      EXPECT_FALSE(Overlap(coins, ScreenRect(icon->gameObject()))) << "item " << k;
      EXPECT_FALSE(Overlap(coins, DrawnText(row->TextRewardValue[k].get()))) << "item " << k;
    }
    EXPECT_FALSE(Overlap(coins, DrawnText(row->TextName.get())));
    EXPECT_FALSE(Overlap(coins, ScreenRect(row->ButtonPurchase->gameObject())));
  }
  EXPECT_EQ(shop->shopCoinPackageBehavior[4]->TextRewardCoin->text(), "1,000");
  IAPManager::controllerFactory = nullptr;
}

// A purchase that fails opens its popup while the loading cover still fades out over it: the cover's
// dimming goes, but its spinner and "Loading..." are not drawn on the popup.
TEST(TemplateLook, AFailedPurchaseShowsNoLoadingCaptionThroughItsPopup) {
  IAPManager::controllerFactory = [] { return std::make_unique<LocalStoreController>(); };
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
  ASSERT_TRUE(app.h().StepUntil([] { return IAPManager::Instance()->IsStoreInitialized; }, 100));
  app.Tap(AppRun::FindPath("CoinCurrency/CoinBar/ButtonAddCoin"));
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupShopCoin), 30));
  app.h().Step(40);
  auto* shop = dynamic_cast<PopupShopCoin*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(shop, nullptr);
  app.Tap(shop->listItem[0].ButtonBuy->gameObject());
  app.h().Step(30);
  GameObject* caption = AppRun::FindPath("ModalLoadingLayer/ModalLoading/LoadingText");
  ASSERT_NE(caption, nullptr) << "the cover shows while the store asks";
  app.Tap(AppRun::FindPath("StoreStandInDialog/Panel/ButtonFail"));
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupInAppPurchaseFailed), 30));
  UIModalLoading* modal = UIManager::Instance()->modalLoading.get();
  ASSERT_NE(modal, nullptr);
  ASSERT_EQ(modal->CurFadeState(), FadeState::FadeOut);
  ASSERT_GT(modal->Opacity(), 0.5f) << "the cover is still fading out over the popup";
  app.h().Step(1);
  EXPECT_FALSE(caption->activeInHierarchy()) << "no \"Loading...\" through \"Purchase failed\"";
  EXPECT_FALSE(AppRun::FindPath("ModalLoadingLayer/ModalLoading/Spinner"));
  // The next wait shows it again.
  UIManager::Instance()->ShowLoading();
  app.h().Step(2);
  EXPECT_TRUE(caption->activeInHierarchy());
  UIManager::Instance()->HideLoading();
  IAPManager::controllerFactory = nullptr;
}

// The board's frame is one unbroken line along each straight edge: its pieces leave no pixel column of
// what lies behind between them, as the board's scale rounds their edges.
TEST(TemplateLook, TheBoardFramesStraightEdgesHaveNoGaps) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  std::vector<std::string> rows(9, "RGBYOPRGB");
  for (size_t y = 0; y < rows.size(); ++y) std::rotate(rows[y].begin(), rows[y].begin() + static_cast<long>(y % 6), rows[y].end());
  AppRun::PutLevel(1, rows, 20, "N1:99");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  app.h().Step(20);
  ASSERT_TRUE(app.Shot(std::string(ZOBLE_BINARY_DIR) + "/screenshots/board_frame.png"));
  const Bitmap& b = app.LastShot();
  ASSERT_GT(b.width, 0);
  const std::uint32_t frame = 0xEDE7F6FF;  // the frame's colour, drawn opaque
  auto at = [&](int x, int y) { return b.At(x, y) | 0xFF; };
  int lines = 0;
  for (bool across : {true, false}) {
    const int n = across ? b.height : b.width, len = across ? b.width : b.height;
    for (int i = 0; i < n; ++i) {
      int first = -1, last = -1, count = 0;
      for (int j = 0; j < len; ++j)
        if ((across ? at(j, i) : at(i, j)) == frame) {
          if (first < 0) first = j;
          last = j;
          ++count;
        }
      if (count < len / 2) continue;  // not a line of the frame
      ++lines;
      // Clear of the rounded corners, every pixel of the line is the frame's.
      for (int j = first + 40; j <= last - 40; ++j)
        EXPECT_EQ(across ? at(j, i) : at(i, j), frame)
            << (across ? "row " : "column ") << i << " has a gap at " << j;
    }
  }
  EXPECT_GE(lines, 16) << "four straight edges, each some pixels thick";
}

}  // namespace
}  // namespace zoble
