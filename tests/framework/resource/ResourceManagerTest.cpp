/*
 * Loads text files through a resource manager and checks its handles, entries and log lines before
 * and after the frame in which a load completes. Load returns a handle at once, but the asset
 * behind it stays null until a frame has run. Entries can be looked up by handle or by path, and
 * one path may have more than one entry.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/asset/AssetLoader.h"
#include "engine/asset/TextAsset.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "framework/resource/ResourceManager.h"

namespace {

using Texts = Orvane::ResourceManager<engine::TextAsset>;

class ResourceManagerTest : public ::testing::Test {
 protected:
  ResourceManagerTest() {
    // The test name keeps the folders of different tests apart, so tests running at the same time
    // do not delete each other's files.
    folder = std::filesystem::temp_directory_path() /
             ("squadsurge-resource-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a load asks for it.
    std::ofstream(folder / "hello.txt") << "hello";
    runtime.Assets().AddOverrideFolder(folder);
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
    manager = engine::CreateObject("Resources").AddComponent<Texts>();
  }
  ~ResourceManagerTest() override { std::filesystem::remove_all(folder); }
  void Frame() { runtime.RunFrame(0.02); }

  std::filesystem::path folder;
  engine::Runtime runtime;
  Texts* manager = nullptr;
};

TEST_F(ResourceManagerTest, LoadArrivesLaterAndLogs) {
  engine::LogRecorder recorder;
  EXPECT_FALSE(manager->IsLoadingAny());
  auto handle = manager->Load("hello.txt");
  ASSERT_NE(manager->GetResource(handle), nullptr);
  EXPECT_EQ(manager->GetResource(handle)->Rsc(), nullptr);
  EXPECT_TRUE(manager->IsLoadingAny());
  Frame();
  EXPECT_FALSE(manager->IsLoadingAny());
  ASSERT_NE(manager->GetResource(handle)->Rsc(), nullptr);
  EXPECT_EQ(manager->GetResource(handle)->Rsc()->text, "hello");
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Info),
              ::testing::ElementsAre("[ResourceManager] LoadResource:hello.txt", "[ResourceManager] LoadSuccess:hello.txt"));
}

TEST_F(ResourceManagerTest, SearchReusesOrLoadsOnlyWhenAsked) {
  engine::LogRecorder recorder;
  EXPECT_EQ(manager->Search("hello.txt", false), nullptr);
  EXPECT_EQ(recorder.Count(), 0u);
  auto first = manager->Search("hello.txt", true);
  auto second = manager->Search("hello.txt", true);
  EXPECT_EQ(first, second);
  // Both searches ran before a frame did, so the second found an entry that was still loading; one
  // info line means one load.
  EXPECT_EQ(recorder.Texts(engine::LogLevel::Info).size(), 1u);
  auto other = manager->Load("hello.txt");
  EXPECT_NE(other, first) << "Load never reuses an entry";
  EXPECT_TRUE(manager->IsExist("hello.txt"));
}

TEST_F(ResourceManagerTest, RemovedBeforeCompletionWarns) {
  auto handle = manager->Load("hello.txt");
  manager->Remove(handle);
  engine::LogRecorder recorder;
  // The load still completes after its entry is gone; the late result is reported and must not
  // bring the entry back.
  Frame();
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Warning),
              ::testing::ElementsAre("[ResourceManager] 対象リソースが既に削除されています:hello.txt"));
  EXPECT_FALSE(manager->IsExist(handle));
}

TEST_F(ResourceManagerTest, FailedLoadRemovesItsEntry) {
  auto handle = manager->Load("missing.txt");
  engine::LogRecorder recorder;
  Frame();
  EXPECT_TRUE(recorder.Contains(engine::LogLevel::Info, "[ResourceManager] LoadFailed:missing.txt"));
  EXPECT_FALSE(manager->IsExist(handle));
  EXPECT_FALSE(manager->IsExist("missing.txt"));
  // The handle outlives its entry and stops reporting a load, so a caller polling it does not wait
  // forever.
  EXPECT_FALSE(handle->IsLoading());
  EXPECT_FALSE(manager->IsLoadingAny());
}

}  // namespace
