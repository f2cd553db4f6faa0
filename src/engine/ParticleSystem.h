#pragma once
// Simple particle systems: emission over time or in bursts, particles with speed, size, colour and
// lifetime, simulated here in world space; the drawing backend draws the particles.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/Time.h"

namespace zoble::engine {

/// One live particle.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;
  Color color = Color::white();
};

/// Emits and moves particles. Sorting comes from its Renderer base.
class ParticleSystem : public Renderer {
 public:
  // Settings (the "main" module).
  float duration = 1;          ///< seconds of one emission cycle
  bool loop = true;            ///< cycles again after duration
  bool playOnAwake = true;     ///< starts playing when enabled the first time
  float startDelay = 0;
  float startLifetime = 1;
  float startSpeed = 1;
  float startSize = 1;
  Color startColor = Color::white();
  float gravityModifier = 0;   ///< world units per second squared downwards, times 9.81
  int maxParticles = 100;
  float rateOverTime = 10;     ///< particles per second while playing
  int burstCount = 0;          ///< particles emitted at once when a cycle starts
  float spreadAngle = 360;     ///< degrees around +y in which particles leave
  std::string sprite;          ///< sprite drawn for each particle (empty: a soft dot)
  bool endColorFade = true;    ///< particles fade out over their life

  /// Starts (or restarts after Stop) emitting.
  void Play();
  /// Stops emitting; with clear, removes live particles too.
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear() { particles_.clear(); }
  /// Emits n particles now.
  void Emit(int n);
  /// Emitting, or particles still alive.
  bool isPlaying() const { return playing_; }
  /// Not emitting and no particle left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  /// Number of live particles.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// The live particles.
  const std::vector<Particle>& particles() const { return particles_; }
  /// Advances the simulation by dt seconds (Update does this).
  void Simulate(float dt);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  RandomSource& Rng();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool played_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  bool burstDone_ = false;
};

}  // namespace zoble::engine
