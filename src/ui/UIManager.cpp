/*
 * Ties the ad, login, store and attribution services to one modal cover, then spends each frame on
 * the back key, a coin button left locked and a cover left up too long. A pause stamps the time,
 * and the return compares it with now to decide whether to report a new session and reload the
 * data. The coin effect locks input, raises the coin layer and starts one routine per flying coin;
 * the flights share a static hold flag with the counter component, which shows no new balance
 * while it is set. The overlay manager counts running effects, so its layer stays up until the
 * last one ends.
 */
#include "ui/UIManager.h"

#include <cmath>

#include "engine/Log.h"
#include "foundation/Utils.h"
#include "engine/Time.h"
#include "net/NetworkManager.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "services/Attribution.h"
#include "services/FacebookManager.h"
#include "services/IAPManager.h"
#include "services/LocalPush.h"
#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"
#include "ui/MarketVersionChecker.h"
#include "ui/PopupCommon.h"
#include "ui/PopupManager.h"
#include "ui/PopupQXGoogleFamiliesPolicy.h"
#include "ui/SceneControlManager.h"
#include "ui/SoundSFX.h"
#include "ui/UITweenMath.h"

namespace zoble {

using namespace zoble::engine;

std::string UIManager::AdvertisingID;
bool UIManager::holdOnUpdateCoin = false;
bool UIManager::remoteNotificationOpened = false;

namespace {

// Attribution developer key: a setting, overridable for other builds.
constexpr const char* kDefaultAttributionKey = "ZbLq7Rk2Tn9Wm4Vx8Hc3Pd";

// A variable that is set but empty counts as unset, so the fallback is used for it too.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

// OnPopupShopCoin uses this to refuse a second shop while any of the three variants is the current
// popup.
bool IsCoinShop(PopupType t) {
  return t == PopupType::PopupShopCoin || t == PopupType::PopupCoinShop2 || t == PopupType::PopupCoinDoubleShop;
}

}  // namespace

std::string UIManager::StoreURL() { return MarketVersionChecker::StorePagePrefix() + DataHooks::Get().BundleName(); }

std::string UIManager::AttributionDevKey() { return EnvOr("ZOBLE_ATTRIBUTION_KEY", kDefaultAttributionKey); }

void UIManager::Awake() {
  MonoSingleton<UIManager>::Awake();
  appPauseLastTime = Clock::now();
  // The hooks below are stored in static members of other classes and may be called after this
  // object is gone, so each one that needs it tests the Ref first.
  Ref<UIManager> self(this);
  AdNetworkManager::showLoading = [self] {
    if (self) self->ShowLoading();
  };
  AdNetworkManager::hideLoading = [self] {
    if (self) self->HideLoading();
  };
  FacebookManager::showLoading = [self] {
    if (self) self->ShowLoading();
  };
  FacebookManager::hideLoading = [self] {
    if (self) self->HideLoading();
  };
  FacebookManager::openAlarm = [](const std::string& title, const std::string& text) {
    PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, title, text);
  };
  // The table check a login starts ends with the cover down, whatever it found.
  FacebookManager::checkTableVersion = [self] {
    // The load starts before the waiting routine, which watches the count of pending requests and
    // would otherwise have nothing to wait for.
    DataHooks::Get().StartLoadData();
    if (self) self->StartCoroutine(self->HideLoadingWhenSyncEnds());
  };
  IAPManager::Instance();  // the store starts when its manager is made
  AdNetworkManager::isLevelScene = [] { return SceneControlManager::Instance()->CurrentSceneType == SceneType::Game; };
  const std::string key = AttributionDevKey();
  // Key, user id and app id are all handed over before Start, so the service has them from the
  // beginning. The advertising id comes later through a callback, and AdvertisingID stays empty
  // until then.
  Attribution::SetDeveloperKey(key);
  Attribution::SetCustomerUserId(DataHooks::GetDeviceID());
  Attribution::SetAppId(DataHooks::Get().BundleName());
  Attribution::Start(key);
  Attribution::RequestAdvertisingId([](const std::string& id) { AdvertisingID = id; });
}

void UIManager::Start() { StartCoroutine(StartRoutine()); }

