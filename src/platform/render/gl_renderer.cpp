/*
 * Draws one RenderFrame at a time with OpenGL: the 3D scene first, through the bloom pass when it
 * needs a buffer of its own, then the 2D overlay and its meshes straight into the window. Meshes
 * and bitmaps are mirrored on the GPU in caches keyed by address, filled while drawing and
 * refreshed when a version changes. The draw helpers rely on GL state that Render sets up, so its
 * order of steps matters. Calls go Render, then optionally ReadPixels, then Present, whose fence
 * the next Render waits on. The context must be current throughout.
 */
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <stdexcept>

#include "platform/app/window.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_bloom_pass.h"
#include "platform/render/gl_particle_pass.h"
#include "platform/render/mip_levels.h"

namespace hoopcraft::platform {
namespace {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// Lighting in world space: a sun, a sky-to-ground ambient, a faint highlight and distance fog.
constexpr const char* kMeshFragment = R"(#version 330 core
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uOutputScale;
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDirection;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float highlight = diffuse > 0.0 ? pow(max(dot(n, normalize(toLight + toEye)), 0.0), 40.0) : 0.0;
  vec3 color = uColor.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight * 0.12;
  float distance = length(uCameraPosition - vWorld);
  float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor, fog) * uOutputScale, uColor.a);
}
)";

// Serves quads in the world and in the overlay alike, as uTransform alone decides the space.
// vParams is flat because the mode it carries must not be blended between corners.
constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aParams;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
flat out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Modes (QuadMode): 0 solid, 1 rounded rectangle, 2 ring, 3 coverage texture, 4 distance
// texture, 5 RGBA picture. Shape edges are smoothed over one pixel, whatever the scale.
constexpr const char* kQuadFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
flat in vec4 vParams;
uniform sampler2D uTexture;
uniform float uOutputScale;
out vec4 outColor;
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
  int mode = int(vParams.x + 0.5);
  float alpha = 1.0;
  vec3 rgb = vColor.rgb;
  if (mode == 1 || mode == 2) {
    float d = RoundedBox(vShape.xy, vShape.zw, vParams.y);
    if (mode == 2) d = abs(d + vParams.z * 0.5) - vParams.z * 0.5;
    float pixel = max(fwidth(d), 1e-5);
    alpha = clamp(0.5 - d / pixel, 0.0, 1.0);
  } else if (mode == 3) {
    alpha = texture(uTexture, vUv).r;
  } else if (mode == 4) {
    float d = texture(uTexture, vUv).r;
    float pixel = max(fwidth(d), 1e-5) * 0.75;
    alpha = smoothstep(0.5 - pixel, 0.5 + pixel, d);
  } else if (mode == 5) {
    vec4 picture = texture(uTexture, vUv);
    rgb *= picture.rgb;
    alpha = picture.a;
  }
  float a = vColor.a * alpha;
  if (a <= 0.0) discard;
  outColor = vec4(rgb * uOutputScale, a);
}
)";

}  // namespace

