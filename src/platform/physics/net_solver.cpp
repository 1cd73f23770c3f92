#include "platform/physics/net_solver.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <string>

namespace hoopcraft::platform {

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

glm::vec3 NetSolver::FromRim(const glm::mat4& rimToWorld, const glm::vec3& local) const {
  // The translation is taken out before the product, so that big coordinates never meet the
  // net's small ones in float arithmetic.
  const glm::vec3 shift = glm::vec3(rimToWorld[3]) - _origin;
  return glm::mat3(rimToWorld) * local + shift;
}

void NetSolver::PlaceRim(const glm::mat4& rimToWorld) {
  _ringCenter = glm::vec3(rimToWorld[3]) - _origin;
  const glm::vec3 up(rimToWorld[1]);
  const float length = glm::length(up);
  _ringUp = length > 1e-8f ? up / length : glm::vec3(0, 1, 0);
}

void NetSolver::Rebase(const glm::vec3& origin) {
  const glm::vec3 shift = _origin - origin;
  for (glm::vec3& p : _position) p += shift;
  for (glm::vec3& p : _previous) p += shift;
  for (glm::vec3& p : _pinFrom) p += shift;
  for (glm::vec3& p : _pin) p += shift;
  _ringCenter += shift;
  _origin = origin;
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
  _world.assign(count, glm::vec3(0));
  _pin.assign(static_cast<size_t>(shape.columns), glm::vec3(0));
  Reset(rimToWorld);
  MakeTopology();
}

void NetSolver::Reset(const glm::mat4& rimToWorld) {
  _origin = glm::vec3(rimToWorld[3]);
  PlaceRim(rimToWorld);
  for (int ring = 0; ring <= _shape.rows; ++ring) {
    for (int column = 0; column < _shape.columns; ++column) {
      const uint32_t node = Node(ring, column);
      _position[node] = FromRim(rimToWorld, LocalRest(ring, column));
      _previous[node] = _position[node];
    }
  }
  for (int column = 0; column < _shape.columns; ++column) _pin[column] = _position[column];
  _pinFrom = _pin;
  UpdateWorld();
}

void NetSolver::Carry(const glm::mat4& fromRim, const glm::mat4& toRim) {
  // The net keeps its shape in the rim's frame: its nodes turn with the rim about the solver's
  // origin, and the origin moves with the rim.
  const glm::mat3 turn = glm::mat3(toRim) * glm::inverse(glm::mat3(fromRim));
  const glm::vec3 fromCenter = glm::vec3(fromRim[3]) - _origin;
  for (size_t i = 0; i < _position.size(); ++i) {
    _position[i] = turn * (_position[i] - fromCenter) + fromCenter;
    _previous[i] = _position[i];
  }
  _origin += glm::vec3(toRim[3]) - glm::vec3(fromRim[3]);
  PlaceRim(toRim);
  for (size_t i = 0; i < _pin.size(); ++i) _pinFrom[i] = _pin[i] = _position[i];
  UpdateWorld();
}

void NetSolver::MovePins(const glm::mat4& rimToWorld) {
  // A rim that wanders off by small moves takes the solver's frame along now and then.
  if (glm::length(glm::vec3(rimToWorld[3]) - _origin) > 1.0f) Rebase(glm::vec3(rimToWorld[3]));
  PlaceRim(rimToWorld);
  for (int column = 0; column < _shape.columns; ++column) {
    _pinFrom[column] = _position[column];
    _pin[column] = FromRim(rimToWorld, LocalRest(0, column));
  }
}

void NetSolver::AddString(uint32_t a, uint32_t b, bool drawn) {
  const bool aPinned = a < _pin.size();
  const bool bPinned = b < _pin.size();
  const float aShare = aPinned ? 0.0f : (bPinned ? 1.0f : 0.5f);
  const float bShare = bPinned ? 0.0f : (aPinned ? 1.0f : 0.5f);
  _strings.push_back({a, b, glm::length(_position[a] - _position[b]), aShare, bShare});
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

float NetSolver::Step(float dt, const glm::vec3& gravity, const Tuning& tuning,
                      std::span<const Sphere> spheres, float pinsDone) {
  Integrate(dt, gravity, tuning, pinsDone);
  const float thickness = tuning.thickness;
  for (int i = 0; i < tuning.rounds; ++i) {
    SatisfyStrings(_strings.begin(), _strings.end());
    for (const Sphere& sphere : spheres) PushOutOf(sphere, thickness);
    SatisfyStrings(_strings.rbegin(), _strings.rend());
    for (const Sphere& sphere : spheres) PushOutOf(sphere, thickness);
  }
  KeepBelowRing();
  UpdateWorld();
  return LargestMove();
}

void NetSolver::Still() {
  _previous = _position;
  _pinFrom = _pin;
}

void NetSolver::Integrate(float dt, const glm::vec3& gravity, const Tuning& tuning,
                          float pinsDone) {
  const float keep = std::exp(-tuning.damping * dt);
  const glm::vec3 fall = gravity * (dt * dt);
  const float fastest = tuning.maxSpeed * dt;
  const size_t pinned = _pin.size();
  for (size_t i = 0; i < pinned; ++i) {
    _previous[i] = _position[i];
    _position[i] = glm::mix(_pinFrom[i], _pin[i], pinsDone);
  }
  if (pinsDone >= 1) _pinFrom = _pin;
  for (size_t i = pinned; i < _position.size(); ++i) {
    const glm::vec3 current = _position[i];
    glm::vec3 move = (current - _previous[i]) * keep;
    const float moveSquared = glm::dot(move, move);
    if (moveSquared > fastest * fastest) move *= fastest / std::sqrt(moveSquared);
    _position[i] += move + fall;
    _previous[i] = current;
  }
}

template <class Iterator>
void NetSolver::SatisfyStrings(Iterator first, Iterator last) {
  for (; first != last; ++first) {
    const String& string = *first;
    glm::vec3& a = _position[string.a];
    glm::vec3& b = _position[string.b];
    const glm::vec3 delta = b - a;
    const float lengthSquared = glm::dot(delta, delta);
    // Strings pull and never push: a net folded over its rim falls back rather than being held.
    if (lengthSquared <= string.length * string.length) continue;
    const float length = std::sqrt(lengthSquared);
    const glm::vec3 correction = delta * ((length - string.length) / length);
    a += correction * string.aShare;
    b -= correction * string.bShare;
  }
}

void NetSolver::PushOutOf(const Sphere& sphere, float thickness) {
  const float reach = sphere.radius + thickness;
  const glm::vec3 center = sphere.center - _origin;
  for (size_t i = _pin.size(); i < _position.size(); ++i) {
    const glm::vec3 offset = _position[i] - center;
    if (glm::dot(offset, offset) >= reach * reach) continue;
    // Out on the side the node was on at the start of the step, when it was outside: the
    // strings may since have pulled it past the centre of a ball that is dragging it along.
    const glm::vec3 before = _previous[i] - center;
    const glm::vec3 away = glm::dot(before, before) >= reach * reach ? before : offset;
    const float distance = glm::length(away);
    // A node exactly at the centre is pushed down, the way the ball is heading through a net.
    const glm::vec3 outward = distance > 1e-6f ? away / distance : glm::vec3(0, -1, 0);
    _position[i] = center + outward * reach;
  }
}

void NetSolver::KeepBelowRing() {
  for (size_t i = _pin.size(); i < _position.size(); ++i) {
    const float above = glm::dot(_position[i] - _ringCenter, _ringUp);
    if (above <= 0) continue;
    _position[i] -= above * _ringUp;
    // Stopped there, not bounced back down: its way up is spent.
    const float previousAbove = glm::dot(_previous[i] - _ringCenter, _ringUp);
    _previous[i] -= previousAbove * _ringUp;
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

void NetSolver::UpdateWorld() {
  glm::vec3 low = _position.front();
  glm::vec3 high = low;
  for (size_t i = 0; i < _position.size(); ++i) {
    const glm::vec3& p = _position[i];
    low = glm::min(low, p);
    high = glm::max(high, p);
    _world[i] = p + _origin;
  }
  _bounds = {low + _origin, high + _origin};
}

}  // namespace hoopcraft::platform
