#include "content/soccer/SoccerPitch.h"

#include "content/soccer/SoccerColours.h"
#include "game/match/Constants.h"

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "render/MeshRenderer.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tumble {

namespace {

constexpr float kHalfX = 0.5f * kSoccerPitchSize.x;
constexpr float kHalfZ = 0.5f * kSoccerPitchSize.y;
constexpr float kWallHeight = 0.7f;
constexpr float kWallThickness = 0.5f;
// The walls' colliders reach this far outward behind what is drawn: a body pressed or knocked into a wall
// never gets past its middle, where the contact would push it out on the far side. Deeper than the goals,
// so the end walls' colliders are the goals' sides too.
constexpr float kWallDepth = 4.0f;
static_assert(kWallDepth > kSoccerGoalDepth + 1.0f);
// Unseen walls above the low ones, and over the goals from the crossbar up: a ball lofted or bounced
// high comes down on the pitch.
constexpr float kBoundaryTop = 40.0f;
constexpr float kPostRadius = 0.08f;
// Metres the goal's side linings stand proud of the end walls' faces: hidden behind the posts.
constexpr float kGoalLining = 0.06f;
static_assert(kGoalLining < kPostRadius);
// The goal volume starts this far behind the goal line: a ball has crossed it (or nearly, the beach
// ball) by the time it touches the volume.
constexpr float kGoalVolumeBehindLine = 0.6f;

// A pale pastel lawn mown in stripes across the pitch, white lines, darker boards.
constexpr glm::vec3 kLawn{0.44f, 0.70f, 0.40f};
constexpr glm::vec3 kLawnStripe{0.37f, 0.62f, 0.34f};
constexpr float kStripeLength = 2.0f;
constexpr glm::vec3 kLine{0.92f, 0.94f, 0.92f};
constexpr float kLineWidth = 0.12f;
constexpr float kLineThickness = 0.01f;
constexpr glm::vec3 kWall{0.13f, 0.22f, 0.33f};
constexpr glm::vec3 kWallCap{0.88f, 0.90f, 0.92f};
constexpr glm::vec3 kPost{0.96f, 0.96f, 0.96f};
constexpr glm::vec3 kNet{0.85f, 0.87f, 0.90f};
constexpr float kNetStrand = 0.025f;
constexpr float kNetMesh = 0.3f;
// Grass round the walls, darker than the pitch, so the pitch reads as a field in a park.
constexpr glm::vec3 kSurround{0.20f, 0.38f, 0.24f};
constexpr float kSurroundSize = 120.0f;

// Markings, metres from the end line (a small pitch's own proportions, not a full-size one's).
constexpr float kCentreCircleRadius = 3.0f;
constexpr glm::vec2 kPenaltyBox{9.0f, 4.0f};  // across, deep
constexpr glm::vec2 kGoalArea{6.5f, 1.6f};
constexpr float kPenaltySpot = 3.0f;

const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

/// An axis-aligned rectangle of the ground plane: x across, y standing for world z.
struct Extent {
  glm::vec2 min;
  glm::vec2 max;

