/*
 * Runs scene and prefab files from disk through the asset loader, the runtime and instantiation. A
 * test registers a scene name for a file, or a whole folder, then loads by name and inspects the
 * resulting objects and the error log. Files come from the packaged test data unless a test first
 * writes its own into a temporary override folder. Asynchronous loads finish only when the test
 * runs a frame or pumps the loader, so the checks before and after that step differ on purpose.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "SceneFixture.h"
#include "engine/asset/AssetLoader.h"
#include "engine/scene/Instantiate.h"

using scenetest::Gadget;
using scenetest::Journal;
using scenetest::Reader;
using scenetest::Receiver;
using ::testing::ElementsAre;

namespace {

namespace fs = std::filesystem;

// Scene files read through a real asset loader: the packaged folder is tests/data/scene, and an
// override folder made for the test can replace or add files.
class SceneFileLoadingTest : public SceneFixture {
 protected:
  // The base constructor has already installed the in-memory prefab source, so the switch to the
  // real loader has to happen here, after it.
  SceneFileLoadingTest() {
    loader.SetPackagedFolder(fs::path(SQUADSURGE_SOURCE_DIR) / "tests/data/scene");
    engine::SceneAssets::Use(loader, registry);
  }
  ~SceneFileLoadingTest() override {
    // The error code overload keeps a failed clean-up from throwing out of the destructor.
    std::error_code ignored;
    // An empty path means that no override folder was made, so there is nothing to delete.
    if (!overrides.empty()) fs::remove_all(overrides, ignored);
  }

  // Writes a file into the override folder (made on first use) and puts the folder in use.
  void Override(const std::string& key, const std::string& text) {
    // Folder creation and registration happen once; later calls only add files to the same folder.
    if (overrides.empty()) {
      // The random number keeps test processes running side by side from sharing a folder.
      overrides = fs::temp_directory_path() / ("squadsurge-scene-" + std::to_string(std::random_device()()));
      fs::create_directories(overrides);
      loader.AddOverrideFolder(overrides);
    }
    // Keys such as "Scenes/Lobby.scene" contain a folder, which must exist before the stream can
    // create the file.
    const fs::path file = overrides / key;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test loads it. Binary mode keeps line ends as given.
    std::ofstream(file, std::ios::binary) << text;
  }

  // The raw pointer outlives the local handle, so it is usable only while the runtime keeps the
  // scene.
  engine::Scene* Load(const std::string& name) {
    engine::SceneHandle scene = runtime.LoadSceneNow(name);
    return scene.Get();
  }

  // Searches the given scene, whereas the fixture's Find looks in the active one. Returns the
  // first root with exactly this name, or nullptr.
  static engine::SceneObject* RootOf(const engine::Scene& scene, const std::string& name) {
    for (const auto& root : scene.RootObjects()) {
      if (root->Name() == name) return root.get();
    }
    return nullptr;
  }

  engine::AssetLoader loader;
  // Stays empty until Override is first called; the destructor relies on that.
  fs::path overrides;
};

TEST_F(SceneFileLoadingTest, ASceneFileLoadsInALaterFrameWithTemplatesFromTheLoader) {
  engine::RegisterSceneFile(runtime, "Arena", "Scenes/Arena.scene");
  engine::SceneHandle arena = runtime.LoadSceneAsync("Arena");
  // The handle is valid at once, but the scene has no objects until the frame below builds it.
  ASSERT_TRUE(arena);
  EXPECT_TRUE(arena->RootObjects().empty());
  runtime.RunFrame(0.02);
  ASSERT_TRUE(arena->IsLoaded());
  EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
  ASSERT_EQ(arena->RootObjects().size(), 4u);

  engine::SceneObject* player = RootOf(*arena, "Player");
  ASSERT_NE(player, nullptr);
  const Gadget* gadget = player->GetComponent<Gadget>();
  EXPECT_EQ(gadget->receiver()->Label(), "camera");
  EXPECT_EQ(gadget->mood(), scenetest::Mood::Angry);
  engine::SceneObject* stage = RootOf(*arena, "Stage");
  ASSERT_NE(stage, nullptr);
  // The reference crosses from one root object to a descendant of another, so it can only be
  // resolved once both exist.
  EXPECT_EQ(gadget->target().Get(), stage->FindChild("Crate_1/Lid"));
  EXPECT_EQ(stage->FindChild("Crate_1")->GetComponent<Gadget>()->label(), "heavy");
  EXPECT_EQ(stage->FindChild("Crate_1")->GetTransform().LocalScale(), engine::Vec3(0.7f));
  EXPECT_EQ(stage->FindChild("Crate_0")->Tag(), "Block");
  // The template named by the field is the loader's cached asset.
  engine::AssetRequest<engine::Prefab> crate = loader.LoadNow<engine::Prefab>("Props/Crate.prefab");
  ASSERT_TRUE(crate.Result());
  EXPECT_EQ(gadget->spawn().prefab, crate.Result());
  // A template that names itself in a field loads without recursing.
  const Gadget* spawner = stage->FindChild("Spawner")->GetComponent<Gadget>();
  EXPECT_EQ(spawner->spawn().key, "Props/Spawner.prefab");
  EXPECT_EQ(spawner->waypoints()[0].Get(), stage->FindChild("Spawner/Pad"));

  // The data's events are live.
  auto* restart = RootOf(*arena, "Canvas")->FindChild("Restart")->GetComponent<scenetest::Button>();
  // Drops whatever was written during loading, so that the exact match below sees just the click.
  Journal().clear();
  restart->Click();
  EXPECT_THAT(Journal(), ElementsAre("Button.Hide"));
}

TEST_F(SceneFileLoadingTest, AFolderRegistersEverySceneFileAndOverridesWin) {
  Override("Scenes/Lobby.scene", SceneText(R"({"name": "Lobby", "components": [
    {"type": "Receiver", "fields": {"label": "override lobby"}}]})"));
  Override("Scenes/Extra.scene", SceneText(R"({"name": "Extra"})"));
  Override("Scenes/notes.txt", "not a scene");
  // The 4 are Arena, Lobby and Mistakes from the packaged folder plus Extra from the override.
  // Lobby exists in both and counts once; notes.txt has the wrong extension.
  EXPECT_EQ(engine::RegisterSceneFolder(runtime, "Scenes"), 4u);
  for (const char* name : {"Arena", "Extra", "Lobby", "Mistakes"})
    EXPECT_TRUE(runtime.IsSceneRegistered(name)) << name;
  EXPECT_FALSE(runtime.IsSceneRegistered("notes"));

  engine::Scene* lobby = Load("Lobby");
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(RootOf(*lobby, "Lobby"), nullptr);
  EXPECT_EQ(RootOf(*lobby, "Lobby")->GetComponent<Receiver>()->Label(), "override lobby");
  // A folder that leads out of the asset root registers nothing and is logged.
  EXPECT_EQ(engine::RegisterSceneFolder(runtime, "../outside"), 0u);
  EXPECT_TRUE(Logged({"../outside"}));
}

TEST_F(SceneFileLoadingTest, AFileWithMistakesReportsEachAndLoadsTheRest) {
  engine::RegisterSceneFile(runtime, "Mistakes", "Scenes/Mistakes.scene");
  engine::Scene* scene = Load("Mistakes");
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->IsLoaded());
  const std::string file = "Scenes/Mistakes.scene";
  EXPECT_TRUE(Logged({file, "\"Typo\"", "unknown key \"positon\""}));
  EXPECT_TRUE(Logged({file, "\"Typo\"", "unknown component type \"Gadgett\""}));
  EXPECT_TRUE(Logged({file, "\"Typo\"", "unknown field \"cuont\""}));
  EXPECT_TRUE(Logged({file, "\"Typo\"", "field \"count\"", "expected a whole number"}));
  EXPECT_TRUE(Logged({file, "\"Typo\"", "unknown enum name \"Furious\""}));
  EXPECT_TRUE(Logged({file, "\"Typo\"", "field \"tint\"", "0..1"}));
  EXPECT_TRUE(Logged({file, "\"Lost\"", "field \"peer\"", "unresolved reference \"Nowhere/Else\""}));
  EXPECT_TRUE(Logged({file, "\"Missing\"", "missing prefab \"Props/Missing.prefab\""}));
  // This error names the prefab file rather than the scene, because the repeated use sits inside
  // the template. The chain lists the same key at both ends.
  EXPECT_TRUE(Logged(
      {"Props/Loop.prefab", "\"Loop/Again\"", "prefab cycle: Props/Loop.prefab -> Props/Loop.prefab"}));
  EXPECT_NE(RootOf(*scene, "Typo")->GetComponent<Gadget>(), nullptr);
  EXPECT_EQ(RootOf(*scene, "Fine")->GetComponent<Receiver>()->Label(), "fine");
  // The cycle is cut at the inner object, so the outer "Loop" remains, while "Missing" has no
  // template to build from and leaves no root.
  EXPECT_NE(RootOf(*scene, "Loop"), nullptr);
  EXPECT_EQ(RootOf(*scene, "Missing"), nullptr);
}

TEST_F(SceneFileLoadingTest, AnUnusableOrMissingFileLeavesTheSceneEmpty) {
  // The text breaks off inside the "objects" list, so it cannot be parsed.
  Override("Scenes/Bad.scene", R"({"format": "squadsurge-scene", "version": 1, "objects": [)");
  engine::RegisterSceneFile(runtime, "Bad", "Scenes/Bad.scene");
  engine::RegisterSceneFile(runtime, "Ghost", "Scenes/Ghost.scene");
  engine::Scene* bad = Load("Bad");
  // Even a failed load yields a scene, only an empty one. Two errors are expected: one with the
  // cause and the file, one with the scene's name.
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->RootObjects().empty());
  EXPECT_TRUE(Logged({"Scenes/Bad.scene", "not valid JSON"}));
  EXPECT_TRUE(Logged({"the scene \"Bad\" could not be built"}));

  engine::Scene* ghost = Load("Ghost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->RootObjects().empty());
  EXPECT_TRUE(Logged({"scene \"Ghost\"", "cannot read \"Scenes/Ghost.scene\""}));
}

TEST_F(SceneFileLoadingTest, PrefabsLoadAsynchronouslyAsAssets) {
  engine::AssetRequest<engine::Prefab> request = loader.LoadAsync<engine::Prefab>("Props/Crate.prefab");
  // The request makes no progress visible until Pump is called; one call is enough here.
  EXPECT_FALSE(request.IsDone());
  loader.Pump();
  ASSERT_EQ(request.Status(), engine::AssetStatus::Succeeded) << request.Error();
  EXPECT_EQ(request.Result()->Key(), "Props/Crate.prefab");
  engine::SceneObject* crate = engine::Instantiate(*request.Result());
  ASSERT_NE(crate, nullptr);
  // The reference points to the copy's own "Lid", not to anything in the template.
  EXPECT_EQ(crate->GetComponent<Gadget>()->target().Get(), crate->FindChild("Lid"));
  // Awake already sees its peer, so references are filled in before it runs, and OnEnable follows.
  // The exact match also shows that loading the template alone wakes nothing.
  EXPECT_THAT(Journal(), ElementsAre("Reader.Awake Crate peer=Lid:lid other=Crate", "Reader.OnEnable Crate"));

  // A scene file is not a template.
  engine::AssetRequest<engine::Prefab> wrong = loader.LoadAsync<engine::Prefab>("Scenes/Lobby.scene");
  loader.Pump();
  // The file can be read, but its format tag is that of a scene, so the request fails with a
  // reason.
  EXPECT_EQ(wrong.Status(), engine::AssetStatus::Failed);
  EXPECT_THAT(wrong.Error(), ::testing::HasSubstr("expected \"squadsurge-prefab\""));
}

TEST_F(SceneFileLoadingTest, WithoutALoaderASceneFileCannotBeRead) {
  // Undoes the constructor's setup. The packaged file still exists, so the failure comes from the
  // missing loader alone.
  engine::SceneAssets::Reset();
  engine::RegisterSceneFile(runtime, "Arena", "Scenes/Arena.scene");
  engine::Scene* arena = Load("Arena");
  ASSERT_NE(arena, nullptr);
  EXPECT_TRUE(arena->RootObjects().empty());
  EXPECT_TRUE(Logged({"scene \"Arena\"", "no asset loader"}));
}

}  // namespace