// GPU copy of one mesh. The weak pointer tells whether the mesh is still the one at that address
// without keeping it alive; version is the mesh version last uploaded. Destroying it needs the
// context current.
struct GlRenderer::GpuMesh {
  std::weak_ptr<const Mesh> source;
  uint64_t version = 0;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  ~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

struct GlRenderer::GpuTexture {
  std::weak_ptr<const Bitmap> source;
  uint64_t version = 0;
  GLuint id = 0;
  ~GpuTexture() { glDeleteTextures(1, &id); }
};

GlRenderer::GlRenderer(Window& window, const GraphicsSettings& settings)
    : _window(window), _settings(settings) {
  _quadProgram = std::make_unique<GlProgram>("quad", kQuadVertex, kQuadFragment);

  glGenVertexArrays(1, &_quadVao);
  glGenBuffers(1, &_quadVbo);
  glGenBuffers(1, &_quadIbo);
  glBindVertexArray(_quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
  // Bound while _quadVao is bound: the vertex array remembers its element buffer, and the
  // attribute pointers below remember the array buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
  auto attribute = [](GLuint index, GLint size, size_t offset) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  // Index and float count must agree with the layout locations in kQuadVertex.
  attribute(0, 3, offsetof(QuadVertex, position));
  attribute(1, 2, offsetof(QuadVertex, uv));
  attribute(2, 4, offsetof(QuadVertex, color));
  attribute(3, 4, offsetof(QuadVertex, shape));
  attribute(4, 4, offsetof(QuadVertex, params));
  glBindVertexArray(0);

  // One texel of full coverage, which TextureFor hands out for quads without a bitmap, so that
  // DrawQuads has a texture to bind for every batch.
  const unsigned char white = 255;
  glGenTextures(1, &_whiteTexture);
  glBindTexture(GL_TEXTURE_2D, _whiteTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Lets the GPU finish the last frame first, then frees the GL objects. The programs go afterwards
// as members, so the context has to outlive the whole object.
GlRenderer::~GlRenderer() {
  WaitForLastFrame();
  _particles.reset();
  _bloom.reset();
  _meshes.clear();
  _textures.clear();
  glDeleteTextures(1, &_whiteTexture);
  glDeleteBuffers(1, &_quadVbo);
  glDeleteBuffers(1, &_quadIbo);
  glDeleteVertexArrays(1, &_quadVao);
}

glm::ivec2 GlRenderer::ScreenSize() const {
  return _window.Size();
}

// Finds or makes the GPU copy of a mesh, which must not be null, and sends the data again when its
// version has changed. The vertex array and buffers are made once per mesh and reused by later
// versions. It may leave another vertex array bound, so the caller binds the returned one itself.
const GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto& slot = _meshes[mesh.get()];
  // A slot whose mesh died may have been taken by a new mesh at the same address.
  if (slot && slot->source.lock() != mesh) slot.reset();
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->source = mesh;
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  }
  if (slot->version != mesh->Version()) {
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    slot->indexCount = static_cast<GLsizei>(mesh->Indices().size());
    slot->version = mesh->Version();
  }
  return *slot;
}

// Gives the texture for a bitmap, uploading on first use and after a version change; a null bitmap
// gives the white texel. The upload goes through the active texture unit, which DrawQuads sets to
// unit 0. The null case binds nothing, so the caller binds the returned id.
unsigned GlRenderer::TextureFor(const std::shared_ptr<const Bitmap>& bitmap) {
  if (!bitmap) return _whiteTexture;
  auto& slot = _textures[bitmap.get()];
  if (slot && slot->source.lock() != bitmap) slot.reset();
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    slot->source = bitmap;
    glGenTextures(1, &slot->id);
  }
  glBindTexture(GL_TEXTURE_2D, slot->id);
  if (slot->version != bitmap->Version()) {
    // Checked only when an upload is due: a bitmap that has given up its pixels goes on drawing
    // from the texture it has, but cannot fill a new one.
    if (bitmap->Released()) {
      throw std::logic_error("a bitmap whose pixels went with its first upload was uploaded again");
    }
    UploadWithMipmaps(*bitmap);
    bitmap->Uploaded();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    slot->version = bitmap->Version();
  }
  return slot->id;
}

// Fills the mip levels of the texture the caller has bound. Four channels are stored as RGBA8 and
// anything else as a single red channel, which is what the coverage and distance modes sample.
void GlRenderer::UploadWithMipmaps(const Bitmap& bitmap) {
  const bool rgba = bitmap.Channels() == 4;
  auto upload = [rgba](int level, const Bitmap& pixels) {
    glTexImage2D(GL_TEXTURE_2D, level, rgba ? GL_RGBA8 : GL_R8, pixels.Width(), pixels.Height(), 0,
                 rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, pixels.Pixels().data());
  };
  // Rows come without padding: at GL's default alignment of 4, a one-channel row 5 pixels wide
  // would be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  upload(0, bitmap);
  // Made here rather than by glGenerateMipmap, which on a software rasteriser costs tens of
  // milliseconds an atlas.
  const int levels = MipLevels::Count(bitmap.Width(), bitmap.Height());
  std::optional<Bitmap> level;
  for (int i = 1; i < levels; ++i) {
    level = MipLevels::Half(level ? *level : bitmap);
    upload(i, *level);
  }
  // Names the last level uploaded, since a mipmapped texture that lacks a level within its range
  // is incomplete and does not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

// Frees the GPU copies whose mesh or bitmap no longer exists. The death of the source frees
// nothing by itself, as the slots only watch it through weak pointers.
void GlRenderer::ReleaseUnused() {
  std::erase_if(_meshes, [](const auto& entry) { return entry.second->source.expired(); });
  std::erase_if(_textures, [](const auto& entry) { return entry.second->source.expired(); });
}

// Draws meshes in list order. The caller must have put _meshProgram in use and set its camera,
// light and fog uniforms; only the model, normal matrix and colour change per mesh.
void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws) {
  const GlProgram& program = *_meshProgram;
  const int model = program.Uniform("uModel");
  const int normalMatrix = program.Uniform("uNormalMatrix");
  const int color = program.Uniform("uColor");
  for (const MeshDraw& draw : draws) {
    const GpuMesh& gpu = Upload(draw.mesh);
    const glm::mat3 linear(draw.model);
    // The inverse transpose keeps normals at right angles to a stretched surface: a scale of (2,
    // 1, 1) gives normals the factors (0.5, 1, 1). The model must be invertible, so no axis may be
    // scaled to 0.
    const glm::mat3 normals = glm::transpose(glm::inverse(linear));
    // A mirroring scale turns the winding round: without this the mesh would show its inside.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    glUniform4fv(color, 1, glm::value_ptr(draw.color));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
  }
  glFrontFace(GL_CW);
}

// Uploads the whole layer and draws it batch by batch, leaving out the first firstQuad quads.
// Depth test, depth writes and blending stay as the caller left them, which is how one routine
// serves the world, the on-top layer and the overlay.
void GlRenderer::DrawQuads(const QuadLayer& layer, const glm::mat4& transform, size_t firstQuad) {
  if (layer.QuadCount() <= firstQuad) return;
  glUseProgram(_quadProgram->Id());
  glUniformMatrix4fv(_quadProgram->Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
  glUniform1i(_quadProgram->Uniform("uTexture"), 0);
  glUniform1f(_quadProgram->Uniform("uOutputScale"), _outputScale);
  glBindVertexArray(_quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(layer.Vertices().size() * sizeof(QuadVertex)),
               layer.Vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(layer.Indices().size() * sizeof(uint32_t)),
               layer.Indices().data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  // Each quad has six indices. With firstQuad 1 this is 6, so a batch of indices 0 to 17 is drawn
  // from 6 on, 12 indices or two quads, while a batch that ends at 6 is passed over.
  const size_t firstIndex = firstQuad * 6;
  for (const QuadBatch& batch : layer.Batches()) {
    const size_t end = static_cast<size_t>(batch.firstIndex) + batch.indexCount;
    if (end <= firstIndex) continue;
    const size_t start = std::max<size_t>(batch.firstIndex, firstIndex);
    glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - start), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(start * sizeof(uint32_t)));
    ++_drawCalls;
  }
}

int GlRenderer::SceneSamples() const {
  return _settings.SceneBuffered() ? std::max(_settings.MsaaSamples(), _window.MsaaSamples())
                                   : _window.MsaaSamples();
}

void GlRenderer::WaitForLastFrame() {
  if (_frameDrawn == nullptr) return;
  constexpr GLuint64 kSecond = 1000000000;
  // Waits up to a second, given in nanoseconds, and ignores the result, so a slow GPU delays the
  // frame without blocking it for good. The flush bit makes sure the fence itself has been
  // submitted.
  glClientWaitSync(static_cast<GLsync>(_frameDrawn), GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
  glDeleteSync(static_cast<GLsync>(_frameDrawn));
  _frameDrawn = nullptr;
}

// Draws the frame in a fixed order: clear, opaque meshes, see-through meshes, world quads,
// particles, on-top quads, the pass's result into the window, overlay quads, overlay meshes.
// Opaque meshes come first because they alone write the depth that the see-through layers are
// tested against.
void GlRenderer::Render(const RenderFrame& frame) {
  WaitForLastFrame();
  _drawCalls = 0;
  _drawnSize = ScreenSize();
  // An overlay that opens with an opaque quad over the whole screen (the splash) hides the
  // scene: the frame is cleared to the quad's colour instead of drawing either, which on a
  // software rasteriser costs a fraction of shading and blending every pixel.
  const std::optional<glm::vec4> backdrop =
      frame.overlay.OpaqueBackdrop(glm::vec2(frame.screenSize));
  const bool scene = frame.hasCamera && !backdrop;
  const bool glow = scene && frame.bloom.active;
  // A scene without glow goes through the pass all the same where the window has no samples
  // of its own, for its edges.
  const bool buffered = glow || (scene && _settings.SceneBuffered());
  // The passes' shaders are compiled when first needed rather than with the window: the splash
  // that the first frame draws needs neither, and the first frame comes sooner.
  if (buffered && !_bloom) _bloom = std::make_unique<GlBloomPass>(SceneSamples());
  // The meshes' shader waits for the second frame, unless the first draws meshes: the splash
  // that the first frame shows has none.
  if (!_meshProgram && (_framesRendered > 0 || scene || !frame.overlayMeshes.empty())) {
    _meshProgram = std::make_unique<GlProgram>("mesh", kMeshVertex, kMeshFragment);
  }
  ++_framesRendered;
  if (buffered) _bloom->Begin(_drawnSize);
  // The shaders multiply by this and Finish divides it out again: a highlight of 2.0 is stored as
  // 0.5 in the buffer and counts as 2.0 for the glow.
  _outputScale = buffered ? GlBloomPass::kSceneScale : 1.0f;
  glViewport(0, 0, _drawnSize.x, _drawnSize.y);
  // The backdrop colour needs no scale: a backdrop rules out the scene and with it the buffer, so
  // the scale is 1.
  const glm::vec3 clear =
      backdrop ? glm::vec3(*backdrop) : glm::vec3(frame.clearColor) * _outputScale;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  if (scene) {
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A mesh's front faces have cross(b − a, c − a) pointing out; the view's mirror from the
    // left-handed world into GL's eye space makes them clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    const GlProgram& program = *_meshProgram;
    glUseProgram(program.Id());
    const Lighting& light = frame.lighting;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(program.Uniform("uLightDirection"), 1,
                 glm::value_ptr(glm::normalize(light.direction)));
    const glm::vec3 lightColor = light.color * light.intensity;
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(program.Uniform("uAmbientSky"), 1, glm::value_ptr(light.ambientSky));
    glUniform3fv(program.Uniform("uAmbientGround"), 1, glm::value_ptr(light.ambientGround));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(light.fogColor));
    // The third part is a switch: the shader multiplies the fog amount by it, so 0 gives none at
    // any distance. With start 50 and end 150, a point 100 away is half fogged.
    const glm::vec3 fog(light.fogStart, light.fogEnd, light.fog ? 1.0f : 0.0f);
    glUniform3fv(program.Uniform("uFog"), 1, glm::value_ptr(fog));
    glUniform1f(program.Uniform("uOutputScale"), _outputScale);
    DrawMeshes(frame.opaqueMeshes);
    glEnable(GL_BLEND);
    // See-through surfaces are still hidden by nearer opaque ones, but do not hide each other.
    glDepthMask(GL_FALSE);
    DrawMeshes(frame.transparentMeshes);
    glDisable(GL_CULL_FACE);
    DrawQuads(frame.world, viewProjection);
    if (frame.particles.InstanceCount() > 0 && !_particles) {
      _particles = std::make_unique<GlParticlePass>();
    }
    if (_particles) {
      _drawCalls += _particles->Draw(frame.particles, viewProjection, frame.view,
                                     frame.cameraPosition, _outputScale);
    }
    glDisable(GL_DEPTH_TEST);
    DrawQuads(frame.worldOnTop, viewProjection);
    // Writes go back on so that the depth clear in DrawOverlayMeshes takes effect.
    glDepthMask(GL_TRUE);
  }
  if (buffered) _drawCalls += _bloom->Finish(frame.bloom, glow);
  _outputScale = 1;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The origin is at the top left with y down: on a 1280 by 720 screen, y 0 maps to +1 and y 720
  // to −1.
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(frame.screenSize.x),
                                      static_cast<float>(frame.screenSize.y), 0.0f, -1.0f, 1.0f);
  DrawQuads(frame.overlay, pixels, backdrop ? 1 : 0);
  DrawOverlayMeshes(frame);
  glBindVertexArray(0);
  // The caches are swept once in 120 frames; a dead mesh or bitmap keeps its GPU memory until
  // then.
  if (++_framesSinceRelease >= 120) {
    _framesSinceRelease = 0;
    ReleaseUnused();
  }
}