  glm::vec2 Centre() const { return 0.5f * (min + max); }
  glm::vec2 Size() const { return max - min; }
};

glm::vec3 Ground(glm::vec2 xz, float y = 0.0f) { return {xz.x, y, xz.y}; }

/// A low wall: `drawn` is the board the player sees, `solid` its collider (reaching outward), with an
/// unseen boundary over the solid part.
void AddWall(Scene& scene, SceneObject& parent, const std::string& name, const Extent& drawn, const Extent& solid) {
  SceneObject& wall = scene.CreateObject(name, &parent);
  wall.SetTag(std::string(Constants::TagWall));
  wall.SetPosition(Ground(drawn.Centre(), 0.5f * kWallHeight));
  const glm::vec2 size = drawn.Size();
  wall.AddComponent<MeshRenderer>(Shape::Box({size.x, kWallHeight, size.y}), kWall);
  auto& cap = wall.AddComponent<MeshRenderer>(Shape::Box({size.x + 0.02f, 0.06f, size.y + 0.02f}), kWallCap);
  cap.SetLocalPosition({0.0f, 0.5f * kWallHeight, 0.0f});
  const glm::vec2 offset = solid.Centre() - drawn.Centre();
  auto& collider = wall.AddComponent<BoxCollider>();
  collider.SetSize({solid.Size().x, kWallHeight, solid.Size().y});
  collider.SetCenter(Ground(offset));
  SceneObject& boundary = scene.CreateObject(name + "Boundary", &wall);
  boundary.SetPosition(Ground(solid.Centre(), 0.5f * (kWallHeight + kBoundaryTop)));
  boundary.AddComponent<BoxCollider>().SetSize({solid.Size().x, kBoundaryTop - kWallHeight, solid.Size().y});
}

/// An unseen solid box over `extent` from `bottom` to `top`.
void AddUnseen(Scene& scene, SceneObject& parent, std::string name, const Extent& extent, float bottom, float top) {
  SceneObject& block = scene.CreateObject(std::move(name), &parent);
  block.SetPosition(Ground(extent.Centre(), 0.5f * (bottom + top)));
  block.AddComponent<BoxCollider>().SetSize({extent.Size().x, top - bottom, extent.Size().y});
}

/// A painted line from `a` to `b` on the floor.
void AddLine(SceneObject& lines, glm::vec2 a, glm::vec2 b, float width = kLineWidth) {
  const glm::vec2 along = b - a;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  auto& line = lines.AddComponent<MeshRenderer>(Shape::Box({width, kLineThickness, length + width}), kLine);
  line.SetCastShadows(false);
  line.SetLocalPose(Ground(0.5f * (a + b), 0.5f * kLineThickness - 0.001f),
                    Euler(0.0f, glm::degrees(std::atan2(along.x, along.y)), 0.0f));
}

void AddDisc(SceneObject& lines, glm::vec2 at, float radius) {
  auto& disc = lines.AddComponent<MeshRenderer>(Shape::Cylinder(radius, kLineThickness), kLine);
  disc.SetCastShadows(false);
  disc.SetLocalPosition(Ground(at, 0.5f * kLineThickness - 0.001f));
}

void AddRectangle(SceneObject& lines, const Extent& box) {
  AddLine(lines, box.min, {box.max.x, box.min.y});
  AddLine(lines, {box.max.x, box.min.y}, box.max);
  AddLine(lines, box.max, {box.min.x, box.max.y});
  AddLine(lines, {box.min.x, box.max.y}, box.min);
}

void AddMarkings(Scene& scene, SceneObject& floor) {
  SceneObject& lines = scene.CreateObject("Lines", &floor);
  lines.SetLocalPosition({0.0f, 0.5f, 0.0f});  // on the floor's top
  // The boundary along the foot of the walls, half a line's width in.
  const float inX = kHalfX - 0.5f * kLineWidth;
  const float inZ = kHalfZ - 0.5f * kLineWidth;
  AddRectangle(lines, {{-inX, -inZ}, {inX, inZ}});
  AddLine(lines, {-inX, 0.0f}, {inX, 0.0f});
  constexpr int kArcs = 48;
  const float arc = glm::two_pi<float>() / static_cast<float>(kArcs);
  for (int i = 0; i < kArcs; ++i) {
    const float a0 = arc * static_cast<float>(i);
    const float a1 = a0 + arc;
    AddLine(lines, kCentreCircleRadius * glm::vec2(std::sin(a0), std::cos(a0)),
            kCentreCircleRadius * glm::vec2(std::sin(a1), std::cos(a1)));
  }
  AddDisc(lines, {0.0f, 0.0f}, 0.16f);
  for (const float end : {-1.0f, 1.0f}) {
    const float line = end * inZ;
    const float inward = -end;
    for (const glm::vec2 box : {kPenaltyBox, kGoalArea}) {
      const glm::vec2 a{-0.5f * box.x, line};
      const glm::vec2 b{0.5f * box.x, line + inward * box.y};
      AddRectangle(lines, {glm::min(a, b), glm::max(a, b)});
    }
    AddDisc(lines, {0.0f, line + inward * kPenaltySpot}, 0.12f);
  }
}

void AddFloor(Scene& scene) {
  SceneObject& floor = scene.CreateObject("Floor");
  floor.SetLayer(Constants::LayerBaord);
  floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
  // Solid well beyond the walls, under the goals too; drawn over the pitch only.
  auto& ground = floor.AddComponent<BoxCollider>();
  ground.SetSize({kSoccerPitchSize.x + 2.0f * kWallDepth, 1.0f, kSoccerPitchSize.y + 2.0f * kWallDepth});
  floor.AddComponent<MeshRenderer>(Shape::Box({kSoccerPitchSize.x, 1.0f, kSoccerPitchSize.y}), kLawn)
      .SetCastShadows(false);
  auto& surround = floor.AddComponent<MeshRenderer>(Shape::Plane(kSurroundSize, kSurroundSize), kSurround);
  surround.SetCastShadows(false);
  surround.SetLocalPosition({0.0f, 0.45f, 0.0f});
  // Every other stripe a shade darker, a hair above the floor's top.
  SceneObject& stripes = scene.CreateObject("Stripes", &floor);
  const int count = static_cast<int>(kSoccerPitchSize.y / kStripeLength);
  const float first = -0.5f * static_cast<float>(count) * kStripeLength;
  for (int i = 1; i < count; i += 2) {
    auto& stripe = stripes.AddComponent<MeshRenderer>(Shape::Plane(kSoccerPitchSize.x, kStripeLength), kLawnStripe);
    stripe.SetCastShadows(false);
    stripe.SetLocalPosition({0.0f, 0.502f, first + (static_cast<float>(i) + 0.5f) * kStripeLength});
  }
  AddMarkings(scene, floor);
}

void AddStrand(SceneObject& net, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 along = b - a;
  const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
  auto& strand = net.AddComponent<MeshRenderer>(Shape::Box({kNetStrand, kNetStrand, length}), kNet);
  strand.SetCastShadows(false);
  // Strands run along x, y or z only.
  glm::quat turn = kNoTurn;
  if (std::abs(along.x) > 0.5f * length) turn = Euler(0.0f, 90.0f, 0.0f);
  if (std::abs(along.y) > 0.5f * length) turn = Euler(90.0f, 0.0f, 0.0f);
  strand.SetLocalPose(0.5f * (a + b), turn);
}

/// A grid of strands over the rectangle from `corner` spanned by `u` and `v`.
void AddNetPanel(SceneObject& net, const glm::vec3& corner, const glm::vec3& u, const glm::vec3& v) {
  const auto steps = [](const glm::vec3& span) {
    return std::max(1, static_cast<int>(std::round(std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z) / kNetMesh)));
  };
  const int across = steps(u);
  const int down = steps(v);
  for (int i = 1; i < across; ++i) {
    const glm::vec3 at = corner + u * (static_cast<float>(i) / static_cast<float>(across));
    AddStrand(net, at, at + v);
  }
  for (int j = 1; j < down; ++j) {
    const glm::vec3 at = corner + v * (static_cast<float>(j) / static_cast<float>(down));
    AddStrand(net, at, at + u);
  }
}

