#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/bloom.h"
#include "platform/render/gl_program.h"

namespace hoopcraft::platform {

// Bloom as a post-process on the renderer's context. Between Begin and Finish the 3D scene is
// drawn into the pass's own buffers (multisampled, so edges stay smooth; the window then needs
// no samples of its own), its colours scaled by kSceneScale so that light brighter than white keeps
// its brightness; Finish then picks out what is brighter than the threshold, blurs it through a
// chain of buffers from a quarter of the screen down, each half the last (down, then back up,
// blending each size into the one above it), and draws the scene with that glow into the window's
// framebuffer, where the UI is drawn on top. Buffers are made on first use and again when the
// screen changes size.
class GlBloomPass {
 public:
  // `samples`: the scene's multisample count (0: none).
  explicit GlBloomPass(int samples);
  ~GlBloomPass();
  GlBloomPass(const GlBloomPass&) = delete;
  GlBloomPass& operator=(const GlBloomPass&) = delete;

  // Binds the scene buffer of `size` pixels; the caller sets the viewport and clears.
  void Begin(glm::ivec2 size);
  // Leaves the window's framebuffer bound, holding the finished scene, with the glow when
  // `glow` (else the scene as drawn). Returns the draw calls.
  int Finish(const Bloom& settings, bool glow);

  // What the scene's colours are multiplied by as they are drawn into the pass's buffer (and
  // divided by again when it is read): its 10-bit channels hold up to four times white.
  static constexpr float kSceneScale = 0.25f;

 private:
  struct Level {
    unsigned framebuffer = 0;
    unsigned texture = 0;
    glm::ivec2 size{0};
  };
  void Allocate(glm::ivec2 size);
  void Release();
  // The bright pass and the blurs, into _levels[0]; returns the draw calls.
  int Glow(const Bloom& settings, int passes);
  void DrawInto(const Level& target, const GlProgram& program, unsigned source,
                glm::ivec2 sourceSize);

  int _samples = 0;
  glm::ivec2 _size{0};
  // Drawn into: multisampled renderbuffers (then resolved into _scene), or _scene directly.
  unsigned _drawFramebuffer = 0;
  unsigned _drawColor = 0;
  unsigned _drawDepth = 0;
  Level _scene;
  std::vector<Level> _levels;
  unsigned _emptyVao = 0;
  std::unique_ptr<GlProgram> _prefilter;
  std::unique_ptr<GlProgram> _down;
  std::unique_ptr<GlProgram> _up;
  std::unique_ptr<GlProgram> _composite;
};

}  // namespace hoopcraft::platform
