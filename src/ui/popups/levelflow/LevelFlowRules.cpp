/*
 * Answers the popups' questions as plain functions of their arguments and runs the banner as a
 * small state machine. The owner calls Step once a frame, then reads Position01 for the slide and
 * HideSoundDue for the sound. That flag lasts until the next Step, so it must be read in between.
 */
#include "ui/popups/levelflow/LevelFlowRules.h"

#include <algorithm>

#include "engine/Ease.h"

namespace zoble {

bool ShouldOfferVideoContinue(bool collectInfoVariant, bool alreadyGotMoveByAD, int payCount, int levelId) {
  return collectInfoVariant && !alreadyGotMoveByAD && payCount == 0 && levelId >= 300;
}

bool GameOverListsGoal(bool collectInfoVariant, int remaining) { return collectInfoVariant || remaining > 0; }

const std::array<StepSaleRow, 5>& StepSaleTable() {
  static const std::array<StepSaleRow, 5> t{{
      {"80% sale", 10, 2.99f, 1, 1, 1, 1},
      {"70% sale", 30, 4.99f, 2, 1, 1, 1},
      {"70% sale", 70, 9.99f, 1, 2, 2, 1},
      {"70% sale", 110, 12.99f, 1, 1, 1, 2},
      {"70% sale", 150, 19.99f, 2, 2, 2, 2},
  }};
  return t;
}

// An index outside the table lands on the nearest end: -1 gives the first row and 7 the last.
const StepSaleRow& StepSaleRowFor(int index) { return StepSaleTable()[std::clamp(index, 0, 4)]; }

WinNextStep DecideWinNext(int clearedLevel, int maxLevel, int ratingKey) {
  // Checked first, so clearing the last level leads to the lobby even when the rating question is
  // still open. With maxLevel 100 and ratingKey 0, level 31 gives RatingQuestion and level 100
  // gives Lobby.
  if (clearedLevel >= maxLevel) return WinNextStep::Lobby;
  if (clearedLevel > 30 && ratingKey == 0) return WinNextStep::RatingQuestion;
  return WinNextStep::StartPopup;
}

BannerTimeline::BannerTimeline(bool waitForFade, float inTime, float showTime, float outTime, float fadeWait)
    : phase_(waitForFade ? Phase::Waiting : Phase::SlidingIn),
      inTime_(inTime),
      showTime_(showTime),
      outTime_(outTime),
      fadeWait_(fadeWait) {}

void BannerTimeline::Enter(Phase p) {
  phase_ = p;
  t_ = 0.f;
}

bool BannerTimeline::Step(float dt) {
  hideSoundDue_ = false;
  if (phase_ == Phase::Over) return false;
  t_ += dt;
  // Carry what is left of the frame into the next phase so the phases add up exactly.
  for (;;) {
    float len = 0.f;
    Phase next = phase_;
    switch (phase_) {
      case Phase::Waiting: len = fadeWait_; next = Phase::SlidingIn; break;
      case Phase::SlidingIn: len = inTime_; next = Phase::Showing; break;
      case Phase::Showing: len = showTime_; next = Phase::SlidingOut; break;
      case Phase::SlidingOut:
        // Tested before the end of the phase, so a long frame that finishes the slide still
        // reports the sound. With the default 1.4 s it falls due at 0.35 s, once per banner.
        if (!hideSoundPlayed_ && t_ >= outTime_ * 0.25f) hideSoundPlayed_ = hideSoundDue_ = true;
        len = outTime_;
        next = Phase::Over;
        break;
      case Phase::Over: return false;
    }
    if (t_ < len) return false;
    const float rest = t_ - len;
    phase_ = next;
    // With the default times, a first step of 2.5 s ends SlidingIn and leaves 0.5 s already spent
    // in Showing.
    t_ = rest;
    if (phase_ == Phase::Over) return true;
  }
}

void BannerTimeline::RequestClose() {
  if (phase_ == Phase::Showing && !stopShowDelay_) {
    stopShowDelay_ = true;
    Enter(Phase::SlidingOut);
  }
}

float BannerTimeline::Position01() const {
  switch (phase_) {
    case Phase::Waiting:
      return 0.f;
    case Phase::SlidingIn: {
      return engine::Evaluate(engine::Ease::OutCubic, t_ / inTime_);
    }
    case Phase::Showing:
      return 1.f;
    case Phase::SlidingOut: {
      return 1.f - engine::Evaluate(engine::Ease::InCubic, t_ / outTime_);  // back down
    }
    case Phase::Over:
      return 0.f;
  }
  return 0.f;
}

}  // namespace zoble
