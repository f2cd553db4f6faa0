/*
 * Runs the daily wheel: one free spin a day, further spins for coins, and a popup that shows the
 * prize. A press on spin settles the payment and locks the controls, StartWheel turns the wheel
 * for a second, StopSpin draws the slot and turns the wheel to it, and ResultRoutine grants the
 * prize and unlocks the controls. The slot drawn in StopSpin is kept in
 * selectedRewardItemDataIndex for ResultRoutine. The reward popup displays what SetData hands it
 * and grants something itself only after a watched video.
 */
#include "ui/popups/shop/PopupDailySpinReward.h"

#include "data/PlayerDataManager.h"
#include "engine/Time.h"
#include "net/GameDataLoadManager.h"
#include "services/AdNetworkManager.h"
#include "ui/PopupManager.h"
#include "ui/SoundSFX.h"
#include "ui/UIManager.h"
#include "ui/popups/shop/PeriodEventData.h"

namespace zoble {

using namespace zoble::engine;
using Box = AppEventManager;

namespace {
// Must equal the sum of the weights in itemData. A larger value would give the surplus to the last
// slot, a smaller one would cut into the last slots.
constexpr int kWeightSum = 1000;
}

const std::array<dailySpinItemData, PopupDailySpinReward::MaxItem>& PopupDailySpinReward::itemData() {
  using I = ServerItemIndex;
  // Each row holds the item, its amount and its weight out of 1000: three coins have weight 400, a
  // chance of 40 percent, and fifty coins have weight 1. The row number is also the slot on the
  // wheel, 45 degrees apart, so reordering rows means rearranging the wheel.
  static const std::array<dailySpinItemData, MaxItem> table = {{{I::Coin, 50, 1},
                                                                {I::BoosterCandyPack, 1, 2},
                                                                {I::Coin, 10, 100},
                                                                {I::PreBoosterSimpleBomb, 1, 200},
                                                                {I::PreBoosterHBomb, 1, 200},
                                                                {I::BoosterHBomb, 1, 27},
                                                                {I::Coin, 3, 400},
                                                                {I::BoosterHammer, 1, 70}}};
  return table;
}

// Adds up the weights until the sum passes d. The sums run 1, 3, 103, 303, 503, 530, 930, 1000, so
// a draw of 0 gives slot 0, 1 or 2 gives slot 1, and 530 to 929 gives slot 6.
int PopupDailySpinReward::SlotForDraw(int d) {
  int sum = 0;
  for (int i = 0; i < MaxItem; ++i) {
    sum += itemData()[static_cast<size_t>(i)].prob;
    if (sum > d) return i;
  }
  // Reached only for a draw at or above the sum of the weights; it keeps the index inside the
  // table.
  return MaxItem - 1;
}

bool PopupDailySpinReward::FreeSpinAvailable() {
  using namespace std::chrono;
  auto* pd = PlayerDataManager::Instance();
  // Both times are local, so the free spin returns at the player's own midnight and not 24 hours
  // after the last one.
  return GameDataLoadManager::IsDifferentDay(
      duration_cast<seconds>(pd->lastRecvDailyBonusDateTime.time_since_epoch()).count(),
      duration_cast<seconds>(PlayerDataManager::LocalNow().time_since_epoch()).count());
}

void PopupDailySpinReward::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  rouletteBody = map.Map(rouletteBody);
  selectBar = map.Map(selectBar);
  for (auto& i : ImageRewardItems) i = map.Map(i);
  for (auto& t : TextRewardItemValues) t = map.Map(t);
  for (auto& o : ObjsSpinButton) o = map.Map(o);
  objCloseButton = map.Map(objCloseButton);
  TextRetryCoinCount = map.Map(TextRetryCoinCount);
  BGRectTransform = map.Map(BGRectTransform);
}

// Button 0 is the free spin and button 1 the paid one. While a free spin waits, the close button
// is hidden.
void PopupDailySpinReward::ShowIdleControls(bool freeSpin) {
  if (ObjsSpinButton.size() > 0 && ObjsSpinButton[0]) ObjsSpinButton[0]->SetActive(freeSpin);
  if (ObjsSpinButton.size() > 1 && ObjsSpinButton[1]) ObjsSpinButton[1]->SetActive(!freeSpin);
  if (objCloseButton) objCloseButton->SetActive(!freeSpin);
}

