/*
 * Answers a tap on a level ball: the level is read from the ball's name, then either the start
 * popup opens or the ball shakes. The popup's call-back leads through GameStart to StartLevel,
 * which sets up the level data and requests the game scene. The shake helpers are static because
 * episode rows use them too.
 */
#include "lobby/UILevelBallButtonEvent.h"

#include <memory>

#include "data/PlayerDataManager.h"
#include "engine/Tween.h"
#include "engine/ui/Controls.h"
#include "leveldata/MapData.h"
#include "lobby/EpisodeMap.h"
#include "play/GameMain.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/SoundSFX.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble {

using namespace zoble::engine;

void UILevelBallButtonEvent::Awake() {
  if (auto* button = GetComponent<Button>()) {
    button->onClick.RemoveAllListeners();
    Ref<UILevelBallButtonEvent> self(this);
    button->onClick.AddListener([self] {
      if (self) self->OnPressLevelBallButton();
    });
  }
}

void UILevelBallButtonEvent::OnPressLevelBallButton() {
  int parsed = 0;
  // A ball whose name does not parse as a level ignores the tap, and `level` keeps its old value.
  if (!ParseLevelBallName(gameObject()->name(), parsed)) return;
  level = parsed;
  // The current level itself can be played: with CurrentLevelNo 37, ball 37 opens the popup and 38
  // shakes.
  if (level > PlayerDataManager::Instance()->CurrentLevelNo) {
    ShakeLocked(transform());
    return;
  }
  SoundSFX::Play(SFXIndex::ButtonClick);
  MapData::main = std::make_shared<MapData>(level);
  SoundSFX::Play(SFXIndex::ButtonClick);
  // Closing the row destroys its balls, so the call-back checks that this one still exists.
  Ref<UILevelBallButtonEvent> self(this);
  Popup* popup = PopupManager::Instance()->Open(PopupType::PopupGameStart, false, nullptr,
                                                [self] {
                                                  if (self) self->GameStart();
                                                },
                                                nullptr, false, false, false, false, false, true);
  if (auto* start = dynamic_cast<PopupGameStart*>(popup)) start->SetPopupLevelStart(level);
}

void UILevelBallButtonEvent::ShakeLocked(Transform* t) {
  if (!t) return;
  // A locked ball or row answers a tap with a short sideways shake, back at rest after it (a tap while
  // it shakes starts it again from rest, so taps never walk it away).
  DOTween::Kill(t, true);
  // Filed under the transform so that the next tap and EndShake can find it.
  DOPunchPosition(t, Vector3(14, 0, 0), 0.4f, 14, 0.5f).SetTarget(t);
}

void UILevelBallButtonEvent::EndShake(Transform* t) {
  // Completing the shake, not just stopping it, is what puts the transform back at rest.
  if (t) DOTween::Kill(t, true);
}

void UILevelBallButtonEvent::GameStart() { StartLevel(level); }

void UILevelBallButtonEvent::StartLevel(int lv) {
  // The level data is in place before the scene that plays it is requested.
  PlayerDataManager::Instance()->lastPlayedLevel = lv;
  MapData::main = std::make_shared<MapData>(lv);
  SceneControlManager::Instance()->LoadScene(SceneType::Game, SceneChangeEffect::Color, Color(0, 0, 0, 0));
  GameMain::CompleteGameStart();
}

}  // namespace zoble
