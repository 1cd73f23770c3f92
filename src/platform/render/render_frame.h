#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/bloom.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_batch.h"
#include "platform/render/quad_layer.h"

namespace hoopcraft::platform {

struct MeshDraw {
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 model{1};
  glm::vec4 color{1};
};

// One directional light, a sky/ground ambient and a distance fog.
struct Lighting {
  // The way light travels: from above, behind the usual camera and to its left, so that the
  // top, the left and the front of a box each get their own shade.
  glm::vec3 direction = glm::normalize(glm::vec3(0.5f, -1.0f, 0.35f));
  glm::vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 0.85f;
  glm::vec3 ambientSky{0.52f, 0.56f, 0.64f};
  glm::vec3 ambientGround{0.34f, 0.31f, 0.29f};
  bool fog = true;
  glm::vec3 fogColor{0.62f, 0.74f, 0.86f};
  // The fog takes the camera's background colour instead, so that the far ground fades into
  // the sky with no edge.
  bool fogFromBackground = true;
  float fogStart = 25;
  float fogEnd = 90;
};

// Everything one frame draws, in the order it is drawn: opaque meshes, then see-through ones
// from far to near, then world quads (sprites, lines, trails, 3D text) from far to near, then
// particles, emitter by emitter from far to near, then the world quads drawn over everything
// (`worldOnTop`), all through the camera; then the overlay (the UI) in screen pixels, origin
// upper left, y down.
struct RenderFrame {
  glm::ivec2 screenSize{0};
  glm::vec4 clearColor{0, 0, 0, 1};
  bool hasCamera = false;
  glm::mat4 view{1};        // world → GL eye space
  glm::mat4 projection{1};  // GL eye → clip space
  glm::vec3 cameraPosition{0};
  Lighting lighting;
  // Over the 3D scene, under the overlay; off unless the scene's post-processing asks for it.
  Bloom bloom{.active = false};
  std::vector<MeshDraw> opaqueMeshes;
  std::vector<MeshDraw> transparentMeshes;
  QuadLayer world;
  ParticleLayer particles;
  QuadLayer worldOnTop;
  QuadLayer overlay;
  // Solid things held up in the UI, drawn over it: their matrices map into screen pixels
  // (origin upper left, y down) with z running away from the viewer, and they are lit from the
  // upper left, in front.
  std::vector<MeshDraw> overlayMeshes;

  void Clear() {
    hasCamera = false;
    bloom.active = false;
    opaqueMeshes.clear();
    transparentMeshes.clear();
    world.Clear();
    particles.Clear();
    worldOnTop.Clear();
    overlay.Clear();
    overlayMeshes.clear();
  }
};

}  // namespace hoopcraft::platform
