/*
 * Builds the popups' object trees in code and keeps the table that ties a popup type to a template
 * name. Registration gives each template a builder, then enters the popup types in the table,
 * which the popup list's builder copies into its two lists. Popups come in two shapes: some carry
 * their own panel, title and close button, while combination popups hold just their content and
 * rely on one shared background for the rest. Taps reach the popup components through listeners
 * that hold a Ref and test it first.
 */
#include "content/ui/PopupTemplates.h"

#include <vector>

#include "content/ui/ShopTemplates.h"
#include "engine/ui/EventSystem.h"
#include "foundation/UiBuild.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/TextKeys.h"
#include "ui/PopupCommon.h"
#include "ui/PopupList.h"
#include "ui/PopupManager.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

// The table is created on first use, so AddPopupTemplate can be called from other code at any
// point without depending on initialisation order. Entries keep the order in which they were
// added.
std::vector<std::pair<int, std::string>>& Table() {
  static std::vector<std::pair<int, std::string>> table;
  return table;
}

const Color kTitleColour = Color::white();
const Color kBodyColour(0.24f, 0.16f, 0.36f, 1);

// The panel every popup shares: a rounded lilac panel, a title band and a close button.
RectTransform* MakePanel(GameObject* root, float w, float h, Text** title, Button** close) {
  // Both out pointers are written on every call, so callers can start them at null. The title is
  // left blank for the caller or the popup to fill, and the close button does nothing until
  // WireClose is called.
  RectTransform* panel = MakeRect(root->transform(), "Panel", {w, h});
  AddImage(panel->gameObject(), "UI/Panel", Color::white(), true);
  // The band is placed from the panel's top edge: for a height of 460 its centre is at 230 - 52 =
  // 178, so its 72 units span 142 to 214, which leaves 16 above it.
  RectTransform* band = MakeRect(panel, "TitleBand", {w - 80, 72}, {0, h / 2 - 52});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  *title = MakeText(band, "TextTitle", "", {w - 120, 64}, {0, 2},
                    {.fontSize = 38, .bold = true, .color = kTitleColour, .outline = kMenuOutline});
  *close = MakeButton(panel, "ButtonClose", "UI/ButtonClose", {68, 68}, {w / 2 - 30, h / 2 - 30});
  return panel;
}

// The panel's close button closes the popup, and tweens out with its other close buttons.
void WireClose(Popup* popup, Button* close) {
  Ref<Popup> self(popup);
  close->onClick.AddListener([self] {
    if (self) self->OnEventClose();
  });
  // Appended rather than assigned, so that buttons already in the list stay there.
  popup->CloseTweeningButtons.push_back(close->gameObject());
}

// Yes (the popup's OK) and No (its negative answer) side by side at the panel's foot.
void AddYesNo(RectTransform* panel, Popup* popup) {
  Ref<Popup> self(popup);
  Button* yes = Localize(MakeButton(panel, "ButtonYes", "UI/Button/Green", {220, 84}, {130, -160}, kCentre,
                                    MenuLabel("Yes", 84), [self] {
                                      if (self) self->OnEventOK();
                                    }),
                         "COMMON_YES");
  Button* no = Localize(MakeButton(panel, "ButtonNo", "UI/Button/Grey", {220, 84}, {-130, -160}, kCentre,
                                   MenuLabel("No", 84), [self] {
                                     if (self) self->OnEventNegative();
                                   }),
                        "COMMON_NO");
  // This replaces the whole list, unlike the append in WireClose. The order is left to right: No
  // at -130, then Yes at 130.
  popup->DefaultTweeningButtons = {no->gameObject(), yes->gameObject()};
}

