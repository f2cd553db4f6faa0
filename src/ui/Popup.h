#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "ui/PopupType.h"

namespace zoble {

/// A child object of a popup scaled in with its own delay and duration.
struct TweeningPopupObject {
  engine::Ref<engine::GameObject> obj;
  float delay = 0.25f;
  float duration = 0.26f;
};

/// Alternative layouts of a popup (no popup of the game uses them).
enum class LayoutType : int {
  None = 0, Logout_NoFreeLife_NotFullLife, Logout_NoFreeLife_FullLife, Logout_FreeLife_NotFullLife,
  Logout_FreeLife_FullLife, Login_NoFreeLife_NotFullLife, Login_NoFreeLife_FullLife, Login_FreeLife_NotFullLife,
  Login_FreeLife_FullLife, Max,
};

struct PopupLayout {
  LayoutType type = LayoutType::None;
  engine::Ref<engine::GameObject> obj;
  float posAndScale[4] = {0, 0, 0, 0};  ///< x, y of the local position; width, height of the size
};

/// Base of every popup. The opener's actions run after the popup has left the stack, so an action
/// may open the next popup. Concrete popups override the sound and event steps.
class Popup : public engine::Component {
 public:
  using Action = std::function<void()>;

  PopupType m_PopupType = PopupType::PopupNone;
  Action eventOK, eventNegative, eventClose;
  bool holdEventOK = false;
  bool holdEventNegative = false;
  bool enableBackBlockingClose = false;
  bool UseClosingByBlocker = true;
  bool EnableOverlapPopup = false;
  bool DisableBackKey = false;
  bool DontDestroy = false;
  bool ShowOpenCloseTweenEffect = true;
  float tweenTimeToOpen = 0.4f;
  engine::Vector3 orgScale{1, 1, 1};

  std::vector<engine::Ref<engine::GameObject>> DefaultTweeningButtons;
  std::vector<engine::Ref<engine::GameObject>> CloseTweeningButtons;
  std::vector<engine::Ref<engine::GameObject>> ListTweenObjects;
  std::vector<TweeningPopupObject> tweeningObjects;
  float listTweenObjectsDelay = 0;
  float tweeningMaxDelay = 0;
  float totalListDelay = 0;
  /// Scale each animated child had before its first animation, by object id.
  std::map<int, engine::Vector3> dicTweeningBaseScale;
  std::chrono::system_clock::time_point PopupOpenDateTime;

  std::vector<engine::Ref<engine::GameObject>> layoutObjects;
  std::vector<PopupLayout> layouts;

  Popup() = default;
  Popup(const Popup&) = default;

  /// Stores the type, the three actions and the two hold flags.
  void Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent, Action actionCloseEvent,
            bool holdOK, bool holdNegative);
  virtual void SoundPlayShow();
  virtual void SoundPlayHide();
  /// Click sound; closes unless held; then the OK action.
  virtual void OnEventOK();
  /// Closes unless held; then the negative action.
  virtual void OnEventNegative();
  /// Close sound; closes; then the close action.
  virtual void OnEventClose();

  /// Closes this popup wherever it is in the stack (a timed close must not hit the popup on top).
  void CloseSelf();

  void ChangeLayout(LayoutType type);
  void SetLayout(LayoutType type, engine::GameObject* obj, const float posAndScale[4]);

  /// Scales one child in from zero to its remembered scale after `delay` (plus 0.2 s with the
  /// popup's own scale-in).
  void TweenScaleObject(engine::GameObject* obj, float duration, float delay);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;

  /// The opening animation of the popup and its children, with its sounds.
  void PlayOpenAnimation();
};

}  // namespace zoble
