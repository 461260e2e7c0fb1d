// The window base: the order of hooks and listeners, the fades on the application-wide runner,
// immediate changes, and requests that meet a change in progress.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CoreFixture.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRegistration.h"
#include "game/ui/Window.h"
#include "game/ui/WindowComponents.h"

using ::testing::ElementsAre;
using Events = std::vector<std::string>;

namespace {

// A window that records its hooks as "hook.<name>"; it can turn auto-close off in OnAwake, as the
// consent windows do.
class RecordingWindow : public Window {
 public:
  // The log is kept by address, so it has to outlive the window.
  RecordingWindow(testsupport::EventLog& log, bool autoCloseOffInAwake)
      : m_log(&log), m_autoCloseOffInAwake(autoCloseOffInAwake) {}

  // Sets by hand the fields that kWindowScene further down sets by name. Null buttons are
  // accepted, as the test of a window without buttons shows.
  void Wire(engine::CanvasGroup* group, engine::Button* ok, engine::Button* cancel, float openTime,
            float closeTime) {
    _WinCanvasGroup = group;
    _OKButton = ok;
    _CancelButton = cancel;
    _OpenTime = openTime;
    _CloseTime = closeTime;
  }

 protected:
  // Auto-close is turned off here rather than before Open because the creation switches it back
  // on: the first test calls SetAutoClose(false) ahead of its first open, and OK still closes that
  // window afterwards.
  void OnAwake() override {
    m_log->Add("hook.OnAwake");
    if (m_autoCloseOffInAwake) SetAutoClose(false);
  }
  void OnPreOpen() override { m_log->Add("hook.OnPreOpen"); }
  void OnPreClose() override { m_log->Add("hook.OnPreClose"); }
  void OnOpen() override { m_log->Add("hook.OnOpen"); }
  void OnClose() override { m_log->Add("hook.OnClose"); }
  // The base call is what closes the window when auto-close is on. Recording comes first, so
  // "hook.OnOK" stands before the "hook.OnPreClose" that the close adds.
  void OnOK() override {
    m_log->Add("hook.OnOK");
    Window::OnOK();
  }
  void OnCancel() override {
    m_log->Add("hook.OnCancel");
    Window::OnCancel();
  }

 private:
  testsupport::EventLog* m_log;
  bool m_autoCloseOffInAwake;
};

constexpr float kOpenTime = 0.1f;   // five 0.02 s frames
constexpr float kCloseTime = 0.2f;  // ten frames

class WindowTest : public CoreFixture {
 protected:
  // A window placed inactive, as layouts place them, with OK and Cancel buttons as children and
  // every listener recording as "listener.<name>".
  RecordingWindow& MakeWindow(bool autoCloseOffInAwake = false, bool withButtons = true) {
    engine::SceneObject& object = Make("Window");
    // This has to come before the window is added. On an inactive object the creation waits, so
    // OnAwake runs inside the first Open, when Wire has set the fields and the listeners are in
    // place.
    object.SetActive(false);
    group = object.AddComponent<engine::CanvasGroup>();
    // Without buttons, okButton and cancelButton keep what they held before, which is null in a
    // fresh fixture.
    if (withButtons) {
      okButton = Make("OK", &object).AddComponent<engine::Button>();
      cancelButton = Make("Cancel", &object).AddComponent<engine::Button>();
    }
    RecordingWindow& window = *object.AddComponent<RecordingWindow>(log, autoCloseOffInAwake);
    window.Wire(group, okButton, cancelButton, kOpenTime, kCloseTime);
    window.OnPreOpenListener.Add([this](Window* w) { Record("PreOpen", w); });
    window.OnPreCloseListener.Add([this](Window* w) { Record("PreClose", w); });
    window.OnOpenListener.Add([this](Window* w) { Record("Open", w); });
    window.OnCloseListener.Add([this](Window* w) {
      Record("Close", w);
      // The object is deactivated after the listeners, so they still see it active.
      log.Add(w->Owner().ActiveSelf() ? "still active" : "already inactive");
    });
    window.OnOKListener.Add([this](Window* w) { Record("OK", w); });
    window.OnCancelListener.Add([this](Window* w) { Record("Cancel", w); });
    m_window = &window;
    return window;
  }

