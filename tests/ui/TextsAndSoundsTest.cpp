/*
 * Checks how texts are looked up by key and language, which font a text gets, and what sound calls
 * do for indexes with and without a clip. The text tests replace the global sheet source with a
 * small in-memory one, which the managers made afterwards load from. The sound test uses the plain
 * fixture and reads the shared list of played sounds, cleared after the boot so that only its own
 * calls count.
 */
#include "UiFixture.h"

#include "ui/LangSheet.h"
#include "ui/LocalizingStringManager.h"
#include "ui/SoundSFX.h"

namespace zoble::uitest {
namespace {

using namespace zoble::engine;

// Puts English in column 0, Korean in 1 and Chinese in 11; a language left out gets an empty cell.
LangSheetRow Row(const std::string& key, const std::string& en, const std::string& kr = "", const std::string& cn = "") {
  LangSheetRow r;
  r.key = key;
  r.columns[0] = en;
  r.columns[1] = kr;
  r.columns[11] = cn;
  return r;
}

// The sheet source is global, so it is saved in SetUp and restored in TearDown; otherwise later
// tests would read these rows.
class TextsFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    saved_ = LangSheetSource();
    // BOTH stands in both sheets and COMMON_ONLY twice in one, which shows whether the later sheet
    // and the later row win. Any other path gives no rows.
    LangSheetSource() = [](const std::string& path) {
      if (path == LocalizingStringManager::kCommonSheet)
        return std::vector<LangSheetRow>{Row("BOTH", "common"), Row("COMMON_ONLY", "c1"), Row("COMMON_ONLY", "c2"),
                                         Row("NO_KOREAN", "english only")};
      if (path == LocalizingStringManager::kGameSheet)
        return std::vector<LangSheetRow>{Row("BOTH", "game", "게임", "游戏")};
      return std::vector<LangSheetRow>{};
    };
  }
  void TearDown() override { LangSheetSource() = saved_; }

  LocalizingStringManager* Make(SystemLanguage lang, bool koreanFont = true) {
    auto* m = GameObject::Create("Texts")->AddComponent<LocalizingStringManager>();
    if (koreanFont) m->FontKorean = "CJK";
    m->FontJapanese = "CJK";
    m->Load(lang);
    return m;
  }

  Text* MakeText(const std::string& initial) {
    auto* t = GameObject::Create("Text")->AddComponent<Text>();
    t->text(initial);
    return t;
  }

 private:
  LangSheetLoader saved_;
};

TEST_F(TextsFixture, LaterTablesAndRowsWinAndMissingTextsAreEmpty) {
  auto* m = Make(SystemLanguage::English);
  EXPECT_EQ(m->GetLangValue("BOTH"), "game");
  EXPECT_EQ(m->GetLangValue("COMMON_ONLY"), "c2");
  EXPECT_EQ(m->GetLangValue("MISSING"), "");
  // Swedish reads English.
  m->Load(ParseLocaleLanguage("sv_SE.UTF-8"));
  EXPECT_EQ(m->GetLangValue("BOTH"), "game");
  // An empty cell of the device language is empty, not English.
  m->Load(SystemLanguage::Korean);
  EXPECT_EQ(m->GetLangValue("BOTH"), "게임");
  EXPECT_EQ(m->GetLangValue("NO_KOREAN"), "");
  m->Load(SystemLanguage::ChineseSimplified);
  EXPECT_EQ(m->GetLangValue("BOTH"), "游戏");
}

TEST_F(TextsFixture, FontsFollowTheDeviceLanguageOnlyWhenSet) {
  Text* t = MakeText("x");
  Make(SystemLanguage::Korean, /*koreanFont=*/false)->SetLangValue(t, "BOTH");
  EXPECT_EQ(t->font(), "Regular");
  EXPECT_EQ(t->text(), "게임");
  Make(SystemLanguage::Korean)->SetFont(t);
  EXPECT_EQ(t->font(), "CJK");
  Text* c = MakeText("x");
  // Make names "CJK" only for Korean and Japanese, yet plain Chinese is expected to get it too.
  Make(SystemLanguage::Chinese)->SetLangValue(c, "BOTH");
  EXPECT_EQ(c->font(), "CJK");
  EXPECT_EQ(c->text(), "game");  // plain Chinese reads English with the CJK font
  Text* e = MakeText("x");
  Make(SystemLanguage::English)->SetFont(e);
  EXPECT_EQ(e->font(), "Regular");
}

TEST_F(TextsFixture, SceneTextKeepsItsTextForAnUnknownKeyButSetLangValueEmptiesIt) {
  auto* m = Make(SystemLanguage::English);
  Text* scene = MakeText("Scene text");
  auto* lt = scene->gameObject()->AddComponent<LocalizingText>();
  lt->StringKey = "MISSING";
  lt->Refresh();
  EXPECT_EQ(scene->text(), "Scene text");
  lt->StringKey = "BOTH";
  lt->Refresh();
  EXPECT_EQ(scene->text(), "game");
  // The text holds "game" here, so an empty result proves that SetLangValue overwrote it instead
  // of skipping the unknown key.
  m->SetLangValue(scene, "MISSING");
  EXPECT_EQ(scene->text(), "");
}

TEST_F(UiFixture, SoundsPlayTheirClipsCappedInTheirGroupAndNothingWithoutAClip) {
  BootToLobby();
  PlayedSounds().clear();
  EXPECT_TRUE(static_cast<bool>(SoundSFX::Play(SFXIndex::ButtonClick)));
  EXPECT_FALSE(static_cast<bool>(SoundSFX::Play(SFXIndex::Scroll)));
  EXPECT_FALSE(static_cast<bool>(SoundSFX::PlayCap(SFXIndex::GetLife, "")));
  EXPECT_TRUE(static_cast<bool>(SoundSFX::PlayCap(SFXIndex::Combo_3, "")));
  // Four calls but two entries: Scroll and GetLife have no clip and must leave nothing in the
  // list.
  ASSERT_EQ(PlayedSounds().size(), 2u);
  EXPECT_EQ(PlayedSounds()[1].clip, "TM_ingame_sfx_combo_03");
  EXPECT_TRUE(PlayedSounds()[1].capped);
  EXPECT_EQ(PlayedSounds()[1].group, "");  // the sound layer caps it in the clip's own group

  // A delayed capped sound dies with its component.
  auto* owner = GameObject::Create("Owner")->AddComponent<StubSceneRoot>();
  SoundSFX::PlayCapDelay(owner, 0.2f, SFXIndex::Collect, "");
  // Destroyed before the 0.2 s are over. The 20 frames of 0.02 s make 0.4 s, so a sound not tied
  // to its owner would have played by the check.
  Destroy(owner->gameObject());
  h.Step(20);
  EXPECT_EQ(CountClip("TM_ingame_sfx_collect"), 0);
  // The counter-example: the same call with a living owner does play, so the 0 above is not just a
  // wait that was too short.
  auto* keeper = GameObject::Create("Keeper")->AddComponent<StubSceneRoot>();
  SoundSFX::PlayCapDelay(keeper, 0.2f, SFXIndex::Collect, "");
  h.Step(20);
  EXPECT_EQ(CountClip("TM_ingame_sfx_collect"), 1);
}

}  // namespace
}  // namespace zoble::uitest
