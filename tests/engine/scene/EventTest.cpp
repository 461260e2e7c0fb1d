/*
 * Checks how an event dispatches to its two kinds of handler: calls bound to registered component
 * operations, and callables added in code. The fixture creates a receiver, looks up its operations
 * by name in the registry and pairs them with that receiver through Bind. Operations and listeners
 * write to one shared journal, so a test can check both what ran and in what order. Where a test
 * invokes the same event twice, it clears the journal in between.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/core/Objects.h"

using scenetest::Journal;
using scenetest::Receiver;
using ::testing::ElementsAre;

namespace {

class EventTest : public SceneFixture {
 protected:
  EventTest() {
    receiver = engine::CreateObject("Target").AddComponent<Receiver>();
    auto type = registry.Find("Receiver");
    ping = type->FindMethod("Ping");
    setCount = type->FindMethod("SetCount");
    setLabel = type->FindMethod("SetLabel");
  }

  // An empty arg leaves the call to take the event's own argument; a value given here is passed
  // instead.
  engine::BoundCall Bind(const std::shared_ptr<const engine::MethodInfo>& method,
                         std::optional<engine::EventArg> arg = std::nullopt) {
    return engine::BoundCall(engine::Ref<engine::Component>(receiver), method, std::move(arg));
  }

  Receiver* receiver = nullptr;
  std::shared_ptr<const engine::MethodInfo> ping, setCount, setLabel;
};

TEST_F(EventTest, BoundCallsRunFirstThenListenersInTheOrderAdded) {
  engine::Event<int> event;
  EXPECT_FALSE(event.IsSet());
  event.AddListener([](int value) { Journal().push_back("first " + std::to_string(value)); });
  event.AddListener([](int value) { Journal().push_back("second " + std::to_string(value)); });
  // Invoke(8) reaches the first SetCount as 8, the second keeps its fixed 3, and Ping takes
  // nothing. The calls are set after the listeners were added, so their lead in the journal comes
  // from their kind and not from the time of adding.
  event.SetBoundCalls({Bind(setCount), Bind(setCount, engine::EventArg(3)), Bind(ping)});
  EXPECT_TRUE(event.IsSet());
  event.Invoke(8);
  EXPECT_THAT(Journal(), ElementsAre("Receiver.SetCount 8", "Receiver.SetCount 3", "Receiver.Ping ",
                                     "first 8", "second 8"));
}

TEST_F(EventTest, RemovingListenersKeepsTheBoundCalls) {
  engine::Event<> event;
  event.SetBoundCalls({Bind(ping)});
  const auto first = event.AddListener([] { Journal().push_back("first"); });
  event.AddListener([] { Journal().push_back("second"); });
  event.RemoveListener(first);
  event.Invoke();
  EXPECT_THAT(Journal(), ElementsAre("Receiver.Ping ", "second"));
  Journal().clear();
  event.RemoveAllListeners();
  EXPECT_EQ(event.ListenerCount(), 0u);
  EXPECT_TRUE(event.IsSet());
  event.Invoke();
  EXPECT_THAT(Journal(), ElementsAre("Receiver.Ping "));
}

TEST_F(EventTest, ListenersChangedDuringInvokeTakeEffectNextTime) {
  engine::Event<> event;
  // This listener empties the list it is being called from. The running Invoke must still reach
  // the second listener and must not reach the one added here, so it cannot depend on the live
  // list.
  event.AddListener([&] {
    Journal().push_back("clearing");
    event.RemoveAllListeners();
    event.AddListener([] { Journal().push_back("added"); });
  });
  event.AddListener([] { Journal().push_back("still called"); });
  event.Invoke();
  EXPECT_THAT(Journal(), ElementsAre("clearing", "still called"));
  Journal().clear();
  event.Invoke();
  EXPECT_THAT(Journal(), ElementsAre("added"));
}

TEST_F(EventTest, ACallWhoseTargetWasDestroyedIsSkipped) {
  Receiver* other = engine::CreateObject("Other").AddComponent<Receiver>();
  engine::Event<> event;
  event.SetBoundCalls({Bind(ping), engine::BoundCall(engine::Ref<engine::Component>(other), setLabel,
                                                     engine::EventArg(std::string("alive")))});
  // Destruction makes the target count as dead at once, before its memory is released, so the
  // event can skip the call by asking the reference.
  engine::Destroy(*receiver);
  EXPECT_FALSE(event.BoundCalls()[0].IsTargetLive());
  event.Invoke();
  EXPECT_THAT(Journal(), ElementsAre("Receiver.SetLabel alive"));
  // Also after the memory is gone at the end of the frame.
  runtime.RunFrame(0.02);
  Journal().clear();
  event.Invoke();
  EXPECT_THAT(Journal(), ElementsAre("Receiver.SetLabel alive"));
}

TEST_F(EventTest, StringEventsPassTheirArgumentAndMismatchedKindsAreNotCalled) {
  engine::Event<std::string> named;
  named.SetBoundCalls({Bind(setLabel)});
  named.Invoke("hello");
  // An int operation given nothing it can take is not called.
  engine::Event<> plain;
  plain.SetBoundCalls({Bind(setCount)});
  plain.Invoke();
  EXPECT_THAT(Journal(), ElementsAre("Receiver.SetLabel hello"));
  EXPECT_EQ(engine::Event<std::string>::PassedArgKind(), engine::EventArgKind::String);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments. An event with two parameters passes neither on to its bound calls.
  EXPECT_EQ((engine::Event<int, int>::PassedArgKind()), engine::EventArgKind::None);
}

}  // namespace
