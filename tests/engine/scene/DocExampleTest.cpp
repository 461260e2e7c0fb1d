/*
 * Takes the JSON blocks out of a Markdown page and loads them as a scene with its prefab. Small
 * component types are registered under the names the blocks use, and the registry and a prefab
 * lookup are installed in SceneAssets before the build, which reads both from there. Afterwards
 * the test checks loaded values, references between objects and an event that calls methods on two
 * other components.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "SceneFixture.h"

// The complete example of docs/scene-format.md must load without a single error, with stand-ins
// for the game types it names, so the page cannot drift from what the loader reads.

namespace {

enum class PlayerState { Idle, Run };

struct MainCamera : engine::Component {
  float followSpeed = 0.0f;
};
struct Player : engine::Component {
  float moveSpeed = 0.0f;
  // Starts as Run because the page sets Idle; with Idle as the default, the check could pass
  // without the field being read.
  PlayerState state = PlayerState::Run;
  engine::Color bodyColor;
  engine::Ref<MainCamera> camera;
  engine::PrefabRef bulletPrefab;
  std::vector<int> lanes;
};
struct IdleFriend : engine::Component {
  float joinRadius = 0.0f;
  engine::Ref<engine::SceneObject> model;
};
struct DocButton : engine::Component {
  engine::Event<> onClick;
};
struct MainGameSceneController : engine::Component {
  // Counts calls, so the test can tell that the button's event arrived exactly once.
  int restarts = 0;
  void OnRestart() { ++restarts; }
};
struct SePlayer : engine::Component {
  std::vector<std::string> played;
  void Play(std::string clip) { played.push_back(clip); }
};

void RegisterDocTypes(engine::ComponentRegistry& registry) {
  registry.Enum<PlayerState>("PlayerState", {{"Idle", PlayerState::Idle}, {"Run", PlayerState::Run}});
  registry.Register<MainCamera>("MainCamera").Field("followSpeed", &MainCamera::followSpeed);
  // Names in the data need not match the C++ members: "_Camera" fills the member camera.
  registry.Register<Player>("Player")
      .Field("moveSpeed", &Player::moveSpeed)
      .Field("state", &Player::state)
      .Field("bodyColor", &Player::bodyColor)
      .Field("_Camera", &Player::camera)
      .Field("bulletPrefab", &Player::bulletPrefab)
      .Field("lanes", &Player::lanes);
  registry.Register<IdleFriend>("IdleFriend")
      .Field("joinRadius", &IdleFriend::joinRadius)
      .Field("model", &IdleFriend::model);
  registry.Register<DocButton>("Button").Field("onClick", &DocButton::onClick);
  // This type and SePlayer expose only methods, which is what an event in the data needs to call
  // them.
  registry.Register<MainGameSceneController>("MainGameSceneController")
      .Method("OnRestart", &MainGameSceneController::OnRestart);
  registry.Register<SePlayer>("SePlayer").Method("Play", &SePlayer::Play);
}

// The ```json blocks of the page that are whole files.
std::vector<std::string> FileBlocks(const std::string& page) {
  std::vector<std::string> blocks;
  std::size_t at = 0;
  while ((at = page.find("```json\n", at)) != std::string::npos) {
    // 8 is the length of the opening fence: three backticks, "json" and the line break.
    const std::size_t start = at + 8;
    const std::size_t end = page.find("```", start);
    // A fence that is never closed ends the search, and its text is not returned.
    if (end == std::string::npos) break;
    std::string block = page.substr(start, end - start);
    // Short fragments on the page lack a "format" key and cannot be loaded on their own, so they
    // are left out.
    if (block.find("\"format\"") != std::string::npos) blocks.push_back(std::move(block));
    // Steps over the three closing backticks so that the next search starts after this block.
    at = end + 3;
  }
  return blocks;
}

class DocExampleTest : public SceneFixture {};

TEST_F(DocExampleTest, TheCompleteExampleLoadsWithoutErrors) {
  // The path is built from the source directory, so the test does not depend on where it is
  // started.
  std::ifstream file(std::string(SQUADSURGE_SOURCE_DIR) + "/docs/scene-format.md");
  ASSERT_TRUE(file) << "docs/scene-format.md is missing";
  std::stringstream page;
  page << file.rdbuf();
  const std::vector<std::string> blocks = FileBlocks(page.str());
  // The order on the page matters too: block 0 is used as the scene and block 1 as the prefab.
  ASSERT_EQ(blocks.size(), 2u) << "the example is a scene file and a prefab file";

  // A separate registry is needed because the fixture's own already has a "Button", and a second
  // type under that name would be refused.
  engine::ComponentRegistry docRegistry;
  RegisterDocTypes(docRegistry);
  engine::SceneAssets::SetRegistry(docRegistry);
  std::map<std::string, std::shared_ptr<const engine::Prefab>> templates;
  std::string error;
  templates["Friend/IdleFriend.prefab"] =
      engine::Prefab::Parse(blocks[1], "Friend/IdleFriend.prefab", docRegistry, error);
  ASSERT_TRUE(templates["Friend/IdleFriend.prefab"]) << error;
  // The scene refers to this prefab, but the page does not spell it out, so a minimal one takes
  // its place.
  templates["Item/Bullet.prefab"] =
      engine::Prefab::Parse(PrefabText(R"({"name": "Bullet"})"), "Item/Bullet.prefab", docRegistry, error);
  // Captures the map by reference, so this lookup is valid only while the test body runs. An
  // unknown key gives null and puts the reason in why.
  engine::SceneAssets::SetPrefabSource([&](const std::string& key, std::string& why) {
    auto found = templates.find(key);
    if (found == templates.end()) why = "not in the example";
    return found == templates.end() ? nullptr : found->second;
  });

  ASSERT_TRUE(Build(blocks[0], "Scenes/Range.scene"));
  EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
  Player* player = FindComponent<Player>("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->state, PlayerState::Idle);
  // The reference written in the data must resolve to the very component in the built scene.
  EXPECT_EQ(player->camera.Get(), FindComponent<MainCamera>("Main Camera"));
  EXPECT_TRUE(player->bulletPrefab.IsSet());
  EXPECT_EQ(FindComponent<IdleFriend>("Stage/Friend_1")->joinRadius, 3.0f);
  EXPECT_EQ(FindComponent<IdleFriend>("Stage/Friend_1")->model.Get(), Find("Stage/Friend_1/Model"));
  // One click must reach both listeners: the counter on Canvas goes to 1, and the sound player
  // receives the argument "tap" stored in the data.
  FindComponent<DocButton>("Canvas/Restart")->onClick.Invoke();
  EXPECT_EQ(FindComponent<MainGameSceneController>("Canvas")->restarts, 1);
  EXPECT_THAT(FindComponent<SePlayer>("Canvas/Sound")->played, ::testing::ElementsAre("tap"));
}

}  // namespace
