/*
 * Gives board code short calls for making, showing, animating and removing objects, with the null
 * and lookup checks done inside. Objects come from a named pool or a template, receive sprites, an
 * animator or a fade as components, and go back through Despawn. Two animator controllers are
 * built on first use and then shared by the objects of their kind. Sounds and screenshots pass
 * through function hooks in BoardHooks and do nothing while a hook is unset.
 */
#include "board/BoardEngine.h"

#include <memory>
#include <vector>

#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/SpawnString.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Pool.h"
#include "engine/Rendering.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "leveldata/MapBoardData.h"
#include "play/ContentAssistant.h"

namespace zoble::boardfx {

using namespace zoble::engine;

// ---- pools ----

GameObject* Spawn(const char* pool, const std::string& templateName) {
    if (templateName.empty()) return nullptr;
    SpawnPool* p = PoolManager::Get(pool);
    if (!p) return nullptr;
    Transform* t = p->Spawn(templateName);
    return t ? t->gameObject() : nullptr;
}

void Despawn(GameObject* obj, float delay) {
    if (obj) PoolManager::Despawn(obj, delay);
}

bool IsSpawned(const char* pool, const GameObject* obj) {
    SpawnPool* p = obj ? PoolManager::Get(pool) : nullptr;
    return p && p->IsSpawned(obj->transform());
}

void DespawnAll(const char* pool) {
    if (SpawnPool* p = PoolManager::Get(pool)) p->DespawnAll();
}

// Walks the tree depth first and stops at each pooled object: what hangs below it goes back with
// it and is not searched. The root itself is not tested, so a pooled root stays with the caller.
void ReturnPooledBelow(Transform* root) {
    if (!root) return;
    // A copy of the child list, because despawning can take a child away from this parent while
    // the loop runs.
    const std::vector<Transform*> children = root->children();
    for (Transform* c : children) {
        GameObject* go = c->gameObject();
        if (IsSpawned(poolname::Blocks, go) || IsSpawned(poolname::GameEffect, go) ||
            IsSpawned(poolname::GamePlaying, go)) {
            Despawn(go);
            continue;
        }
        ReturnPooledBelow(c);
    }
}

bool IsPoolRegistered(const char* pool) { return PoolManager::ContainsKey(pool); }

Transform* PoolRoot(const char* pool) {
    SpawnPool* p = PoolManager::Get(pool);
    return p ? p->group() : nullptr;
}

// Takes over the object: when the pool does not exist the object is destroyed, so the caller must
// not use it afterwards.
void AddToPool(const char* pool, const std::string& templateName, GameObject* obj) {
    if (!obj) return;
    if (SpawnPool* p = PoolManager::Get(pool))
        p->Add(obj->transform(), templateName, true);
    else
        Destroy(obj);
}

void CreatePool(const char* pool) { PoolManager::Create(pool); }

// ---- templates ----

GameObject* MakeItem(const std::string& name) { return ContentAssistant::GetItem(name); }

void RegisterTemplate(const std::string& name, std::function<GameObject*()> build) {
    Templates::Register(name, std::move(build));
}

// ---- sprites ----

void AddSprite(GameObject* obj, const std::string& sprite, const char* layer, int order) {
    if (!obj) return;
    auto* r = obj->AddComponent<SpriteRenderer>();
    r->sprite(sprite);
    r->sortingLayerName(layer);
    r->sortingOrder(order);
}

void EnableAllSprites(GameObject* obj, bool on, bool includeInactive) {
    if (!obj) return;
    ForEachInChildren<SpriteRenderer>(obj, includeInactive, [on](SpriteRenderer* r) { r->enabled(on); });
}

void TintAllSprites(GameObject* obj, Color c) {
    if (!obj) return;
    ForEachInChildren<SpriteRenderer>(obj, true, [c](SpriteRenderer* r) { r->color(c); });
}

void FadeAllSprites(GameObject* obj, float alpha, float duration) {
    if (!obj) return;
    ForEachInChildren<SpriteRenderer>(obj, true, [alpha, duration](SpriteRenderer* r) {
        if (duration > 0) {
            DOFade(r, alpha, duration);
        } else {
            // A fade still running on this renderer would overwrite the alpha on its next update,
            // so it is stopped before the value is set.
            DOTween::Kill(r);
            Color c = r->color();
            c.a = alpha;
            r->color(c);
        }
    });
}

void TintOwnSprite(GameObject* obj, Color c) {
    if (obj)
        if (auto* r = obj->GetComponent<SpriteRenderer>()) r->color(c);
}

void SetSprite(GameObject* obj, const std::string& sprite) {
    if (obj)
        if (auto* r = obj->GetComponent<SpriteRenderer>()) r->sprite(sprite);
}

// Inactive descendants are included, so parts that are switched on later already have the right
// layer.
void SetSortingLayer(GameObject* obj, const std::string& layer) {
    if (!obj) return;
    for (SpriteRenderer* r : obj->GetComponentsInChildren<SpriteRenderer>(true)) r->sortingLayerName(layer);
}

void SetSortingOrder(GameObject* obj, int order) {
    if (!obj) return;
    for (SpriteRenderer* r : obj->GetComponentsInChildren<SpriteRenderer>(true)) r->sortingOrder(order);
}

std::string GetSortingLayer(GameObject* obj) {
    if (obj)
        if (auto* r = obj->GetComponent<SpriteRenderer>()) return r->sortingLayerName();
    return "Default";
}

// ---- animators ----

namespace {
// Built once and handed out as a shared constant, so a change here reaches every piece. Bounce and
// Click name Idle as the state that follows them. Hint loops and names none: it lasts until isHint
// is set to false.
std::shared_ptr<const AnimatorController> PieceController() {
    // Idle, with the landing bounce, the tap and the hint as short plays that return to idle.
    static auto c = [] {
        auto ctl = std::make_shared<AnimatorController>();
        AnimatorLayer base;
        base.defaultState = "Idle";
        base.states = {{"Idle", 1, true, "", 1}, {"Bounce", 0.3f, false, "Idle", 1},
                       {"Click", 0.5f, false, "Idle", 1}, {"Hint", 1, true, "", 1}};
        base.transitions = {{"", "Bounce", "setBounce"}, {"", "Click", "setClick"},
                            {"", "Hint", "", "isHint", true},  {"Hint", "Idle", "", "isHint", false}};
        ctl->layers.push_back(base);
        return std::shared_ptr<const AnimatorController>(ctl);
    }();
    return c;
}
// Stay is the resting state, and the Idle and LevelDown triggers both lead back to it. The base
// layer has to remain the first one, since IdleWiggle reacts to layer 0 only; NoMotion is a second
// layer with a single state, which HasAnimatorLayer can find by name.
std::shared_ptr<const AnimatorController> ObstacleController() {
    static auto c = [] {
        auto ctl = std::make_shared<AnimatorController>();
        AnimatorLayer base;
        base.defaultState = "Stay";
        base.states = {{"Stay", 1, true, "", 1}, {"Idle", 1.5f, false, "Stay", 1}, {"LevelDown", 0.3f, false, "Stay", 1}};
        base.transitions = {{"", "Idle", "SetIdle"}, {"", "LevelDown", "SetLevelDown"}};
        ctl->layers.push_back(base);
        AnimatorLayer silent;
        silent.name = "NoMotion";
        silent.defaultState = "NoMotion";
        silent.states = {{"NoMotion", 1, true, "", 1}};
        ctl->layers.push_back(silent);
        return std::shared_ptr<const AnimatorController>(ctl);
    }();
    return c;
}
}  // namespace

void AddAnimator(GameObject* obj, AnimatorKind kind) {
    if (!obj) return;
    auto* a = obj->AddComponent<Animator>();
    a->controller(kind == AnimatorKind::Piece ? PieceController() : ObstacleController());
    // Added after the animator, because IdleWiggle::Awake looks for one on the same object and
    // gives up without it.
    if (kind == AnimatorKind::Obstacle) obj->AddComponent<IdleWiggle>();
}

void IdleWiggle::Awake() {
    // Set on every copy: a copied animator would still call the template's wiggle.
    auto* a = GetComponent<Animator>();
    if (!a) return;
    // The animator keeps the callback, so it holds a checked reference instead of a bare this and
    // does nothing once the wiggle is gone.
    Ref<IdleWiggle> self(this);
    a->onStateEnter = [self](int layer, const std::string& state) {
        if (!self || layer != 0 || state != "Idle") return;
        ++self->played;
        // Finishes a wiggle still in progress instead of just cutting it off. The rotation is then
        // back at rest, and repeated triggers do not add up to a lasting tilt.
        DOTween::Kill(self.get(), true);
        // The tween's target is the component, not the transform, so the kill above ends only the
        // wiggle and leaves the object's other tweens running.
        DOPunchRotation(self->transform(), Vector3(0, 0, self->angle), 0.6f, 5, 0.6f).SetTarget(self.get());
    };
}

bool HasAnimator(GameObject* obj) { return obj && obj->GetComponent<Animator>(); }

void SetTrigger(GameObject* obj, const char* trigger) {
    if (obj)
        if (auto* a = obj->GetComponent<Animator>()) a->SetTrigger(trigger);
}

void SetBool(GameObject* obj, const char* name, bool value) {
    if (obj)
        if (auto* a = obj->GetComponent<Animator>()) a->SetBool(name, value);
}

// A missing layer is reported by GetLayerIndex as a negative index, while 0 is a valid layer.
bool HasAnimatorLayer(GameObject* obj, const char* layer) {
    auto* a = obj ? obj->GetComponent<Animator>() : nullptr;
    return a && a->GetLayerIndex(layer) >= 0;
}

void PlayState(GameObject* obj, const char* state) {
    if (obj)
        if (auto* a = obj->GetComponent<Animator>()) a->Play(state);
}

std::string CurrentState(GameObject* obj, int layer) {
    auto* a = obj ? obj->GetComponent<Animator>() : nullptr;
    return a ? a->CurrentStateName(layer) : std::string();
}

// ---- particles ----

void PlayParticles(GameObject* obj) {
    if (!obj) return;
    for (ParticleSystem* p : obj->GetComponentsInChildren<ParticleSystem>(true)) p->Play();
}

// The silenced flags stay off on the object. PlayParticles does not restore them, so a system that
// used to loop no longer does when played again.
void StopParticles(GameObject* obj, bool silence) {
    if (!obj) return;
    for (ParticleSystem* p : obj->GetComponentsInChildren<ParticleSystem>(true)) {
        if (silence) {
            p->playOnAwake = false;
            p->loop = false;
        }
        p->Stop();
    }
}

// ---- effects ----

namespace {
/// Grows and fades an effect over its life, from the moment the pool hands it out.
class FadeOutEffect : public Component {
public:
    float life = 0.6f;
    float scaleTo = 1.4f;

protected:
    // Both entry points restart the effect: Start covers an object that never came from a pool,
    // OnSpawned each hand-out. When both run for one object, the second merely resets the same
    // values.
    void OnSpawned() override { Begin(); }
    void Start() override { Begin(); }
    void Update() override {
        t_ += Time::deltaTime();
        // The progress runs from 0 to 1 and stays there; a life of 0 or less jumps straight to the
        // end. The object is not despawned at 1, it only stays invisible until its owner returns
        // it.
        const float k = life > 0 ? std::min(1.f, t_ / life) : 1.f;
        // With a base of 2, scaleTo 1.4 and half the life gone, the scale is 2 * (1 + 0.4 * 0.5) =
        // 2.4 and the alpha 0.5.
        const float s = base_ * (1.f + (scaleTo - 1.f) * k);
        transform()->localScale({s, s, 1});
        if (sprite_) {
            Color c = sprite_->color();
            c.a = 1.f - k;
            sprite_->color(c);
        }
    }

private:
    // The scale the effect was made at is its starting scale every time: a pooled effect comes back grown
    // to the end of its last life, and starting from there would grow it further with each use.
    void Begin() {
        if (!sprite_) sprite_ = GetComponent<SpriteRenderer>();
        t_ = 0;
        // Read on the first run only, while the scale is still the one the object was made with.
        // Only x is read and used for both axes, so the effect is assumed to be uniform; a zero or
        // negative scale counts as 1.
        if (!haveBase_) {
            haveBase_ = true;
            base_ = transform()->localScale().x;
            if (base_ <= 0) base_ = 1;
        }
        transform()->localScale({base_, base_, 1});
        if (sprite_) {
            Color c = sprite_->color();
            c.a = 1;
            sprite_->color(c);
        }
    }
    float t_ = 0;
    float base_ = 1;
    bool haveBase_ = false;
    SpriteRenderer* sprite_ = nullptr;
};
}  // namespace

// Replaces a single coordinate: x when vertical is false, y when it is true. The other one and z
// stay as given.
Vector3 OnBoardMiddle(Vector3 at, bool vertical) {
    BoardManager* board = BoardManager::main.get();
    if (!board || !board->boardData) return at;
    const MapBoardData& d = *board->boardData;
    // The division is done in floats so that even sizes work: a width of 9 gives column 4, a width
    // of 8 gives 3.5, halfway between two columns.
    const Vector3 centre = board->GetSlotPosition((float(d.width) - 1) / 2.f, (float(d.height) - 1) / 2.f);
    (vertical ? at.y : at.x) = vertical ? centre.y : centre.x;
    return at;
}

// The values may be set after the component is added, because Begin does not read them and Update
// takes them afresh each frame.
void AddFadeOut(GameObject* obj, float life, float scaleTo) {
    if (!obj) return;
    auto* f = obj->AddComponent<FadeOutEffect>();
    f->life = life;
    f->scaleTo = scaleTo;
}

// ---- tweens ----

void TweenScale(Transform* t, Vector3 to, float duration, const char* ease) {
    if (t) DOScale(t, to, duration).SetEase(std::string(ease));
}

void TweenMove(Transform* t, Vector3 to, float duration, const char* ease) {
    if (t) DOMove(t, to, duration).SetEase(std::string(ease));
}

void TweenLocalMoveY(Transform* t, float to, float duration, const char* ease) {
    if (t) DOLocalMoveY(t, to, duration).SetEase(std::string(ease));
}

void KillTweens(Transform* t) {
    if (t) DOTween::Kill(t);
}

// ---- frames ----

bool WriteScreenshot(const std::string& path) { return BoardHooks::writeScreenshot && BoardHooks::writeScreenshot(path); }

// ---- sounds ----

void PlaySfx(int sfxIndex) {
    // The second argument is what separates the two calls: false here, true for the capped one.
    if (BoardHooks::playSfx) BoardHooks::playSfx(sfxIndex, false);
}

void PlaySfxCapped(int sfxIndex) {
    if (BoardHooks::playSfx) BoardHooks::playSfx(sfxIndex, true);
}

}  // namespace zoble::boardfx
