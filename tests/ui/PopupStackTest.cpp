#include "UiFixture.h"

#include "content/ui/PopupTemplates.h"
#include "ui/PopupCommon.h"

namespace zoble::uitest {
namespace {

using namespace zoble::engine;

// One step of a popup-stack sequence and the stack it leaves (types bottom to top) with the blocker state.
struct StackStep {
  const char* what;
  std::function<void(PopupManager*)> act;
  std::vector<PopupType> stack;
  bool blocker;
  bool blockerTapCloses;
};

std::vector<PopupType> Types(PopupManager* m) {
  std::vector<PopupType> out;
  for (auto& p : m->listOpenedPopupObject) out.push_back(p ? p->m_PopupType : PopupType::PopupNone);
  return out;
}

constexpr PopupType Info = PopupType::PopupCommonInfo;
constexpr PopupType YesNo = PopupType::PopupCommonYesNo;
constexpr PopupType Alarm = PopupType::PopupCommonAlarm;
constexpr PopupType Lost = PopupType::PopupConnectionLost;

TEST_F(UiFixture, PopupStackFollowsOpenCloseHoldAndOverlapSequences) {
  BootToLobby();
  auto open = [](PopupType t, bool tapCloses = true, bool blocking = true, bool overlap = false) {
    return [=](PopupManager* m) { m->Open(t, tapCloses, nullptr, nullptr, nullptr, false, false, false, overlap, false, blocking); };
  };
  const std::vector<StackStep> steps = {
      {"open info", open(Info), {Info}, true, true},
      {"open the type on top again: same popup", open(Info, false), {Info}, true, true},
      {"open yes/no over it, blocker tap off", open(YesNo, false), {Info, YesNo}, true, false},
      {"open info again: not on top, a second copy", open(Info), {Info, YesNo, Info}, true, true},
      {"close", [](PopupManager* m) { m->Close(); }, {Info, YesNo}, true, false},
      {"close restores the tap setting of the one below", [](PopupManager* m) { m->Close(); }, {Info}, true, true},
      {"open without blocking keeps the shown blocker", open(Alarm, true, false), {Info, Alarm}, true, true},
      {"close all", [](PopupManager* m) { m->CloseAllPopup(false); }, {}, false, true},
      {"open without blocking on an empty stack", open(Alarm, true, false), {Alarm}, false, true},
      {"close the last hides the blocker", [](PopupManager* m) { m->Close(); }, {}, false, true},
      {"close with nothing open", [](PopupManager* m) { m->Close(); }, {}, false, true},
      {"type without a template opens nothing", open(PopupType::PopupGacha), {}, false, true},
  };
  for (const auto& s : steps) {
    auto* m = Popups();
    Popup* topBefore = m->CurrentPopup;
    s.act(m);
    SCOPED_TRACE(s.what);
    EXPECT_EQ(Types(m), s.stack);
    EXPECT_EQ(m->IsBackBlockerShown(), s.blocker);
    if (!s.stack.empty()) {
      EXPECT_EQ(m->CurrentPopupType, s.stack.back());
      EXPECT_EQ(m->IsBackCloseEventEnabled(), s.blockerTapCloses);
    } else {
      EXPECT_EQ(m->CurrentPopupType, PopupType::PopupNone);
      EXPECT_EQ(m->CurrentPopup.get(), nullptr);
    }
    if (std::string(s.what).find("same popup") != std::string::npos) {
      EXPECT_EQ(m->CurrentPopup.get(), topBefore);
    }
  }
}

TEST_F(UiFixture, PopupActionsRunAfterThePopupLeftTheStack) {
  BootToLobby();
  auto* m = Popups();
  std::vector<std::string> log;
  Popup* first = m->Open(Info, true, [&] { log.push_back("close"); }, [&] {
    log.push_back("ok depth=" + std::to_string(m->listOpenedPopupObject.size()));
    m->Open(YesNo);
  });
  ASSERT_NE(first, nullptr);
  first->OnEventOK();
  EXPECT_EQ(log, (std::vector<std::string>{"ok depth=0"}));
  EXPECT_EQ(m->CurrentPopupType, YesNo);
  EXPECT_EQ(CountClip("TM_lobby_sfx_click"), 1);

  // Held OK and negative keep the popup open and current.
  Popup* held = m->Open(Alarm, true, nullptr, [&] { log.push_back("held ok"); }, [&] { log.push_back("held neg"); },
                        true, true);
  held->OnEventOK();
  held->OnEventNegative();
  EXPECT_EQ(m->CurrentPopup.get(), held);
  EXPECT_EQ(log.back(), "held neg");

  // The close step plays its sound, pops, then runs the close action.
  m->CloseAllPopup(false);
  Popup* closing = m->Open(Info, true, [&] { log.push_back("closed empty=" + std::to_string(m->IsOpenPopupNow())); });
  closing->OnEventClose();
  EXPECT_EQ(log.back(), "closed empty=0");
  EXPECT_EQ(CountClip("TM_lobby_sfx_popup_close"), 1);
}

TEST_F(UiFixture, PopupThatCannotBeMadeWarnsAndRunsTheClosersActionSoNoFlowStrands) {
  BootToLobby();
  auto* m = Popups();
  h.ClearLogs();
  int closes = 0, oks = 0;
  // No template for the type: the flow goes on through its close action, not its OK action.
  EXPECT_EQ(m->Open(PopupType::PopupGacha, true, [&] { ++closes; }, [&] { ++oks; }), nullptr);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(oks, 0);
  EXPECT_EQ(h.CountLogs(LogType::Warning), 1);
  EXPECT_FALSE(m->IsOpenPopupNow());
  EXPECT_FALSE(m->IsBackBlockerShown());

  // The close action may open the next popup of the flow, which then is current.
  EXPECT_EQ(m->Open(PopupType::PopupGacha, true, [&] { m->Open(Info); }), nullptr);
  EXPECT_EQ(Types(m), (std::vector<PopupType>{Info}));
  // Through the common-popup opener as well, and with no close action it only warns.
  m->CloseAllPopup(false);
  EXPECT_EQ(m->OpenCommonPopup(PopupType::PopupGacha, "t", "m", [&] { ++closes; }), nullptr);
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(m->Open(PopupType::PopupGacha), nullptr);
  EXPECT_EQ(h.CountLogs(LogType::Warning), 4);
}

TEST_F(UiFixture, CloseAllWithActionsRunsEachOnceNewestFirstAndOverlapMovesTheBlocker) {
  BootToLobby();
  auto* m = Popups();
  std::vector<int> order;
  m->Open(Info, true, [&] { order.push_back(1); });
  m->Open(YesNo, true, [&] { order.push_back(2); });
  Popup* top = m->Open(Alarm, true, [&] { order.push_back(3); }, nullptr, nullptr, false, false, false, true);
  // Overlap: the blocker sits directly behind the overlapping popup.
  EXPECT_EQ(m->GetBackBlockingTransform()->GetSiblingIndex() + 1, top->transform()->GetSiblingIndex());
  m->CloseAllPopup(true);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(m->GetBackBlockingTransform()->GetSiblingIndex(), 0);
  EXPECT_FALSE(m->IsBackBlockerShown());
}

TEST_F(UiFixture, BlockerTapClosesOnlyWhenBothTheOpenerAndThePopupAllowIt) {
  BootToLobby();
  auto* m = Popups();
  int closes = 0;
  m->Open(Info, false, [&] { ++closes; });
  m->OnBlockerTapped();
  EXPECT_EQ(closes, 0);
  m->CloseAllPopup(false);
  Popup* p = m->Open(Info, true, [&] { ++closes; });
  p->UseClosingByBlocker = false;
  m->OnBlockerTapped();
  EXPECT_EQ(closes, 0);
  p->UseClosingByBlocker = true;
  m->OnBlockerTapped();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(m->IsOpenPopupNow());
}

TEST_F(UiFixture, TimedSelfCloseClosesItsOwnPopupNotTheOneOnTop) {
  BootToLobby();
  auto* m = Popups();
  Popup* lower = m->Open(Info);
  Popup* upper = m->Open(YesNo, false);
  lower->CloseSelf();
  EXPECT_EQ(Types(m), (std::vector<PopupType>{YesNo}));
  EXPECT_EQ(m->CurrentPopup.get(), upper);
  EXPECT_FALSE(m->IsBackCloseEventEnabled());
  EXPECT_TRUE(m->IsBackBlockerShown());
  upper->CloseSelf();
  EXPECT_FALSE(m->IsOpenPopupNow());
}

TEST_F(UiFixture, CommonPopupSetsItsTextsAndOpensWithAnimationAndSounds) {
  BootToLobby();
  PlayedSounds().clear();
  PopupCommon* info = Popups()->OpenCommonPopup(Info, "New levels!", "Fresh levels have arrived.");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->TextTitle->text(), "New levels!");
  EXPECT_EQ(info->TextMessage->text(), "Fresh levels have arrived.");
  EXPECT_EQ(CountClip("TM_ingame_sfx_zoom_in"), 1);
  // Empty texts keep what the template had.
  info->SetText("", "", "");
  EXPECT_EQ(info->TextTitle->text(), "New levels!");

