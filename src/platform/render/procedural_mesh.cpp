/*
 * Builds triangle meshes for simple shapes, with normals for lighting. A shape adds its vertices
 * to a Builder, often in rows that Grid then joins, and ends with Finish, which drops degenerate
 * triangles and sets the winding. The winding follows the normals, so a shape must give normals
 * that point out of its surface. Combine works without the Builder: it merges finished meshes and
 * keeps their winding.
 */
#include "platform/render/procedural_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace hoopcraft::platform {
namespace {

constexpr float kPi = glm::pi<float>();

// Collects one shape's vertices and triangles. Indices follow the order in which vertices are
// added, which Grid and Cap rely on when they compute them. Finish moves the vertices out, so a
// Builder serves for one mesh.
class Builder {
 public:
  // The normal may have any length but zero, which cannot be normalised.
  uint32_t Vertex(glm::vec3 position, glm::vec3 normal) {
    _vertices.push_back({position, glm::normalize(normal)});
    return static_cast<uint32_t>(_vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { _indices.insert(_indices.end(), {a, b, c}); }
  // Corners go round the rim in either direction; the split runs from a to c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Grid of (columns + 1) × (rows + 1) vertices laid out row after row, joined by quads.
  void Grid(uint32_t first, int columns, int rows) {
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        // With 3 columns a row holds 4 vertices, so from first = 0, row 1, column 2 gives a = 6
        // and the quad 6, 7, 11, 10.
        const uint32_t a = first + static_cast<uint32_t>(row) * stride + column;
        Quad(a, a + 1, a + stride + 1, a + stride);
      }
    }
  }

  // Winds every triangle so that it faces the way its vertex normals point: the shapes are
  // then written without minding the order of their corners.
  std::shared_ptr<Mesh> Finish() {
    std::vector<uint32_t> kept;
    kept.reserve(_indices.size());
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
      uint32_t a = _indices[i];
      uint32_t b = _indices[i + 1];
      uint32_t c = _indices[i + 2];
      const glm::vec3 face = glm::cross(_vertices[b].position - _vertices[a].position,
                                        _vertices[c].position - _vertices[a].position);
      // The cross product is twice the triangle's area long, so this drops areas below about 5e-8
      // in the mesh's own units. The vertices stay, even if no triangle uses them now.
      if (glm::dot(face, face) < 1e-14f) continue;  // the slivers at a sphere's poles
      const glm::vec3 normal = _vertices[a].normal + _vertices[b].normal + _vertices[c].normal;
      // Swapping two corners reverses the facing without moving anything.
      if (glm::dot(face, normal) < 0) std::swap(b, c);
      kept.insert(kept.end(), {a, b, c});
    }
    return std::make_shared<Mesh>(std::move(_vertices), std::move(kept));
  }

 private:
  std::vector<MeshVertex> _vertices;
  std::vector<uint32_t> _indices;
};

// Angle 0 lies on +x and a quarter turn on +z.
glm::vec3 OnCircle(float angle) {
  return {std::cos(angle), 0, std::sin(angle)};
}

// A flat disc facing `up` (±1) at height y.
void Cap(Builder& builder, float radius, float y, float up, int segments) {
  // The cap has vertices of its own: sharing the side's would bend the normals and blur the hard
  // edge.
  const glm::vec3 normal(0, up, 0);
  const uint32_t centre = builder.Vertex({0, y, 0}, normal);
  const uint32_t first = centre + 1;
  // The last rim vertex repeats the first one's position, so the triangle loop can use i + 1
  // without wrapping round.
  for (int i = 0; i <= segments; ++i) {
    const glm::vec3 rim = OnCircle(2 * kPi * static_cast<float>(i) / segments) * radius;
    builder.Vertex({rim.x, y, rim.z}, normal);
  }
  for (int i = 0; i < segments; ++i) builder.Triangle(centre, first + i, first + i + 1);
}

}  // namespace

std::shared_ptr<Mesh> ProceduralMesh::Box(glm::vec3 size) {
  Builder builder;
  const glm::vec3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 normal(0);
      normal[axis] = side;
      // The other two axes in cyclic order: for y (1) they are z (2) and x (0).
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      uint32_t corners[4];
      // The signs walk round the face's rim, the order Quad needs. Each face gets its own four
      // vertices, so that it is shaded flat.
      const float us[4] = {-1, 1, 1, -1};
      const float vs[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 p(0);
        p[axis] = side * half[axis];
        p[u] = us[k] * half[u];
        p[v] = vs[k] * half[v];
        corners[k] = builder.Vertex(p, normal);
      }
      builder.Quad(corners[0], corners[1], corners[2], corners[3]);
    }
  }
  return builder.Finish();
}