  // An event raised with another window than the one made last gets a suffix, so the exact
  // comparisons of the log fail on it and one test can search the whole log for it.
  void Record(const char* what, Window* w) {
    log.Add(std::string("listener.") + what + (w == m_window ? "" : " (wrong window)"));
  }

  // Runs frames until the change ends; false when it does not end within `limit` frames.
  bool FinishChange(Window& window, int limit = 30) {
    // The state is tested before each frame, so a window with no change under way runs no frame
    // and gives true at once. The default limit is 30 * 0.02 = 0.6 s, three times kCloseTime.
    for (int i = 0; i < limit && window.IsDoingChange(); ++i) Frame();
    return !window.IsDoingChange();
  }

  RecordingWindow& OpenedWindow(bool autoCloseOffInAwake = false) {
    RecordingWindow& window = MakeWindow(autoCloseOffInAwake);
    window.Open(false);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so does not
    // compile in a function that returns a reference.
    EXPECT_TRUE(FinishChange(window));
    // Drops the events of the opening, so that a test sees just what it causes itself.
    log.Clear();
    return window;
  }

  // These three belong to the window made last: every MakeWindow call replaces the group, so a
  // loop over cases must read it after making its own window.
  engine::CanvasGroup* group = nullptr;
  engine::Button* okButton = nullptr;
  engine::Button* cancelButton = nullptr;

 private:
  // Serves only for the address comparison in Record; it is never dereferenced.
  Window* m_window = nullptr;
};

}  // namespace

TEST_F(WindowTest, FirstOpenCreatesTheWindowInItsFirstFadeStepThenFadesInLinearly) {
  RecordingWindow& window = MakeWindow();
  window.SetAutoClose(false);  // undone by the creation that the first open runs
  window.Open(false);

  // Hook before listener; the creation runs inside Open, after both.
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreOpen", "listener.PreOpen", "hook.OnAwake"));
  EXPECT_TRUE(window.Owner().ActiveSelf());
  // Open runs the first step of the fade itself, so the window is transparent before any frame has
  // passed.
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_TRUE(window.IsDoingChange());
  // Creation put the state back to None.
  EXPECT_FALSE(window.IsOpen());
  EXPECT_FALSE(window.IsClose());
  // The fade runs on the application-wide runner, not on the window's own object.
  EXPECT_EQ(runtime.AppTasks().RunningCount(), 1u);

  // One frame is 0.02 s of the 0.1 s fade, so alpha rises by 0.2 a frame.
  Frame();
  EXPECT_NEAR(group->alpha, 0.2f, 1e-4f);
  Frame();
  EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
  EXPECT_TRUE(window.IsDoingChange());
  // Still the same three events: the hook and the listener for the end of the opening wait for the
  // last step.
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreOpen", "listener.PreOpen", "hook.OnAwake"));

  ASSERT_TRUE(FinishChange(window));
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreOpen", "listener.PreOpen", "hook.OnAwake", "hook.OnOpen",
                                      "listener.Open"));
  EXPECT_EQ(runtime.AppTasks().RunningCount(), 0u);

  // Auto-close is back on: OK closes.
  log.Clear();
  window.OK();
  // The list stops at PreClose because closing has only started its fade; OnClose would follow
  // some frames later.
  EXPECT_THAT(log.events, ElementsAre("listener.OK", "hook.OnOK", "hook.OnPreClose", "listener.PreClose"));
  // The state changes when the close begins, not when its fade ends.
  EXPECT_TRUE(window.IsClose());
}