Routine UIManager::StartRoutine() {
  // Set before the first wait: OnApplicationPause ignores every pause until this is true.
  // Notifications, the version check and the ads follow a second later.
  IsInit = true;
  ShowDoubleShopCoinAlarm(DataHooks::EnabledDoubleShopCoin());
  co_await WaitForSeconds(1.f);
  LocalPush::Init_Notification();
  LocalPush::DeleteAllNotification();
  UpdateStoreVersionCheck();
  AdNetworkManager::Instance()->AdNetworkInit();
}

Routine UIManager::HideLoadingWhenSyncEnds() {
  // One frame passes before the first look at the count, which leaves a load that has just begun
  // time to queue its requests. A missing network manager counts as idle, so the cover cannot wait
  // on it.
  co_await NextFrame();
  WaitUntil idle([] {
    auto* net = NetworkManager::InstanceOrNull();
    return net == nullptr || net->PendingCount() == 0;
  });
  co_await idle;
  HideLoading();
}

void UIManager::Update() {
  HandleBackKey();

  // A shop closed without its close action (a scene switch closes every popup that way) must not
  // leave the "+" button locked.
  if (ButtonAddCoin && !ButtonAddCoin->interactable()) {
    auto* popups = PopupManager::Instance();
    if (!popups->IsOpendPopupObject(PopupType::PopupShopCoin) && !popups->IsOpendPopupObject(PopupType::PopupCoinShop2) &&
        !popups->IsOpendPopupObject(PopupType::PopupCoinDoubleShop))
      OffPopupShopCoin();
  }

  // A cover whose hide request was lost (a dropped request calls no completion) goes away on its own.
  if (IsModalLoading && Time::unscaledTime() - modalShownAt_ >= kModalLoadingMaxSeconds) {
    // A cover shown at 12.0 s gets here at 42.0 s, measured on the same unscaled clock that
    // ShowLoading stamped.
    Debug::LogWarning("modal loading cover hidden after its longest wait");
    HideLoading();
  }
}

// Offers the key to one taker at a time, from the top down: loading cover, age gate, current
// popup, then the scene. The first that applies ends the search, so one press never acts on two
// layers.
void UIManager::HandleBackKey() {
  if (!BackKeyReleasedThisFrame() || IsModalLoading) return;
  // The age gate lies over the popups and the scene and waits for an answer: the key is its own.
  if (Quorvane::QX::PopupQXGoogleFamiliesPolicy::IsShowing()) return;
  auto* popups = PopupManager::Instance();
  if (popups->CurrentPopupType != PopupType::PopupNone && popups->CurrentPopup) {
    if (!popups->CurrentPopup->DisableBackKey) {
      // A running total that grows only when a press leads to an action; a swallowed press leaves
      // it unchanged.
      ++backKeyActions;
      popups->CurrentPopup->OnEventClose();
    }
    // Also reached when the popup has disabled the key: the press is swallowed, so that the scene
    // below does not react to it.
    return;
  }
  auto* scenes = SceneControlManager::Instance();
  if (scenes->IsLoadingScene) return;
  if (scenes->CurrentSceneType == SceneType::Lobby) {
    ++backKeyActions;
    // The promotion's quit popup quits at once when it has nothing to show, so without a promotion the
    // plain quit popup asks first.
    const PopupType quit = PopupAppQuitCrossPromotion::HasPromotion() ? PopupType::PopupAppQuitCrossPromotion
                                                                      : PopupType::PopupAppQuit;
    popups->Open(quit, true, nullptr, nullptr, nullptr, false, false, false, false, false, true);
  } else if (scenes->CurrentSceneType == SceneType::Game && DataHooks::Get().HasLevel() &&
             !DataHooks::Get().LevelBlocksBackKey()) {
    ++backKeyActions;
    DataHooks::Get().OnPressButtonExit();
  }
}

void UIManager::OnApplicationPause(bool paused) {
  if (!IsInit) return;
  if (paused) {
    AppEventManager::m_TempBox.remotePushAs = AppEventManager::SessionStartedAs::Resumed;
    appPauseLastTime = WallClock::UtcNow();
    IsAppPause = true;
    LocalPush::DeleteAllNotification();
    // A game in the background may be ended by the system without a quit: what waits for a save goes now.
    DataHooks::Get().SaveStore();
    return;
  }
  // The flag makes sure a pause was recorded first; a resume without one has no time away to
  // measure.
  if (IsAppPause) OnReturn();
}