std::shared_ptr<Mesh> ProceduralMesh::Sphere(float radius, int segments, int rings) {
  // Fewer segments or rings than this would enclose no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder builder;
  for (int ring = 0; ring <= rings; ++ring) {
    // Runs from 0 at the top pole to π at the bottom. A pole's ring shrinks to a point, so one
    // triangle of each quad there has practically no area.
    const float theta = kPi * static_cast<float>(ring) / rings;
    // One vertex more than there are segments: Grid does not wrap, so the seam needs a second
    // column at the same place.
    for (int i = 0; i <= segments; ++i) {
      const glm::vec3 around = OnCircle(2 * kPi * static_cast<float>(i) / segments);
      const glm::vec3 normal(around.x * std::sin(theta), std::cos(theta),
                             around.z * std::sin(theta));
      builder.Vertex(normal * radius, normal);
    }
  }
  builder.Grid(0, segments, rings);
  return builder.Finish();
}

std::shared_ptr<Mesh> ProceduralMesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder builder;
  const float half = height * 0.5f;
  for (float y : {half, -half}) {
    for (int i = 0; i <= segments; ++i) {
      const glm::vec3 around = OnCircle(2 * kPi * static_cast<float>(i) / segments);
      builder.Vertex(around * radius + glm::vec3(0, y, 0), around);
    }
  }
  // Joins the two rows added above, which start at index 0; the caps add their vertices after
  // them.
  builder.Grid(0, segments, 1);
  Cap(builder, radius, half, 1, segments);
  Cap(builder, radius, -half, -1, segments);
  return builder.Finish();
}

std::shared_ptr<Mesh> ProceduralMesh::Torus(float ringRadius, float tubeRadius, int ringSegments,
                                            int tubeSegments) {
  ringSegments = std::max(ringSegments, 3);
  tubeSegments = std::max(tubeSegments, 3);
  Builder builder;
  for (int i = 0; i <= ringSegments; ++i) {
    const glm::vec3 around = OnCircle(2 * kPi * static_cast<float>(i) / ringSegments);
    for (int j = 0; j <= tubeSegments; ++j) {
      const float tube = 2 * kPi * static_cast<float>(j) / tubeSegments;
      // The tube angle starts pointing away from the torus's axis and turns upwards. With radii 2
      // and 0.5, angle 0 lies 2.5 from the axis and angle π lies 1.5.
      const glm::vec3 normal = around * std::cos(tube) + glm::vec3(0, std::sin(tube), 0);
      builder.Vertex(around * ringRadius + normal * tubeRadius, normal);
    }
  }
  // Each row is one cross-section of the tube, so the columns are the tube's segments.
  builder.Grid(0, tubeSegments, ringSegments);
  return builder.Finish();
}

std::shared_ptr<Mesh> ProceduralMesh::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  // Rounded down to an even number, at least 2, so that a ring falls exactly on the equator: 5
  // becomes 4.
  rings = std::max(rings / 2, 1) * 2;
  // The height includes both round ends: height 2 and radius 0.5 put the hemispheres' centres at
  // ±0.5 and the tips at ±1. A height under twice the radius gives a plain sphere.
  const float centre = std::max(height * 0.5f - radius, 0.0f);
  Builder builder;
  // The upper hemisphere's rings, then the lower's; the equator appears once in each, apart by
  // the straight middle.
  int rowCount = 0;
  for (int ring = 0; ring <= rings; ++ring) {
    const float theta = kPi * static_cast<float>(ring) / rings;
    const bool equator = ring == rings / 2;
    // The second copy of the equator starts the lower half, and Grid's strip between the two
    // copies forms the straight side. In a plain sphere they coincide, and Finish drops that
    // strip.
    for (int copy = 0; copy < (equator ? 2 : 1); ++copy) {
      const bool upper = ring < rings / 2 || (equator && copy == 0);
      const float offset = upper ? centre : -centre;
      for (int i = 0; i <= segments; ++i) {
        const glm::vec3 around = OnCircle(2 * kPi * static_cast<float>(i) / segments);
        const glm::vec3 normal(around.x * std::sin(theta), std::cos(theta),
                               around.z * std::sin(theta));
        builder.Vertex(normal * radius + glm::vec3(0, offset, 0), normal);
      }
      ++rowCount;
    }
  }
  // Strips lie between rows, hence one fewer: 4 rings give 6 rows and 5 strips.
  builder.Grid(0, segments, rowCount - 1);
  return builder.Finish();
}

