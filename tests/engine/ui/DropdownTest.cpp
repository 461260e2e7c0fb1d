#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

using engine::Dropdown;
using engine::Vec2;

namespace {

// A pull-down of 20 options at (100, 200) sized 400 x 100, showing 5 rows of 100 pixels below
// itself (y 300..800) when open, over a button that lies where the list opens.
class DropdownTest : public UiFixture {
 protected:
  DropdownTest() : canvas(MakeCanvas()) {
    engine::SceneObject& under = Panel(canvas, "Under", 100, 500, 400, 100);
    under.AddComponent<engine::Button>()->onClick.AddListener([this] { ++underClicks; });
    engine::SceneObject& object = Panel(canvas, "Country", 100, 200, 400, 100);
    caption = Place(object, "Caption", 0, 0, 400, 100).AddComponent<engine::Text>();
    dropdown = object.AddComponent<Dropdown>();
    dropdown->captionText = caption;
    dropdown->maxVisibleItems = 5;
    std::vector<std::string> options;
    for (int i = 0; i < 20; ++i) options.push_back("C" + std::to_string(i));
    dropdown->SetOptions(options);
    dropdown->onValueChanged.AddListener([this](int value) { changes.push_back(value); });
  }

  // Centre of a row when the list shows `first` at its top.
  static Vec2 Row(int row, int first = 0) {
    return Vec2(300, 300 + 100.0f * static_cast<float>(row - first) + 50);
  }

  engine::SceneObject& canvas;
  Dropdown* dropdown = nullptr;
  engine::Text* caption = nullptr;
  std::vector<int> changes;
  int underClicks = 0;
};

}  // namespace

TEST_F(DropdownTest, ValueStaysWithinTheOptions) {
  struct Case {
    int set;
    int expected;
  };
  for (const Case& c : {Case{99, 19}, Case{-3, 0}, Case{7, 7}, Case{20, 19}}) {
    dropdown->SetValueWithoutNotify(c.set);
    EXPECT_EQ(dropdown->Value(), c.expected) << "set " << c.set;
  }
  dropdown->SetValue(15);
  dropdown->SetOptions({"JP", "US", "DE"});  // shrinking clamps quietly
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(caption->text, "DE");
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(dropdown->CurrentText(), "");
  dropdown->SetValue(4);
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(changes, (std::vector<int>{15}));
}

TEST_F(DropdownTest, ChangeEventsRunOnlyWhenTheIndexChanges) {
  dropdown->SetValue(3);
  dropdown->SetValue(3);
  dropdown->SetValueWithoutNotify(5);
  EXPECT_EQ(caption->text, "C5");
  dropdown->SetValue(5);
  dropdown->SetValue(99);
  dropdown->SetValue(30);  // clamps to the same last index
  EXPECT_EQ(changes, (std::vector<int>{3, 19}));
  EXPECT_EQ(caption->text, "C19");
}

TEST_F(DropdownTest, TouchOpensTheListAndPicksARow) {
  Tap({300, 250});
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap(Row(2));  // over the button under the list: the list is on top
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(caption->text, "C2");
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_EQ(underClicks, 0);
  // Picking the chosen option again closes the list without an event.
  Tap({300, 250});
  ASSERT_TRUE(dropdown->IsExpanded());
  const engine::DropdownListLayout layout = dropdown->ListLayout();
  Tap(Row(2, static_cast<int>(layout.firstRow)));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST_F(DropdownTest, ATouchOutsideClosesTheListAndReachesNothingElse) {
  Tap({300, 250});
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap({300, 1500});
  EXPECT_FALSE(dropdown->IsExpanded());
  // With the list closed the button under it gets touches again.
  Tap({300, 550});
  EXPECT_EQ(underClicks, 1);
  EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, AReleaseOnAnotherRowPicksNothing) {
  Tap({300, 250});
  Down(Row(1));
  MoveTo({300, Row(1).y + 20});  // within the slop: still a tap on row 1
  MoveTo(Row(3));
  Up(Row(3));
  EXPECT_TRUE(dropdown->IsExpanded());
  EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, DraggingScrollsTheListByWholeRows) {
  Tap({300, 250});
  ASSERT_EQ(dropdown->ListLayout().firstRow, 0u);
  Down(Row(4));
  MoveTo({300, Row(4).y - 300});  // three rows up
  Up({300, Row(4).y - 300});
  EXPECT_TRUE(dropdown->IsExpanded());
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(dropdown->ListLayout().firstRow, 3u);
  // Dragging far past the end stops at the last full page.
  Down(Row(1));
  MoveTo({300, Row(1).y - 5000});
  Up({300, Row(1).y - 5000});
  EXPECT_EQ(dropdown->ListLayout().firstRow, 15u);
  Tap(Row(0));  // the top row now shows option 15
  EXPECT_EQ(dropdown->Value(), 15);
}

TEST_F(DropdownTest, OpensWithTheChosenOptionInViewAndAboveWhenNoRoomBelow) {
  dropdown->SetValueWithoutNotify(12);
  dropdown->Show();
  const engine::DropdownListLayout below = dropdown->ListLayout();
  EXPECT_TRUE(below.IsRowVisible(12));
  EXPECT_TRUE(RectIs(below.list, 100, 300, 400, 500));
  dropdown->Hide();
  dropdown->Owner().GetComponent<engine::RectTransform>()->anchoredPosition = Vec2(100, -1700);
  dropdown->Show();
  EXPECT_TRUE(RectIs(dropdown->ListLayout().list, 100, 1200, 400, 500));
}

TEST_F(DropdownTest, TheOpenListIsDrawnOverEveryCanvas) {
  engine::SceneObject& top = MakeCanvas("Top", 10);
  Panel(top, "Banner", 0, 0, 1080, 100);
  dropdown->Show();
  const engine::DrawList2D list = DrawNow();
  // List background, the selected row's highlight, then one text per visible row: the last items.
  ASSERT_GE(list.Items().size(), 7u);
  const auto& items = list.Items();
  const std::size_t listStart = items.size() - 7;
  EXPECT_TRUE(RectIs(items[listStart].rect, 100, 300, 400, 500));
  EXPECT_TRUE(RectIs(items[listStart - 1].rect, 0, 0, 1080, 100));  // the top canvas just before
  EXPECT_EQ(items.back().text, "C4");
}

TEST_F(DropdownTest, ADisabledPullDownClosesItsList) {
  dropdown->Show();
  dropdown->Owner().SetActive(false);
  EXPECT_FALSE(dropdown->IsExpanded());
  dropdown->Owner().SetActive(true);
  dropdown->interactable = false;
  Tap({300, 250});
  EXPECT_FALSE(dropdown->IsExpanded());
}
