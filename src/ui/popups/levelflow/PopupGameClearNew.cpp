/*
 * Presents a won level with a score count-up, a star reveal and one discounted pack, then reports
 * how the player left. Start fills the pack once from the player's step-package index.
 * SetPopupLevelSuccess is the entry point for a result and starts two coroutines that run side by
 * side, one for the score and one for the stars. The exits share AppEventManager::m_TempBox, whose
 * closed action is set to Close on entry and changed by OnEventOK before the event is sent.
 */
#include "ui/popups/levelflow/PopupGameClearNew.h"

#include "data/PlayerDataManager.h"
#include "engine/Input.h"
#include "engine/Sound.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "services/AdNetworkManager.h"
#include "services/IAPManager.h"
#include "ui/LocalizingStringManager.h"
#include "ui/TextKeys.h"
#include "ui/SoundSFX.h"
#include "ui/UIManager.h"
#include "ui/ingame/PanelLogic.h"
#include "play/GameMain.h"

namespace zoble {

using namespace zoble::engine;

namespace {
constexpr int kStepPackage1 = 16;  // IAPManager.StoreProductType StepPackage_1
}

// Members not passed through the map keep what the copy constructor gave them, so a new object
// reference needs its own line here.
void PopupGameClearNew::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  TextLevel = map.Map(TextLevel);
  TextScore = map.Map(TextScore);
  for (auto& s : ObjsStar) s = map.Map(s);
  PrefabGetStarEffect = map.Map(PrefabGetStarEffect);
  PrefabStarIdleEffect = map.Map(PrefabStarIdleEffect);
  packageBehavior = map.Map(packageBehavior);
  ObjButtonNextByAD = map.Map(ObjButtonNextByAD);
}

void PopupGameClearNew::Start() {
  Popup::Start();
  auto* pd = PlayerDataManager::Instance();
  // Without player data the first row of the table is offered.
  const int index = pd ? pd->StepPackageIndex : 0;
  if (packageBehavior) {
    const StepSaleRow& row = StepSaleRowFor(index);
    using I = ServerItemIndex;
    const std::string name = LocalizingStringManager::Instance()->GetLangValue(textkey::StepSaleName(std::clamp(index, 0, 4)));
    if (packageBehavior->TextName) LocalizingStringManager::Instance()->SetFont(packageBehavior->TextName.get());
    // The localized name wins; the table's own name is used when the lookup comes back empty.
    const ShopCoinPackageData data(name.empty() ? std::string(row.name) : name, row.coins, row.price,
                                   {{I::BoosterHammer, row.hammer}, {I::BoosterHBomb, row.hBomb},
                                    {I::BoosterVBomb, row.vBomb}, {I::BoosterCandyPack, row.candyPack}});
    // The five step packages have consecutive product numbers, so index 0 gives 16 and index 4
    // gives 20. The clamp matches the one in StepSaleRowFor, which keeps the product and the
    // displayed row in step.
    const int product = kStepPackage1 + std::clamp(index, 0, 4);
    packageBehavior->SetData(data, product, ItemsShopCoinPackage::CoinShopType::StepSalePackage,
                             AppEventManager::PurchaseTypeOfPopup::StepSalePackage);
    // A product the store cannot sell, unknown to it or not for sale now, leaves the row with a disabled
    // buy control.
    const StoreProduct* sold = IAPManager::Instance()->GetProduct(product);
    if ((!sold || !sold->availableToPurchase) && packageBehavior->ButtonPurchase)
      packageBehavior->ButtonPurchase->interactable(false);
  }
}

void PopupGameClearNew::OnEnable() {
  adCompletedStepReachedForGuestAds = 0;
  transform()->localScale(Vector3(1, 1, 1));
  Popup::OnEnable();
}

// The looping count sound is normally stopped by ScoreCountUp when it finishes; stopping it here
// covers a popup hidden before that.
void PopupGameClearNew::OnDisable() {
  for (auto& s : ObjsStar)
    if (s) s->SetActive(false);
  StopLoopSound();
}

void PopupGameClearNew::OnDestroy() { StopLoopSound(); }

void PopupGameClearNew::StopLoopSound() {
  if (GameClearLoopSound != 0) engine::Sound::StopEffect(GameClearLoopSound);
  // 0 stands for no loop playing, so the several callers can stop it repeatedly without touching a
  // sound that has since ended.
  GameClearLoopSound = 0;
}

