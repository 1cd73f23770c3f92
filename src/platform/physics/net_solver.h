#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/physics/bounds.h"

namespace hoopcraft::platform {

// The cloth of a hoop net as particles and strings, integrated by position-based (Verlet)
// steps: the top ring is pinned to the rim, every other node falls, is held by its strings and
// is pushed out of the spheres it is given. The spheres are not pushed back, as the net of a
// real hoop barely slows a ball.
//
// Layout: rows + 1 rings of `columns` nodes, ring 0 the pinned rim. Odd rings are turned by half
// a column so that the strings between rings make the diamond mesh of a net; strings around
// each lower ring hold the net's round shape.
class NetSolver {
 public:
  struct Shape {
    float radius = 0.23f;
    float bottomRadius = 0.14f;
    float depth = 0.42f;
    int rows = 6;
    int columns = 12;
  };
  struct Sphere {
    glm::vec3 center{0};
    float radius = 0;
  };

  // Lays the net out in the rim's local frame (rim in the x-z plane, hanging along -y), places it
  // at rest under `rimToWorld` and sets the strings' lengths from there.
  void Build(const Shape& shape, const glm::mat4& rimToWorld);
  // Back to the rest layout under `rimToWorld`, still.
  void Reset(const glm::mat4& rimToWorld);
  // Moves the whole net, still, as the rim moves from `fromRim` to `toRim`, keeping its shape.
  void Carry(const glm::mat4& fromRim, const glm::mat4& toRim);
  // Where the pinned ring goes: the next steps carry it there from where it is now.
  void MovePins(const glm::mat4& rimToWorld);

  // One step of `dt` seconds. `damping` is the fraction of velocity lost per second (as e^-d·t);
  // `thickness` keeps nodes that far outside each sphere; `pinsDone` is how far along its move
  // the pinned ring is after this step (1: there). Returns the largest node movement.
  float Step(float dt, const glm::vec3& gravity, float damping, int iterations, float thickness,
             std::span<const Sphere> spheres, float pinsDone = 1);

  const std::vector<glm::vec3>& Positions() const { return _position; }
  // Index pairs of the strings to draw: the diamond mesh and the bottom ring.
  const std::vector<uint32_t>& LineIndices() const { return _lineIndices; }
  // Index triples covering the net, for a filled look.
  const std::vector<uint32_t>& TriangleIndices() const { return _triangleIndices; }
  // Bounds of every node, as of the last step or placement.
  const Bounds& CurrentBounds() const { return _bounds; }
  int Rows() const { return _shape.rows; }
  int Columns() const { return _shape.columns; }
  uint32_t Node(int ring, int column) const;

 private:
  struct String {
    uint32_t a;
    uint32_t b;
    float length;
  };

  void MakeTopology();
  void AddString(uint32_t a, uint32_t b, bool drawn);
  glm::vec3 LocalRest(int ring, int column) const;
  void Integrate(float dt, const glm::vec3& gravity, float damping, float pinsDone);
  void SatisfyStrings();
  void PushOutOf(const Sphere& sphere, float thickness);
  float LargestMove();
  void UpdateBounds();

  Shape _shape;
  std::vector<glm::vec3> _position;
  std::vector<glm::vec3> _previous;
  std::vector<glm::vec3> _pinFrom;
  std::vector<glm::vec3> _pin;
  std::vector<String> _strings;
  std::vector<uint32_t> _lineIndices;
  std::vector<uint32_t> _triangleIndices;
  Bounds _bounds;
};

}  // namespace hoopcraft::platform