TEST_F(WindowTest, OpeningAnOpenWindowRunsTheWholeSequenceAgainFromAlphaZero) {
  RecordingWindow& window = OpenedWindow();
  window.Open(false);
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreOpen", "listener.PreOpen"));  // no second creation
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // The Open state set by this call survives, since no creation runs this time to put it back to
  // None as in the first open.
  EXPECT_TRUE(window.IsOpen());
  ASSERT_TRUE(FinishChange(window));
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreOpen", "listener.PreOpen", "hook.OnOpen", "listener.Open"));
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(WindowTest, CloseFadesOutThenDeactivatesLast) {
  RecordingWindow& window = OpenedWindow();
  group->alpha = 0.8f;  // the fade starts from the current alpha
  window.Close(false);
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreClose", "listener.PreClose"));
  EXPECT_TRUE(window.IsClose());
  EXPECT_TRUE(window.IsDoingChange());
  Frame();
  // The fade scales the starting alpha: after 0.02 of 0.2 s it is 0.8 * (1 - 0.1) = 0.72. A fade
  // from full alpha would show 0.9 here, and one that took off a fixed 0.1 a frame would show 0.7.
  EXPECT_NEAR(group->alpha, 0.72f, 1e-4f);
  EXPECT_TRUE(window.Owner().ActiveSelf());

  ASSERT_TRUE(FinishChange(window));
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreClose", "listener.PreClose", "hook.OnClose",
                                      "listener.Close", "still active"));
  EXPECT_FALSE(window.Owner().ActiveSelf());
  EXPECT_TRUE(window.IsClose());
}

TEST_F(WindowTest, ImmediateChangesFinishBeforeReturning) {
  RecordingWindow& window = MakeWindow();
  // A value that is neither end of a fade, so a change that wrote 0 or 1 would be noticed.
  group->alpha = 0.5f;
  window.Open(true);
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreOpen", "listener.PreOpen", "hook.OnAwake", "hook.OnOpen",
                                      "listener.Open"));
  EXPECT_TRUE(window.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);  // untouched
  EXPECT_FALSE(window.IsDoingChange());
  // An immediate change leaves no task behind on the runner, so no frame is needed to complete it.
  EXPECT_EQ(runtime.AppTasks().RunningCount(), 0u);

  log.Clear();
  window.Close(true);
  EXPECT_THAT(log.events, ElementsAre("hook.OnPreClose", "listener.PreClose", "hook.OnClose",
                                      "listener.Close", "still active"));
  EXPECT_FALSE(window.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(window.IsDoingChange());
  EXPECT_TRUE(window.IsClose());
}