// T must derive from Popup and have TextTitle, TextMessage and TextButton. The choice of buttons
// is a plain run-time if, so both branches are compiled for every T, and even a two-button popup
// type needs TextButton.
template <class T>
GameObject* BuildCommon(const char* name, bool twoButtons) {
  GameObject* root = GameObject::Create(name);
  RectTransform* rt = EnsureRectTransform(root);
  rt->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<T>();
  Text* title = nullptr;
  Button* close = nullptr;
  RectTransform* panel = MakePanel(root, 600, 460, &title, &close);
  // Title and message start empty and are handed to the popup component, since their wording
  // differs with each use of these popups.
  Text* message =
      MakeText(panel, "TextMessage", "", {520, 220}, {0, 10}, {.fontSize = 30, .color = kBodyColour});
  popup->TextTitle = title;
  popup->TextMessage = message;
  WireClose(popup, close);
  if (twoButtons) {
    AddYesNo(panel, popup);
  } else {
    Ref<Popup> self(popup);
    Button* ok = Localize(MakeButton(panel, "ButtonOK", "UI/Button/Green", {260, 84}, {0, -160}, kCentre,
                                     MenuLabel("OK", 84), [self] {
                                       if (self) self->OnEventOK();
                                     }),
                          "COMMON_OK");
    // MakeButton returns just the button, so its label is looked up among the children to let the
    // popup change the caption. With two buttons TextButton is not set here.
    popup->TextButton = ok->GetComponentInChildren<Text>(true);
    popup->DefaultTweeningButtons = {ok->gameObject()};
  }
  return root;
}

// The quit question: the common two-button layout on the plain popup base, whose OK quits.
GameObject* BuildAppQuit() {
  GameObject* root = GameObject::Create("PopupAppQuit");
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<PopupAppQuit>();
  Text* title = nullptr;
  Button* close = nullptr;
  RectTransform* panel = MakePanel(root, 600, 460, &title, &close);
  // The wording of this popup is fixed, so it is set and localized here, and the component gets no
  // references to its texts as it does in BuildCommon.
  title->text("Leaving already?");
  Localize(title, "POPUP_QUIT_TITLE");
  Localize(MakeText(panel, "TextMessage", "Do you want to quit the game?", {520, 220}, {0, 10},
                    {.fontSize = 30, .color = kBodyColour}),
           "POPUP_QUIT_DESC");
  WireClose(popup, close);
  AddYesNo(panel, popup);
  return root;
}

// The quit popup with the promotion's picture: the picture fills the panel, its own button opens the
// promoted game's page and Quit leaves the game.
GameObject* BuildAppQuitCrossPromotion() {
  GameObject* root = GameObject::Create("PopupAppQuitCrossPromotion");
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<PopupAppQuitCrossPromotion>();
  Text* title = nullptr;
  Button* close = nullptr;
  RectTransform* panel = MakePanel(root, 640, 960, &title, &close);
  title->text("See you soon!");
  Localize(title, "POPUP_QUIT_PROMOTION_TITLE");
  // The picture spans -310 to 330, which fits between the title band's lower edge at 392 and the
  // top of the buttons at -358. A change to the panel's height has to keep these three apart.
  RectTransform* picture = MakeRect(panel, "ImageCrossPromotion", {560, 640}, {0, 10});
  popup->ImageCrossPromotion = picture->gameObject()->AddComponent<RawImage>();
  // The picture has to take raycasts, because it is the target graphic of the button added to it
  // below.
  popup->ImageCrossPromotion->raycastTarget(true);
  Ref<PopupAppQuitCrossPromotion> self(popup);
  auto* pictureButton = picture->gameObject()->AddComponent<Button>();
  pictureButton->targetGraphic(popup->ImageCrossPromotion.get());
  pictureButton->onClick.AddListener([self] {
    if (self) self->OnPressDownload();
  });
  WireClose(popup, close);
  Button* download = Localize(MakeButton(panel, "ButtonDownload", "UI/Button/Green", {240, 84}, {140, -400},
                                         kCentre, MenuLabel("Play now", 84),
                                         [self] {
                                           if (self) self->OnPressDownload();
                                         }),
                              "COMMON_PLAY_NOW");
  // Quit goes through OnEventOK, the same path as Yes in the plain quit popup. AddYesNo does not
  // fit here, as its second button gives the negative answer instead of opening the promotion.
  Button* quit = Localize(MakeButton(panel, "ButtonQuit", "UI/Button/Grey", {240, 84}, {-140, -400}, kCentre,
                                     MenuLabel("Quit", 84), [self] {
                                       if (self) self->OnEventOK();
                                     }),
                          "COMMON_QUIT");
  popup->DefaultTweeningButtons = {quit->gameObject(), download->gameObject()};
  return root;
}

