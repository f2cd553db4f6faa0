/*
 * Takes a level range and a time scale from three inputs, checks them on the start button and then
 * runs one load of the game tables. The press records the loader's answer counters and starts the
 * load. Update then polls until the network is idle, offline or too slow, compares the counters to
 * learn what happened, and hands the result to EndLoad. The settings are static, so they outlive
 * the screen and fill its inputs when it opens again.
 */
#include "editor/LevelTestTool.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "net/GameDataLoadManager.h"
#include "data/ServerDataTable.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "net/IRVManager.h"
#include "net/NetworkManager.h"
#include "ui/UIManager.h"

namespace zoble::maptool {

using namespace zoble::engine;

namespace {

// The whole text must be a number in range: "12" gives 12, while "", "12a" and an overflowing
// value give 0, which the start check refuses as a first level.
int ReadInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

float ReadFloat(const std::string& s) {
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0.f;
}

// %g drops trailing zeros, so 3.0 shows as "3" and 0.5 as "0.5".
std::string ScaleText(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

}  // namespace

void SceneLevelTestToolStart::Start() {
  TestPlayCount = 1;
  PrefabDoingLevelTestText = ObjDoingLevelTestText;
  if (InputStartLevel) InputStartLevel->SetTextWithoutNotify(std::to_string(TestStartLevel));
  if (InputEndLevel) InputEndLevel->SetTextWithoutNotify(std::to_string(TestEndLevel));
  if (InputTimeScale) InputTimeScale->SetTextWithoutNotify(ScaleText(TestTimeScale));
  if (ObjDoingLevelTestText) ObjDoingLevelTestText->SetActive(false);
  UIManager::Instance()->HideLoading();
}

void SceneLevelTestToolStart::OnValueChangedInputStartLevel(const std::string& text) { TestStartLevel = ReadInt(text); }
void SceneLevelTestToolStart::OnValueChangedInputEndLevel(const std::string& text) { TestEndLevel = ReadInt(text); }
void SceneLevelTestToolStart::OnValueChangedInputTimeScale(const std::string& text) { TestTimeScale = ReadFloat(text); }

void SceneLevelTestToolStart::OnPressTestStart() {
  // A second press during a load would restart the timer and overwrite the counters the result is
  // judged by.
  if (loading_) return;
  // Written as a negated condition so that a time scale of NaN, which fails every comparison, is
  // refused too.
  if (!(TestStartLevel > 0 && TestEndLevel >= TestStartLevel && TestTimeScale > 0)) {
    if (TextStatus)
      TextStatus->text("Not started: the first level must be 1 or more, the last level at least the first, "
                       "the time scale above 0.");
    return;
  }
  TestStartUnixTime = Utils::ConvertToTimestampDouble(std::chrono::system_clock::now());
  UIManager::Instance()->ShowLoading();
  if (TextStatus) TextStatus->text("Loading the game tables...");
  loading_ = true;
  loadingFor_ = 0;
  GameDataLoadManager* load = GameDataLoadManager::Instance();
  // Both counters are read before the load starts, so an answer that arrives during the call still
  // counts as new.
  checksBefore_ = load->versionChecksAnswered;
  loadsBefore_ = load->tableLoadsAnswered;
  load->StartLoadData();
}

void SceneLevelTestToolStart::Update() {
  if (!loading_) return;
  // Unscaled time keeps the wait limit in real seconds whatever the game's time scale is.
  loadingFor_ += Time::unscaledDeltaTime();
  // The load is a chain of requests (version check, then the tables it names); it has ended when
  // none is left in flight. A lost request leaves the cover up for a bounded time only.
  NetworkManager* net = NetworkManager::InstanceOrNull();
  // Without a network manager nothing can be in flight, which counts as idle.
  const bool idle = !net || net->PendingCount() == 0;
  if (IRVManager::Instance()->CurrentNetStatus() == NetStatus::Offline) {
    EndLoad("No network: the game tables stay as stored on this device.");
  } else if (idle && loadingFor_ > 0) {
    const GameDataLoadManager* load = GameDataLoadManager::Instance();
    const std::string levels = std::to_string(ServerDataTable::MAX_LEVEL) + " levels.";
    // Table loads are tested first because a version check comes before them and raises its own
    // counter. Checks going from 1 to 2 with loads from 0 to 1 reports a load; checks alone rising
    // reports up to date.
    if (load->tableLoadsAnswered > loadsBefore_) EndLoad("Game tables loaded from the server: " + levels);
    else if (load->versionChecksAnswered > checksBefore_) EndLoad("Game tables up to date: " + levels);
    else EndLoad("The game server did not answer: the game tables stay as stored on this device.");
  } else if (loadingFor_ >= kLoadTimeLimit) {
    // Reached only while a request is still pending after the limit.
    EndLoad("The game server did not answer: the game tables stay as stored on this device.");
  }
}

// Every outcome ends here, failures included: the button works again, the cover comes down and the
// chosen range is shown.
void SceneLevelTestToolStart::EndLoad(const std::string& status) {
  loading_ = false;
  UIManager::Instance()->HideLoading();
  if (TextStatus) TextStatus->text(status);
  if (ObjDoingLevelTestText) {
    ObjDoingLevelTestText->SetActive(true);
    if (Text* t = ObjDoingLevelTestText->GetComponentInChildren<Text>())
      t->text("Levels " + std::to_string(TestStartLevel) + " to " + std::to_string(TestEndLevel) + " at time scale " +
              ScaleText(TestTimeScale));
  }
}

}  // namespace zoble::maptool
