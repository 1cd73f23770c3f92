#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/particle_effect.h"
#include "platform/particles/particle_simulation.h"
#include "platform/render/drawable.h"

namespace hoopcraft::platform {

// A particle emitter on a scene object: it plays its `effect`, simulates its particles each
// frame on the frame's scaled game time (so a time scale of 0 freezes them, and a headless run
// ages them exactly as a windowed one does) and draws them as camera-facing quads, one
// instanced draw per emitter. Nothing is drawn headless.
//
// Playing:
// - Play starts an emission cycle (after the effect's start delay): bursts at their times, the
//   rate throughout. A looping effect runs cycle after cycle; any other stops emitting at the
//   end of its cycle, and its particles live out their lives. Play while a cycle runs does
//   nothing; once a cycle has ended it starts a new one beside the particles still alive.
// - Stop ends emission; the live particles live out their lives unless asked to clear.
//   Clear removes every live particle and leaves emission as it is. Restart is Clear and a
//   fresh cycle from its start.
// - With `withChildren` (the default) each call also reaches the particle systems on the
//   descendants of this object, so a layered effect (debris under a flash, smoke under both)
//   plays as one.
// - Play does nothing while the object is inactive in the hierarchy (it may be called on an
//   object just made, before it comes alive). An inactive emitter keeps its state: nothing
//   moves, nothing is drawn, and it goes on from there when it is active again.
// - When a played system has ended (no cycle running, no particle left, children included) its
//   `stopAction` runs once: nothing, switch its object off, or destroy its object.
//
// Copies (Instantiate) take the description and settings, with no live particles and stopped.
class ParticleSystem : public ComponentOf<ParticleSystem, Drawable> {
 public:
  enum class StopAction { None, Disable, Destroy };

  ParticleEffect effect;
  StopAction stopAction = StopAction::None;
  // The seed of this emitter's own random draws; 0 takes one from the object's path, so that
  // the emitters of a scene differ from each other and a run repeats exactly.
  uint32_t randomSeed = 0;

  ParticleSystem() = default;
  explicit ParticleSystem(ParticleEffect description) : effect(std::move(description)) {}
  ParticleSystem(const ParticleSystem& other);

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Restart(bool withChildren = true);
  // `count` particles now (within the cap), whether or not a cycle runs.
  void Emit(int count);
  // Thins (below 1) what the cycles emit from now on: the rate and each burst's count are
  // multiplied by `scale` (0…1; a burst keeps at least one particle while the scale is above 0).
  void SetEmissionScale(float scale, bool withChildren = true);
  float EmissionScale() const { return _emissionScale; }

  // A cycle is running (or waiting out the start delay).
  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _playing && _delayLeft <= 0; }
  // A cycle runs or particles live, here or (withChildren) on a descendant's system.
  bool IsAlive(bool withChildren = true) const;
  size_t ParticleCount() const { return _simulation.Count(); }
  const std::vector<Particle>& Particles() const { return _simulation.Particles(); }
  // Seconds into the current cycle.
  float CycleTime() const { return _time; }

  // Advances by `seconds` of game time; every frame's update does this with the frame time.
  void Simulate(float seconds);

  void OnLoad() override;
  void OnActivate() override;
  void OnUpdate() override;
  void Draw(DrawContext& context) const override;

 private:
  template <class Visit>
  void ForEachSystem(bool withChildren, Visit visit);
  template <class Visit>
  static bool VisitSystemsIn(const GameObject& object, Visit visit);
  bool CanPlay() const;
  void StartCycle();
  void AdvanceEmission(float seconds);
  // Emits what the cycle makes from `from` to `to` (bursts at `to` too when `includeEnd`), aged
  // as though `ageAtEnd` more seconds had passed after `to`.
  void EmitBetween(float from, float to, bool includeEnd, float ageAtEnd);
  void FinishIfEnded();
  int ScaledCount(int count) const;
  glm::mat4 ToSimulationSpace() const;
  glm::vec3 GravityInSimulationSpace() const;

  ParticleSimulation _simulation;
  bool _playing = false;
  bool _finishPending = false;
  float _delayLeft = 0;
  float _time = 0;
  float _emissionScale = 1;
  // Drawing's scratch space, kept so that a frame allocates nothing.
  mutable std::vector<uint64_t> _drawOrder;
  mutable std::vector<glm::vec3> _worldPositions;
};

}  // namespace hoopcraft::platform