// The shared background of combination popups: panel, title (its first text) and close button (its first button).
// Under the panel lies a clear catcher as large as any screen: such a popup opens over others (the
// purchase-failed notice over the shop), and the screen's blocker lies under all of them, so without it a
// tap beside the panel would reach the buttons of the popup below. A tap on it counts as a tap on the
// blocker.
GameObject* BuildCombinationBg() {
  GameObject* root = GameObject::Create("PopupCombinationBG");
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  // Created before the panel, so it lies beneath it and the panel's own area keeps its taps. Its
  // size is three times the 720 x 1280 layout in each direction.
  RectTransform* catcher = MakeRect(root->transform(), "BackCatch", {2160, 3840});
  // The image is fully transparent and serves as the surface that pointer events hit.
  AddImage(catcher->gameObject(), "UI/White", Color(0, 0, 0, 0));
  // The manager is looked up at the moment of the tap, so nothing is captured and a tap without a
  // manager is ignored.
  catcher->gameObject()->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerClick, [](PointerEventData&) {
    if (auto* popups = PopupManager::Instance()) popups->OnBlockerTapped();
  });
  RectTransform* panel = MakeRect(root->transform(), "Panel", {600, 460});
  AddImage(panel->gameObject(), "UI/Panel", Color::white(), true);
  // The button gets no listener and the title below no text, as both are found by their place in
  // the tree. Another button or text put ahead of them would be taken for them.
  MakeButton(panel, "ButtonClose", "UI/ButtonClose", {68, 68}, {270, 200});
  // These are the numbers MakePanel works out for 600 x 460: width 600 - 80 = 520 and centre 460 /
  // 2 - 52 = 178, with the close button at 270, 200. Keep the two in step so that both kinds of
  // popup look alike.
  RectTransform* band = MakeRect(panel, "TitleBand", {520, 72}, {0, 178});
  AddImage(band->gameObject(), "UI/PopupTitleBand", Color::white(), true);
  MakeText(band, "TextTitle", "", {480, 64}, {0, 2},
           {.fontSize = 38, .bold = true, .color = kTitleColour, .outline = kMenuOutline});
  return root;
}

// The text of a key in the device language, else the template's own.
std::string TextOf(const char* key, const char* fallback) {
  // A null key skips the lookup and leads straight to the fallback, as does a key whose value is
  // empty. The fallback itself must not be null.
  const std::string text = key ? LocalizingStringManager::Instance()->GetLangValue(key) : std::string();
  return text.empty() ? fallback : text;
}

// Makes just the popup's content, without a panel or close button. The strings are looked up when
// the builder runs and stored as plain text, so a popup already built does not follow a later
// change of language. The localizing manager must exist by then.
template <class T>
GameObject* BuildCombination(const char* name, const char* titleKey, const char* title, const char* descKey,
                             const char* desc) {
  GameObject* root = GameObject::Create(name);
  EnsureRectTransform(root)->sizeDelta(Vector2(720, 1280));
  auto* popup = root->AddComponent<T>();
  // The combination popup writes its title into the shared background when it starts.
  popup->strTitle = TextOf(titleKey, title);
  popup->strDesc = TextOf(descKey, desc);
  popup->TextDesc =
      MakeText(root->transform(), "TextDesc", "", {520, 240}, {0, 0}, {.fontSize = 30, .color = kBodyColour});
  // The text is blank here and has no key of its own, so its font is set directly to suit the
  // language of strDesc.
  LocalizingStringManager::Instance()->SetFont(popup->TextDesc.get());
  return root;
}

// The size is both width and height, as effects are square. The picture takes no raycasts, so taps
// pass through a running effect to the buttons under it.
GameObject* BuildEffect(const char* name, const char* sprite, float size) {
  GameObject* root = GameObject::Create(name);
  RectTransform* rt = EnsureRectTransform(root);
  rt->sizeDelta(Vector2(size, size));
  AddImage(root, sprite)->raycastTarget(false);
  return root;
}

}  // namespace

// Keeps one entry for each type. Adding a type again changes its template name in place: type 5 as
// "A" and then as "B" leaves one entry, "B", where "A" stood. A popup list that is already built
// holds copies and does not see later changes.
void AddPopupTemplate(int popupType, const char* templateName) {
  for (auto& [type, name] : Table())
    if (type == popupType) {
      name = templateName;
      return;
    }
  Table().emplace_back(popupType, templateName);
}