void AddBar(Scene& scene, SceneObject& frame, std::string name, const glm::vec3& a, const glm::vec3& b, float radius,
            bool solid) {
  const glm::vec3 along = b - a;
  const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
  SceneObject& bar = scene.CreateObject(std::move(name), &frame);
  glm::quat turn = kNoTurn;
  if (std::abs(along.x) > 0.5f * length) turn = Euler(0.0f, 0.0f, 90.0f);
  if (std::abs(along.z) > 0.5f * length) turn = Euler(90.0f, 0.0f, 0.0f);
  bar.SetPose(0.5f * (a + b), turn);
  bar.AddComponent<MeshRenderer>(Shape::Cylinder(radius, length), kPost);
  if (!solid) return;
  auto& collider = bar.AddComponent<CapsuleCollider>();
  collider.SetRadius(radius);
  collider.SetHeight(length + 2.0f * radius);
}

struct Goal {
  SceneObject& volume;
  SceneObject& marker;
};

/// The goal in the end wall at z = `end` · half the pitch's length, tinted with the colour of the team that
/// defends it; with the end wall's two halves beside it.
Goal AddGoal(Scene& scene, SceneObject& walls, const std::string& name, float end, const glm::vec3& tint) {
  const float line = end * kHalfZ;
  const float back = end * (kHalfZ + kSoccerGoalDepth);
  const float halfMouth = 0.5f * kSoccerGoalWidth;
  const auto along = [end](float from, float to) {  // a z span measured outward from the end line
    const float a = end * (kHalfZ + from);
    const float b = end * (kHalfZ + to);
    return glm::vec2(std::fmin(a, b), std::fmax(a, b));
  };
  const glm::vec2 wallZ = along(0.0f, kWallThickness);
  const glm::vec2 solidZ = along(0.0f, kWallDepth);
  for (const float side : {-1.0f, 1.0f}) {
    const float inner = side * halfMouth;
    const float outer = side * kHalfX;
    const glm::vec2 x{std::fmin(inner, outer), std::fmax(inner, outer)};
    AddWall(scene, walls, name + (side < 0.0f ? "WallLeft" : "WallRight"), {{x.x, wallZ.x}, {x.y, wallZ.y}},
            {{x.x, solidZ.x}, {x.y, solidZ.y}});
  }

  SceneObject& frame = scene.CreateObject(name + "Frame", &walls);
  const glm::vec2 backZ = along(kSoccerGoalDepth, kSoccerGoalDepth + kWallDepth);
  AddUnseen(scene, frame, "Back", {{-halfMouth, backZ.x}, {halfMouth, backZ.y}}, 0.0f, kBoundaryTop);
  // Over the mouth and the net from the crossbar up: nothing flies over the bar into the goal or out of it.
  const glm::vec2 overZ = along(0.0f, kSoccerGoalDepth);
  AddUnseen(scene, frame, "Over", {{-halfMouth, overZ.x}, {halfMouth, overZ.y}}, kSoccerGoalHeight, kBoundaryTop);
  // The end wall's halves reach in behind the goal line as the goal's sides, where the net is seen and no
  // wall: an unseen lining a hair proud of them takes the ball there, so a bounce off the side net does not
  // flash as a wall hit does.
  for (const float side : {-1.0f, 1.0f}) {
    const float inner = side * (halfMouth - kGoalLining);
    const float outer = side * (halfMouth + kWallThickness);
    AddUnseen(scene, frame, side < 0.0f ? "SideLeft" : "SideRight",
              {{std::fmin(inner, outer), overZ.x}, {std::fmax(inner, outer), overZ.y}}, 0.0f, kWallHeight);
  }
  for (const float side : {-1.0f, 1.0f}) {
    AddBar(scene, frame, side < 0.0f ? "PostLeft" : "PostRight", {side * halfMouth, 0.0f, line},
           {side * halfMouth, kSoccerGoalHeight, line}, kPostRadius, true);
    AddBar(scene, frame, side < 0.0f ? "BackPostLeft" : "BackPostRight", {side * halfMouth, 0.0f, back},
           {side * halfMouth, kSoccerGoalHeight, back}, 0.5f * kPostRadius, false);
    AddBar(scene, frame, side < 0.0f ? "TopLeft" : "TopRight", {side * halfMouth, kSoccerGoalHeight, line},
           {side * halfMouth, kSoccerGoalHeight, back}, 0.5f * kPostRadius, false);
  }
  AddBar(scene, frame, "Crossbar", {-halfMouth, kSoccerGoalHeight, line}, {halfMouth, kSoccerGoalHeight, line},
         kPostRadius, true);
  AddBar(scene, frame, "BackBar", {-halfMouth, kSoccerGoalHeight, back}, {halfMouth, kSoccerGoalHeight, back},
         0.5f * kPostRadius, false);

  SceneObject& net = scene.CreateObject(name + "Net", &frame);
  const glm::vec3 depth{0.0f, 0.0f, back - line};
  const glm::vec3 up{0.0f, kSoccerGoalHeight, 0.0f};
  const glm::vec3 across{kSoccerGoalWidth, 0.0f, 0.0f};
  AddNetPanel(net, {-halfMouth, 0.0f, back}, across, up);
  AddNetPanel(net, {-halfMouth, kSoccerGoalHeight, line}, across, depth);
  for (const float side : {-1.0f, 1.0f}) AddNetPanel(net, {side * halfMouth, 0.0f, line}, depth, up);
  // The goal's own floor in the defending team's colour, pale.
  auto& inside = net.AddComponent<MeshRenderer>(Shape::Plane(kSoccerGoalWidth, kSoccerGoalDepth),
                                                glm::mix(tint, glm::vec3(1.0f), 0.45f));
  inside.SetCastShadows(false);
  inside.SetLocalPosition({0.0f, 0.002f, 0.5f * (line + back)});

  // The volume, behind the goal line, inside the posts and under the bar.
  SceneObject& volume = scene.CreateObject(name, &walls);
  const glm::vec2 volumeZ = along(kGoalVolumeBehindLine, kSoccerGoalDepth);
  volume.SetPosition({0.0f, 0.5f * kSoccerGoalHeight, 0.5f * (volumeZ.x + volumeZ.y)});
  auto& trigger = volume.AddComponent<BoxCollider>();
  trigger.SetSize({kSoccerGoalWidth - 2.0f * kPostRadius, kSoccerGoalHeight - kPostRadius, volumeZ.y - volumeZ.x});
  trigger.SetTrigger(true);
  SceneObject& marker = scene.CreateObject(name + "Marker", &walls);
  marker.SetPosition({0.0f, 0.0f, 0.5f * (line + back)});
  return {volume, marker};
}

}  // namespace

