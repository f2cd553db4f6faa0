#include "lobby/SceneLobby.h"

#include "net/GameDataLoadManager.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Sound.h"
#include "engine/Time.h"
#include "engine/ui/Controls.h"
#include "lobby/EpisodeMap.h"
#include "lobby/UIEpisodeItemList.h"
#include "services/AdNetworkManager.h"
#include "services/IAPManager.h"
#include "ui/popups/shop/PeriodEventData.h"
#include "ui/EngineGlue.h"
#include "data/GlobalSetting.h"
#include "ui/PellMain.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"

namespace zoble {

using namespace zoble::engine;

void SceneLobby::OnEnable() {
  SceneClass::OnEnable();
  Ref<SceneLobby> self(this);
  Pell_main::refreshLobbyIcon = [self] {
    if (self && SceneControlManager::Instance()->CurrentSceneType == SceneType::Lobby) self->RefreshCrossPromotionIcon();
  };
  RefreshCrossPromotionIcon();
}

void SceneLobby::Start() {
  if (ObjNoAdsButton) ObjNoAdsButton->SetActive(false);
  SetLevelBallScrollView(false);
}

void SceneLobby::OnSceneHideEnd() {
  if (auto* ui = UIManager::Instance()) ui->HideCoinCurrentMenuLayer();
}

void SceneLobby::SetLevelBallScrollView(bool fullScreen) {
  if (!RTLevelBallScrollPanel) return;
  Vector2 m = RTLevelBallScrollPanel->offsetMin();
  m.y = fullScreen ? 0.f : EpisodeMapLayout::ScrollBottomWithBanner;
  RTLevelBallScrollPanel->offsetMin(m);
}

Routine SceneLobby::OnSceneShow() {
  Application::targetFrameRate(GlobalSetting::FPS);
  if (auto* ui = UIManager::Instance()) ui->SetCoinCurrencyMenuLayer(false);
  if (playMusic)
    playMusic("Lobby");
  else
    engine::Sound::PlayMusic("Lobby");
  LoadLevelBallList();
  co_await NextFrame{};
  auto* pd = PlayerDataManager::Instance();
  const EpisodeMap map(ServerDataTable::MAX_LEVEL, pd->CurrentLevelNo, pd->AllLevelCleared);
  const int rowIndex = map.CurrentRowIndex();
  if (rowIndex >= 0 && rowIndex < static_cast<int>(listObj.size()) && listObj[rowIndex])
    if (auto* row = listObj[rowIndex]->GetComponent<UIEpisodeItemList>()) row->OnPressButton(true);
  LayoutRows();
  if (LevelBallScrollRect && LevelBallScrollRect->content)
    LevelBallScrollRect->content->anchoredPosition(Vector2(0, EpisodeMap::ScrollYForRow(rowIndex)));
  RefreshCrossPromotionIcon();
  pd->LoadLastDailyBonusDate();
  OpenArrivalPopup();
  if (!firstLobby) AdNetworkManager::Instance()->InitBanner();
  firstLobby = false;
}

void SceneLobby::OpenArrivalPopup() {
  auto* pd = PlayerDataManager::Instance();
  LobbyArrivalState s;
  s.firstLobby = firstLobby;
  using namespace std::chrono;
  s.lastSpinOnEarlierDay = GameDataLoadManager::IsDifferentDay(
      duration_cast<seconds>(pd->lastRecvDailyBonusDateTime.time_since_epoch()).count(),
      duration_cast<seconds>(PlayerDataManager::LocalNow().time_since_epoch()).count());
  s.calendarPackDue = PeriodEventData::GetCurrentPeriodEvent() == PeriodEvent::Christmas &&
                      !PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent::Christmas) &&
                      IAPManager::Instance()->GetProduct(
                          static_cast<int>(IAPManager::StoreProductType::PeriodEventChristmasPack)) != nullptr;
  s.payCount = pd->PayCount;
  s.currentLevelNo = pd->CurrentLevelNo;
  s.storeKnowsStarterPack = IAPManager::Instance()->GetProduct(static_cast<int>(IAPManager::StoreProductType::StarterPack)) != nullptr;
  auto* pm = PopupManager::Instance();
  switch (DecideLobbyArrivalPopup(s)) {
    case LobbyArrivalPopup::DailySpin:
      AppEventManager::m_TempBox.AutoDailyRewardPopup = true;
      pm->Open(PopupType::PopupEventDailySpinReward);
      break;
    case LobbyArrivalPopup::CalendarPack: pm->Open(PopupType::PopupPeriodEventChristmasPack); break;
    case LobbyArrivalPopup::StarterPack: pm->Open(PopupType::PopupStarterPack); break;
    case LobbyArrivalPopup::None: break;
  }
}

void SceneLobby::RemoveLevelBall() {
  // The first row is the template of the others: it is closed and kept rather than destroyed, so a
  // rebuild of a root that was kept still has rows to copy.
  for (auto& o : listObj) {
    if (!o) continue;
    if (o == BaseEpisodeListItem) {
      if (auto* item = o->GetComponent<UIEpisodeItemList>()) item->ResetClosed();
    } else {
      DestroyObject(o);
    }
  }
  listObj.clear();
}

