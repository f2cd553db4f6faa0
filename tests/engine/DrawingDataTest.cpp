#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Rendering.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

std::shared_ptr<AnimatorController> PieceController() {
  auto c = std::make_shared<AnimatorController>();
  AnimatorLayer base;
  base.states = {{"Idle", 1.f, true, ""}, {"Bounce", 0.3f, false, "Idle"}, {"Click", 0.5f, false, "Idle"}};
  base.defaultState = "Idle";
  base.transitions = {{"", "Bounce", "setBounce"}, {"Idle", "Click", "setClick"}};
  AnimatorLayer hint;
  hint.name = "Hint";
  hint.states = {{"Off", 1.f, true, ""}, {"On", 1.f, true, ""}};
  hint.transitions = {{"Off", "On", "", "isHint", true}, {"On", "Off", "", "isHint", false}};
  c->layers = {base, hint};
  return c;
}

TEST(Animator, TriggersBoolsAndStatesWithDurations) {
  Harness h;
  auto* a = GameObject::Create("piece")->AddComponent<Animator>();
  a->controller(PieceController());
  std::vector<std::string> entered;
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
  a->Play("Bounce", 0, 0.5f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
  EXPECT_EQ(entered, (std::vector<std::string>{"0Bounce", "0Idle", "0Click", "1On", "0Bounce"}));
  a->SetTrigger("unknownTrigger");
  h.Step();
  EXPECT_TRUE(a->GetTrigger("unknownTrigger")) << "a trigger no transition uses stays set";
}

TEST(ParticleSystem, PlaysOnAwakeEmitsAndStopsWhenNotLooping) {
  Harness h;
  GameObject* go = GameObject::Create("fx");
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
  h.Step(10);
  EXPECT_FALSE(ps->isPlaying());
  h.Step(10);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  h.Step();
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(SortingLayer, NamesGiveDrawingOrder) {
  SortingLayer::Define({"Background", "Board", "Effect"});
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 0);
  EXPECT_LT(SortingLayer::GetLayerValueFromName("Board"), SortingLayer::GetLayerValueFromName("Effect"));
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
  EXPECT_LE(tr->points().size(), 6u);
  EXPECT_EQ(tr->points().back().position.x, 19);
}

}  // namespace