void PopupDailySpinReward::Start() {
  appEventPopupOpenTime = Time::realtimeSinceStartup();
  const bool free = FreeSpinAvailable();
  ShowIdleControls(free);
  appEventRewardCollectablePopupOpenTime = free;
  auto* ui = UIManager::Instance();
  for (int i = 0; i < MaxItem; ++i) {
    const auto& slot = itemData()[static_cast<size_t>(i)];
    // The size tests let a template with fewer than eight pictures or texts work; the extra slots
    // simply stay undrawn.
    if (static_cast<size_t>(i) < ImageRewardItems.size() && ImageRewardItems[static_cast<size_t>(i)])
      ImageRewardItems[static_cast<size_t>(i)]->sprite(ui->GetServerRewardItemTypeSprite(static_cast<int>(slot.rewardIndex)));
    if (static_cast<size_t>(i) < TextRewardItemValues.size() && TextRewardItemValues[static_cast<size_t>(i)])
      TextRewardItemValues[static_cast<size_t>(i)]->text("x " + std::to_string(slot.rewardCount));
  }
  if (TextRetryCoinCount) TextRetryCoinCount->text("x " + std::to_string(RetryCoinCount));
  DisableBackKey = false;
  Popup::Start();
}

void PopupDailySpinReward::Update() {
  if (!BGRectTransform) return;
  const bool wide = Screen::width() > Screen::height();
  BGRectTransform->offsetMin(Vector2(wide ? 0.f : -100.f, BGRectTransform->offsetMin().y));
  BGRectTransform->offsetMax(Vector2(wide ? 0.f : 100.f, BGRectTransform->offsetMax().y));
}

void PopupDailySpinReward::OnPressSpin() {
  if (!enableButton) return;
  auto* pd = PlayerDataManager::Instance();
  // Asked again at the press rather than taken from the button on show, so a popup left open past
  // midnight gives the free spin without charging coins.
  if (FreeSpinAvailable()) {
    spinByCoin = false;
  } else {
    spinByCoin = true;
    // Too few coins lead to the shop with nothing charged or locked, so the player can press again
    // afterwards. The two fields record for analytics where the shop was opened from.
    if (pd->Coin() < RetryCoinCount) {
      Box::m_TempBox.coinCategory = Box::CoinCategory::DailySpin;
      Box::m_TempBox.adAccessedBy = Box::AdAccessedBy::Coin_Store_Automatic_Popup;
      PopupManager::Instance()->OpenPopupShopCoin();
      return;
    }
    // Read before the charge, because the event reports the balance on both sides of it.
    const int before = pd->Coin();
    pd->DecreaseCoin(RetryCoinCount);
    AppEventManager::Instance()->SendAppEventCoinConsumed(RetryCoinCount, -1, before, pd->Coin(),
                                                          Box::CoinCategory::DailySpin, "", 0);
  }
  // From here until ResultRoutine the popup cannot be left or spun again, so the running spin
  // keeps its popup and one press pays for one spin.
  PopupManager::Instance()->DisableBackCloseEvent();
  DisableBackKey = true;
  if (objCloseButton) objCloseButton->SetActive(false);
  enableButton = false;
  StartWheel();
}

void PopupDailySpinReward::StartWheel() {
  // Stops tweens left from an earlier spin, which would otherwise turn the same objects against
  // the new ones.
  tweenBody.Kill();
  tweenSelectBar.Kill();
  if (rouletteBody) {
    rouletteBody->localEulerAngles(Vector3(0, 0, 0));
    Ref<PopupDailySpinReward> self(this);
    // 2880 degrees are eight full turns, so the wheel ends where it began and StopSpin can set it
    // to 0 without a visible jump.
    tweenBody = DOLocalRotate(rouletteBody, Vector3(0, 0, 2880), 1.f, RotateMode::FastBeyond360)
                    .SetEase(Ease::Linear)
                    .SetDelay(0.01f)
                    .OnComplete([self] {
                      // The weak reference covers a popup destroyed during the spin.
                      if (self) self->StopSpin();
                    });
  }
  if (selectBar) {
    selectBar->localEulerAngles(Vector3(0, 0, 0));
    // The pointer flicks 36 degrees and back. 64 loops of 1/64 second fill the same second as the
    // wheel, and the even number brings it back to 0.
    tweenSelectBar = DOLocalRotate(selectBar, Vector3(0, 0, -36), 1.f / 64.f, RotateMode::FastBeyond360)
                         .SetEase(Ease::Linear)
                         .SetLoops(64, LoopType::Yoyo)
                         .SetDelay(0.01f);
  }
  SoundSFX::Play("TM_Lobby_wheel_loop");
  // Without a wheel the draw still happens at once (and nothing is granted, as the template lacks it).
  if (!rouletteBody) StopSpin();
}

