#pragma once
// What the play controller needs of the rest of the game: the player's saved state, the popups,
// the in-game panel, sounds, ads, analytics, the game server and scene switching.
//
// The play controller reaches all of them through this one interface. The default body keeps the
// little state play reads (current level, fail streak, booster stock, plain keys) in memory and
// records every call by name, so a level plays, wins and loses headless and tests can see what
// play asked for. The game's own managers replace it with `PlayHost::Set` when they exist.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "engine/Math.h"
#include "services/AppEventManager.h"

namespace zoble {

namespace engine {
class Button;
class Component;
class Transform;
}  // namespace engine

/// Popup kinds play opens (`PopupType` values).
namespace popuptype {
constexpr int PopupGameStart = 3, PopupGameMessageStart = 5, PopupGameOver = 7, PopupGameQuit = 8,
              PopupGameOverCollectInfo = 42, PopupLiteTutorial = 87, PopupBonusLevelClearReward = 95,
              PopupGameClearNew = 96, PopupCommonYesNo = 0;
}

/// `SceneType` values.
namespace scenetype {
constexpr int None = -1, FirstLoad = 0, Title = 1, Lobby = 2, Game = 3, MapTool = 4, LevelTestTool = 5;
}

/// Booster kinds as play counts them: the player data's own numbering, which indexes the stock.
namespace boostertype {
constexpr int Of(BoosterType t) { return static_cast<int>(t); }
constexpr int Hammer = Of(BoosterType::Hammer), CandyPack = Of(BoosterType::CandyPack),
              Shuffle = Of(BoosterType::Shuffle), HBomb = Of(BoosterType::HBomb), VBomb = Of(BoosterType::VBomb),
              PrePlusMove = Of(BoosterType::PrePlusMove), PreHBomb = Of(BoosterType::PreHBomb),
              PreSimpleBomb = Of(BoosterType::PreSimpleBomb), Max = Of(BoosterType::Max);
}

/// One recorded call: its name and its arguments as text.
struct HostCall {
    std::string name;
    std::vector<std::string> args;
};

class PlayHost {
public:
    using Action = std::function<void()>;

    virtual ~PlayHost() = default;

    /// The host in use (the default body unless one was set).
    static PlayHost& Get();
    /// Replaces the host; null puts the default body back.
    static void Set(PlayHost* host);

    // -- the log of calls (default body) --
    std::vector<HostCall> calls;
    void Record(std::string name, std::vector<std::string> args = {});
    /// Number of recorded calls of that name.
    int CountOf(const std::string& name) const;
    /// The last recorded call of that name, or null.
    const HostCall* Last(const std::string& name) const;

    // -- player data (`PlayerDataManager`) --
    int currentLevelNo = 1;
    int lastLevelStreakFailCount = 0;
    std::array<int, boostertype::Max> boosterCount{};  ///< read by play; the player data owns the stock
    std::vector<int> enablePreBoosterIndexes{boostertype::PrePlusMove, boostertype::PreHBomb, boostertype::PreSimpleBomb};
    std::vector<bool> runPreBooster;  ///< empty: no pre-level boosters
    bool isBonusLevelClear = false;
    /// Spends the bonus-level flag once its reward is on its way.
    virtual void ClearBonusLevelClear() { isBonusLevelClear = false; }
    bool isFirstSession = false;
    /// Refreshes the fields above (and `oldSceneType`) from the game's own player data and scene switcher;
    /// the default body keeps what was set.
    virtual void Sync();
    int maxLevel = 9999;  ///< `ServerDataTable.MAX_LEVEL`
    virtual void StoreLastLevelStreakFailCount(int v);
    /// Saves the player's booster stock and pre-level marks as they are now.
    virtual void SaveBoosterData();
    /// Takes one of a pre-level booster from the player's stock and clears its run mark at `slot`.
    /// The player data owns the stock: play changes it through here and never writes a copy back,
    /// so what the player bought or used meanwhile (the start banner stays a while) is kept.
    virtual void SpendPreBooster(int boosterType, size_t slot);
    virtual void UpdateLevelScore(int levelId, int score, int stars);
    virtual int GetPreBoosterIndex(int boosterType) const;
    virtual int GetTutorialIndex(int levelId) const;
    /// Plain persistent-store keys ("CountFailStreak", "IsDecreasingLife", "Rating").
    std::map<std::string, int> keys;
    virtual int GetKey(const std::string& key) const;
    virtual void SetKey(const std::string& key, int v);

    // -- popups (`PopupManager`) --
    /// Opens a popup; returns an id (0 for none). The default body keeps it on a stack.
    virtual int OpenPopup(int popupType, Action close = {}, Action ok = {}, Action negative = {});
    /// Opens one of the common text popups with the texts of two text keys; the default body opens it
    /// as `OpenPopup` does.
    virtual int OpenTextPopup(int popupType, const std::string& titleKey, const std::string& messageKey,
                              Action close = {}, Action ok = {}, Action negative = {});
    virtual void CloseAllPopup(bool runCloseActions);
    virtual bool IsOpenPopupNow() const;
    /// The top popup's type, -1 for none.
    virtual int CurrentPopupType() const;
    /// Test and headless use: press the top popup's close, OK or negative button.
    void PressClose();
    void PressOk();
    void PressNegative();

