/*
 * Runs one frame from scene to screen: RenderNow has Build fill the frame, gives it to the
 * renderer, settles a pending screenshot and presents. Build takes light and bloom from the first
 * active components it finds, sorts what Collect gathers by depth and lets each drawable add
 * itself to the frame, then calls the overlays. The frame object is kept between frames and
 * cleared at the start of each build.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/render/directional_light.h"
#include "platform/render/png_writer.h"
#include "platform/render/post_process_volume.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

// The first active component of a kind, depth first.
template <class T>
const T* FindActive(const GameObject& object) {
  // An inactive object ends the search of its whole subtree.
  if (!object.ActiveInHierarchy()) return nullptr;
  if (auto* found = object.GetComponent<T>(); found && found->IsActive()) return found;
  for (const auto& child : object.Children()) {
    if (const T* found = FindActive<T>(*child)) return found;
  }
  return nullptr;
}

template <class T>
const T* FindActiveInScene(const Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (const T* found = FindActive<T>(*root)) return found;
  }
  return nullptr;
}

}  // namespace

SceneRenderer::SceneRenderer(Engine& engine, Renderer& renderer, FontLibrary* fonts,
                             std::future<std::unique_ptr<IconAtlas>> icons)
    : _engine(engine), _renderer(renderer), _fonts(fonts), _iconsBeingDrawn(std::move(icons)) {
  _renderPhase = engine.Phase(FramePhase::Render).Observe([this] { RenderNow(); });
}

SceneRenderer::~SceneRenderer() {
  // A request still waiting gets its answer before it is dropped, so the engine must still be
  // alive here.
  if (_screenshot) Report(*_screenshot, {false, _screenshot->path, "the renderer closed first"});
}

Subscription SceneRenderer::AddOverlay(Overlay overlay) {
  return _overlays.Observe(std::move(overlay));
}

const IconAtlas& SceneRenderer::Icons() {
  if (!_icons) {
    // get() blocks until the background drawing is done and can be called only once per future, so
    // the result is kept in _icons.
    _icons = _iconsBeingDrawn.valid() ? _iconsBeingDrawn.get() : std::make_unique<IconAtlas>();
  }
  return *_icons;
}

Subscription SceneRenderer::ExcludeFromView(std::function<bool(const GameObject&)> drawnElsewhere) {
  const uint64_t id = ++_lastExclusion;
  // The id lets the subscription find its own entry later: positions shift as others are erased,
  // and std::function objects can't be compared with each other.
  _exclusions.emplace_back(id, std::move(drawnElsewhere));
  return Subscription([this, id] {
    std::erase_if(_exclusions, [id](const auto& exclusion) { return exclusion.first == id; });
  });
}

void SceneRenderer::RequestScreenshot(std::string path, int afterFrames, ScreenshotDone done) {
  if (_screenshot)
    Report(*_screenshot, {false, _screenshot->path, "superseded by a newer request"});
  // Zero or a negative count means the next frame, the same as 1.
  _screenshot = std::make_unique<PendingShot>(
      PendingShot{std::move(path), std::max(afterFrames, 1), std::move(done)});
}

void SceneRenderer::Collect(const GameObject& object, std::vector<const Drawable*>& out) const {
  // ActiveSelf is enough because the walk comes down from the roots and stops at the first
  // inactive parent.
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  for (const auto& [id, drawnElsewhere] : _exclusions) {
    if (drawnElsewhere(object)) return;
  }
  for (const auto& component : object.Components()) {
    if (const auto* drawable = dynamic_cast<const Drawable*>(component.get());
        drawable && drawable->enabled && drawable->IsActive()) {
      out.push_back(drawable);
    }
  }
  for (const auto& child : object.Children()) Collect(*child, out);
}

void SceneRenderer::Build(RenderFrame& frame) {
  frame.Clear();
  frame.screenSize = _renderer.ScreenSize();
  // Copied afresh each frame, as Clear leaves lighting alone: when the scene's light goes away,
  // the defaults return and the last light's values don't linger.
  frame.lighting = _lighting;
  if (const auto* light = FindActiveInScene<DirectionalLight>(_engine)) {
    frame.lighting.direction = light->GetTransform().Forward();
    frame.lighting.color = light->color;
    frame.lighting.intensity = light->intensity;
  }
  if (const auto* volume = FindActiveInScene<PostProcessVolume>(_engine);
      volume && volume->profile) {
    frame.bloom = volume->profile->bloom;
  }
  // The first build asks for the icons here, so it is the one that waits if they are still being
  // drawn.
  const DrawResources resources{_fonts, &Icons()};
  if (const Camera* camera = Camera::Main(_engine)) {
    const CameraView view = camera->View();
    frame.hasCamera = true;
    frame.view = view.view;
    frame.projection = view.projection;
    frame.cameraPosition = view.position;
    frame.clearColor = camera->backgroundColor;
    if (frame.lighting.fogFromBackground) {
      frame.lighting.fogColor = glm::vec3(camera->backgroundColor);
    }
    std::vector<const Drawable*> drawables;
    for (const auto& root : _engine.Roots()) Collect(*root, drawables);
    // Far to near, so that see-through things blend over what lies behind them.
    std::vector<std::pair<float, const Drawable*>> sorted;
    sorted.reserve(drawables.size());
    for (const Drawable* drawable : drawables) {
      sorted.emplace_back(view.Depth(drawable->GetTransform().Position()), drawable);
    }
    // Stable, so drawables at equal depth keep the order of the scene tree, parents before
    // children, and don't swap from frame to frame.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    DrawContext context{frame, view, resources, _engine.Time().Time()};
    for (const auto& [depth, drawable] : sorted) drawable->Draw(context);
  }
  // Overlays run without a main camera too, so the UI shows even when there is no 3D view.
  _overlays.Raise(frame, resources);
}

void SceneRenderer::RenderNow() {
  const bool drawn = _renderer.WantsFrames();
  if (drawn) {
    Build(_frame);
    _renderer.Render(_frame);
  }
  // Must come between Render and Present, because ReadPixels reads the back buffer, whose contents
  // can't be relied on once it has been shown. It also runs when nothing was drawn, so that a
  // headless request fails instead of waiting for ever.
  FinishScreenshot(drawn);
  if (drawn) _renderer.Present();
}

void SceneRenderer::FinishScreenshot(bool drawn) {
  // The count drops once per call: a request for 3 goes to 2, then 1, and is taken on the third.
  if (!_screenshot || --_screenshot->framesLeft > 0) return;
  // Moved out first, so that a `done` callback can request another screenshot without the finished
  // one being reported as superseded.
  std::unique_ptr<PendingShot> shot = std::move(_screenshot);
  std::optional<Bitmap> pixels;
  if (drawn) pixels = _renderer.ReadPixels();
  if (!pixels) {
    Report(*shot,
           {false, shot->path,
            fmt::format("the {} renderer has no pixels to save (headless run)", _renderer.Name())});
    return;
  }
  std::string error = PngWriter::Write(shot->path, *pixels);
  // Braced initialisers are evaluated left to right, so error.empty() is read before the string is
  // moved away.
  Report(*shot, {error.empty(), shot->path, std::move(error)});
}

// Success, failure, replacement and shutdown all end here, so each is logged and recorded before
// the caller's callback hears of it.
void SceneRenderer::Report(PendingShot& shot, ScreenshotResult result) {
  if (result.ok) {
    _engine.Log().Info("screenshot saved to {}", result.path);
  } else {
    _engine.Log().Error("screenshot {} failed: {}", result.path, result.error);
  }
  _engine.Events().Record("screenshot",
                          {{"path", result.path}, {"ok", result.ok}, {"error", result.error}});
  if (shot.done) shot.done(result);
}

}  // namespace hoopcraft::platform
