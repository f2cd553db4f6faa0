/*
 * Small UI helpers: a button that swaps two objects by its usable state, a link opener and the
 * record of level rating prompts. The button compares its state in every LateUpdate and touches
 * the objects only on a change.
 */
#include "ui/Widgets.h"

#include <algorithm>

#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"

namespace zoble {

using namespace zoble::engine;

void ButtonActiveGameobject::Start() { transition = Transition::None; }

void ButtonActiveGameobject::OnCloned(const CloneMap& map) {
  Button::OnCloned(map);
  ObjNormalState = map.Map(ObjNormalState);
  ObjDisabledState = map.Map(ObjDisabledState);
}

void ButtonActiveGameobject::LateUpdate() {
  Button::LateUpdate();
  const int state = IsInteractable() ? 1 : 0;
  // lastState_ starts at -1, which matches neither state, so the first pass applies one.
  if (state == lastState_) return;
  lastState_ = state;
  ApplyState(state == 1);
}

void ButtonActiveGameobject::ApplyState(bool usable) {
  if (ObjNormalState) ObjNormalState->SetActive(usable);
  if (ObjDisabledState) ObjDisabledState->SetActive(!usable);
}

void ButtonLinkToCSUrl::OnPressButton() { OpenUrl(DataHooks::Get().FaqCsUrl()); }

bool RealTimeOptionData::AskLevelRating(int level) {
  if (!IsEnableUserLevelRating) return false;
  if (std::find(ListRatingLevel.begin(), ListRatingLevel.end(), level) == ListRatingLevel.end()) return false;
  if (std::find(listUserRatedLevel.begin(), listUserRatedLevel.end(), level) != listUserRatedLevel.end()) return false;
  listUserRatedLevel.push_back(level);
  return true;
}

}  // namespace zoble
