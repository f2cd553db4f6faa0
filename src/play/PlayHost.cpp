/*
 * Supplies the services play needs from the surrounding game, here without real screens, audio or
 * ads. Many calls are only written to the `calls` log by name and text arguments, where `CountOf`
 * and `Last` can look them up; others do nothing or return a fixed answer. Boosters, level
 * progress, integer keys and open popups are kept in memory. Popups form a stack: opening pushes
 * an entry with its actions, and the press methods pop the newest and run the chosen action.
 */
#include "play/PlayHost.h"

#include <algorithm>

#include "data/PlayerDataManager.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"

namespace zoble {

namespace {
// Built on the first `Get` that finds no installed host, then kept until the program ends,
// together with its log and state.
PlayHost& DefaultHost() {
    static PlayHost host;
    return host;
}
PlayHost* g_host = nullptr;
}  // namespace

PlayHost& PlayHost::Get() { return g_host ? *g_host : DefaultHost(); }
// Stores the bare pointer without taking ownership, so the host must outlive its use or be
// replaced first. Null brings back the default host. Nothing is copied from one host to the other.
void PlayHost::Set(PlayHost* host) { g_host = host; }

void PlayHost::Record(std::string name, std::vector<std::string> args) {
    calls.push_back({std::move(name), std::move(args)});
}

int PlayHost::CountOf(const std::string& name) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const HostCall& c) { return c.name == name; }));
}

// Searches from the newest entry back. The pointer leads into `calls`, which grows with every
// recorded call, so read it at once instead of keeping it. Null means no such call.
const HostCall* PlayHost::Last(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// The field and the key hold the same number; writing just one would make `GetKey` disagree with
// the field.
void PlayHost::StoreLastLevelStreakFailCount(int v) {
    lastLevelStreakFailCount = v;
    SetKey("lastLevelStreakFailCount", v);
}
void PlayHost::SaveBoosterData() { Record("SaveBoosterData"); }
void PlayHost::SpendPreBooster(int boosterType, size_t slot) {
    Record("SpendPreBooster", {std::to_string(boosterType), std::to_string(slot)});
    // The negative test must come before the cast to `size_t`, which would turn -1 into a huge
    // index. The count stops at 0. This check and the slot check are independent, so an unknown
    // type still clears its slot's flag.
    if (boosterType >= 0 && boosterType < boostertype::Max)
        boosterCount[static_cast<size_t>(boosterType)] = std::max(0, boosterCount[static_cast<size_t>(boosterType)] - 1);
    if (slot < runPreBooster.size()) runPreBooster[slot] = false;
}
void PlayHost::UpdateLevelScore(int levelId, int score, int stars) {
    Record("UpdateLevelScore", {std::to_string(levelId), std::to_string(score), std::to_string(stars)});
    // Only clearing the current level moves progress on; replaying an earlier one is just
    // recorded. With maxLevel 50, clearing level 20 sets the bonus flag and makes 21 current,
    // while clearing 50 leaves 50 current and the flag untouched.
    if (levelId == currentLevelNo) {
        if (levelId % 10 == 0 && levelId < maxLevel) isBonusLevelClear = true;
        currentLevelNo = std::min(levelId + 1, maxLevel);
    }
}
int PlayHost::GetPreBoosterIndex(int boosterType) const {
    return PlayerDataManager::GetPreBoosterIndex(static_cast<BoosterType>(boosterType));
}
int PlayHost::GetTutorialIndex(int) const { return -1; }
// Uses `find` so that reading does not insert the key. A missing key reads as 0, the same as a
// stored 0.
int PlayHost::GetKey(const std::string& key) const {
    auto it = keys.find(key);
    return it == keys.end() ? 0 : it->second;
}
void PlayHost::SetKey(const std::string& key, int v) { keys[key] = v; }

int PlayHost::OpenPopup(int popupType, Action close, Action ok, Action negative) {
    Record("OpenPopup", {std::to_string(popupType)});
    const int id = nextPopupId_++;
    popups_.push_back({id, popupType, std::move(close), std::move(ok), std::move(negative)});
    return id;
}
int PlayHost::OpenTextPopup(int popupType, const std::string& titleKey, const std::string& messageKey, Action close,
                            Action ok, Action negative) {
    // One text popup leaves two log entries, this one with the text keys and then `OpenPopup` with
    // the type.
    Record("OpenTextPopup", {titleKey, messageKey});
    return OpenPopup(popupType, std::move(close), std::move(ok), std::move(negative));
}
void PlayHost::CloseAllPopup(bool runCloseActions) {
    Record("CloseAllPopup");
    // The stack is emptied before any action runs. An action may open a new popup, which then
    // lands in the fresh list and stays open instead of disturbing this loop. Actions run from the
    // newest popup to the oldest.
    auto open = std::move(popups_);
    popups_.clear();
    if (runCloseActions)
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->close) it->close();
}
bool PlayHost::IsOpenPopupNow() const { return !popups_.empty(); }
int PlayHost::CurrentPopupType() const { return popups_.empty() ? -1 : popups_.back().type; }

void PlayHost::PressClose() {
    if (popups_.empty()) return;
    // Taken off the stack before its action runs, so the action already sees the popup as closed
    // and can open another without that one being popped in its place.
    auto e = std::move(popups_.back());
    popups_.pop_back();
    if (e.close) e.close();
}
// Runs only the ok action; the close action is discarded with the entry, so work needed in both
// cases must be in both.
void PlayHost::PressOk() {
    if (popups_.empty()) return;
    auto e = std::move(popups_.back());
    popups_.pop_back();
    if (e.ok) e.ok();
}
void PlayHost::PressNegative() {
    if (popups_.empty()) return;
    auto e = std::move(popups_.back());
    popups_.pop_back();
    if (e.negative) e.negative();
}

