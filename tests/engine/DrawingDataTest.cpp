/*
 * Checks the engine parts that supply data for drawing: animator states, particle counts, sorting
 * layer values and trail points. Tests that need frames own a Harness and move it with Step, 0.02
 * s of game time per frame at its default rate. PieceController gives both animator tests the same
 * state graph, which the second one extends before handing it to two animators. The sorting layer
 * names are static state, set without an engine, so that test clears them before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

std::shared_ptr<AnimatorController> PieceController() {
  auto c = std::make_shared<AnimatorController>();
  AnimatorLayer base;
  // A state is name, length in seconds, looping or not, and the state that follows on its end.
  // Bounce and Click therefore fall back to Idle with no transition of their own.
  base.states = {{"Idle", 1.f, true, ""}, {"Bounce", 0.3f, false, "Idle"}, {"Click", 0.5f, false, "Idle"}};
  base.defaultState = "Idle";
  // An empty source lets setBounce fire from whichever state is current, while setClick is heard
  // only in Idle.
  base.transitions = {{"", "Bounce", "setBounce"}, {"Idle", "Click", "setClick"}};
  AnimatorLayer hint;
  hint.name = "Hint";
  hint.states = {{"Off", 1.f, true, ""}, {"On", 1.f, true, ""}};
  // These two read a bool instead of a trigger: no trigger name, then the bool and the value it
  // must have. A bool is not used up, so the layer stays in On until isHint turns false.
  hint.transitions = {{"Off", "On", "", "isHint", true}, {"On", "Off", "", "isHint", false}};
  c->layers = {base, hint};
  return c;
}

TEST(Animator, TriggersBoolsAndStatesWithDurations) {
  Harness h;
  auto* a = GameObject::Create("piece")->AddComponent<Animator>();
  a->controller(PieceController());
  std::vector<std::string> entered;
  // Set after the controller, so the list begins with the first real change and holds no entry for
  // the starting states.
  a->onStateEnter = [&](int layer, const std::string& s) { entered.push_back(std::to_string(layer) + s); };
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Hint"), 1);
  a->SetTrigger("setBounce");
  h.Step();
  EXPECT_EQ(a->CurrentStateName(), "Bounce");
  EXPECT_FALSE(a->GetTrigger("setBounce")) << "consumed";
  h.Step(15);  // 0.3 s: the bounce ends and goes back to Idle
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  a->SetTrigger("setClick");
  a->SetBool("isHint", true);
  h.Step();
  EXPECT_EQ(a->CurrentStateName(0), "Click");
  EXPECT_EQ(a->CurrentStateName(1), "On");
  // Play switches at once: the next two checks and the last "0Bounce" in the list hold with no
  // Step in between.
  a->Play("Bounce", 0, 0.5f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
  EXPECT_EQ(entered, (std::vector<std::string>{"0Bounce", "0Idle", "0Click", "1On", "0Bounce"}));
  a->SetTrigger("unknownTrigger");
  h.Step();
  EXPECT_TRUE(a->GetTrigger("unknownTrigger")) << "a trigger no transition uses stays set";
}

// An animator whose states only count their time skips its transition checks until something it
// reads changes. Played frame by frame beside one advanced by hand (its object inactive, so the frame
// loop leaves it alone), both are in the same states at the same times, to the bit, through rests
// and wake-ups: triggers and bools, a trigger nothing uses, Play, speed and time-scale changes, a
// state without a way on and one that leaves on its end.
TEST(Animator, AtRestCountsTimeAsAnAnimatorAtWork) {
  Harness h;
  auto c = PieceController();
  c->layers[0].states.push_back({"Stuck", 0.2f, false, ""});  // ends and stays
  c->layers[0].states.push_back({"Wait", 0.4f, true, ""});    // left on its end
  c->layers[0].transitions.push_back({"", "Stuck", "setStuck"});
  c->layers[0].transitions.push_back({"", "Wait", "setWait"});
  // No trigger and no bool: the last flag ties the transition to the end of Wait, which loops and
  // names no following state, so this is its only way out by itself.
  c->layers[0].transitions.push_back({"Wait", "Idle", "", "", true, true});
  auto* live = GameObject::Create("live")->AddComponent<Animator>();
  GameObject* byHandObject = GameObject::Create("by hand");
  byHandObject->SetActive(false);
  auto* byHand = byHandObject->AddComponent<Animator>();
  for (Animator* a : {live, byHand}) a->controller(c);
  const std::vector<std::function<void(Animator*)>> events = {
      [](Animator* a) { a->SetTrigger("setBounce"); },
      [](Animator* a) { a->SetBool("isHint", true); },
      [](Animator* a) { a->SetTrigger("unknownTrigger"); },
      [](Animator* a) { a->speed = 1.7f; },
      [](Animator* a) { a->Play("Click", 0, 0.25f); },
      [](Animator* a) { a->SetTrigger("setStuck"); },
      [](Animator* a) { a->SetBool("isHint", false); },
      [](Animator* a) { a->SetTrigger("setWait"); },
      [](Animator* a) { a->ResetTrigger("unknownTrigger"); },
      [](Animator* a) { a->speed = 0.5f; },
  };
  // The first pass plays 40 frames with no event yet, and the extra pass at e == events.size()
  // plays out the last event. Each event is fired between two passes, on both animators.
  for (size_t e = 0; e <= events.size(); ++e) {
    for (int frame = 0; frame < 40; ++frame) {
      // The scale changes in mid-pass, so it does not coincide with an event. Odd passes drop to
      // 0.3 and even ones return to 1; from pass 1 on, each pass runs 20 frames at either scale.
      if (frame == 20) Time::timeScale(e % 2 ? 0.3f : 1.f);
      h.Step();
      // Read after Step, deltaTime is the scaled time of the frame the live animator has just
      // played. Advancing before Step would feed the previous frame's time and break the match
      // whenever the scale changes.
      byHand->Advance(Time::deltaTime());
      for (int layer = 0; layer < 2; ++layer) {
        const auto got = live->GetCurrentAnimatorStateInfo(layer), want = byHand->GetCurrentAnimatorStateInfo(layer);
        ASSERT_EQ(got.name, want.name) << "event " << e << ", frame " << frame << ", layer " << layer;
        ASSERT_EQ(got.normalizedTime, want.normalizedTime) << "event " << e << ", frame " << frame << ", layer " << layer;
      }
    }
    if (e < events.size())
      for (Animator* a : {live, byHand}) events[e](a);
  }
  // Only ResetTrigger and a speed change come after setWait, and neither leads to Idle. Reaching
  // Idle proves that the end of Wait was noticed without an event to wake the animator.
  EXPECT_EQ(live->CurrentStateName(0), "Idle") << "the wait ended on its own";
}

TEST(ParticleSystem, PlaysOnAwakeEmitsAndStopsWhenNotLooping) {
  Harness h;
  GameObject* go = GameObject::Create("fx");
  // The object stays inactive while the fields are set, so that the activation below, which starts
  // the playing, finds the final values.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.2f;
  ps->rateOverTime = 50;
  ps->burstCount = 5;
  ps->startLifetime = 0.1f;
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  h.Step();
  EXPECT_GE(ps->particleCount(), 5);
  // Eleven frames make 0.22 s, past the 0.2 s duration, so emission is over. The ten frames after
  // that outlast the 0.1 s lifetime of the last particles before isStopped is asked.
  h.Step(10);
  EXPECT_FALSE(ps->isPlaying());
  h.Step(10);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  h.Step();
  // No Step follows: with true, Stop removes the living particles at once instead of letting them
  // run out.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(SortingLayer, NamesGiveDrawingOrder) {
  SortingLayer::Define({"Background", "Board", "Effect"});
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 0);
  EXPECT_LT(SortingLayer::GetLayerValueFromName("Board"), SortingLayer::GetLayerValueFromName("Effect"));
  // An unknown name gets the same value as Default instead of an error.
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Unknown"), 0);
  SortingLayer::Define({});
}

TEST(TrailRenderer, KeepsRecentPositionsOnly) {
  Harness h;
  GameObject* go = GameObject::Create("trail");
  auto* tr = go->AddComponent<TrailRenderer>();
  tr->time = 0.1f;
  for (int i = 0; i < 20; ++i) {
    go->transform()->position({static_cast<float>(i), 0, 0});
    h.Step();
  }
  // At 0.02 s a frame, 0.1 s spans five steps, hence at most six points counting both ends. The
  // newest is at the back, with the x of 19 set in the last round.
  EXPECT_LE(tr->points().size(), 6u);
  EXPECT_EQ(tr->points().back().position.x, 19);
}

}  // namespace