void UIManager::OnReturn() {
  auto& data = DataHooks::Get();
  data.SetSessionStartDateTimeString();
  const auto away = WallClock::UtcNow() - appPauseLastTime;
  // Minutes keep their fraction: with a session limit of 30, an absence of 29 min 30 s gives 29.5
  // and starts no new session.
  const double minutesAway = std::chrono::duration<double, std::ratio<60>>(away).count();
  if (minutesAway >= data.SessionTimeMinute()) {
    data.SetIsFirstSession(false);
    // The cast drops the remainder, so 119 minutes away are reported as 1 hour.
    const int hours = static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(away).count());
    AppEventManager::Instance()->SendAppEventPlayerSessionStart(hours, AppEventManager::SessionStartedAs::Resumed);
    AppEventManager::Instance()->SendAppEventPlayerADSource();
    data.SetSessionEndDateTimeString();
  }
  IsAppPause = false;
  data.RequestResume();
  LocalPush::DeleteAllNotification();
  if (away >= std::chrono::hours(24) || remoteNotificationOpened) {
    // Used up by this return even when the scene test below rules out a reload, so an old
    // notification cannot cause one later.
    remoteNotificationOpened = false;
    const SceneType scene = SceneControlManager::Instance()->CurrentSceneType;
    // A level still being played must not have its data reloaded under it. After 25 hours away, a
    // return to a running level changes nothing, while a return to one already won or lost
    // reloads.
    const bool levelDecided = scene == SceneType::Game && data.IsGameResultDecided();
    if ((scene != SceneType::Game && scene != SceneType::Title) || levelDecided) {
      refreshLobby = true;
      data.StartLoadData();
    }
  }
}

void UIManager::OnApplicationQuit() {
  // A pause has already cleared the notifications, so quitting from the background does not do it
  // again.
  if (!IsAppPause) LocalPush::DeleteAllNotification();
  DataHooks::Get().SetSessionEndDateTimeString();
  DataHooks::Get().SaveStore();
}

// Shows are not counted: a second call while the cover is up does not restart its time limit, and
// a single HideLoading ends it however many callers asked for it. The flag is set even without a
// cover object, so the back key is blocked either way.
void UIManager::ShowLoading() {
  if (IsModalLoading) return;
  IsModalLoading = true;
  modalShownAt_ = Time::unscaledTime();
  if (modalLoading) modalLoading->FadeIn();
}

void UIManager::HideLoading() {
  if (!IsModalLoading) return;
  IsModalLoading = false;
  if (modalLoading) modalLoading->FadeOut();
}

// Also brings back a layer that HideCoinCurrentMenuLayer switched off, so callers need no separate
// call to show it.
void UIManager::SetCoinCurrencyMenuLayer(bool isPopupOverLayer) {
  if (SceneControlManager::Instance()->OldSceneType == SceneType::MapTool) return;
  if (!CoinCurrencyCamera) return;
  GameObject* layer = CoinCurrencyCamera->gameObject();
  if (!layer->activeSelf()) layer->SetActive(true);
  CoinCurrencyCamera->sortingOrder(isPopupOverLayer ? 13 : 1);
}

void UIManager::HideCoinCurrentMenuLayer() {
  if (CoinCurrencyCamera) CoinCurrencyCamera->gameObject()->SetActive(false);
}

bool UIManager::IsCoinLayerShown() const { return CoinCurrencyCamera && CoinCurrencyCamera->gameObject()->activeSelf(); }

// Gives 0 without a canvas, a depth that SetCoinCurrencyMenuLayer never sets.
int UIManager::CoinLayerDepth() const { return CoinCurrencyCamera ? CoinCurrencyCamera->sortingOrder() : 0; }

