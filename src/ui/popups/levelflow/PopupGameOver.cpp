/*
 * Handles a lost or abandoned level: one popup lists the goals and sells extra moves for coins or
 * a video, the other confirms quitting or retrying. PopupGameOver::Start chooses the offers,
 * slides the view in and builds goal rows, which CollectBlockByGameOver fills. Both ways of
 * continuing pass the moves to CPanelGameUI, raise the shared gameContinueCount and clear
 * eventClose before the base class finishes the popup. Both popups adjust their layout to the
 * screen's shape every frame.
 */
#include "ui/popups/levelflow/PopupGameOver.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/SpawnStringTypes.h"
#include "data/PlayerDataManager.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "ui/EngineGlue.h"
#include "ui/PopupManager.h"
#include "ui/SoundSFX.h"
#include "engine/render/SpriteDesc.h"
#include "ui/UIManager.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/ingame/PanelRules.h"
#include "ui/popups/levelflow/LevelFlowRules.h"

namespace zoble {

using namespace zoble::engine;

// ---- goal row ----

void CollectBlockByGameOver::OnCloned(const CloneMap& map) {
  ImageTarget = map.Map(ImageTarget);
  ObjCheck = map.Map(ObjCheck);
  TextTargetCount = map.Map(TextTargetCount);
  TextTreasureHeader = map.Map(TextTreasureHeader);
  TextTreasureFooter = map.Map(TextTreasureFooter);
}

void CollectBlockByGameOver::SetData(int, int remaining, int required, const std::string& sprite) {
  // Hidden up front because UpdateTargetCount turns the check on when needed but does not turn it
  // off.
  if (ObjCheck) ObjCheck->SetActive(false);
  if (ImageTarget) {
    ImageTarget->sprite(sprite);
    // Called after the sprite is set, since the native size comes from the sprite.
    ImageTarget->SetNativeSize();
  }
  UpdateTargetCount(remaining, required);
}

void CollectBlockByGameOver::UpdateTargetCount(int remaining, int required) {
  if (!TextTargetCount) return;
  auto scale = [this](float s) {
    if (ImageTarget) ImageTarget->transform()->localScale(Vector3(s, s, 1));
  };
  // A required count of zero or less shows the check instead of a number. PopupGameOver::Start
  // skips such targets, so the rows it fills take the text branch below.
  if (required <= 0 && ObjCheck) {
    ObjCheck->SetActive(true);
    TextTargetCount->gameObject()->SetActive(false);
    scale(1.3f);
    return;
  }
  TextTargetCount->gameObject()->SetActive(true);
  TextTargetCount->text(GameOverGoalRowText(remaining, required));
  scale(1.6f);
}

void CollectBlockByGameOver::SetDataForTreasure(int remaining, int) {
  if (TextTreasureHeader) TextTreasureHeader->text(std::to_string(remaining) + "  more");
}

// ---- game over ----

void PopupGameOver::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  BGRectTransform = map.Map(BGRectTransform);
  ObjectMainView = map.Map(ObjectMainView);
  ObjNormalButton = map.Map(ObjNormalButton);
  ObjButtonAD = map.Map(ObjButtonAD);
  PosButtonCancel = map.Map(PosButtonCancel);
  PrefabCollect = map.Map(PrefabCollect);
  PrefabCollectTreasure = map.Map(PrefabCollectTreasure);
  TargetList = map.Map(TargetList);
  TextCostValue = map.Map(TextCostValue);
}

void PopupGameOver::SoundPlayShow() { SoundSFX::Play(SFXIndex::PopupOpenEffectSlide); }