  // The scale-in starts with the popup's start step and ends at its own scale after 0.4 s.
  h.Step();
  EXPECT_LT(info->transform()->localScale().x, 0.5f);
  EXPECT_EQ(CountClip("TM_lobby_sfx_popup_low"), 1);  // its OK button is a default tweening button
  h.Step(21);
  EXPECT_FLOAT_EQ(info->transform()->localScale().x, 1.f);
  // A type whose template is not a common popup opens but gives nothing.
  EXPECT_EQ(Popups()->OpenCommonPopup(Lost, "a", "b"), nullptr);
  EXPECT_EQ(Popups()->CurrentPopupType, Lost);
}

TEST_F(UiFixture, OpeningAnimationPlaysItsSoundsAtTheirDelays) {
  BootToLobby();
  Popup* p = Popups()->Open(Info);
  // Three list rows and one inactive default button.
  p->DefaultTweeningButtons.clear();
  GameObject* hidden = GameObject::Create("Hidden", p->transform());
  hidden->SetActive(false);
  p->DefaultTweeningButtons.push_back(hidden);
  p->CloseTweeningButtons.clear();
  for (int i = 0; i < 3; ++i) p->ListTweenObjects.push_back(GameObject::Create("Row", p->transform()));
  PlayedSounds().clear();
  std::vector<std::pair<long, std::string>> heard;
  const long start = h.frame();
  for (int i = 0; i < 40; ++i) {
    const size_t before = PlayedSounds().size();
    h.Step();
    for (size_t k = before; k < PlayedSounds().size(); ++k) heard.emplace_back(h.frame() - start, PlayedSounds()[k].clip);
  }
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0], (std::pair<long, std::string>{1, "TM_lobby_sfx_popup_low"}));  // inactive buttons still count
  // Rows at d = 0.1, 0.2, 0.3 s after the start step: High, High, Low.
  EXPECT_EQ(heard[1].second, "TM_lobby_sfx_popup_high");
  EXPECT_EQ(heard[2].second, "TM_lobby_sfx_popup_high");
  EXPECT_EQ(heard[3].second, "TM_lobby_sfx_popup_low");
  EXPECT_EQ(heard[2].first - heard[1].first, 5);
  EXPECT_EQ(heard[3].first - heard[2].first, 5);
  EXPECT_NEAR(heard[1].first - 1, 5, 1);
}

