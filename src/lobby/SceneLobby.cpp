#include "lobby/SceneLobby.h"

#include <algorithm>
#include <cmath>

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
  if (rowIndex >= 0)
    if (auto* row = Row(rowIndex + 1)) row->OnPressButton(true);
  LayoutRows();
  if (LevelBallScrollRect && LevelBallScrollRect->content) {
    LevelBallScrollRect->content->anchoredPosition(Vector2(0, EpisodeMap::ScrollYForRow(rowIndex)));
    LayoutRows();  // the rows around the current one, before the first frame shows them
  }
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

void SceneLobby::Start() {
  if (ObjNoAdsButton) ObjNoAdsButton->SetActive(false);
  SetLevelBallScrollView(false);
  // The scroll view moves its content in its own late step, after ours: follow it there too, so a row
  // coming into view is built in the frame it first shows.
  if (LevelBallScrollRect) {
    Ref<SceneLobby> self(this);
    LevelBallScrollRect->onValueChanged.AddListener([self](Vector2) {
      if (self) self->LayoutRows();
    });
  }
}

void SceneLobby::RemoveLevelBall() {
  // The first row is the template of the others: it is closed and kept rather than destroyed, so a
  // rebuild of a root that was kept still has rows to copy.
  auto destroy = [this](Ref<GameObject>& o) {
    if (!o) return;
    if (o == BaseEpisodeListItem) {
      if (auto* item = o->GetComponent<UIEpisodeItemList>()) item->ResetClosed();
    } else {
      DestroyObject(o);
    }
  };
  for (auto& o : listObj) destroy(o);
  for (auto& o : rowPool_) destroy(o);
  listObj.clear();
  rowPool_.clear();
  extras_.clear();
  rowCount_ = 0;
}

void SceneLobby::LoadLevelBallList() {
  RemoveLevelBall();
  GameObject* base = BaseEpisodeListItem;
  const int maxLevel = ServerDataTable::MAX_LEVEL;
  GameDataLoadManager::Instance()->LobbyLoadedLevelBallCount = maxLevel;
  if (!base) return;
  if (auto* item = base->GetComponent<UIEpisodeItemList>()) {
    if (item->baseSizeDelta.y > 0) rowPitch_ = item->baseSizeDelta.y;
  }
  if (!rowTemplate_) {
    // Copied while the first row is closed and never shown, so every row made later starts closed
    // whatever the first row does meanwhile.
    rowTemplate_ = Instantiate(base, base->transform()->parent());
    if (rowTemplate_) {
      rowTemplate_->name(base->name() + "Template");
      rowTemplate_->SetActive(false);
    }
  }
  const EpisodeMap map(maxLevel, PlayerDataManager::Instance()->CurrentLevelNo, false);
  rowCount_ = map.RowCount();
  // Row 1 is shown by the window below when it is near the view.
  base->SetActive(false);
  LayoutRows();
}

UIEpisodeItemList* SceneLobby::BuiltRow(int n) const {
  auto it = std::lower_bound(listObj.begin(), listObj.end(), n, [](const Ref<GameObject>& o, int v) {
    auto* item = o ? o->GetComponent<UIEpisodeItemList>() : nullptr;
    return item && item->EpisodeNo < v;
  });
  if (it == listObj.end() || !*it) return nullptr;
  auto* item = (*it)->GetComponent<UIEpisodeItemList>();
  return item && item->EpisodeNo == n ? item : nullptr;
}

UIEpisodeItemList* SceneLobby::Row(int n) {
  if (n < 1 || n > rowCount_) return nullptr;
  if (auto* built = BuiltRow(n)) return built;
  // Asked for a row that is not built (far from the view): build it where it belongs. It is closed, so
  // the places of the others stay; the next layout puts it away again unless it opened.
  UIEpisodeItemList* item = MakeRow(n);
  if (!item) return nullptr;
  auto it = std::lower_bound(listObj.begin(), listObj.end(), n, [](const Ref<GameObject>& o, int v) {
    auto* i = o ? o->GetComponent<UIEpisodeItemList>() : nullptr;
    return i && i->EpisodeNo < v;
  });
  listObj.insert(it, Ref<GameObject>(item->gameObject()));
  MeasureExtras();
  PlaceRow(item->gameObject(), n - 1);
  return item;
}