void PopupGameOver::Start() {
  Popup::Start();
  const bool collectInfo = m_PopupType == PopupType::PopupGameOverCollectInfo;
  GameMain* gm = GameMain::main;
  auto* pd = PlayerDataManager::Instance();
  // With no map loaded the level counts as 0, which is below the video offer's minimum, so that
  // offer stays off.
  const int levelId = MapData::main ? MapData::main->gid : 0;
  // The video continue also needs a video that can play now.
  const bool video = ShouldOfferVideoContinue(collectInfo, gm && gm->alredyGetMoveByAD, pd ? pd->PayCount : 0, levelId) &&
                     AdNetworkManager::Instance()->IsRewardVideoReady();
  if (ObjButtonAD) ObjButtonAD->SetActive(video);
  // Without the video button beside it, the coin button moves to the horizontal centre and keeps
  // its height.
  if (!video && ObjNormalButton) {
    if (auto* rt = dynamic_cast<RectTransform*>(ObjNormalButton->transform()))
      rt->anchoredPosition(Vector2(0, rt->anchoredPosition().y));
    else
      ObjNormalButton->transform()->localPosition(Vector3(0, ObjNormalButton->transform()->localPosition().y, 0));
  }
  if (ObjNormalButton) ObjNormalButton->SetActive(true);
  if (PosButtonCancel) PosButtonCancel->gameObject()->SetActive(true);
  tweeningCompleted = false;
  if (ObjectMainView) {
    // Starts below the screen's centre by half its height plus 150: at a height of 1280 that is
    // -790. The tween then raises it to 0 on a wide screen or 188 on a tall one.
    ObjectMainView->anchoredPosition(Vector2(0, static_cast<float>(-(Screen::height() / 2) - 150)));
    // The tween's functions run on later frames, so they hold references they can test instead of
    // bare pointers.
    Ref<RectTransform> v(ObjectMainView.get());
    Ref<PopupGameOver> self(this);
    const float to = Screen::width() > Screen::height() ? 0.f : 188.f;
    DOTween::To([v] { return v ? v->anchoredPosition().y : 0.f; },
                [v](float y) {
                  if (v) v->anchoredPosition(Vector2(v->anchoredPosition().x, y));
                },
                to, tweenValueInTime)
        .SetEase(Ease::OutCubic)
        .SetLink(this)
        .OnComplete([self] {
          if (self) self->tweeningCompleted = true;
        });
  }
  if (TargetList && MapData::main && PrefabCollect) {
    auto* panel = CPanelGameUI::Instance();
    // The in-game panel's icon count limits the list; without a panel it is 0 and no rows are
    // built.
    const int shown = panel && panel->varPortrait ? static_cast<int>(panel->varPortrait->dicCollectObjs.size()) : 0;
    // Icons counted over the level's targets in order; a target with no icon never has a row.
    int n = 0;
    for (const auto& target : MapData::main->collectBlocks) {
      if (n >= shown) break;
      // Skipped before n is raised, so an empty target does not use up an icon. With two icons and
      // target counts 10, 0, 5, 7, the targets of 10 and 5 are considered and the 7 is not
      // reached.
      if (target.blockType.empty() || target.count <= 0) continue;
      ++n;
      const int kind = static_cast<int>(target.GetCollectBlockType());
      // A kind below zero must not index the counter array. Its remaining count becomes 0, so the
      // plain variant leaves that target out.
      const int remaining = kind >= 0 && gm ? gm->countOfEachTargetCount[kind] : 0;
      if (!GameOverListsGoal(collectInfo, remaining)) continue;
      GameObject* copy = Instantiate(PrefabCollect.get(), TargetList.get());
      if (!copy) continue;
      auto* row = copy->GetComponent<CollectBlockByGameOver>();
      // A prefab copy without the row component cannot be filled, so it is removed again instead
      // of staying in the list.
      if (!row) {
        Destroy(copy);
        continue;
      }
      copy->SetActive(true);
      if (kind == -1) continue;
      const std::string sprite = CPanelGameUI::GetCollectIconNormalBlockName(target.blockType);
      // The row is filled only when the sprite sheet has the icon; otherwise it keeps the prefab's
      // own contents.
      if (SpriteSheet::Instance().Has(sprite)) row->SetData(kind, remaining, target.count, sprite);
    }
  }
  if (auto* ui = UIManager::Instance()) ui->SetCoinCurrencyMenuLayer(true);
  if (TextCostValue) TextCostValue->text(std::to_string(PRICE_COIN_CONTINUE_GAME));
}