void PopupGameClearNew::SetPopupLevelSuccess(int score, int levelId, int starCount) {
  // Close is the starting assumption; OnEventOK replaces it with Next when the player goes on.
  AppEventManager::m_TempBox.stageClearedPopupClosedAction = AppEventManager::StageClearPopupClosedAction::Close;
  adCompletedStepReached = 0;
  if (auto* ui = UIManager::Instance()) ui->HideCoinCurrentMenuLayer();
  nStartLevel = levelId;
  SetLevelCaption(TextLevel, levelId);
  if (TextScore) TextScore->text("");
  StartCoroutine(ScoreCountUp(score));
  // The handle is kept so that ReplayStars can stop a reveal that is still running.
  starRoutine_ = StartCoroutine(StarReveal(starCount, 0.5f));
}

Routine PopupGameClearNew::ScoreCountUp(int score) {
  // Ends an earlier loop first, because its id would be overwritten by the next line and could no
  // longer be stopped.
  StopLoopSound();
  GameClearLoopSound = SoundSFX::Play(SFXIndex::GameClearPopupScoreCountLoop, true).id;
  // The qualified name is needed: inside the class, plain ScoreCountUp means this coroutine and
  // hides the counter type of the same name.
  zoble::ScoreCountUp count(score);
  for (;;) {
    if (count.Step(Time::deltaTime())) {
      StopLoopSound();
      SoundSFX::Play(SFXIndex::GameClearPopupScoreCountEnd);
      co_return;
    }
    shownScore_ = count.Shown();
    if (TextScore) TextScore->text(Utils::GetCurrencyNumberString(shownScore_));
    co_await NextFrame{};
  }
}

// Works in two passes: an appearing effect for one star after another, then the plain stars with
// their idle effect. For three stars and a delay of 0.5 s the waits add up to 0.5 + 3 x 0.5 +
// 0.667 + 0.1, about 2.8 s.
Routine PopupGameClearNew::StarReveal(int n, float delay) {
  co_await WaitForSeconds(delay);
  for (auto& s : ObjsStar)
    if (s) s->SetActive(false);
  for (auto& e : objGetStarEffect)
    if (e) Destroy(e);
  // Sized by the star count and filled with nulls, so an effect can be stored at its star's index
  // even if an earlier star has none. A negative count gives an empty list.
  objGetStarEffect.assign(static_cast<size_t>(std::max(0, n)), nullptr);
  for (int i = 0; i < static_cast<int>(ObjsStar.size()); ++i) {
    // Stars not earned are skipped without the half-second wait, so fewer stars make a shorter
    // reveal.
    if (i >= n || !ObjsStar[i]) continue;
    ObjsStar[i]->SetActive(true);
    // The star's object must be active to carry the effect, but its own picture stays off until
    // the effect is removed below.
    if (auto* img = ObjsStar[i]->GetComponent<Image>()) img->enabled(false);
    if (PrefabGetStarEffect) {
      GameObject* fx = Instantiate(PrefabGetStarEffect.get(), ObjsStar[i]->transform());
      if (fx) {
        fx->SetActive(true);
        fx->transform()->localPosition(Vector3(0, 0, 0));
        objGetStarEffect[i] = fx;
      }
    }
    // The sound is picked by adding the star's position to GameClearPopupStar1, so the star sounds
    // must stay consecutive in SFXIndex.
    SoundSFX::PlayDelay(this, 0.25f, static_cast<SFXIndex>(static_cast<int>(SFXIndex::GameClearPopupStar1) + i));
    co_await WaitForSeconds(0.5f);
  }
  co_await WaitForSeconds(0.667f);
  for (int i = 0; i < n && i < static_cast<int>(ObjsStar.size()); ++i) {
    if (i < static_cast<int>(objGetStarEffect.size()) && objGetStarEffect[i]) Destroy(objGetStarEffect[i]);
    if (ObjsStar[i])
      if (auto* img = ObjsStar[i]->GetComponent<Image>()) img->enabled(true);
  }
  co_await WaitForSeconds(0.1f);
  // Hidden and shown again without a wait in between; the loop below turns the earned stars back
  // on and gives them fresh idle effects.
  for (auto& s : ObjsStar)
    if (s) s->SetActive(false);
  for (auto& e : objStarIdleEffect)
    if (e) Destroy(e);
  objStarIdleEffect.clear();
  for (int i = 0; i < n && i < static_cast<int>(ObjsStar.size()); ++i) {
    if (!ObjsStar[i]) continue;
    ObjsStar[i]->SetActive(true);
    if (PrefabStarIdleEffect) {
      GameObject* fx = Instantiate(PrefabStarIdleEffect.get(), ObjsStar[i]->transform());
      if (fx) {
        fx->SetActive(true);
        fx->transform()->localPosition(Vector3(0, 0, 0));
        objStarIdleEffect.emplace_back(fx);
      }
    }
  }
}

