/*
 * Checks the table that maps sound indexes to clip names: how many clips it holds, which indexes
 * have none, and a sample of exact names. The lookups are static, so no engine or harness is
 * built. A null pointer means that the index has no clip, so the tests check for null before they
 * read a name.
 */
#include <gtest/gtest.h>

#include "ui/SoundSFX.h"

namespace zoble {
namespace {

TEST(SoundSFXTable, HoldsEightySixClipsAndNoneForIndexesWithoutClip) {
  EXPECT_EQ(SoundSFX::ClipCount(), 86u);
  int withClip = 0;
  // The cast visits the numbers 0 to 181, so 182 lookups must give 86 names; an index added above
  // 181 would not be counted here.
  for (int i = 0; i <= 181; ++i)
    if (SoundSFX::ClipName(static_cast<SFXIndex>(i)) != nullptr) ++withClip;
  EXPECT_EQ(withClip, 86);
  for (SFXIndex none : {SFXIndex::TextDepth, SFXIndex::Scroll, SFXIndex::GetCoin, SFXIndex::ZoomInEffect1,
                        SFXIndex::ZoomInEffect2, SFXIndex::CookieGet, SFXIndex::PopupShowAfterClick})
    EXPECT_EQ(SoundSFX::ClipName(none), nullptr) << static_cast<int>(none);
}

TEST(SoundSFXTable, ClipNamesOfTheShellAndPopups) {
  struct Case {
    SFXIndex index;
    const char* clip;
  };
  const Case cases[] = {
      {SFXIndex::Combo_1, "TM_ingame_sfx_combo_01"},       {SFXIndex::ZoomPopupShow, "TM_ingame_sfx_zoom_in"},
      {SFXIndex::ButtonClick, "TM_lobby_sfx_click"},        {SFXIndex::PopupHideAfterClick, "TM_lobby_sfx_popup_close"},
      {SFXIndex::GetCoinStart, "TM_ingame_buy_coin_start"}, {SFXIndex::GetCoinEnd, "TM_ingame_buy_coin_end"},
      {SFXIndex::PopupOpenEffectLow, "TM_lobby_sfx_popup_low"}, {SFXIndex::DailyBonusGet, "TM_Lobby_sfx_dailybonus_get"},
      {SFXIndex::BoosterRocket, "TM_ingame_item_rocket_used"}, {SFXIndex::GameFailPopup, "TM_ingame_bgm_gameover"},
  };
  for (const auto& c : cases) {
    const std::string* name = SoundSFX::ClipName(c.index);
    ASSERT_NE(name, nullptr) << static_cast<int>(c.index);
    EXPECT_EQ(*name, c.clip);
  }
}

TEST(SoundSFXTable, EveryGoalKindOpenerSharesOneClip) {
  // Walks the enum by number and so relies on the goal kinds lying side by side between these two.
  for (int i = static_cast<int>(SFXIndex::GameStartGoalTargetNormal); i <= static_cast<int>(SFXIndex::GameStartGoalTargetDigging); ++i) {
    const std::string* name = SoundSFX::ClipName(static_cast<SFXIndex>(i));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "TM_ingame_bgm_mode_FE");
  }
}

}  // namespace
}  // namespace zoble