// Runs each frame so that a rotated or resized screen is followed at once. Only the horizontal
// offsets change: a wide screen insets the background by 128 on both sides, a tall one lets it
// reach 40 past them.
void PopupGameOver::Update() {
  const bool wide = Screen::width() > Screen::height();
  if (BGRectTransform) {
    BGRectTransform->offsetMin(Vector2(wide ? 128.f : -40.f, BGRectTransform->offsetMin().y));
    BGRectTransform->offsetMax(Vector2(wide ? -128.f : 40.f, BGRectTransform->offsetMax().y));
  }
  if (PosButtonCancel) PosButtonCancel->anchoredPosition(wide ? Vector2(-23, -18) : Vector2(-80, -14));
}

void PopupGameOver::OnEventOK() {
  auto* pd = PlayerDataManager::Instance();
  if (!pd) return;
  const int price = PRICE_COIN_CONTINUE_GAME;
  if (pd->Coin() < price) {
    // These fields are filled before the shop opens, so they are already set while it is in use.
    // Nothing has been charged, and this popup is not finished, so the player can try again
    // afterwards.
    AppEventManager::m_TempBox.coinCategory = AppEventManager::CoinCategory::Move;
    AppEventManager::m_TempBox.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    PopupManager::Instance()->OpenPopupShopCoin();
    return;
  }
  // Read on both sides of the deduction because the events report both balances: 20 coins give 20
  // before and 11 after.
  const int before = pd->Coin();
  pd->DecreaseCoin(price);
  const int after = pd->Coin();
  {
    auto& box = AppEventManager::m_TempBox;
    auto* ev = AppEventManager::Instance();
    const int gid = MapData::main ? MapData::main->gid : 0;
    const int goals = GameMain::main ? GameMain::main->RemainingGoals() : 0;
    box.isPurchaseInGameOver = true;
    box.listUsedBoosterOrder.push_back(BoosterType::Move5);
    // Sent before the counter is raised, so the event carries the number of continues made before
    // this one.
    ev->SendAppEventMovePackPurchased(BoosterType::Move5, gid, price, box.gameContinueCount, before, after, goals);
    box.gameContinueCount += 1;
    ev->SendAppEventCoinConsumed(price, gid, before, after, AppEventManager::CoinCategory::Move,
                                 "Move+ Pack : 5 Moves", 6);
    ev->SendAppEventInGameItemUsed(gid, price, 0, BoosterType::Move5, MapData::main ? MapData::main->moveCount : 0,
                                   GameMain::main ? GameMain::main->MoveCount() : 0, goals);
  }
  if (auto* panel = CPanelGameUI::Instance())
    panel->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, CONTINUE_MOVES_FOR_COINS, true);
  if (auto* ui = UIManager::Instance()) {
    ui->HideCoinCurrentMenuLayer();
    ui->HideLoading();
  }
  // Cleared before the base call, so no close callback is left to run for a player who keeps
  // playing.
  eventClose = nullptr;
  Popup::OnEventOK();
}

// Continues the level for a watched video. If the video was not completed or the popup is gone,
// nothing changes and the offer stays as it was.
void PopupGameOver::OnPressAD() {
  Ref<PopupGameOver> self(this);
  AdNetworkManager::Instance()->ShowRewardAVIAd([self](bool watched) {
    if (!watched || !self) return;
    // ShouldOfferVideoContinue reads this flag, so while it is set a further loss shows no video
    // offer.
    if (GameMain::main) GameMain::main->alredyGetMoveByAD = true;
    if (auto* panel = CPanelGameUI::Instance())
      panel->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, CONTINUE_MOVES_FOR_VIDEO, true);
    AppEventManager::m_TempBox.gameContinueCount += 1;
    AppEventManager::Instance()->SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Game_Continue);
    if (auto* ui = UIManager::Instance()) ui->HideLoading();
    self->eventClose = nullptr;
    // The base version is named explicitly because this class's own OnEventOK would also charge
    // the coin price.
    self->Popup::OnEventOK();
  });
}