UIEpisodeItemList* SceneLobby::MakeRow(int n) {
  GameObject* row = nullptr;
  if (n == 1 && BaseEpisodeListItem) {
    row = BaseEpisodeListItem;
  } else if (!rowPool_.empty()) {
    row = rowPool_.back();
    rowPool_.pop_back();
  } else if (rowTemplate_) {
    Transform* content = LevelBallScrollRect && LevelBallScrollRect->content
                             ? LevelBallScrollRect->content.get()
                             : rowTemplate_->transform()->parent();
    row = Instantiate(rowTemplate_.get(), content);
  }
  if (!row) return nullptr;
  row->SetActive(true);
  auto* item = row->GetComponent<UIEpisodeItemList>();
  if (item) item->SetData(n);
  return item;
}

void SceneLobby::ReleaseRow(GameObject* row) {
  if (!row) return;
  if (auto* item = row->GetComponent<UIEpisodeItemList>()) item->SettleForPool();
  row->SetActive(false);
  // The first row stays the first row's object; every other one is handed out again.
  if (row != BaseEpisodeListItem.get()) rowPool_.emplace_back(row);
}

void SceneLobby::MeasureExtras() {
  extras_.clear();
  for (auto& o : listObj) {
    auto* item = o ? o->GetComponent<UIEpisodeItemList>() : nullptr;
    if (!item) continue;
    const float extra = item->Height() - rowPitch_;
    if (extra != 0.f) extras_.push_back({item->EpisodeNo, extra, false});  // rows below the row's index
  }
  if (QXCPBannerListItem && QXCPBannerListItem->activeSelf())
    if (auto* banner = dynamic_cast<RectTransform*>(QXCPBannerListItem->transform())) {
      // After the extra of the row above it, which lies above the banner.
      const ExtraHeight e{std::clamp(bannerRowIndex_, 0, rowCount_), banner->sizeDelta().y, true};
      auto at = std::upper_bound(extras_.begin(), extras_.end(), e, [](const ExtraHeight& a, const ExtraHeight& b) {
        return a.at < b.at || (a.at == b.at && a.banner < b.banner);
      });
      extras_.insert(at, e);
    }
}

float SceneLobby::RowTop(int rowIndex) const {
  float y = static_cast<float>(rowIndex) * rowPitch_;
  for (const auto& e : extras_) {
    if (e.at > rowIndex) break;
    y += e.height;
  }
  return y;
}

int SceneLobby::RowIndexAt(float y) const {
  if (rowCount_ <= 0) return -1;
  int k0 = 0;
  float y0 = 0;  // top of row k0
  auto plain = [&](float at) { return k0 + static_cast<int>(std::floor((at - y0) / rowPitch_)); };
  int k = -1;
  for (const auto& e : extras_) {
    const float extraTop = y0 + static_cast<float>(e.at - k0) * rowPitch_;
    if (y < extraTop) {
      k = plain(y);
      break;
    }
    if (y < extraTop + e.height) {
      k = e.banner ? e.at : e.at - 1;
      break;
    }
    k0 = e.at;
    y0 = extraTop + e.height;
  }
  if (k < 0) k = y < y0 ? k0 : plain(y);
  return std::clamp(k, 0, rowCount_ - 1);
}

float SceneLobby::ViewHeight() const {
  RectTransform* view = LevelBallScrollRect && LevelBallScrollRect->viewport ? LevelBallScrollRect->viewport.get()
                                                                              : RTLevelBallScrollPanel.get();
  const float h = view ? view->rect().height : 0.f;
  return h > 0 ? h : 1280.f;
}

