/*
 * Gives a built court its visible side: camera settings and sun, floor and markings, hoop,
 * shooting spots and ball, mostly in the colours of the court's look. Dresser finds the parts by
 * path and adds renderers or painted child objects to them. The sizes of board, pole, arm and
 * shooting areas are read back from their box colliders, so picture and collider agree.
 * CourtBuilder's objects must exist first, and a court is dressed once, since another pass would
 * add a second set of meshes. Flat paint is stacked at small fixed heights to keep the layers
 * apart.
 */
#include "scenes/court_dressing.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>

#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/trail_renderer.h"
#include "scenes/court_layout.h"
#include "shooting/net_renderer.h"

namespace hoopcraft {
namespace {

using platform::GameObject;
using platform::ProceduralMesh;

// Markings lie this far over the floor (and over each other) so that they never flicker
// through it.
constexpr float kLift = 0.004f;
constexpr float kLineWidth = 0.06f;
// A court of the usual proportions, measured from the ring's foot, +z away from the shooters.
constexpr float kBaselineBehindRing = 1.575f;
constexpr float kLaneWidth = 4.9f;
constexpr float kFreeThrowFromBaseline = 5.8f;
constexpr float kFreeThrowCircle = 1.8f;
constexpr float kThreePointRadius = 6.75f;
// The straight side runs lie 7.5 - 0.9 = 6.6 from the middle, inside the radius of 6.75, so the
// arc meets them before it has become a half circle.
constexpr float kThreePointFromSideline = 0.9f;
constexpr float kCourtHalfWidth = 7.5f;
constexpr float kHalfCourtLength = 14.0f;
constexpr float kCentreCircle = 1.8f;
// An arc is cut into this many straight strips whatever its radius or sweep; on the three-point
// arc they come to about 0.66 each.
constexpr int kArcSegments = 28;
// The floor runs on far past the court, into the fog, so that no window, however wide, sees
// its edge; the court's own floor is the look's ground colour, the run-off around it darker.
constexpr float kSurroundings = 400.0f;
constexpr float kRunOffShade = 0.8f;

glm::vec4 Opaque(const glm::vec3& rgb) {
  return {rgb, 1};
}

glm::vec4 Shaded(const glm::vec3& rgb, float shade) {
  return {rgb * shade, 1};
}

GameObject& Part(platform::Engine& engine, const std::string& name, GameObject& parent,
                 const glm::vec3& localPosition) {
  GameObject& part = engine.CreateObject(name, &parent);
  part.GetTransform().SetLocalPosition(localPosition);
  return part;
}

// Adds a renderer to the object, so call it once per object. One mesh may serve several objects,
// as it does for the ball's seams.
void Paint(GameObject& object, std::shared_ptr<platform::Mesh> mesh, const glm::vec4& color) {
  object.AddComponent<platform::MeshRenderer>(std::move(mesh), color);
}

// Keeps references to the engine, the court and the content, not copies, so it must not outlive
// the call that made it.
class Dresser {
 public:
  Dresser(platform::Engine& engine, GameObject& court, const Content::Court& content)
      : _engine(engine), _court(court), _content(content), _look(content.look) {}

  void Dress() {
    DressCamera();
    DressGround();
    DressHoop();
    DressShootingAreas();
    DressBall();
  }

 private:
  // Turns a missing part into an error that names the court and the path, so the steps below can
  // use the result without a check.
  GameObject& Find(const char* path) const {
    GameObject* found = _court.FindChild(path);
    if (found == nullptr) throw std::logic_error("court '" + _court.Path() + "' has no " + path);
    return *found;
  }

  void DressCamera() {
    auto& camera = Find("Camera").AddComponent<platform::Camera>();
    camera.fieldOfView = CourtDressing::kFieldOfView;
    camera.backgroundColor = Opaque(_look.sky);
    // The sun stands high behind the shooters, a little to their right, so that the board
    // faces it as well as the floor does.
    const glm::vec3 away = CourtLayout::AwayFromShooters(_content);
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), away);
    GameObject& sun = _engine.CreateObject("Sun", &Find("Camera"));
    // This is the way the light travels: on towards the hoop, down, and to the left. It falls 0.9
    // for about 0.83 along the floor, so the sun stands some 47 degrees high.
    const glm::vec3 shine = glm::normalize(away * 0.75f - glm::vec3(0, 0.9f, 0) - right * 0.35f);
    sun.GetTransform().SetRotation(glm::quatLookAtLH(shine, glm::vec3(0, 1, 0)));
    sun.AddComponent<platform::DirectionalLight>().intensity = 0.9f;
  }

