/*
 * Builds the object trees of the level-flow popups in code and registers a builder for each under
 * the name its popup type maps to. A builder makes a root that fills its parent, adds the popup
 * component, hangs panels, texts and buttons below it and stores pointers to them in the
 * component's fields, through which the popup reaches its parts. Clicks go the other way, from
 * button listeners into methods of the popup or of its pack row. Goal rows and star effects are
 * built once as inactive templates. Tutorial pictures come from short strings that Split cuts up
 * and TutorialPicture lays out.
 */
#include "content/ingame/LevelFlowTemplates.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "content/ingame/BoosterContent.h"
#include "content/ui/PopupTemplates.h"
#include "engine/Engine.h"
#include "foundation/UiBuild.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/TextKeys.h"
#include "ui/ingame/InGameWidgets.h"
#include "ui/popups/levelflow/PopupGameClearNew.h"
#include "ui/popups/levelflow/PopupGameOver.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

// Gives the template name for a popup type. The strings must stay equal to those passed to
// RegisterUiTemplate at the end, since nothing compares the two sets; a type without a case yields
// an empty name instead of an error.
const char* PopupTypeName(PopupType t) {
  switch (t) {
    case PopupType::PopupGameStart: return "PopupGameStart";
    case PopupType::PopupGameMessageStart: return "PopupGameMessageStart";
    case PopupType::PopupGameOver: return "PopupGameOver";
    case PopupType::PopupGameOverCollectInfo: return "PopupGameOverCollectInfo";
    case PopupType::PopupGameQuit: return "PopupGameQuit";
    case PopupType::PopupGameClearNew: return "PopupGameClearNew";
    case PopupType::PopupLiteTutorial: return "PopupLiteTutorial";
    default: return "";
  }
}

// White is for text on the title bands, kBody for text that stands outside them.
const Color kTitle{1, 1, 1, 1};
const Color kBody{0.29f, 0.2f, 0.45f, 1};

// The band a sliding popup's code widens past the screen's sides (or insets on a wide screen): kept
// clear, so the popup shows only its own panel, inside the canvas like every other popup.
RectTransform* SideBand(RectTransform* view, float height) {
  // The width of 0 counts from the side anchors set next, so the image is as wide as the view and
  // follows it when the view changes. Alpha 0 keeps it unseen while its rect can still be moved
  // and resized.
  auto* bg = MakeImage(view, "BG", "UI/White", {0, height});
  bg->rectTransform()->anchorMin({0, 0.5f});
  bg->rectTransform()->anchorMax({1, 0.5f});
  bg->color(Color(0, 0, 0, 0));
  return bg->rectTransform();
}

// The root has no parent yet. Corner anchors with a zero sizeDelta make it fill whichever parent
// it gets later, so the builders can place their parts around the centre without knowing the
// screen size.
RectTransform* PopupRoot(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  auto* rt = EnsureRectTransform(go);
  rt->anchorMin({0, 0});
  rt->anchorMax({1, 1});
  rt->sizeDelta({0, 0});
  return rt;
}

// Calls name P explicitly, because a popup pointer and a method inherited from a base would deduce
// two different types. With BindButton<Popup> the derived pointer converts to its base, and a
// virtual method still runs its override.
template <class P>
void BindButton(Button* button, P* popup, void (P::*fn)()) {
  // The listener keeps a Ref instead of the bare pointer and tests it at each click, so a click
  // that comes after the popup is gone does nothing.
  Ref<P> self(popup);
  button->onClick.AddListener([self, fn] {
    if (self) (self.get()->*fn)();
  });
}

