/*
 * Drives StageManager through its public calls and checks what a stage build leaves behind: the
 * flags, the stage row, the logged lines and the placed map. The fixture loads the stage table and
 * creates the manager but leaves Initialize to the tests, so the state before it can be tested
 * too. BuildStage answers at once whether the build was accepted, while the map appears after
 * later frames. Tests therefore assert the answer first, then step frames with RunUntilBuilt, then
 * look at the map.
 */
#include <gmock/gmock.h>

#include "MainGameFixture.h"
#include "engine/core/Math.h"
#include "game/maingame/StageManager.h"
#include "game/maingame/StageStats.h"

namespace {

using engine::LogLevel;
using engine::LogRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compared as whole lines, so a change to the manager's wording has to be made here as well.
constexpr const char* kNotInitialized =
    "[StageManager] 未初期化の状態でBuildStageされました。Initializeを呼んでください。";
constexpr const char* kWhileLoading = "[StageManager] ロード中にBuildStageが呼び出されました。";

// Stage table of tests/data/maingame: stage 0 → map 0, stage 1 → map 12 (and a later row for
// stage 1 → map 0 that must never be picked), stage 2 → map 99, which has no template.
class StageManagerTest : public MainGameFixture {
 protected:
  // The parent is both moved and turned, so mixing up local and world placement gives different
  // numbers. The manager is created but not initialised here.
  StageManagerTest() {
    LoadStageTable();
    parent = &engine::CreateObject("StageParent");
    parent->GetTransform().SetLocalPosition({10.0f, 0.0f, -5.0f});
    parent->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    stages = StageManager::CreateInstance();
  }

  // Runs frames until the build has ended (bounded); whether it did.
  bool RunUntilBuilt() {
    // A manager that is not loading runs no frame and gives true, also after a refused build. That
    // is why callers assert BuildStage's own answer first.
    for (int i = 0; i < 60 && stages->IsLoading(); ++i) Frame();
    return !stages->IsLoading();
  }

  engine::SceneObject* parent = nullptr;
  StageManager* stages = nullptr;
};

// Failures are reported from inside this helper, so `what` tells which vector of the test was
// wrong.
void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

TEST_F(StageManagerTest, BuildBeforeInitializeIsRefusedAndChangesNothing) {
  LogRecorder log;
  EXPECT_FALSE(stages->BuildStage(0));
  EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre(kNotInitialized));
  EXPECT_FALSE(stages->IsInitialized());
  EXPECT_FALSE(stages->IsLoading());
  EXPECT_FALSE(stages->IsBuild());
  EXPECT_FALSE(stages->StageDataInfo().has_value()) << "the table is not even looked at";
  // Gives a load begun by mistake some frames to show itself as a map or an Info line.
  Frames(3);
  EXPECT_EQ(stages->MapObj(), nullptr);
  EXPECT_THAT(log.Texts(LogLevel::Info), IsEmpty()) << "no load was begun";
}

