/*
 * Runs a three-box lucky draw in which opening a box charges for it if needed, picks a weighted
 * reward, shows it and credits it to the player. Start sums the weights and hides the prices, the
 * prize template and the close button. OnOpenRewardBox checks and charges, then hands over to the
 * Draw coroutine. The two share remainRewardBoxCount, which decides whether a box is free, and
 * isAnimate, which blocks another opening while a draw is under way.
 */
#include "ui/popups/levelflow/PopupBonusLevelClearReward.h"

#include <string>

#include "data/PlayerDataManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "services/AppEventManager.h"
#include "ui/PopupManager.h"
#include "ui/SoundSFX.h"
#include "ui/UIManager.h"

namespace zoble {

using namespace zoble::engine;

// The weights are relative, and Start adds them up, so a row can change without touching other
// code. With a total of 1000, a weight of 635 means 63.5 percent.
std::vector<RewardBoxProbData> PopupBonusLevelClearReward::DefaultTable() {
  using I = ServerItemIndex;
  return {{I::Coin, 2, 635},
          {I::Coin, 3, 200},
          {I::Coin, 5, 30},
          {I::Coin, 10, 1},
          {I::Coin, 20, 1},
          {I::BoosterHammer, 1, 8},
          {I::BoosterVBomb, 1, 2},
          {I::BoosterHBomb, 1, 2},
          {I::BoosterCandyPack, 1, 1},
          {I::PreBoosterPlusMove, 1, 40},
          {I::PreBoosterHBomb, 1, 40},
          {I::PreBoosterSimpleBomb, 1, 40}};
}

int PopupBonusLevelClearReward::RowOfDraw(const std::vector<RewardBoxProbData>& table, int d) {
  int sum = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    sum += table[i].prob;
    // With the default table, d = 634 stays on row 0 because 635 > 634, while d = 635 moves on to
    // row 1, whose running sum is 835. A row of weight 0 cannot be hit this way.
    if (sum > d) return static_cast<int>(i);
  }
  // A draw at or above the sum falls back to the last row; -1 tells Draw that there is nothing to
  // give.
  return table.empty() ? -1 : static_cast<int>(table.size()) - 1;
}

// The copy constructor copies the references as they are, so a new reference member has to be
// passed through the map here as well.
void PopupBonusLevelClearReward::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  for (auto& o : ObjRewardBoxOpenAnimation) o = map.Map(o);
  for (auto& t : TextPriceCoin) t = map.Map(t);
  ObjCloseButton = map.Map(ObjCloseButton);
  ObjBaseRewardItem = map.Map(ObjBaseRewardItem);
}

void PopupBonusLevelClearReward::Start() {
  Popup::Start();
  totalDiceValue = 0;
  for (const auto& r : listProbTable) totalDiceValue += r.prob;
  for (auto& t : TextPriceCoin)
    if (t) {
      t->text(std::to_string(PRICE_COIN_FOR_OPEN));
      // The badge is the label's parent, so hiding it takes the price away together with its
      // background. The first box is free, so no price shows yet.
      if (Transform* badge = t->transform()->parent()) badge->gameObject()->SetActive(false);
    }
  if (ObjBaseRewardItem) ObjBaseRewardItem->SetActive(false);
  // Draw turns the button on after a reward has been shown, so the popup opens without it.
  if (ObjCloseButton) ObjCloseButton->SetActive(false);
  for (auto& a : ObjRewardBoxOpenAnimation)
    if (a) a->SetActive(false);
}