// Every request that meets a change in progress is dropped without a trace.
TEST_F(WindowTest, RequestsDuringAChangeAreDroppedSilently) {
  struct Case {
    const char* name;
    bool duringOpen;  // else during a close
    // Called with the window while its change is one frame old.
    std::function<void(Window&)> request;
  };
  const std::vector<Case> cases = {
      {"Close(false) during open", true, [](Window& w) { w.Close(false); }},
      {"Close(true) during open", true, [](Window& w) { w.Close(true); }},
      {"Open(false) during open", true, [](Window& w) { w.Open(false); }},
      {"Open(true) during open", true, [](Window& w) { w.Open(true); }},
      {"Open(false) during close", false, [](Window& w) { w.Open(false); }},
      {"Open(true) during close", false, [](Window& w) { w.Open(true); }},
      {"Close(false) during close", false, [](Window& w) { w.Close(false); }},
      {"Close(true) during close", false, [](Window& w) { w.Close(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made before the window, so that lines logged while the window is set up count in the check
    // below too.
    engine::LogRecorder lines;
    RecordingWindow& window = c.duringOpen ? MakeWindow() : OpenedWindow();
    if (c.duringOpen) {
      window.Open(false);
    } else {
      window.Close(false);
    }
    // One frame moves alpha off its starting value, to 0.2 when opening and 0.9 when closing, so a
    // request that restarted the fade would show in the alpha. An immediate change leaves alpha
    // alone and would be caught by the IsDoingChange check instead.
    Frame();
    const float alpha = group->alpha;
    log.Clear();
    c.request(window);
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // element.
    EXPECT_TRUE(log.events.empty()) << log.events.front();
    EXPECT_FLOAT_EQ(group->alpha, alpha);
    EXPECT_TRUE(window.IsDoingChange());
    EXPECT_EQ(lines.Count(), 0u);
    ASSERT_TRUE(FinishChange(window));
    // The change that was under way ends as it began.
    EXPECT_EQ(window.Owner().ActiveSelf(), c.duringOpen);
    EXPECT_EQ(window.IsClose(), !c.duringOpen);
    if (c.duringOpen) {
      EXPECT_THAT(log.events, ElementsAre("hook.OnOpen", "listener.Open"));
    } else {
      EXPECT_THAT(log.events, ElementsAre("hook.OnClose", "listener.Close", "still active"));
    }
    // The cases share one fixture, so each ends by destroying its window and emptying the log;
    // otherwise its events would mix with those of the next case.
    engine::Destroy(window.Owner());
    Frame();
    log.Clear();
  }
}

// OK and Cancel call their listener first, then the hook, which closes only when auto-close is
// on; a close asked for during the open fade is dropped.
TEST_F(WindowTest, OkAndCancelCallListenerThenHookAndCloseOnlyWhenAllowed) {
  struct Case {
    const char* name;
    bool isOK;
    bool autoCloseOffInAwake;
    bool pressDuringOpenFade;
    // The whole log right after the click, before any frame runs. Cases that close therefore end
    // at PreClose.
    Events expected;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"OK", true, false, false, {"listener.OK", "hook.OnOK", "hook.OnPreClose", "listener.PreClose"}, true},
      {"Cancel",
       false,
       false,
       false,
       {"listener.Cancel", "hook.OnCancel", "hook.OnPreClose", "listener.PreClose"},
       true},
      {"OK, auto-close off", true, true, false, {"listener.OK", "hook.OnOK"}, false},
      {"Cancel, auto-close off", false, true, false, {"listener.Cancel", "hook.OnCancel"}, false},
      {"OK during the open fade", true, false, true, {"listener.OK", "hook.OnOK"}, false},
      {"Cancel during the open fade", false, false, true, {"listener.Cancel", "hook.OnCancel"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWindow& window = MakeWindow(c.autoCloseOffInAwake);
    window.Open(false);
    // Without this wait the click meets an opening that is still at its first step.
    if (!c.pressDuringOpenFade) {
      ASSERT_TRUE(FinishChange(window));
    }
    log.Clear();
    // Through the buttons, as a finger would.
    (c.isOK ? okButton : cancelButton)->Click();
    EXPECT_EQ(log.events, c.expected);
    // What is waited for depends on the case: the close that the click began, the opening that the
    // click met, or nothing at all when auto-close is off and the window is already open.
    ASSERT_TRUE(FinishChange(window));
    EXPECT_EQ(window.Owner().ActiveSelf(), !c.closes);
    EXPECT_EQ(window.IsClose(), c.closes);
    engine::Destroy(window.Owner());
    Frame();
    log.Clear();
  }
}

TEST_F(WindowTest, AWindowWithoutButtonsStillOpensAndCloses) {
  RecordingWindow& window = MakeWindow(false, false);
  window.Open(false);
  ASSERT_TRUE(FinishChange(window));
  // Called directly because there is no button to click; auto-close then closes the window through
  // the same hook.
  window.OK();
  ASSERT_TRUE(FinishChange(window));
  EXPECT_FALSE(window.Owner().ActiveSelf());
}

TEST_F(WindowTest, ListenersSeeTheWindowAndMayBeAddedAndRemovedByOwners) {
  RecordingWindow& window = MakeWindow();
  int calls = 0;
  // Joins the fixture's own listener for the same event, so it also shows that one event can have
  // several listeners.
  const engine::ListenerId id = window.OnOpenListener.Add([&calls](Window*) { ++calls; });
  window.Open(true);
  EXPECT_EQ(calls, 1);
  window.OnOpenListener.Remove(id);
  // Opening an open window runs the whole sequence again, so the listener would have been called a
  // second time had it not been removed.
  window.Open(true);
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(log.events, ::testing::Not(::testing::Contains(::testing::HasSubstr("wrong window"))));
}

TEST_F(WindowTest, AWindowDestroyedDuringItsFadeEndsNothing) {
  for (bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "open" : "close");
    RecordingWindow& window = opening ? MakeWindow() : OpenedWindow();
    if (!opening) window.Close(false);
    // Takes the fade past its first step, so the window is destroyed in the middle of a running
    // task.
    Frame();
    log.Clear();
    engine::Destroy(window.Owner());
    // 15 frames are 0.3 s, longer than either fade (0.1 and 0.2 s), so an end event that still
    // came would have come by now.
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_TRUE(log.events.empty()) << log.events.front();
    EXPECT_EQ(runtime.AppTasks().RunningCount(), 0u);
  }
}

TEST_F(WindowTest, ALayoutWithoutAGroupFadesTheWindowsOwnGroup) {
  engine::SceneObject& object = Make("Bare");
  object.SetActive(false);
  // Wire is not called, so no group is assigned and the fade times are the window's own defaults.
  // The group is looked up only after Open, because this test adds none itself.
  auto& window = *object.AddComponent<RecordingWindow>(log, false);
  window.Open(false);
  auto* own = object.GetComponent<engine::CanvasGroup>();
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(own->alpha, 0.0f);
  ASSERT_TRUE(FinishChange(window));
  EXPECT_FLOAT_EQ(own->alpha, 1.0f);
}

namespace {

// References name an object by its path and then a component on it. The times make an opening of
// two 0.02 s frames and a close of three, and the alpha of 0.5 is there to be replaced when the
// fade starts from 0.
constexpr const char* kWindowScene = R"({"format": "squadsurge-scene", "version": 1, "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dialog", "active": false, "components": [
       {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
       {"type": "Window", "fields": {
          "_WinCanvasGroup": {"ref": "Canvas/Dialog", "component": "CanvasGroup"},
          "_OKButton": {"ref": "Canvas/Dialog/OK", "component": "Button"},
          "_CancelButton": {"ref": null},
          "_ContentText": {"ref": "Canvas/Dialog/Body", "component": "Text"},
          "_OpenTime": 0.04, "_CloseTime": 0.06}}],
     "children": [
       {"name": "OK", "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "Body", "components": [{"type": "Text", "fields": {"text": "hello"}}]}]},
    {"name": "Opener", "components": [{"type": "Button", "fields": {"onClick": [
       {"target": "Canvas/Dialog", "component": "Window", "call": "Open", "arg": false}]}}]}]}]})";

class WindowSceneTest : public CoreFixture {
 protected:
  // The registry has to know the component types named in the scene text, both the UI ones and the
  // window's, before a scene is built from it.
  WindowSceneTest() {
    engine::RegisterUiComponents(registry);
    RegisterWindowComponents(registry);
    engine::SceneAssets::SetRegistry(registry);
  }
  // The destructor body runs before the members are destroyed, so SceneAssets is reset while the
  // registry still exists.
  ~WindowSceneTest() override { engine::SceneAssets::Reset(); }

  engine::ComponentRegistry registry;
};

}  // namespace