void PopupDailySpinReward::StopSpin() {
  // The prize is settled before the last turn begins; the animation only shows it.
  selectedRewardItemDataIndex = SlotForDraw(Random::Range(0, kWeightSum));
  if (!rouletteBody || !selectBar) {
    enableButton = true;
    ShowIdleControls(FreeSpinAvailable());
    return;
  }
  rouletteBody->localEulerAngles(Vector3(0, 0, 0));
  selectBar->localEulerAngles(Vector3(0, 0, 0));
  const int slot = selectedRewardItemDataIndex;
  Ref<PopupDailySpinReward> self(this);
  // Full turns plus 45 degrees for each slot: slot 3 stops at 135 degrees past them. The prize
  // follows half a second after this tween ends, in ResultRoutine.
  tweenBody = DOLocalRotate(rouletteBody, Vector3(0, 0, static_cast<float>(numOfRotation * 360 + 45 * slot)), duration,
                            RotateMode::FastBeyond360)
                  .SetEase(Ease::OutCirc)
                  .OnComplete([self] {
                    if (self) self->StartCoroutine(self->ResultRoutine());
                  });
  Sequence seq = DOTween::Sequence();
  // One flick for each slot that passes the pointer: eight in a full turn, plus those up to the
  // drawn slot.
  const int ticks = slot + 8 * numOfRotation;
  for (int i = 0; i < ticks; ++i)
    seq.Append(DOLocalRotate(selectBar, Vector3(0, 0, -36), 1.f / 16.f, RotateMode::FastBeyond360));
  // Brings the pointer back to rest after the last flick.
  seq.Append(DOLocalRotate(selectBar, Vector3(0, 0, 0), 1.f / 16.f, RotateMode::FastBeyond360));
  // Eases the sequence as a whole, so the flicks slow down with the wheel, which uses the same
  // curve.
  seq.SetEase(Ease::OutCirc);
  tweenSelectBar = seq;
  SoundSFX::Play("TM_Lobby_wheel_end");
}

Routine PopupDailySpinReward::ResultRoutine() {
  co_await WaitForSeconds(0.5f);
  appEventReceivedReward = true;
  DisableBackKey = false;
  const int slot = selectedRewardItemDataIndex;
  const auto& reward = itemData()[static_cast<size_t>(slot)];
  // The event counts slots from 1, the table from 0.
  AppEventManager::Instance()->SendAppEventDailySpinBonusCollected(Box::m_TempBox.AutoDailyRewardPopup, slot + 1,
                                                                   static_cast<int>(reward.rewardIndex),
                                                                   reward.rewardCount, spinByCoin);
  auto* pd = PlayerDataManager::Instance();
  // Granted before the popup opens, so the prize does not depend on the popup: if Open gives none,
  // the cast yields null and only the display is skipped.
  pd->RewardServerItem(reward.rewardIndex, reward.rewardCount,
                       static_cast<int>(Box::ItemEarnedBy::Daily_Spin_Bonus), -1, true);
  if (auto* popup = dynamic_cast<PopupRewardItems*>(PopupManager::Instance()->Open(
          PopupType::PopupRewardItems, true, nullptr, nullptr, nullptr, false, false, false, true)))
    popup->SetData(reward.rewardIndex, reward.rewardCount, OffersVideoDouble(slot));
  // Whenever the stored day is an earlier one, the result's time is stored: a spin, paid or free, whose
  // result comes after midnight counts as the new day's.
  if (FreeSpinAvailable()) pd->SetDailyBonusReceived();
  // The day's free spin is used by now, so the paid button and the close button come up.
  ShowIdleControls(false);
  enableButton = true;
}

void PopupDailySpinReward::OnEventClose() {
  Popup::OnEventClose();
  auto* pd = PlayerDataManager::Instance();
  // The two offers are tested independently, so one does not rule out the other.
  if (pd->PayCount == 0 && pd->CurrentLevelNo >= 50) PopupManager::Instance()->Open(PopupType::PopupStarterPack, true);
  PeriodEventData::CheckAndOpenPopup();
}

