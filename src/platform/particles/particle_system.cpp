#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>

#include "platform/app/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace hoopcraft::platform {
namespace {

constexpr glm::vec3 kStandardGravity{0, -9.81f, 0};
// A birth due within this many births of a frame's end counts as due in that frame: frame
// times do not add up exactly in floating point.
constexpr double kBirthSlack = 1e-4;

// FNV-1a: the same seed from the same path on every standard library.
uint32_t SeedFromText(const std::string& text) {
  uint32_t hash = 2166136261U;
  for (const char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619U;
  }
  return hash;
}

// A sort key that puts the farthest first: the depth's bits, made to order as an unsigned
// integer and turned round, above the particle's index. Whole numbers sort much faster than
// pairs of floats, and the rain sorts a thousand streaks every frame.
uint64_t FarFirstKey(float depth, size_t index) {
  uint32_t bits = 0;
  std::memcpy(&bits, &depth, sizeof bits);
  const uint32_t nearFirst = (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
  return static_cast<uint64_t>(~nearFirst) << 32 | static_cast<uint32_t>(index);
}

float LargestScale(const glm::mat3& turn) {
  return std::max({glm::length(turn[0]), glm::length(turn[1]), glm::length(turn[2])});
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf(other),
      effect(other.effect),
      stopAction(other.stopAction),
      randomSeed(other.randomSeed),
      _emissionScale(other._emissionScale) {
  enabled = other.enabled;
}

// Depth first over `object` and its descendants, active or not, until `visit` returns true. A
// walk of its own rather than GetComponentsInChildren, which makes a list: a system that has
// stopped asks whether any in its tree lives every frame until its last particle dies.
template <class Visit>
bool ParticleSystem::VisitSystemsIn(const GameObject& object, Visit visit) {
  for (const auto& component : object.Components()) {
    auto* system = dynamic_cast<ParticleSystem*>(component.get());
    if (system && !system->IsDestroyed() && visit(*system)) return true;
  }
  for (const auto& child : object.Children()) {
    if (VisitSystemsIn(*child, visit)) return true;
  }
  return false;
}

template <class Visit>
void ParticleSystem::ForEachSystem(bool withChildren, Visit visit) {
  if (!withChildren) {
    visit(*this);
    return;
  }
  VisitSystemsIn(Owner(), [&visit](ParticleSystem& system) {
    visit(system);
    return false;
  });
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    if (system.CanPlay() && !system._playing) system.StartCycle();
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEachSystem(withChildren, [clear](ParticleSystem& system) {
    system._playing = false;
    system._delayLeft = 0;
    if (clear) system._simulation.Clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) { system._simulation.Clear(); });
}

void ParticleSystem::Restart(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    system._simulation.Clear();
    system._playing = false;
    if (system.CanPlay()) system.StartCycle();
  });
}

void ParticleSystem::Emit(int count) {
  _simulation.Emit(effect, count, ToSimulationSpace());
}

void ParticleSystem::SetEmissionScale(float scale, bool withChildren) {
  const float kept = std::clamp(scale, 0.0f, 1.0f);
  ForEachSystem(withChildren, [kept](ParticleSystem& system) { system._emissionScale = kept; });
}

int ParticleSystem::ScaledCount(int count) const {
  if (_emissionScale >= 1 || count <= 0) return count;
  if (_emissionScale <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * _emissionScale)));
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return _playing || _simulation.Count() > 0;
  return VisitSystemsIn(Owner(),
                        [](const ParticleSystem& system) { return system.IsAlive(false); });
}

bool ParticleSystem::CanPlay() const {
  return !IsDestroyed() && Owner().ActiveInHierarchy();
}

void ParticleSystem::StartCycle() {
  _playing = true;
  _finishPending = true;
  _delayLeft = std::max(0.0f, effect.startDelay);
  _time = 0;
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  _simulation.Step(effect, seconds, GravityInSimulationSpace());
  if (_playing) AdvanceEmission(seconds);
  FinishIfEnded();
}

void ParticleSystem::AdvanceEmission(float seconds) {
  float left = seconds;
  if (_delayLeft > 0) {
    const float wait = std::min(_delayLeft, left);
    _delayLeft -= wait;
    left -= wait;
    if (_delayLeft > 0) return;
  }
  const float duration = std::max(0.0f, effect.duration);
  while (_playing) {
    const float cycleLeft = duration - _time;
    const float step = std::min(left, cycleLeft);
    const bool reachesEnd = step >= cycleLeft;
    EmitBetween(_time, _time + step, reachesEnd, left - step);
    _time += step;
    left -= step;
    if (!reachesEnd) break;
    if (!effect.looping) {
      _playing = false;
      break;
    }
    _time = 0;
    // A cycle of no length emits its bursts once a frame, not endlessly.
    if (duration <= 0 || left <= 0) break;
  }
}

