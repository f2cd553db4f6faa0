#pragma once
// The idle-animation queue of the level: goal obstacles on the board take turns playing their idle
// animation; the kinds that loop on their own are listed for every animated object to ask.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "board/AnimationObject.h"
#include "engine/Component.h"
#include "foundation/MonoSingleton.h"

namespace zoble {

class AnimationController : public MonoSingleton<AnimationController> {
public:
    enum class QueueType : int { Loop = 0, Goal = 1 };
    using Entry = std::pair<IdleAnimationType, std::shared_ptr<AnimationProperty>>;

    static constexpr const char* IdleAnimationName = "SetIdle";
    static constexpr const char* IdleStopAnimationName = "StopIdle";
    static constexpr const char* NoAnimationName = "NoMotion";
    static constexpr float AnimationTerm = 0.1f;
    static constexpr float hintTime = 2.4f;
    static constexpr float waitingNextAnimationTime = 3.f;

    /// The instance: the registered one, else one found in the loaded scenes, else a new hidden one.
    static AnimationController& Instance() { return *MonoSingleton<AnimationController>::Instance(); }

    std::deque<Entry> animationQueueGoal;
    std::deque<Entry> animationQueueLoop;
    std::vector<IdleAnimationType> listLoopAnimation;

    /// Seconds of one idle animation of a kind (0 for kinds without an entry).
    static float AnimationTimeOfType(IdleAnimationType type);

    void RegistAnimation(IdleAnimationType aniType, QueueType queuetype, int count, float pauseTime, int numOfAniObj);
    /// Adds the goal entries of the current level, for the goal kinds shown on the panel in order.
    void RegistGoalAnimation(const std::vector<int>& goalKinds);
    /// Starts the queue routine on the goal queue.
    void ProcessAnimation();
    bool IsRegistedLoopAnimation(IdleAnimationType type) const;
    std::deque<Entry>& GetQueueByOrder(QueueType type) {
        return type == QueueType::Goal ? animationQueueGoal : animationQueueLoop;
    }
    void PlayAnimation(const Entry& entry);

    /// Which animated objects belong to an idle kind (the obstacle classes register theirs).
    static inline std::map<IdleAnimationType, std::function<bool(AnimationObject*)>> kindMembers;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine QueueRoutine();
    bool loopsRegistered_ = false;
    engine::Coroutine queue_;
};

}  // namespace zoble
