/*
 * Runs a StartTapSwipeGuide through fixed frame steps and reads back the finger's x, to pin down
 * how the slide starts, turns, stops and copes with a missing finger. BuildGuide makes a small
 * canvas from scene text, with bar and finger inactive, and stores the component in the fixture's
 * pointer; it has to come first in a test, since the pointer is null until then. The test then
 * calls Show, Hide or SetGuideActive and advances the frames by hand, with loop times chosen so
 * that the turning points fall on whole frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameplayFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/StartTapSwipeGuide.h"

namespace {

// Frames of 1/8 s, exact in binary, so tween ends fall on whole frames.
constexpr double kFrame = 0.125;

class StartTapSwipeGuideTest : public GameplayFixture {
 protected:
  // A guide over a 300-wide bar; `guideFields` are the guide's fields in scene text.
  void BuildGuide(const std::string& guideFields, bool uiFinger = true) {
    // The finger starts at x 7, which is not an end of any slide here, so a test can tell an
    // untouched finger from one that Show has placed. The values 33 for y and 2 for z are there to
    // prove that the slide changes x alone.
    const std::string finger =
        uiFinger ? R"({"name": "Finger", "active": false, "components": [{"type": "RectTransform",
                       "fields": {"anchoredPosition": [7, 33], "sizeDelta": [40, 40]}}]})"
                 : R"({"name": "Finger", "active": false, "position": [7, 33, 2]})";
    Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "Bar", "active": false, "components": [{"type": "RectTransform",
                 "fields": {"sizeDelta": [300, 20]}}]},
               )" +
          finger + R"(,
               {"name": "Guide", "components": [{"type": "StartTapSwipeGuide", "fields": {
                 "_GuideBarObj": {"ref": "Canvas/Bar"}, "_GuideFingerObj": {"ref": "Canvas/Finger"},
                 )" +
          guideFields + R"(}}]}]})");
    guide = &Get<StartTapSwipeGuide>("Canvas/Guide");
  }

  // Takes x from where this kind of finger keeps it: the anchored position if it has a
  // RectTransform, otherwise the local position.
  float FingerX() {
    engine::SceneObject& finger = Object("Canvas/Finger");
    if (auto* rect = finger.GetComponent<engine::RectTransform>()) return rect->anchoredPosition.x;
    return finger.GetTransform().LocalPosition().x;
  }

  StartTapSwipeGuide* guide = nullptr;
};

}  // namespace

TEST_F(StartTapSwipeGuideTest, FingerSlidesAcrossTheBarWidthBackAndForth) {
  // A move width of 0 falls back to the bar's own width, so 300 / 2 puts the ends at -150 and 150.
  BuildGuide(R"("_FingerAnimeLoopTime": 2, "_MoveWidth": 0)");
  guide->Show();
  EXPECT_TRUE(Object("Canvas/Bar").ActiveSelf());
  EXPECT_TRUE(Object("Canvas/Finger").ActiveSelf());
  EXPECT_FLOAT_EQ(FingerX(), -150.0f);
  EXPECT_FLOAT_EQ(Object("Canvas/Finger").GetComponent<engine::RectTransform>()->anchoredPosition.y, 33.0f);

  // Each leg lasts half the loop time, 1 s = 8 frames, linearly.
  Frames(4, kFrame);
  EXPECT_NEAR(FingerX(), 0.0f, 1e-3);
  Frames(4, kFrame);
  EXPECT_NEAR(FingerX(), 150.0f, 1e-3);
  Frames(4, kFrame);
  EXPECT_NEAR(FingerX(), 0.0f, 1e-3);
  Frames(4, kFrame);
  EXPECT_NEAR(FingerX(), -150.0f, 1e-3);
  // Two frames into the third leg: 300 units over 8 frames is 37.5 a frame, so -150 + 75 = -75.
  Frames(2, kFrame);
  EXPECT_NEAR(FingerX(), -75.0f, 1e-3);
}

TEST_F(StartTapSwipeGuideTest, PositiveMoveWidthOverridesTheBarAndPlainFingersUseLocalX) {
  BuildGuide(R"("_FingerAnimeLoopTime": 1, "_MoveWidth": 80)", /*uiFinger=*/false);
  guide->Show();
  EXPECT_FLOAT_EQ(FingerX(), -40.0f);
  Frames(4, kFrame);  // a leg of 0.5 s
  EXPECT_NEAR(FingerX(), 40.0f, 1e-3);
  const engine::Vec3 local = Object("Canvas/Finger").GetTransform().LocalPosition();
  EXPECT_FLOAT_EQ(local.y, 33.0f);
  EXPECT_FLOAT_EQ(local.z, 2.0f);
  Frames(2, kFrame);
  EXPECT_NEAR(FingerX(), 0.0f, 1e-3);
}