std::shared_ptr<Mesh> ProceduralMesh::Plane(glm::vec2 size) {
  Builder builder;
  const glm::vec2 half = size * 0.5f;
  const glm::vec3 up(0, 1, 0);
  const uint32_t a = builder.Vertex({-half.x, 0, -half.y}, up);
  const uint32_t b = builder.Vertex({half.x, 0, -half.y}, up);
  const uint32_t c = builder.Vertex({half.x, 0, half.y}, up);
  const uint32_t d = builder.Vertex({-half.x, 0, half.y}, up);
  // In this order the triangles face down; Finish turns them to match the upward normals. The
  // plane has no underside.
  builder.Quad(a, b, c, d);
  return builder.Finish();
}

std::shared_ptr<Mesh> ProceduralMesh::SpherePatch(float radius, float fromLongitude,
                                                  float toLongitude, float fromPolar, float toPolar,
                                                  int segments, int rings) {
  // An open patch needs no closed outline, so one segment and one ring are enough.
  segments = std::max(segments, 1);
  rings = std::max(rings, 1);
  Builder builder;
  for (int ring = 0; ring <= rings; ++ring) {
    // Polar angles count from +y and longitudes from +x towards +z, in radians: 0 to π/2 in both
    // covers an eighth of the sphere.
    const float theta = glm::mix(fromPolar, toPolar, static_cast<float>(ring) / rings);
    for (int i = 0; i <= segments; ++i) {
      const glm::vec3 around =
          OnCircle(glm::mix(fromLongitude, toLongitude, static_cast<float>(i) / segments));
      const glm::vec3 normal(around.x * std::sin(theta), std::cos(theta),
                             around.z * std::sin(theta));
      builder.Vertex(normal * radius, normal);
    }
  }
  builder.Grid(0, segments, rings);
  return builder.Finish();
}

std::shared_ptr<Mesh> ProceduralMesh::Tube(const std::vector<glm::vec3>& path, float radius,
                                           int sides, bool closed) {
  sides = std::max(sides, 3);
  Builder builder;
  const size_t count = path.size();
  // A single point has no direction to follow, so the mesh stays empty.
  if (count < 2) return builder.Finish();
  // Each ring faces along the path; its first side keeps as close as it can to the last ring's,
  // so that the tube does not twist.
  glm::vec3 side(0);
  // A closed path visits its first point again to join the ends: 4 points give 5 rings. An open
  // tube gets no caps.
  const size_t rings = closed ? count + 1 : count;
  for (size_t k = 0; k < rings; ++k) {
    const glm::vec3& here = path[k % count];
    const glm::vec3 ahead = path[closed ? (k + 1) % count : std::min(k + 1, count - 1)];
    const glm::vec3 behind = path[closed ? (k + count - 1) % count : (k == 0 ? 0 : k - 1)];
    // The direction comes from the neighbours on both sides, or from the end point and its one
    // neighbour on an open path. The two points must differ, or there is nothing to normalise.
    const glm::vec3 along = glm::normalize(ahead - behind);
    if (k == 0) {
      // Any side vector across the path will do to start. The helper axis changes for a nearly
      // vertical path, where a cross product with +y would almost vanish.
      side = glm::cross(along, std::fabs(along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
    // Takes the previous ring's side and removes its part along the new direction, which leaves it
    // perpendicular again with the least turn.
    side = glm::normalize(side - along * glm::dot(side, along));
    const glm::vec3 other = glm::cross(along, side);
    for (int j = 0; j <= sides; ++j) {
      const float angle = 2 * kPi * static_cast<float>(j) / sides;
      const glm::vec3 normal = side * std::cos(angle) + other * std::sin(angle);
      builder.Vertex(here + normal * radius, normal);
    }
  }
  builder.Grid(0, sides, static_cast<int>(rings) - 1);
  return builder.Finish();
}

std::shared_ptr<Mesh> ProceduralMesh::Combine(
    const std::vector<std::pair<std::shared_ptr<const Mesh>, glm::mat4>>& parts) {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  for (const auto& [mesh, matrix] : parts) {
    const auto first = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x scaled by 2,
    // (1, 1, 0) becomes (0.5, 1, 0) before normalising. The matrix must be invertible.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(matrix)));
    for (const MeshVertex& vertex : mesh->Vertices()) {
      vertices.push_back({glm::vec3(matrix * glm::vec4(vertex.position, 1)),
                          glm::normalize(normals * vertex.normal)});
    }
    // Shifts indices past the vertices of earlier parts: after a part with 24 vertices, index 0
    // becomes 24. The corner order is kept, so a matrix must not mirror if its triangles are to go
    // on facing outwards.
    for (const uint32_t index : mesh->Indices()) indices.push_back(first + index);
  }
  return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

}  // namespace hoopcraft::platform