void PopupGameOver::OnEventClose() {
  Popup::OnEventClose();
  // Done after the base class has handled the close, and it touches no member of the popup.
  AdNetworkManager::Instance()->HideBanner();
}

// ---- quit ----

void PopupGameQuit::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  BGRectTransform = map.Map(BGRectTransform);
  ObjectMainView = map.Map(ObjectMainView);
  ImageBackBlocking = map.Map(ImageBackBlocking);
  TextTitle = map.Map(TextTitle);
  ObjQuitButton = map.Map(ObjQuitButton);
  ObjRetryButton = map.Map(ObjRetryButton);
  ObjRetryButtonResume = map.Map(ObjRetryButtonResume);
  ObjTextPos = map.Map(ObjTextPos);
}

// Sets up the backdrop, the buttons and the slide-in. decreaseLife decides the layout, so it must
// be set before Start runs.
void PopupGameQuit::Start() {
  if (ImageBackBlocking) {
    ImageBackBlocking->gameObject()->SetActive(true);
    // Active but fully transparent at first; the tween darkens it to 0.7 black in half a second,
    // starting halfway through the view's slide-in.
    ImageBackBlocking->color(Color(0, 0, 0, 0));
    Ref<Image> img(ImageBackBlocking.get());
    DOTween::To([img] { return img ? img->color().a : 0.f; },
                [img](float a) {
                  if (img) img->color(Color(0, 0, 0, a));
                },
                0.7f, 0.5f)
        .SetDelay(tweenValueInTime / 2)
        .SetEase(Ease::Linear)
        .SetLink(this);
  }
  Popup::Start();
  // When a life is at stake, the text moves 47 to the right and the quit button goes to its own
  // place on the left.
  if (ObjTextPos) ObjTextPos->transform()->localPosition(Vector3(decreaseLife ? 47.f : 0.f, -47, 0));
  if (decreaseLife && ObjQuitButton) ObjQuitButton->transform()->localPosition(Vector3(-110, -92, 0));
  // The two retry buttons exclude each other: decreaseLife shows the resume one and hides the
  // other.
  if (ObjRetryButtonResume) ObjRetryButtonResume->SetActive(decreaseLife);
  if (ObjRetryButton) ObjRetryButton->SetActive(!decreaseLife);
  if (ObjectMainView) {
    // Same starting point below the centre as in PopupGameOver, but the view comes to rest at 0 on
    // both screen shapes.
    ObjectMainView->anchoredPosition(Vector2(0, static_cast<float>(-(Screen::height() / 2) - 150)));
    Ref<RectTransform> v(ObjectMainView.get());
    DOTween::To([v] { return v ? v->anchoredPosition().y : 0.f; },
                [v](float y) {
                  if (v) v->anchoredPosition(Vector2(v->anchoredPosition().x, y));
                },
                0.f, tweenValueInTime)
        .SetEase(Ease::OutCubic)
        .SetLink(this);
  }
}

void PopupGameQuit::Update() {
  if (BGRectTransform) {
    const bool wide = Screen::width() > Screen::height();
    // As in PopupGameOver::Update, except that on a tall screen the background reaches 100 past
    // each side.
    BGRectTransform->offsetMin(Vector2(wide ? 128.f : -100.f, BGRectTransform->offsetMin().y));
    BGRectTransform->offsetMax(Vector2(wide ? -128.f : 100.f, BGRectTransform->offsetMax().y));
  }
}

void PopupGameQuit::OnPressButtonRetry() {
  // The tutorial outline is taken off the board before the retry is handed to GameMain, which does
  // the actual restart. Either step is skipped if its object does not exist.
  if (BoardManager::main) BoardManager::main->RemoveTutorialOutlineEffect();
  SoundSFX::Play(SFXIndex::ButtonClick);
  if (GameMain::main) GameMain::main->OnEventGameRetry();
}

}  // namespace zoble
