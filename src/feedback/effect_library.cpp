/*
 * Writes the particle effects as data and turns them into scene objects. Small presets (a burst, a
 * flash, sparks, debris, smoke, fire) return plain values that the effect functions adjust and
 * gather into named layers. All keeps one finished copy of each named effect, and Find and Named
 * look names up in it. Build makes one object for the first layer and a child for each further
 * one. Spawn joins these steps and needs their order: look up, build, place, seed, then play.
 */
#include "feedback/effect_library.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {
namespace {

using platform::EmitterShape;
using platform::LifeCurve;
using platform::LifeGradient;
using platform::ParticleBlend;
using platform::ParticleEffect;
using platform::ParticleFacing;
using platform::ParticleShape;
using platform::SimulationSpace;

// Colours above 1 are light: with bloom on, they glow.
constexpr glm::vec4 kGold{2.6f, 1.9f, 0.55f, 1};
constexpr glm::vec4 kPaleGold{2.2f, 2.0f, 1.3f, 1};
constexpr glm::vec4 kFire{4.0f, 1.8f, 0.45f, 1};
constexpr glm::vec4 kEmber{3.0f, 1.0f, 0.25f, 1};
constexpr glm::vec4 kFlash{6.0f, 4.5f, 2.6f, 1};

// Curve and gradient keys are pairs of a share of the particle's life (0 birth, 1 end) and a
// factor on its starting size or colour.
const LifeCurve kShrink{{{0, 1}, {1, 0}}};
const LifeGradient kFadeOut{{{0, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}}};
// Solid for most of its life, gone at the end.
const LifeGradient kFadeAtEnd{
    {{0, glm::vec4(1)}, {0.8f, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}}};
// Smoke swells in, then thins away.
const LifeGradient kPuff{
    {{0, glm::vec4(1, 1, 1, 0)}, {0.12f, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}}};

// A one-shot: everything in a single burst at the start of a short cycle.
ParticleEffect Burst(int count) {
  // Only the fields that make it a one-shot are set here; the rest keep ParticleEffect's defaults
  // until the caller sets them. A caller that adds a later burst must also lengthen the duration.
  ParticleEffect effect;
  effect.duration = 0.1f;
  effect.bursts = {{0, count}};
  effect.space = SimulationSpace::World;
  return effect;
}

// One still particle that swells as it fades. With size 1.6 it starts at 1.6 × 0.45 = 0.72 and
// ends at 1.6 × 1.4 = 2.24, so `size` is neither its first nor its last width.
ParticleEffect Flash(float size, float life, const glm::vec4& color) {
  ParticleEffect flash = Burst(1);
  flash.shape = EmitterShape::Point;
  flash.speed = 0;
  flash.lifetime = life;
  flash.size = size;
  flash.sizeOverLife = {{{0, 0.45f}, {1, 1.4f}}};
  flash.colors = {color};
  flash.colorOverLife = kFadeOut;
  flash.blend = ParticleBlend::Additive;
  return flash;
}

// Speed is a range, so that the sparks spread into a ragged shell instead of one even sphere. The
// streak look goes with facing along the velocity: each streak then points the way it flies.
ParticleEffect Sparks(int count, platform::RandomRange speed, const glm::vec4& color) {
  ParticleEffect sparks = Burst(count);
  sparks.shape = EmitterShape::Sphere;
  sparks.radius = 0.08f;
  sparks.speed = speed;
  sparks.drag = 1.2f;
  sparks.gravity = 0.9f;
  sparks.lifetime = {0.35f, 0.75f};
  sparks.size = {0.025f, 0.045f};
  sparks.look = ParticleShape::Streak;
  sparks.facing = ParticleFacing::Velocity;
  sparks.stretch = 0.045f;
  sparks.colors = {color};
  sparks.colorOverLife = kFadeAtEnd;
  sparks.blend = ParticleBlend::Additive;
  return sparks;
}

// Unlike the fire and sparks, debris is not set to additive blending: near-black colours such as
// 0.12 would add almost no light and the pieces would hardly show.
ParticleEffect Debris(int count, std::vector<glm::vec4> colors) {
  ParticleEffect debris = Burst(count);
  debris.shape = EmitterShape::Hemisphere;
  debris.radius = 0.12f;
  debris.speed = {3.0f, 6.5f};
  debris.gravity = 1;
  debris.drag = 0.3f;
  debris.lifetime = {0.9f, 1.4f};
  debris.size = {0.05f, 0.12f};
  debris.aspect = 0.7f;
  debris.rotation = {0, 360};
  debris.spin = {-540, 540};
  debris.flutter = 1.5f;
  debris.look = ParticleShape::Square;
  debris.colors = std::move(colors);
  debris.colorOverLife = kFadeAtEnd;
  return debris;
}

ParticleEffect Smoke(int count, float spread) {
  ParticleEffect smoke = Burst(count);
  // Holds the smoke back a twentieth of a second, so that the flash and fire are seen first.
  smoke.startDelay = 0.05f;
  smoke.shape = EmitterShape::Sphere;
  smoke.radius = spread;
  smoke.speed = {0.4f, 1.3f};
  smoke.drag = 1.2f;
  // A little lighter than air: it drifts up.
  smoke.gravity = -0.06f;
  smoke.lifetime = {1.4f, 2.4f};
  smoke.size = {0.6f, 1.1f};
  // A puff of size 0.6 is born at 0.3 and ends at 1.2. It is at its widest when kPuff has thinned
  // it to nothing, so it dissolves instead of popping out.
  smoke.sizeOverLife = {{{0, 0.5f}, {1, 2.0f}}};
  smoke.rotation = {0, 360};
  smoke.spin = {-25, 25};
  smoke.colors = {{0.22f, 0.21f, 0.2f, 0.6f}, {0.34f, 0.32f, 0.3f, 0.55f}};
  smoke.colorOverLife = kPuff;
  return smoke;
}

ParticleEffect Fireball(int count) {
  ParticleEffect fire = Burst(count);
  fire.shape = EmitterShape::Sphere;
  fire.radius = 0.15f;
  fire.speed = {1.5f, 4.5f};
  fire.drag = 2.5f;
  fire.gravity = -0.1f;
  fire.lifetime = {0.35f, 0.7f};
  fire.size = {0.25f, 0.45f};
  fire.sizeOverLife = {{{0, 1}, {1, 0.25f}}};
  fire.colors = {kFire, kEmber};
  // Green and blue fall faster than red, so the fire cools from yellow-orange to red as it dies.
  // kFire's (4.0, 1.8, 0.45) is (4.0, 1.08, 0.18) at half its life.
  fire.colorOverLife = {{{0, glm::vec4(1)},
                         {0.5f, glm::vec4(1, 0.6f, 0.4f, 0.8f)},
                         {1, glm::vec4(1, 0.3f, 0.2f, 0)}}};
  fire.blend = ParticleBlend::Additive;
  return fire;
}

EffectDescription CoinBurst() {
  ParticleEffect glints = Burst(18);
  glints.shape = EmitterShape::Sphere;
  glints.radius = 0.05f;
  glints.speed = {1.2f, 2.6f};
  glints.drag = 1.5f;
  glints.gravity = 0.5f;
  glints.lifetime = {0.35f, 0.7f};
  glints.size = {0.05f, 0.09f};
  // The glints reach size zero at the end of their life, so they need no fading gradient as well.
  glints.sizeOverLife = kShrink;
  glints.colors = {kGold, kPaleGold};
  glints.blend = ParticleBlend::Additive;

  // The chips outlast the other layers: up to 0.9 s, against 0.7 s for the glints and 0.25 s for
  // the flash.
  ParticleEffect chips = Burst(10);
  chips.shape = EmitterShape::Hemisphere;
  chips.radius = 0.05f;
  chips.speed = {1.5f, 3.0f};
  chips.gravity = 1;
  chips.lifetime = {0.6f, 0.9f};
  chips.size = {0.04f, 0.06f};
  chips.rotation = {0, 360};
  chips.spin = {-360, 360};
  chips.flutter = 3;
  chips.look = ParticleShape::Disc;
  chips.colors = {{1.0f, 0.78f, 0.2f, 1}, {0.95f, 0.62f, 0.12f, 1}};
  chips.colorOverLife = kFadeAtEnd;
  return {
      std::string(EffectLibrary::kCoinBurst),
      {{"Flash", Flash(0.55f, 0.25f, kGold), {}}, {"Glints", glints, {}}, {"Chips", chips, {}}}};
}

// The flash comes first in the list and so sits on the effect's own object. The other layers
// become its children, all at zero offset, so that everything bursts from one point.
EffectDescription BombExplosion() {
  return {std::string(EffectLibrary::kBombExplosion),
          {{"Flash", Flash(1.6f, 0.2f, kFlash), {}},
           {"Fire", Fireball(40), {}},
           {"Sparks", Sparks(30, {5, 9}, kFire), {}},
           {"Debris", Debris(22, {{0.12f, 0.12f, 0.13f, 1}, {0.26f, 0.23f, 0.2f, 1}}), {}},
           {"Smoke", Smoke(24, 0.25f), {}}}};
}

EffectDescription BasketRing() {
  ParticleEffect ring = Burst(1);
  ring.shape = EmitterShape::Point;
  ring.speed = 0;
  ring.lifetime = 0.7f;
  // The quad's height is the ring's width across: the rim's, growing fivefold.
  ring.size = 0.45f;
  // Fast at first, then slower: 0.45 wide at birth, 1.62 after 0.28 s, and 2.25 at 0.7 s.
  ring.sizeOverLife = {{{0, 1}, {0.4f, 3.6f}, {1, 5}}};
  ring.look = ParticleShape::Ring;
  ring.ringWidth = 0.12f;
  // Square to the camera: seen from the shooter's height a ring lying flat would be a sliver.
  ring.facing = ParticleFacing::Camera;
  // Gold, which shows against the white board as well as the sky.
  ring.colors = {{2.0f, 0.95f, 0.25f, 1}};
  ring.colorOverLife = {
      {{0, glm::vec4(1)}, {0.5f, glm::vec4(1, 1, 1, 0.6f)}, {1, glm::vec4(1, 1, 1, 0)}}};
  // Laid over what is behind it rather than added to it: light added to the white board would
  // not show.
  ring.blend = ParticleBlend::Alpha;

  ParticleEffect glints = Burst(24);
  glints.shape = EmitterShape::Circle;
  // Close to half the ring's first width (0.45 / 2 = 0.225), so the glints start on the ring's
  // edge. Change the two together.
  glints.radius = 0.22f;
  glints.speed = {1.2f, 2.0f};
  glints.drag = 2;
  glints.lifetime = {0.4f, 0.6f};
  glints.size = {0.04f, 0.07f};
  glints.sizeOverLife = kShrink;
  glints.colors = {kPaleGold};
  glints.blend = ParticleBlend::Additive;
  return {std::string(EffectLibrary::kBasketRing), {{"Ring", ring, {}}, {"Glints", glints, {}}}};
}

EffectDescription Rain() {
  // Rain runs on without end, so it does not start from Burst: it has a rate instead of a burst,
  // and loops.
  ParticleEffect drops;
  drops.looping = true;
  drops.duration = 5;
  drops.rate = 900;
  // Leaves room to spare: 900 drops a second living 0.62 s make about 558 at once. A rate or
  // lifetime raised past this cap would thin the rain.
  drops.maxParticles = 1500;
  drops.space = SimulationSpace::World;
  drops.shape = EmitterShape::Box;
  drops.boxSize = {14, 0.2f, 16};
  drops.axis = {0.12f, -1, 0.04f};
  drops.angle = 2;
  // Speed, lifetime and height belong together: at the middle speed of 12.5 a drop covers 12.5 ×
  // 0.62 = 7.75 m, about the fall to the floor.
  drops.speed = {11, 14};
  // From 7.5 m up, to the floor.
  drops.lifetime = 0.62f;
  drops.size = {0.012f, 0.02f};
  drops.look = ParticleShape::Streak;
  drops.facing = ParticleFacing::Velocity;
  drops.stretch = 0.035f;
  drops.colors = {{0.8f, 0.86f, 0.97f, 0.5f}, {0.72f, 0.78f, 0.9f, 0.38f}};

  // A layer of its own, with no link to where single drops land; the eye does not match the two.
  // About 500 × 0.3 = 150 ripples at most are alive, well under the cap.
  ParticleEffect ripples;
  ripples.looping = true;
  ripples.duration = 5;
  ripples.rate = 500;
  ripples.maxParticles = 600;
  ripples.space = SimulationSpace::World;
  ripples.shape = EmitterShape::Box;
  // No height, so that all ripples lie in one plane. Their offset of −7.48 keeps that plane 2 cm
  // above a floor 7.5 m down, clear of the floor's own surface.
  ripples.boxSize = {12, 0, 14};
  ripples.speed = 0;
  ripples.lifetime = {0.18f, 0.3f};
  ripples.size = {0.18f, 0.32f};
  ripples.sizeOverLife = {{{0, 0.3f}, {1, 1}}};
  ripples.look = ParticleShape::Ring;
  ripples.ringWidth = 0.25f;
  ripples.facing = ParticleFacing::Horizontal;
  ripples.colors = {{0.85f, 0.9f, 1.0f, 0.55f}};
  ripples.colorOverLife = kFadeOut;
  // The ripples lie on the floor, under the drops' box.
  return {std::string(EffectLibrary::kRain),
          {{"Drops", drops, {}}, {"Ripples", ripples, {0, -7.48f, 0}}}};
}

// One side of the confetti. The direction is a parameter, so that both cannons share every other
// setting.
ParticleEffect ConfettiCannon(const std::vector<glm::vec4>& colors, const glm::vec3& axis) {
  ParticleEffect paper;
  paper.duration = 0.5f;
  // Two volleys, 135 pieces in all and well under the cap of 400. The duration has to stay longer
  // than 0.15 s for the second volley to fall within the cycle.
  paper.bursts = {{0, 90}, {0.15f, 45}};
  paper.maxParticles = 400;
  paper.space = SimulationSpace::World;
  paper.shape = EmitterShape::Cone;
  paper.radius = 0.1f;
  paper.axis = axis;
  paper.angle = 16;
  paper.speed = {6, 9.5f};
  paper.drag = 1.6f;
  paper.gravity = 0.32f;
  paper.sway = 0.35f;
  paper.lifetime = {3.5f, 4.5f};
  paper.size = {0.07f, 0.1f};
  paper.aspect = 0.55f;
  paper.rotation = {0, 360};
  paper.spin = {-200, 200};
  paper.flutter = 1.7f;
  paper.look = ParticleShape::Square;
  paper.colors = colors;
  // Paper stays solid longer than kFadeAtEnd would keep it: a piece that lives 4 s starts to fade
  // at 3.4 s.
  paper.colorOverLife = {{{0, glm::vec4(1)}, {0.85f, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}}};
  return paper;
}

EffectDescription RewardSparkle() {
  ParticleEffect stars = Burst(40);
  stars.shape = EmitterShape::Sphere;
  stars.radius = 0.2f;
  stars.speed = {0.8f, 2.2f};
  stars.drag = 1.4f;
  stars.gravity = 0.15f;
  stars.lifetime = {0.7f, 1.2f};
  stars.size = {0.06f, 0.12f};
  // Each star pops up to full size in the first fifth of its life, then shrinks to nothing, so no
  // colour fade is needed.
  stars.sizeOverLife = {{{0, 0.2f}, {0.2f, 1}, {1, 0}}};
  stars.colors = {kGold, kPaleGold, {2.2f, 2.2f, 2.4f, 1}};
  stars.blend = ParticleBlend::Additive;
  return {std::string(EffectLibrary::kRewardSparkle),
          {{"Flash", Flash(0.9f, 0.3f, kPaleGold), {}}, {"Stars", stars, {}}}};
}

// FNV-1a of the position's bits: one-shots at different places burst differently, and a run
// repeats exactly.
uint32_t SeedAt(const glm::vec3& position) {
  // The standard 32-bit start value; the multiplication below uses the matching prime and is meant
  // to wrap, which unsigned arithmetic defines.
  uint32_t hash = 2166136261U;
  for (int i = 0; i < 3; ++i) {
    uint32_t bits = 0;
    // Copies the float's raw bits, which a pointer cast may not do lawfully. Positions must match
    // bit for bit to give the same seed: even 0.0 and −0.0 differ.
    std::memcpy(&bits, &position[i], sizeof bits);
    for (int b = 0; b < 4; ++b) {
      // Takes the lowest byte first by shifting, so the hash does not depend on the machine's byte
      // order.
      hash ^= (bits >> (8 * b)) & 0xffU;
      hash *= 16777619U;
    }
  }
  return hash == 0 ? 1 : hash;
}

}  // namespace

