// The age gate against the local game server's families-policy answer.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "GameServer.h"
#include "UiFixture.h"
#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "services/AppEventManager.h"
#include "ui/PopupQXGoogleFamiliesPolicy.h"

namespace zoble::uitest {
namespace {

using zoble::Quorvane::QX::PopupQXGoogleFamiliesPolicy;

// Gives each test its own game server. A test sets the server's reply, calls Run() and then checks
// the gate, the stored age and the events sent.
class AgeGate : public UiFixture {
 protected:
  void SetUp() override {
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    server = std::make_unique<tools::GameServer>(o);
    ASSERT_GT(server->Start(), 0);
    UiFixture::SetUp();
    // The first scene's own gate asks a service that is not there and ends quietly; the gates of the
    // tests ask this server.
    unsetenv("ZOBLE_AGE_GATE_URL");
    // The address is unset while the first scene is built and set only afterwards, so the order of
    // these steps matters.
    BuildFirst();
    h.Step(2);
    setenv("ZOBLE_AGE_GATE_URL", server->BaseUrl().c_str(), 1);
    // These statics outlive a single gate, and the first scene's gate may have touched them; the
    // sent list is emptied so that Sent() counts only the test's own events.
    PopupQXGoogleFamiliesPolicy::age = 0;
    PopupQXGoogleFamiliesPolicy::ShowPopup = false;
    PopupQXGoogleFamiliesPolicy::ShutDown = false;
    AppEventManager::Instance()->sent.clear();
  }
  void TearDown() override {
    unsetenv("ZOBLE_AGE_GATE_URL");
    server->Stop();
  }
  // Makes a gate and steps until it asked the service and either shows or is gone.
  PopupQXGoogleFamiliesPolicy* Run() {
    // The gate may destroy itself during any step, so it is held by a Ref that turns false then; a
    // plain pointer would dangle. Run() returns null in that case.
    engine::Ref<PopupQXGoogleFamiliesPolicy> gate(
        engine::Templates::Instantiate(PopupQXGoogleFamiliesPolicy::kTemplate)->GetComponent<PopupQXGoogleFamiliesPolicy>());
    h.Step(1);  // its start step hides the view and asks the service
    // The short sleep gives the server's thread time to answer, and 300 rounds bound the wait when
    // neither outcome comes.
    for (int i = 0; i < 300 && gate && !gate->ObjView->activeSelf(); ++i) {
      h.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    h.Step(1);
    return gate.get();
  }
  int Sent(const std::string& name) const {
    auto& s = AppEventManager::Instance()->sent;
    return static_cast<int>(std::count(s.begin(), s.end(), name));
  }
  std::unique_ptr<tools::GameServer> server;
};

TEST_F(AgeGate, AskedOnceTheAcceptButtonWaitsForAnAgeAboveZero) {
  // Only the Android field is 1 and the gate is still expected to show, so that is the field these
  // runs depend on.
  server->SetAgeGateReply(R"({"popup_on_android":1,"popup_on_ios":0,"string_en":"","string_kr":""})");
  auto* gate = Run();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->ObjView->activeSelf());
  EXPECT_EQ(Sent("PLAYER_AGE_GATE_START"), 1);
  EXPECT_FALSE(gate->TextInputAge->text().empty()) << "texts come from the age-gate table";
  EXPECT_FALSE(gate->ButtonAccept->interactable());
  // Zero, a negative number and text that is no number must all keep the button off.
  for (const char* text : {"0", "abc", "", "-3"}) {
    gate->OnInputAgeChanged(text);
    EXPECT_FALSE(gate->ButtonAccept->interactable()) << text;
  }
  gate->OnInputAgeChanged("9");
  EXPECT_TRUE(gate->ButtonAccept->interactable());
  // Accepting destroys the gate, so the Ref is taken beforehand to be able to check that it is
  // gone.
  engine::Ref<PopupQXGoogleFamiliesPolicy> ref(gate);
  gate->OnPressAccept();
  h.Step(1);
  EXPECT_FALSE(ref) << "accepting ends the gate";
  EXPECT_EQ(store::GetInt("MWTH_Ages", 0), 9);
  EXPECT_EQ(store::GetInt("MWTH_InputtedYear", 0), 2026);
  EXPECT_EQ(Sent("PLAYER_AGE"), 1);
}

TEST_F(AgeGate, AStoredAgeGrowsWithTheCalendarAndIsNeverAskedAgain) {
  server->SetAgeGateReply(R"({"popup_on_android":1})");
  store::SetInt("MWTH_Ages", 9);
  // The age was stored two years before the 2026 these tests run in, so 9 + (2026 - 2024) gives
  // 11. The gate still reports the age once, but sends no start event because it never shows.
  store::SetInt("MWTH_InputtedYear", 2024);
  EXPECT_EQ(Run(), nullptr) << "answered at once";
  EXPECT_EQ(store::GetInt("MWTH_Ages", 0), 11);
  EXPECT_EQ(Sent("PLAYER_AGE"), 1);
  EXPECT_EQ(Sent("PLAYER_AGE_GATE_START"), 0);
}

// Answer 3 is silent on a first install, answer 2 sets ShutDown, answer 0 does nothing, and a
// reply that is no JSON is treated like no answer.
TEST_F(AgeGate, AnswersThatDoNotShowTheGateStoreNothing) {
  struct Case {
    const char* reply;
    bool firstInstall;
    bool shutDown;
  } cases[] = {
      {R"({"popup_on_android":3})", true, false},
      {R"({"popup_on_android":2})", false, true},
      {R"({"popup_on_android":0})", false, false},
      {"<html><body>Server error</body></html>", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // A stored age would make the gate end at once, whatever the reply, and the case would prove
    // nothing.
    store::DeleteKey("MWTH_Ages");
    PopupQXGoogleFamiliesPolicy::ShutDown = false;
    PopupQXGoogleFamiliesPolicy::ShowPopup = false;
    PlayerDataManager::Instance()->IsFirstAppInstall = c.firstInstall;
    server->SetAgeGateReply(c.reply);
    EXPECT_EQ(Run(), nullptr);
    EXPECT_EQ(store::GetInt("MWTH_Ages", 0), 0);
    EXPECT_EQ(PopupQXGoogleFamiliesPolicy::ShutDown, c.shutDown);
    // The sent list is not emptied between cases, so a start event from an earlier case would show
    // up here as well.
    EXPECT_EQ(Sent("PLAYER_AGE_GATE_START"), 0);
  }
  // Answer 3 after the first run shows the gate.
  PlayerDataManager::Instance()->IsFirstAppInstall = false;
  server->SetAgeGateReply(R"({"popup_on_android":3})");
  auto* gate = Run();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->ObjView->activeSelf());
}

TEST_F(AgeGate, AFailedRequestEndsTheGateQuietly) {
  // The server answers with an error status instead of a reply; the gate must go away without
  // storing an age.
  server->SetFailStatus(503);
  EXPECT_EQ(Run(), nullptr);
  EXPECT_EQ(store::GetInt("MWTH_Ages", 0), 0);
}

TEST(AgeGateColumns, DeviceLanguagesPickTheirColumn) {
  EXPECT_EQ(PopupQXGoogleFamiliesPolicy::LanguageColumn("Korean"), "Kr");
  EXPECT_EQ(PopupQXGoogleFamiliesPolicy::LanguageColumn("ChineseTraditional"), "Tw");
  // Plain "Chinese" does not count as Traditional and gets the English column, just like a name
  // the table does not know.
  EXPECT_EQ(PopupQXGoogleFamiliesPolicy::LanguageColumn("Chinese"), "En");
  EXPECT_EQ(PopupQXGoogleFamiliesPolicy::LanguageColumn("Klingon"), "En");
}

}  // namespace
}  // namespace zoble::uitest
