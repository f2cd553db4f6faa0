#pragma once
// The start screen of the batch level test: the first and last level, the time scale, and a start
// button that checks them and loads the game tables as a start of the game does.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/SceneClass.h"

namespace zoble::maptool {

class SceneLevelTestToolStart : public SceneClass {
 public:
  static inline int TestStartLevel = 1;
  static inline int TestEndLevel = 100;
  static inline float TestTimeScale = 3.f;
  static inline int TestPlayCount = 1;
  /// Unix seconds of the last start (a float cannot hold today's seconds exactly).
  static inline double TestStartUnixTime = 0;
  static inline engine::Ref<engine::GameObject> PrefabDoingLevelTestText;

  engine::Ref<engine::InputField> InputStartLevel, InputEndLevel, InputTimeScale;
  engine::Ref<engine::GameObject> ObjDoingLevelTestText;
  /// The line under the inputs that says what the start did.
  engine::Ref<engine::Text> TextStatus;

  void OnPressTestStart();
  void OnValueChangedInputStartLevel(const std::string& text);
  void OnValueChangedInputEndLevel(const std::string& text);
  void OnValueChangedInputTimeScale(const std::string& text);
  /// Whether a table load started by the button is still running.
  bool Loading() const { return loading_; }

  /// Longest wait for the table load before the cover comes down anyway.
  static constexpr float kLoadTimeLimit = 20.f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void EndLoad(const std::string& status);
  bool loading_ = false;
  float loadingFor_ = 0;
  int checksBefore_ = 0, loadsBefore_ = 0;
};

/// Empty companion component of the start screen's scene.
class SceneLevelTestTool : public engine::Component {};

}  // namespace zoble::maptool
