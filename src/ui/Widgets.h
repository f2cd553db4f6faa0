#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Controls.h"

namespace zoble {

/// A button that shows one object while usable and another while disabled, instead of a tint.
class ButtonActiveGameobject : public engine::Button {
 public:
  engine::Ref<engine::GameObject> ObjNormalState;
  engine::Ref<engine::GameObject> ObjDisabledState;

  ButtonActiveGameobject() = default;
  ButtonActiveGameobject(const ButtonActiveGameobject&) = default;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void ApplyState(bool usable);
  int lastState_ = -1;
};

/// Opens the customer-support page when its button is pressed.
class ButtonLinkToCSUrl : public engine::Component {
 public:
  void OnPressButton();
};

/// A marker component of the content (no behaviour).
class CroppedSprite : public engine::Component {};

/// Which levels may ask the player for a rating, and which already did.
struct RealTimeOptionData {
  bool IsEnableUserLevelRating = false;
  std::vector<int> ListRatingLevel;
  std::vector<int> listUserRatedLevel;

  /// True once per listed level while rating is on; the level is then remembered as asked.
  bool AskLevelRating(int level);
};

}  // namespace zoble