int PopupGameClearNew::StarsShown() const {
  int n = 0;
  for (auto& s : ObjsStar)
    if (s && s->activeSelf()) ++n;
  // During the first reveal the idle list is still empty, so stars that are already active count
  // as 0 until the second pass.
  return static_cast<int>(objStarIdleEffect.size()) > 0 ? n : 0;
}

void PopupGameClearNew::Update() {
  if (ObjButtonNextByAD) {
    const bool video = AdNetworkManager::Instance()->IsRewardVideoReady();
    // Readiness is polled every frame, but the object is switched only when the state changes.
    if (ObjButtonNextByAD->activeSelf() != video) ObjButtonNextByAD->SetActive(video);
  }
  if (Input::GetKeyDown(KeyCode::Y)) ReplayStars();
}

void PopupGameClearNew::ReplayStars() {
  // Two reveals at once would switch the same stars and effect lists against each other.
  if (starRoutine_) StopCoroutine(starRoutine_);
  starRoutine_ = StartCoroutine(StarReveal(3, 0.5f));
}

void PopupGameClearNew::OnEventOK() {
  Popup::OnEventOK();
  auto& box = AppEventManager::m_TempBox;
  // An Invite recorded earlier is kept; other values become Next. This has to happen before the
  // event below is sent.
  if (box.stageClearedPopupClosedAction != AppEventManager::StageClearPopupClosedAction::Invite)
    box.stageClearedPopupClosedAction = AppEventManager::StageClearPopupClosedAction::Next;
  AppEventManager::Instance()->SendAppEventPopupLevelCleared();
  if (auto* ui = UIManager::Instance()) ui->HideCoinCurrentMenuLayer();
  AdNetworkManager::Instance()->ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Clear, false);
}

void PopupGameClearNew::OnEventClose() {
  // None suppresses the event; otherwise the action recorded so far is reported before the popup
  // closes.
  if (AppEventManager::m_TempBox.stageClearedPopupClosedAction != AppEventManager::StageClearPopupClosedAction::None)
    AppEventManager::Instance()->SendAppEventPopupLevelCleared();
  Popup::OnEventClose();
  if (auto* ui = UIManager::Instance()) ui->HideCoinCurrentMenuLayer();
  AdNetworkManager::Instance()->ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Clear, false);
}

void PopupGameClearNew::OnPressNextByAD() {
  // The ad answers later, when the popup may be gone, so the callback holds a checked reference
  // instead of a bare this.
  Ref<PopupGameClearNew> self(this);
  AdNetworkManager::Instance()->ShowRewardAVIAd([self](bool watched) {
    if (!watched || !self) return;
    // Set before OnEventOK, so the flag is already in place when the flow moves on.
    GameMain::rewardMove3ByADStart = true;
    self->OnEventOK();
    const int coin = PlayerDataManager::Instance()->Coin();
    // The reward is three moves and no coins, so the same balance is sent as before and after.
    AppEventManager::Instance()->SendAppEventAdCompleted(coin, coin, AppEventManager::AdRewardType::StartMove3, 3,
                                                         AppEventManager::AdAccessedBy::Level_Result_Popup);
    AppEventManager::Instance()->SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Level_Result_Popup);
  });
}

void PopupGameClearNew::SendAppEventAdWatchingFunnel(int beforeLife, int step) {
  // The step is remembered as well as sent. It is cast straight to the enum, so callers must pass
  // one of its values.
  adCompletedStepReached = step;
  const int coin = PlayerDataManager::Instance()->Coin();
  AppEventManager::Instance()->SendAppEventAdWatchingFunnel(
      static_cast<AppEventManager::AdCompletedStepReached>(step), AppEventManager::FunnelSeconds(), beforeLife, coin,
      AppEventManager::AdRewardType::PlayWithItem, 1, AppEventManager::AdAccessedBy::Levelball_from_Lobby);
}

}  // namespace zoble
