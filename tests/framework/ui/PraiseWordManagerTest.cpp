/*
 * Checks the short words of praise that rise and fade over the canvas, and the vector
 * interpolation behind their path. Show copies a template picture under the canvas, and the
 * manager then animates the copy frame by frame through fade-in, hold and fade-out before
 * destroying it. ShowOnce adds a flag, shared by the whole manager, that turns away further
 * ShowOnce calls until a word ends. The tests step fixed frames and compare alpha, position and
 * the number of live words, so the expected values depend on the step length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiRegistration.h"
#include "framework/ui/FrameworkUiComponents.h"
#include "framework/ui/PraiseWordManager.h"
#include "framework/ui/VectorSlerp.h"

using Orvane::PraiseWord;
using Orvane::PraiseWordManager;

namespace {

// Frames of 1/16 s keep the elapsed time exact in binary.
constexpr double kStep = 0.0625;

class PraiseWordManagerTest : public UiFixture {
 protected:
  PraiseWordManagerTest() {
    engine::RegisterUiComponents(engine::ComponentRegistry::Shared());
    Orvane::RegisterFrameworkUiComponents(engine::ComponentRegistry::Shared());
    canvas = &MakeCanvas("PraiseCanvas");
    engine::SceneObject& templates = Make("Templates");
    // Only the parent is switched off: that hides the template, while a copy placed under the
    // canvas is active.
    templates.SetActive(false);
    templateImage = Make("PraiseWordImage", &templates).AddComponent<engine::Image>();
    // Unequal channels show that a word takes its colour from the template, and the full alpha
    // here shows that the word sets its own starting alpha of 0.
    templateImage->color = engine::Color{0.2f, 0.4f, 0.6f, 1.0f};
    Frame(kStep);  // so that the frame time code reads is the step
  }

  // The pictures are matched to the words by position, so the list follows the order GOOD, GREAT,
  // Excellent, AMAZING.
  PraiseWordManager& MakeManager(std::vector<std::string> sprites = {"UI/good.png", "UI/great.png",
                                                                     "UI/excellent.png", "UI/amazing.png"}) {
    engine::SceneObject& object = Make("PraiseWordManager");
    // Kept inactive until SetUp has supplied the canvas, template and pictures, so that code run
    // on activation finds them in place.
    object.SetActive(false);
    auto* manager = object.AddComponent<PraiseWordManager>();
    manager->SetUp(canvas->GetComponent<engine::Canvas>(), templateImage, std::move(sprites));
    object.SetActive(true);
    return *manager;
  }

  // The live word pictures under the canvas.
  std::vector<engine::Image*> Words() const {
    std::vector<engine::Image*> words;
    for (const auto& child : canvas->Children()) {
      // A destroyed word stops counting as soon as it is no longer live, even if the canvas still
      // lists it.
      if (child->IsLive()) words.push_back(child->GetComponent<engine::Image>());
    }
    return words;
  }

  // Alpha of the only word after each frame until it is gone (at most `limit` frames).
  std::vector<float> AlphaPerFrame(int limit = 64) {
    std::vector<float> alphas;
    for (int i = 0; i < limit && !Words().empty(); ++i) {
      Frame(kStep);
      // The frame that destroys the word adds no entry, so the length of the result is also the
      // number of frames the word was seen. The alpha of 0 before the first frame is not recorded.
      if (Words().empty()) break;
      alphas.push_back(Words().front()->color.a);
    }
    return alphas;
  }

  static void ExpectAlphas(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A failed assertion leaves this helper before the loop can index past the shorter list, but
    // the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "frame " << i + 1;
  }

  engine::SceneObject* canvas = nullptr;
  engine::Image* templateImage = nullptr;
};

TEST_F(PraiseWordManagerTest, AWordIsCreatedTransparentAtThePointWithItsPicture) {
  PraiseWordManager& manager = MakeManager();
  EXPECT_FLOAT_EQ(manager.FadeInTime(), 0.1f);
  EXPECT_FLOAT_EQ(manager.FadeOutTime(), 0.3f);
  manager.Show(PraiseWord::Excellent, engine::Vec3(300, 800, 0), engine::Vec3(2, 2, 1), engine::Vec3(0, 0, 30), 1.0f,
               100.0f);
  // No frame has run since Show, so the word must exist and be fully placed at once, with alpha 0.
  const auto words = Words();
  ASSERT_EQ(words.size(), 1u);
  engine::Image& word = *words.front();
  EXPECT_EQ(word.sprite, "UI/excellent.png");
  EXPECT_TRUE(word.Owner().ActiveInHierarchy());
  EXPECT_FLOAT_EQ(word.color.a, 0.0f);
  EXPECT_FLOAT_EQ(word.color.r, 0.2f);
  EXPECT_FLOAT_EQ(word.color.b, 0.6f);
  EXPECT_EQ(word.GetTransform().Position(), engine::Vec3(300, 800, 0));
  EXPECT_EQ(word.GetTransform().LocalScale(), engine::Vec3(2, 2, 1));
  EXPECT_LT(engine::AngleBetween(word.GetTransform().Rotation(), engine::QuatFromEuler({0, 0, 30})), 0.1f);
  // On the overlay the picture's rectangle is centred where its transform says.
  const float ppu = engine::RectTransform::PixelsPerUnit(*canvas);
  const engine::ScreenRect rect = engine::ScreenRectOf(word.Owner());
  EXPECT_GT(ppu, 0.0f);
  EXPECT_NEAR(rect.x + rect.width / 2, 300.0f, 0.5f);
  // The screen rectangle measures y from the top and the transform from the bottom, so the centre
  // is flipped before it is compared with 800.
  EXPECT_NEAR(engine::Canvas::ScreenSize().y - (rect.y + rect.height / 2), 800.0f, 0.5f);
  EXPECT_FALSE(templateImage->Owner().ActiveInHierarchy()) << "the template is untouched";
  EXPECT_FLOAT_EQ(templateImage->color.a, 1.0f);
}

TEST_F(PraiseWordManagerTest, WithDefaultsTheWordFadesInHoldsFadesOutAndIsDestroyedAfterOneSecond) {
  PraiseWordManager& manager = MakeManager();
  const engine::Vec3 origin(540, 600, 0);
  manager.Show(PraiseWord::GOOD, origin, 1.0f, 100.0f);
  // The reference turns false when the picture is destroyed, where a plain pointer would be left
  // dangling.
  engine::Ref<engine::Image> word(Words().front());

  std::vector<float> expected = {0.625f};        // e = 1/16 of the 0.1 s fade-in
  for (int i = 0; i < 10; ++i) expected.push_back(1.0f);  // e = 0.125 .. 0.6875, fully opaque
  // The elapsed time moves two steps in the frame that enters the fade-out: frame 11 holds at
  // 0.6875 and frame 12 already shows 0.8125, giving 0.1875 / 0.3 = 0.625. Frame 15 reaches e = 1
  // with alpha 0 and the word still alive; frame 16 destroys it.
  for (float e : {0.8125f, 0.875f, 0.9375f, 1.0f}) expected.push_back((1.0f - e) / 0.3f);
  std::vector<float> alphas;
  std::vector<engine::Vec3> positions;
  for (int i = 0; i < 15; ++i) {
    Frame(kStep);
    ASSERT_TRUE(word) << "frame " << i + 1;
    alphas.push_back(word->color.a);
    positions.push_back(word->GetTransform().Position());
  }
  ExpectAlphas(alphas, expected);
  // At e = 1 the picture has reached the target along the path.
  EXPECT_NEAR(positions.back().x, 540.0f, 1e-2f);
  EXPECT_NEAR(positions.back().y, 700.0f, 1e-2f);
  // Midway it is on the spherical path, not on the straight line.
  const engine::Vec3 half = Orvane::SlerpVector(origin, origin + engine::Vec3(0, 100, 0), 0.5f);
  // The path turns about the world origin. The ends have lengths of about 807.2 and 884.1, so
  // halfway the length is about 845.7, while the straight midpoint (540, 650) has about 845.0.
  // That gap is well above the tolerance of 0.01.
  EXPECT_NEAR(positions[7].y, half.y, 1e-2f);  // frame 8: e = 0.5
  EXPECT_NEAR(positions[7].x, half.x, 1e-2f);

  Frame(kStep);
  EXPECT_FALSE(word) << "destroyed in the frame after the elapsed time reached 1 s";
  EXPECT_TRUE(Words().empty());
}

TEST_F(PraiseWordManagerTest, ShortAnimationsKeepTheFadeInAndSkipTheHold) {
  PraiseWordManager& manager = MakeManager();
  // T = 0.25 < 0.1 + 0.3: the fade-in runs out, then the fade-out starts from its own formula.
  manager.Show(PraiseWord::GREAT, engine::Vec3(100, 100, 0), 0.25f, 50.0f);
  // Frame 2 ends the fade-in at e = 0.125 and takes the first fade-out step as well, so it shows e
  // = 0.1875 and alpha 0.0625 / 0.3, about 0.21. The word never becomes opaque. Frame 3 reaches e
  // = 0.25 and alpha 0.
  ExpectAlphas(AlphaPerFrame(), {0.625f, (0.25f - 0.1875f) / 0.3f, 0.0f});
  // T = 0.0625, not above the fade-in: destroyed as soon as the fade-in ends.
  manager.Show(PraiseWord::GREAT, engine::Vec3(100, 100, 0), 0.0625f, 50.0f);
  // The previous call ran its word to the end, so the one measured here is the new one.
  ExpectAlphas(AlphaPerFrame(), {0.625f});
}

TEST_F(PraiseWordManagerTest, ModifiedFadeLengthsApplyToWordsAlreadyAnimating) {
  PraiseWordManager& manager = MakeManager();
  manager.Show(PraiseWord::AMAZING, engine::Vec3(100, 100, 0), 1.0f, 0.0f);
  Frame(kStep);
  manager.ModifyAnimationConfig(0.25f, 0.5f);
  Frame(kStep);
  // The lengths are read while the word animates, not fixed at Show: with the old 0.1 s fade-in it
  // would be opaque by now instead of at 0.5.
  EXPECT_NEAR(Words().front()->color.a, 0.125f / 0.25f, 1e-4f);  // e = 1/8 into a 1/4 s fade-in
}

TEST_F(PraiseWordManagerTest, ShowOnceShowsOneWordAtATime) {
  PraiseWordManager& manager = MakeManager();
  manager.ShowOnce(PraiseWord::GOOD, engine::Vec3(100, 100, 0), 0.25f, 10.0f);
  // Ignored without an error because the first word is still up. The three ShowOnce calls in this
  // test also go through three different argument lists.
  manager.ShowOnce(PraiseWord::GREAT, engine::Vec3(100, 100, 0), engine::Vec3(1), 0.25f, 10.0f);
  ASSERT_EQ(Words().size(), 1u);
  EXPECT_EQ(Words().front()->sprite, "UI/good.png");
  EXPECT_TRUE(manager.ExistsDisplayedWord());
  // Called only to play the word to its end, which lowers the flag; the alphas are not needed.
  AlphaPerFrame();
  EXPECT_FALSE(manager.ExistsDisplayedWord());
  manager.ShowOnce(PraiseWord::GREAT, engine::Vec3(100, 100, 0), engine::Vec3(1), engine::Vec3(0), 0.25f, 10.0f);
  ASSERT_EQ(Words().size(), 1u);
  EXPECT_EQ(Words().front()->sprite, "UI/great.png");
}

TEST_F(PraiseWordManagerTest, APlainWordEndingClearsTheShowOnceFlagEarly) {
  PraiseWordManager& manager = MakeManager();
  manager.ShowOnce(PraiseWord::GOOD, engine::Vec3(100, 100, 0), 2.0f, 10.0f);
  manager.Show(PraiseWord::GREAT, engine::Vec3(200, 100, 0), 0.25f, 10.0f);
  for (int i = 0; i < 4; ++i) Frame(kStep);
  EXPECT_EQ(Words().size(), 1u) << "the short plain word is gone";
  // The flag does not remember which word raised it, so the end of the plain word lowers it while
  // the 2 s word is still on screen. The next ShowOnce therefore adds a second word.
  EXPECT_FALSE(manager.ExistsDisplayedWord());
  manager.ShowOnce(PraiseWord::AMAZING, engine::Vec3(100, 100, 0), 2.0f, 10.0f);
  EXPECT_EQ(Words().size(), 2u);
}

TEST_F(PraiseWordManagerTest, DeactivatingTheManagerLeavesThePictureWhereItIs) {
  PraiseWordManager& manager = MakeManager();
  manager.Show(PraiseWord::GOOD, engine::Vec3(100, 100, 0), 1.0f, 100.0f);
  for (int i = 0; i < 4; ++i) Frame(kStep);
  const engine::Vec3 at = Words().front()->GetTransform().Position();
  manager.Owner().SetActive(false);
  // Forty frames are 2.5 s, well past the word's 1 s life. The manager drives the animation, so
  // with it inactive the picture neither moves nor gets destroyed.
  for (int i = 0; i < 40; ++i) Frame(kStep);
  ASSERT_EQ(Words().size(), 1u);
  EXPECT_EQ(Words().front()->GetTransform().Position(), at);
}

TEST_F(PraiseWordManagerTest, AShortPictureListIsReportedAndItsMissingWordsAreNotShown) {
  engine::LogRecorder recorder;
  PraiseWordManager& manager = MakeManager({"UI/good.png", "UI/great.png"});
  EXPECT_EQ(recorder.Texts(engine::LogLevel::Error).size(), 1u);
  // AMAZING lies beyond the two pictures, so no word is made, whereas GREAT still has one and
  // works.
  manager.Show(PraiseWord::AMAZING, engine::Vec3(100, 100, 0), 1.0f, 10.0f);
  EXPECT_TRUE(Words().empty());
  manager.Show(PraiseWord::GREAT, engine::Vec3(100, 100, 0), 1.0f, 10.0f);
  EXPECT_EQ(Words().size(), 1u);
}

TEST_F(PraiseWordManagerTest, AShowOnceThatShowsNothingDoesNotBlockTheNextWord) {
  struct Case {
    const char* name;
    bool withCanvas;
    bool withTemplate;
    PraiseWord word;  // the list below has pictures for GOOD and GREAT only
  };
  const Case cases[] = {
      {"no picture for the word", true, true, PraiseWord::AMAZING},
      {"no template", true, false, PraiseWord::GOOD},
      {"no canvas", false, true, PraiseWord::GOOD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogRecorder recorder;
    PraiseWordManager& manager = MakeManager({"UI/good.png", "UI/great.png"});
    // Set up again after activation to take away the canvas or the template. The total of two
    // errors below shows that this second SetUp does not report the short list again.
    manager.SetUp(c.withCanvas ? canvas->GetComponent<engine::Canvas>() : nullptr,
                  c.withTemplate ? templateImage : nullptr, {"UI/good.png", "UI/great.png"});
    manager.ShowOnce(c.word, engine::Vec3(100, 100, 0), 0.0625f, 10.0f);
    EXPECT_TRUE(Words().empty());
    // A flag left raised by a word that was never created would block later ShowOnce calls, since
    // no animation would end to lower it.
    EXPECT_FALSE(manager.ExistsDisplayedWord());
    EXPECT_EQ(recorder.Texts(engine::LogLevel::Error).size(), 2u) << "the short list and the failed word";

    manager.SetUp(canvas->GetComponent<engine::Canvas>(), templateImage, {"UI/good.png", "UI/great.png"});
    manager.ShowOnce(PraiseWord::GREAT, engine::Vec3(100, 100, 0), 0.0625f, 10.0f);
    EXPECT_EQ(Words().size(), 1u) << "the next word is shown";
    // Plays the word out and removes the manager, so the next row starts with an empty canvas.
    AlphaPerFrame();
    engine::Destroy(manager.Owner());
    Frame(kStep);
  }

  // An animation that ends as it starts leaves nothing on screen, and nothing blocked.
  PraiseWordManager& manager = MakeManager();
  manager.ModifyAnimationConfig(0.0f, 0.0f);
  // With zero lengths the animation is over before ShowOnce returns. The flag has to be raised
  // before the animation starts; raised afterwards, it would stay up for good.
  manager.ShowOnce(PraiseWord::GREAT, engine::Vec3(100, 100, 0), 0.0f, 10.0f);
  EXPECT_FALSE(manager.ExistsDisplayedWord());
}

TEST_F(PraiseWordManagerTest, AWordDestroyedElsewhereStillClearsTheShowOnceFlag) {
  PraiseWordManager& manager = MakeManager();
  manager.ShowOnce(PraiseWord::GOOD, engine::Vec3(100, 100, 0), 1.0f, 10.0f);
  engine::Destroy(Words().front()->Owner());
  // The animation finds its picture gone at the next frame and must still lower the flag on its
  // way out, long before the 1 s has passed.
  Frame(kStep);
  EXPECT_FALSE(manager.ExistsDisplayedWord());
}

TEST(VectorSlerpTest, TurnsAtAConstantRateAndChangesLengthLinearly) {
  using engine::Vec3;
  // Lengths 2 and 4 meet at 3 halfway, and the right angle between the vectors is halved, so x and
  // y are equal. A straight line would give (1, 2, 0), with a length of about 2.24.
  const Vec3 a(2, 0, 0), b(0, 4, 0);
  const Vec3 mid = Orvane::SlerpVector(a, b, 0.5f);
  EXPECT_NEAR(glm::length(mid), 3.0f, 1e-5f);
  EXPECT_NEAR(mid.x, mid.y, 1e-5f);  // 45 degrees
  EXPECT_NEAR(glm::length(Orvane::SlerpVector(a, b, 2.0f) - b), 0.0f, 1e-5f) << "t is clamped";
  EXPECT_NEAR(glm::length(Orvane::SlerpVector(a, b, -1.0f) - a), 0.0f, 1e-5f);
  // Opposite vectors leave the plane of the turn open, so only the length and the right angle to
  // the x axis are checked, not a particular direction.
  const Vec3 opposite = Orvane::SlerpVector(Vec3(1, 0, 0), Vec3(-1, 0, 0), 0.5f);
  EXPECT_NEAR(glm::length(opposite), 1.0f, 1e-5f);
  EXPECT_NEAR(opposite.x, 0.0f, 1e-5f);
  // A zero vector has no direction to turn from, so the result lies on the straight line, halfway
  // to (0, 2, 0).
  EXPECT_EQ(Orvane::SlerpVector(Vec3(0), Vec3(0, 2, 0), 0.5f), Vec3(0, 1, 0));
}

}  // namespace