// Draws meshes placed in screen pixels over the finished overlay, with cleared depth and a light
// direction of their own. Render has compiled _meshProgram by now, since it does so whenever
// overlayMeshes is not empty.
void GlRenderer::DrawOverlayMeshes(const RenderFrame& frame) {
  if (frame.overlayMeshes.empty()) return;
  // Screen pixels, y down, with z away from the viewer up to this far either side of the screen.
  constexpr float kDepth = 10000;
  const glm::vec2 size(frame.screenSize);
  // Near and far are swapped, so that a smaller z is nearer the viewer: −10000 lands on the near
  // plane and 10000 on the far one.
  const glm::mat4 pixels = glm::ortho(0.0f, size.x, size.y, 0.0f, kDepth, -kDepth);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // These matrices may mirror (y runs down the screen): both faces are drawn, and depth keeps
  // the near ones.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const GlProgram& program = *_meshProgram;
  glUseProgram(program.Id());
  const Lighting& light = frame.lighting;
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(pixels));
  glUniform1f(program.Uniform("uOutputScale"), 1.0f);
  // The direction the light travels: right, down and into the screen.
  const glm::vec3 fromUpperLeftFront = glm::normalize(glm::vec3(0.45f, 0.7f, 0.55f));
  glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(fromUpperLeftFront));
  const glm::vec3 lightColor = light.color * light.intensity;
  glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  // The shader takes +y for the sky; here +y is down the screen.
  glUniform3fv(program.Uniform("uAmbientSky"), 1, glm::value_ptr(light.ambientGround));
  glUniform3fv(program.Uniform("uAmbientGround"), 1, glm::value_ptr(light.ambientSky));
  const glm::vec3 viewer(size.x / 2, size.y / 2, -kDepth);
  glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(viewer));
  glUniform3fv(program.Uniform("uFog"), 1, glm::value_ptr(glm::vec3(0)));
  DrawMeshes(frame.overlayMeshes);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
}

// Copies the last drawn frame out of the back buffer as opaque RGBA, top row first. Call it after
// Render and before Present, because a swap leaves the back buffer's content undefined. Gives
// nullopt when the drawn size is empty.
std::optional<Bitmap> GlRenderer::ReadPixels() {
  const glm::ivec2 size = _drawnSize;
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  Bitmap flipped(size.x, size.y, 4);
  std::vector<uint8_t> raw(static_cast<size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const size_t rowBytes = static_cast<size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y) {
    // GL's rows start at the bottom.
    std::memcpy(flipped.Row(y), raw.data() + static_cast<size_t>(size.y - 1 - y) * rowBytes,
                rowBytes);
  }
  for (size_t i = 3; i < flipped.Pixels().size(); i += 4) flipped.Pixels()[i] = 255;
  return flipped;
}

// Shows the frame and leaves a fence behind it for WaitForLastFrame. Call it once per Render, as
// _frameDrawn holds a single fence.
void GlRenderer::Present() {
  _window.SwapBuffers();
  // Drivers whose swap waits for nothing (a software rasteriser on an offscreen surface) would
  // otherwise let frames pile up, each holding its commands and the buffers it replaced.
  _frameDrawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
}

}  // namespace hoopcraft::platform
