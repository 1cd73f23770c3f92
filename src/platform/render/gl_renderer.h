#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/app/graphics_settings.h"
#include "platform/render/gl_program.h"
#include "platform/render/renderer.h"

namespace hoopcraft::platform {

class GlBloomPass;
class GlParticlePass;
class Window;

// The OpenGL 3.3 core renderer: one lit shader for meshes, one shader for every quad (UI,
// sprites, text, lines, trails), quads batched by texture, instanced particles
// (GlParticlePass), and bloom over the 3D scene when the frame asks for it (GlBloomPass). Meshes
// and textures are uploaded on first use and again when their version changes; those no longer
// alive are released.
class GlRenderer : public Renderer {
 public:
  // Needs the window's context current; throws std::runtime_error when a shader fails (the
  // meshes' shader is compiled by the first frame that draws meshes, or else by the second).
  explicit GlRenderer(Window& window, const GraphicsSettings& settings = {});
  ~GlRenderer() override;

  glm::ivec2 ScreenSize() const override;
  bool WantsFrames() const override { return true; }
  void Render(const RenderFrame& frame) override;
  std::optional<Bitmap> ReadPixels() override;
  void Present() override;
  std::string_view Name() const override { return "OpenGL"; }

  int LastDrawCalls() const { return _drawCalls; }
  // What the player asked of the graphics (the window's multisampling is already applied).
  const GraphicsSettings& Settings() const { return _settings; }

 private:
  // The samples the bloom's scene buffer is made with.
  int SceneSamples() const;

  struct GpuMesh;
  struct GpuTexture;

  void DrawMeshes(const std::vector<MeshDraw>& draws);
  // The layer's quads from `firstQuad` on.
  void DrawQuads(const QuadLayer& layer, const glm::mat4& transform, size_t firstQuad = 0);
  void DrawOverlayMeshes(const RenderFrame& frame);
  const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  unsigned TextureFor(const std::shared_ptr<const Bitmap>& bitmap);
  // Into the bound texture: the bitmap and every smaller level down to 1×1.
  static void UploadWithMipmaps(const Bitmap& bitmap);
  void ReleaseUnused();
  // At most one frame is drawn behind the one being built: the last one is waited for first.
  void WaitForLastFrame();

  Window& _window;
  GraphicsSettings _settings;
  std::unique_ptr<GlProgram> _meshProgram;
  std::unique_ptr<GlProgram> _quadProgram;
  std::unique_ptr<GlParticlePass> _particles;
  std::unique_ptr<GlBloomPass> _bloom;
  // What the scene's shaders multiply their colours by: the bloom's scale while they draw into
  // its buffer, else 1.
  float _outputScale = 1;
  unsigned _quadVao = 0;
  unsigned _quadVbo = 0;
  unsigned _quadIbo = 0;
  unsigned _whiteTexture = 0;
  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> _meshes;
  std::unordered_map<const Bitmap*, std::unique_ptr<GpuTexture>> _textures;
  glm::ivec2 _drawnSize{0};
  int _drawCalls = 0;
  int _framesSinceRelease = 0;
  int64_t _framesRendered = 0;
  void* _frameDrawn = nullptr;  // the GLsync fence of the last frame presented
};

}  // namespace hoopcraft::platform
