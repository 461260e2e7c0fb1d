// The scene's roots keep the order they became roots in, whatever is destroyed or reparented
// among them: object searches (first match) and listings follow it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class RootOrderTest : public CoreFixture {
 protected:
  std::vector<std::string> RootNames() const {
    std::vector<std::string> names;
    for (const auto& root : runtime.ActiveScene()->RootObjects()) names.push_back(root->Name());
    return names;
  }
};

TEST_F(RootOrderTest, DestroyingAndReparentingKeepsTheOthersInOrderAndNewRootsGoLast) {
  engine::SceneObject& a = Make("A");
  Make("B");
  engine::SceneObject& c = Make("C");
  engine::SceneObject& d = Make("D");
  Make("E");
  engine::Destroy(c);       // from the middle
  engine::Destroy(d);       // beside a hole
  a.SetParent(&Make("F"));  // leaves the roots
  Make("G");
  EXPECT_THAT(RootNames(), ElementsAre("B", "E", "F", "G"));
  a.SetParent(nullptr);  // back as the last root
  EXPECT_THAT(RootNames(), ElementsAre("B", "E", "F", "G", "A"));
  EXPECT_EQ(runtime.ActiveScene()->RootObjects().size(), 5u);
  Frame();
  EXPECT_THAT(RootNames(), ElementsAre("B", "E", "F", "G", "A"));
}

TEST_F(RootOrderTest, ManyDestroyedAmongManyRootsLeaveTheRestInOrderForSearches) {
  // Every second and third root goes, in an order that leaves holes everywhere (and squeezes
  // them out on the way).
  std::vector<engine::SceneObject*> roots;
  for (int i = 0; i < 300; ++i) roots.push_back(&Make(i % 2 == 0 ? "Twin" : "Root" + std::to_string(i)));
  for (int i = 299; i >= 0; i -= 2) engine::Destroy(*roots[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 300; i += 6) engine::Destroy(*roots[static_cast<std::size_t>(i)]);
  std::vector<std::string> expected;
  for (int i = 2; i < 300; i += 2) {
    if (i % 6 != 0) expected.push_back("Twin");
  }
  EXPECT_THAT(RootNames(), ElementsAreArray(expected));
  // The first "Twin" left is root 2.
  EXPECT_EQ(engine::FindObject("Twin"), roots[2]);
  Frame();
  EXPECT_EQ(engine::FindObject("Twin"), roots[2]);
  EXPECT_EQ(runtime.ActiveScene()->RootObjects().size(), expected.size());
}

}  // namespace
