/*
 * Runs one state machine per controller layer, moving between named states by triggers, bools and
 * elapsed time. Setting a controller turns its state names into indices and enters each layer's
 * default state; from then on Update() advances the clocks and looks for a way out of each current
 * state. Parameters are shared by all layers, and paramsVersion_ counts changes to triggers and
 * bools, so a search with a known answer can be skipped. Once no layer can move on by itself, the
 * animator rests and only its clocks run until a parameter changes or a state is entered.
 */
#include "engine/Animator.h"

#include "engine/Time.h"

namespace zoble::engine {

int AnimatorController::LayerIndex(const std::string& name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::controller(std::shared_ptr<const AnimatorController> c) {
  resting_ = false;
  controller_ = std::move(c);
  layers_.assign(controller_ ? controller_->layers.size() : 0, {});
  compiled_.clear();
  if (!controller_) return;
  for (const auto& l : controller_->layers) {
    auto firstNamed = [&](const std::string& name) {
      for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name) return static_cast<int>(i);
      return -1;
    };
    CompiledLayer cl;
    for (const auto& st : l.states) {
      // States with the same name share the index of the first: "Idle", "Run", "Idle" gives 0, 1,
      // 0. A transition from "Idle" thus leaves either of them, as matching by name would.
      cl.first.push_back(firstNamed(st.name));
      cl.next.push_back(st.next.empty() ? -1 : firstNamed(st.next));
    }
    for (const auto& tr : l.transitions) {
      CompiledTransition ct;
      if (!tr.from.empty()) {
        ct.from = firstNamed(tr.from);
        // A name that no state bears becomes kNone, which equals no current state, so the
        // transition is never taken.
        if (ct.from < 0) ct.from = kNone;
      }
      ct.to = firstNamed(tr.to);
      cl.transitions.push_back(ct);
    }
    // There is one row more than there are states: the last stands for a layer that is in no
    // state. With three states, rows 0 to 2 are theirs and row 3 holds only transitions that start
    // from anywhere.
    cl.leaving.resize(l.states.size() + 1);
    cl.leavesOnTime.assign(l.states.size() + 1, 0);
    for (size_t si = 0; si <= l.states.size(); ++si) {
      const int cur = si < l.states.size() ? cl.first[si] : -1;
      for (size_t ti = 0; ti < cl.transitions.size(); ++ti) {
        const auto& ct = cl.transitions[ti];
        if (ct.from != kAny && (cur < 0 || ct.from != cur)) continue;
        if (ct.from == kAny && cur >= 0 && ct.to == cur && l.transitions[ti].trigger.empty()) continue;  // no endless re-entry
        // The controller's order is kept, and Advance() takes the first transition that fits, so
        // earlier ones win.
        cl.leaving[si].push_back(static_cast<int>(ti));
        // Time passes without changing paramsVersion_, so a state with such a way out has to be
        // searched on every frame.
        if (l.transitions[ti].exitTime) cl.leavesOnTime[si] = 1;
      }
    }
    compiled_.push_back(std::move(cl));
  }
  // A separate loop, because entering a state calls onStateEnter, and by then every layer should
  // be compiled. Without a default the first state is entered; a layer without states enters none.
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    const auto& l = controller_->layers[i];
    std::string def = !l.defaultState.empty() ? l.defaultState : (l.states.empty() ? "" : l.states.front().name);
    if (!def.empty()) Enter(static_cast<int>(i), def, 0);
  }
}

