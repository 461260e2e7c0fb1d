/*
 * Checks Camera's conversions between world points, screen points and rays, in perspective and
 * orthographic views, and how Main picks a camera. Screen points have x and y in pixels with y
 * growing downwards, and z as the distance ahead of the camera. Most expected values follow from
 * simple angles and sizes, so they can be worked out by hand. The screen size is static and
 * shared, so a test may change it after making its camera and the conversions use the new value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "RenderFixture.h"
#include "engine/render/Camera.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

// Cameras project to a screen size shared by all of them; each test sets and restores it.
class CameraTest : public RenderFixture {
 protected:
  // A square of 1000 pixels puts the centre at 500 and the edges at 0 and 1000, which keeps the
  // expected values easy to read.
  CameraTest() { Camera::SetScreenSize({1000, 1000}); }
  ~CameraTest() override { Camera::SetScreenSize({1080, 1920}); }

  Camera& MakeCamera(const std::string& name, float fov = 90.0f) {
    auto* camera = Make(name).AddComponent<Camera>();
    camera->SetFieldOfView(fov);
    return *camera;
  }
};

// Pixels may differ by a hundredth, but depth is held to a ten-thousandth.
void ExpectPoint(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f);
  EXPECT_NEAR(actual.y, expected.y, 1e-2f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(CameraTest, KnownPointsOfACameraLookingDownZ) {
  const Camera& camera = MakeCamera("Camera");
  // With a 90 degree fov, a point as far sideways as it is ahead lies on the screen's edge.
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  // At depth 4 a 90 degree view reaches 4 units to each side, so the point 2, 1, 4 lands at 500 +
  // 500 * 2 / 4 = 750 across and 500 - 500 * 1 / 4 = 375 down.
  const Case cases[] = {
      {{0, 0, 10}, {500, 500, 10}},   {{10, 0, 10}, {1000, 500, 10}}, {{-10, 0, 10}, {0, 500, 10}},
      {{0, 10, 10}, {500, 0, 10}},    {{0, -10, 10}, {500, 1000, 10}}, {{-5, -5, 10}, {250, 750, 10}},
      {{2, 1, 4}, {750, 375, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    ExpectPoint(camera.WorldToScreenPoint(c.world), c.screen);
  }
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -3}).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, WideScreensSpreadTheSameFovOverMorePixels) {
  Camera::SetScreenSize({2000, 1000});
  const Camera& camera = MakeCamera("Camera");
  // The field of view is vertical: at depth 10 the view reaches 10 units up but, on a 2:1 screen,
  // 20 units sideways. This point is therefore the top right corner.
  ExpectPoint(camera.WorldToScreenPoint({20, 10, 10}), {2000, 0, 10});
}

TEST_F(CameraTest, MovedAndTurnedCameraUsesItsOwnAxes) {
  Camera& camera = MakeCamera("Camera", 60.0f);
  auto& transform = camera.GetTransform();
  transform.SetPosition({3, 8, -12});
  transform.SetEulerAngles({30, -20, 0});
  // Half of the 60 degree view. At distance 7 the edge of the view is 7 * 0.577, about 4.04 units
  // from its centre, and equally far sideways on the square screen.
  const float tanHalf = std::tan(glm::radians(30.0f));
  const Vec3 ahead = transform.Position() + transform.Forward() * 7.0f;
  ExpectPoint(camera.WorldToScreenPoint(ahead), {500, 500, 7});
  ExpectPoint(camera.WorldToScreenPoint(ahead + transform.Right() * (7.0f * tanHalf)), {1000, 500, 7});
  ExpectPoint(camera.WorldToScreenPoint(ahead + transform.Up() * (7.0f * tanHalf)), {500, 0, 7});
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughRaysAndWorldPoints) {
  Camera& camera = MakeCamera("Camera", 50.0f);
  camera.GetTransform().SetPosition({0, 10, -5});
  camera.GetTransform().SetEulerAngles({40, 10, 0});
  Camera::SetScreenSize({540, 960});
  for (const Vec3& world : {Vec3(0, 0, 10), Vec3(2, 1, 6), Vec3(-3, 0.5f, 20)}) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    const engine::Ray ray = camera.ScreenPointToRay(Vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The part of the vector along the ray is taken away, and what remains is the point's distance
    // from the ray. It has to be near zero, while a positive length along the ray shows that it
    // points towards the object and not away.
    const Vec3 toPoint = world - ray.origin;
    const float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 1e-3f);
    // The depth in z, which the ray had no use for, is what lets the screen point lead back to one
    // world point.
    const Vec3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f);
  }
  // The ray starts on the near plane.
  const engine::Ray centre = camera.ScreenPointToRay({270, 480});
  EXPECT_NEAR(glm::dot(centre.origin - camera.GetTransform().Position(), camera.GetTransform().Forward()),
              camera.NearClip(), 1e-4f);
}

TEST_F(CameraTest, OrthographicViewsKeepScreenPlacesWhateverTheDepth) {
  Camera::SetScreenSize({2000, 1000});
  Camera& camera = MakeCamera("Camera");
  camera.SetOrthographicSize(5.0f);  // 10 units tall, 20 across on a 2:1 screen
  // Keeps the largest depth below, 400, in front of the far plane.
  camera.SetFarClip(500.0f);
  for (float depth : {1.0f, 10.0f, 400.0f}) {
    SCOPED_TRACE(depth);
    ExpectPoint(camera.WorldToScreenPoint({0, 0, depth}), {1000, 500, depth});
    // The screen shows 10 units in 1000 pixels, so one unit is 100 pixels at any depth: x = 10
    // gives 1000 + 1000 = 2000 and y = 5 gives 500 - 500 = 0.
    ExpectPoint(camera.WorldToScreenPoint({10, 5, depth}), {2000, 0, depth});
    ExpectPoint(camera.WorldToScreenPoint({-5, -2.5f, depth}), {500, 750, depth});
  }
}

TEST_F(CameraTest, OrthographicRaysRunAlongTheForwardAxis) {
  Camera& camera = MakeCamera("Camera");
  camera.SetOrthographicSize(8.0f);
  auto& transform = camera.GetTransform();
  transform.SetPosition({0, 100, 4});
  transform.SetEulerAngles({90, 0, 0});  // looking straight down
  for (const Vec3& world : {Vec3(0, 0, 4), Vec3(3, 0, -2), Vec3(-7, 20, 10)}) {
    SCOPED_TRACE(testing::Message() << world.x << "," << world.y << "," << world.z);
    const Vec3 screen = camera.WorldToScreenPoint(world);
    // The camera looks down from y = 100, so depth is the difference in height: the point at y =
    // 20 is 80 away.
    EXPECT_NEAR(screen.z, 100.0f - world.y, 1e-3f);
    const engine::Ray ray = camera.ScreenPointToRay(Vec2(screen));
    // In an orthographic view the rays are parallel; the pixel moves the ray's origin and leaves
    // its direction alone.
    EXPECT_NEAR(glm::length(ray.direction - transform.Forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(ray.origin - transform.Position(), transform.Forward()), camera.NearClip(), 1e-3f);
    const Vec3 toPoint = world - ray.origin;
    EXPECT_NEAR(glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(camera.ScreenToWorldPoint(screen) - world), 0.0f, 1e-3f);
  }
  // The screen's top edge is orthographicSize ahead of the camera along the world's z.
  EXPECT_NEAR(camera.ScreenToWorldPoint({500, 0, 100}).z, 4.0f + 8.0f, 1e-3f);
}

TEST_F(CameraTest, UnusableOrthographicSizesLeaveTheCameraPerspective) {
  Camera& camera = MakeCamera("Camera");
  // Zero, negative, NaN and infinite sizes are treated as no orthographic size at all. The same
  // camera goes through all of them, and its 90 degree view still puts the point on the right
  // edge.
  for (float size : {0.0f, -3.0f, std::nanf(""), INFINITY}) {
    SCOPED_TRACE(size);
    camera.SetOrthographicSize(size);
    EXPECT_FALSE(camera.IsOrthographic());
    ExpectPoint(camera.WorldToScreenPoint({10, 0, 10}), {1000, 500, 10});
  }
}

TEST_F(CameraTest, BadSettingsStillGiveFiniteProjections) {
  Camera& camera = MakeCamera("Camera");
  // Each of these values could bring a division by zero or a NaN into the projection, and they are
  // set together so that none hides behind a good one. Only finite results are required, not
  // particular ones.
  camera.SetFieldOfView(0.0f);
  camera.SetNearClip(-1.0f);
  camera.SetFarClip(std::nanf(""));
  const Vec3 screen = camera.WorldToScreenPoint({1, 1, 10});
  EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(screen.z));
  // An aspect ratio of 0, as from a window without width, is one more divisor that has to be
  // handled.
  const engine::Mat4 projection = camera.ProjectionMatrix(0.0f);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(projection[i][j]));
  }
}

// The steps build on each other. An untagged camera serves when nothing better exists, and the
// tagged one wins although it was made later. Disabling the component and deactivating its owner
// both take a camera out of the choice. At the end the tagged camera's owner is still inactive, so
// disabling the first camera leaves none.
TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = MakeCamera("First");
  EXPECT_EQ(Camera::Main(), &first);
  Camera& tagged = MakeCamera("Tagged");
  tagged.Owner().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &first);
  tagged.SetEnabled(true);
  tagged.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
