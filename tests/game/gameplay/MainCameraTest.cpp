/*
 * Checks how MainCamera follows the leader and swings to its merge and shooting views.
 * BuildStage() builds camera and leader from scene text and runs one frame, in which the camera
 * measures its offset; a test then starts a chase or a view, moves the leader directly or with a
 * FrameMover, and compares positions after a set number of frames. Much of the expected arithmetic
 * rests on the sideways rule: a frame closes 2 x frame time of the gap, at most the whole of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameplayFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/gameplay/MainCamera.h"

using engine::Vec3;

namespace {

// Moves its object by `step` in every frame update, like the leader's run.
class FrameMover : public engine::Component {
 public:
  explicit FrameMover(Vec3 step) : m_step(step) {}
  // Moves once per frame whatever the frame time, so the leader's path depends on the frame count
  // alone.
  void Update() override { GetTransform().SetPosition(GetTransform().Position() + m_step); }

 private:
  Vec3 m_step;
};

// The 5 degree roll is there so the view tests can see that it survives a swing.
constexpr const char* kCamera = R"({"name": "Main Camera", "position": [0, 8, -10], "rotation": [20, 0, 5],
                                    "components": [{"type": "MainCamera"}]})";

class MainCameraTest : public GameplayFixture {
 protected:
  // The camera 8 up and 10 behind the leader "Player" at the origin, plus `extra` objects.
  void BuildStage(const std::string& extra = "") {
    Build(std::string(kCamera) + R"(, {"name": "Player"})" + (extra.empty() ? "" : ", " + extra));
    camera = &Get<MainCamera>("Main Camera");
    // Has to run before a test moves the leader, or the measured offset would include that move.
    Frame();  // the camera starts and measures its offset
  }

  engine::Transform& Leader() { return Object("Player").GetTransform(); }
  Vec3 CameraPosition() { return Object("Main Camera").GetTransform().Position(); }
  // Degrees between the camera's rotation and the Euler angles `degrees`.
  float RotationError(Vec3 degrees) {
    // Compares rotations as one angle, because different Euler triples can describe the same
    // rotation.
    return engine::AngleBetween(Object("Main Camera").GetTransform().Rotation(),
                                engine::QuatFromEuler(degrees));
  }

  MainCamera* camera = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(MainCameraTest, StaysWhereTheScenePutItUntilTheChaseStarts) {
  BuildStage();
  EXPECT_EQ(camera->GetState(), MainCamera::State::Idle);
  Leader().SetPosition({3, 0, 5});
  // The leader is already away from its start, so a camera that followed while idle would show it
  // within these frames.
  Frames(10);
  ExpectNear(CameraPosition(), {0, 8, -10});
}

TEST_F(MainCameraTest, ChaseSmoothsOnlyTheSidewaysMove) {
  BuildStage();
  camera->ChaseStart();
  EXPECT_EQ(camera->GetState(), MainCamera::State::PlayerChase);
  // The mover shifts z by 0.25 in each frame, while the sideways jump below happens once.
  Object("Player").AddComponent<FrameMover>(Vec3(0, 0, 0.25f));
  Leader().SetPosition({3, 0, 0});
  Frame();
  // t = 2 / 60: a 3-unit jump is followed by 0.1 in the first frame; z has no lag at all.
  ExpectNear(CameraPosition(), {0.1f, 8, Leader().Position().z - 10});
  Frames(59);
  const Vec3 position = CameraPosition();
  // Each frame leaves 29/30 of the gap, so after 60 frames about 0.131 of it remains and 0.869 is
  // covered.
  EXPECT_NEAR(position.x / 3.0f, 1.0f - std::pow(29.0f / 30.0f, 60.0f), 1e-3);  // about 7/8 after a second
  EXPECT_FLOAT_EQ(position.y, 8.0f);
  EXPECT_FLOAT_EQ(position.z, Leader().Position().z - 10.0f);
}

TEST_F(MainCameraTest, SidewaysCatchUpScalesWithFrameTimeAndSnapsFromHalfASecond) {
  struct Case {
    double frameTime;
    float expectedX;
  };
  // With a gap of 4, a frame of 0.25 s closes half of it, giving 2, and 0.5 s closes it fully. At
  // 1 s the factor would be 2 and overshoot to 8, so the case checks the limit.
  for (const Case c : {Case{0.25, 2.0f}, Case{0.5, 4.0f}, Case{1.0, 4.0f}}) {
    SCOPED_TRACE(c.frameTime);
    // Each case needs an unmoved camera and leader, so the scene is replaced; BuildStage() then
    // renews the `camera` pointer, which would otherwise dangle.
    runtime.Shutdown();
    runtime.RegisterScene("Stage", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Stage");
    BuildStage();
    camera->ChaseStart();
    Leader().SetPosition({4, 0, 0});
    Frame(c.frameTime);
    EXPECT_NEAR(CameraPosition().x, c.expectedX, 1e-4);
  }
}

TEST_F(MainCameraTest, FollowSeesTheLeaderWhereThisFramesUpdatesLeftIt) {
  BuildStage();
  Object("Player").AddComponent<FrameMover>(Vec3(4, 0, 1));
  camera->ChaseStart();
  for (int i = 0; i < 3; ++i) {
    // Half a second removes the sideways lag. A camera that followed before the mover's update
    // would be off by (4, 0, 1).
    Frame(0.5);
    ExpectNear(CameraPosition(), Leader().Position() + Vec3(0, 8, -10));
  }
}

TEST_F(MainCameraTest, MergeViewStopsTheChaseAndSwingsToAFixedView) {
  // The area is a child, so its world z is 10 + 40 = 50. Using its local 40 would put the camera
  // 10 short.
  BuildStage(R"({"name": "Stage", "position": [0, 0, 10],
                 "children": [{"name": "MergeStartArea", "position": [0, 0, 40]}]})");
  camera->ChaseStart();
  Object("Player").AddComponent<FrameMover>(Vec3(0.5f, 0, 0.5f));
  Frames(5);
  camera->MergeAngle();
  EXPECT_EQ(camera->GetState(), MainCamera::State::Idle);
  Frames(30);  // 0.5 s
  // The fixed view lies 6.3 before the area: 50 - 6.3 = 43.7.
  ExpectNear(CameraPosition(), {5.2f, 10.58f, 50.0f - 6.3f});
  EXPECT_LT(RotationError({28.5f, -25.8f, 5.0f}), 0.05f);  // the roll is kept
  Frames(20);
  ExpectNear(CameraPosition(), {5.2f, 10.58f, 43.7f});  // the leader runs on; the camera does not follow
}

TEST_F(MainCameraTest, ShootingViewThenChaseKeepsTheNewOffset) {
  BuildStage(R"({"name": "MergeStartArea", "position": [0, 0, 50]})");
  camera->ChaseStart();
  Frame();
  camera->MergeAngle();
  Frames(40);
  Leader().SetPosition({-1, 0, 60});
  camera->ShootingAngle(0.3f);
  Frames(20);
  // x and y are absolute; z is the leader's plus the offset measured at start.
  ExpectNear(CameraPosition(), {3.4f, 14.0f, 50.0f});
  EXPECT_LT(RotationError({32.07f, -6.0f, 5.0f}), 0.05f);

  camera->ShootingChaseStart();
  EXPECT_EQ(camera->GetState(), MainCamera::State::PlayerChase);
  Leader().SetPosition({1, 0, 65});
  Frame(0.5);
  // The sideways offset is taken anew when this chase starts: 3.4 - (-1) = 4.4. With the leader at
  // x 1 the camera goes to 5.4, and z is 65 - 10 = 55.
  ExpectNear(CameraPosition(), {1.0f + 4.4f, 14.0f, 55.0f});
}

TEST_F(MainCameraTest, FollowsTheAuthoredLeaderBeforeOneFoundByName) {
  Build(R"({"name": "Main Camera", "position": [0, 8, -10], "components": [{"type": "MainCamera",
             "fields": {"_Player": {"ref": "Leader"}}}]},
           {"name": "Leader", "position": [2, 0, 0]}, {"name": "Player", "position": [-50, 0, 0]})");
  camera = &Get<MainCamera>("Main Camera");
  Frame();
  camera->ChaseStart();
  Object("Leader").GetTransform().SetPosition({5, 0, 3});
  Frame(0.5);
  // The offset from "Leader" is (-2, 8, -10), so his new place gives (3, 8, -7). Following
  // "Player", who does not move, would have left the camera where it was.
  ExpectNear(CameraPosition(), {3, 8, -7});
}

TEST_F(MainCameraTest, MissingMergeAreaOrLeaderIsReportedAndNothingMoves) {
  BuildStage();
  camera->ChaseStart();
  {
    engine::LogRecorder log;
    camera->MergeAngle();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeStartArea"));
  }
  // The chase ends even though there is no view to swing to, so the camera stays put.
  EXPECT_EQ(camera->GetState(), MainCamera::State::Idle);
  Frames(40);
  ExpectNear(CameraPosition(), {0, 8, -10});

  // A new recorder, so the count below leaves out the error about the missing area.
  engine::LogRecorder log;
  engine::Destroy(Object("Player"));
  camera->ShootingChaseStart();
  // Long frames would let a wrong follow snap at once and show clearly in the position.
  Frames(5, 0.5);
  camera->ShootingAngle(0.1f);
  Frames(5);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);  // reported once, not every frame
  EXPECT_FLOAT_EQ(CameraPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(CameraPosition().y, 8.0f);
  EXPECT_FLOAT_EQ(CameraPosition().z, -10.0f);
}