SoccerGoals BuildSoccerPitch(Scene& scene) {
  AddFloor(scene);
  SceneObject& walls = scene.CreateObject("Walls");
  for (const float side : {-1.0f, 1.0f}) {
    // Along the whole side, corners included; solid outward and past both ends.
    const float inner = side * kHalfX;
    const float outer = side * (kHalfX + kWallThickness);
    const float deep = side * (kHalfX + kWallDepth);
    const float endZ = kHalfZ + kWallThickness;
    const float solidZ = kHalfZ + kWallDepth;
    AddWall(scene, walls, side < 0.0f ? "WallWest" : "WallEast",
            {{std::fmin(inner, outer), -endZ}, {std::fmax(inner, outer), endZ}},
            {{std::fmin(inner, deep), -solidZ}, {std::fmax(inner, deep), solidZ}});
  }
  const Goal mine = AddGoal(scene, walls, "MySideGoal", -1.0f, kRedTeamColour);
  const Goal theirs = AddGoal(scene, walls, "TheirSideGoal", 1.0f, kBlueTeamColour);
  return {mine.volume, mine.marker, theirs.volume, theirs.marker};
}

bool OnSoccerPitch(const glm::vec3& at, float slack) {
  if (!(at.y >= -slack)) return false;  // NaN is off the pitch too
  const bool onField = std::abs(at.x) <= kHalfX + slack && std::abs(at.z) <= kHalfZ + slack;
  const bool inGoal = std::abs(at.x) <= 0.5f * kSoccerGoalWidth + slack &&
                      std::abs(at.z) <= kHalfZ + kSoccerGoalDepth + slack;
  return onField || inGoal;
}

}  // namespace tumble
