#include "content/ingame/LevelFlowTemplates.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "content/ingame/BoosterContent.h"
#include "content/ingame/UiBuild.h"
#include "content/ui/PopupTemplates.h"
#include "engine/Engine.h"
#include "ui/EngineGlue.h"
#include "ui/ingame/InGameWidgets.h"
#include "ui/popups/levelflow/PopupGameClearNew.h"
#include "ui/popups/levelflow/PopupGameOver.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble::content {

using namespace zoble::engine;
namespace b = zoble::content::build;

namespace {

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

const Color kTitle{1, 1, 1, 1};
const Color kBody{0.29f, 0.2f, 0.45f, 1};

// The band a sliding popup's code widens past the screen's sides (or insets on a wide screen): kept
// clear, so the popup shows only its own panel, inside the canvas like every other popup.
RectTransform* SideBand(RectTransform* view, float height) {
  auto* bg = b::Image(view, "BG", "UI/White", {0, height});
  bg->rectTransform()->anchorMin({0, 0.5f});
  bg->rectTransform()->anchorMax({1, 0.5f});
  bg->color(Color(0, 0, 0, 0));
  return bg->rectTransform();
}

RectTransform* PopupRoot(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  auto* rt = EnsureRectTransform(go);
  rt->anchorMin({0, 0});
  rt->anchorMax({1, 1});
  rt->sizeDelta({0, 0});
  return rt;
}

template <class P>
void BindButton(Button* button, P* popup, void (P::*fn)()) {
  Ref<P> self(popup);
  button->onClick.AddListener([self, fn] {
    if (self) (self.get()->*fn)();
  });
}

GameObject* BuildGameStart() {
  RectTransform* root = PopupRoot("PopupGameStart");
  auto* popup = root->gameObject()->AddComponent<PopupGameStart>();
  auto* panel = b::Image(root, "Panel", "UI/Panel", {600, 600}, {0, 20});
  auto* band = b::Image(panel->transform(), "TitleBand", "UI/PopupTitleBand", {460, 96}, {0, 290});
  popup->TextLevel = b::Label(band->transform(), "TextLevel", "Level 1", 50, {440, 90}, {0, 2}, kTitle);
  popup->TextMessage = b::Label(panel->transform(), "Message", "Reach the goals before\nyou run out of moves!", 32,
                                {520, 120}, {0, 160}, kBody, false);
  b::Image(panel->transform(), "Character", "UI/BannerCharacter", {110, 110}, {0, 70});
  AddPreBoosterRow(panel->transform(), {0, -75});
  auto* play = b::PillButton(panel->transform(), "ButtonPlay", "UI/ButtonGreen", "Play", {300, 110}, {0, -220}, {0.5f, 0.5f}, 46);
  Ref<PopupGameStart> self(popup);
  play->onClick.AddListener([self] {
    if (self) self->OnEventButtonGamePlay(false);
  });
  auto* close = b::ImageButton(panel->transform(), "ButtonClose", "UI/ButtonClose", {76, 76}, {270, 270});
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
  RectTransform* view = b::Rect(root, "MainView", {0.5f, 0.5f}, {720, 360});
  popup->ObjectMainView = view;
  auto* bg = b::Image(view, "BG", "UI/Panel", {0, 360});
  bg->rectTransform()->anchorMin({0, 0.5f});
  bg->rectTransform()->anchorMax({1, 0.5f});
  popup->BGRectTransform = bg->rectTransform();
  b::Label(view, "Title", "Goals", 48, {400, 70}, {0, 120}, kBody);
  auto* list = b::Rect(view, "TargetList", {0.5f, 0.5f}, {600, 160}, {40, -20});
  list->gameObject()->AddComponent<UIRowLayout>()->spacing = 140;
  popup->TargetList = list;
  // Goal icon template, side by side in the list, each with its count under it.
  RectTransform* icon = b::Rect(list, "GoalIcon", {0.5f, 0.5f}, {120, 160});
  auto* only = icon->gameObject()->AddComponent<CollectBlockOnlyIcon>();
  b::Image(icon, "Slot", "InGame/GoalSlot", {110, 110}, {0, 20});
  only->ImageTarget = b::Image(icon, "Image", "UI/CollectIcon/N1", {90, 90}, {0, 20});
  only->TextCount = b::Label(icon, "Count", "0", 36, {130, 44}, {0, -56}, kBody);
  icon->gameObject()->SetActive(false);
  popup->PrefabCollect = icon->gameObject();
  auto* chr = b::Image(view, "Character", "UI/BannerCharacter", {150, 150}, {-250, -60});
  popup->ImageChar = chr->rectTransform();
  return root->gameObject();
}

GameObject* BuildGameOver(bool collectInfo) {
  RectTransform* root = PopupRoot(collectInfo ? "PopupGameOverCollectInfo" : "PopupGameOver");
  auto* popup = root->gameObject()->AddComponent<PopupGameOver>();
  popup->ShowOpenCloseTweenEffect = false;
  RectTransform* view = b::Rect(root, "MainView", {0.5f, 0.5f}, {720, 560});
  popup->ObjectMainView = view;
  popup->BGRectTransform = SideBand(view, 560);
  b::Image(view, "Panel", "UI/Panel", {620, 560});
  auto* band = b::Image(view, "TitleBand", "UI/PopupTitleBand", {460, 96}, {0, 280});
  b::Label(band->transform(), "Title", "Out of moves!", 44, {440, 90}, {0, 2}, kTitle);
  b::Label(view, "Message", "Get 5 more moves\nand keep playing?", 32, {560, 90}, {0, 175}, kBody, false);
  auto* list = b::Rect(view, "TargetList", {0.5f, 0.5f}, {560, 150}, {0, 40});
  list->gameObject()->AddComponent<UIRowLayout>()->spacing = 140;
  popup->TargetList = list;
  RectTransform* row = b::Rect(list, "GoalRow", {0.5f, 0.5f}, {130, 150});
  auto* goal = row->gameObject()->AddComponent<CollectBlockByGameOver>();
  b::Image(row, "Slot", "InGame/GoalSlot", {100, 100}, {0, 20});
  goal->ImageTarget = b::Image(row, "Image", "UI/CollectIcon/N1", {80, 80}, {0, 20});
  goal->TextTargetCount = b::Label(row, "Count", "0/0", 30, {140, 40}, {0, -52}, kBody);
  goal->TextTargetCount->supportRichText(true);
  goal->ObjCheck = b::Image(row, "Check", "InGame/Check", {40, 40}, {36, -14})->gameObject();
  row->gameObject()->SetActive(false);
  popup->PrefabCollect = row->gameObject();

  auto* buy = b::PillButton(view, "ButtonContinue", "UI/ButtonOrange", "", {300, 120}, {-140, -170});
  b::Label(buy->transform(), "Moves", "+5 Moves", 36, {280, 50}, {0, 22});
  auto* coin = b::Image(buy->transform(), "Coin", "UI/Coin", {40, 40}, {-36, -24});
  (void)coin;
  popup->TextCostValue = b::Label(buy->transform(), "Cost", "9", 34, {100, 44}, {20, -24});
  popup->ObjNormalButton = buy->gameObject();
  BindButton<PopupGameOver>(buy, popup, &PopupGameOver::OnEventOK);
  auto* video = b::PillButton(view, "ButtonVideo", "UI/ButtonGreen", "+3 Free", {240, 120}, {150, -170}, {0.5f, 0.5f}, 34);
  b::Image(video->transform(), "VideoBadge", "InGame/VideoBadge", {40, 32}, {-90, 40});
  popup->ObjButtonAD = video->gameObject();
  BindButton<PopupGameOver>(video, popup, &PopupGameOver::OnPressAD);
  auto* close = b::ImageButton(view, "ButtonClose", "UI/ButtonClose", {76, 76}, {-80, -14}, {1.f, 1.f});
  popup->PosButtonCancel = close->GetComponent<Image>()->rectTransform();
  BindButton<PopupGameOver>(close, popup, &PopupGameOver::OnEventClose);
  return root->gameObject();
}

GameObject* BuildGameQuit() {
  RectTransform* root = PopupRoot("PopupGameQuit");
  auto* popup = root->gameObject()->AddComponent<PopupGameQuit>();
  popup->ShowOpenCloseTweenEffect = false;
  auto* dim = b::Image(root, "BackBlocking", "UI/White", {0, 0});
  dim->rectTransform()->anchorMin({0, 0});
  dim->rectTransform()->anchorMax({1, 1});
  dim->color(Color(0, 0, 0, 0));
  popup->ImageBackBlocking = dim;
  RectTransform* view = b::Rect(root, "MainView", {0.5f, 0.5f}, {720, 440});
  popup->ObjectMainView = view;
  popup->BGRectTransform = SideBand(view, 440);
  b::Image(view, "Panel", "UI/Panel", {620, 440});
  auto* band = b::Image(view, "TitleBand", "UI/PopupTitleBand", {460, 96}, {0, 220});
  popup->TextTitle = b::Label(band->transform(), "Title", "Quit level?", 44, {440, 90}, {0, 2}, kTitle);
  auto* textPos = b::Rect(view, "TextPos", {0.5f, 0.5f}, {560, 120});
  b::Label(textPos, "Message", "Your progress in this level\nwill be lost.", 32, {560, 120}, {0, 80}, kBody, false);
  popup->ObjTextPos = textPos->gameObject();
  auto* quit = b::PillButton(view, "ButtonQuit", "UI/ButtonOrange", "Quit", {240, 100}, {-140, -140});
  popup->ObjQuitButton = quit->gameObject();
  BindButton<Popup>(quit, popup, &Popup::OnEventOK);
  auto* retry = b::PillButton(view, "ButtonRetry", "UI/ButtonGreen", "Retry", {240, 100}, {140, -140});
  popup->ObjRetryButton = retry->gameObject();
  BindButton<PopupGameQuit>(retry, popup, &PopupGameQuit::OnPressButtonRetry);
  auto* resume = b::PillButton(view, "ButtonRetryResume", "UI/ButtonGreen", "Retry", {240, 100}, {140, -140});
  resume->gameObject()->SetActive(false);
  popup->ObjRetryButtonResume = resume->gameObject();
  auto* close = b::ImageButton(view, "ButtonClose", "UI/ButtonClose", {76, 76}, {-80, -14}, {1.f, 1.f});
  BindButton<Popup>(close, popup, &Popup::OnEventClose);
  return root->gameObject();
}

GameObject* BuildGameClear() {
  RectTransform* root = PopupRoot("PopupGameClearNew");
  auto* popup = root->gameObject()->AddComponent<PopupGameClearNew>();
  auto* panel = b::Image(root, "Panel", "UI/Panel", {620, 900}, {0, -20});
  auto* band = b::Image(panel->transform(), "TitleBand", "UI/PopupTitleBand", {480, 100}, {0, 440});
  popup->TextLevel = b::Label(band->transform(), "TextLevel", "Level 1", 50, {460, 90}, {0, 2}, kTitle);
  b::Label(panel->transform(), "Cleared", "Level cleared!", 42, {520, 60}, {0, 350}, kBody);
  for (int i = 0; i < 3; ++i) {
    const Vector2 pos{-170.f + 170.f * static_cast<float>(i), i == 1 ? 235.f : 210.f};
    b::Image(panel->transform(), "StarSlot" + std::to_string(i + 1), "UI/ClearStarSlot", {140, 140}, pos);
    auto* star = b::Image(panel->transform(), "Star" + std::to_string(i + 1), "UI/ClearStar", {140, 140}, pos);
    star->gameObject()->SetActive(false);
    popup->ObjsStar.emplace_back(star->gameObject());
  }
  auto* getFx = b::Image(panel->transform(), "GetStarEffect", "UI/StarBurst", {220, 220});
  getFx->gameObject()->SetActive(false);
  popup->PrefabGetStarEffect = getFx->gameObject();
  auto* idleFx = b::Image(panel->transform(), "StarIdleEffect", "UI/StarBurst", {170, 170});
  idleFx->color(Color(1, 1, 1, 0.45f));
  idleFx->gameObject()->SetActive(false);
  popup->PrefabStarIdleEffect = idleFx->gameObject();
  b::Label(panel->transform(), "ScoreLabel", "Score", 32, {300, 44}, {0, 80}, kBody, false);
  popup->TextScore = b::Label(panel->transform(), "TextScore", "", 60, {500, 80}, {0, 25}, Color(1, 0.8f, 0.2f, 1));

  // Step-sale pack row.
  auto* pack = b::Image(panel->transform(), "Pack", "UI/PopupTitleBand", {540, 130}, {-0.f, -120});
  auto* row = pack->gameObject()->AddComponent<ItemsShopCoinPackage>();
  row->TextName = b::Label(pack->transform(), "Name", "80% sale", 30, {200, 40}, {-150, 30});
  b::Image(pack->transform(), "Coin", "UI/Coin", {44, 44}, {-200, -22});
  row->TextRewardCoin = b::Label(pack->transform(), "Coins", "10", 32, {120, 44}, {-120, -22});
  auto* buy = b::PillButton(pack->transform(), "ButtonBuy", "UI/ButtonOrange", "", {180, 80}, {150, 0});
  row->TextPrice = b::Label(buy->transform(), "Price", "", 30, {170, 60}, {0, 2});
  row->ButtonPurchase = buy;
  Ref<ItemsShopCoinPackage> rowRef(row);
  buy->onClick.AddListener([rowRef] {
    if (rowRef) rowRef->OnPressPurchaseButton();
  });
  popup->packageBehavior = row;

  auto* next = b::PillButton(panel->transform(), "ButtonNext", "UI/ButtonGreen", "Next", {320, 110}, {0, -270}, {0.5f, 0.5f}, 46);
  BindButton<PopupGameClearNew>(next, popup, &PopupGameClearNew::OnEventOK);
  auto* video = b::PillButton(panel->transform(), "ButtonNextByAD", "UI/ButtonOrange", "Next  +3 Moves", {320, 84}, {0, -375}, {0.5f, 0.5f}, 28);
  b::Image(video->transform(), "VideoBadge", "InGame/VideoBadge", {40, 32}, {-150, 30});
  BindButton<PopupGameClearNew>(video, popup, &PopupGameClearNew::OnPressNextByAD);
  popup->ObjButtonNextByAD = video->gameObject();
  auto* close = b::ImageButton(panel->transform(), "ButtonClose", "UI/ButtonClose", {76, 76}, {285, 430});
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
  bool column = false;
};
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
  const int cells = static_cast<int>(std::count_if(items.begin(), items.end(), [](const std::string& i) {
    return i != ">" && i != "v";
  }));
  int k = 0;
  auto at = [&](float index) {
    const float offset = (index - (cells - 1) / 2.f) * kCell;
    return p.column ? Vector2(0, -offset + 20) : Vector2(offset, 0);
  };
  for (const std::string& item : items) {
    if (item == ">") {
      // A swap of the two cells either side.
      auto* arrow = b::Image(page, "Swap", "InGame/TutorialSwap", {105, 60}, at(static_cast<float>(k) - 0.5f) + Vector2(0, 72));
      (void)arrow;
      continue;
    }
    if (item == "v") {
      b::Image(page, "Down", "board/marker_arrow", {60, 36}, at(static_cast<float>(k) - 0.5f) + Vector2(0, -4));
      continue;
    }
    const Vector2 pos = at(static_cast<float>(k));
    b::Image(page, "Cell" + std::to_string(k), k % 2 ? "board/slot_bg_1" : "board/slot_bg_0", {kCell, kCell}, pos);
    for (std::string layer : Split(item, '+')) {
      const bool piece = layer[0] == '*';
      if (piece) layer.erase(0, 1);
      const float size = piece ? kCell * 56.f / 68.f * 1.1f : kCell;
      b::Image(page, layer, layer, {size, size}, pos);
    }
    ++k;
  }
}