// Band, texts and buttons hang from the panel, so their positions count from its centre and move
// with it. The panel is 600 high with its top edge at 300, hence the 96 high band at 290 straddles
// that edge.
GameObject* BuildGameStart() {
  RectTransform* root = PopupRoot("PopupGameStart");
  auto* popup = root->gameObject()->AddComponent<PopupGameStart>();
  auto* panel = MakeImage(root, "Panel", "UI/Panel", {600, 600}, {0, 20});
  auto* band = MakeImage(panel->transform(), "TitleBand", "UI/PopupTitleBand", {460, 96}, {0, 290});
  // Carries no text key, unlike the message below: the level number varies, so the popup needs the
  // pointer to replace this starting text.
  popup->TextLevel =
      MakeText(band->transform(), "TextLevel", "Level 1", {440, 90}, {0, 2}, Caption(50, kTitle));
  popup->TextMessage = Localize(MakeText(panel->transform(), "Message", "Reach the goals before\nyou run out of moves!",
                                         {520, 120}, {0, 160}, Caption(32, kBody, false)),
                                "GAME_START_DESC");
  MakeImage(panel->transform(), "Character", "UI/BannerCharacter", {110, 110}, {0, 70});
  AddPreBoosterRow(panel->transform(), {0, -75});
  auto* play = Localize(MakeButton(panel->transform(), "ButtonPlay", "UI/ButtonGreen", {300, 110}, {0, -220},
                                   kCentre, CaptionLabel("Play", 46)),
                        "COMMON_PLAY");
  Ref<PopupGameStart> self(popup);
  // BindButton takes only methods without parameters; this one needs an argument, so it gets its
  // own listener with the same check on the reference.
  play->onClick.AddListener([self] {
    if (self) self->OnEventButtonGamePlay(false);
  });
  auto* close = MakeButton(panel->transform(), "ButtonClose", "UI/ButtonClose", {76, 76}, {270, 270});
  BindButton<Popup>(close, popup, &Popup::OnEventClose);
  popup->ObjButtonPlay = play->gameObject();
  popup->DefaultTweeningButtons.emplace_back(play->gameObject());
  popup->CloseTweeningButtons.emplace_back(close->gameObject());
  return root->gameObject();
}

GameObject* BuildGameMessageStart() {
  RectTransform* root = PopupRoot("PopupGameMessageStart");
  auto* popup = root->gameObject()->AddComponent<PopupGameMessageStart>();
  popup->ShowOpenCloseTweenEffect = false;
  // A full-width band sliding up from below; its insets follow the screen's shape.
  RectTransform* view = MakeRect(root, "MainView", {720, 360});
  popup->ObjectMainView = view;
  // Stretched across the view with a width of 0. Title, goals and character hang from the view and
  // not from this image, so changing its insets through BGRectTransform leaves them in place.
  auto* bg = MakeImage(view, "BG", "UI/Panel", {0, 360});
  bg->rectTransform()->anchorMin({0, 0.5f});
  bg->rectTransform()->anchorMax({1, 0.5f});
  popup->BGRectTransform = bg->rectTransform();
  Localize(MakeText(view, "Title", "Goals", {400, 70}, {0, 120}, Caption(48, kBody)), "GAME_GOAL");
  auto* list = MakeRect(view, "TargetList", {600, 160}, {40, -20});
  list->gameObject()->AddComponent<UIRowLayout>()->spacing = 140;
  popup->TargetList = list;
  // Goal icon template, side by side in the list, each with its count under it.
  RectTransform* icon = MakeRect(list, "GoalIcon", {120, 160});
  auto* only = icon->gameObject()->AddComponent<CollectBlockOnlyIcon>();
  MakeImage(icon, "Slot", "InGame/GoalSlot", {110, 110}, {0, 20});
  only->ImageTarget = MakeImage(icon, "Image", "UI/CollectIcon/N1", {90, 90}, {0, 20});
  only->TextCount = MakeText(icon, "Count", "0", {130, 44}, {0, -56}, Caption(36, kBody));
  // The template is itself a child of the list it serves, so it has to be inactive or it would
  // show up as an extra goal with a count of 0. Copies made from it must be switched on.
  icon->gameObject()->SetActive(false);
  popup->PrefabCollect = icon->gameObject();
  auto* chr = MakeImage(view, "Character", "UI/BannerCharacter", {150, 150}, {-250, -60});
  popup->ImageChar = chr->rectTransform();
  return root->gameObject();
}

