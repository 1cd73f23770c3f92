/*
 * Checks the generated meshes and the rules that Mesh keeps for its geometry. One parameterised
 * test runs over a table of shapes and looks at the winding, the normals and the bounds of each;
 * the winding matters because back faces are culled when drawn. Two further tests cover the
 * rejection of bad indices and the version number that tells of new geometry.
 */
#include "platform/render/procedural_mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>

namespace hoopcraft::platform {
namespace {

// One row of the table. The mesh comes from a function, so it is built when its test runs and not
// while the tests are being registered.
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  glm::vec3 boundsMin;
  glm::vec3 boundsMax;
};

class ProceduralMeshTest : public ::testing::TestWithParam<ShapeCase> {};

// GoogleTest does not accept spaces in the names of parameterised tests, so "short capsule is a
// sphere" becomes "short_capsule_is_a_sphere". The names must also differ from each other.
std::string ShapeName(const ::testing::TestParamInfo<ShapeCase>& shape) {
  std::string name = shape.param.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

TEST_P(ProceduralMeshTest, FrontFacesPointOutwardAndTheBoundsMatchTheSize) {
  const ShapeCase& shape = GetParam();
  const std::shared_ptr<Mesh> mesh = shape.make();
  ASSERT_GT(mesh->TriangleCount(), 0u);
  const auto& v = mesh->Vertices();
  const auto& indices = mesh->Indices();
  for (size_t i = 0; i < indices.size(); i += 3) {
    const MeshVertex& a = v[indices[i]];
    const MeshVertex& b = v[indices[i + 1]];
    const MeshVertex& c = v[indices[i + 2]];
    // The cross product of two edges points to the side that the triangle's winding makes its
    // front.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // The sum of the three normals stands for the outward direction, since on a curved shape each
    // corner has its own. A triangle without area has a zero cross product and fails as well.
    ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0)
        << shape.name << " triangle " << i / 3 << " faces inwards";
  }
  for (const MeshVertex& vertex : v) {
    ASSERT_NEAR(glm::length(vertex.normal), 1, 1e-4) << shape.name;
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(mesh->BoundsMin()[axis], shape.boundsMin[axis], 1e-4)
        << shape.name << " axis " << axis;
    EXPECT_NEAR(mesh->BoundsMax()[axis], shape.boundsMax[axis], 1e-4)
        << shape.name << " axis " << axis;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ProceduralMeshTest,
    ::testing::Values(ShapeCase{"box",
                                [] {
                                  return ProceduralMesh::Box({2, 1, 0.5f});
                                },
                                {-1, -0.5f, -0.25f},
                                {1, 0.5f, 0.25f}},
                      ShapeCase{"sphere", [] { return ProceduralMesh::Sphere(0.7f); },
                                glm::vec3(-0.7f), glm::vec3(0.7f)},
                      ShapeCase{"cylinder",
                                [] { return ProceduralMesh::Cylinder(0.3f, 2); },
                                {-0.3f, -1, -0.3f},
                                {0.3f, 1, 0.3f}},
                      ShapeCase{"torus",
                                [] { return ProceduralMesh::Torus(0.5f, 0.1f); },
                                {-0.6f, -0.1f, -0.6f},
                                {0.6f, 0.1f, 0.6f}},
                      ShapeCase{"capsule",
                                [] { return ProceduralMesh::Capsule(0.25f, 1.5f); },
                                {-0.25f, -0.75f, -0.25f},
                                {0.25f, 0.75f, 0.25f}},
                      ShapeCase{"short capsule is a sphere",
                                [] { return ProceduralMesh::Capsule(0.5f, 0.2f); },
                                glm::vec3(-0.5f), glm::vec3(0.5f)},
                      ShapeCase{"plane",
                                [] {
                                  return ProceduralMesh::Plane({4, 6});
                                },
                                {-2, 0, -3},
                                {2, 0, 3}}),
    ShapeName);

TEST(MeshTest, RejectsIndicesBeyondItsVertices) {
  // Two vertices allow the indices 0 and 1 only, so 2 is refused; below, the indices are in range
  // but two of them make no whole triangle.
  EXPECT_THROW(Mesh({{}, {}}, {0, 1, 2}), std::invalid_argument);
  EXPECT_THROW(Mesh({{}, {}, {}}, {0, 1}), std::invalid_argument);
}

TEST(MeshTest, NewGeometryBumpsTheVersionSoTheRendererUploadsIt) {
  const std::shared_ptr<Mesh> mesh = ProceduralMesh::Plane();
  const uint64_t before = mesh->Version();
  // The same vertices and indices are set again, so the version counts calls and does not depend
  // on the content being different.
  mesh->SetGeometry(mesh->Vertices(), mesh->Indices());
  EXPECT_GT(mesh->Version(), before);
}

}  // namespace
}  // namespace hoopcraft::platform
