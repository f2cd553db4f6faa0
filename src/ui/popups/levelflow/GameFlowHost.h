/*
 * Declares the bridge between the level code and the game's managers, whose headers it does not
 * pull in. Enums cross it as plain ints and guide objects as base component pointers, which the
 * implementation casts back. Install comes first, then Sync fills the inherited fields, which hold
 * the state of that moment until they are refreshed. Popup ids, loop handles and listener ids
 * share one convention: 0 stands for none.
 */
#pragma once
// What the play controller asks of the game, answered by the game's own managers: the player data, the
// popup stack with the level-flow popups, the in-game panel, sounds, ads, analytics, the game server and
// the scene switcher.
#include <map>

#include "play/PlayHost.h"

namespace zoble {

// Adds no data of its own; the fields that Sync writes belong to PlayHost.
class GameFlowHost : public PlayHost {
 public:
  /// Installs the host for the play controller (once per run).
  static void Install();
  static GameFlowHost& Get();

  /// Copies the player's state into the fields play reads (current level, stock, scene types).
  void Sync() override;

  void StoreLastLevelStreakFailCount(int v) override;
  void SaveBoosterData() override;
  // The slot is a position in runPreBooster, and one past its end is ignored.
  void SpendPreBooster(int boosterType, size_t slot) override;
  void UpdateLevelScore(int levelId, int score, int stars) override;
  void ClearBonusLevelClear() override;
  int GetPreBoosterIndex(int boosterType) const override;
  int GetTutorialIndex(int levelId) const override;
  int GetKey(const std::string& key) const override;
  void SetKey(const std::string& key, int v) override;

  // The callbacks are taken over by the call. The result is the popup's instance id, or 0 when
  // none opened.
  int OpenPopup(int popupType, Action close = {}, Action ok = {}, Action negative = {}) override;
  int OpenTextPopup(int popupType, const std::string& titleKey, const std::string& messageKey, Action close = {},
                    Action ok = {}, Action negative = {}) override;
  void CloseAllPopup(bool runCloseActions) override;
  bool IsOpenPopupNow() const override;
  // Gives -1 while no popup is current.
  int CurrentPopupType() const override;

  void PanelReset(int startScore, int moves, std::array<int, 3> stars, int levelId) override;
  void SetTargetScore(int score) override;
  void SetMoveCount(int moves) override;
  void UpdateCollect(int collectType, int count) override;
  engine::Vector3 GetCollectObjectGameCameraPosition(int collectType) const override;
  engine::Vector3 GetBoardPosition() const override;
  void ShowUITween() override;
  void HideUITween() override;
  void SetActiveButtonAdBooster(bool on) override;
  void UpdateTextBoosterCount() override;
  void ShowTouchToSkip(bool on) override;
  void UpdateStarPoint(int score) override;
  void ThrowPurchasedItemEffect(int moves, bool isContinue) override;
  void ThrowPurchasedItemEffectForDigging(int moves, engine::Vector3 startPos) override;

  void PlaySound(const std::string& sfx, float delay = 0) override;
  void PlaySoundCapped(const std::string& sfx) override;
  void StopMusic() override;
  void StopAllEffects() override;
  void PlayMusic(const std::string& connection) override;
  // The handle belongs to the caller, who passes it to StopLoop to end the sound.
  int PlayLoop(const std::string& sfx) override;
  void StopLoop(int handle) override;

  void HideBanner() override;
  void CountWinForAds() override;
  bool ShowInterstitialAdOrRewardAd(int accessedBy, bool force) override;
  // The sender must match one of the compared names letter for letter, and the values must follow
  // the order of that event's arguments.
  void SendAppEvent(const std::string& sender, std::vector<std::string> values = {}) override;
  void RequestLevelStart(int levelId) override;
  void RequestLevelClear(int levelId) override;
  void LoadScene(int sceneType) override;
  void ReloadGameScene() override;
  void CancelBooster() override;
  void HideCoinCurrentMenuLayer() override;
  void OpenStorePage() override;

  bool IsOnBoosterBar(engine::Transform* button) const override;
  // Null when the button is not on the bar or no guide is found there.
  engine::Component* FindBoosterGuide(engine::Transform* button) const override;
  void RegisterBoosterGuide(engine::Component* guide, engine::Button* button) override;
  void ShowBoosterGuide(engine::Component* guide, int uiIndex, const std::string& textKey, int boosterType) override;
  void HideBoosterGuide(engine::Component* guide, bool restore) override;
  std::string BoosterItemSprite(int boosterType) const override;
  std::string BoosterLockSprite() const override;
  // Keep the returned id, since RemoveCancelBoosterListener takes nothing else to find the
  // listener.
  int AddCancelBoosterListener(Action cancel) override;
  void RemoveCancelBoosterListener(int id) override;
  void SetPlayingBoosterItem(bool on) override;
  void StopBoosterShake() override;
  void OpenBoosterOffer(int boosterType) override;
  void OpenConnectionLost() override;
  void OpenPopupShopCoin() override;
  bool IsOffline() const override;
  int BoosterPrice(int boosterType) const override;
};

}  // namespace zoble
