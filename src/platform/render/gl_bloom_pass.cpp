#include "platform/render/gl_bloom_pass.h"

#include <algorithm>

#include "platform/render/gl_api.h"

namespace hoopcraft::platform {
namespace {

// A triangle that covers the screen, made from the vertex number alone.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Averages the 4×4 source pixels under a quarter-size pixel and keeps the light above the
// threshold, fading in over the knee.
// uCurve: threshold, threshold − knee, 2 × knee, 1 / (4 × knee).
constexpr const char* kPrefilterFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform vec4 uCurve;
uniform float uUnscale;
out vec4 outColor;
void main() {
  vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  c *= 0.25 * uUnscale;
  float brightness = max(c.r, max(c.g, c.b));
  float soft = clamp(brightness - uCurve.y, 0.0, uCurve.z);
  soft = soft * soft * uCurve.w;
  float keep = max(soft, brightness - uCurve.x) / max(brightness, 1e-4);
  outColor = vec4(c * keep, 1.0);
}
)";

// Halves the size: the pixel's own four source pixels and a ring of four around them.
constexpr const char* kDownFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 outColor;
void main() {
  vec3 sum = texture(uSource, vUv).rgb * 4.0;
  sum += texture(uSource, vUv - uTexel).rgb;
  sum += texture(uSource, vUv + uTexel).rgb;
  sum += texture(uSource, vUv + vec2(uTexel.x, -uTexel.y)).rgb;
  sum += texture(uSource, vUv - vec2(uTexel.x, -uTexel.y)).rgb;
  outColor = vec4(sum * 0.125, 1.0);
}
)";

// Doubles the size: four bilinear taps round the pixel, a tent over the 4×4 source pixels
// nearest it; blended into what the target already holds.
constexpr const char* kUpFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 outColor;
void main() {
  vec2 o = uTexel * 0.75;
  vec3 sum = texture(uSource, vUv + vec2(-o.x, -o.y)).rgb;
  sum += texture(uSource, vUv + vec2(o.x, -o.y)).rgb;
  sum += texture(uSource, vUv + vec2(-o.x, o.y)).rgb;
  sum += texture(uSource, vUv + vec2(o.x, o.y)).rgb;
  outColor = vec4(sum * 0.25, 1.0);
}
)";

constexpr const char* kCompositeFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uGlow;
uniform float uIntensity;
uniform float uUnscale;
out vec4 outColor;
void main() {
  vec3 color = texture(uScene, vUv).rgb * uUnscale + texture(uGlow, vUv).rgb * uIntensity;
  outColor = vec4(color, 1.0);
}
)";

// The scene is drawn in four bytes a pixel as the window is, in 10 bits a channel holding its
// colours at a quarter (GlBloomPass::kSceneScale): what is up to four times brighter than white
// stays so until the glow is made, and white is still 255 steps from black, the window's own
// precision. (Half floats held the multisampled scene at twice the memory; packed 11- and
// 10-bit floats have too few steps for the sky's gradients, which showed bands.)
constexpr GLenum kSceneFormat = GL_RGB10_A2;
// The glow's chain, a quarter of the screen and less, keeps half floats: its smooth gradients
// are where too few bits would show as bands, and at that size they cost little.
constexpr GLenum kGlowFormat = GL_RGBA16F;

unsigned MakeTexture(glm::ivec2 size, GLenum format) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLenum type = format == GL_RGB10_A2 ? GL_UNSIGNED_INT_2_10_10_10_REV : GL_HALF_FLOAT;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), size.x, size.y, 0, GL_RGBA, type,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

unsigned FramebufferOf(unsigned texture) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  return framebuffer;
}

}  // namespace

GlBloomPass::GlBloomPass(int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  _samples = std::clamp(samples, 0, static_cast<int>(most));
  _prefilter =
      std::make_unique<GlProgram>("bloom prefilter", kFullScreenVertex, kPrefilterFragment);
  _down = std::make_unique<GlProgram>("bloom down", kFullScreenVertex, kDownFragment);
  _up = std::make_unique<GlProgram>("bloom up", kFullScreenVertex, kUpFragment);
  _composite =
      std::make_unique<GlProgram>("bloom composite", kFullScreenVertex, kCompositeFragment);
  glGenVertexArrays(1, &_emptyVao);
}

GlBloomPass::~GlBloomPass() {
  Release();
  glDeleteVertexArrays(1, &_emptyVao);
}

