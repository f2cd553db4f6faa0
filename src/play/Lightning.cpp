/*
 * Draws a jagged, flickering line between two transforms and dims it away once either end is
 * missing or inactive. CreateLightning takes an item from the template and sets its fields; Start
 * sizes the offsets and the line from bend, so bend must not change afterwards. Update redraws the
 * line until an end is lost, and the fade coroutine then dims it and destroys the object.
 */
#include "play/Lightning.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "play/ContentAssistant.h"

namespace zoble {

using namespace zoble::engine;

namespace {
constexpr const char* kFadeState = "LightningFadeOut";
constexpr float kFadeWithoutState = 0.2f;
}  // namespace

Lightning* Lightning::CreateLightning(int bend, Transform* start, Transform* end, Color color) {
    Lightning* l = ContentAssistant::GetItem<Lightning>("Lightning");
    if (!l) return nullptr;
    if (BoardManager* bm = BoardManager::main.get())
        if (bm->slotGroup) l->transform()->SetParent(bm->slotGroup->transform(), false);
    l->transform()->localPosition(l->transform()->localPosition() + Vector3(0, 0, -1));
    l->bend = std::max(0, bend);
    l->start = start;
    l->end = end;
    l->color = color;
    return l;
}

void Lightning::Start() {
    line = GetComponent<LineRenderer>();
    bendPoint.assign(static_cast<size_t>(bend), Vector3{});
    if (!line) return;
    line->startColor = color;
    line->endColor = color;
    line->positionCount(bend + 2);
    line->sortingLayerName(sortingLayer);
    line->sortingOrder(sortingOrder);
}

void Lightning::Update() {
    const bool ends = start && end && start->gameObject()->activeInHierarchy() && end->gameObject()->activeInHierarchy();
    if (!ends) {
        FadeOut();
        return;
    }
    // After Remove the ends freeze at their last positions, while the bends keep jumping until the
    // object is destroyed.
    if (!destroing) {
        a = start->position();
        b = end->position();
    }
    distance = Vector3::Distance(a, b);
    // At frequency 20 new bends come once more than 0.05 seconds have passed; the start value of
    // -100 makes the first frame set them.
    if (lastTime + 1 / frequency < Time::time()) {
        lastTime = Time::time();
        // Each axis shifts by up to a tenth of the distance: 0.5 either way for ends 5 apart.
        for (Vector3& p : bendPoint)
            p = Vector3(distance * (2 * Random::Range(0.f, 1.f) - 1) * 0.1f,
                        distance * (2 * Random::Range(0.f, 1.f) - 1) * 0.1f, 0);
    }
    if (!line) return;
    line->SetPosition(0, a);
    // Bends are spaced evenly: two of them sit at 1/3 and 2/3 of the way.
    for (int i = 1; i <= bend; ++i)
        line->SetPosition(i, Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(bend + 1)) +
                                 bendPoint[static_cast<size_t>(i - 1)]);
    line->SetPosition(bend + 1, b);
}

void Lightning::Remove() { FadeOut(); }

void Lightning::FadeOut() {
    // Update calls this every frame while an end is missing; the flag keeps it to one coroutine.
    if (destroing) return;
    destroing = true;
    StartCoroutine(FadeOutRoutine());
}

Routine Lightning::FadeOutRoutine() {
    Animator* anim = GetComponent<Animator>();
    // A play in progress finishes first; the fade then dims the line over the fade state's length.
    while (anim) {
        const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo();
        if (s.loop || s.normalizedTime >= 1) break;
        co_await NextFrame{};
    }
    float length = kFadeWithoutState;
    if (anim && anim->HasState(kFadeState)) {
        anim->Play(kFadeState);
        length = std::max(anim->GetCurrentAnimatorStateInfo().length, 0.01f);
    }
    for (float t = 0; t < length; t += Time::deltaTime()) {
        if (line) {
            // Starting from the stored colour keeps the dimming linear instead of compounding it
            // each frame.
            Color c = color;
            c.a *= 1 - t / length;
            line->startColor = c;
            line->endColor = c;
        }
        co_await NextFrame{};
    }
    Destroy(gameObject());
}

}  // namespace zoble