void UIManager::OnPopupShopCoin(Button* addButton) {
  auto* popups = PopupManager::Instance();
  if (IsCoinShop(popups->CurrentPopupType)) return;
  SoundSFX::Play(SFXIndex::ButtonClick);
  // The shop needs both a verified connection and a ready store. This path leaves before the
  // button is stored, so the button stays usable for another try.
  if (DataHooks::Get().CurrentNetStatus() != NetStatus::NetVerified || !IAPManager::Instance()->IsStoreInitialized) {
    popups->Open(PopupType::PopupConnectionLost, true);
    return;
  }
  AppEventManager::m_TempBox.coinCategory = AppEventManager::CoinCategory::Null;
  AppEventManager::m_TempBox.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Popup;
  const PopupType type =
      DataHooks::EnabledDoubleShopCoin() ? PopupType::PopupCoinDoubleShop : PopupType::PopupShopCoin;
  Ref<UIManager> self(this);
  popups->Open(type, true, [self] {
    if (self) self->OffPopupShopCoin();
  });
  // Remembered so that OffPopupShopCoin can unlock it, called either by the close action above or
  // by Update once no shop is open.
  ButtonAddCoin = addButton;
  if (addButton) addButton->interactable(false);
}

void UIManager::OffPopupShopCoin() {
  if (ButtonAddCoin) ButtonAddCoin->interactable(true);
}

void UIManager::ShowGetCoinEffect(Transform* parentTransform, float offset_x, float offset_y,
                                  std::function<void()> callBack, int getCoin) {
  // With nothing gained the callback runs at once, inside this call, and input is never locked.
  if (getCoin == 0) {
    if (callBack) callBack();
    return;
  }
  StartCoroutine(GetCoinEffectRoutine(parentTransform, offset_x, offset_y, std::move(callBack), getCoin));
}

// Input stays off for about 0.817 + 0.2 per coin + 1 seconds; five flights make 2.817 s. The
// callback must not be counted on before that.
Routine UIManager::GetCoinEffectRoutine(Ref<Transform> parent, float x, float y, std::function<void()> callBack,
                                        int getCoin) {
  currentEventSystem = true;
  SetInputEnabled(false);
  SetCoinCurrencyMenuLayer(true);
  isWaitingToUpdateForEffect = true;

  const int coins = CoinGainFlightCount(getCoin);
  Ref<GameObject> burst = InstantiateTemplate(PrefabGetCoinEffect1);
  if (burst) {
    burst->transform()->SetParent(parent, false);
    burst->transform()->localPosition(Vector3(x, y, 0));
  }
  co_await WaitForSeconds(0.817f);
  // Starts are 0.2 s apart and a flight takes about a second, so several coins are in the air
  // together.
  for (int i = 0; i < coins; ++i) {
    StartCoroutine(CoinFlightRoutine(parent, x, y));
    co_await WaitForSeconds(0.2f);
  }
  if (burst) DestroyObject(burst);
  // The last flight began 0.2 s before this wait, so it lands about 0.2 s before input returns.
  // Its landing effect lasts 0.5 s and outlives this routine's work.
  co_await WaitForSeconds(1.f);

  if (currentEventSystem) SetInputEnabled(true);
  SetCoinCurrencyMenuLayer(false);
  isWaitingToUpdateForEffect = false;
  // Runs last, with input back on and the layer lowered, so whatever the callback does to either
  // of them is not undone here.
  if (callBack) callBack();
}

Routine UIManager::CoinFlightRoutine(Ref<Transform> parent, float x, float y) {
  Transform* button = nullptr;
  if (CoinCurrencyCamera)
    if (auto* b = CoinCurrencyCamera->GetComponentInChildren<Button>(true)) button = b->transform();
  Ref<GameObject> coin = InstantiateTemplate(PrefabGetCoinEffect2);
  if (coin) {
    coin->transform()->SetParent(parent, false);
    coin->transform()->localPosition(Vector3(x, y, 0));
    // Both layers draw the same logical canvas, so the coin keeps its place on screen when it moves
    // under the coin button.
    if (button) coin->transform()->SetParent(button, true);
  }
  SoundSFX::Play(SFXIndex::GetCoinStart);
  // Read after the move under the button, so that start and end are in the same local space.
  // Without a coin object the flight still keeps its time and sounds, starting from zero.
  const Vector3 start = coin ? coin->transform()->localPosition() : Vector3();
  const Vector3 end(-90, 4, 0);
  // Shares its x with the end point and lies 50 below the start: a start of (100, -300) gives
  // (-90, -350), so the path is a curve, not a straight line.
  const Vector3 control(-90, start.y - 50, 0);
  float elapsed = 0;
  // The test keeps the curve parameter below 1, so the coin is removed just short of the end
  // point, where the landing effect takes over.
  while (elapsed < 1.f) {
    if (coin) coin->transform()->localPosition(Utils::Bezier(elapsed, start, control, end));
    elapsed += Time::deltaTime();
    co_await NextFrame();
  }
  if (coin) DestroyObject(coin);
  SoundSFX::Play(SFXIndex::GetCoinEnd);
  Ref<GameObject> land = InstantiateTemplate(PrefabGetCoinEffect3);
  if (land && button) {
    land->transform()->SetParent(button, false);
    land->transform()->localPosition(Vector3(-90, 4, -2));
  }
  // The first coin to land releases the counter, which then jumps to the full balance in one step
  // while later coins are still flying.
  holdOnUpdateCoin = false;
  co_await WaitForSeconds(0.5f);
  if (land) DestroyObject(land);
}