GameObject* BuildLiteTutorial() {
  RectTransform* root = PopupRoot("PopupLiteTutorial");
  auto* popup = root->gameObject()->AddComponent<PopupLiteTutorial>();
  auto* panel = b::Image(root, "Panel", "UI/Panel", {600, 640}, {0, 0});
  popup->TextTutorialTitle = b::Label(panel->transform(), "Title", "", 42, {540, 70}, {0, 260}, kBody);
  popup->TextTutorialDesc = b::Label(panel->transform(), "Desc", "", 30, {540, 160}, {0, -150}, kBody, false);
  popup->TextTutorialDesc->horizontalOverflow(HorizontalWrapMode::Wrap);
  for (int i = 0; i < static_cast<int>(std::size(kTutorialPages)); ++i) {
    auto* page = b::Rect(panel->transform(), "Page" + std::to_string(i), {0.5f, 0.5f}, {400, 260}, {0, 60});
    TutorialPicture(page, kTutorialPages[i]);
    page->gameObject()->SetActive(false);
    popup->ObjTutorailGroups.emplace_back(page->gameObject());
  }
  auto* ok = b::PillButton(panel->transform(), "ButtonOK", "UI/ButtonGreen", "OK", {240, 100}, {0, -270});
  BindButton<Popup>(ok, popup, &Popup::OnEventClose);
  return root->gameObject();
}

}  // namespace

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