// Serves both game-over types. The flag changes nothing but the root's name; component, layout and
// button handlers are the same, so an edit here reaches both popups.
GameObject* BuildGameOver(bool collectInfo) {
  RectTransform* root = PopupRoot(collectInfo ? "PopupGameOverCollectInfo" : "PopupGameOver");
  auto* popup = root->gameObject()->AddComponent<PopupGameOver>();
  popup->ShowOpenCloseTweenEffect = false;
  RectTransform* view = MakeRect(root, "MainView", {720, 560});
  popup->ObjectMainView = view;
  popup->BGRectTransform = SideBand(view, 560);
  MakeImage(view, "Panel", "UI/Panel", {620, 560});
  auto* band = MakeImage(view, "TitleBand", "UI/PopupTitleBand", {460, 96}, {0, 280});
  Localize(MakeText(band->transform(), "Title", "Out of moves!", {440, 90}, {0, 2}, Caption(44, kTitle)),
           "GAME_OVER_TITLE");
  Localize(MakeText(view, "Message", "Get 5 more moves\nand keep playing?", {560, 90}, {0, 175},
                    Caption(32, kBody, false)),
           "GAME_OVER_DESC");
  auto* list = MakeRect(view, "TargetList", {560, 150}, {0, 40});
  list->gameObject()->AddComponent<UIRowLayout>()->spacing = 140;
  popup->TargetList = list;
  RectTransform* row = MakeRect(list, "GoalRow", {130, 150});
  auto* goal = row->gameObject()->AddComponent<CollectBlockByGameOver>();
  MakeImage(row, "Slot", "InGame/GoalSlot", {100, 100}, {0, 20});
  goal->ImageTarget = MakeImage(row, "Image", "UI/CollectIcon/N1", {80, 80}, {0, 20});
  goal->TextTargetCount = MakeText(row, "Count", "0/0", {140, 40}, {0, -52}, Caption(30, kBody));
  // Lets the count string carry markup, for instance to colour one part of "0/0", which would
  // otherwise be printed as plain characters.
  goal->TextTargetCount->supportRichText(true);
  // Placed right of and below the slot's centre, and left active inside the hidden row: a copy
  // shows the check until it is switched off.
  goal->ObjCheck = MakeImage(row, "Check", "InGame/Check", {40, 40}, {36, -14})->gameObject();
  row->gameObject()->SetActive(false);
  popup->PrefabCollect = row->gameObject();

  // The button's own caption stays empty because its face has two lines: the number of moves at y
  // 22, and the coin with the price beside it at y -24.
  auto* buy = MakeButton(view, "ButtonContinue", "UI/ButtonOrange", {300, 120}, {-140, -170}, kCentre,
                         CaptionLabel(""));
  Localize(MakeText(buy->transform(), "Moves", "+5 Moves", {280, 50}, {0, 22}, Caption(36)), "GAME_OVER_MORE_MOVES");
  auto* coin = MakeImage(buy->transform(), "Coin", "UI/Coin", {40, 40}, {-36, -24});
  (void)coin;
  // Kept apart from the localised line above, so the price can change without touching a
  // translated text.
  popup->TextCostValue = MakeText(buy->transform(), "Cost", "9", {100, 44}, {20, -24}, Caption(34));
  popup->ObjNormalButton = buy->gameObject();
  BindButton<PopupGameOver>(buy, popup, &PopupGameOver::OnEventOK);
  auto* video = Localize(MakeButton(view, "ButtonVideo", "UI/ButtonGreen", {240, 120}, {150, -170}, kCentre,
                                    CaptionLabel("+3 Free")),
                         "GAME_OVER_FREE_MOVES");
  MakeImage(video->transform(), "VideoBadge", "InGame/VideoBadge", {40, 32}, {-90, 40});
  popup->ObjButtonAD = video->gameObject();
  BindButton<PopupGameOver>(video, popup, &PopupGameOver::OnPressAD);
  // Anchored to the view's upper right corner, not to the panel. The view is 720 wide and the
  // panel 620, so the button lands at 360 - 80 = 280 from the centre, 30 inside the panel's edge
  // at 310. Changing either width moves it against the panel.
  auto* close = MakeButton(view, "ButtonClose", "UI/ButtonClose", {76, 76}, {-80, -14}, {1.f, 1.f});
  // Reads the rect through the Image, so MakeButton has to keep that Image on the button's own
  // object.
  popup->PosButtonCancel = close->GetComponent<Image>()->rectTransform();
  BindButton<PopupGameOver>(close, popup, &PopupGameOver::OnEventClose);
  return root->gameObject();
}

