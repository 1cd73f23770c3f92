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
//
// What keeps it calm:
// - The nodes are kept relative to a point near the rim, not to the world's origin: a court
//   metres away would otherwise leave float noise of about 10 µm a step, enough to keep the
//   net from ever coming to rest.
// - Each round of string passes goes forward and then back. Passes in one order only favour
//   one way round, and the net, whose rings can turn against each other at almost no cost,
//   would be driven round in a small circle forever.
// - A node pushed out of a sphere leaves on the side it came from, so that a ball that
//   drags the net along lets it slip off round its side rather than flinging it out over its
//   top; and no node rises above the ring, where a real net cannot go.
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
  // How the net moves.
  struct Tuning {
    // Fraction of the nodes' velocity lost per second (as e^-d·t).
    float damping = 4.0f;
    // Rounds of string passes per step, each a pass forward and one back.
    int rounds = 2;
    // How far outside each sphere the nodes stay.
    float thickness = 0.006f;
    // The fastest a node may fly, in m/s. A ball drags the net along at its own speed, and a
    // net let go at that speed would swing up over its ring; the air and the ball slipping
    // through the mesh take that away from a real net.
    float maxSpeed = 2.0f;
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

  // One step of `dt` seconds; `pinsDone` is how far along its move the pinned ring is after this
  // step (1: there). Returns the largest node movement.
  float Step(float dt, const glm::vec3& gravity, const Tuning& tuning,
             std::span<const Sphere> spheres, float pinsDone = 1);
  // Stops every node where it is: the next step starts from rest.
  void Still();

  // World positions of the nodes.
  const std::vector<glm::vec3>& Positions() const { return _world; }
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
    // The share of a correction each end takes: 0 for a pinned end, else a half or the whole.
    float aShare;
    float bShare;
  };

  void MakeTopology();
  void AddString(uint32_t a, uint32_t b, bool drawn);
  glm::vec3 LocalRest(int ring, int column) const;
  // A point of the rim's frame in the solver's frame (relative to _origin).
  glm::vec3 FromRim(const glm::mat4& rimToWorld, const glm::vec3& local) const;
  void PlaceRim(const glm::mat4& rimToWorld);
  void Rebase(const glm::vec3& origin);
  void Integrate(float dt, const glm::vec3& gravity, const Tuning& tuning, float pinsDone);
  template <class Iterator>
  void SatisfyStrings(Iterator first, Iterator last);
  void PushOutOf(const Sphere& sphere, float thickness);
  void KeepBelowRing();
  float LargestMove();
  void UpdateWorld();

  Shape _shape;
  // Where the solver's frame sits in the world; every position below is relative to it.
  glm::vec3 _origin{0};
  // The ring's centre and its up axis (the way the net cannot go past the ring).
  glm::vec3 _ringCenter{0};
  glm::vec3 _ringUp{0, 1, 0};
  std::vector<glm::vec3> _position;
  std::vector<glm::vec3> _previous;
  std::vector<glm::vec3> _world;
  std::vector<glm::vec3> _pinFrom;
  std::vector<glm::vec3> _pin;
  std::vector<String> _strings;
  std::vector<uint32_t> _lineIndices;
  std::vector<uint32_t> _triangleIndices;
  Bounds _bounds;
};

}  // namespace hoopcraft::platform
