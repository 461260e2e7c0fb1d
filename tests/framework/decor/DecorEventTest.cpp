/*
 * Drives UI pointers, collision hooks and object activation, and records which callbacks the event
 * components raise and in what order. The fixture replaces the global URL handler with one that
 * collects addresses, so a tapped link ends up in a list. Down, MoveTo and Up also run a frame,
 * which the expected hold counts rely on. The collision test calls the hooks directly, without a
 * physics step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiFixture.h"
#include "framework/decor/CollisionEventTrigger.h"
#include "framework/decor/PointerEventTrigger.h"
#include "framework/decor/StartEventTrigger.h"
#include "framework/decor/TouchPointerLink.h"

using engine::Vec2;

namespace {

class DecorEventTest : public UiFixture {
 protected:
  DecorEventTest() {
    engine::UrlOpener::SetHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The handler captures this fixture, so it must be removed before the fixture goes away.
  ~DecorEventTest() override { engine::UrlOpener::SetHandler(nullptr); }

  std::vector<std::string> opened;
};

// Headless text: 11 pixels per character at font size 20, lines 24 pixels tall.
TEST_F(DecorEventTest, TouchPointerLinkOpensTheLinkUnderTheTap) {
  // Tags take no width, so the visible text is "Terms and Mail" and character n starts at x = 100
  // + 11 * n. Offsets 2, 7 and 11 fall in "Terms", "and" and "Mail", and y = 212 is the middle of
  // the first line, which spans 200 to 224.
  engine::SceneObject& label = Place(MakeCanvas(), "Policy", 100, 200, 800, 100);
  auto* text = label.AddComponent<engine::RichText>();
  text->text = R"(<link="https://x.test/terms">Terms</link> and <link="mailto:a@b.test">Mail</link>)";
  text->fontSize = 20;
  text->alignment = engine::TextAlign::Left;
  text->verticalAlignment = engine::VerticalAlign::Top;
  auto* link = label.AddComponent<Orvane::TouchPointerLink>();
  link->Reset();

  Tap(Vec2(100 + 11 * 2, 212));  // on "Terms"
  EXPECT_EQ(opened, std::vector<std::string>{"https://x.test/terms"});
  Tap(Vec2(100 + 11 * 7, 212));  // on "and": no link
  EXPECT_EQ(opened.size(), 1u);
  engine::LogRecorder recorder;
  Tap(Vec2(100 + 11 * 11, 212));  // a link the URL opener refuses: not http(s)
  // The count is unchanged, so the mailto address was turned down before it reached the handler,
  // which accepts whatever it gets.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(recorder.Texts(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(DecorEventTest, TouchPointerLinkWithoutALabelWarnsOnceAndIgnoresTaps) {
  engine::LogRecorder recorder;
  engine::SceneObject& label = Place(MakeCanvas(), "Policy", 0, 0, 500, 500);
  label.AddComponent<engine::Image>();
  label.AddComponent<Orvane::TouchPointerLink>();
  Tap(Vec2(50, 50));
  Tap(Vec2(50, 50));
  EXPECT_EQ(recorder.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"[TouchPointerLink] リッチテキストのラベルが設定されていません"});
  EXPECT_TRUE(opened.empty());
  // The component stays enabled after the warning, so the lack of a second one does not come from
  // switching itself off.
  EXPECT_TRUE(label.GetComponent<Orvane::TouchPointerLink>()->IsEnabled());
}

TEST_F(DecorEventTest, PointerEventTriggerCallsHoldOncePerFrameWhileDown) {
  engine::SceneObject& button = Panel(MakeCanvas(), "Accelerator", 0, 0, 300, 300);
  auto* trigger = button.AddComponent<Orvane::PointerEventTrigger>();
  std::vector<std::string> calls;
  // The listeners note the hold flag as they run: it is still unset during the down event and
  // still set during the up event, so it changes after the event has been raised.
  trigger->_OnPointerDownEvent.AddListener([&] { calls.push_back(trigger->IsHold() ? "down(held)" : "down"); });
  trigger->_OnPointerHoldEvent.AddListener([&] { calls.push_back("hold"); });
  trigger->_OnPointerUpEvent.AddListener([&] { calls.push_back(trigger->IsHold() ? "up" : "up(released)"); });

  Down(Vec2(100, 100));  // the press frame already holds
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "hold"}));
  Frame();
  Frame();
  MoveTo(Vec2(900, 900));  // still held, even off the element
  // One down and four holds: the press, the two plain frames and the move each raise one hold.
  EXPECT_EQ(calls.size(), 5u);
  Up(Vec2(900, 900));
  EXPECT_EQ(calls.back(), "up");
  Frame();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "hold", "hold", "hold", "hold", "up"}));
  EXPECT_FALSE(trigger->IsHold());
}

TEST_F(DecorEventTest, PointerEventTriggerWithNothingBoundIsQuiet) {
  engine::SceneObject& button = Panel(MakeCanvas(), "Plain", 0, 0, 300, 300);
  auto* trigger = button.AddComponent<Orvane::PointerEventTrigger>();
  Down(Vec2(100, 100));
  EXPECT_TRUE(trigger->IsHold());
  Up(Vec2(100, 100));
  EXPECT_FALSE(trigger->IsHold());
}

TEST_F(DecorEventTest, CollisionEventTriggerForwardsEachHookToItsOwnCallback) {
  engine::SceneObject& object = Make("Sensor");
  auto* trigger = object.AddComponent<Orvane::CollisionEventTrigger>();
  auto* other = Make("Other").AddComponent<engine::BoxCollider>();
  engine::Collision collision;
  collision.collider = other;

  std::vector<std::string> calls;
  // Makes a listener that adds "?" to its name when it receives an object other than the one
  // passed to the hook, so the final list checks the forwarded reference as well as the call
  // order.
  auto volume = [&](const char* name) {
    return [&calls, name, other](engine::Collider& c) { calls.push_back(std::string(name) + (&c == other ? "" : "?")); };
  };
  auto contact = [&](const char* name) {
    return [&calls, name, &collision](const engine::Collision& c) {
      calls.push_back(std::string(name) + (&c == &collision ? "" : "?"));
    };
  };
  // Unset callbacks are skipped without error.
  trigger->OnTriggerEnter(*other);
  trigger->OnCollisionExit(collision);
  EXPECT_TRUE(calls.empty());

  trigger->_OnVolumeEnterEvent.Add(volume("volumeEnter"));
  trigger->_OnVolumeStayEvent.Add(volume("volumeStay"));
  trigger->_OnVolumeExitEvent.Add(volume("volumeExit"));
  trigger->_OnContactEnterEvent.Add(contact("contactEnter"));
  trigger->_OnContactStayEvent.Add(contact("contactStay"));
  trigger->_OnContactExitEvent.Add(contact("contactExit"));
  trigger->OnTriggerEnter(*other);
  trigger->OnTriggerStay(*other);
  trigger->OnTriggerExit(*other);
  trigger->OnCollisionEnter(collision);
  trigger->OnCollisionStay(collision);
  trigger->OnCollisionExit(collision);
  EXPECT_EQ(calls, (std::vector<std::string>{"volumeEnter", "volumeStay", "volumeExit", "contactEnter",
                                             "contactStay", "contactExit"}));
}

}  // namespace

namespace {

TEST_F(DecorEventTest, StartEventTriggerFiresOnceWhenItsObjectFirstStarts) {
  engine::SceneObject& hint = Place(MakeCanvas(), "Hint", 0, 0, 100, 100);
  hint.SetActive(false);
  // Added while the object is inactive, so the first frame passes without a start.
  auto* trigger = hint.AddComponent<Orvane::StartEventTrigger>();
  int fired = 0;
  trigger->_OnStartEvent.AddListener([&fired] { ++fired; });
  runtime.RunFrame(1.0 / 60.0);
  EXPECT_EQ(fired, 0) << "not before its object is active";
  hint.SetActive(true);
  runtime.RunFrame(1.0 / 60.0);
  hint.SetActive(false);
  hint.SetActive(true);
  // Hiding and showing the object again must not count as a second start.
  runtime.RunFrame(1.0 / 60.0);
  EXPECT_EQ(fired, 1);
}

}  // namespace