TEST_F(StageManagerTest, AcceptedBuildIsLoadingOnReturnAndPlacesTheMapUnderTheParent) {
  EXPECT_TRUE(stages->Initialize(parent));
  EXPECT_TRUE(stages->IsInitialized());
  // Non-default values, so that the reset by the accepted build can be seen.
  StageStats::Current().membersCollected = 4;
  StageStats::Current().goalReached = true;

  LogRecorder log;
  ASSERT_TRUE(stages->BuildStage(0));
  EXPECT_TRUE(stages->IsLoading()) << "the flow ran up to its first wait inside BuildStage";
  EXPECT_FALSE(stages->IsBuild());
  EXPECT_EQ(stages->StageId(), 0);
  EXPECT_EQ(stages->MapId(), 0);
  EXPECT_EQ(StageStats::Current().membersCollected, 0) << "an accepted build starts a new count";
  EXPECT_FALSE(StageStats::Current().goalReached);
  EXPECT_THAT(log.Texts(LogLevel::Info), ElementsAre("[StageManager]:LoadAssetAsync Begin:Map/Map_0.prefab"));

  ASSERT_TRUE(RunUntilBuilt());
  EXPECT_TRUE(stages->IsBuild());
  // The same recorder is still running, so the Begin line from before the frames is listed again
  // ahead of IsDone.
  EXPECT_THAT(log.Texts(LogLevel::Info),
              ElementsAre("[StageManager]:LoadAssetAsync Begin:Map/Map_0.prefab",
                          "[StageManager]:LoadAssetAsync IsDone:Map/Map_0.prefab"));
  EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());

  engine::SceneObject* map = stages->MapObj();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Name(), "Map_0");
  EXPECT_EQ(map->Parent(), parent);
  ASSERT_NE(map->FindChild("MergeStartArea"), nullptr) << "the whole template is copied";
  // The template's own local placement, under a parent that is moved and turned round.
  ExpectNear(map->GetTransform().LocalPosition(), {1.0f, 2.0f, 3.0f}, "local position");
  ExpectNear(map->GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f}, "local scale");
  // Compares the angle between the rotations, not their components, because a quaternion and its
  // negative describe the same rotation.
  EXPECT_NEAR(engine::AngleBetween(map->GetTransform().LocalRotation(), engine::QuatFromEuler({0, 90, 0})),
              0.0f, 1e-2f);
  // The parent's half turn about y makes (1, 2, 3) into (-1, 2, -3); adding its position (10, 0,
  // -5) gives (9, 2, -8). The parent's scale is left alone.
  ExpectNear(map->GetTransform().Position(), {9.0f, 2.0f, -8.0f}, "world position");
}

TEST_F(StageManagerTest, MapIdTwelveIsLoadedFromItsOwnKey) {
  stages->Initialize(parent);
  LogRecorder log;
  ASSERT_TRUE(stages->BuildStage(1));
  EXPECT_EQ(stages->StageId(), 1);
  EXPECT_EQ(stages->MapId(), 12) << "the first row for stage 1 wins";
  ASSERT_TRUE(RunUntilBuilt());
  EXPECT_THAT(log.Texts(LogLevel::Info),
              ElementsAre("[StageManager]:LoadAssetAsync Begin:Map/Map_12.prefab",
                          "[StageManager]:LoadAssetAsync IsDone:Map/Map_12.prefab"));
  ASSERT_NE(stages->MapObj(), nullptr);
  EXPECT_EQ(stages->MapObj()->Name(), "Map_12");
}

TEST_F(StageManagerTest, FailedMapLoadLogsCompletionAndErrorAndStillEndsTheBuild) {
  stages->Initialize(parent);
  LogRecorder log;
  ASSERT_TRUE(stages->BuildStage(2));
  ASSERT_TRUE(RunUntilBuilt());
  // IsBuild means that the build has ended, not that a map exists; after a failed load MapObj has
  // to be checked separately.
  EXPECT_TRUE(stages->IsBuild());
  EXPECT_EQ(stages->MapObj(), nullptr);
  EXPECT_TRUE(parent->Children().empty());
  EXPECT_THAT(log.Texts(LogLevel::Info),
              ElementsAre("[StageManager]:LoadAssetAsync Begin:Map/Map_99.prefab",
                          "[StageManager]:LoadAssetAsync IsDone:Map/Map_99.prefab"));
  // Contains, unlike ElementsAre above, leaves room for other error lines about the same failed
  // load.
  EXPECT_THAT(log.Texts(LogLevel::Error),
              ::testing::Contains("[StageManager] MapPrefabロードに失敗しました:Map/Map_99.prefab"));

  // A later build is accepted again; a failed one leaves the earlier map as it was.
  ASSERT_TRUE(stages->BuildStage(0));
  ASSERT_TRUE(RunUntilBuilt());
  engine::SceneObject* first = stages->MapObj();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(stages->BuildStage(2));
  ASSERT_TRUE(RunUntilBuilt());
  // Comparing pointers shows that the very same object was kept, not an equal one placed anew.
  EXPECT_EQ(stages->MapObj(), first);
}

