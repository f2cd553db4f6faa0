/*
 * Spawns particles at the transform's position, then ages, moves and fades them in world space.
 * Play resets the cycle state that Simulate advances on each Update, calling Emit for the burst
 * and for the steady rate. Stop ends emission only, so live particles run on unless cleared.
 */
#include "engine/ParticleSystem.h"

#include <cmath>

#include "engine/Transform.h"

namespace zoble::engine {

RandomSource& ParticleSystem::Rng() { return Random::Source(); }

void ParticleSystem::OnEnable() {
  if (playOnAwake && !played_) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  played_ = true;
  time_ = -startDelay;
  emitDebt_ = 0;
  burstDone_ = false;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int n) {
  Vector3 origin = transform() ? transform()->position() : Vector3{};
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    float a = (90.f + Rng().Range(-spreadAngle / 2, spreadAngle / 2)) * Mathf::Deg2Rad;
    p.velocity = Vector3{std::cos(a), std::sin(a), 0} * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravityModifier * 9.81f * dt;
    p.position += p.velocity * dt;
    if (endColorFade && p.lifetime > 0) p.color.a = startColor.a * (1 - std::min(1.f, p.age / p.lifetime));
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  time_ += dt;
  if (time_ < 0) return;
  if (!burstDone_) {
    burstDone_ = true;
    Emit(burstCount);
  }
  // The debt carries fractions of a particle between steps: at rate 10 and dt 0.016 it grows by
  // 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
  emitDebt_ += rateOverTime * dt;
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
  if (time_ >= duration) {
    if (loop) {
      // Subtracting keeps the overshoot, so cycles do not drift.
      time_ -= duration;
      burstDone_ = false;
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace zoble::engine