void Animator::SetTrigger(const std::string& n) {
  triggers_[n] = true;
  // This count is what wakes a resting animator and makes Advance() search again. Every setter of
  // a value that transitions read must raise it.
  ++paramsVersion_;
}
void Animator::ResetTrigger(const std::string& n) {
  triggers_.erase(n);
  ++paramsVersion_;
}
bool Animator::GetTrigger(const std::string& n) const {
  auto it = triggers_.find(n);
  return it != triggers_.end() && it->second;
}
void Animator::SetBool(const std::string& n, bool v) {
  bools_[n] = v;
  ++paramsVersion_;
}
bool Animator::GetBool(const std::string& n) const {
  auto it = bools_.find(n);
  return it != bools_.end() && it->second;
}
// Integers and floats are not read by any transition test in Advance(), so setting them leaves
// paramsVersion_ alone.
void Animator::SetInteger(const std::string& n, int v) { ints_[n] = v; }
int Animator::GetInteger(const std::string& n) const {
  auto it = ints_.find(n);
  return it == ints_.end() ? 0 : it->second;
}
void Animator::SetFloat(const std::string& n, float v) { floats_[n] = v; }
float Animator::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.f : it->second;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }
int Animator::GetLayerIndex(const std::string& name) const { return controller_ ? controller_->LayerIndex(name) : -1; }
std::string Animator::GetLayerName(int layer) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return {};
  return controller_->layers[static_cast<size_t>(layer)].name;
}

bool Animator::HasState(const std::string& state) const {
  if (!controller_) return false;
  for (auto& l : controller_->layers)
    for (auto& s : l.states)
      if (s.name == state) return true;
  return false;
}

const AnimatorState* Animator::StateOf(int layer) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return nullptr;
  const auto& l = controller_->layers[static_cast<size_t>(layer)];
  int s = layers_[static_cast<size_t>(layer)].state;
  return s >= 0 && s < static_cast<int>(l.states.size()) ? &l.states[static_cast<size_t>(s)] : nullptr;
}

// An unknown name changes nothing: the layer stays in its state and its clock goes on.
void Animator::Enter(int layer, const std::string& state, float normalizedTime) {
  const auto& l = controller_->layers[static_cast<size_t>(layer)];
  for (size_t i = 0; i < l.states.size(); ++i) {
    if (l.states[i].name != state) continue;
    EnterIndex(layer, static_cast<int>(i), normalizedTime);
    return;
  }
}

// A negative index, as left by a name that was not found, is ignored. The start time is a share of
// the state's length, so 0.5 in a state of length 2 starts at 1. The callback comes last, so it
// already sees the new state.
void Animator::EnterIndex(int layer, int state, float normalizedTime) {
  if (state < 0) return;
  const auto& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  resting_ = false;
  layers_[static_cast<size_t>(layer)].state = state;
  layers_[static_cast<size_t>(layer)].time = normalizedTime * st.length;
  if (onStateEnter) onStateEnter(layer, st.name);
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!controller_) return;
  // A negative layer means the first layer that has such a state; later layers with the same name
  // are not touched.
  if (layer < 0) {
    for (int i = 0; i < layerCount(); ++i)
      for (auto& s : controller_->layers[static_cast<size_t>(i)].states)
        if (s.name == state) {
          Enter(i, state, normalizedTime);
          return;
        }
    return;
  }
  if (layer < layerCount()) Enter(layer, state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateOf(layer);
  if (!s) return info;
  info.name = s->name;
  info.length = s->length;
  info.loop = s->loop;
  float t = layers_[static_cast<size_t>(layer)].time;
  // The time is never wrapped, so a looping state goes past 1: 5 seconds into a length of 2 gives
  // 2.5. A state without length reports 1, as if finished, which also avoids dividing by zero.
  info.normalizedTime = s->length > 0 ? t / s->length : 1.f;
  return info;
}