GameObject* BuildGameQuit() {
  RectTransform* root = PopupRoot("PopupGameQuit");
  auto* popup = root->gameObject()->AddComponent<PopupGameQuit>();
  popup->ShowOpenCloseTweenEffect = false;
  // Covers the whole root, not just the view. It is created before MainView, so the view and its
  // buttons are later siblings and lie on top of it.
  auto* dim = MakeImage(root, "BackBlocking", "UI/White", {0, 0});
  dim->rectTransform()->anchorMin({0, 0});
  dim->rectTransform()->anchorMax({1, 1});
  dim->color(Color(0, 0, 0, 0));
  popup->ImageBackBlocking = dim;
  RectTransform* view = MakeRect(root, "MainView", {720, 440});
  popup->ObjectMainView = view;
  popup->BGRectTransform = SideBand(view, 440);
  MakeImage(view, "Panel", "UI/Panel", {620, 440});
  auto* band = MakeImage(view, "TitleBand", "UI/PopupTitleBand", {460, 96}, {0, 220});
  popup->TextTitle = Localize(
      MakeText(band->transform(), "Title", "Quit level?", {440, 90}, {0, 2}, Caption(44, kTitle)), "GAME_QUIT_TITLE");
  // An extra node around the message: moving ObjTextPos shifts the text while its own offset of 80
  // stays as it is.
  auto* textPos = MakeRect(view, "TextPos", {560, 120});
  Localize(MakeText(textPos, "Message", "Your progress in this level\nwill be lost.", {560, 120}, {0, 80},
                    Caption(32, kBody, false)),
           "GAME_QUIT_DESC");
  popup->ObjTextPos = textPos->gameObject();
  auto* quit = Localize(MakeButton(view, "ButtonQuit", "UI/ButtonOrange", {240, 100}, {-140, -140}, kCentre,
                                   CaptionLabel("Quit")),
                        "COMMON_QUIT");
  popup->ObjQuitButton = quit->gameObject();
  BindButton<Popup>(quit, popup, &Popup::OnEventOK);
  auto* retry = Localize(MakeButton(view, "ButtonRetry", "UI/ButtonGreen", {240, 100}, {140, -140}, kCentre,
                                    CaptionLabel("Retry")),
                         "COMMON_RETRY");
  popup->ObjRetryButton = retry->gameObject();
  BindButton<PopupGameQuit>(retry, popup, &PopupGameQuit::OnPressButtonRetry);
  // Has the same size and place as ButtonRetry, so it starts inactive. The two are meant to take
  // turns; with both active one would cover the other.
  auto* resume = Localize(MakeButton(view, "ButtonRetryResume", "UI/ButtonGreen", {240, 100}, {140, -140},
                                     kCentre, CaptionLabel("Retry")),
                          "COMMON_RETRY");
  resume->gameObject()->SetActive(false);
  popup->ObjRetryButtonResume = resume->gameObject();
  auto* close = MakeButton(view, "ButtonClose", "UI/ButtonClose", {76, 76}, {-80, -14}, {1.f, 1.f});
  BindButton<Popup>(close, popup, &Popup::OnEventClose);
  return root->gameObject();
}

