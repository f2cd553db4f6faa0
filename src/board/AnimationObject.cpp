/*
 * Settles at start whether an object keeps its own idle motion or goes quiet, and later triggers
 * the idle on request. `Start` caches `hasAnimator`, which the play calls test, so without an
 * animator they trigger nothing. Objects given the same `AnimationProperty` space themselves out
 * through its running counter.
 */
#include "board/AnimationObject.h"

#include "board/BoardEngine.h"
#include "engine/GameObject.h"
#if __has_include("play/AnimationController.h")
#include "play/AnimationController.h"
#endif

namespace zoble {

using namespace zoble::engine;

namespace {
bool IsLoop(IdleAnimationType t) {
#if __has_include("play/AnimationController.h")
    return AnimationController::Instance().IsRegistedLoopAnimation(t);
#else
    return t == IdleAnimationType::ColorHVBomb || t == IdleAnimationType::SimpleBomb ||
           t == IdleAnimationType::SmallCandy || t == IdleAnimationType::Rainbow ||
           t == IdleAnimationType::Chameleon || t == IdleAnimationType::BoardLine;
#endif
}
}  // namespace

void AnimationObject::Start() {
    hasAnimator = boardfx::HasAnimator(gameObject());
    // Kinds registered as loops, and objects with no kind, keep whatever they already play; the
    // rest are silenced here.
    if (aniType == IdleAnimationType::None || IsLoop(aniType)) return;
    if (hasAnimator && boardfx::HasAnimatorLayer(gameObject(), "NoMotion")) boardfx::PlayState(gameObject(), "NoMotion");
    boardfx::StopParticles(gameObject(), true);
}

void AnimationObject::PlayStaggeredIdle(AnimationProperty* prop) {
    if (!prop) return;
    if (prop->numOfAniObj == -1 && hasAnimator) {
        boardfx::SetTrigger(gameObject(), "SetIdle");
        return;
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(StaggeredIdle(prop));
}

Routine AnimationObject::StaggeredIdle(AnimationProperty* prop) {
    if (!hasAnimator) co_return;
    const int n = prop->numOfAni;
    for (int i = 0; i < n; ++i) {
        ++prop->aniCount;
        // Three objects with one play each, sharing a record that starts at 0, wait 0.1, 0.2 and
        // 0.3 seconds. The record is read again after each wait, so it must outlive the coroutine.
        co_await WaitForSeconds(0.1f * float(prop->aniCount));
        boardfx::SetTrigger(gameObject(), "SetIdle");
    }
}

}  // namespace zoble
