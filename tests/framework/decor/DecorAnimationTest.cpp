/*
 * Lets decorative scene components run for a counted number of fixed frames and compares the
 * transforms and material offsets they leave with values worked out by hand. A test makes its
 * objects, sets up the component, steps time with Frames or Frame and reads the result back from
 * the engine. The floating and scrolling components are configured on an inactive object and then
 * activated. The billboard and scrolling fixtures build a shared camera or material in their
 * constructors, which tests may change before stepping.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/CoreFixture.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/decor/AddFloating.h"
#include "framework/decor/AddRotation.h"
#include "framework/decor/Billboard.h"
#include "framework/decor/MaterialUVScroll.h"

using engine::Vec3;

namespace {

// One sixteenth of a second is exact in binary, so frame times add up without rounding: 8 frames
// are exactly 0.5 s and 32 are 2 s.
constexpr double kStep = 0.0625;

class DecorAnimationTest : public CoreFixture {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame(kStep);
  }
  static void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-3f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
  }
};

// The first leg is shorter than the rest: it climbs half the height in a quarter of the duration,
// here to 0.5 in 0.5 s. Later legs swing the full range in half the duration, reaching -1 at 1.5 s
// and +1 at 2.5 s. The x and z of the start position must stay at 3 and 7.
TEST_F(DecorAnimationTest, AddFloatingBobsBetweenMinusAndPlusTheHeight) {
  engine::SceneObject& object = Make("Coin");
  object.GetTransform().SetLocalPosition(Vec3(3, 0, 7));
  engine::SceneObject* probe = &object;
  object.SetActive(false);
  // Added while the object is inactive, so the height and duration are in place before activation
  // begins the motion.
  auto* floating = object.AddComponent<Orvane::AddFloating>();
  floating->SetFloatingHeight(1.0f);
  floating->SetFloatingDuration(2.0f);
  object.SetActive(true);

  Frames(4);  // halfway through the first 0.5 s leg; in-out cubic is at half there
  EXPECT_NEAR(probe->GetTransform().LocalPosition().y, 0.25f, 1e-4f);
  Frames(4);  // 0.5 s
  ExpectNear(probe->GetTransform().LocalPosition(), Vec3(3, 0.5f, 7), "after the first leg");
  Frames(8);  // halfway down
  EXPECT_NEAR(probe->GetTransform().LocalPosition().y, -0.25f, 1e-4f);
  Frames(8);  // 1.5 s
  ExpectNear(probe->GetTransform().LocalPosition(), Vec3(3, -1, 7), "at the bottom");
  Frames(16);  // 2.5 s
  ExpectNear(probe->GetTransform().LocalPosition(), Vec3(3, 1, 7), "at the top");

  floating->SetFloatingHeight(2.0f);  // the leg under way keeps its target; the next one uses 2
  Frames(16);
  ExpectNear(probe->GetTransform().LocalPosition(), Vec3(3, -1, 7), "the leg under way");
  Frames(16);
  ExpectNear(probe->GetTransform().LocalPosition(), Vec3(3, 2, 7), "after the height change");

  // Deactivation ends the motion for good: the leg already tweening finishes, no other follows.
  object.SetActive(false);
  // The leg towards -2 began at 4.5 s and lasts 1 s, so these 2 s leave room for a further leg to
  // show if one were started.
  Frames(32);
  object.SetActive(true);
  Frames(32);
  ExpectNear(probe->GetTransform().LocalPosition(), Vec3(3, -2, 7), "not restarted on reactivation");
}

TEST_F(DecorAnimationTest, AddRotationSpinsAboutLocalAxesByFrameTime) {
  engine::SceneObject& object = Make("Fan");
  object.GetTransform().SetLocalEulerAngles(Vec3(90, 0, 0));
  auto* rotation = object.AddComponent<Orvane::AddRotation>();
  rotation->SetRotateAngleSpeed(Vec3(0, 0, 90));
  Frames(8);  // 0.5 s: 45 degrees about the object's own z axis
  // The local turn is the right-hand factor; with the factors swapped, the fan would turn about
  // the parent's z axis instead of its own tilted one.
  const engine::Quat expected = engine::QuatFromEuler(Vec3(90, 0, 0)) * engine::QuatFromEuler(Vec3(0, 0, 45));
  EXPECT_LT(engine::AngleBetween(object.GetTransform().LocalRotation(), expected), 0.1f);
  EXPECT_EQ(rotation->RotateAngleSpeed(), Vec3(0, 0, 90));
}

TEST_F(DecorAnimationTest, AddRotationFollowsChangesOfFrameTimeAndSpeedExactly) {
  // The turn of a steady frame is reused; a new frame time or speed must give a new one. A twin
  // turned by Transform::Rotate with the same per-frame angles must end bit for bit the same.
  engine::SceneObject& fan = Make("Fan");
  engine::SceneObject& twin = Make("Twin");
  auto* rotation = fan.AddComponent<Orvane::AddRotation>();
  Vec3 speed(10, 20, 30);
  rotation->SetRotateAngleSpeed(speed);
  // The frames change one input at a time: the third halves the time, the fourth changes the
  // speed, the fifth the time again. The first two turn by (0.625, 1.25, 1.875) degrees and the
  // third by half that. The frame after the zero-length one must not reuse its empty turn.
  const struct {
    double dt;
    Vec3 speed;
  } frames[] = {{kStep, speed}, {kStep, speed}, {kStep / 2, speed}, {kStep / 2, Vec3(-5, 0, 7)}, {kStep, Vec3(-5, 0, 7)},
                {0.0, Vec3(-5, 0, 7)}, {kStep, Vec3(-5, 0, 7)}};
  for (const auto& frame : frames) {
    rotation->SetRotateAngleSpeed(frame.speed);
    Frame(frame.dt);
    twin.GetTransform().Rotate(frame.speed * static_cast<float>(frame.dt));
    const engine::Quat got = fan.GetTransform().LocalRotation();
    const engine::Quat want = twin.GetTransform().LocalRotation();
    ASSERT_TRUE(got == want) << "after a frame of " << frame.dt << " s at speed (" << frame.speed.x << ", "
                             << frame.speed.y << ", " << frame.speed.z << ")";
  }
}

class BillboardTest : public DecorAnimationTest {
 protected:
  BillboardTest() {
    engine::SceneObject& cameraObject = Make("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Tilted and turned so that the view direction has a part on each axis; dropping one then
    // gives a visible change.
    cameraObject.GetTransform().SetEulerAngles(Vec3(30, 45, 0));
    camera = cameraObject.AddComponent<engine::Camera>();
    board = &Make("Sign");
    billboard = board->AddComponent<Orvane::Billboard>();
  }
  Vec3 CameraForward() const { return camera->GetTransform().Forward(); }

  engine::Camera* camera = nullptr;
  engine::SceneObject* board = nullptr;
  Orvane::Billboard* billboard = nullptr;
};

TEST_F(BillboardTest, FacesTheMainCameraWithItsBack) {
  Frame(kStep);
  ExpectNear(board->GetTransform().Forward(), CameraForward(), "forward follows the view");
}

TEST_F(BillboardTest, WithYDisabledItTurnsOnlyAboutTheVerticalAxis) {
  billboard->SetEnableY(false);
  Frame(kStep);
  const Vec3 v = CameraForward();
  // At a pitch of 30 degrees the horizontal part of the view is about 0.866 long, so it is
  // normalized before the comparison with a unit forward.
  ExpectNear(board->GetTransform().Forward(), glm::normalize(Vec3(v.x, 0, v.z)), "horizontal forward");
  ExpectNear(board->GetTransform().Up(), Vec3(0, 1, 0), "upright");
}

TEST_F(BillboardTest, UsesItsOwnCameraAndWritesTheLocalRotation) {
  engine::SceneObject& other = Make("Other Camera");
  other.GetTransform().SetEulerAngles(Vec3(0, 180, 0));  // looks along -z: the half-turn case
  billboard->SetCamera(other.AddComponent<engine::Camera>());
  engine::SceneObject& parent = Make("Holder");
  parent.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  // The holder is turned by 90 degrees so that local and world rotation differ; writing the world
  // rotation would fail the local checks below.
  board->SetParent(&parent, false);
  Frame(kStep);
  const Vec3 localForward = board->GetTransform().LocalRotation() * Vec3(0, 0, 1);
  ExpectNear(localForward, Vec3(0, 0, -1), "local forward is the other camera's view");
  ExpectNear(board->GetTransform().LocalRotation() * Vec3(0, 1, 0), Vec3(0, 1, 0), "upright");
}

TEST_F(BillboardTest, ADirectionWithNothingLeftKeepsTheLastRotation) {
  camera->GetTransform().SetEulerAngles(Vec3(0, 0, 0));  // looks along +z only
  Frame(kStep);
  const engine::Quat before = board->GetTransform().LocalRotation();
  // The view is (0, 0, 1), so without z the direction is the zero vector, which cannot be
  // normalized.
  billboard->SetEnableZ(false);
  Frame(kStep);
  EXPECT_LT(engine::AngleBetween(board->GetTransform().LocalRotation(), before), 1e-3f);
}

class MaterialUVScrollTest : public DecorAnimationTest {
 protected:
  MaterialUVScrollTest() {
    renderer = Make("Road").AddComponent<engine::MeshRenderer>();
    material = renderer->SharedMaterial();
    material->SetMainTextureOffset(engine::Vec2(0.1f, 0.2f));
  }
  // Builds the scroller inactive, so its target and speed are set by the time activation makes it
  // record the starting offset.
  Orvane::MaterialUVScroll& MakeScroll(float u, float v) {
    engine::SceneObject& object = Make("Scroller");
    object.SetActive(false);
    auto* scroll = object.AddComponent<Orvane::MaterialUVScroll>();
    scroll->SetTargetMaterial(renderer);
    scroll->SetScrollSpeed(u, v);
    object.SetActive(true);
    return *scroll;
  }

  engine::MeshRenderer* renderer = nullptr;
  std::shared_ptr<engine::Material> material;
};

TEST_F(MaterialUVScrollTest, ScrollsWithoutWrappingAndRestoresTheOffsetWhenDestroyed) {
  engine::MeshRenderer* sharing = Make("Road2").AddComponent<engine::MeshRenderer>();
  sharing->SetSharedMaterial(material);
  Orvane::MaterialUVScroll& scroll = MakeScroll(0.5f, -1.0f);
  EXPECT_EQ(scroll.FirstUvOffset(), engine::Vec2(0.1f, 0.2f));
  Frames(32);  // 2 s
  // 0.1 + 0.5 * 2 = 1.1 and 0.2 - 1 * 2 = -1.8; wrapping into 0..1 would give 0.1 and 0.2 instead.
  EXPECT_NEAR(material->MainTextureOffset().x, 1.1f, 1e-4f);
  EXPECT_NEAR(material->MainTextureOffset().y, -1.8f, 1e-4f);
  EXPECT_EQ(sharing->SharedMaterial()->MainTextureOffset(), material->MainTextureOffset()) << "shared asset";
  engine::Destroy(scroll.Owner());
  // Compared without tolerance and with no frame in between: Destroy itself must put the saved
  // offset back, as subtracting the scrolled distance could leave rounding errors.
  EXPECT_EQ(material->MainTextureOffset(), engine::Vec2(0.1f, 0.2f));
}

TEST_F(MaterialUVScrollTest, RestoresAfterLongRunsAndEvenWhenTheRendererWentFirst) {
  Orvane::MaterialUVScroll& scroll = MakeScroll(3.0f, 7.0f);
  Frames(2000);
  EXPECT_GT(material->MainTextureOffset().x, 300.0f);
  engine::Destroy(renderer->Owner());
  // A frame with the renderer gone must pass, and the restore that follows has to reach the
  // material without going through the renderer.
  Frame(kStep);
  engine::Destroy(scroll.Owner());
  EXPECT_EQ(material->MainTextureOffset(), engine::Vec2(0.1f, 0.2f));
}

TEST_F(MaterialUVScrollTest, WithoutATargetItWarnsAndDoesNothing) {
  engine::LogRecorder recorder;
  engine::SceneObject& object = Make("Scroller");
  object.AddComponent<Orvane::MaterialUVScroll>();
  Frames(3);
  engine::Destroy(object);
  EXPECT_EQ(recorder.Texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_EQ(material->MainTextureOffset(), engine::Vec2(0.1f, 0.2f));
}

}  // namespace