GameObject* BuildGameClear() {
  RectTransform* root = PopupRoot("PopupGameClearNew");
  auto* popup = root->gameObject()->AddComponent<PopupGameClearNew>();
  auto* panel = MakeImage(root, "Panel", "UI/Panel", {620, 900}, {0, -20});
  auto* band = MakeImage(panel->transform(), "TitleBand", "UI/PopupTitleBand", {480, 100}, {0, 440});
  popup->TextLevel =
      MakeText(band->transform(), "TextLevel", "Level 1", {460, 90}, {0, 2}, Caption(50, kTitle));
  Localize(MakeText(panel->transform(), "Cleared", "Level cleared!", {520, 60}, {0, 350}, Caption(42, kBody)),
           "GAME_CLEAR_TITLE");
  // Puts each star exactly over its slot, which is created first and so lies underneath and shows
  // while the star is hidden. The x positions are -170, 0 and 170, with the middle star 25 higher.
  // ObjsStar is filled from left to right, so index 0 is the left star, named "Star1".
  for (int i = 0; i < 3; ++i) {
    const Vector2 pos{-170.f + 170.f * static_cast<float>(i), i == 1 ? 235.f : 210.f};
    MakeImage(panel->transform(), "StarSlot" + std::to_string(i + 1), "UI/ClearStarSlot", {140, 140}, pos);
    auto* star =
        MakeImage(panel->transform(), "Star" + std::to_string(i + 1), "UI/ClearStar", {140, 140}, pos);
    star->gameObject()->SetActive(false);
    popup->ObjsStar.emplace_back(star->gameObject());
  }
  // Both bursts are inactive templates without a position of their own; a copy has to be placed on
  // a star before it is shown. The idle one is smaller and at 0.45 alpha, so it stays fainter than
  // the star it belongs to.
  auto* getFx = MakeImage(panel->transform(), "GetStarEffect", "UI/StarBurst", {220, 220});
  getFx->gameObject()->SetActive(false);
  popup->PrefabGetStarEffect = getFx->gameObject();
  auto* idleFx = MakeImage(panel->transform(), "StarIdleEffect", "UI/StarBurst", {170, 170});
  idleFx->color(Color(1, 1, 1, 0.45f));
  idleFx->gameObject()->SetActive(false);
  popup->PrefabStarIdleEffect = idleFx->gameObject();
  Localize(MakeText(panel->transform(), "ScoreLabel", "Score", {300, 44}, {0, 80}, Caption(32, kBody, false)),
           "GAME_SCORE");
  popup->TextScore =
      MakeText(panel->transform(), "TextScore", "", {500, 80}, {0, 25}, Caption(60, Color(1, 0.8f, 0.2f, 1)));

  // Step-sale pack row.
  auto* pack = MakeImage(panel->transform(), "Pack", "UI/PopupTitleBand", {540, 130}, {-0.f, -120});
  auto* row = pack->gameObject()->AddComponent<ItemsShopCoinPackage>();
  row->TextName = MakeText(pack->transform(), "Name", "80% sale", {200, 40}, {-150, 30}, Caption(30));
  MakeImage(pack->transform(), "Coin", "UI/Coin", {44, 44}, {-200, -22});
  row->TextRewardCoin = MakeText(pack->transform(), "Coins", "10", {120, 44}, {-120, -22}, Caption(32));
  auto* buy = MakeButton(pack->transform(), "ButtonBuy", "UI/ButtonOrange", {180, 80}, {150, 0}, kCentre,
                         CaptionLabel(""));
  row->TextPrice = MakeText(buy->transform(), "Price", "", {170, 60}, {0, 2}, Caption(30));
  row->ButtonPurchase = buy;
  // This click belongs to the pack row and not to the popup, so the reference held and tested is
  // the row's.
  Ref<ItemsShopCoinPackage> rowRef(row);
  buy->onClick.AddListener([rowRef] {
    if (rowRef) rowRef->OnPressPurchaseButton();
  });
  popup->packageBehavior = row;

  // Vertical room is tight here. This button spans -325 to -215 and the video button -417 to -333,
  // which leaves 8 between them and 33 down to the panel's edge at -450. A taller button or pack
  // row means moving the others.
  auto* next = Localize(MakeButton(panel->transform(), "ButtonNext", "UI/ButtonGreen", {320, 110}, {0, -270},
                                   kCentre, CaptionLabel("Next", 46)),
                        "COMMON_NEXT");
  BindButton<PopupGameClearNew>(next, popup, &PopupGameClearNew::OnEventOK);
  auto* video = Localize(MakeButton(panel->transform(), "ButtonNextByAD", "UI/ButtonOrange", {320, 84}, {0, -375},
                                    kCentre, CaptionLabel("Next  +3 Moves", 28)),
                         "GAME_CLEAR_NEXT_VIDEO");
  MakeImage(video->transform(), "VideoBadge", "InGame/VideoBadge", {40, 32}, {-150, 30});
  BindButton<PopupGameClearNew>(video, popup, &PopupGameClearNew::OnPressNextByAD);
  popup->ObjButtonNextByAD = video->gameObject();
  auto* close = MakeButton(panel->transform(), "ButtonClose", "UI/ButtonClose", {76, 76}, {285, 430});
  BindButton<PopupGameClearNew>(close, popup, &PopupGameClearNew::OnEventClose);
  popup->DefaultTweeningButtons.emplace_back(next->gameObject());
  popup->CloseTweeningButtons.emplace_back(close->gameObject());
  return root->gameObject();
}

