#include "content/ingame/InGamePanel.h"

#include "content/ingame/BoosterContent.h"
#include "content/ingame/GameScene.h"
#include "content/ingame/InGameSprites.h"
#include "content/ingame/LevelFlowTemplates.h"
#include "engine/Engine.h"
#include "foundation/UiBuild.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/BoosterGuide.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/popups/levelflow/GameFlowHost.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

const Color kBody{0.29f, 0.2f, 0.45f, 1};

// The shell's coin bar, when shown in a level, stands in the place of the "Goals" label (see the coin
// layer): the label gives way meanwhile rather than show through the bar.
class GivesWayToCoinBar : public Component {
 protected:
  void LateUpdate() override {
    auto* label = GetComponent<Text>();
    auto* shell = UIManager::IfAny();
    const bool show = !(shell && shell->IsCoinLayerShown());
    if (label && label->enabled() != show) label->enabled(show);
  }
};

GameObject* BuildBoosterButton() {
  RectTransform* root = MakeRect(nullptr, "ButtonBooster", {84, 84});
  auto* base = root->gameObject()->AddComponent<Image>();
  base->sprite("InGame/BoosterButton");
  base->raycastTarget(true);
  auto* button = root->gameObject()->AddComponent<Button>();
  button->targetGraphic(base);
  MakeImage(root, "Item", "InGame/Booster/Hammer", {60, 60});
  AddBoosterButtonParts(root);
  auto* badge = MakeImage(root, "Button_number", "InGame/CountBadge", {34, 34}, {30, -30});
  MakeImage(badge->transform(), "ImageYellow", "InGame/CountBadge", {34, 34})->raycastTarget(false);
  MakeText(badge->transform(), "Text", "1", {34, 34}, {}, Caption(22));
  // Over the stock badge's place, a little larger, so an empty stock shows only the "+".
  auto* buy = MakeImage(root, "Button_buy", "InGame/BuyBadge", {38, 38}, {30, -21});
  buy->gameObject()->SetActive(false);
  return root->gameObject();
}

}  // namespace

