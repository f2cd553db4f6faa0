#include "content/ui/BannerTemplates.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/UiBuild.h"
#include "ui/Banner.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

/// Height of the band across the top of the screen that holds the lobby's menu and coin bar.
constexpr float kTopBandHeight = 120.f;

GameObject* BuildUpdateBanner() {
  GameObject* root = GameObject::Create(kBannerUpdateTemplate);
  RectTransform* rt = EnsureRectTransform(root);
  // A strip along the top edge: the banner's own place is the edge, its view slides below it.
  rt->anchorMin(Vector2(0, 1));
  rt->anchorMax(Vector2(1, 1));
  rt->pivot(Vector2(0.5f, 1));
  rt->sizeDelta(Vector2(0, 110));
  auto* banner = root->AddComponent<BannerUpdateNotification>();

  // The strip comes out from under the screen's top band, where the lobby's menu and coin buttons are,
  // and rests below it: clipped to its place, it neither covers those buttons nor takes their taps,
  // sliding in or out.
  RectTransform* place = MakeRect(rt, "Place", {0, 110});
  place->anchorMin(Vector2(0, 1));
  place->anchorMax(Vector2(1, 1));
  place->pivot(Vector2(0.5f, 1));
  place->anchoredPosition(Vector2(0, -kTopBandHeight));
  place->sizeDelta(Vector2(0, 110));
  place->gameObject()->AddComponent<RectMask2D>();

  RectTransform* view = MakeRect(place, "ObjectMainView", {720, 110}, {0, 55});
  view->anchorMin(Vector2(0, 1));
  view->anchorMax(Vector2(1, 1));
  view->sizeDelta(Vector2(0, 110));
  RectTransform* bg = MakeStretch(view, "BG");
  bg->offsetMin(Vector2(0, 4));
  bg->offsetMax(Vector2(0, -4));
  AddImage(bg->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  Localize(MakeText(bg, "TextNotice", "A new version is ready!", {470, 80}, {-95, 0},
                    {.fontSize = 30, .bold = true, .alignment = TextAnchor::MiddleLeft, .outline = kMenuOutline}),
           "NOTICE_UPDATE_DESC");
  Ref<BannerUpdateNotification> self(banner);
  Button* go = MakeButton(bg, "ButtonGoToMarket", "UI/Button/Green", {180, 72}, {0, 0}, kCentre,
                          MenuLabel("Update", 72), [self] {
                            if (self) self->PressGoToMarketButton();
                          });
  Localize(go, "NOTICE_UPDATE_BUTTON");
  auto* goRect = static_cast<RectTransform*>(go->transform());
  goRect->anchorMin(Vector2(1, 0.5f));
  goRect->anchorMax(Vector2(1, 0.5f));
  goRect->anchoredPosition(Vector2(-110, 0));
  banner->ObjectMainView = view;
  banner->BGRectTransform = bg;
  return root;
}

}  // namespace

void RegisterBannerTemplates() {
  RegisterUiTemplate(kBannerListTemplate, [] {
    GameObject* root = GameObject::Create(kBannerListTemplate);
    auto* list = root->AddComponent<BannerList>();
    list->listBannerType = {BannerType::BannerUpdate};
    list->listBannerObject = {kBannerUpdateTemplate};
    return root;
  });
  RegisterUiTemplate(kBannerUpdateTemplate, [] { return BuildUpdateBanner(); });
}

}  // namespace zoble::content
