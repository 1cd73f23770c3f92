/*
 * Adds the parts of a court that react to play: the camera's shake and confetti, the hoop's
 * explosion, wobble and basket ring, and the finger's line. It works on a court that CourtBuilder
 * has filled, finds the parts by path and throws when one is absent. One AssetWiring connects the
 * components to shared channels and variables by name; nothing is set off here. Run it once per
 * court, as a further call would add the components and objects again.
 */
#include "scenes/court_effects.h"

#include <stdexcept>
#include <string>

#include "feedback/circle_effect.h"
#include "feedback/confetti.h"
#include "feedback/effect_library.h"
#include "feedback/effect_sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/render/line_renderer.h"
#include "scenes/asset_wiring.h"
#include "shooting/camera_controller.h"
#include "shooting/hoop.h"
#include "shooting/hoop_collision_animation.h"
#include "shooting/touch_line_drawer.h"

namespace hoopcraft {
namespace {

using platform::GameObject;

// The confetti cannons stand this far in front of the camera, near the bottom of its view.
constexpr float kConfettiDepth = 4.5f;
// With CourtDressing's 70 degree view, half the view's height at this depth is 4.5 * tan(35) =
// 3.15, so 2.6 down leaves about 0.55 above the lower edge.
constexpr float kConfettiBelowCentre = 2.6f;

glm::vec4 Opaque(const glm::vec3& rgb) {
  return {rgb, 1};
}

class Effects {
 public:
  Effects(platform::Engine& engine, GameObject& court, const Content::Court& content,
          const Content::Effects& tuning)
      : _engine(engine),
        _court(court),
        _content(content),
        _tuning(tuning),
        _wire(engine.Assets()) {}

  void Add() {
    AddToCamera();
    AddToHoop();
    AddTouchLine();
  }

 private:
  GameObject& Find(const char* path) const {
    GameObject* found = _court.FindChild(path);
    if (found == nullptr) throw std::logic_error("court '" + _court.Path() + "' has no " + path);
    return *found;
  }

  void AddToCamera() {
    GameObject& camera = Find("Camera");
    auto& controller = camera.AddComponent<CameraController>();
    controller.onScoredTheShot = _wire.Channel<GameObject*>("onScoredTheShot");
    controller.onBombExploded = _wire.Channel<GameObject*>("onBombExploded");

    const Content::Look& look = _content.look;
    // Four colours follow the court's look; the last one is the same for all courts.
    const std::vector<glm::vec4> colors = {Opaque(look.rim),
                                           Opaque(look.paint),
                                           Opaque(look.lines),
                                           Opaque(look.ball),
                                           {1.0f, 0.82f, 0.25f, 1}};
    platform::ParticleSystem& paper =
        EffectLibrary::Build(_engine, &camera, EffectLibrary::Confetti(colors), "Confetti");
    // The particle system's owner also takes the sound and the Confetti component. As a child of
    // the camera it keeps its place in the view when the camera moves.
    GameObject& confetti = paper.Owner();
    confetti.GetTransform().SetLocalPosition(
        {-EffectLibrary::kConfettiSpan / 2, -kConfettiBelowCentre, kConfettiDepth});
    auto& cheer = confetti.AddComponent<platform::AudioSource>(
        &EffectSounds::Clip(_engine.Assets(), EffectSounds::kCheer));
    // Keeps the cheer silent until it is played on purpose.
    cheer.playOnAwake = false;
    auto& cheers = confetti.AddComponent<Confetti>();
    cheers.gameState = _wire.Variable<std::string>("gameState");
    cheers.isReducedMotion = _wire.Variable<bool>("isReducedMotion");
  }

  void AddToHoop() {
    GameObject& hoopObject = Find("Turntable/Hoop");
    auto& hoop = hoopObject.AddComponent<Hoop>();
    hoop.onBombExploded = _wire.Channel<GameObject*>("onBombExploded");
    // The ball can strike ring and board separately, so both need the component.
    for (const char* part : {"Turntable/Hoop/Model/Rim", "Turntable/Hoop/Model/Backboard"}) {
      Find(part).AddComponent<HoopCollisionAnimation>();
    }
    const Content::Hoop& shape = _content.hoop;
    // Hangs under Hoop and not under Model: the explosion hides Model, and would hide its own
    // particles with it.
    platform::ParticleSystem& explode = EffectLibrary::Build(
        _engine, &hoopObject,
        EffectLibrary::HoopExplosion(Opaque(_content.look.rim), Opaque(_content.look.backboard)),
        "Explode");
    // Between the ring and the board, a little above the ring.
    explode.Owner().GetTransform().SetLocalPosition(
        {0, 0.25f, shape.rimRadius + shape.backboardGap / 2});

    GameObject& circle = _engine.CreateObject("Circle", &hoopObject);
    // The ring waits for the late channel, while the camera takes onScoredTheShot. The field's
    // name ends in Shoot but the channel's in Shot, and the string has to match the channel.
    circle.AddComponent<CircleEffect>().onLateScoredTheShoot =
        _wire.Channel<GameObject*>("onLateScoredTheShot");
    EffectLibrary::Build(_engine, &circle, EffectLibrary::Named(EffectLibrary::kBasketRing),
                         "Default");
  }

  void AddTouchLine() {
    GameObject& line = _engine.CreateObject("TouchLine", &_court);
    auto& renderer = line.AddComponent<platform::LineRenderer>();
    // Without this the hoop or the ball could cover the line under the finger.
    renderer.drawOnTop = true;
    // The oldest end fades away, so the line trails off behind the finger.
    renderer.startColor = {1, 1, 1, 0};
    renderer.endColor = {1, 1, 1, 0.65f};
    line.AddComponent<TouchLineDrawer>().maxPoints = _tuning.fingerLinePoints;
  }

  platform::Engine& _engine;
  GameObject& _court;
  const Content::Court& _content;
  const Content::Effects& _tuning;
  AssetWiring _wire;
};

}  // namespace

void CourtEffects::Add(platform::Engine& engine, platform::GameObject& court,
                       const Content::Court& content, const Content::Effects& tuning) {
  Effects(engine, court, content, tuning).Add();
}

}  // namespace hoopcraft