void PopupBonusLevelClearReward::OnOpenRewardBox(GameObject* box) {
  if (isAnimate || !box) return;
  auto* pd = PlayerDataManager::Instance();
  if (!pd) return;
  const int before = pd->Coin();
  // The count drops by one per opened box, so 3 means that none has been opened yet.
  const bool first = remainRewardBoxCount >= 3;
  bool byCoin = false;
  if (!first) {
    // Too few coins leads to the coin shop, with the box still closed and the count unchanged.
    if (pd->Coin() < PRICE_COIN_FOR_OPEN) {
      PopupManager::Instance()->OpenPopupShopCoin();
      return;
    }
    pd->DecreaseCoin(PRICE_COIN_FOR_OPEN);
    AppEventManager::Instance()->SendAppEventCoinConsumed(PRICE_COIN_FOR_OPEN, MapData::main ? MapData::main->gid : 0,
                                                          before, pd->Coin(), AppEventManager::CoinCategory::BonusBox,
                                                          "", 0);
    byCoin = true;
  }
  int index = -1;
  try {
    // The box object's name holds its index, 0 to 2, which selects both the price label and the
    // opening animation.
    index = std::stoi(box->name());
  } catch (...) {
    return;
  }
  if (index < 0 || index >= 3) return;
  if (TextPriceCoin[static_cast<size_t>(index)])
    if (Transform* badge = TextPriceCoin[static_cast<size_t>(index)]->transform()->parent())
      badge->gameObject()->SetActive(false);
  box->name("blank");
  box->SetActive(false);
  if (auto& anim = ObjRewardBoxOpenAnimation[static_cast<size_t>(index)]) anim->SetActive(true);
  if (first)
    if (auto* ui = UIManager::Instance()) ui->SetCoinCurrencyMenuLayer(true);
  --remainRewardBoxCount;
  // Each label stays with its own box: the opened box's entry is emptied, not removed, so the others
  // keep their index.
  TextPriceCoin[static_cast<size_t>(index)].reset();
  // The free opening is used up, so the boxes still closed now show their price.
  for (auto& t : TextPriceCoin)
    if (t)
      if (Transform* badge = t->transform()->parent()) badge->gameObject()->SetActive(true);
  StartCoroutine(Draw(index, byCoin, before));
}

Routine PopupBonusLevelClearReward::Draw(int index, bool byCoin, int coinsBefore) {
  isAnimate = true;
  const int d = totalDiceValue > 0 ? Random::Range(0, totalDiceValue) : 0;
  const int row = RowOfDraw(listProbTable, d);
  if (row < 0) {
    isAnimate = false;
    co_return;
  }
  // A copy, so the reward stays fixed across the waits below whatever happens to the table.
  const RewardBoxProbData reward = listProbTable[static_cast<size_t>(row)];
  const int gid = MapData::main ? MapData::main->gid : 0;
  // The count has already been lowered, so this gives 1 for the first box, 2 for the second and 3
  // for the third.
  AppEventManager::Instance()->SendAppEventRandomBoxResult(3 - remainRewardBoxCount, gid, byCoin, coinsBefore,
                                                           static_cast<int>(reward.item_index), reward.value);
  SoundSFX::Play(SFXIndex::SpecificLevelBonus);
  co_await WaitForSeconds(1.7f);
  GameObject* anim = ObjRewardBoxOpenAnimation[static_cast<size_t>(index)];
  if (ObjBaseRewardItem && anim) {
    GameObject* item = Instantiate(ObjBaseRewardItem.get(), anim->transform()->parent());
    if (item) {
      // The prize takes over the animation's place in the sibling order and its position, so it
      // appears where the box was.
      item->transform()->SetSiblingIndex(anim->transform()->GetSiblingIndex());
      item->transform()->localPosition(anim->transform()->localPosition());
      item->SetActive(true);
      if (Transform* c0 = item->transform()->GetChild(0))
        if (auto* img = c0->gameObject()->GetComponent<Image>())
          if (auto* ui = UIManager::Instance()) img->sprite(ui->GetServerRewardItemTypeSprite(static_cast<int>(reward.item_index)));
      if (Transform* c2 = item->transform()->GetChild(2))
        if (auto* text = c2->gameObject()->GetComponent<Text>())
          text->text(PlayerDataManager::GetRewardCountValue(reward.item_index, reward.value));
      // The template's own scale is the resting size; the copy starts at 2.4 and bounces down to
      // it.
      const Vector3 to = ObjBaseRewardItem->transform()->localScale();
      item->transform()->localScale(Vector3(2.4f, 2.4f, 2.4f));
      DOScale(item->transform(), to, 0.6f).SetEase(Ease::OutBounce);
    }
  }
  // Outside the display block above, so the reward is credited even when the prize object could
  // not be built.
  if (auto* pd = PlayerDataManager::Instance())
    pd->RewardServerItem(reward.item_index, reward.value, static_cast<int>(AppEventManager::ItemEarnedBy::BonusBox), 0,
                         false);
  // Released before the last wait, so the next box can be opened while this animation is still
  // fading out of use.
  isAnimate = false;
  co_await WaitForSeconds(0.4f);
  if (anim) anim->SetActive(false);
  if (ObjCloseButton) ObjCloseButton->SetActive(true);
}

void PopupBonusLevelClearReward::OnEventClose() {
  SoundSFX::Play(SFXIndex::PopupHideAfterClick);
  // Copied before Close, so that running it does not depend on this popup still existing.
  Action action = eventClose;
  PopupManager::Instance()->Close();
  if (auto* ui = UIManager::Instance()) ui->SetCoinCurrencyMenuLayer(false);
  if (action) action();
}

}  // namespace zoble
