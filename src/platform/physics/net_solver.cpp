#include "platform/physics/net_solver.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <string>

namespace hoopcraft::platform {
namespace {

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
  return glm::vec3(m * glm::vec4(p, 1));
}

}  // namespace

uint32_t NetSolver::Node(int ring, int column) const {
  const int columns = _shape.columns;
  const int wrapped = ((column % columns) + columns) % columns;
  return static_cast<uint32_t>(ring * columns + wrapped);
}

glm::vec3 NetSolver::LocalRest(int ring, int column) const {
  const float along = static_cast<float>(ring) / static_cast<float>(_shape.rows);
  const float radius = _shape.radius + (_shape.bottomRadius - _shape.radius) * along;
  const float turn = (static_cast<float>(column) + 0.5f * static_cast<float>(ring % 2)) /
                     static_cast<float>(_shape.columns);
  const float angle = turn * glm::two_pi<float>();
  return {radius * std::cos(angle), -_shape.depth * along, radius * std::sin(angle)};
}

void NetSolver::Build(const Shape& shape, const glm::mat4& rimToWorld) {
  if (shape.rows < 1 || shape.columns < 3) {
    throw std::invalid_argument("net: needs at least 1 row and 3 columns, got " +
                                std::to_string(shape.rows) + " rows and " +
                                std::to_string(shape.columns) + " columns");
  }
  _shape = shape;
  const size_t count = static_cast<size_t>((shape.rows + 1) * shape.columns);
  _position.assign(count, glm::vec3(0));
  _previous.assign(count, glm::vec3(0));
  _pin.assign(static_cast<size_t>(shape.columns), glm::vec3(0));
  Reset(rimToWorld);
  MakeTopology();
}

void NetSolver::Reset(const glm::mat4& rimToWorld) {
  for (int ring = 0; ring <= _shape.rows; ++ring) {
    for (int column = 0; column < _shape.columns; ++column) {
      const uint32_t node = Node(ring, column);
      _position[node] = Apply(rimToWorld, LocalRest(ring, column));
      _previous[node] = _position[node];
    }
  }
  for (int column = 0; column < _shape.columns; ++column) _pin[column] = _position[column];
  _pinFrom = _pin;
  UpdateBounds();
}

void NetSolver::Carry(const glm::mat4& fromRim, const glm::mat4& toRim) {
  const glm::mat4 move = toRim * glm::inverse(fromRim);
  for (size_t i = 0; i < _position.size(); ++i) {
    _position[i] = Apply(move, _position[i]);
    _previous[i] = _position[i];
  }
  for (size_t i = 0; i < _pin.size(); ++i) _pinFrom[i] = _pin[i] = _position[i];
  UpdateBounds();
}

void NetSolver::MovePins(const glm::mat4& rimToWorld) {
  for (int column = 0; column < _shape.columns; ++column) {
    _pinFrom[column] = _position[column];
    _pin[column] = Apply(rimToWorld, LocalRest(0, column));
  }
}

void NetSolver::AddString(uint32_t a, uint32_t b, bool drawn) {
  _strings.push_back({a, b, glm::length(_position[a] - _position[b])});
  if (drawn) {
    _lineIndices.push_back(a);
    _lineIndices.push_back(b);
  }
}

void NetSolver::MakeTopology() {
  _strings.clear();
  _lineIndices.clear();
  _triangleIndices.clear();
  // Strings come in batches that share no node (a ring's left strings, then its right ones;
  // every other string round a ring): one string's correction then never waits for the last.
  const int rows = _shape.rows;
  const int columns = _shape.columns;
  for (int ring = 0; ring < rows; ++ring) {
    // An even ring's node sits between the lower ring's nodes column - 1 and column; an odd
    // ring's between column and column + 1.
    const int shift = ring % 2 == 0 ? -1 : 0;
    for (int side = 0; side < 2; ++side) {
      for (int column = 0; column < columns; ++column) {
        AddString(Node(ring, column), Node(ring + 1, column + shift + side), true);
      }
    }
    for (int column = 0; column < columns; ++column) {
      const uint32_t node = Node(ring, column);
      const uint32_t left = Node(ring + 1, column + shift);
      const uint32_t right = Node(ring + 1, column + shift + 1);
      _triangleIndices.insert(_triangleIndices.end(),
                              {node, left, right, node, right, Node(ring, column + 1)});
    }
  }
  for (int ring = 1; ring <= rows; ++ring) {
    for (int first = 0; first < 2; ++first) {
      for (int column = first; column < columns; column += 2) {
        AddString(Node(ring, column), Node(ring, column + 1), ring == rows);
      }
    }
  }
}

