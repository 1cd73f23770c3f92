/*
 * Dresses a throwable's model in meshes made by code, then gives it a trail. Dress picks the
 * colours and proportions for a look and passes them to a Dresser, whose methods each build one
 * kind of surface: a plain sphere with ring seams, slices between poles, or cube faces puffed onto
 * the ball. Sizes are all multiples of the radius, so a look keeps its proportions at any size.
 * Most pieces are child objects of the model, each with one mesh and one colour.
 */
#include "scenes/throwable_looks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/transform.h"

namespace hoopcraft {
namespace {

using platform::GameObject;
using platform::ProceduralMesh;
using Model = Content::ThrowableModel;

constexpr float kPi = glm::pi<float>();

// Lives for a single Dress call and holds references to the engine and the model, so it must not
// outlast them.
class Dresser {
 public:
  Dresser(platform::Engine& engine, GameObject& model, float radius)
      : _engine(engine), _model(model), _radius(radius) {}

  // The skin goes on the model itself and the seams on children, so the model gets a renderer of
  // its own here, unlike in Gores and Panels.
  void Basketball(glm::vec4 skin, glm::vec4 seams) {
    Paint(_model, ProceduralMesh::Sphere(_radius, 24, 12), skin);
    GreatCircleSeams(seams);
    // The two curved seams of a basketball, round either end of its axis.
    for (const float side : {-1.0f, 1.0f}) {
      GameObject& seam = Part("SeamSide");
      // The ring is moved 0.6 of the radius along x and has a radius of 0.8. As 0.36 + 0.64 = 1,
      // the middle of its tube lies exactly on the ball's surface; change one number and the other
      // must change with it.
      seam.GetTransform().SetLocalPosition({side * 0.6f * _radius, 0, 0});
      // A quarter turn about z carries the y axis onto x, the axis along which the ring was moved.
      seam.GetTransform().SetLocalRotation(glm::angleAxis(kPi / 2, glm::vec3(0, 0, 1)));
      Paint(seam, ProceduralMesh::Torus(0.8f * _radius, _radius * 0.04f, 32, 6), seams);
    }
  }

  // Lays slices side by side from longitude 0, taking the widths in turn and starting again when
  // they run out. The widths must not be empty, and over all the colours they should add up to a
  // full turn, or the ball is left open or overlaps itself. The cap angle is measured from each
  // pole, and the caps fill just what the slices leave; at 0 there are no caps and their colour
  // goes unused.
  void Gores(const std::vector<glm::vec4>& colours, const std::vector<float>& widths,
             float capAngle, glm::vec4 caps) {
    float longitude = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
      const float width = widths[i % widths.size()];
      // As finely cut as a whole sphere of 36 segments.
      const int segments = std::max(2, static_cast<int>(std::ceil(width / (2 * kPi) * 36)));
      Paint(Part("Gore" + std::to_string(i + 1)),
            ProceduralMesh::SpherePatch(_radius, longitude, longitude + width, capAngle,
                                        kPi - capAngle, segments, 16),
            colours[i]);
      longitude += width;
    }
    if (capAngle > 0) {
      Paint(Part("CapTop"), ProceduralMesh::SpherePatch(_radius, 0, 2 * kPi, 0, capAngle, 24, 3),
            caps);
      Paint(Part("CapBottom"),
            ProceduralMesh::SpherePatch(_radius, 0, 2 * kPi, kPi - capAngle, kPi, 24, 3), caps);
    }
  }

  // A volleyball's panels: the ball as a puffed-up cube, each face cut into three strips, the
  // strips of neighbouring faces running across each other.
  void Panels(glm::vec4 outer, const std::vector<glm::vec4>& middles) {
    for (int face = 0; face < 6; ++face) {
      // Faces come in pairs along an axis: 0 is +x, 1 is -x, 2 is +y, and so on up to 5, which is
      // -z.
      const int axis = face / 2;
      const float side = face % 2 == 0 ? 1.0f : -1.0f;
      for (int strip = 0; strip < 3; ++strip) {
        // Only the middle strip takes a colour from the list, which must not be empty. With two
        // colours, even faces get the first and odd faces the second, so opposite faces differ.
        const glm::vec4 colour =
            strip == 1 ? middles[static_cast<size_t>(face) % middles.size()] : outer;
        // Names run from Panel1 to Panel18. The last argument is true for faces 0, 3 and 4, whose
        // strips are turned a quarter.
        Paint(Part("Panel" + std::to_string(face * 3 + strip + 1)),
              PanelMesh(axis, side, strip, face % 2 == axis % 2), colour);
      }
    }
  }

