#pragma once
// The few engine services the board uses for presentation and pooling, gathered in one place:
// pools by name, templates by name, sprite renderers, animators, particles, tweens and sounds.
// A missing pool, template, animator or clip makes each call do nothing (and answer none/false).

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace zoble::boardfx {

// ---- pools ----
/// A new object of the named template from the named pool; none for the empty name or an unknown one.
engine::GameObject* Spawn(const char* pool, const std::string& templateName);
/// Returns a pooled object to its pool (after `delay` seconds when above 0); destroys an unpooled one.
void Despawn(engine::GameObject* obj, float delay = 0);
/// Whether the object is currently handed out by the named pool.
bool IsSpawned(const char* pool, const engine::GameObject* obj);
/// Returns every object handed out by the named pool.
void DespawnAll(const char* pool);
/// Returns to its pool every object below `root` that a board pool (blocks, game effects, playing pieces)
/// handed out; anything else stays, and goes with `root` when it is destroyed.
void ReturnPooledBelow(engine::Transform* root);
/// Whether a pool of that name is registered.
bool IsPoolRegistered(const char* pool);
/// The pool's own object (parent of its idle instances), or none.
engine::Transform* PoolRoot(const char* pool);
/// Registers an empty pool of that name (its objects are made from the templates by name).
void CreatePool(const char* pool);
/// Adds an existing object to the named pool under a template name, idle.
void AddToPool(const char* pool, const std::string& templateName, engine::GameObject* obj);

// ---- templates ----
/// A new object made from the template registered under `name`; none when there is no such template.
engine::GameObject* MakeItem(const std::string& name);
/// Registers (or replaces) a template: a builder of an object with its components.
void RegisterTemplate(const std::string& name, std::function<engine::GameObject*()> build);

// ---- sprites ----
/// Switches every sprite renderer of the object and its descendants on or off.
void EnableAllSprites(engine::GameObject* obj, bool on, bool includeInactive = true);
/// Tints every sprite renderer of the object and its descendants.
void TintAllSprites(engine::GameObject* obj, engine::Color c);
/// Fades every sprite renderer of the object and its descendants to `alpha` over `duration` seconds
/// (at once when `duration` is 0), keeping their colours.
void FadeAllSprites(engine::GameObject* obj, float alpha, float duration);
/// Tints the object's own sprite renderer, when it has one.
void TintOwnSprite(engine::GameObject* obj, engine::Color c);
/// Shows a sprite by name on the object's own renderer.
void SetSprite(engine::GameObject* obj, const std::string& sprite);
/// Sets the sorting layer of every sprite renderer under the object.
void SetSortingLayer(engine::GameObject* obj, const std::string& layer);
/// Sets the sorting order of every sprite renderer under the object.
void SetSortingOrder(engine::GameObject* obj, int order);
/// The sorting layer of the object's own renderer ("Default" when it has none).
std::string GetSortingLayer(engine::GameObject* obj);

/// Adds a sprite renderer showing a sprite by name on a sorting layer and order.
void AddSprite(engine::GameObject* obj, const std::string& sprite, const char* layer, int order);
/// Adds a fade: the object grows to `scaleTo` times the scale it was made at and fades out over `life`
/// seconds from each hand-out.
void AddFadeOut(engine::GameObject* obj, float life, float scaleTo);
/// The point of the current board's middle line through `at`: `at` moved along the board's row
/// (vertical false) or column to the board's centre; `at` itself when there is no board.
engine::Vector3 OnBoardMiddle(engine::Vector3 at, bool vertical);

// ---- animators ----
enum class AnimatorKind { Piece, Obstacle };
/// Adds an animator with the states of a piece (bounce, tap, hint) or an obstacle (idle, level down).
void AddAnimator(engine::GameObject* obj, AnimatorKind kind);

/// Makes an obstacle's idle state visible: each time its animator enters "Idle" the object wiggles
/// (a short rotation punch that settles back to where it was). Obstacle animators carry it.
class IdleWiggle : public engine::Component {
public:
    /// Degrees of the first swing.
    float angle = 9;
    /// Times the idle state was entered (what the wiggle answered).
    int played = 0;

protected:
    void Awake() override;
};
bool HasAnimator(engine::GameObject* obj);
void SetTrigger(engine::GameObject* obj, const char* trigger);
void SetBool(engine::GameObject* obj, const char* name, bool value);
bool HasAnimatorLayer(engine::GameObject* obj, const char* layer);
void PlayState(engine::GameObject* obj, const char* state);
std::string CurrentState(engine::GameObject* obj, int layer = 0);

// ---- particles ----
/// Plays every particle system under the object.
void PlayParticles(engine::GameObject* obj);
/// Stops every particle system under the object; with `silence` also turns off play-on-awake and looping.
void StopParticles(engine::GameObject* obj, bool silence);

// ---- tweens ----
/// Scales the transform to `to` over `duration` seconds with the named ease ("Linear", "OutBack", ...).
void TweenScale(engine::Transform* t, engine::Vector3 to, float duration, const char* ease = "Linear");
/// Moves the transform (world) to `to` over `duration` seconds.
void TweenMove(engine::Transform* t, engine::Vector3 to, float duration, const char* ease = "Linear");
/// Moves the transform's local y to `to` over `duration` seconds.
void TweenLocalMoveY(engine::Transform* t, float to, float duration, const char* ease = "Linear");
/// Kills every tween on the transform.
void KillTweens(engine::Transform* t);

// ---- frames ----
/// Writes the current frame as a PNG file; false when nothing can draw it.
bool WriteScreenshot(const std::string& path);

// ---- sounds (by `SFXIndex`) ----
void PlaySfx(int sfxIndex);
void PlaySfxCapped(int sfxIndex);

}  // namespace zoble::boardfx