float NetSolver::Step(float dt, const glm::vec3& gravity, float damping, int iterations,
                      float thickness, std::span<const Sphere> spheres, float pinsDone) {
  Integrate(dt, gravity, damping, pinsDone);
  for (int i = 0; i < iterations; ++i) {
    SatisfyStrings();
    for (const Sphere& sphere : spheres) PushOutOf(sphere, thickness);
  }
  UpdateBounds();
  return LargestMove();
}

void NetSolver::Integrate(float dt, const glm::vec3& gravity, float damping, float pinsDone) {
  const float keep = std::exp(-damping * dt);
  const glm::vec3 fall = gravity * (dt * dt);
  const size_t pinned = _pin.size();
  for (size_t i = 0; i < pinned; ++i) {
    _previous[i] = _position[i];
    _position[i] = glm::mix(_pinFrom[i], _pin[i], pinsDone);
  }
  if (pinsDone >= 1) _pinFrom = _pin;
  for (size_t i = pinned; i < _position.size(); ++i) {
    const glm::vec3 current = _position[i];
    _position[i] += (current - _previous[i]) * keep + fall;
    _previous[i] = current;
  }
}

void NetSolver::SatisfyStrings() {
  const uint32_t pinned = static_cast<uint32_t>(_pin.size());
  for (const String& string : _strings) {
    glm::vec3& a = _position[string.a];
    glm::vec3& b = _position[string.b];
    const glm::vec3 delta = b - a;
    const float lengthSquared = glm::dot(delta, delta);
    // Strings pull and never push: a net folded over its rim falls back rather than being held.
    if (lengthSquared <= string.length * string.length) continue;
    const float length = std::sqrt(lengthSquared);
    const glm::vec3 correction = delta * ((length - string.length) / length);
    const bool aPinned = string.a < pinned;
    const bool bPinned = string.b < pinned;
    if (aPinned && bPinned) continue;
    if (aPinned) {
      b -= correction;
    } else if (bPinned) {
      a += correction;
    } else {
      a += correction * 0.5f;
      b -= correction * 0.5f;
    }
  }
}

void NetSolver::PushOutOf(const Sphere& sphere, float thickness) {
  const float reach = sphere.radius + thickness;
  for (size_t i = _pin.size(); i < _position.size(); ++i) {
    const glm::vec3 offset = _position[i] - sphere.center;
    const float distanceSquared = glm::dot(offset, offset);
    if (distanceSquared >= reach * reach) continue;
    const float distance = std::sqrt(distanceSquared);
    // A node exactly at the centre is pushed down, the way the ball is heading through a net.
    const glm::vec3 outward = distance > 1e-6f ? offset / distance : glm::vec3(0, -1, 0);
    _position[i] = sphere.center + outward * reach;
  }
}

float NetSolver::LargestMove() {
  float largest = 0;
  for (size_t i = 0; i < _position.size(); ++i) {
    const glm::vec3 move = _position[i] - _previous[i];
    largest = std::max(largest, glm::dot(move, move));
  }
  return std::sqrt(largest);
}

void NetSolver::UpdateBounds() {
  Bounds bounds{_position.front(), _position.front()};
  for (const glm::vec3& p : _position) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
  _bounds = bounds;
}

}  // namespace hoopcraft::platform