  // The tennis ball's one seam: a closed curve that winds round the ball like a baseball's.
  void TennisSeam(glm::vec4 colour) {
    constexpr float a = 0.7f;
    constexpr float b = 0.3f;
    // The squares of the three coordinates add up to (a + b)² only with this value, about 0.917
    // here. Another c would lift the seam off the ball or sink it.
    const float c = 2 * std::sqrt(a * b);
    std::vector<glm::vec3> path;
    // Stops one step short of a full turn, since t = 2π would repeat the first point.
    for (int i = 0; i < 96; ++i) {
      const float t = 2 * kPi * static_cast<float>(i) / 96;
      // On the unit sphere for every t, since a + b = 1.
      const glm::vec3 onBall(a * std::cos(t) + b * std::cos(3 * t),
                             a * std::sin(t) - b * std::sin(3 * t), c * std::sin(2 * t));
      // Raised half a percent above the surface, so that the seam stands out from the skin.
      path.push_back(onBall * _radius * 1.005f);
    }
    Paint(Part("Seam"), ProceduralMesh::Tube(path, _radius * 0.055f, 6, true), colour);
  }

  void Trail(glm::vec4 start) {
    auto& trail = _model.AddComponent<platform::TrailRenderer>();
    trail.time = 0.25f;
    trail.startWidth = _radius * 1.4f;
    trail.endWidth = 0;
    trail.startColor = start;
    // The end keeps the start's colour with no opacity, so the trail fades out without shifting in
    // hue.
    trail.endColor = {start.r, start.g, start.b, 0};
  }

  GameObject& Part(const std::string& name) { return _engine.CreateObject(name, &_model); }

 private:
  void GreatCircleSeams(glm::vec4 colour) {
    // One mesh serves both rings. The tube's outer edge reaches 0.995 + 0.045 = 1.04 radii, so the
    // seam stands slightly proud of the skin.
    const auto mesh = ProceduralMesh::Torus(_radius * 0.995f, _radius * 0.045f, 32, 6);
    Paint(Part("SeamAround"), mesh, colour);
    GameObject& across = Part("SeamAcross");
    across.GetTransform().SetLocalRotation(glm::angleAxis(kPi / 2, glm::vec3(1, 0, 0)));
    Paint(across, mesh, colour);
  }

  // Strip `strip` (of three) of the cube face whose outward axis is `axis` (signed by `side`),
  // pushed out onto the ball; `across` turns the strips a quarter.
  std::shared_ptr<platform::Mesh> PanelMesh(int axis, float side, int strip, bool across) const {
    // Each strip is a grid of 12 by 5 cells, finer along its length than across it: 13 × 6 = 78
    // vertices and 120 triangles.
    constexpr int kAlong = 12;
    constexpr int kWide = 5;
    glm::vec3 normal(0);
    normal[axis] = side;
    glm::vec3 first(0);
    glm::vec3 second(0);
    // The two axes that span the face, found by counting on from the normal's: for axis 2 (z) they
    // are 0 (x) and 1 (y).
    first[(axis + 1) % 3] = 1;
    second[(axis + 2) % 3] = 1;
    if (across) std::swap(first, second);
    std::vector<platform::MeshVertex> vertices;
    for (int j = 0; j <= kAlong; ++j) {
      for (int i = 0; i <= kWide; ++i) {
        // Splits the face's width from -1 to 1 into thirds: strip 0 covers -1 to -1/3, strip 1 up
        // to 1/3 and strip 2 the rest. Neighbouring strips share the same edge values, so no gap
        // opens between them.
        const float u = -1 + 2 * (static_cast<float>(strip) + static_cast<float>(i) / kWide) / 3;
        const float v = -1 + 2 * static_cast<float>(j) / kAlong;
        // Scaling a point of the cube to length 1 puts it on the unit sphere, where it is also the
        // surface normal. The length cannot be zero, as the face's own coordinate is 1 or -1.
        const glm::vec3 onBall = glm::normalize(normal + first * u + second * v);
        vertices.push_back({onBall * _radius, onBall});
      }
    }
    std::vector<uint32_t> indices;
    const auto stride = static_cast<uint32_t>(kWide + 1);
    for (uint32_t j = 0; j < kAlong; ++j) {
      for (uint32_t i = 0; i < kWide; ++i) {
        // The cell's first corner: a + 1 is its neighbour in the row, a + stride the one in the
        // next row. The two triangles share the diagonal from a to a + stride + 1.
        const uint32_t a = j * stride + i;
        for (const auto& [x, y, z] : {std::array<uint32_t, 3>{a, a + 1, a + stride + 1},
                                      std::array<uint32_t, 3>{a, a + stride + 1, a + stride}}) {
          // Wound to face out of the ball.
          const glm::vec3 face = glm::cross(vertices[y].position - vertices[x].position,
                                            vertices[z].position - vertices[x].position);
          // Negative sides and swapped axes each mirror the grid, so the winding is tested for
          // each triangle instead of being fixed. If the triangle's normal points towards the
          // centre, its last two corners change places.
          const bool outward = glm::dot(face, vertices[x].position) > 0;
          indices.insert(indices.end(), {x, outward ? y : z, outward ? z : y});
        }
      }
    }
    return std::make_shared<platform::Mesh>(std::move(vertices), std::move(indices));
  }