  void DressGround() {
    GameObject& ground = Find("Ground");
    // The markings are laid out from a world height of 0, so this plane has to end up there too;
    // the 0.5 makes up for Ground's own origin lying lower.
    GameObject& surface = Part(_engine, "Surface", ground, {0, 0.5f, 0});
    Paint(surface, ProceduralMesh::Plane({kSurroundings, kSurroundings}),
          Shaded(_look.ground, kRunOffShade));
    DressMarkings();
  }

  // A strip of floor paint from `a` to `b` (markings' local x-z), `width` wide.
  void Strip(GameObject& parent, glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color,
             float height) {
    const glm::vec2 along = b - a;
    GameObject& strip = _engine.CreateObject("Line", &parent);
    const glm::vec2 middle = (a + b) / 2.0f;
    strip.GetTransform().SetLocalPosition({middle.x, height, middle.y});
    // The plane's length runs along its local z, and this yaw swings z onto the strip's direction:
    // for a strip along +x, atan2(1, 0) is 90 degrees.
    strip.GetTransform().SetLocalRotation(
        glm::angleAxis(std::atan2(along.x, along.y), glm::vec3(0, 1, 0)));
    // Half a width is added at both ends, so that strips meeting at a right angle fill their
    // corner: the 15 m baseline gets a plane 15.06 long.
    Paint(strip, ProceduralMesh::Plane({width, glm::length(along) + width}), color);
  }

  // Angles are in radians, with 0 towards the shooters (-z) and positive ones turning towards +x.
  // The curve is a chain of straight strips; neighbours work out their shared end from the same
  // fraction, so no gap opens between them.
  void Arc(GameObject& parent, glm::vec2 centre, float radius, float from, float to,
           const glm::vec4& color) {
    for (int i = 0; i < kArcSegments; ++i) {
      const float a0 = glm::mix(from, to, static_cast<float>(i) / kArcSegments);
      const float a1 = glm::mix(from, to, static_cast<float>(i + 1) / kArcSegments);
      Strip(parent, centre + radius * glm::vec2(std::sin(a0), -std::cos(a0)),
            centre + radius * glm::vec2(std::sin(a1), -std::cos(a1)), kLineWidth, color, 2 * kLift);
    }
  }

  // Half a court of the usual size, from the baseline behind the ring to the half-court line
  // behind the shooters, every line joined to another.
  void DressMarkings() {
    const glm::vec3 ring = _content.hoop.position;
    GameObject& markings = _engine.CreateObject("Markings", &_court);
    markings.GetTransform().SetPosition({ring.x, 0, ring.z});
    markings.GetTransform().SetRotation(CourtLayout::HoopRotation(_content));
    const glm::vec4 lines = Opaque(_look.lines);
    // Local z is 0 at the ring's foot and negative towards the shooters: the baseline falls at
    // 1.575, half court at 1.575 - 14 = -12.425 and the free-throw line at 1.575 - 5.8 = -4.225.
    const float baseline = kBaselineBehindRing;
    const float halfCourt = baseline - kHalfCourtLength;
    const float freeThrow = baseline - kFreeThrowFromBaseline;
    const float halfLane = kLaneWidth / 2;
    // The layers rise in steps: this plane at 0.002, the lane at 0.004 and the lines at 0.008. A
    // new layer that overlaps these needs a height of its own.
    GameObject& floor =
        Part(_engine, "Court", markings, {0, kLift / 2, (baseline + halfCourt) / 2});
    Paint(floor, ProceduralMesh::Plane({2 * kCourtHalfWidth, kHalfCourtLength}),
          Opaque(_look.ground));
    // The painted lane, then its outline, the free-throw circle, the boundary and the arc.
    GameObject& lane = Part(_engine, "Lane", markings, {0, kLift, (baseline + freeThrow) / 2});
    Paint(lane, ProceduralMesh::Plane({kLaneWidth, baseline - freeThrow}), Opaque(_look.paint));
    Line(markings, {-halfLane, baseline}, {-halfLane, freeThrow}, lines);
    Line(markings, {halfLane, baseline}, {halfLane, freeThrow}, lines);
    Line(markings, {-halfLane, freeThrow}, {halfLane, freeThrow}, lines);
    // From -90 to 90 degrees the curve passes through -z, so this half circle bulges from the
    // free-throw line towards the shooters.
    Arc(markings, {0, freeThrow}, kFreeThrowCircle, -glm::half_pi<float>(), glm::half_pi<float>(),
        lines);
    Line(markings, {-kCourtHalfWidth, baseline}, {kCourtHalfWidth, baseline}, lines);
    Line(markings, {-kCourtHalfWidth, halfCourt}, {kCourtHalfWidth, halfCourt}, lines);
    for (const float side : {-kCourtHalfWidth, kCourtHalfWidth}) {
      Line(markings, {side, baseline}, {side, halfCourt}, lines);
    }
    // From 90 to 270 degrees the curve passes through +z, so this half circle lies on the hoop's
    // side of the half-court line.
    Arc(markings, {0, halfCourt}, kCentreCircle, glm::half_pi<float>(), 3 * glm::half_pi<float>(),
        lines);
    DressThreePointLine(markings, lines);
  }

