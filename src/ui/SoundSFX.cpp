/*
 * Turns sound-effect indexes into clip names and hands them to the engine's playback calls. The
 * Play variants and PlayCap look the index up through ClipName and return an empty handle when it
 * has no clip. The two delayed calls wait in a coroutine of the given owner and then go through
 * the same functions, so they share that lookup. The lookup table is built once on first use and
 * does not change afterwards.
 */
#include "ui/SoundSFX.h"

#include <map>
#include <utility>

namespace zoble {

namespace {

// Generated once from the clip list; order matters only for repeated values (none repeat).
constexpr std::pair<SFXIndex, const char*> kClipTable[] = {
    {SFXIndex::Combo_1, "TM_ingame_sfx_combo_01"},
    {SFXIndex::Combo_2, "TM_ingame_sfx_combo_02"},
    {SFXIndex::Combo_3, "TM_ingame_sfx_combo_03"},
    {SFXIndex::Combo_4, "TM_ingame_sfx_combo_04"},
    {SFXIndex::Combo_5, "TM_ingame_sfx_combo_05"},
    {SFXIndex::Combo_6, "TM_ingame_sfx_combo_06"},
    {SFXIndex::Combo_7, "TM_ingame_sfx_combo_07"},
    {SFXIndex::Combo_8, "TM_ingame_sfx_combo_08"},
    {SFXIndex::Combo_9, "TM_ingame_sfx_combo_09"},
    {SFXIndex::Combo_10, "TM_ingame_sfx_combo_10"},
    {SFXIndex::Shuffle, "TM_ingame_sfx_shuffle"},
    {SFXIndex::SlidePopupShow, "TM_ingame_sfx_slide_in"},
    {SFXIndex::SlidePopupHide, "TM_ingame_sfx_slide_out"},
    {SFXIndex::ZoomPopupShow, "TM_ingame_sfx_zoom_in"},
    {SFXIndex::ZoomPopupHide, "TM_ingame_sfx_zoom_out"},
    {SFXIndex::GameClearPopupStar1, "TM_ingame_sfx_Star_1"},
    {SFXIndex::GameClearPopupStar2, "TM_ingame_sfx_Star_2"},
    {SFXIndex::GameClearPopupStar3, "TM_ingame_sfx_Star_3"},
    {SFXIndex::GameClearPopupScoreCountEnd, "TM_ingame_sfx_count_end"},
    {SFXIndex::GameClearPopupScoreCountLoop, "TM_ingame_sfx_count_loop"},
    {SFXIndex::SweetFestivalFireworks, "TM_ingame_sfx_SF"},
    {SFXIndex::GameItemButtonClickHammer, "TM_ingame_item_mh"},
    {SFXIndex::GameItemButtonClickCandyBomb, "TM_ingame_item_cb"},
    {SFXIndex::GameItemUseHammer, "TM_ingame_item_hammer"},
    {SFXIndex::GameItemUseCandyBomb, "TM_ingame_item_cb_used"},
    {SFXIndex::ClickBlock, "TM_ingame_sfx_click"},
    {SFXIndex::BlockSwap, "TM_ingame_sfx_move"},
    {SFXIndex::ButtonClick, "TM_lobby_sfx_click"},
    {SFXIndex::PopupHideAfterClick, "TM_lobby_sfx_popup_close"},
    {SFXIndex::BuyBooster, "TM_ingame_buy_item"},
    {SFXIndex::IncreaseBooster, "TM_ingame_sfx_5move_Fin"},
    {SFXIndex::PopupOpenEffectHigh, "TM_lobby_sfx_popup_high"},
    {SFXIndex::PopupOpenEffectMid, "TM_lobby_sfx_popup_mid"},
    {SFXIndex::PopupOpenEffectLow, "TM_lobby_sfx_popup_low"},
    {SFXIndex::PopupOpenEffectSlide, "TM_lobby_sfx_popup_slide"},
    {SFXIndex::DailyBonusGet, "TM_Lobby_sfx_dailybonus_get"},
    {SFXIndex::Fusion, "TM_ingame_sfx_fusion"},
    {SFXIndex::BlockRemove, "TM_ingame_sfx_block_clear"},
    {SFXIndex::RainbowBombDamagedBlock, "TM_ingame_sfx_15_boom"},
    {SFXIndex::RainbowBombThrowEffect, "TM_ingame_sfx_15_firework"},
    {SFXIndex::BlockDrop, "TM_ingame_sfx_block_move"},
    {SFXIndex::BlockMismatch, "TM_ingame_sfx_block_missmatch"},
    {SFXIndex::HVBombRemoveRand1of2, "TM_ingame_sfx_14_1"},
    {SFXIndex::HVBombRemoveRand2of2, "TM_ingame_sfx_14_2"},
    {SFXIndex::CandyBombCandyBombMixRollingEnd, "TM_ingame_sfx_2222_end"},
    {SFXIndex::CandyBombCandyBombMixRollingLoop, "TM_ingame_sfx_2222_loop"},
    {SFXIndex::SimpleBombRemove, "TM_ingame_sfx_33"},
    {SFXIndex::SimpleSimpleBombMix, "TM_ingame_sfx_3333"},
    {SFXIndex::HVBombSimpleBombMix, "TM_ingame_sfx_4133"},
    {SFXIndex::HVBombMix, "TM_ingame_sfx_4141"},
    {SFXIndex::RainbowRainbowBombMix, "TM_ingame_sfx_5151"},
    {SFXIndex::CandyBombStart, "TM_ingame_sfx_22_start"},
    {SFXIndex::CandyBombRemove, "TM_ingame_sfx_22_end"},
    {SFXIndex::CandyBombRollingLoop, "TM_ingame_sfx_22_loop"},
    {SFXIndex::RainbowBombEnd, "TM_ingame_sfx_15_end"},
    {SFXIndex::RainbowBombLoop, "TM_ingame_sfx_15_loop"},
    {SFXIndex::RainbowBombStart, "TM_ingame_sfx_15_start"},
    {SFXIndex::Collect, "TM_ingame_sfx_collect"},
    {SFXIndex::CollectFly, "TM_ingame_obj_mission_fly"},
    {SFXIndex::CollectGet, "TM_ingame_obj_mission_get"},
    {SFXIndex::RescueBlockRemove, "TM_ingame_obj_ginger_S"},
    {SFXIndex::GingerManRemove, "TM_ingame_obj_ginger_L"},
    {SFXIndex::ChocolateJailRemove, "TM_ingame_obj_chocolet"},
    {SFXIndex::CrackerRemove, "TM_ingame_obj_cracker"},
    {SFXIndex::JellyMake, "TM_ingame_obj_jelly"},
    {SFXIndex::DigBlock, "TM_ingame_obj_diggingblock_s"},
    {SFXIndex::DigLastBlock, "TM_ingame_obj_diggingblock"},
    {SFXIndex::Dig5Move, "TM_ingame_sfx_5move"},
    {SFXIndex::DigLine, "TM_ingame_sfx_exblock"},
    {SFXIndex::SweetFestivalStart, "TM_ingame_bgm_SF"},
    {SFXIndex::SweetFestivalLoop, "TM_ingame_bgm_SF_loop"},
    {SFXIndex::SweetFestivalEnd, "TM_ingame_bgm_SF_end"},
    {SFXIndex::GameStartGoalTargetNormal, "TM_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetTansymoor, "TM_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetBringDown, "TM_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetGingerman, "TM_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetVS, "TM_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetBonus, "TM_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetJelly, "TM_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetDigging, "TM_ingame_bgm_mode_FE"},
    {SFXIndex::GameFailPopup, "TM_ingame_bgm_gameover"},
    {SFXIndex::GetCoinStart, "TM_ingame_buy_coin_start"},
    {SFXIndex::GetCoinEnd, "TM_ingame_buy_coin_end"},
    {SFXIndex::SpecificLevelBonus, "TM_Lobby_sfx_goalbox"},
    {SFXIndex::MakeDailyRewardBuffItem, "TM_ingame_daily_block"},
    {SFXIndex::BoosterRocket, "TM_ingame_item_rocket_used"},
};
// The function-local static is built on the first call, exactly once even with several threads,
// and lives until the program ends. ClipName relies on this when it hands out pointers to the
// stored strings.
const std::map<int, std::string>& ClipTable() {
  static const std::map<int, std::string> table = [] {
    std::map<int, std::string> t;
    // emplace leaves an existing key alone, so the first kClipTable entry for an index would win.
    // Different indexes may share a clip: the eight GameStartGoalTarget entries all name
    // TM_ingame_bgm_mode_FE.
    for (const auto& [index, clip] : kClipTable) t.emplace(static_cast<int>(index), clip);
    return t;
  }();
  return table;
}

}  // namespace

// Returns nullptr for an index without an entry, which callers must test. A non-null pointer may
// be kept, because the table is constant and static.
const std::string* SoundSFX::ClipName(SFXIndex index) {
  const auto& t = ClipTable();
  auto it = t.find(static_cast<int>(index));
  return it == t.end() ? nullptr : &it->second;
}

// Counts indexes, not different clips, so a clip shared by eight indexes adds eight.
size_t SoundSFX::ClipCount() { return ClipTable().size(); }

}  // namespace zoble

namespace zoble {

using namespace zoble::engine;

// The pitch is fixed at 1; PlayPitch is the variant that changes it.
SoundHandle SoundSFX::Play(SFXIndex index, bool loop, float delay, SongCallBack endCallBack) {
  const std::string* clip = ClipName(index);
  // Without a clip the callback is dropped uncalled, so a caller must not wait for it to learn
  // that the sound has ended.
  if (clip == nullptr) return {};
  return PlayEffectClip(*clip, loop, delay, 1.f, std::move(endCallBack));
}

// The name goes to the engine as it is, without a look at the table, so clips that have no index
// can be requested too.
SoundHandle SoundSFX::Play(const std::string& clipName, bool loop, float delay, SongCallBack endCallBack) {
  return PlayEffectClip(clipName, loop, delay, 1.f, std::move(endCallBack));
}

// As with Play, an index without a clip returns an empty handle and never calls endCallBack.
SoundHandle SoundSFX::PlayPitch(SFXIndex index, bool loop, float delay, float pitch, SongCallBack endCallBack) {
  const std::string* clip = ClipName(index);
  if (clip == nullptr) return {};
  return PlayEffectClip(*clip, loop, delay, pitch, std::move(endCallBack));
}

// The id is passed on together with the clip; this path takes no loop, delay, pitch or end
// callback.
SoundHandle SoundSFX::PlayCap(SFXIndex index, const std::string& cappedId) {
  const std::string* clip = ClipName(index);
  if (clip == nullptr) return {};
  return PlayCappedClip(*clip, cappedId);
}

namespace {
// Both parameters are taken by value and so live in the coroutine's frame; a reference would
// dangle once the caller has returned, long before the wait ends.
Routine DelayedPlay(float delay, std::function<void()> play) {
  co_await WaitForSeconds(delay);
  play();
}
}  // namespace

void SoundSFX::PlayCapDelay(Component* owner, float delay, SFXIndex index, const std::string& cappedId) {
  // A coroutine needs an active object to run on, so with a null or inactive owner the sound is
  // skipped, not played at once.
  if (owner == nullptr || !owner->gameObject()->activeInHierarchy()) return;
  // cappedId is captured by copy, since the caller's string may be gone when the delay ends. The
  // wait belongs to the owner: if its coroutines are stopped before then, the sound is never
  // played.
  owner->StartCoroutine(DelayedPlay(delay, [index, cappedId] { PlayCap(index, cappedId); }));
}

// Unlike the delay argument of Play, which is handed to the engine, this delay is tied to the
// owner's life. It suits sounds that should not be heard once their owner is gone.
void SoundSFX::PlayDelay(Component* owner, float delay, SFXIndex index) {
  if (owner == nullptr || !owner->gameObject()->activeInHierarchy()) return;
  // The index is looked up only after the delay, and the handle is discarded, so the caller gets
  // nothing with which to stop the sound.
  owner->StartCoroutine(DelayedPlay(delay, [index] { Play(index); }));
}

}  // namespace zoble