  static void Paint(GameObject& object, std::shared_ptr<platform::Mesh> mesh, glm::vec4 colour) {
    object.AddComponent<platform::MeshRenderer>(std::move(mesh), colour);
  }

  platform::Engine& _engine;
  GameObject& _model;
  float _radius;
};

glm::vec4 Hex(uint32_t rgb) {
  return platform::ColorFromHex(rgb);
}

}  // namespace

// It only adds children and components and clears nothing, so a model should be dressed once.
void ThrowableLooks::Dress(platform::Engine& engine, GameObject& model,
                           Content::ThrowableModel look, float radius) {
  Dresser dress(engine, model, radius);
  const glm::vec4 faint{1, 1, 1, 0.35f};
  switch (look) {
    case Model::Basketball:
      dress.Basketball(Hex(0xe8711f), Hex(0x1f120c));
      dress.Trail(faint);
      break;
    case Model::Volleyball:
      dress.Panels(Hex(0xf4f4f0), {Hex(0x1f5fbf), Hex(0xf5c518)});
      dress.Trail(faint);
      break;
    case Model::BeachBall:
      // The single width is used for all six colours, and six times π/3 closes the circle. The
      // caps reach 0.28 radians, about 16 degrees, from each pole.
      dress.Gores({Hex(0xe63946), Hex(0xf5c518), Hex(0x1d7fd1), Hex(0xf4f4f0), Hex(0x2bb673),
                   Hex(0xff7a1a)},
                  {kPi / 3}, 0.28f, Hex(0xf4f4f0));
      dress.Trail({1, 1, 1, 0.4f});
      break;
    case Model::TennisBall:
      // One slice a full turn wide and without caps is a whole sphere in one colour; the empty cap
      // colour is not used.
      dress.Gores({Hex(0xcfe33a)}, {2 * kPi}, 0, {});
      dress.TennisSeam(Hex(0xf7f7ef));
      dress.Trail({0.85f, 1, 0.4f, 0.4f});
      break;
    case Model::Watermelon: {
      std::vector<glm::vec4> stripes;
      // Ten pairs make 20 stripes, dark on even places and light on odd. The two widths below
      // alternate in step with them, 65% and 35% of a tenth of a turn, so dark stripes come out
      // nearly twice as wide and the ten pairs close the circle.
      for (int i = 0; i < 10; ++i) stripes.insert(stripes.end(), {Hex(0x1f5a2c), Hex(0x7cb955)});
      dress.Gores(stripes, {2 * kPi / 10 * 0.65f, 2 * kPi / 10 * 0.35f}, 0, {});
      // Set on the model, so all the stripes stretch with it into a slightly long melon, 8% longer
      // along z and 4% narrower across.
      model.GetTransform().SetLocalScale({0.96f, 0.96f, 1.08f});
      dress.Trail({0.5f, 0.85f, 0.45f, 0.35f});
      break;
    }
    case Model::GoldenBall:
      dress.Basketball(Hex(0xf2c14e), Hex(0xa8741a));
      dress.Trail({1, 0.85f, 0.35f, 0.55f});
      break;
  }
}

}  // namespace hoopcraft
