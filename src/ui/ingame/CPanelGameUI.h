#pragma once
// The level scene's heads-up display: level number, score with star gauges, moves, goal icons, booster
// bar, option button, the free line-bomb offer, the end-bonus skip area and the board mask. The play
// controller, the board and the popups reach it through CPanelGameUI::Instance().
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "ui/ingame/InGameUIOrientation.h"
#include "ui/ingame/PanelLogic.h"
#include "ui/ingame/PanelRules.h"

namespace zoble {

class MapDataCollectBlock;
enum class SpawnStringEffectType : int;

/// Where the panel's points lie for the level's cameras. The level scene sets these when its cameras exist;
/// unset, the panel's world space is taken as the board's and the viewport is the screen.
struct PanelSpace {
  /// A point of the panel camera's world taken into the game-effect camera's world.
  static inline std::function<engine::Vector3(engine::Vector3)> panelToEffect;
  /// A point of the panel camera's world taken into the main camera's world.
  static inline std::function<engine::Vector3(engine::Vector3)> panelToMain;
  /// A point of the main camera's world taken onto the panel.
  static inline std::function<engine::Vector3(engine::Vector3)> mainToPanel;
  /// Viewport point (0 to 1) of a point of the panel camera's world.
  static inline std::function<engine::Vector3(engine::Vector3)> panelToViewport;
  /// Viewport point of a point of the main camera's world.
  static inline std::function<engine::Vector3(engine::Vector3)> mainToViewport;
  /// The main camera's position (the centre of the view).
  static inline std::function<engine::Vector3()> mainCameraPosition;

  static engine::Vector3 PanelToEffect(engine::Vector3 p) { return panelToEffect ? panelToEffect(p) : p; }
  static engine::Vector3 PanelToMain(engine::Vector3 p) { return panelToMain ? panelToMain(p) : p; }
  static engine::Vector3 MainToPanel(engine::Vector3 p) { return mainToPanel ? mainToPanel(p) : p; }
  static engine::Vector3 PanelToViewport(engine::Vector3 p);
  static engine::Vector3 MainToViewport(engine::Vector3 p);
  static engine::Vector3 MainCameraPosition() { return mainCameraPosition ? mainCameraPosition() : engine::Vector3{}; }
};

/// Base of the in-game panel and of the shell's pages: shown and hidden through named clips on unscaled time.
class CPanel : public engine::Component {
 public:
  std::string show, hide;
  std::string currentClip;
  /// Clip lengths by name; a clip not listed takes no time.
  std::map<std::string, float> clipLengths;
  static inline int uiAnimation = 0;

  CPanel() = default;
  CPanel(const CPanel&) = default;
  void SetActive(bool a);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void StepClip(float dt);
  float clipTime_ = 0;
  bool clipCounted_ = false;
};

class CPanelGameUI : public CPanel {
 public:
  enum class GameCameraMaskingType { Tansymoor = 0, Digging = 1 };
  static constexpr float MaskBoardOffsetValue = 312.f;

  /// The registered panel unless destroyed; otherwise the first one in the loaded scenes; may be nothing.
  static CPanelGameUI* Instance();

  engine::Ref<InGameUIOrientationPortrait> varPortrait;
  engine::Ref<Gradient> portraitMoveCountGradient;
  engine::Ref<engine::GameObject> ObjButtonAdBooster;
  engine::Ref<engine::Image> ImageAdBoosterIcon;
  std::array<std::string, 6> SpriteHBombs, SpriteVBombs;
  bool adBoosterHBomb = true;
  bool pressedAdBooster = false;
  engine::Ref<engine::GameObject> ObjTouchToSkipEndBonusTime;
  engine::Ref<engine::GameObject> ObjBGMask;
  engine::Ref<engine::RawImage> ImageBGMask;
  engine::Ref<engine::Image> ImageGameMaskBG;
  engine::Ref<engine::GameObject> TestVersionWatermark;
  bool IsOrientationPortrait = true;
  engine::Tween optionButtonTweener;
  bool isPlayingBoosterItem = false;
  int targetScore = 0, oldScore = 0;
  float lerpScoreTimeDuration = 0;

  CPanelGameUI() = default;
  CPanelGameUI(const CPanelGameUI&) = default;

  int currentScore() const { return roll_.Shown(); }
  void currentScore(int v);
  int currentMoveCount() const { return moves_; }
  void currentMoveCount(int v);

  void Reset(int startScore, int moveCount, const std::array<int, 3>& starPosition,
             const std::array<MapDataCollectBlock, 4>& collectBlocks, int gid);
  void ShowUITween();
  void HideUITween();
  void SetTargetScore(int targetScore);
  void SetMoveCount(int moveCount);
  void UpdateCollect(int collectBlockType, int count);
  engine::Vector3 GetCollectObjectPosition(int collectBlockType) const;
  engine::Vector3 GetCollectObjectGameCameraPosition(int collectBlockType) const;
  engine::Vector3 GetBoardPosition() const;
  void UpdateTextBoosterCount();
  /// Flies a bought item from the centre of the view to the move counter, then grants it.
  void ThrowPurchasedItemEffect(SpawnStringEffectType effectType, int numOfItem, bool gameContinue);
  void ThrowPurchasedBoosterItemEffect(SpawnStringEffectType effectType, int boosterType, int numOfItem, int earnedBy,
                                       bool gameContinue);
  void ThrowPurchasedItemEffectForDigging(SpawnStringEffectType effectType, int numOfItem, engine::Vector3 startPos,
                                          bool gameContinue);
  std::shared_ptr<engine::Texture2D> InitGameCameraMasking(GameCameraMaskingType maskingType);
  /// The board mask made last (kept by the shell between boards).
  static inline std::shared_ptr<engine::Texture2D> spriteBGMaskPortrait;
  void EnableGameCameraMasking(GameCameraMaskingType maskingType);
  void DisableGameCameraMasking();
  void SetActiveButtonAdBooster(bool active);
  void OnPressAdBooster();
  void OnPressTouchToSkipGameEndBonus();
  /// "UI/CollectIcon/" followed by the goal's token.
  static std::string GetCollectIconNormalBlockName(const std::string& blockTypeName);
  const MoveCounterLook& MoveLook() const { return look_; }
  int ThrowsInFlight() const { return throwsInFlight_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine BuyEffect(SpawnStringEffectType effectType, engine::GameObject* target, int numOfItem, int earnedBy,
                            bool gameContinue, engine::Vector3 startPos, bool fromStartPos, PurchaseGrant grant);
  engine::Routine runAdBooster();
  ScoreRoll roll_;
  int moves_ = 0;
  MoveCounterLook look_ = MoveCounterLook::For(99, false);
  AdBoosterOffer adOffer_;
  int throwsInFlight_ = 0;
  /// Grants of flights still in the air; a booster paid for is granted when the scene ends first.
  std::vector<std::shared_ptr<PurchaseGrant>> pendingGrants_;
  static inline engine::Ref<CPanelGameUI> _instance;
};

}  // namespace zoble