// ---- reward popup ---------------------------------------------------------------------------------

void PopupRewardItems::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  for (auto& o : items) o = map.Map(o);
  for (auto& i : ImageRewardItem) i = map.Map(i);
  for (auto& t : TextRewardValue) t = map.Map(t);
  gridRoot = map.Map(gridRoot);
  ObjButtonRewardVideoAD = map.Map(ObjButtonRewardVideoAD);
}

void PopupRewardItems::Fill(size_t k, ServerItemIndex item, int count) {
  if (k < rewardItemIndex.size()) rewardItemIndex[k] = item;
  if (k < RewardCount.size()) RewardCount[k] = count;
  if (k < ImageRewardItem.size() && ImageRewardItem[k])
    ImageRewardItem[k]->sprite(UIManager::Instance()->GetServerRewardItemTypeSprite(static_cast<int>(item)));
  if (k < TextRewardValue.size() && TextRewardValue[k]) TextRewardValue[k]->text("x " + std::to_string(count));
  // Holds the last item filled in, which is the one a watched video grants again.
  recvedRewardItemData = {item, count};
}

void PopupRewardItems::Grid(int n) {
  // Each item beyond the first moves the row 100 to the left: 0 for one, -100 for two, -200 for
  // three.
  if (gridRoot) gridRoot->anchoredPosition(Vector2(n >= 3 ? -200.f : n == 2 ? -100.f : 0.f, gridRoot->anchoredPosition().y));
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]) items[i]->SetActive(static_cast<int>(i) < n);
}

void PopupRewardItems::SetData(ServerItemIndex item, int count, bool video) {
  Grid(1);
  Fill(0, item, count);
  // Needs both the caller's offer and a loaded video, so the button does not lead to an ad that is
  // not there.
  if (ObjButtonRewardVideoAD) ObjButtonRewardVideoAD->SetActive(video && AdNetworkManager::Instance()->IsRewardVideoReady());
}

void PopupRewardItems::SetData(const std::vector<RewardItemData>& rewards) {
  // The popup has room for three; further rewards are not shown. Granting them is left to the
  // caller.
  const size_t n = std::min<size_t>(3, rewards.size());
  Grid(static_cast<int>(n));
  for (size_t k = 0; k < n; ++k) Fill(k, rewards[k].item_index, rewards[k].value);
}

void PopupRewardItems::Start() {
  Popup::Start();
  SoundSFX::Play(SFXIndex::DailyBonusGet);
  UIOverlayEffectManager::Instance()->ShowEffectRibbonFireworks();
  // Reads what SetData stored, so SetData has to come before Start. Only the first item is tested
  // for coins.
  if (!RewardCount.empty() && rewardItemIndex[0] == ServerItemIndex::Coin)
    UIManager::Instance()->ShowGetCoinEffect(transform(), 0, 100, nullptr, RewardCount[0]);
}

void PopupRewardItems::OnEventClose() {
  Popup::OnEventClose();
  UIManager::holdOnUpdateCoin = false;
}

void PopupRewardItems::OnPressDoubleRewardForWatchAD() {
  Ref<PopupRewardItems> self(this);
  // Copied by value, because the popup may be gone when the video ends; the reward is granted even
  // then.
  const RewardItemData reward = recvedRewardItemData;
  AdNetworkManager::Instance()->ShowRewardAVIAd([self, reward](bool watched) {
    // A video broken off changes nothing, and the popup stays open.
    if (!watched) return;
    AppEventManager::Instance()->SendAppEventAdCompleteSimple(Box::AdAccessedBy::DailySpin);
    // Grants the same amount once more: ten coins from the wheel become twenty in all.
    PlayerDataManager::Instance()->RewardServerItem(reward.item_index, reward.value,
                                                    static_cast<int>(Box::ItemEarnedBy::Daily_Bonus_Double_Watch_AD),
                                                    -1, false);
    // The qualified call passes over this class's OnEventClose, so holdOnUpdateCoin is not cleared
    // here; closing the popup opened next does that.
    if (self) self->Popup::OnEventClose();
    if (auto* popup = dynamic_cast<PopupRewardItems*>(PopupManager::Instance()->Open(
            PopupType::PopupRewardItems, false, nullptr, nullptr, nullptr, false, false, false, true)))
      popup->SetData(std::vector<RewardItemData>{reward});
  });
}

}  // namespace zoble
