#pragma once
// The play controller's reads and writes of the level record, the board scene and the pools,
// gathered in one place so the controller's rules read plainly.

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "leveldata/LevelTypes.h"

namespace zoble {
class MapData;
namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace playaccess {

// `SpawnStringEffectType` values play spawns.
constexpr int kTextEffect5Move = 105, kTextEffectShuffle = 106, kTextEffectSweetParty = 107;
constexpr int kCandyCollectTailRed = 91, kCandyCollectTailBlockRed = 97;
constexpr int kCollectMakeCandyBlock = 103, kCollectMakeRainbowBlock = 104;
constexpr float kSlotOffset = 68.f;
/// Seconds a flying goal item takes to fade out before it lands.
constexpr float kThrowFadeTime = 0.1f;

// -- level record --
int LevelId();
int LevelMoves();
GoalTarget LevelTarget();
std::array<int, 3> LevelStars();
/// The collect targets as (kind, count), kinds already mapped from their tokens (`Null` ones left out).
std::vector<std::pair<int, int>> LevelCollectTargets();
bool IsHardLevel();
std::shared_ptr<MapData> CurrentLevel();
void SetCurrentLevel(std::shared_ptr<MapData> record);
/// Builds the record of a level from the catalogue and makes it current; false when there is none.
bool MakeLevelCurrent(int levelId);
void AddChipTypeInRandomList();

// -- board --
void StartBoard();
void RemoveBoard();
bool HasSlotGroup();
void DestroySlotGroup();
void DespawnEffectsAndBlocks();
void StartBoardScaleIn(std::function<void()> done);
void RemoveTutorialOutline();
void ArmMovingGroupsForTurn();
void GenerateJellyFirst();
bool IsFirstJellyComplete();
void SetFirstJellyComplete(bool v);
void StartIdleAnimationQueue();
void DecreaseRescueFriendInBoard();
int RescueFriendInBoard();
void ActiveNumberChocolate(int inOrder);

// -- objects and effects --
engine::GameObject* SpawnEffect(int effectType);
engine::GameObject* SpawnEffectAtCamera(int effectType);
void DespawnEffectAfter(engine::GameObject* obj, float seconds);
void SpawnFinale();
void SpawnBoosterEffect(engine::Vector3 at);
engine::Vector3 GetPosition(engine::GameObject* obj);
void SetPosition(engine::GameObject* obj, engine::Vector3 p);
void SetLocalScale(engine::GameObject* obj, engine::Vector3 s);
/// The goal item's flight: move to the target in f after s, fade out over 0.1 before landing; scale
/// up and down to `endScale` (negative: no scaling).
void ThrowTweens(engine::GameObject* obj, engine::Vector3 target, float f, float s, float l, float endScale,
                 float startDelay);
void ThrowAlongCurve(engine::Component* owner, engine::GameObject* obj, engine::Vector3 target, float f);
void RemoveThrowCollectItem(engine::GameObject* obj, const char* pool);
void PlaySoundCappedAfter(engine::Component* owner, float delay, const char* sfx);

// -- engine --
void SetTargetFrameRate(int fps);
void SetLobbyAfterFailed(bool v);

}  // namespace playaccess
}  // namespace zoble
