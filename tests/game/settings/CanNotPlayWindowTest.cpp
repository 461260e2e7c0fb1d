// The dead end of the consent flow: shown by activation, and its OK neither closes it nor leads
// anywhere.
#include <gmock/gmock.h>

#include "engine/core/CoreFixture.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRegistration.h"
#include "game/consent/CanNotPlayWindow.h"
#include "game/ui/SettingComponents.h"
#include "game/ui/WindowComponents.h"

namespace {

// The window object starts inactive, so each test decides how it gets shown. References are full
// paths from the root, so renaming an object means changing them too.
constexpr const char* kScene = R"({"format": "squadsurge-scene", "version": 1, "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "CanNotPlay", "active": false, "components": [
       {"type": "CanvasGroup"},
       {"type": "CanNotPlayWindow", "fields": {
          "_WinCanvasGroup": {"ref": "Canvas/CanNotPlay", "component": "CanvasGroup"},
          "_OKButton": {"ref": "Canvas/CanNotPlay/OK", "component": "Button"},
          "_OpenTime": 0.04, "_CloseTime": 0.04}}],
     "children": [{"name": "OK", "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]})";

class CanNotPlayWindowTest : public CoreFixture {
 protected:
  // The component types must be registered before Build, which creates the scene's components from
  // their type names.
  CanNotPlayWindowTest() {
    engine::RegisterUiComponents(registry);
    RegisterWindowComponents(registry);
    RegisterSettingComponents(registry);
    engine::SceneAssets::SetRegistry(registry);
  }
  // A destructor's body runs before the members are destroyed, so the reset happens while the
  // registry still exists.
  ~CanNotPlayWindowTest() override { engine::SceneAssets::Reset(); }

  // Returns null if the window is not found and leaves the button in ok, so callers check both
  // before going on.
  CanNotPlayWindow* Build() {
    engine::LogRecorder lines;
    EXPECT_TRUE(engine::BuildSceneFromText(kScene, "CanNotPlay.scene"));
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(lines.Texts(engine::LogLevel::Error).empty()) << lines.Texts(engine::LogLevel::Error).front();
    engine::SceneObject* object = engine::UiAutomation::FindByPath("Canvas/CanNotPlay");
    ok = object ? object->FindChild("OK")->GetComponent<engine::Button>() : nullptr;
    return object ? object->GetComponent<CanNotPlayWindow>() : nullptr;
  }

  engine::ComponentRegistry registry;
  engine::Button* ok = nullptr;
};

}  // namespace

TEST_F(CanNotPlayWindowTest, OnceShownOkNeitherClosesItNorLeadsAnywhere) {
  CanNotPlayWindow* window = Build();
  ASSERT_TRUE(window && ok);
  int oks = 0;
  window->OnOKListener.Add([&oks](Window*) { ++oks; });
  window->Owner().SetActive(true);  // as the consent flow shows it
  engine::LogRecorder lines;
  ok->Click();
  ok->Click();
  // Ten frames give a close started by mistake time to show its effect.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(oks, 2) << "owners still hear OK";
  EXPECT_TRUE(window->Owner().ActiveSelf());
  EXPECT_FALSE(window->IsClose());
  EXPECT_FALSE(window->IsDoingChange());
  EXPECT_EQ(runtime.AppTasks().RunningCount(), 0u) << "no close was started";
  EXPECT_EQ(lines.Count(), 0u);
}

TEST_F(CanNotPlayWindowTest, OpenedLikeAnyWindowItStillStaysOnOk) {
  CanNotPlayWindow* window = Build();
  ASSERT_TRUE(window && ok);
  window->Open(false);
  // Waits at most five frames for the opening, so a window that never finishes fails the next
  // check instead of hanging the test.
  for (int i = 0; i < 5 && window->IsDoingChange(); ++i) Frame();
  ASSERT_FALSE(window->IsDoingChange());
  ok->Click();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(window->Owner().ActiveSelf());
  EXPECT_FALSE(window->IsClose());
  // Auto-close is off for Cancel as well.
  window->Cancel();
  EXPECT_FALSE(window->IsClose());
}