CPanelGameUI* BuildInGamePanel(Transform* parent) {
  GameObject* canvas = MakeCanvas("UIGame", 0);  // under the popups and the coin layer
  if (parent) canvas->transform()->SetParent(parent, false);
  auto* panel = canvas->AddComponent<CPanelGameUI>();
  canvas->AddComponent<PulseTweens>();

  RectTransform* bodyRt = MakeStretch(canvas->transform(), "Portrait");
  auto* body = bodyRt->gameObject()->AddComponent<InGameUIOrientationPortrait>();
  panel->varPortrait = body;

  // Top information block.
  RectTransform* top = MakeRect(bodyRt, "TopInfo", {720, 230}, {0, -118}, {0.5f, 1.f});
  body->PositionTopInfo = top;
  MakeImage(top, "TopPanel", "InGame/TopPanel", {700, 210});

  RectTransform* level = MakeRect(top, "LevelInfo", {160, 50}, {100, -40}, {0.f, 1.f});
  body->TweenValueLevelInfo = level;
  body->TextLevel =
      MakeText(level, "TextLevel", "Lv. 1", {160, 50}, {}, Caption(32, Color(0.37f, 0.21f, 0.69f, 1)));

  RectTransform* score = MakeRect(top, "ScoreInfo", {250, 120}, {150, -20}, {0.f, 0.5f});
  body->TweenValueScoreInfo = score;
  Localize(MakeText(score, "ScoreLabel", "Score", {200, 30}, {0, 42}, Caption(24, kBody, false)), "GAME_SCORE");
  body->TextScore = MakeText(score, "TextScore", "0", {240, 50}, {0, 8}, Caption(40));
  for (int i = 0; i < 3; ++i) {
    const float x = -80.f + 80.f * static_cast<float>(i);
    MakeImage(score, "GaugeBack" + std::to_string(i + 1), "InGame/GaugeBack", {78, 22}, {x, -36});
    auto* fill = MakeImage(score, "Gauge" + std::to_string(i + 1), "InGame/GaugeFill", {74, 16}, {x, -36});
    fill->type(Image::Type::Filled);
    fill->fillMethod(Image::FillMethod::Horizontal);
    fill->fillAmount(0);
    body->starGauges[i] = fill;
    MakeImage(score, "StarOff" + std::to_string(i + 1), "InGame/GaugeStarOff", {34, 34}, {x + 36, -36});
    auto* on = MakeImage(score, "Star" + std::to_string(i + 1), "InGame/GaugeStar", {38, 38}, {x + 36, -36});
    on->gameObject()->SetActive(false);
    body->FullStarEffects[i] = on->gameObject();
  }

  RectTransform* moves = MakeRect(top, "MoveInfo", {160, 160}, {0, -5});
  body->TweenValueMoveInfo = moves;
  MakeImage(moves, "Circle", "InGame/MoveCircle", {160, 160});
  Localize(MakeText(moves, "MovesLabel", "Moves", {140, 30}, {0, 44}, Caption(22)), "GAME_MOVES");
  body->TextMoveCount = MakeText(moves, "TextMoveCount", "0", {150, 80}, {0, -6}, Caption(64));
  auto* gradient = body->TextMoveCount->gameObject()->AddComponent<Gradient>();
  panel->portraitMoveCountGradient = gradient;
  body->throwingTarget = moves->gameObject();

  RectTransform* goals = MakeRect(top, "CollectInfo", {250, 150}, {-150, -10}, {1.f, 0.5f});
  body->TweenValueCollectInfo = goals;
  Localize(MakeText(goals, "GoalsLabel", "Goals", {200, 30}, {0, 58}, Caption(24, kBody, false)), "GAME_GOAL")
      ->gameObject()->AddComponent<GivesWayToCoinBar>();
  RectTransform* goalList = MakeRect(goals, "CollectParent", {250, 110}, {0, -10});
  auto* goalRow = goalList->gameObject()->AddComponent<UIRowLayout>();
  goalRow->spacing = 84;
  goalRow->fitWidth = 250;
  body->ObjCollectParent = goalList->gameObject();
  RectTransform* icon = MakeRect(goalList, "GoalIcon", {80, 100});
  auto* iconComp = icon->gameObject()->AddComponent<InGameUICollectBlock>();
  MakeImage(icon, "Slot", "InGame/GoalSlot", {80, 80}, {0, 10});
  iconComp->ImageTarget = MakeImage(icon, "Image", "UI/CollectIcon/N1", {64, 64}, {0, 10});
  iconComp->TextTargetCount = MakeText(icon, "Count", "0", {80, 34}, {0, -38}, Caption(28));
  // The check sits on the slot's lower-right corner, clear of the count under it.
  iconComp->ObjCheck = MakeImage(icon, "Check", "InGame/Check", {36, 36}, {30, -14})->gameObject();
  icon->gameObject()->SetActive(false);
  body->PrefabCollect = icon->gameObject();

  RectTransform* reward = MakeRect(top, "BonusLevelRewardBox", {60, 60}, {210, -30}, {0.f, 1.f});
  MakeImage(reward, "Gift", "Lobby/RewardBox", {52, 52});
  reward->gameObject()->SetActive(false);
  body->ObjBonusLevelRewardBox = reward->gameObject();

  // The board's place between the top block and the pause button over the booster bar: the board stands
  // in the middle of it (the level camera's zoom makes a nine-cell board 673 pixels high).
  body->AnchorBoardPositionTop = MakeRect(bodyRt, "AnchorBoardTop", {10, 10}, {0, -228}, {0.5f, 1.f});
  body->AnchorBoardPositionBottom = MakeRect(bodyRt, "AnchorBoardBottom", {10, 10}, {0, -1072}, {0.5f, 1.f});

  // Booster bar, bottom right; the option button in the corner.
  RectTransform* bar = MakeRect(bodyRt, "BoosterBar", {470, 104}, {-320, 80}, {1.f, 0.f});
  body->TweenValueBoosterButton = bar;
  MakeImage(bar, "BarBack", "InGame/BoosterBar", {470, 104});
  RectTransform* buttons = MakeRect(bar, "Buttons", {460, 100});
  buttons->gameObject()->AddComponent<UIRowLayout>()->spacing = 92;
  body->boosterRoot = buttons;
  AddBoosterGuide(bodyRt, bar);
  auto* option = MakeButton(bodyRt, "OptionButton", "UI/ButtonGrey", {72, 72}, {-46, 170}, {1.f, 0.f});
  MakeText(option->transform(), "Label", "II", {72, 72}, {}, Caption(30));
  body->TweenValueOption = option->GetComponent<Image>()->rectTransform();
  option->onClick.AddListener([] { UIOptionButton::OpenSettings(UIOptionButton::OptionMenuType::Game); });

  // Free line bomb for a video, left of the bar.
  auto* ad = MakeButton(bodyRt, "AdBooster", "InGame/BoosterButton", {96, 96}, {70, 80}, {0.f, 0.f});
  panel->ObjButtonAdBooster = ad->gameObject();
  panel->ImageAdBoosterIcon = MakeImage(ad->transform(), "Icon", "InGame/AdBoosterH0", {70, 70});
  MakeImage(ad->transform(), "Video", "InGame/VideoBadge", {40, 32}, {30, 34});
  for (int c = 0; c < 6; ++c) {
    panel->SpriteHBombs[c] = "InGame/AdBoosterH" + std::to_string(c);
    panel->SpriteVBombs[c] = "InGame/AdBoosterV" + std::to_string(c);
  }
  Ref<CPanelGameUI> self(panel);
  ad->onClick.AddListener([self] {
    if (self) self->OnPressAdBooster();
  });

  // End-bonus skip: the whole screen.
  auto* skip = MakeButton(canvas->transform(), "TouchToSkip", "UI/White", {0, 0});
  skip->GetComponent<Image>()->rectTransform()->anchorMin({0, 0});
  skip->GetComponent<Image>()->rectTransform()->anchorMax({1, 1});
  skip->GetComponent<Image>()->color(Color(0, 0, 0, 0.001f));
  Localize(MakeText(skip->transform(), "Hint", "Tap to skip", {400, 60}, {0, -420}, Caption(34)), "GAME_TAP_TO_SKIP");
  skip->onClick.AddListener([self] {
    if (self) self->OnPressTouchToSkipGameEndBonus();
  });
  panel->ObjTouchToSkipEndBonusTime = skip->gameObject();

  // Board mask over everything but the board (shown only during next-board and digging slides): over
  // the level's own drawing, under the panel, so the panel and the booster bar stay in sight.
  RectTransform* maskRt = MakeStretch(canvas->transform(), "BGMask");
  maskRt->SetAsFirstSibling();
  auto* mask = maskRt->gameObject()->AddComponent<RawImage>();
  mask->color(Color(0.1f, 0.05f, 0.2f, 1));
  mask->raycastTarget(false);
  panel->ObjBGMask = maskRt->gameObject();
  panel->ImageBGMask = mask;
  auto* maskBg = MakeImage(maskRt, "GameMaskBG", "", {0, 0});
  maskBg->rectTransform()->anchorMin({0, 0});
  maskBg->rectTransform()->anchorMax({1, 1});
  panel->ImageGameMaskBG = maskBg;
  // A backdrop picture for the mask, which the game ships none of: an image without a picture is drawn
  // as a plain white rectangle, so it stays hidden and only the mask itself shows.
  maskBg->gameObject()->SetActive(false);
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