  // The arc round the ring, and the straight runs that join its ends to the baseline.
  void DressThreePointLine(GameObject& markings, const glm::vec4& lines) {
    const float corner = kCourtHalfWidth - kThreePointFromSideline;
    // The arc stops where it reaches the side runs: asin(6.6 / 6.75) is about 78 degrees to either
    // side. The min keeps the argument within asin's range; without it, runs set wider than the
    // radius would give NaN.
    const float side = std::asin(std::min(1.0f, corner / kThreePointRadius));
    Arc(markings, {0, 0}, kThreePointRadius, -side, side, lines);
    // With the present numbers this is about -1.415, so the straight runs go from the baseline at
    // 1.575 to a little in front of the ring.
    const float arcEnd = -kThreePointRadius * std::cos(side);
    for (const float x : {-corner, corner}) {
      Line(markings, {x, kBaselineBehindRing}, {x, arcEnd}, lines);
    }
  }

  void Line(GameObject& parent, glm::vec2 a, glm::vec2 b, const glm::vec4& color) {
    Strip(parent, a, b, kLineWidth, color, 2 * kLift);
  }

  void DressHoop() {
    const Content::Hoop& hoop = _content.hoop;
    GameObject& board = Find("Turntable/Hoop/Model/Backboard");
    // CourtBuilder must have put a BoxCollider on the board; the mesh and the bars on it take
    // their measures from its size.
    const glm::vec3 size = board.GetComponent<platform::BoxCollider>()->Size();
    Paint(board, ProceduralMesh::Box(size), Opaque(_look.backboard));
    DressBoardSquare(board, size);
    GameObject& rim = Find("Turntable/Hoop/Model/Rim");
    Paint(rim, ProceduralMesh::Torus(hoop.rimRadius, hoop.rimThickness, 48, 12), Opaque(_look.rim));
    // The bracket starts at the rim's radius and runs one rim thickness further than the gap, so
    // that its end sinks into the board and no slit shows. It belongs to Model, so it is hidden
    // and wobbles with the rest of the hoop.
    const float bracketLength = hoop.backboardGap + hoop.rimThickness;
    GameObject& bracket = Part(_engine, "Bracket", Find("Turntable/Hoop/Model"),
                               {0, 0, hoop.rimRadius + bracketLength / 2});
    Paint(bracket, ProceduralMesh::Box({0.12f, 0.025f, bracketLength}), Opaque(_look.rim));
    auto& net = Find("Turntable/Hoop/Model/Rim/Net").AddComponent<NetRenderer>();
    net.color = Opaque(_look.net);
    for (const char* part : {"Turntable/Hoop/Model/Pole", "Turntable/Hoop/Model/Arm"}) {
      GameObject& steel = Find(part);
      Paint(steel, ProceduralMesh::Box(steel.GetComponent<platform::BoxCollider>()->Size()),
            Opaque(_look.pole));
    }
  }