// The layers start together, so the longest one decides, not their sum. Without layers the result
// is 0.
float EffectDescription::LongestRun() const {
  float longest = 0;
  for (const EffectLayer& layer : layers) longest = std::max(longest, layer.particles.LongestRun());
  return longest;
}

// Built on the first call and never changed afterwards, so the pointers and references that Find
// and Named hand out stay valid while the program runs. The hoop and confetti here have stock
// colours; for others, call their functions and give the result to Build.
const std::vector<EffectDescription>& EffectLibrary::All() {
  static const std::vector<EffectDescription> library = {
      CoinBurst(),
      BombExplosion(),
      HoopExplosion({0.95f, 0.35f, 0.10f, 1}, {0.97f, 0.97f, 0.97f, 1}),
      BasketRing(),
      Rain(),
      Confetti({{0.95f, 0.3f, 0.1f, 1},
                {0.2f, 0.5f, 0.9f, 1},
                {1, 0.85f, 0.2f, 1},
                {0.3f, 0.8f, 0.4f, 1},
                {0.96f, 0.96f, 0.94f, 1}}),
      RewardSparkle(),
  };
  return library;
}

// Compares whole names, case included, one after the other; the list is short enough to need no
// index.
const EffectDescription* EffectLibrary::Find(std::string_view name) {
  for (const EffectDescription& description : All()) {
    if (description.name == name) return &description;
  }
  return nullptr;
}