// A tutorial page's picture: a few board cells drawn with the board's own sprites, showing the move or
// the obstacle the page teaches. Cells are separated by ' ', layers of a cell by '+'; a '*' marks a
// piece-sized sprite; ">" between two cells is a swap, "v" at the end an arrow down (the page's cells
// then stand in a column).
struct TutorialPage {
  const char* cells;
  // Turns the layout from a row into a column. A "v" in the string does not do this by itself, so
  // a downward page has to give both.
  bool column = false;
};
// The position in this table is the page number. Layers are drawn in the order written: in
// "*board/piece_B+board/jail" the jail covers the piece, in "board/jelly+*board/piece_G" the piece
// lies on the jelly. An empty cell still needs an item, so the jelly page names a plain background
// sprite for its fourth cell.
constexpr TutorialPage kTutorialPages[] = {
    {"*board/piece_R *board/piece_R *board/piece_B > *board/piece_R"},                          // match three
    {"board/jelly+*board/piece_G *board/piece_G *board/piece_G board/slot_bg_1"},                // jelly
    {"board/rock_1+*board/piece_Y board/rock_2+*board/piece_Y board/rock_1+*board/piece_Y"},    // rock candy
    {"*board/piece_B *board/piece_B+board/jail *board/piece_B"},                                // chocolate jail
    {"*board/bringdown_hat *board/piece_O *board/piece_O v", true},                             // bring them down
    {"board/crunky_2 *board/piece_P *board/piece_P *board/piece_P"},                            // crunchy blocks
    {"board/drink_B3 *board/piece_B *board/piece_B *board/piece_B"},                            // fizzy drinks
    {"*board/hbomb_R *board/piece_R *board/piece_R"},                                           // line bombs
};

// Catches a page added without its texts or the reverse, but only by count: swapping two entries
// still compiles and pairs pictures with the wrong texts.
static_assert(std::size(kTutorialPages) == textkey::kTutorialPageCount, "a tutorial page reads its texts by number");