void GlBloomPass::Release() {
  auto drop = [](Level& level) {
    glDeleteFramebuffers(1, &level.framebuffer);
    glDeleteTextures(1, &level.texture);
    level = {};
  };
  for (Level& level : _levels) drop(level);
  _levels.clear();
  drop(_scene);
  if (_samples > 0) {
    glDeleteFramebuffers(1, &_drawFramebuffer);
    glDeleteRenderbuffers(1, &_drawColor);
  }
  glDeleteRenderbuffers(1, &_drawDepth);
  _drawFramebuffer = _drawColor = _drawDepth = 0;
  _size = glm::ivec2(0);
}

void GlBloomPass::Allocate(glm::ivec2 size) {
  Release();
  _size = size;
  _scene.texture = MakeTexture(size, kSceneFormat);
  _scene.framebuffer = FramebufferOf(_scene.texture);
  _scene.size = size;
  glGenRenderbuffers(1, &_drawDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, _drawDepth);
  if (_samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glGenRenderbuffers(1, &_drawColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _drawColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, kSceneFormat, size.x, size.y);
    glGenFramebuffers(1, &_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _drawColor);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    _drawFramebuffer = _scene.framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _drawDepth);
  // The glow starts at a quarter of the screen: at half size its blurs cost four times as much
  // for a glow that looks the same.
  glm::ivec2 levelSize = size / 2;
  for (int i = 0; i < Bloom::kMostPasses; ++i) {
    levelSize = glm::max(levelSize / 2, glm::ivec2(1));
    if (levelSize.x < 2 || levelSize.y < 2) break;
    Level& level = _levels.emplace_back();
    level.size = levelSize;
    level.texture = MakeTexture(levelSize, kGlowFormat);
    level.framebuffer = FramebufferOf(level.texture);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBloomPass::Begin(glm::ivec2 size) {
  if (size != _size) Allocate(size);
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
}

void GlBloomPass::DrawInto(const Level& target, const GlProgram& program, unsigned source,
                           glm::ivec2 sourceSize) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.size.x, target.size.y);
  glUseProgram(program.Id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform1i(program.Uniform("uSource"), 0);
  glUniform2f(program.Uniform("uTexel"), 1.0f / static_cast<float>(sourceSize.x),
              1.0f / static_cast<float>(sourceSize.y));
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

int GlBloomPass::Finish(const Bloom& settings, bool glow) {
  int calls = 0;
  if (_samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _scene.framebuffer);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(_emptyVao);

  // A screen too small to blur has the scene as it is.
  const bool glows = glow && !_levels.empty();
  const int passes = glows ? std::clamp(settings.passes, 1, static_cast<int>(_levels.size())) : 0;
  if (glows) calls += Glow(settings, passes);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, _size.x, _size.y);
  glUseProgram(_composite->Id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _scene.texture);
  glUniform1i(_composite->Uniform("uScene"), 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glows ? _levels[0].texture : _scene.texture);
  glUniform1i(_composite->Uniform("uGlow"), 1);
  glUniform1f(_composite->Uniform("uIntensity"), glows ? std::max(0.0f, settings.intensity) : 0);
  glUniform1f(_composite->Uniform("uUnscale"), 1 / kSceneScale);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++calls;
  glActiveTexture(GL_TEXTURE0);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return calls;
}

int GlBloomPass::Glow(const Bloom& settings, int passes) {
  int calls = 0;
  const float knee = std::max(settings.softKnee, 1e-4f);
  glUseProgram(_prefilter->Id());
  glUniform4f(_prefilter->Uniform("uCurve"), settings.threshold, settings.threshold - knee,
              2 * knee, 0.25f / knee);
  glUniform1f(_prefilter->Uniform("uUnscale"), 1 / kSceneScale);
  DrawInto(_levels[0], *_prefilter, _scene.texture, _scene.size);
  ++calls;
  for (int i = 1; i < passes; ++i) {
    DrawInto(_levels[i], *_down, _levels[i - 1].texture, _levels[i - 1].size);
    ++calls;
  }
  // Back up the chain, each size's blur blended into the one above it: `scatter` of the wider
  // blur, the rest of the narrower one, so the glow keeps the light it was given however many
  // sizes there are, and a wider scatter spreads it further.
  glEnable(GL_BLEND);
  glBlendColor(0, 0, 0, std::clamp(settings.scatter, 0.0f, 1.0f));
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
  for (int i = passes - 1; i > 0; --i) {
    DrawInto(_levels[i - 1], *_up, _levels[i].texture, _levels[i].size);
    ++calls;
  }
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace hoopcraft::platform