const EffectDescription& EffectLibrary::Named(std::string_view name) {
  if (const EffectDescription* found = Find(name)) return *found;
  throw std::logic_error("no particle effect named '" + std::string(name) + "'");
}

// The sideways parts mirror each other. Each cannon leans 0.42 across for 1 up, so over a span of
// 3.2 their centre lines meet about 1.6 / 0.42 = 3.8 m above them, before drag and gravity bend
// the paths.
EffectDescription EffectLibrary::Confetti(const std::vector<glm::vec4>& colors) {
  return {std::string(kConfetti),
          {{"Left", ConfettiCannon(colors, {0.42f, 1, 0}), {}},
           {"Right", ConfettiCannon(colors, {-0.42f, 1, 0}), {kConfettiSpan, 0, 0}}}};
}

EffectDescription EffectLibrary::HoopExplosion(const glm::vec4& rim, const glm::vec4& board) {
  // Darkens only the colour and sets alpha to 1, since scaling the whole vector would make the
  // pieces see-through. A rim of (0.95, 0.35, 0.10) gives (0.57, 0.21, 0.06).
  const glm::vec4 darkRim(glm::vec3(rim) * 0.6f, 1);
  return {std::string(kHoopExplosion),
          {{"Flash", Flash(2.2f, 0.22f, kFlash), {}},
           {"Fire", Fireball(30), {}},
           {"Sparks", Sparks(40, {5, 10}, kFire), {}},
           {"Debris", Debris(34, {rim, darkRim, board, {0.25f, 0.27f, 0.3f, 1}}), {}},
           {"Smoke", Smoke(30, 0.35f), {}}}};
}