void SceneLobby::LoadLevelBallList() {
  RemoveLevelBall();
  GameObject* base = BaseEpisodeListItem;
  const int maxLevel = ServerDataTable::MAX_LEVEL;
  GameDataLoadManager::Instance()->LobbyLoadedLevelBallCount = maxLevel;
  if (!base) return;
  Transform* content = LevelBallScrollRect && LevelBallScrollRect->content ? LevelBallScrollRect->content.get()
                                                                           : base->transform()->parent();
  const EpisodeMap map(maxLevel, PlayerDataManager::Instance()->CurrentLevelNo, false);
  for (int n = 1; n <= map.RowCount(); ++n) {
    GameObject* row = n == 1 ? base : Instantiate(base, content);
    if (!row) continue;
    row->SetActive(true);
    listObj.emplace_back(row);
    if (auto* item = row->GetComponent<UIEpisodeItemList>()) item->SetData(n);
  }
  LayoutRows();
}

UIEpisodeItemList* SceneLobby::Row(int n) const {
  if (n < 1 || n > static_cast<int>(listObj.size()) || !listObj[n - 1]) return nullptr;
  return listObj[n - 1]->GetComponent<UIEpisodeItemList>();
}

void SceneLobby::LayoutRows() {
  float y = 0;
  // The promotion's banner row takes its place among the rows by its sibling position.
  auto* banner = QXCPBannerListItem && QXCPBannerListItem->activeSelf()
                     ? dynamic_cast<RectTransform*>(QXCPBannerListItem->transform())
                     : nullptr;
  auto placeBanner = [&] {
    banner->anchoredPosition(Vector2(0, -y));
    y += banner->sizeDelta().y;
    banner = nullptr;
  };
  for (auto& o : listObj) {
    if (!o) continue;
    auto* item = o->GetComponent<UIEpisodeItemList>();
    auto* rt = dynamic_cast<RectTransform*>(o->transform());
    if (!item || !rt) continue;
    if (banner && banner->parent() == rt->parent() && banner->GetSiblingIndex() < rt->GetSiblingIndex()) placeBanner();
    rt->anchoredPosition(Vector2(0, -y));
    y += item->Height();
  }
  if (banner) placeBanner();
  if (LevelBallScrollRect && LevelBallScrollRect->content) {
    RectTransform* c = LevelBallScrollRect->content;
    c->sizeDelta(Vector2(c->sizeDelta().x, y));
  }
}

void SceneLobby::LateUpdate() { LayoutRows(); }

void SceneLobby::RefreshCrossPromotionIcon() {
  // The older cross-promotion client never makes its request in this game, so the button stays hidden.
  if (!ImageQuorvaneCrossPromotionButtonIcon || !ImageQuorvaneCrossPromotionButtonIcon->transform()->parent()) return;
  Pell_main* older = Pell_main::instance();
  const bool show =
      ServerDataTable::Instance()->EnableQuorvaneCrossPromotion && older->isCrossPromotionSuceess && older->Pell_SmallIcon;
  if (show) ImageQuorvaneCrossPromotionButtonIcon->texture = older->Pell_SmallIcon;
  ImageQuorvaneCrossPromotionButtonIcon->transform()->parent()->gameObject()->SetActive(show);
}

void SceneLobby::CompletedQXCrossProtmotion() {
  if (!QXCPBannerListItem) return;
  const int current = PlayerDataManager::Instance()->CurrentLevelNo;
  Transform* t = QXCPBannerListItem->transform();
  if (!t->parent()) return;
  if (current > ServerDataTable::MAX_LEVEL - 20)
    t->SetSiblingIndex(t->parent()->childCount() - 2);
  else if (current > 20)
    t->SetSiblingIndex((current - 1) / 20);
  LayoutRows();
  // A banner that came in above the rows in view pushes them down: move the view with them, so the
  // current row stays where the player sees it.
  auto* rt = dynamic_cast<RectTransform*>(t);
  if (rt && LevelBallScrollRect && LevelBallScrollRect->content) {
    RectTransform* c = LevelBallScrollRect->content;
    const float top = -rt->anchoredPosition().y;
    if (top < c->anchoredPosition().y)
      c->anchoredPosition(Vector2(c->anchoredPosition().x, c->anchoredPosition().y + rt->sizeDelta().y));
  }
}

void SceneLobby::OnPressDailySpin() {
  AppEventManager::m_TempBox.AutoDailyRewardPopup = false;
  PopupManager::Instance()->Open(PopupType::PopupEventDailySpinReward);
}
void SceneLobby::OnPressQuorvanePromotion() { PopupManager::Instance()->Open(PopupType::PopupQuorvaneCrossPromotion); }

void SceneLobby::OnPressEpisodeListItem(GameObject* obj) {
  int n = 0;
  if (obj) ParseLevelBallName(obj->name(), n);
}

void SceneLobby::OnPurchaseSuccessNoAds() {
  if (auto* ui = UIManager::Instance()) ui->HideLoading();
  if (ObjNoAdsButton) ObjNoAdsButton->SetActive(false);
  SetLevelBallScrollView(true);
  AdNetworkManager::Instance()->SetNoAds();
  AdNetworkManager::Instance()->DestoryBanner();
}

void SceneLobby::OnPurchaseFailedNoAds() {
  if (auto* ui = UIManager::Instance()) ui->HideLoading();
}

}  // namespace zoble