  // The shooter's square above the ring, and a dark edge round the board, on its front face.
  void DressBoardSquare(GameObject& board, const glm::vec3& size) {
    // The bars are 0.004 deep and centred 0.002 in front of the board, so their backs just touch
    // its face.
    const float front = -size.z / 2 - 0.002f;
    // The ring is 0.15 above the board's lower edge. CourtDisplays and CourtLayout hold the same
    // number separately, so change all of them together. On a board 1.05 high the ring's level is
    // -0.525 + 0.15 = -0.375 from the centre.
    const float ringLevel = -size.y / 2 + 0.15f;
    const glm::vec4 square = Opaque(_look.rim);
    const float w = 0.59f;
    // CourtDisplays places the score above this height with its own kSquareTop; a higher square
    // here needs the same change there.
    const float h = 0.45f;
    const float t = 0.05f;
    auto bar = [&](const char* name, glm::vec3 at, glm::vec3 extent, const glm::vec4& color) {
      Paint(Part(_engine, name, board, at), ProceduralMesh::Box(extent), color);
    };
    // The bars are moved inwards by half their thickness, so the outer outline measures exactly w
    // by h, and the edge below ends flush with the board.
    bar("SquareTop", {0, ringLevel + h - t / 2, front}, {w, t, 0.004f}, square);
    bar("SquareBottom", {0, ringLevel + t / 2, front}, {w, t, 0.004f}, square);
    bar("SquareLeft", {-w / 2 + t / 2, ringLevel + h / 2, front}, {t, h, 0.004f}, square);
    bar("SquareRight", {w / 2 - t / 2, ringLevel + h / 2, front}, {t, h, 0.004f}, square);
    const glm::vec4 edge = Opaque(_look.pole);
    bar("EdgeTop", {0, size.y / 2 - t / 2, front}, {size.x, t, 0.004f}, edge);
    bar("EdgeBottom", {0, -size.y / 2 + t / 2, front}, {size.x, t, 0.004f}, edge);
    bar("EdgeLeft", {-size.x / 2 + t / 2, 0, front}, {t, size.y, 0.004f}, edge);
    bar("EdgeRight", {size.x / 2 - t / 2, 0, front}, {t, size.y, 0.004f}, edge);
  }

  // Each shooting area shows as a spot of paint on the floor under it.
  void DressShootingAreas() {
    GameObject& areas = Find("ShootingAreas");
    const glm::vec4 spot{_look.lines, 0.22f};
    // The spots are added under the individual areas, not under the list walked here, so the
    // loop's bound does not grow.
    for (size_t i = 0; i < areas.ChildCount(); ++i) {
      GameObject& area = areas.Child(i);
      const glm::vec3 size = area.GetComponent<platform::BoxCollider>()->Size();
      // Three lifts over the area's underside is 0.012, which clears the lines at 0.008 when the
      // area stands on the floor.
      GameObject& mark = Part(_engine, "Spot", area, {0, -size.y / 2 + 3 * kLift, 0});
      Paint(mark, ProceduralMesh::Plane({size.x, size.z}), spot);
    }
  }

  void DressBall() {
    const float radius = _content.ball.radius;
    GameObject& model = Find("Ball/Model");
    Paint(model, ProceduralMesh::Sphere(radius, 24, 12), Opaque(_look.ball));
    // Two seams at right angles, so that the spin shows.
    const glm::vec4 seam{0.12f, 0.07f, 0.05f, 1};
    // Both seams share this mesh. Its ring is slightly smaller than the ball, so the tube is
    // partly sunk and shows as a low ridge.
    auto seamMesh = ProceduralMesh::Torus(radius * 0.995f, radius * 0.045f, 32, 6);
    Paint(Part(_engine, "SeamAround", model, {0, 0, 0}), seamMesh, seam);
    GameObject& across = Part(_engine, "SeamAcross", model, {0, 0, 0});
    across.GetTransform().SetLocalRotation(
        glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    Paint(across, seamMesh, seam);
    auto& trail = model.AddComponent<platform::TrailRenderer>();
    trail.time = 0.25f;
    // 1.4 radii is 70 percent of the ball's width, so the streak starts within the ball's outline
    // before it narrows to nothing.
    trail.startWidth = radius * 1.4f;
    trail.endWidth = 0;
    trail.startColor = {1, 1, 1, 0.35f};
    trail.endColor = {1, 1, 1, 0};
  }

  platform::Engine& _engine;
  GameObject& _court;
  const Content::Court& _content;
  const Content::Look& _look;
};

}  // namespace

void CourtDressing::Dress(platform::Engine& engine, platform::GameObject& court,
                          const Content::Court& content) {
  Dresser(engine, court, content).Dress();
}

}  // namespace hoopcraft