void ParticleSystem::EmitBetween(float from, float to, bool includeEnd, float ageAtEnd) {
  const glm::mat4 space = ToSimulationSpace();
  for (const ParticleBurst& burst : effect.bursts) {
    const bool inside = burst.time >= from && (burst.time < to || (includeEnd && burst.time <= to));
    if (inside)
      _simulation.Emit(effect, ScaledCount(burst.count), space, to - burst.time + ageAtEnd);
  }
  const double rate = static_cast<double>(effect.rate) * _emissionScale;
  if (rate <= 0 || to <= from) return;
  // The rate's particles are born at whole multiples of 1/rate into the cycle: counted from the
  // cycle's start rather than summed frame by frame, so no rounding drifts into the count.
  const double first = std::ceil(from * rate - kBirthSlack);
  const double end = std::ceil(to * rate - kBirthSlack);
  // Only the youngest can find room when more are due than the cap holds.
  const double skip = std::max(0.0, end - first - static_cast<double>(effect.maxParticles));
  for (double k = first + skip; k < end; ++k) {
    const auto born = static_cast<float>(k / rate);
    _simulation.Emit(effect, 1, space, to - born + ageAtEnd);
  }
}

void ParticleSystem::FinishIfEnded() {
  if (!_finishPending || IsAlive(true)) return;
  _finishPending = false;
  switch (stopAction) {
    case StopAction::None:
      break;
    case StopAction::Disable:
      Owner().SetActive(false);
      break;
    case StopAction::Destroy:
      GetEngine().Destroy(Owner());
      break;
  }
}

glm::mat4 ParticleSystem::ToSimulationSpace() const {
  return effect.space == SimulationSpace::World ? GetTransform().LocalToWorld() : glm::mat4(1);
}

glm::vec3 ParticleSystem::GravityInSimulationSpace() const {
  const PhysicsWorld* physics = GetEngine().Service<PhysicsWorld>();
  const glm::vec3 gravity = physics ? physics->Gravity() : kStandardGravity;
  if (effect.space == SimulationSpace::World) return gravity;
  const glm::mat3 turn(GetTransform().LocalToWorld());
  if (std::fabs(glm::determinant(turn)) < 1e-12f) return glm::vec3(0);
  return glm::inverse(turn) * gravity;
}

void ParticleSystem::OnLoad() {
  _simulation.Seed(randomSeed != 0 ? randomSeed : SeedFromText(Owner().Path()));
}

void ParticleSystem::OnActivate() {
  if (effect.playOnActivate) Play(false);
}

void ParticleSystem::OnUpdate() {
  Simulate(GetEngine().Time().DeltaTime());
}

void ParticleSystem::Draw(DrawContext& context) const {
  const std::vector<Particle>& particles = _simulation.Particles();
  if (particles.empty()) return;
  const bool local = effect.space == SimulationSpace::Local;
  const glm::mat4 toWorld = local ? GetTransform().LocalToWorld() : glm::mat4(1);
  const glm::mat3 turn(toWorld);
  const float sizeScale = local ? LargestScale(turn) : 1.0f;

  _drawOrder.clear();
  _drawOrder.reserve(particles.size());
  _worldPositions.resize(particles.size());
  const bool sorted = effect.blend == ParticleBlend::Alpha;
  for (size_t i = 0; i < particles.size(); ++i) {
    _worldPositions[i] = glm::vec3(toWorld * glm::vec4(particles[i].position, 1));
    _drawOrder.push_back(sorted ? FarFirstKey(context.camera.Depth(_worldPositions[i]), i) : i);
  }
  // Far to near, so that see-through particles blend over those behind them.
  if (sorted) std::sort(_drawOrder.begin(), _drawOrder.end());

  ParticleBatch& batch = context.frame.particles.Add();
  batch.shape = effect.look;
  batch.facing = effect.facing;
  batch.blend = effect.blend;
  batch.stretch = effect.stretch;
  batch.ringWidth = effect.ringWidth;
  batch.planeX = glm::normalize(GetTransform().Right());
  batch.planeZ = glm::normalize(GetTransform().Forward());
  batch.instances.reserve(particles.size());
  for (const uint64_t key : _drawOrder) {
    const auto index = static_cast<size_t>(key & 0xffffffffU);
    const Particle& particle = particles[index];
    const float life = particle.Life();
    ParticleInstance& instance = batch.instances.emplace_back();
    const glm::vec3& world = _worldPositions[index];
    const float size = particle.size * effect.sizeOverLife.Evaluate(life) * sizeScale;
    instance.positionSize = glm::vec4(world, size);
    glm::vec4 color = particle.color * effect.colorOverLife.Evaluate(life);
    float width = effect.aspect;
    if (effect.flutter != 0) {
      const float tumble =
          std::cos(glm::two_pi<float>() * (particle.phase + particle.age * effect.flutter));
      width *= tumble;
      // A strip turned towards the light shines; edge-on it is darker.
      color = glm::vec4(glm::vec3(color) * (0.65f + 0.35f * std::fabs(tumble)), color.a);
    }
    instance.color = color;
    instance.velocityRotation = glm::vec4(turn * particle.velocity, particle.rotation);
    instance.shape = glm::vec4(width, 0, 0, 0);
  }
}

}  // namespace hoopcraft::platform
