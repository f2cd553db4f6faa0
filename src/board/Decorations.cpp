/*
 * Gives each decoration its own answer to PlayIdleAnimation: particles replayed, tweens restarted
 * or an animator trigger set. The gingerman tile alone spreads its triggers over time, using a
 * counter in the AnimationProperty it is handed. The last two components are independent of the
 * idle calls.
 */
#include "board/Decorations.h"

#include "board/BoardEngine.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/ui/Tweener.h"

namespace zoble {

using namespace zoble::engine;

void AnimationBoardLine::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) { boardfx::PlayParticles(gameObject()); }
void AnimationRailPortal::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) { boardfx::PlayParticles(gameObject()); }
void AnimationMilk::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) { boardfx::PlayParticles(gameObject()); }

void AnimationMilk::Start() {
    AnimationObject::Start();
    if (milk) boardfx::StopParticles(milk.get(), true);
}

void AnimationBringdownEntry::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) {
    for (UITweener* t : GetComponentsInChildren<UITweener>(true)) {
        // A tween that has already finished would have nothing left to play, so it is rewound
        // first.
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void AnimationTansymoorExit::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) {
    if (boardfx::HasAnimator(gameObject())) boardfx::SetTrigger(gameObject(), "SetIdle");
}

void AnimationGingermanUnderTile::SetTriggerIdleAnimation() {
    if (boardfx::CurrentState(gameObject(), 0) == "Rotation_90") return;
    boardfx::SetTrigger(gameObject(), "SetIdle");
}

void AnimationGingermanUnderTile::PlayIdleAnimation(IdleAnimationType, AnimationProperty* prop) {
    if (!prop) return;
    // A numOfAniObj of -1 asks for one trigger at once; other values go through the staggered
    // routine, which is started only on an active object.
    if (prop->numOfAniObj == -1 && boardfx::HasAnimator(gameObject())) {
        SetTriggerIdleAnimation();
        return;
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(ProcessIdleAnimation(prop));
}

// Every pass raises the counter in `prop` and waits a tenth of a second times its value. From 0
// with numOfAni 2, the triggers come after 0.1 s and then 0.2 s more, at 0.3 s; other users of the
// same `prop` push the delays further out. `prop` is read again after each wait, so it must
// outlive the routine.
Routine AnimationGingermanUnderTile::ProcessIdleAnimation(AnimationProperty* prop) {
    if (!boardfx::HasAnimator(gameObject())) co_return;
    for (int i = 0; i < prop->numOfAni; ++i) {
        ++prop->aniCount;
        co_await WaitForSeconds(0.1f * float(prop->aniCount));
        SetTriggerIdleAnimation();
    }
}

void ChipAnimationEvent::PlayAnimation(const std::string& clipName) {
    // The engine's animators stand for the clip player: the named state plays from its start.
    if (auto* a = GetComponent<Animator>(); a && a->HasState(clipName)) a->Play(clipName);
}

void ParticleEffectIncChildren::Start() {
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) {
        p->sortingLayerName(sortingLayer);
        p->sortingOrder(sortingOrder);
    }
}

}  // namespace zoble
