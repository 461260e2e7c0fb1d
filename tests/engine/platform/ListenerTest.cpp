/*
 * Tests Listener, a list of callbacks that Invoke calls in the order they were added. Add returns
 * an id, which Remove uses to take out that one entry. The harder cases change the listener from
 * inside a running callback: they remove or add entries, clear the list or destroy the listener
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Listener.h"

namespace engine {
namespace {

TEST(Listener, CallsEntriesInOrderOfAdditionWithTheArguments) {
  Listener<int, const std::string&> listener;
  std::vector<std::string> calls;
  listener.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  listener += [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); };
  listener.Add([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });

  listener.Invoke(7, "x");
  listener.Invoke(8, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x", "c7x", "a8y", "b8y", "c8y"}));
}

TEST(Listener, EmptyIsUnsetAndEmptyCallablesAreIgnored) {
  Listener<> listener;
  EXPECT_FALSE(listener.IsSet());
  EXPECT_EQ(listener.Count(), 0u);
  listener.Invoke();  // Nothing to call, nothing to break.

  // Calling an empty std::function would throw bad_function_call, so Add refuses it and returns
  // kNoListener.
  EXPECT_EQ(listener.Add(std::function<void()>()), kNoListener);
  EXPECT_FALSE(listener.IsSet());

  const ListenerId id = listener.Add([] {});
  EXPECT_NE(id, kNoListener);
  EXPECT_TRUE(listener.IsSet());
  EXPECT_EQ(listener.Count(), 1u);
  listener.Clear();
  EXPECT_FALSE(listener.IsSet());
}

TEST(Listener, RemoveTakesOutExactlyTheNamedEntry) {
  Listener<> listener;
  Listener<> other;
  std::string calls;
  const ListenerId a = listener.Add([&] { calls += 'a'; });
  const ListenerId b = listener.Add([&] { calls += 'b'; });
  listener.Add([&] { calls += 'c'; });
  // This is the first entry of its listener, as a is of the other one. Ids counted per listener
  // would be equal here, and the Remove below would take out a.
  const ListenerId foreign = other.Add([] {});

  EXPECT_FALSE(listener.Remove(foreign)) << "an id from another listener must not match";
  EXPECT_FALSE(listener.Remove(kNoListener));
  EXPECT_TRUE(listener.Remove(b));
  EXPECT_FALSE(listener.Remove(b)) << "an entry is removed only once";
  EXPECT_TRUE(listener -= a);
  EXPECT_EQ(listener.Count(), 1u);
  listener.Invoke();
  EXPECT_EQ(calls, "c");
}

TEST(Listener, EntryRemovedDuringInvokeIsSkippedAndAddedOneWaitsForNextInvoke) {
  Listener<> listener;
  std::string calls;
  // Declared before the first callback, which captures it by reference and reads the id only when
  // it runs, after the assignment below.
  ListenerId later = kNoListener;
  listener.Add([&] {
    calls += 'a';
    listener.Remove(later);
    listener.Add([&] { calls += 'n'; });
  });
  later = listener.Add([&] { calls += 'b'; });
  listener.Add([&] { calls += 'c'; });

  listener.Invoke();
  EXPECT_EQ(calls, "ac");
  calls.clear();
  // This round adds a second n entry, but that one waits again, so only one n appears.
  listener.Invoke();
  EXPECT_EQ(calls, "acn") << "the entry added by the first invoke runs after the older ones";
}

TEST(Listener, EntryMayRemoveItselfWhileRunning) {
  Listener<int> listener;
  std::vector<int> seen;
  ListenerId self = kNoListener;
  // The captured state lives inside the std::function being removed: it must stay valid until return.
  auto payload = std::make_shared<std::string>("payload");
  self = listener.Add([&, payload](int n) {
    listener.Remove(self);
    seen.push_back(n * static_cast<int>(payload->size()));
  });
  listener.Add([&](int n) { seen.push_back(n); });

  listener.Invoke(1);
  listener.Invoke(2);
  // The first Invoke gives 1 * 7, the length of "payload", and then 1 from the second entry; the
  // next Invoke reaches only the second entry and gives 2.
  EXPECT_EQ(seen, (std::vector<int>{7, 1, 2}));
}

TEST(Listener, ClearDuringInvokeSkipsTheRest) {
  Listener<> listener;
  std::string calls;
  listener.Add([&] {
    calls += 'a';
    listener.Clear();
  });
  listener.Add([&] { calls += 'b'; });
  listener.Invoke();
  EXPECT_EQ(calls, "a");
  EXPECT_FALSE(listener.IsSet());
}

TEST(Listener, EntryMayDestroyTheListenerWhileRunning) {
  auto listener = std::make_unique<Listener<>>();
  std::string calls;
  listener->Add([&] {
    calls += 'a';
    listener.reset();
  });
  listener->Add([&] { calls += 'b'; });
  // The callback resets the unique_ptr, so Invoke goes through a pointer taken beforehand. After
  // the call raw dangles and must not be used.
  Listener<>* raw = listener.get();
  raw->Invoke();
  EXPECT_EQ(calls, "a");
  EXPECT_EQ(listener, nullptr);
}

TEST(Listener, CopiesAreIndependent) {
  Listener<> original;
  std::string calls;
  const ListenerId a = original.Add([&] { calls += 'a'; });
  original.Add([&] { calls += 'b'; });

  Listener<> copy = original;
  // A copy keeps the ids of the original, so a also names the copied entry, while the original
  // still holds its own.
  EXPECT_TRUE(copy.Remove(a));
  copy.Invoke();
  original.Invoke();
  // The copy gives b, then the original gives ab.
  EXPECT_EQ(calls, "bab");

  Listener<> moved = std::move(copy);
  calls.clear();
  moved.Invoke();
  EXPECT_EQ(calls, "b");
}

}  // namespace
}  // namespace engine