void RegisterPopupTemplates() {
  // Runs before the entries below are added, so these would replace any that it made for the same
  // types.
  RegisterShopTemplates();
  RegisterUiTemplate("PopupCommonYesNo", [] { return BuildCommon<PopupCommonYesNo>("PopupCommonYesNo", true); });
  RegisterUiTemplate("PopupCommonInfo", [] { return BuildCommon<PopupCommonInfo>("PopupCommonInfo", false); });
  RegisterUiTemplate("PopupCommonAlarm", [] { return BuildCommon<PopupCommonAlarm>("PopupCommonAlarm", false); });
  RegisterUiTemplate(kCombinationBgTemplate, [] { return BuildCombinationBg(); });
  RegisterUiTemplate("PopupConnectionLost", [] {
    return BuildCombination<PopupCombination>("PopupConnectionLost", textkey::kConnectionLostTitle,
                                              "No connection", textkey::kConnectionLostDesc,
                                              "Please check your network connection and try again.");
  });
  RegisterUiTemplate("PopupAppQuit", [] { return BuildAppQuit(); });
  RegisterUiTemplate("PopupAppQuitCrossPromotion", [] { return BuildAppQuitCrossPromotion(); });
  RegisterUiTemplate("PopupCrossPromotion", [] {
    GameObject* root =
        BuildCombination<PopupCrossPromotion>("PopupCrossPromotion", textkey::kCrossPromotionTitle, "New game",
                                              nullptr, "");
    // BuildCombination returns the root object, so the component is fetched back from it to attach
    // the banner.
    auto* popup = root->GetComponent<PopupCrossPromotion>();
    // The banner keeps its 660 x 168 proportions.
    RectTransform* banner = MakeRect(root->transform(), "ImageBanner", {520, 132}, {0, 10});
    // Scaling the width from 660 to 520 brings the height from 168 to about 132.4, rounded to 132.
    // The picture is left for the popup to supply.
    popup->ImageBanner = banner->gameObject()->AddComponent<RawImage>();
    Ref<PopupCrossPromotion> self(popup);
    // The button hangs from the popup's root but is placed to suit the shared background: at -185
    // with a height of 84 it ends at -227, just inside that panel's lower edge at -230.
    Localize(MakeButton(root->transform(), "ButtonDownload", "UI/Button/Green", {260, 84}, {0, -185}, kCentre,
                        MenuLabel("Play now", 84),
                        [self] {
                          if (self) self->OnEventOK();
                        }),
             "COMMON_PLAY_NOW");
    return root;
  });
  // Each name must match one registered above, because the table carries the name alone. The
  // shared background has no entry, as the popup manager is given its name directly.
  AddPopupTemplate(static_cast<int>(PopupType::PopupCommonYesNo), "PopupCommonYesNo");
  AddPopupTemplate(static_cast<int>(PopupType::PopupCommonInfo), "PopupCommonInfo");
  AddPopupTemplate(static_cast<int>(PopupType::PopupCommonAlarm), "PopupCommonAlarm");
  AddPopupTemplate(static_cast<int>(PopupType::PopupConnectionLost), "PopupConnectionLost");
  AddPopupTemplate(static_cast<int>(PopupType::PopupAppQuit), "PopupAppQuit");
  AddPopupTemplate(static_cast<int>(PopupType::PopupAppQuitCrossPromotion), "PopupAppQuitCrossPromotion");
  AddPopupTemplate(static_cast<int>(PopupType::PopupQuorvaneCrossPromotion), "PopupCrossPromotion");

  RegisterUiTemplate(kPopupListTemplate, [] {
    GameObject* go = GameObject::Create(kPopupListTemplate);
    auto* list = go->AddComponent<PopupList>();
    // The two lists are parallel: the name at an index belongs to the type at the same index, so
    // both must grow together. The table is read when the builder runs, which lets entries added
    // after this registration still get in.
    for (auto& [type, name] : Table()) {
      list->listPopupType.push_back(static_cast<PopupType>(type));
      list->listPopupObject.push_back(name);
    }
    return go;
  });

  // Effects have no popup type and stay out of the table: the UI manager is given the three coin
  // names, and the overlay effect layer the ribbon's.
  RegisterUiTemplate(kCoinBurstTemplate, [] { return BuildEffect(kCoinBurstTemplate, "UI/CoinBurst", 200); });
  RegisterUiTemplate(kCoinFlyTemplate, [] { return BuildEffect(kCoinFlyTemplate, "UI/Coin", 56); });
  RegisterUiTemplate(kCoinLandTemplate, [] { return BuildEffect(kCoinLandTemplate, "UI/CoinLand", 110); });
  RegisterUiTemplate(kRibbonFireworksTemplate,
                     [] { return BuildEffect(kRibbonFireworksTemplate, "UI/RibbonFireworks", 520); });
}

}  // namespace zoble::content