// Drops empty parts, so doubled, leading or trailing separators do no harm: "a  b" split at a
// space gives "a" and "b". The last part has no separator after it and is added after the loop.
// Empty text gives an empty list.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::string part;
  for (char c : text) {
    if (c == by) {
      if (!part.empty()) out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out.push_back(part);
  return out;
}

void TutorialPicture(RectTransform* page, const TutorialPage& p) {
  constexpr float kCell = 88;
  const std::vector<std::string> items = Split(p.cells, ' ');
  // Arrows take up no cell, so they are left out of the count; otherwise the picture would be off
  // centre.
  const int cells = static_cast<int>(std::count_if(items.begin(), items.end(), [](const std::string& i) {
    return i != ">" && i != "v";
  }));
  int k = 0;
  // Turns a cell index into a position centred on the page. Four cells in a row stand at -132,
  // -44, 44 and 132; three in a column at 108, 20 and -68, as y grows upwards and the column is
  // raised by 20. The division by 2.f matters: with an even count the middle falls between two
  // cells.
  auto at = [&](float index) {
    const float offset = (index - (cells - 1) / 2.f) * kCell;
    return p.column ? Vector2(0, -offset + 20) : Vector2(offset, 0);
  };
  for (const std::string& item : items) {
    // Here k is already the index of the next cell, so k - 0.5 is the border between its
    // neighbours. On the first page k is 3, which gives x = 88, midway between the cells at 44 and
    // 132. The arrow is then raised 72 to sit above the row.
    if (item == ">") {
      // A swap of the two cells either side.
      auto* arrow = MakeImage(page, "Swap", "InGame/TutorialSwap", {105, 60},
                              at(static_cast<float>(k) - 0.5f) + Vector2(0, 72));
      (void)arrow;
      continue;
    }
    // After the last of three cells k is 3, and index 2.5 gives y = -112, the lower edge of the
    // column. The arrow is centred 4 below that.
    if (item == "v") {
      MakeImage(page, "Down", "board/marker_arrow", {60, 36},
                at(static_cast<float>(k) - 0.5f) + Vector2(0, -4));
      continue;
    }
    const Vector2 pos = at(static_cast<float>(k));
    // The background comes first so that the layers cover it, and it alternates by index like a
    // checkerboard.
    MakeImage(page, "Cell" + std::to_string(k), k % 2 ? "board/slot_bg_1" : "board/slot_bg_0", {kCell, kCell},
              pos);
    // Each layer is taken by value because the '*' is cut off below. The remaining text is both
    // object name and sprite name, so a mark left in it would ask for a sprite of another name.
    for (std::string layer : Split(item, '+')) {
      const bool piece = layer[0] == '*';
      if (piece) layer.erase(0, 1);
      // A marked layer is about 79.7 wide (88 * 56 / 68 * 1.1), which leaves a margin inside the
      // cell; an unmarked one fills all 88.
      const float size = piece ? kCell * 56.f / 68.f * 1.1f : kCell;
      MakeImage(page, layer, layer, {size, size}, pos);
    }
    // Only reached by real cells, since both arrow branches continue first; this keeps k in step
    // with the count taken above.
    ++k;
  }
}

GameObject* BuildLiteTutorial() {
  RectTransform* root = PopupRoot("PopupLiteTutorial");
  auto* popup = root->gameObject()->AddComponent<PopupLiteTutorial>();
  auto* panel = MakeImage(root, "Panel", "UI/Panel", {600, 640}, {0, 0});
  popup->TextTutorialTitle =
      MakeText(panel->transform(), "Title", "", {540, 70}, {0, 260}, Caption(42, kBody));
  popup->TextTutorialDesc =
      MakeText(panel->transform(), "Desc", "", {540, 160}, {0, -150}, Caption(30, kBody, false));
  popup->TextTutorialDesc->horizontalOverflow(HorizontalWrapMode::Wrap);
  // Every page is built up front, at the same spot and inactive, so showing one means switching on
  // a single group. Groups are added in table order, which makes the index in ObjTutorailGroups
  // the page number.
  for (int i = 0; i < static_cast<int>(std::size(kTutorialPages)); ++i) {
    auto* page = MakeRect(panel->transform(), "Page" + std::to_string(i), {400, 260}, {0, 60});
    TutorialPicture(page, kTutorialPages[i]);
    page->gameObject()->SetActive(false);
    popup->ObjTutorailGroups.emplace_back(page->gameObject());
  }
  auto* ok = Localize(MakeButton(panel->transform(), "ButtonOK", "UI/ButtonGreen", {240, 100}, {0, -270}, kCentre,
                                 CaptionLabel("OK")),
                      "COMMON_OK");
  BindButton<Popup>(ok, popup, &Popup::OnEventClose);
  return root->gameObject();
}

}  // namespace

// Works in two steps: a builder is registered under each name, then each popup type is tied to its
// name. A new popup needs an entry in both, plus a case in PopupTypeName. The game-over builder
// takes a flag, so it is wrapped in a lambda for each variant.
void RegisterLevelFlowTemplates() {
  RegisterUiTemplate("PopupGameStart", BuildGameStart);
  RegisterUiTemplate("PopupGameMessageStart", BuildGameMessageStart);
  RegisterUiTemplate("PopupGameOver", [] { return BuildGameOver(false); });
  RegisterUiTemplate("PopupGameOverCollectInfo", [] { return BuildGameOver(true); });
  RegisterUiTemplate("PopupGameQuit", BuildGameQuit);
  RegisterUiTemplate("PopupGameClearNew", BuildGameClear);
  RegisterUiTemplate("PopupLiteTutorial", BuildLiteTutorial);
  for (PopupType t : {PopupType::PopupGameStart, PopupType::PopupGameMessageStart, PopupType::PopupGameOver,
                      PopupType::PopupGameOverCollectInfo, PopupType::PopupGameQuit, PopupType::PopupGameClearNew,
                      PopupType::PopupLiteTutorial})
    AddPopupTemplate(static_cast<int>(t), PopupTypeName(t));
}

}  // namespace zoble::content