void Animator::Advance(float dt) {
  if (!controller_) return;
  const auto& layers = controller_->layers;
  for (size_t li = 0; li < layers_.size(); ++li) {
    auto& ls = layers_[li];
    const auto& l = layers[li];
    const AnimatorState* s =
        ls.state >= 0 && ls.state < static_cast<int>(l.states.size()) ? &l.states[static_cast<size_t>(ls.state)] : nullptr;
    if (s) ls.time += dt * speed * s->speed;
    // Float frame times must reach a state end exactly.
    bool ended = s && !s->loop && ls.time >= s->length - 1e-5f;
    const auto& cl = compiled_[li];
    const size_t si = s ? static_cast<size_t>(ls.state) : cl.leaving.size() - 1;
    // Triggers and bools decide alone unless a way out waits for the state's end: with the same state
    // and the same parameters as last frame, the answer is the same "no".
    const bool unchanged = ls.checkedState == ls.state && ls.checkedVersion == paramsVersion_ && !cl.leavesOnTime[si];
    if (!unchanged) {
      bool fired = false;
      for (int ti : cl.leaving[si]) {
        const auto& tr = l.transitions[static_cast<size_t>(ti)];
        const auto& ct = cl.transitions[static_cast<size_t>(ti)];
        bool hasCond = !tr.trigger.empty() || !tr.boolName.empty();
        bool ok = true;
        if (!tr.trigger.empty()) ok = ok && !triggers_.empty() && GetTrigger(tr.trigger);
        // A bool that was never set counts as false, so a transition that waits for false can fire
        // without any SetBool().
        if (!tr.boolName.empty()) ok = ok && (bools_.empty() ? false : GetBool(tr.boolName)) == tr.boolValue;
        if (tr.exitTime) ok = ok && s && ls.time >= s->length - 1e-5f;
        // A transition with neither a condition nor an exit time never fires.
        if (!hasCond && !tr.exitTime) ok = false;
        if (!ok) continue;
        if (!tr.trigger.empty()) {
          // Firing uses the trigger up. Layers are walked in order, so a later layer waiting for
          // the same trigger no longer sees it.
          triggers_.erase(tr.trigger);
          ++paramsVersion_;
        }
        EnterIndex(static_cast<int>(li), ct.to, 0);
        // s still points at the state just left; without this its next state would be entered on
        // top of the transition's target.
        ended = false;
        fired = true;
        break;
      }
      // Only a search that found nothing is remembered. If the state then ends and moves on,
      // checkedState no longer matches and the new state is searched next frame.
      if (!fired) {
        ls.checkedState = ls.state;
        ls.checkedVersion = paramsVersion_;
      }
    }
    if (ended && !s->next.empty()) EnterIndex(static_cast<int>(li), cl.next[si], 0);
  }
  NoteRest();
}

// The animator rests only if every layer's last search found nothing, no way out waits for time,
// and no state will run on into a next one. A single layer that fails this keeps the full
// Advance() going.
void Animator::NoteRest() {
  const auto& layers = controller_->layers;
  for (size_t li = 0; li < layers_.size(); ++li) {
    const auto& ls = layers_[li];
    const auto& l = layers[li];
    const auto& cl = compiled_[li];
    const AnimatorState* s =
        ls.state >= 0 && ls.state < static_cast<int>(l.states.size()) ? &l.states[static_cast<size_t>(ls.state)] : nullptr;
    const size_t si = s ? static_cast<size_t>(ls.state) : cl.leaving.size() - 1;
    const bool checked = ls.checkedState == ls.state && ls.checkedVersion == paramsVersion_ && !cl.leavesOnTime[si];
    if (!checked || (s && !s->loop && !s->next.empty())) {
      resting_ = false;
      return;
    }
  }
  resting_ = true;
  restParams_ = paramsVersion_;
}

void Animator::Update() {
  if (!controller_) return;
  const float dt = Time::deltaTime();
  if (resting_ && restParams_ == paramsVersion_) {
    // What Advance would do at rest, and only that.
    const auto& layers = controller_->layers;
    // The clocks must go on because GetCurrentAnimatorStateInfo() reports them. The sum has to
    // stay the same as the one in Advance().
    for (size_t li = 0; li < layers_.size(); ++li) {
      auto& ls = layers_[li];
      const auto& states = layers[li].states;
      if (ls.state >= 0 && ls.state < static_cast<int>(states.size()))
        ls.time += dt * speed * states[static_cast<size_t>(ls.state)].speed;
    }
    return;
  }
  Advance(dt);
}

}  // namespace zoble::engine