platform::ParticleSystem& EffectLibrary::Build(platform::Engine& engine,
                                               platform::GameObject* parent,
                                               const EffectDescription& description,
                                               std::string objectName) {
  // Checked before any object is made: front() on an empty list is undefined, and throwing here
  // leaves nothing half-built in the scene.
  if (description.layers.empty()) {
    throw std::logic_error("particle effect '" + description.name + "' has no layers");
  }
  platform::GameObject& root = engine.CreateObject(std::move(objectName), parent);
  auto& first = root.AddComponent<platform::ParticleSystem>(description.layers.front().particles);
  // Starts at 1 because layer 0 is already on the root, which takes `objectName` in place of that
  // layer's name.
  for (size_t i = 1; i < description.layers.size(); ++i) {
    const EffectLayer& layer = description.layers[i];
    platform::GameObject& child = engine.CreateObject(layer.name, &root);
    // A local position, so that the layer keeps its place when the root is moved later, as Spawn
    // does.
    child.GetTransform().SetLocalPosition(layer.offset);
    child.AddComponent<platform::ParticleSystem>(layer.particles);
  }
  return first;
}

platform::ParticleSystem& EffectLibrary::Spawn(platform::Engine& engine, std::string_view name,
                                               const glm::vec3& position,
                                               platform::GameObject* parent) {
  // The name is looked up before Build runs, so an unknown name throws without leaving an object
  // behind.
  platform::ParticleSystem& top = Build(engine, parent, Named(name), std::string(name));
  // Set after the object has its parent, and in world terms, so that the parent's own place does
  // not shift the burst.
  top.Owner().GetTransform().SetPosition(position);
  uint32_t seed = SeedAt(position);
  for (platform::ParticleSystem* layer :
       top.Owner().GetComponentsInChildren<platform::ParticleSystem>(true)) {
    // Each layer gets the next number (s, s + 1, s + 2), so that layers do not share one random
    // sequence. This has to come before Play, or particles could be born from the old seed.
    layer->randomSeed = seed++;
  }
  top.stopAction = platform::ParticleSystem::StopAction::Destroy;
  top.Play();
  // Good only while the effect lasts: the system goes with its object when it has ended, so
  // callers should not keep the reference.
  return top;
}

}  // namespace hoopcraft