    // -- in-game panel (`CPanelGameUI`) --
    virtual void PanelReset(int startScore, int moves, std::array<int, 3> stars, int levelId);
    virtual void SetTargetScore(int score);
    virtual void SetMoveCount(int moves);
    virtual void UpdateCollect(int collectType, int count);
    virtual engine::Vector3 GetCollectObjectGameCameraPosition(int collectType) const;
    virtual engine::Vector3 GetBoardPosition() const;
    virtual bool IsOrientationPortrait() const { return true; }
    virtual void ShowUITween();
    virtual void HideUITween();
    virtual void SetActiveButtonAdBooster(bool on);
    virtual void UpdateTextBoosterCount();
    virtual void ShowTouchToSkip(bool on);
    virtual void UpdateStarPoint(int score);
    /// The bought-moves flight; the default body lands at once: adds the moves and continues when asked.
    virtual void ThrowPurchasedItemEffect(int moves, bool isContinue);
    /// `CPanelGameUI.ThrowPurchasedItemEffectForDigging`: moves won on the board fly from `startPos`
    /// to the move counter, which adds them when they arrive.
    virtual void ThrowPurchasedItemEffectForDigging(int moves, engine::Vector3 startPos);
    int starPoint = 0;

    // -- the booster bar (its buttons, their usage guide and the booster offers) --
    /// Whether a booster button sits on the in-game panel's bar (not on a popup).
    virtual bool IsOnBoosterBar(engine::Transform* button) const;
    /// The usage guide of the bar a button sits on, or null.
    virtual engine::Component* FindBoosterGuide(engine::Transform* button) const;
    /// Lets the guide know the button and hides it until a booster is armed.
    virtual void RegisterBoosterGuide(engine::Component* guide, engine::Button* button);
    /// Shows the guide for the armed booster of bar slot `uiIndex` with the text of `textKey` and the
    /// booster's icon; an empty key shows the bare guide (no text, icon or background).
    virtual void ShowBoosterGuide(engine::Component* guide, int uiIndex, const std::string& textKey, int boosterType);
    /// Hides the guide; `restore` puts back the icon and background a bare guide took away.
    virtual void HideBoosterGuide(engine::Component* guide, bool restore);
    /// The picture of a booster's item, empty when there is none.
    virtual std::string BoosterItemSprite(int boosterType) const;
    virtual std::string BoosterLockSprite() const;
    /// Calls `cancel` whenever the game puts the armed booster back; returns an id for removal.
    virtual int AddCancelBoosterListener(Action cancel);
    virtual void RemoveCancelBoosterListener(int id);
    /// The panel's flag that a booster is armed or acting.
    virtual void SetPlayingBoosterItem(bool on);
    /// A press on a bar button stops the shake that points at a booster.
    virtual void StopBoosterShake();
    /// With an empty stock and a connection: the in-game item store when the booster was bought before,
    /// otherwise its pack offer.
    virtual void OpenBoosterOffer(int boosterType);
    virtual void OpenConnectionLost();
    virtual void OpenPopupShopCoin();
    virtual bool IsOffline() const;
    /// The coin price of one booster of that type in the item store.
    virtual int BoosterPrice(int boosterType) const;

    // -- sound --
    virtual void PlaySound(const std::string& sfx, float delay = 0);
    virtual void PlaySoundCapped(const std::string& sfx);
    virtual void StopMusic();
    virtual void StopAllEffects();
    virtual void PlayMusic(const std::string& connection);
    /// A looping effect; returns a handle (0 none). `StopLoop` ends it.
    virtual int PlayLoop(const std::string& sfx);
    virtual void StopLoop(int handle);

    // -- ads, analytics, server, scenes --
    /// A level was won: counts toward the interstitial that wins pace (the ad manager's count).
    virtual void CountWinForAds();
    virtual void HideBanner();
    virtual bool ShowInterstitialAdOrRewardAd(int accessedBy, bool force);
    /// One analytics event by its sender name with its values.
    virtual void SendAppEvent(const std::string& sender, std::vector<std::string> values = {});
    virtual void RequestLevelStart(int levelId);
    virtual void RequestLevelClear(int levelId);
    int currentSceneType = scenetype::Game;
    int oldSceneType = scenetype::Lobby;
    virtual void LoadScene(int sceneType);
    virtual void ReloadGameScene();
    virtual void CancelBooster();
    virtual void HideCoinCurrentMenuLayer();
    virtual void OpenStorePage();

protected:
    struct OpenPopupEntry {
        int id, type;
        Action close, ok, negative;
    };
    std::vector<OpenPopupEntry> popups_;
    int nextPopupId_ = 1;
    int nextLoop_ = 1;
};

/// `AppEventManager.AdAccessedBy` values play uses.
namespace adaccess {
constexpr int GameStart_Automatic_Popup = 6, Level_Clear_Click_Next_Button = 21, Game_Retry = 24, Game_Exit = 25,
              Game_Fail = 27;
}

}  // namespace zoble
