/*
 * Checks that a MainGameDebugWindow takes its object out of the scene as soon as that object is
 * active, and that Reset fills in the controller reference. The objects are built straight from
 * text, without a scene change, so the result can be looked at before a frame has run.
 */
#include <gtest/gtest.h>

#include "MainGameFixture.h"
#include "game/debug/MainGameDebugWindow.h"

namespace {

class MainGameDebugWindowTest : public MainGameFixture {
 protected:
  // An ASSERT that fails here leaves only this function, so the calling test would still go on to
  // its own checks.
  void Build(const std::string& objects) {
    engine::LogRecorder log;
    const std::string text = R"({"format": "squadsurge-scene", "version": 1, "objects": [)" + objects + "]}";
    ASSERT_TRUE(engine::BuildSceneFromText(text, "Debug.scene"));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
  }
};

}  // namespace

TEST_F(MainGameDebugWindowTest, RemovesItsObjectAtCreationAndAnInactiveOneAtFirstActivation) {
  Build(R"(
    {"name": "Controller", "components": [{"type": "MainGameSceneController"}]},
    {"name": "Debug", "components": [{"type": "MainGameDebugWindow", "fields": {"_SceneController": {"ref": "Controller"}}}],
     "children": [{"name": "Panel"}]},
    {"name": "LaterDebug", "active": false,
     "components": [{"type": "MainGameDebugWindow", "fields": {"_SceneController": {"ref": "Controller"}}}]})");
  EXPECT_EQ(Find("Debug"), nullptr) << "gone with its children as soon as it was created";
  engine::SceneObject* later = Find("LaterDebug");
  ASSERT_NE(later, nullptr) << "an inactive window has not been created yet";
  MainGameDebugWindow* window = later->GetComponent<MainGameDebugWindow>();
  ASSERT_NE(window, nullptr);
  // The reference is already resolved while the object is inactive; only the removal waits for
  // activation.
  EXPECT_EQ(window->SceneController(), Find("Controller")->GetComponent<MainGameSceneController>());
  later->SetActive(true);
  // No frame has run since SetActive, so the object is gone by the time that call returns.
  EXPECT_EQ(Find("LaterDebug"), nullptr);
  Frames(2);
  EXPECT_NE(Find("Controller"), nullptr) << "the controller it pointed at stays";
}

TEST_F(MainGameDebugWindowTest, ResetPointsAtTheLoadedController) {
  Build(R"(
    {"name": "Controller", "components": [{"type": "MainGameSceneController"}]},
    {"name": "Held", "active": false, "components": [{"type": "MainGameDebugWindow"}]})");
  // Held is kept inactive because an active window would already have removed itself.
  MainGameDebugWindow* window = Find("Held")->GetComponent<MainGameDebugWindow>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->SceneController(), nullptr);
  window->Reset();
  EXPECT_EQ(window->SceneController(), Find("Controller")->GetComponent<MainGameSceneController>());
}