void SceneLobby::PlaceRow(GameObject* row, int rowIndex) {
  if (auto* rt = dynamic_cast<RectTransform*>(row->transform())) {
    const Vector2 p(0, -RowTop(rowIndex));
    if (rt->anchoredPosition() != p) rt->anchoredPosition(p);
  }
}

void SceneLobby::LayoutRows() {
  MeasureExtras();
  if (rowCount_ > 0) {
    // Rows are made a pitch before they reach the view and put away only well past it, so a small
    // scroll back and forth neither makes nor puts away rows.
    const float top = LevelBallScrollRect && LevelBallScrollRect->content
                          ? LevelBallScrollRect->content->anchoredPosition().y
                          : 0.f;
    const float view = ViewHeight();
    const int first = RowIndexAt(top - rowPitch_);
    const int last = RowIndexAt(top + view + rowPitch_);
    const int keepFirst = RowIndexAt(top - view - 2 * rowPitch_);
    const int keepLast = RowIndexAt(top + 2 * view + 2 * rowPitch_);
    scratch_.clear();
    for (auto& o : listObj) {
      auto* item = o ? o->GetComponent<UIEpisodeItemList>() : nullptr;
      if (!item) continue;
      const int k = item->EpisodeNo - 1;
      if ((k < keepFirst || k > keepLast || k >= rowCount_) && item->ClosedAtRest())
        ReleaseRow(o);
      else
        scratch_.push_back(o);
    }
    listObj.clear();
    size_t i = 0;
    auto indexOf = [this](size_t j) { return scratch_[j]->GetComponent<UIEpisodeItemList>()->EpisodeNo - 1; };
    for (int k = first; k <= last; ++k) {
      while (i < scratch_.size() && indexOf(i) < k) listObj.push_back(scratch_[i++]);
      if (i < scratch_.size() && indexOf(i) == k) {
        listObj.push_back(scratch_[i++]);
        continue;
      }
      if (auto* item = MakeRow(k + 1)) listObj.emplace_back(item->gameObject());
    }
    while (i < scratch_.size()) listObj.push_back(scratch_[i++]);
    scratch_.clear();
    // Rows draw in row order, so the balls of a row that opens or closes pass under the row below it;
    // a row handed out again above the others comes last among the children and is moved back.
    int previous = -1;
    bool ordered = true;
    for (auto& o : listObj) {
      const int at = o->transform()->GetSiblingIndex();
      ordered = ordered && at > previous;
      previous = at;
    }
    if (!ordered)
      for (auto& o : listObj) o->transform()->SetAsLastSibling();
    for (auto& o : listObj) PlaceRow(o, o->GetComponent<UIEpisodeItemList>()->EpisodeNo - 1);
  }
  PlaceBannerAndSizeContent();
}

void SceneLobby::PlaceBannerAndSizeContent() {
  float extra = 0;
  for (const auto& e : extras_) extra += e.height;
  if (auto* banner = QXCPBannerListItem && QXCPBannerListItem->activeSelf()
                         ? dynamic_cast<RectTransform*>(QXCPBannerListItem->transform())
                         : nullptr) {
    const int at = std::clamp(bannerRowIndex_, 0, rowCount_);
    banner->anchoredPosition(Vector2(0, -(RowTop(at) - banner->sizeDelta().y)));
  }
  if (LevelBallScrollRect && LevelBallScrollRect->content) {
    RectTransform* c = LevelBallScrollRect->content;
    const Vector2 size(c->sizeDelta().x, static_cast<float>(rowCount_) * rowPitch_ + extra);
    if (c->sizeDelta() != size) c->sizeDelta(size);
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
  // The banner stands before the current level's row, or before the last row near the catalogue's end.
  if (current > ServerDataTable::MAX_LEVEL - 20)
    bannerRowIndex_ = std::max(0, rowCount_ - 1);
  else if (current > 20)
    bannerRowIndex_ = (current - 1) / 20;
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
