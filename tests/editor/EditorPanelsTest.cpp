// The editor's level-wide panels as a designer uses them: the mode tab follows the goal, the
// bring-down weights draw their bar, obstacle throws dim at 0.
#include "EditorFixture.h"

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

bool Shown(const std::string& path) {
  GameObject* go = EditorFixture::UI(path);
  return go && go->activeInHierarchy();
}

TEST_F(EditorFixture, TheModeTabShowsOnlyTheSettingsOfTheChosenGoal) {
  Click("MainMenu/ToggleMode");
  const std::vector<std::string> menus = {"ModeSubMenuTansymoor", "ModeSubMenuDigging", "ModeSubMenuBringDown",
                                          "ModeSubMenuRescueVS", "ModeSubMenuBonus", "ModeSubMenuNone"};
  struct Case {
    GoalTarget goal;
    const char* shown;
  };
  const Case cases[] = {{GoalTarget::Score, "ModeSubMenuNone"},         {GoalTarget::Tansymoor, "ModeSubMenuTansymoor"},
                        {GoalTarget::Digging, "ModeSubMenuDigging"},     {GoalTarget::BringDown, "ModeSubMenuBringDown"},
                        {GoalTarget::CollectCracker, "ModeSubMenuBringDown"}, {GoalTarget::RescueVS, "ModeSubMenuRescueVS"},
                        {GoalTarget::BonusRoulette, "ModeSubMenuBonus"}, {GoalTarget::BonusScore, "ModeSubMenuBonus"},
                        {GoalTarget::Jelly, "ModeSubMenuNone"}};
  for (const Case& c : cases) {
    Choose(M()->topMenu->DropDownGameMode, static_cast<int>(c.goal) + 1);
    ASSERT_EQ(MapData::main->target, c.goal);
    for (const std::string& menu : menus)
      EXPECT_EQ(Shown("TabArea/TabMode/" + menu), menu == c.shown) << static_cast<int>(c.goal) << " " << menu;
  }
  // A level opened from the lists shows its own goal's settings: level 73 plays several boards.
  Choose(M()->topMenu->DropDownEpisode, 1);
  Choose(M()->topMenu->DropDownLevel, 72 - 45);
  ASSERT_EQ(MapData::main->gid, 73);
  ASSERT_EQ(MapData::main->target, GoalTarget::Tansymoor);
  EXPECT_TRUE(Shown("TabArea/TabMode/ModeSubMenuTansymoor"));
  EXPECT_FALSE(Shown("TabArea/TabMode/ModeSubMenuNone"));
  EXPECT_EQ(M()->mainMenuMode->DropDownSubLevel->options.size(), static_cast<size_t>(MapData::main->SubMapCount()));
  // A single-board level of another goal offers no board to add.
  Choose(M()->topMenu->DropDownEpisode, 0);
  Choose(M()->topMenu->DropDownLevel, 2);
  ASSERT_EQ(MapData::main->target, GoalTarget::Score);
  EXPECT_FALSE(Shown("TabArea/TabMode/ModeSubMenuTansymoor/ButtonNewSubLevel"));
  EXPECT_FALSE(Shown("TabArea/TabMode/ModeSubMenuDigging/ButtonNewSubLevelDiggingMode"));
}

TEST_F(EditorFixture, BringDownWeightsDrawAStackedBarThatDimsAndStaysWhenTheTotalIsNot100) {
  Choose(M()->topMenu->DropDownGameMode, static_cast<int>(GoalTarget::BringDown) + 1);
  Click("MainMenu/ToggleMode");
  MapToolMainMenuMode* mode = M()->mainMenuMode;
  Type(mode->InputBringDownProb[0], "50");
  Type(mode->InputBringDownProb[1], "0");
  Type(mode->InputBringDownProb[2], "50");
  EXPECT_EQ(mode->TextTotalProb->text(), "100%");
  EXPECT_EQ(mode->TextTotalProb->color(), Color::white());
  EXPECT_FLOAT_EQ(mode->groupGraph->alpha(), 1.f);
  EXPECT_TRUE(mode->ImageGraphs[0]->gameObject()->activeSelf());
  EXPECT_FALSE(mode->ImageGraphs[1]->gameObject()->activeSelf()) << "a weight of 0 draws no bar";
  EXPECT_FLOAT_EQ(mode->ImageGraphs[0]->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(mode->ImageGraphs[2]->fillAmount(), 1.f);
  EXPECT_FLOAT_EQ(mode->ImageBringDownObjs[1]->color().a, 0.2f);
  EXPECT_FLOAT_EQ(mode->ImageBringDownObjs[0]->color().a, 1.f);

  Click("TabArea/TabMode/ModeSubMenuBringDown/2L");
  EXPECT_EQ(MapData::main->dropBringDownProb[2], 49);
  EXPECT_EQ(mode->TextTotalProb->text(), "99%");
  EXPECT_NE(mode->TextTotalProb->color(), Color::white());
  EXPECT_FLOAT_EQ(mode->groupGraph->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(mode->ImageGraphs[2]->fillAmount(), 1.f) << "the bar stays as it was";
  EXPECT_TRUE(mode->ImageGraphs[2]->gameObject()->activeSelf());
  Click("TabArea/TabMode/ModeSubMenuBringDown/2M");
  Click("TabArea/TabMode/ModeSubMenuBringDown/2M");
  EXPECT_EQ(mode->TextTotalProb->text(), "101%");
  Type(mode->InputBringDownProb[2], "100");
  Click("TabArea/TabMode/ModeSubMenuBringDown/2M");
  EXPECT_EQ(MapData::main->dropBringDownProb[2], 100) << "a weight stays within 0 to 100";
}

TEST_F(EditorFixture, ObstacleThrowIconsDimAtZero) {
  Choose(M()->topMenu->DropDownGameMode, static_cast<int>(GoalTarget::RescueVS) + 1);
  Click("MainMenu/ToggleMode");
  MapToolMainMenuMode* mode = M()->mainMenuMode;
  ASSERT_TRUE(mode->InputBossThrowObsProb[3]->gameObject()->activeInHierarchy());
  Type(mode->InputBossThrowObsProb[3], "0");
  EXPECT_FLOAT_EQ(mode->ImageBossThrowObsBlocks[3]->color().a, 0.2f);
  Type(mode->InputBossThrowObsProb[3], "15");
  EXPECT_EQ(MapData::main->bossThrowObsProbs[3], 15);
  EXPECT_FLOAT_EQ(mode->ImageBossThrowObsBlocks[3]->color().a, 1.f);
}

}  // namespace
}  // namespace zoble::test