// Ids count up from 1 and are not reused after a removal, so a stale id cannot remove someone
// else's listener, and 0 is never handed out.
int UIManager::AddCancelBoosterListener(std::function<void()> fn) {
  eventCancelBooster.emplace_back(++nextCancelId_, std::move(fn));
  return nextCancelId_;
}

void UIManager::RemoveCancelBoosterListener(int id) {
  std::erase_if(eventCancelBooster, [id](const auto& p) { return p.first == id; });
}

void UIManager::CancelBooster() {
  // Works on a copy because a listener may add or remove listeners while it runs, which would
  // upset a loop over the live list. One removed during the round is still called in it.
  auto copy = eventCancelBooster;
  for (auto& [id, fn] : copy)
    if (fn) fn();
}

void UIManager::ShowDoubleShopCoinAlarm(bool show) {
  if (ObjDoubleShopCoinAlarm) ObjDoubleShopCoinAlarm->SetActive(show);
}

std::string UIManager::GetServerRewardItemTypeSprite(int itemIndex) const {
  // Indexes count from 1: with four sprites, 1 to 4 map to slots 0 to 3, while 0 and 5 give an
  // empty name.
  if (itemIndex < 1 || itemIndex > static_cast<int>(SpriteRewardItemType.size())) return std::string();
  return SpriteRewardItemType[static_cast<size_t>(itemIndex - 1)];
}

void UIManager::DisableEventSystem() {
  currentEventSystem = true;
  SetInputEnabled(false);
}

void UIManager::EnableEventSystem() {
  // Does nothing until DisableEventSystem or the coin effect has set the flag.
  if (currentEventSystem) SetInputEnabled(true);
}

void UIManager::UpdateStoreVersionCheck() {
  if (auto& check = DataHooks::Get().StartStoreVersionCheck) check();
}

void UpdateCoin::Start() { text_ = GetComponent<Text>(); }

void UpdateCoin::LateUpdate() {
  // The balance is read afresh each frame, so no one has to announce a change; a held frame leaves
  // the last text standing.
  if (UIManager::holdOnUpdateCoin || !text_) return;
  text_->text(Utils::GetCurrencyNumberString(DataHooks::Coin()));
}

void UIOverlayEffectManager::Reset() {
  // Routines stop before the count is cleared, so none of them can later call EndEffect for an
  // effect that no longer counts.
  StopAllCoroutines();
  showObjCount = 0;
  if (layer) layer->SetActive(false);
}

void UIOverlayEffectManager::StartEffect() {
  ++showObjCount;
  if (layer) layer->SetActive(true);
}

void UIOverlayEffectManager::EndEffect() {
  // Tests for 1 before counting down: with two effects the first end only lowers the count to 1,
  // and the second hides the layer. An extra end at 0 changes nothing.
  if (showObjCount == 1 && layer) layer->SetActive(false);
  if (showObjCount > 0) --showObjCount;
}

void UIOverlayEffectManager::ShowEffectRibbonFireworks() {
  StartEffect();
  StartCoroutine(RibbonRoutine());
}

Routine UIOverlayEffectManager::RibbonRoutine() {
  Ref<GameObject> fx = InstantiateTemplate(PrefabEffectRibbonFireworks);
  if (fx && posParent) {
    fx->transform()->SetParent(posParent, false);
    fx->transform()->localPosition(Vector3(0, 0, 0));
  }
  co_await WaitForSeconds(3.2f);
  if (fx) DestroyObject(fx);
  // Balances the StartEffect made before this routine began, even if no effect object could be
  // created; otherwise the layer would stay up.
  EndEffect();
}

}  // namespace zoble