void PlayHost::PanelReset(int startScore, int moves, std::array<int, 3>, int levelId) {
    Record("PanelReset", {std::to_string(startScore), std::to_string(moves), std::to_string(levelId)});
}
void PlayHost::SetTargetScore(int score) {
    // The panel's star gauge records the stars reached in the play controller.
    if (GameMain::main && MapData::main) {
        int stars = 0;
        // Counts the thresholds reached, in whatever order they stand: 1000, 2000 and 3000 with a
        // score of 2500 give 2 stars. The maximum below keeps stars already earned when a lower
        // score comes in.
        for (int threshold : MapData::main->scorePoint)
            if (score >= threshold) ++stars;
        GameMain::main->StarPoint = std::max(GameMain::main->StarPoint, stars);
    }
}
void PlayHost::SetMoveCount(int) {}
void PlayHost::UpdateCollect(int collectType, int count) {
    Record("UpdateCollect", {std::to_string(collectType), std::to_string(count)});
}
engine::Vector3 PlayHost::GetCollectObjectGameCameraPosition(int) const { return {0, 400, 0}; }
engine::Vector3 PlayHost::GetBoardPosition() const { return {0, 0, 0}; }
void PlayHost::ShowUITween() {}
void PlayHost::HideUITween() { Record("HideUITween"); }
void PlayHost::SetActiveButtonAdBooster(bool on) { Record("SetActiveButtonAdBooster", {on ? "1" : "0"}); }
void PlayHost::UpdateTextBoosterCount() {}
void PlayHost::ShowTouchToSkip(bool on) { Record("ShowTouchToSkip", {on ? "1" : "0"}); }
void PlayHost::UpdateStarPoint(int) {}
void PlayHost::ThrowPurchasedItemEffect(int moves, bool isContinue) {
    Record("ThrowPurchasedItemEffect", {std::to_string(moves), isContinue ? "1" : "0"});
}

void PlayHost::ThrowPurchasedItemEffectForDigging(int moves, engine::Vector3) {
    Record("ThrowPurchasedItemEffectForDigging", {std::to_string(moves)});
}

// One-shot, capped and looping sounds all share the log name "Sound", so a count of that name
// covers all three. The float argument is not logged.
void PlayHost::PlaySound(const std::string& sfx, float) { Record("Sound", {sfx}); }
void PlayHost::PlaySoundCapped(const std::string& sfx) { Record("Sound", {sfx}); }
void PlayHost::StopMusic() {}
void PlayHost::StopAllEffects() {}
void PlayHost::PlayMusic(const std::string&) {}
// Each call returns a new handle, though `StopLoop` here ignores it.
int PlayHost::PlayLoop(const std::string& sfx) {
    Record("Sound", {sfx});
    return nextLoop_++;
}
void PlayHost::StopLoop(int) {}

void PlayHost::Sync() {}
void PlayHost::HideBanner() {}
bool PlayHost::ShowInterstitialAdOrRewardAd(int accessedBy, bool force) {
    Record("ShowInterstitialAdOrRewardAd", {std::to_string(accessedBy), force ? "1" : "0"});
    return false;
}
// The sender itself becomes the log name, so an event whose sender matches another call's name is
// counted along with it.
void PlayHost::SendAppEvent(const std::string& sender, std::vector<std::string> values) {
    Record(sender, std::move(values));
}
void PlayHost::RequestLevelStart(int levelId) { Record("game_start", {std::to_string(levelId)}); }
void PlayHost::RequestLevelClear(int levelId) { Record("game_end", {std::to_string(levelId)}); }
void PlayHost::LoadScene(int sceneType) { Record("LoadScene", {std::to_string(sceneType)}); }
void PlayHost::ReloadGameScene() { Record("ReloadGameScene"); }
void PlayHost::CancelBooster() {}
void PlayHost::HideCoinCurrentMenuLayer() {}
void PlayHost::OpenStorePage() { Record("OpenStorePage"); }
void PlayHost::CountWinForAds() { Record("CountWinForAds"); }

bool PlayHost::IsOnBoosterBar(engine::Transform*) const { return false; }
engine::Component* PlayHost::FindBoosterGuide(engine::Transform*) const { return nullptr; }
void PlayHost::RegisterBoosterGuide(engine::Component*, engine::Button*) {}
void PlayHost::ShowBoosterGuide(engine::Component*, int, const std::string&, int) {}
void PlayHost::HideBoosterGuide(engine::Component*, bool) {}
std::string PlayHost::BoosterItemSprite(int) const { return {}; }
std::string PlayHost::BoosterLockSprite() const { return {}; }
// The listener is dropped, so it is never called, and every registration gets the same id 0.
int PlayHost::AddCancelBoosterListener(Action) { return 0; }
void PlayHost::RemoveCancelBoosterListener(int) {}
void PlayHost::SetPlayingBoosterItem(bool) {}
void PlayHost::StopBoosterShake() {}
void PlayHost::OpenBoosterOffer(int boosterType) { Record("OpenBoosterOffer", {std::to_string(boosterType)}); }
void PlayHost::OpenConnectionLost() { Record("OpenConnectionLost"); }
void PlayHost::OpenPopupShopCoin() { Record("OpenPopupShopCoin"); }
bool PlayHost::IsOffline() const { return false; }
int PlayHost::BoosterPrice(int) const { return 0; }

}  // namespace zoble
