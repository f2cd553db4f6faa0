#pragma once
// The overlay shown while a booster is armed, and the option button.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace zoble {

class InGameUIBoosterUsingGuide : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Button>> boosterButtons;
  bool registComplete = false;
  engine::Ref<engine::GameObject> bg;
  engine::Ref<engine::Image> boosterIcon, boosterIconShadow;
  std::vector<std::string> SpriteBoosterIcon;  ///< by booster type
  engine::Ref<engine::GameObject> circle;
  engine::Ref<engine::Text> textGuide;
  engine::Ref<engine::Transform> boardTopLocalPositionAboutGuide;
  int tempDir = 1;
  /// The stock of a booster type (the shuffle badge stays hidden at 0); set by the player data.
  static inline int (*shuffleStock)() = nullptr;

  InGameUIBoosterUsingGuide() = default;
  InGameUIBoosterUsingGuide(const InGameUIBoosterUsingGuide&) = default;

  void RegistBoosterButton(engine::Button* button);
  void SetIconImage(int boosterType);
  void SetIconOn();
  void SetIconOff();
  void SetBackGroundOn();
  void SetBackGroundOff();
  void TurnOnOnlyOneBoosterUI(int uiIndex);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const engine::CloneMap& map) override;
};

class UIOptionButton : public engine::Component {
 public:
  enum class OptionMenuType { Lobby = 0, Game = 1 };
  OptionMenuType optionMenuType = OptionMenuType::Lobby;
  void OnPressMainButton() { OpenSettings(optionMenuType); }
  /// Cancels an armed booster in a level, then opens the settings popup in that mode.
  static void OpenSettings(OptionMenuType mode);
  /// Fills the settings popup with its mode (set by the settings popup when it exists).
  static inline void (*setSettingMode)(engine::Component* popup, int mode) = nullptr;
};

}  // namespace zoble