TEST_F(StageManagerTest, BuildWhileLoadingIsRefusedAndTheRunningBuildGoesOn) {
  stages->Initialize(parent);
  ASSERT_TRUE(stages->BuildStage(0));
  LogRecorder log;
  EXPECT_FALSE(stages->BuildStage(1));
  EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre(kWhileLoading));
  // Stage 1 would have given map 12, so 0 shows that the row of the running build was kept.
  EXPECT_EQ(stages->MapId(), 0) << "the refused call does not touch the row";
  ASSERT_TRUE(RunUntilBuilt());
  ASSERT_NE(stages->MapObj(), nullptr);
  EXPECT_EQ(stages->MapObj()->Name(), "Map_0");
  EXPECT_EQ(parent->Children().size(), 1u) << "only one map was placed";
}

TEST_F(StageManagerTest, UnknownStageIdIsRefusedWithItsIdAndClearsTheRow) {
  stages->Initialize(parent);
  // A successful build first fills the row; without it the clearing checked below would prove
  // nothing.
  ASSERT_TRUE(stages->BuildStage(0));
  ASSERT_TRUE(RunUntilBuilt());
  ASSERT_TRUE(stages->StageDataInfo().has_value());

  // -1 is also what StageId returns when there is no row, so it must not pass for a real stage.
  for (const int id : {42, -1}) {
    LogRecorder log;
    EXPECT_FALSE(stages->BuildStage(id));
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                ElementsAre("[StageManager] 存在しないステージIDで構築しようとしています。StageId:" +
                            std::to_string(id)));
    EXPECT_FALSE(stages->StageDataInfo().has_value()) << id;
    EXPECT_FALSE(stages->IsLoading()) << "a caller waiting on IsLoading goes on at once";
    EXPECT_EQ(stages->StageId(), -1);
    EXPECT_EQ(stages->MapId(), -1);
  }
}

TEST_F(StageManagerTest, WithoutAStageTableEveryIdIsUnknown) {
  // Drops the table that the fixture's constructor loaded; with it, stage 0 would be accepted.
  GameDataUtility::ReleaseInstances();
  stages->Initialize(parent);
  LogRecorder log;
  EXPECT_FALSE(stages->BuildStage(0));
  EXPECT_THAT(log.Texts(LogLevel::Warning),
              ElementsAre("[StageManager] 存在しないステージIDで構築しようとしています。StageId:0"));
  EXPECT_FALSE(stages->IsLoading());
}

TEST_F(StageManagerTest, DestroyedMidBuildStopsWithoutPlacingAMap) {
  stages->Initialize(parent);
  ASSERT_TRUE(stages->BuildStage(0));
  // `stages` must not be used from here on, so the next check goes through the static HasInstance.
  engine::Destroy(stages->Owner());
  EXPECT_FALSE(StageManager::HasInstance()) << "the recorded instance goes with its object";
  Frames(5);
  EXPECT_TRUE(parent->Children().empty());
}

TEST_F(StageManagerTest, UnsetParentPlacesTheMapAtTheSceneRoot) {
  stages->Initialize(nullptr);
  ASSERT_TRUE(stages->BuildStage(0));
  ASSERT_TRUE(RunUntilBuilt());
  ASSERT_NE(stages->MapObj(), nullptr);
  EXPECT_EQ(stages->MapObj()->Parent(), nullptr);
  EXPECT_EQ(stages->MapObj()->GetScene(), runtime.ActiveScene());
  // With no parent, the template's local position is also the world position, unlike the (9, 2,
  // -8) under the turned parent.
  ExpectNear(stages->MapObj()->GetTransform().Position(), {1.0f, 2.0f, 3.0f}, "root position");
}