TEST_F(WindowSceneTest, AWindowWrittenAsSceneDataOpensFromAButtonAndClosesOnOk) {
  // Made before the scene is built, so that it catches the errors of the building.
  engine::LogRecorder lines;
  ASSERT_TRUE(engine::BuildSceneFromText(kWindowScene, "Window.scene"));
  EXPECT_TRUE(lines.Texts(engine::LogLevel::Error).empty()) << lines.Texts(engine::LogLevel::Error).front();
  engine::SceneObject* dialog = engine::UiAutomation::FindByPath("Canvas/Dialog");
  engine::SceneObject* opener = engine::UiAutomation::FindByPath("Canvas/Opener");
  ASSERT_TRUE(dialog && opener);
  auto* window = dialog->GetComponent<Window>();
  auto* group = dialog->GetComponent<engine::CanvasGroup>();
  ASSERT_TRUE(window && group);

  // The click goes through the onClick entry in the data, which calls Open with false and so
  // starts a fade.
  opener->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(dialog->ActiveSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  Frame();
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);  // 0.02 of the data's 0.04 s
  Frame();
  EXPECT_FALSE(window->IsDoingChange());

  dialog->FindChild("OK")->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(window->IsClose());
  // Three frames of 0.02 s cover the data's _CloseTime of 0.06 s, at whose end the object is
  // deactivated.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(dialog->ActiveSelf());
}