TEST_F(UiFixture, ShopOpenerPicksTheDoubleShopWhileItsOfferIsOn) {
  BootToLobby();
  content::AddPopupTemplate(static_cast<int>(PopupType::PopupCoinDoubleShop), "PopupCommonInfo");
  content::AddPopupTemplate(static_cast<int>(PopupType::PopupShopCoin), "PopupCommonAlarm");
  // The template table is read when the popup manager is made; refresh it for this test.
  Popups()->m_PopupList->dicPopupList[static_cast<int>(PopupType::PopupCoinDoubleShop)] = "PopupCommonInfo";
  Popups()->m_PopupList->dicPopupList[static_cast<int>(PopupType::PopupShopCoin)] = "PopupCommonAlarm";
  DataHooks::Get().EnabledDoubleShopCoin = [] { return true; };
  Popups()->OpenPopupShopCoin();
  EXPECT_EQ(Popups()->CurrentPopupType, PopupType::PopupCoinDoubleShop);
  Popups()->CloseAllPopup(false);
  DataHooks::Get().EnabledDoubleShopCoin = [] { return false; };
  Popups()->OpenPopupShopCoin();
  EXPECT_EQ(Popups()->CurrentPopupType, PopupType::PopupShopCoin);
}

}  // namespace
}  // namespace zoble::uitest
