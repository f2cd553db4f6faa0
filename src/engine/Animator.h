#pragma once
// Animators: a small state machine per layer driven by named triggers, bools, ints and floats.
// States have lengths; a non-looping state can go on to a next state when it ends. No clips are played
// here: the content reads the current state and its normalised time to pose the object.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace zoble::engine {

/// One state of a layer.
struct AnimatorState {
  std::string name;
  float length = 1;       ///< seconds of one play
  bool loop = true;       ///< repeats; otherwise holds its last pose or goes on to `next`
  std::string next;       ///< state entered when a non-looping state ends (empty: stay)
  float speed = 1;
};

/// A move from one state (or any state) to another.
struct AnimatorTransition {
  std::string from;       ///< empty: from any state
  std::string to;
  std::string trigger;    ///< fires when this trigger is set (consumed)
  std::string boolName;   ///< or when this bool has boolValue
  bool boolValue = true;
  bool exitTime = false;  ///< or when the state's play ends (and the conditions above, if any, hold)
};

/// One layer of a controller.
struct AnimatorLayer {
  std::string name = "Base Layer";
  std::vector<AnimatorState> states;
  std::string defaultState;
  std::vector<AnimatorTransition> transitions;
};

/// The shared definition of an animator (content builds one per kind of object).
struct AnimatorController {
  std::vector<AnimatorLayer> layers;
  /// The index of a layer, or -1.
  int LayerIndex(const std::string& name) const;
};

/// What a layer is playing now.
struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  ///< plays so far (1.5 = half way through the second play)
  float length = 0;
  bool loop = false;
  /// Whether the state has the name.
  bool IsName(const std::string& n) const { return name == n; }
};

/// Runs an AnimatorController on its object.
class Animator final : public Component {
 public:
  /// Sets the controller (each layer enters its default state).
  void controller(std::shared_ptr<const AnimatorController> c);
  /// The controller.
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger.
  void SetTrigger(const std::string& name);
  /// Clears a trigger.
  void ResetTrigger(const std::string& name);
  /// Whether a trigger is set.
  bool GetTrigger(const std::string& name) const;
  /// Sets a bool parameter.
  void SetBool(const std::string& name, bool v);
  /// A bool parameter (false when unset).
  bool GetBool(const std::string& name) const;
  /// Sets an int parameter.
  void SetInteger(const std::string& name, int v);
  /// An int parameter (0 when unset).
  int GetInteger(const std::string& name) const;
  /// Sets a float parameter.
  void SetFloat(const std::string& name, float v);
  /// A float parameter (0 when unset).
  float GetFloat(const std::string& name) const;

  /// Plays a state at once on a layer (-1: the first layer that has it) from a normalised time.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  /// What a layer plays now (empty name when there is no such layer).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  /// The current state's name on a layer.
  std::string CurrentStateName(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).name; }
  /// Number of layers.
  int layerCount() const;
  /// A layer's index by name, or -1.
  int GetLayerIndex(const std::string& name) const;
  /// A layer's name.
  std::string GetLayerName(int layer) const;
  /// Whether the controller has the state on some layer.
  bool HasState(const std::string& state) const;
  /// Playback speed factor.
  float speed = 1;
  /// Called with (layer, state name) whenever a layer enters a state.
  std::function<void(int, const std::string&)> onStateEnter;

  /// Advances by dt seconds (Update does this with the frame's scaled time).
  void Advance(float dt);

 protected:
  void Update() override;

 private:
  struct LayerState {
    int state = -1;
    float time = 0;  // seconds in the current state
    // The state and parameters last found to leave no way out (-2: not checked yet).
    int checkedState = -2;
    unsigned checkedVersion = 0;
  };
  // The controller's names resolved to state indices once, so a frame compares numbers only.
  struct CompiledTransition {
    int from = -1;  // first state of that name; kAny for any state, kNone for a name no state has
    int to = -1;    // first state of that name, or -1
  };
  struct CompiledLayer {
    std::vector<CompiledTransition> transitions;
    std::vector<int> first;  // per state: the first state with the same name
    std::vector<int> next;   // per state: the state its end goes on to, or -1
    // Per state (and last, for no state): the transitions that can leave it, in their order.
    std::vector<std::vector<int>> leaving;
    std::vector<char> leavesOnTime;  // per state (and none): some way out waits for the state's end
  };
  static constexpr int kAny = -1, kNone = -2;
  // At rest: every layer plays a state that only counts its time (it loops or has nowhere to go on
  // to, and no way out waits for its end) with the parameters last checked. A frame then only adds
  // its time; a parameter change (restParams_) or entering a state wakes it.
  bool resting_ = false;
  unsigned restParams_ = 0;
  void NoteRest();
  const AnimatorState* StateOf(int layer) const;
  void Enter(int layer, const std::string& state, float normalizedTime);
  void EnterIndex(int layer, int state, float normalizedTime);
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<CompiledLayer> compiled_;
  std::vector<LayerState> layers_;
  std::map<std::string, bool> triggers_, bools_;
  unsigned paramsVersion_ = 0;  // counts changes of triggers and bools
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
};

}  // namespace zoble::engine
