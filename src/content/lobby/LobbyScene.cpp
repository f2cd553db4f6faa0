#include "content/lobby/LobbyScene.h"

#include "content/ingame/InGameSprites.h"
#include "content/lobby/LobbySprites.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "foundation/UiBuild.h"
#include "lobby/LobbyManager.h"
#include "lobby/QXCrossPromotionImage.h"
#include "lobby/SceneLobby.h"
#include "lobby/UIEpisodeItemList.h"
#include "lobby/UILevelBallButtonEvent.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/ingame/BoosterGuide.h"

namespace zoble::content {

using namespace zoble::engine;
using namespace zoble::uikit;

namespace {

/// One level ball: the three looks, the stars of a cleared level, the reward box and the number.
GameObject* BuildLevelBall(Transform* parent) {
  RectTransform* ball = MakeRect(parent, "LevelBall", {112, 112}, {}, {0.5f, 1.f});
  auto* hit = ball->gameObject()->AddComponent<Image>();
  hit->sprite("Lobby/BallLocked");
  hit->color(Color(1, 1, 1, 0));  // the looks below draw; this only catches the press
  hit->raycastTarget(true);
  auto* button = ball->gameObject()->AddComponent<Button>();
  button->targetGraphic(hit);
  ball->gameObject()->AddComponent<UILevelBallButtonEvent>();

  auto* current = MakeRect(ball, "Current", {112, 112});
  MakeImage(current, "Ring", "Lobby/BallCurrentRing", {132, 132});
  MakeImage(current, "Ball", "Lobby/BallCurrent", {112, 112});
  auto* cleared = MakeRect(ball, "Cleared", {112, 112});
  MakeImage(cleared, "Ball", "Lobby/BallCleared", {112, 112});
  for (int s = 1; s <= 3; ++s) {
    auto* slot = MakeRect(cleared, "StarSlot" + std::to_string(s), {30, 30},
                          {-32.f + 32.f * static_cast<float>(s - 1), s == 2 ? -8.f : 0.f}, {0.5f, 0.f});
    slot->gameObject()->AddComponent<Image>()->sprite("Lobby/BallStarOff");
    auto* star = MakeImage(cleared, "Star" + std::to_string(s), "Lobby/BallStar", {30, 30},
                           {-32.f + 32.f * static_cast<float>(s - 1), s == 2 ? -8.f : 0.f}, {0.5f, 0.f});
    star->gameObject()->SetActive(false);
  }
  auto* disabled = MakeRect(ball, "Disabled", {112, 112});
  MakeImage(disabled, "Ball", "Lobby/BallLocked", {112, 112});
  MakeImage(disabled, "Lock", "Lobby/Lock", {34, 40}, {0, -34});
  MakeText(ball, "TextLevel", "1", {112, 60}, {0, 6}, Caption(38));
  // The reward box sits on the ball's upper right rim, clear of a two-digit number.
  auto* gift = MakeImage(ball, "RewardBox", "Lobby/RewardBox", {40, 40}, {50, 50});
  gift->gameObject()->SetActive(false);
  current->gameObject()->SetActive(false);
  cleared->gameObject()->SetActive(false);
  return ball->gameObject();
}

/// The first episode row, which is also the template of every other row.
GameObject* BuildEpisodeRow(Transform* content) {
  RectTransform* row = MakeRect(content, "EpisodeRow", {680, 172}, {}, {0.5f, 1.f});
  row->pivot({0.5f, 1.f});
  auto* item = row->gameObject()->AddComponent<UIEpisodeItemList>();
  item->RectPanel = row;

  auto* panel = MakeImage(row, "Panel", "Lobby/EpisodePanel", {680, 0});
  auto* prt = panel->rectTransform();
  prt->anchorMin({0, 0});
  prt->anchorMax({1, 1});
  prt->offsetMin({0, 8});
  prt->offsetMax({0, -150});

  auto* header = MakeRect(row, "Header", {680, 156}, {0, -78}, {0.5f, 1.f});
  auto* headerHit = header->gameObject()->AddComponent<Image>();
  headerHit->sprite("Lobby/EpisodeRow");
  headerHit->color(Color(1, 1, 1, 0));
  headerHit->raycastTarget(true);
  auto* headerButton = header->gameObject()->AddComponent<Button>();
  headerButton->targetGraphic(headerHit);
  item->ObjButtonNormal = MakeImage(header, "Normal", "Lobby/EpisodeRow", {680, 156})->gameObject();
  item->ObjButtonLocked = MakeImage(header, "Locked", "Lobby/EpisodeRowLocked", {680, 156})->gameObject();
  MakeImage(item->ObjButtonLocked->transform(), "Lock", "Lobby/Lock", {44, 52}, {205, 0});
  // Dark violet on the pale header, readable on the grey of a locked one too.
  item->TextEpisodeNo = MakeText(header, "TextEpisodeNo", "Episode 1", {440, 60}, {-70, 26},
                                 Caption(44, Color(0.29f, 0.17f, 0.51f, 1)));
  item->TextLevelRange = MakeText(header, "TextLevelRange", "1~20 Levels", {440, 44}, {-70, -30},
                                  Caption(30, Color(0.42f, 0.27f, 0.66f, 1)));
  item->ImageEpisodeState = MakeImage(header, "Arrow", "Lobby/EpisodeArrow", {48, 48}, {270, 0});

  auto* balls = MakeRect(row, "Balls", {640, 560}, {0, -160}, {0.5f, 1.f});
  balls->pivot({0.5f, 1.f});
  item->PosLevelBallParent = balls->gameObject();
  GameObject* ballTemplate = BuildLevelBall(row);
  ballTemplate->SetActive(false);
  item->PrefabLevelBall = ballTemplate;
  return row->gameObject();
}

// The cross-promotion banner row: first among the rows, hidden until a promotion's banner arrives; a
// tap opens the promoted game's page.
GameObject* BuildPromotionBannerRow(Transform* content) {
  RectTransform* row = MakeRect(content, "QXCPBannerRow", {680, 184}, {}, {0.5f, 1.f});
  row->pivot({0.5f, 1.f});
  row->SetAsFirstSibling();
  auto* picture = MakeRect(row, "Banner", {660, 168}, {0, 0});
  auto* image = picture->gameObject()->AddComponent<RawImage>();
  image->raycastTarget(true);
  // The picture component sits on the list itself, which stays active while the row is hidden.
  auto* promo = content->gameObject()->AddComponent<QXCrossPromotionImage>();
  promo->Source = QXXPMSource::Banner;
  promo->ObjShowWithPromotion = row->gameObject();
  promo->TargetImage = image;
  auto* button = picture->gameObject()->AddComponent<Button>();
  button->targetGraphic(image);
  Ref<QXCrossPromotionImage> self(promo);
  button->onClick.AddListener([self] {
    if (self) self->OnPressDownloadButton();
  });
  row->gameObject()->SetActive(false);
  return row->gameObject();
}

void BuildLobbyScene() {
  GameObject* root = MakeCanvas("SceneLobby", 0);
  auto* scene = root->AddComponent<SceneLobby>();
  scene->DontDestroyAtSceneChange = false;  // every show starts from a freshly built root
  root->AddComponent<LobbyManager>();

  auto* bg = MakeImage(root->transform(), "Background", "Lobby/Background", {720, 1280});
  bg->type(Image::Type::Simple);
  auto* bgrt = bg->rectTransform();
  bgrt->anchorMin({0, 0});
  bgrt->anchorMax({1, 1});
  bgrt->sizeDelta({0, 0});

  // Title band at the top; the coin layer of the shell draws over its right side.
  auto* title =
      MakeImage(root->transform(), "TitleBand", "UI/PopupTitleBand", {720, 120}, {0, -60}, {0.5f, 1.f});
  MakeText(title->transform(), "Title", "zoble", {400, 100}, {-140, 0}, Caption(56));

  // The list starts below the title band and the button strip under it (Daily Spin, No Ads), so that no
  // button stands over the episode rows; its bottom leaves room for the banner.
  RectTransform* panel = MakeStretch(root->transform(), "ScrollPanel", 0, 96, 0, 200);
  scene->RTLevelBallScrollPanel = panel;
  auto* viewImg = panel->gameObject()->AddComponent<Image>();
  viewImg->sprite("UI/White");
  viewImg->color(Color(1, 1, 1, 0.001f));
  viewImg->raycastTarget(true);
  panel->gameObject()->AddComponent<RectMask2D>();
  auto* scroll = panel->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = ScrollRect::MovementType::Elastic;
  RectTransform* content = MakeRect(panel, "Content", {700, 0}, {}, {0.5f, 1.f});
  content->pivot({0.5f, 1.f});
  scroll->content = content;
  scroll->viewport = panel;
  scene->LevelBallScrollRect = scroll;
  scene->BaseEpisodeListItem = BuildEpisodeRow(content);
  scene->QXCPBannerListItem = BuildPromotionBannerRow(content);

  // Cross-promotion button (hidden: the legacy client never answers) and the no-ads button.
  auto* cp =
      MakeButton(root->transform(), "CrossPromotionButton", "UI/ButtonGrey", {90, 90}, {70, 60}, {0.f, 0.f});
  auto* cpIconGo = MakeRect(cp->transform(), "Icon", {70, 70});
  scene->ImageQuorvaneCrossPromotionButtonIcon = cpIconGo->gameObject()->AddComponent<RawImage>();
  auto* noAds = MakeButton(root->transform(), "NoAdsButton", "UI/ButtonOrange", {170, 64}, {-109, -162},
                           {1.f, 1.f}, CaptionLabel("No Ads", 26));
  Localize(noAds, "LOBBY_NO_ADS");
  scene->ObjNoAdsButton = noAds->gameObject();
  auto* spin = MakeButton(root->transform(), "DailySpinButton", "UI/ButtonGreen", {240, 70}, {144, -162},
                          {0.f, 1.f}, CaptionLabel("Daily Spin", 32));
  Localize(spin, "DAILY_SPIN_TITLE");
  Ref<SceneLobby> self(scene);
  spin->onClick.AddListener([self] {
    if (self) self->OnPressDailySpin();
  });

  // The settings button: a round button with a menu mark at the left of the title band.
  auto* option =
      MakeButton(root->transform(), "OptionButton", "UI/ButtonGrey", {84, 84}, {62, -60}, {0.f, 1.f});
  for (int i = 0; i < 3; ++i) {
    auto* bar =
        MakeImage(option->transform(), "Bar" + std::to_string(i), "UI/White", {40, 7}, {0, 13.f - 13.f * i});
    bar->raycastTarget(false);
  }
  option->gameObject()->AddComponent<UIOptionButton>()->optionMenuType = UIOptionButton::OptionMenuType::Lobby;
  option->onClick.AddListener([] { UIOptionButton::OpenSettings(UIOptionButton::OptionMenuType::Lobby); });
}

}  // namespace

void RegisterLobbyContent() {
  RegisterLobbySprites();
  RegisterInGameSprites();
  RegisterUiScene("Lobby", [] {
    BuildScope scope;
    BuildLobbyScene();
  });
}

}  // namespace zoble::content