TEST_F(StartTapSwipeGuideTest, HideStopsTheLoopButLetsTheCurrentLegFinish) {
  BuildGuide(R"("_FingerAnimeLoopTime": 2)");
  guide->Show();
  Frames(4, kFrame);
  // Halfway through the first leg, with the finger at 0. Both objects go inactive at once, yet the
  // running leg still carries x on to 150.
  guide->Hide();
  EXPECT_FALSE(Object("Canvas/Bar").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/Finger").ActiveSelf());
  Frames(4, kFrame);
  EXPECT_NEAR(FingerX(), 150.0f, 1e-3);
  Frames(8, kFrame);
  EXPECT_NEAR(FingerX(), 150.0f, 1e-3);  // no way back: the loop is over
}

TEST_F(StartTapSwipeGuideTest, ShowingAgainRestartsASingleSlide) {
  BuildGuide(R"("_FingerAnimeLoopTime": 2)");
  guide->Show();
  Frames(2, kFrame);
  // The finger is at -75 by now and has to jump back to -150. A first slide left running would
  // have reached 75 four frames later, where the test expects 0.
  guide->Show();
  EXPECT_FLOAT_EQ(FingerX(), -150.0f);
  Frames(4, kFrame);
  EXPECT_NEAR(FingerX(), 0.0f, 1e-3);
  guide->Hide();
  Frames(4, kFrame);
  Frames(8, kFrame);
  EXPECT_NEAR(FingerX(), 150.0f, 1e-3);  // nothing left running after Hide
}

TEST_F(StartTapSwipeGuideTest, SetGuideActiveSwitchesBothWithoutAnimating) {
  BuildGuide(R"("_FingerAnimeLoopTime": 2)");
  guide->SetGuideActive(true);
  EXPECT_TRUE(Object("Canvas/Bar").ActiveSelf());
  EXPECT_TRUE(Object("Canvas/Finger").ActiveSelf());
  Frames(4, kFrame);
  EXPECT_FLOAT_EQ(FingerX(), 7.0f);
  guide->SetGuideActive(false);
  EXPECT_FALSE(Object("Canvas/Bar").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/Finger").ActiveSelf());
}

TEST_F(StartTapSwipeGuideTest, DestroyedFingerEndsTheLoopQuietly) {
  BuildGuide(R"("_FingerAnimeLoopTime": 2)");
  guide->Show();
  Frames(2, kFrame);
  engine::LogRecorder log;
  engine::Destroy(Object("Canvas/Finger"));
  // 20 frames are 2.5 s, more than a whole loop, so both the end of the leg and the turn back pass
  // without a finger.
  Frames(20, kFrame);
  guide->Hide();  // still safe with the finger gone
  EXPECT_FALSE(Object("Canvas/Bar").ActiveSelf());
  guide->Show();
  EXPECT_TRUE(Object("Canvas/Bar").ActiveSelf());
  Frames(4, kFrame);
  EXPECT_EQ(log.Count(), 0u);
}
