#include "content/ingame/InGamePanel.h"

#include "content/ingame/BoosterContent.h"
#include "content/ingame/GameScene.h"
#include "content/ingame/InGameSprites.h"
#include "content/ingame/LevelFlowTemplates.h"
#include "content/ingame/UiBuild.h"
#include "engine/Engine.h"
#include "ui/EngineGlue.h"
#include "ui/ingame/BoosterGuide.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/popups/levelflow/GameFlowHost.h"

namespace zoble::content {

using namespace zoble::engine;
namespace b = zoble::content::build;

namespace {

const Color kBody{0.29f, 0.2f, 0.45f, 1};

GameObject* BuildBoosterButton() {
  RectTransform* root = b::Rect(nullptr, "ButtonBooster", {0.5f, 0.5f}, {84, 84});
  auto* base = root->gameObject()->AddComponent<Image>();
  base->sprite("InGame/BoosterButton");
  base->raycastTarget(true);
  auto* button = root->gameObject()->AddComponent<Button>();
  button->targetGraphic(base);
  b::Image(root, "Item", "InGame/Booster/Hammer", {60, 60});
  AddBoosterButtonParts(root);
  auto* badge = b::Image(root, "Button_number", "InGame/CountBadge", {34, 34}, {30, -30});
  b::Image(badge->transform(), "ImageYellow", "InGame/CountBadge", {34, 34})->raycastTarget(false);
  b::Label(badge->transform(), "Text", "1", 22, {34, 34});
  // Over the stock badge's place, a little larger, so an empty stock shows only the "+".
  auto* buy = b::Image(root, "Button_buy", "InGame/BuyBadge", {38, 38}, {30, -21});
  buy->gameObject()->SetActive(false);
  return root->gameObject();
}

}  // namespace

CPanelGameUI* BuildInGamePanel(Transform* parent) {
  GameObject* canvas = b::CanvasRoot("UIGame", 0);  // under the popups and the coin layer
  if (parent) canvas->transform()->SetParent(parent, false);
  auto* panel = canvas->AddComponent<CPanelGameUI>();
  canvas->AddComponent<PulseTweens>();

  RectTransform* bodyRt = b::Stretch(canvas->transform(), "Portrait");
  auto* body = bodyRt->gameObject()->AddComponent<InGameUIOrientationPortrait>();
  panel->varPortrait = body;

  // Top information block.
  RectTransform* top = b::Rect(bodyRt, "TopInfo", {0.5f, 1.f}, {720, 230}, {0, -118});
  body->PositionTopInfo = top;
  b::Image(top, "TopPanel", "InGame/TopPanel", {700, 210});

  RectTransform* level = b::Rect(top, "LevelInfo", {0.f, 1.f}, {160, 50}, {100, -40});
  body->TweenValueLevelInfo = level;
  body->TextLevel = b::Label(level, "TextLevel", "Lv. 1", 32, {160, 50}, {}, Color(0.37f, 0.21f, 0.69f, 1));

  RectTransform* score = b::Rect(top, "ScoreInfo", {0.f, 0.5f}, {250, 120}, {150, -20});
  body->TweenValueScoreInfo = score;
  b::Label(score, "ScoreLabel", "Score", 24, {200, 30}, {0, 42}, kBody, false);
  body->TextScore = b::Label(score, "TextScore", "0", 40, {240, 50}, {0, 8});
  for (int i = 0; i < 3; ++i) {
    const float x = -80.f + 80.f * static_cast<float>(i);
    b::Image(score, "GaugeBack" + std::to_string(i + 1), "InGame/GaugeBack", {78, 22}, {x, -36});
    auto* fill = b::Image(score, "Gauge" + std::to_string(i + 1), "InGame/GaugeFill", {74, 16}, {x, -36});
    fill->type(Image::Type::Filled);
    fill->fillMethod(Image::FillMethod::Horizontal);
    fill->fillAmount(0);
    body->starGauges[i] = fill;
    b::Image(score, "StarOff" + std::to_string(i + 1), "InGame/GaugeStarOff", {34, 34}, {x + 36, -36});
    auto* on = b::Image(score, "Star" + std::to_string(i + 1), "InGame/GaugeStar", {38, 38}, {x + 36, -36});
    on->gameObject()->SetActive(false);
    body->FullStarEffects[i] = on->gameObject();
  }

  RectTransform* moves = b::Rect(top, "MoveInfo", {0.5f, 0.5f}, {160, 160}, {0, -5});
  body->TweenValueMoveInfo = moves;
  b::Image(moves, "Circle", "InGame/MoveCircle", {160, 160});
  b::Label(moves, "MovesLabel", "Moves", 22, {140, 30}, {0, 44});
  body->TextMoveCount = b::Label(moves, "TextMoveCount", "0", 64, {150, 80}, {0, -6});
  auto* gradient = body->TextMoveCount->gameObject()->AddComponent<Gradient>();
  panel->portraitMoveCountGradient = gradient;
  body->throwingTarget = moves->gameObject();

  RectTransform* goals = b::Rect(top, "CollectInfo", {1.f, 0.5f}, {250, 150}, {-150, -10});
  body->TweenValueCollectInfo = goals;
  b::Label(goals, "GoalsLabel", "Goals", 24, {200, 30}, {0, 58}, kBody, false);
  RectTransform* goalList = b::Rect(goals, "CollectParent", {0.5f, 0.5f}, {250, 110}, {0, -10});
  auto* goalRow = goalList->gameObject()->AddComponent<UIRowLayout>();
  goalRow->spacing = 84;
  goalRow->fitWidth = 250;
  body->ObjCollectParent = goalList->gameObject();
  RectTransform* icon = b::Rect(goalList, "GoalIcon", {0.5f, 0.5f}, {80, 100});
  auto* iconComp = icon->gameObject()->AddComponent<InGameUICollectBlock>();
  b::Image(icon, "Slot", "InGame/GoalSlot", {80, 80}, {0, 10});
  iconComp->ImageTarget = b::Image(icon, "Image", "UI/CollectIcon/N1", {64, 64}, {0, 10});
  iconComp->TextTargetCount = b::Label(icon, "Count", "0", 28, {80, 34}, {0, -38});
  // The check sits on the slot's lower-right corner, clear of the count under it.
  iconComp->ObjCheck = b::Image(icon, "Check", "InGame/Check", {36, 36}, {30, -14})->gameObject();
  icon->gameObject()->SetActive(false);
  body->PrefabCollect = icon->gameObject();

  RectTransform* reward = b::Rect(top, "BonusLevelRewardBox", {0.f, 1.f}, {60, 60}, {210, -30});
  b::Image(reward, "Gift", "Lobby/RewardBox", {52, 52});
  reward->gameObject()->SetActive(false);
  body->ObjBonusLevelRewardBox = reward->gameObject();

  // The board's place between the top block and the pause button over the booster bar: the board stands
  // in the middle of it (the level camera's zoom makes a nine-cell board 673 pixels high).
  body->AnchorBoardPositionTop = b::Rect(bodyRt, "AnchorBoardTop", {0.5f, 1.f}, {10, 10}, {0, -228});
  body->AnchorBoardPositionBottom = b::Rect(bodyRt, "AnchorBoardBottom", {0.5f, 1.f}, {10, 10}, {0, -1072});

  // Booster bar, bottom right; the option button in the corner.
  RectTransform* bar = b::Rect(bodyRt, "BoosterBar", {1.f, 0.f}, {470, 104}, {-320, 80});
  body->TweenValueBoosterButton = bar;
  b::Image(bar, "BarBack", "InGame/BoosterBar", {470, 104});
  RectTransform* buttons = b::Rect(bar, "Buttons", {0.5f, 0.5f}, {460, 100});
  buttons->gameObject()->AddComponent<UIRowLayout>()->spacing = 92;
  body->boosterRoot = buttons;
  AddBoosterGuide(bodyRt, bar);
  auto* option = b::ImageButton(bodyRt, "OptionButton", "UI/ButtonGrey", {72, 72}, {-46, 170}, {1.f, 0.f});
  b::Label(option->transform(), "Label", "II", 30, {72, 72});
  body->TweenValueOption = option->GetComponent<Image>()->rectTransform();
  option->onClick.AddListener([] { UIOptionButton::OpenSettings(UIOptionButton::OptionMenuType::Game); });

  // Free line bomb for a video, left of the bar.
  auto* ad = b::ImageButton(bodyRt, "AdBooster", "InGame/BoosterButton", {96, 96}, {70, 80}, {0.f, 0.f});
  panel->ObjButtonAdBooster = ad->gameObject();
  panel->ImageAdBoosterIcon = b::Image(ad->transform(), "Icon", "InGame/AdBoosterH0", {70, 70});
  b::Image(ad->transform(), "Video", "InGame/VideoBadge", {40, 32}, {30, 34});
  for (int c = 0; c < 6; ++c) {
    panel->SpriteHBombs[c] = "InGame/AdBoosterH" + std::to_string(c);
    panel->SpriteVBombs[c] = "InGame/AdBoosterV" + std::to_string(c);
  }
  Ref<CPanelGameUI> self(panel);
  ad->onClick.AddListener([self] {
    if (self) self->OnPressAdBooster();
  });

  // End-bonus skip: the whole screen.
  auto* skip = b::ImageButton(canvas->transform(), "TouchToSkip", "UI/White", {0, 0});
  skip->GetComponent<Image>()->rectTransform()->anchorMin({0, 0});
  skip->GetComponent<Image>()->rectTransform()->anchorMax({1, 1});
  skip->GetComponent<Image>()->color(Color(0, 0, 0, 0.001f));
  b::Label(skip->transform(), "Hint", "Tap to skip", 34, {400, 60}, {0, -420});
  skip->onClick.AddListener([self] {
    if (self) self->OnPressTouchToSkipGameEndBonus();
  });
  panel->ObjTouchToSkipEndBonusTime = skip->gameObject();

  // Board mask over everything but the board (shown only on the levels that need it).
  RectTransform* maskRt = b::Stretch(canvas->transform(), "BGMask");
  auto* mask = maskRt->gameObject()->AddComponent<RawImage>();
  mask->color(Color(0.1f, 0.05f, 0.2f, 1));
  mask->raycastTarget(false);
  panel->ObjBGMask = maskRt->gameObject();
  panel->ImageBGMask = mask;
  auto* maskBg = b::Image(maskRt, "GameMaskBG", "", {0, 0});
  maskBg->rectTransform()->anchorMin({0, 0});
  maskBg->rectTransform()->anchorMax({1, 1});
  panel->ImageGameMaskBG = maskBg;
  maskRt->gameObject()->SetActive(false);
  return panel;
}

void RegisterInGameContent() {
  RegisterInGameSprites();
  RegisterUiTemplate("ButtonBooster", BuildBoosterButton);
  RegisterBoosterContent();
  RegisterLevelFlowTemplates();
  RegisterGameScenes();
  GameFlowHost::Install();
}

}  // namespace zoble::content
