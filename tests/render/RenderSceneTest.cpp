// Renders known scenes into a hidden window and checks the picture. Needs a display: ctest runs
// it under Xvfb (software GL); without one every test skips.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <set>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/WorldText.h"

namespace {

namespace fs = std::filesystem;
using engine::Bitmap;
using engine::Color;
using engine::Vec3;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// One hidden window and renderer for the whole run; each test gets a fresh runtime and scene.
class RenderSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Keep SDL's video (and with it the GL driver) loaded until exit, so that a leak report
    // names the driver's modules instead of "<unknown module>" (see lsan.supp).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    engine::WindowOptions options;
    options.title = "render test";
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.resizable = false;
    s_window = engine::RenderWindow::Create(options);
    if (s_window) s_renderer = engine::GlRenderer::Create(*s_window);
  }
  static void TearDownTestSuite() {
    // The renderer was created on the window, so it has to go first.
    s_renderer.reset();
    s_window.reset();
  }

  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the tests can use s_renderer without
    // checking it.
    if (!s_renderer) GTEST_SKIP() << "no display (run under xvfb-run)";
    // The renderer is shared by the whole run, so fog settings and overlay sources left by an
    // earlier test would otherwise show up in this one's picture.
    s_renderer->Settings() = engine::RenderSettings{};
    s_renderer->ClearOverlaySources();
    // The scene's loader adds nothing; each test builds its own objects once the scene is loaded.
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
    runtime.SetRenderer(s_renderer.get());
  }
  // The runtime dies with the test while the renderer lives on for the next one, so the two are
  // parted here.
  void TearDown() override { runtime.SetRenderer(nullptr); }

  // A camera five units behind the origin looking down +z, clearing to blue.
  engine::Camera& MakeCamera() {
    auto& object = engine::CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, 0, -5});
    auto* camera = object.AddComponent<engine::Camera>();
    camera->SetClearColor({0, 0, 1, 1});
    // At 5 units the view reaches 5 * tan(30°) = 2.89 units above and below the middle, which is
    // 240 pixels, so one unit at z = 0 is about 83 pixels. The sample positions in the tests
    // follow from this.
    camera->SetFieldOfView(60.0f);
    return *camera;
  }
  // A light shining the way the camera looks, so faces towards the camera are fully lit.
  void MakeLight() {
    auto* light = engine::CreateObject("Sun").AddComponent<engine::Light>();
    light->SetColor(Color::White());
  }
  // The returned reference lets a test go on to change the material or the owner. The objects have
  // no parent, so the local scale is also their size in the world.
  engine::MeshRenderer& MakeMesh(const std::string& name, const char* mesh, Vec3 position, Color color,
                                 Vec3 scale = Vec3(1.0f)) {
    auto& object = engine::CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMeshName(mesh);
    renderer->GetMaterial().SetColor(color);
    return *renderer;
  }

  void UseGreenFog(float start, float end) {
    engine::RenderSettings& settings = s_renderer->Settings();
    settings.fogEnabled = true;
    settings.fogColor = {0, 1, 0, 1};
    settings.fogStart = start;
    settings.fogEnd = end;
  }

  // Runs one frame with the renderer attached and reads the picture back. It uses EXPECT because
  // it returns a value, which also means that a test goes on after a failed read.
  Bitmap Draw() {
    runtime.RunFrame(1.0 / 60.0);
    Bitmap frame;
    EXPECT_TRUE(s_renderer->ReadLastFrame(frame));
    EXPECT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.height, kHeight);
    return frame;
  }

  static inline std::unique_ptr<engine::RenderWindow> s_window;
  // Declared after the window, so that even at program exit it would be destroyed before it.
  static inline std::unique_ptr<engine::GlRenderer> s_renderer;
  engine::Runtime runtime;
};

// The average colour of a square of pixels around (x, y).
Color Around(const Bitmap& frame, int x, int y, int radius = 3) {
  // Averages (2 * radius + 1) squared pixels: 49 for the default radius, 9 for a radius of 1. The
  // edge samples at x = 4 and y = kHeight - 5 stay inside the frame, covering columns 1 to 7 and
  // rows 472 to 478.
  Color sum{0, 0, 0, 0};
  int count = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const Color c = frame.PixelAt(x + dx, y + dy);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
      ++count;
    }
  }
  return {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
}

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 0.08f) {
  // Alpha is not compared. The default tolerance of 0.08 is about 20 steps of an 8-bit channel.
  const bool close = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                     std::abs(actual.b - expected.b) <= tolerance;
  if (close) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ") is not near (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ")";
}

std::size_t DistinctColours(const Bitmap& frame) {
  std::set<std::tuple<int, int, int>> seen;
  // Writing the bound as i + 3 < size keeps the unsigned arithmetic from wrapping on an empty
  // bitmap, which then counts as 0 colours. Alpha is left out of the key.
  for (std::size_t i = 0; i + 3 < frame.pixels.size(); i += 4) {
    seen.emplace(frame.pixels[i], frame.pixels[i + 1], frame.pixels[i + 2]);
  }
  return seen.size();
}

TEST_F(RenderSceneTest, RedCubeOnBlueWithAWhiteCornerQuadAndAScreenshot) {
  MakeCamera();
  MakeLight();
  MakeMesh("Cube", "Cube", {0, 0, 0}, {1, 0, 0, 1}, Vec3(1.5f));
  s_renderer->AddOverlaySource([](engine::DrawList2D& list) {
    // Overlay coordinates are pixels with y growing downwards, so this covers columns 230 to 269
    // and rows 0 to 39.
    list.AddQuad({kWidth - 40.0f, 0, 40, 40}, Color::White());
  });
  const Bitmap frame = Draw();

  // Blue, red and white already make three, so two or fewer means that a part is missing.
  EXPECT_GT(DistinctColours(frame), 2u) << "the picture is blank";
  EXPECT_TRUE(Near(Around(frame, kWidth / 2, kHeight / 2), {1, 0, 0, 1})) << "centre";
  // The cube's front face is 4.25 units away and reaches about 73 pixels from the centre, so both
  // edge samples lie well outside it.
  EXPECT_TRUE(Near(Around(frame, 4, kHeight / 2), {0, 0, 1, 1})) << "left edge";
  EXPECT_TRUE(Near(Around(frame, kWidth / 2, kHeight - 5), {0, 0, 1, 1})) << "bottom edge";
  EXPECT_TRUE(Near(Around(frame, kWidth - 20, 20), {1, 1, 1, 1})) << "top-right quad";
  // Column 210 is 20 pixels left of the quad's edge at 230.
  EXPECT_TRUE(Near(Around(frame, kWidth - 60, 20), {0, 0, 1, 1})) << "beside the quad";
  EXPECT_EQ(s_renderer->LastFrameStats().meshDraws, 1);
  EXPECT_EQ(s_renderer->LastFrameStats().overlayItems, 1);

  const fs::path file = fs::path(SQUADSURGE_RENDER_OUTPUT) / "red_cube.png";
  std::error_code ignored;
  // A file from an earlier run would let the read below succeed even if nothing was written. The
  // error code overload does not throw, and a missing file is fine.
  fs::remove(file, ignored);
  ASSERT_TRUE(s_renderer->CaptureScreenshot(file));
  std::string error;
  const auto read = engine::ReadBitmapFile(file, error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_EQ(read->width, frame.width);
  EXPECT_EQ(read->height, frame.height);
  // PNG loses nothing, so the file has to match the frame read back byte for byte.
  EXPECT_EQ(read->pixels, frame.pixels);
  EXPECT_TRUE(Near(read->PixelAt(kWidth / 2, kHeight / 2), {1, 0, 0, 1}));
}

TEST_F(RenderSceneTest, TranslucentSurfacesBlendOverWhatIsBehind) {
  MakeCamera();
  MakeLight();
  MakeMesh("Cube", "Cube", {0, 0, 0}, {1, 0, 0, 1}, Vec3(1.5f));
  // Three units from the camera, a pane 4 units wide reaches about 277 pixels from the centre, so
  // it covers the whole view. At alpha 0.5 it gives half its green and half of what is behind.
  auto& glass = MakeMesh("Glass", "Quad", {0, 0, -2}, {0, 1, 0, 0.5f}, Vec3(4.0f));
  glass.GetMaterial().SetTransparent(true);
  // Unlit, so that the expected mix follows from the material colour alone.
  glass.GetMaterial().SetUnlit(true);
  // A second pane hidden behind the cube must not show through it.
  auto& hidden = MakeMesh("Hidden", "Quad", {0, 0, 3}, {1, 1, 1, 0.9f}, Vec3(1.0f));
  hidden.GetMaterial().SetTransparent(true);
  const Bitmap frame = Draw();
  EXPECT_TRUE(Near(Around(frame, kWidth / 2, kHeight / 2), {0.5f, 0.5f, 0, 1})) << "green over red";
  // Row 150 is 90 pixels above the centre, beyond the cube's 73, so blue is what the pane mixes
  // with here.
  EXPECT_TRUE(Near(Around(frame, kWidth / 2, 150), {0, 0.5f, 0.5f, 1})) << "green over blue";
}

TEST_F(RenderSceneTest, SecondColourPaintsABottomToTopGradient) {
  MakeCamera();
  // The material colour, black, is the bottom end of the gradient; _Color2 below gives the white
  // top end.
  auto& panel = MakeMesh("Panel", "Quad", {0, 0, 0}, {0, 0, 0, 1}, Vec3(3.0f));
  panel.GetMaterial().SetUnlit(true);
  panel.GetMaterial().SetColor("_Color2", {1, 1, 1, 1});
  const Bitmap frame = Draw();
  // The quad spans about 125 pixels above and below the middle.
  const Color top = Around(frame, kWidth / 2, kHeight / 2 - 90);
  const Color middle = Around(frame, kWidth / 2, kHeight / 2);
  const Color bottom = Around(frame, kWidth / 2, kHeight / 2 + 90);
  // At 90 of 125 pixels from the middle the gradient should be near 0.86 at the top and 0.14 at
  // the bottom, so each step is about 0.36 and a margin of 0.2 leaves room.
  EXPECT_GT(top.r, middle.r + 0.2f);
  EXPECT_GT(middle.r, bottom.r + 0.2f);
  EXPECT_TRUE(Near(middle, {0.5f, 0.5f, 0.5f, 1}, 0.1f));
}

TEST_F(RenderSceneTest, TexturesKeepTheirOrientationIn3DAndInTheOverlay) {
  // A 2 x 2 picture: red, green on top; blue, white below.
  const fs::path assets = fs::path(SQUADSURGE_RENDER_OUTPUT) / "assets";
  fs::create_directories(assets / "Texture");
  Bitmap picture;
  picture.width = picture.height = 2;
  picture.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::string error;
  // Stops the test before the assets directory is changed, so a failure here leaves no altered
  // path for later tests.
  ASSERT_TRUE(engine::WritePng(assets / "Texture" / "quads.png", picture, error)) << error;
  engine::Paths::SetAssetsDir(assets);

  MakeCamera();
  auto& board = MakeMesh("Board", "Quad", {0, 0, 0}, Color::White(), Vec3(2.0f));
  board.GetMaterial().SetUnlit(true);
  board.GetMaterial().SetMainTexture("Texture/quads.png");
  // With two texels a side, smooth filtering would mix the four colours across the board; nearest
  // keeps each quarter flat.
  board.GetMaterial().SetFilter(engine::TextureFilter::Nearest);
  s_renderer->AddOverlaySource(
      [](engine::DrawList2D& list) { list.AddQuad({0, 0, 120, 120}, Color::White(), "Texture/quads.png"); });
  const Bitmap frame = Draw();
  // Put back as soon as the picture is drawn and before any check, because the path is not part of
  // the fixture.
  engine::Paths::SetAssetsDir({});

  // The board spans about 156 pixels around the centre.
  const int cx = kWidth / 2, cy = kHeight / 2, d = 40;
  EXPECT_TRUE(Near(Around(frame, cx - d, cy - d, 2), {1, 0, 0, 1})) << "3D top-left";
  EXPECT_TRUE(Near(Around(frame, cx + d, cy - d, 2), {0, 1, 0, 1})) << "3D top-right";
  EXPECT_TRUE(Near(Around(frame, cx - d, cy + d, 2), {0, 0, 1, 1})) << "3D bottom-left";
  EXPECT_TRUE(Near(Around(frame, cx + d, cy + d, 2), {1, 1, 1, 1})) << "3D bottom-right";
  // Each texel covers 60 of the quad's 120 pixels, so 30 and 90 are the middles of the quarters.
  EXPECT_TRUE(Near(Around(frame, 30, 30, 2), {1, 0, 0, 1})) << "overlay top-left";
  EXPECT_TRUE(Near(Around(frame, 90, 30, 2), {0, 1, 0, 1})) << "overlay top-right";
  EXPECT_TRUE(Near(Around(frame, 90, 90, 2), {1, 1, 1, 1})) << "overlay bottom-right";
}

TEST_F(RenderSceneTest, FogFadesDistantSurfacesToTheFogColour) {
  MakeCamera();
  auto& near = MakeMesh("Near", "Cube", {-1, 0, 0}, {1, 0, 0, 1});
  auto& far = MakeMesh("Far", "Cube", {30, 0, 200}, {1, 0, 0, 1}, Vec3(60.0f));
  near.GetMaterial().SetUnlit(true);
  far.GetMaterial().SetUnlit(true);
  // The near cube's front face is 4.5 units from the camera, before the fog starts; the far one's
  // is 175 units away in depth, past its end.
  UseGreenFog(10.0f, 100.0f);
  const Bitmap frame = Draw();
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // These are the middles of the front faces: the near cube's half side is 0.5, and the far one's
  // is 30, which puts its face at 200 - 30 = 170.
  const Vec3 nearPixel = camera->WorldToScreenPoint({-1, 0, -0.5f});
  const Vec3 farPixel = camera->WorldToScreenPoint({30, 0, 170});
  EXPECT_TRUE(Near(Around(frame, int(nearPixel.x), int(nearPixel.y)), {1, 0, 0, 1})) << "near stays red";
  EXPECT_TRUE(Near(Around(frame, int(farPixel.x), int(farPixel.y)), {0, 1, 0, 1})) << "far turns to fog";
}

// A long bar across the view: its corners lie deep in the fog while its middle, in front of the
// camera, is only part of the way in; blending the corners' fog would paint it all fog colour.
TEST_F(RenderSceneTest, FogAcrossALongBarFollowsTheDistanceOfEachPixel) {
  MakeCamera();
  // The bar's ends are 200 units to either side, where the fog is complete, and its top face is at
  // -5 + 0.25 = -4.75.
  auto& bar = MakeMesh("Bar", "Cube", {0, -5, 40}, {1, 0, 0, 1}, Vec3(400, 0.5f, 20));
  bar.GetMaterial().SetUnlit(true);
  UseGreenFog(10.0f, 100.0f);
  const Bitmap frame = Draw();
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Vec3 top(0, -4.75f, 40);
  const Vec3 pixel = camera->WorldToScreenPoint(top);
  // Fog grows linearly with the distance from the eye, from 10 to 100. Here that is sqrt(4.75² +
  // 45²), about 45.25, so (100 - 45.25) / 90 of the red remains.
  const float visible = (100.0f - glm::distance(top, Vec3(0, 0, -5))) / 90.0f;  // about 0.61
  // A radius of 1 keeps the samples on the thin strip that the top face makes on the screen, where
  // the distance hardly changes.
  EXPECT_TRUE(Near(Around(frame, int(pixel.x), int(pixel.y), 1), {visible, 1.0f - visible, 0, 1}, 0.06f));
}

// The scene is left out under an opaque banner; a translucent one still shows it through.
TEST_F(RenderSceneTest, BannersAlongTheEdgesCoverOrShowTheSceneAsTheirAlphaSays) {
  MakeCamera();
  // The front face is 9.5 units away and reaches far past every edge of the view, so there is red
  // behind both banners.
  MakeMesh("Wall", "Cube", {0, 0, 5}, {1, 0, 0, 1}, Vec3(40, 40, 1)).GetMaterial().SetUnlit(true);
  s_renderer->AddOverlaySource([](engine::DrawList2D& list) {
    list.AddQuad({0, kHeight - 60.0f, kWidth, 60}, {1, 1, 1, 1});
    list.AddQuad({0, 0, kWidth, 60}, {1, 1, 1, 0.5f});
  });
  const Bitmap frame = Draw();
  EXPECT_TRUE(Near(Around(frame, kWidth / 2, kHeight - 30), {1, 1, 1, 1})) << "under the opaque banner";
  // Half white over red: red stays 1, while green and blue become 0.5.
  EXPECT_TRUE(Near(Around(frame, kWidth / 2, 30), {1, 0.5f, 0.5f, 1})) << "under the translucent bar";
  EXPECT_TRUE(Near(Around(frame, kWidth / 2, kHeight / 2), {1, 0, 0, 1})) << "between them";
}

TEST_F(RenderSceneTest, BlobShadowsDarkenTheGroundUnderCasters) {
  engine::Camera& camera = MakeCamera();
  camera.GetTransform().SetPosition({0, 6, -6});
  // From (0, 6, -6) a pitch of 45 degrees points straight at the origin, so the sampled ground
  // point is in the middle of the picture.
  camera.GetTransform().SetEulerAngles({45, 0, 0});
  auto& ground = MakeMesh("Ground", "Plane", {0, 0, 0}, {1, 1, 1, 1});
  ground.GetMaterial().SetUnlit(true);
  auto& caster = MakeMesh("Caster", "Cube", {0, 1.5f, 0}, {1, 0, 0, 1});
  caster.SetCastBlobShadow(true);
  // Inactive for the first picture, so the only difference between the two is the caster and its
  // shadow.
  caster.Owner().SetActive(false);
  // From this angle the ground right under the cube is in sight below it.
  const Vec3 under = camera.WorldToScreenPoint({0, 0, 0});
  const Bitmap lit = Draw();
  caster.Owner().SetActive(true);
  const Bitmap shaded = Draw();
  EXPECT_TRUE(Near(Around(lit, int(under.x), int(under.y)), {1, 1, 1, 1}));
  EXPECT_LT(Around(shaded, int(under.x), int(under.y)).g, 0.9f);
  // The lower bound tells a shadow from the cube itself, whose red has no green in it: a sample
  // that landed on the cube would fail here.
  EXPECT_GT(Around(shaded, int(under.x), int(under.y)).g, 0.2f);
}

TEST_F(RenderSceneTest, WorldTextsAndParticlesDrawFacingTheCamera) {
  MakeCamera();
  auto& label = engine::CreateObject("Label");
  label.GetTransform().SetPosition({0, 1.5f, 0});
  auto* text = label.AddComponent<engine::WorldText>();
  text->SetText("88");
  text->SetFontSize(1.5f);
  text->SetColor({1, 1, 0, 1});
  auto& effect = engine::CreateObject("Effect");
  effect.GetTransform().SetPosition({0, -1.5f, 0});
  auto* particles = effect.AddComponent<engine::ParticleSystem>();
  particles->playOnAwake = false;
  // Emission is held while the fields are set, and Play below starts it with all of them in place.
  particles->Stop(true, true);
  // No speed and no radius keep all the particles at the effect's position, where the sample is
  // taken.
  particles->startSpeedMin = particles->startSpeedMax = 0.0f;
  particles->shapeRadius = 0.0f;
  particles->startSize = 1.0f;
  // One burst of five with no steady emission makes the count exact, and a lifetime of 10 s
  // outlasts the single frame drawn.
  particles->burstCount = 5;
  particles->rateOverTime = 0;
  particles->lifetime = 10.0f;
  particles->startColor = particles->endColor = {1, 0, 1, 1};
  particles->Play();

  const Bitmap frame = Draw();
  engine::Camera* camera = engine::Camera::Main();
  const Vec3 textPixel = camera->WorldToScreenPoint({0, 1.5f, 0});
  const Vec3 dotPixel = camera->WorldToScreenPoint({0, -1.5f, 0});
  // Somewhere in the text's box a glyph covers the blue background with yellow.
  bool yellow = false;
  for (int dy = -20; dy <= 20 && !yellow; ++dy) {
    for (int dx = -40; dx <= 40 && !yellow; ++dx) {
      const Color c = frame.PixelAt(int(textPixel.x) + dx, int(textPixel.y) + dy);
      yellow = c.r > 0.8f && c.g > 0.8f && c.b < 0.3f;
    }
  }
  // Fonts are a system package: without one (the estimate measures) no text is drawn.
  EXPECT_TRUE(yellow || &engine::TextMetrics::Current() == &engine::TextMetrics::Estimate())
      << "no yellow glyph pixels near the world text";
  EXPECT_EQ(s_renderer->LastFrameStats().worldTexts, 1);
  EXPECT_EQ(s_renderer->LastFrameStats().particles, 5);
  const Color dot = Around(frame, int(dotPixel.x), int(dotPixel.y), 1);
  // Magenta differs from the blue background in the red channel only, so red is what shows that a
  // particle was drawn.
  EXPECT_GT(dot.r, 0.5f);
  EXPECT_LT(dot.g, 0.3f);
}

// Whether any pixel in a box around a world text's screen place `matches`.
bool AnyPixelAround(const Bitmap& frame, int x, int y, bool (*matches)(const Color&)) {
  // Searches 81 by 41 pixels. The predicate is a plain function pointer, so the lambdas passed to
  // it cannot capture anything.
  for (int dy = -20; dy <= 20; ++dy) {
    for (int dx = -40; dx <= 40; ++dx) {
      if (matches(frame.PixelAt(x + dx, y + dy))) return true;
    }
  }
  return false;
}

// How many pixels of one row `matches` covers.
int RowCoverage(const Bitmap& frame, int y, bool (*matches)(const Color&)) {
  int count = 0;
  // Counts every match in the row, connected or not, so it equals a width only while a single
  // object in that row has the colour.
  for (int x = 0; x < frame.width; ++x) count += matches(frame.PixelAt(x, y)) ? 1 : 0;
  return count;
}

TEST_F(RenderSceneTest, OrthographicCamerasDrawNearAndFarAlike) {
  engine::Camera& camera = MakeCamera();
  camera.SetOrthographicSize(4.0f);  // 8 units over 480 pixels: 60 pixels a unit
  // The far cube and label are 45 units from the camera, well within this distance.
  camera.SetFarClip(100.0f);
  MakeLight();
  MakeMesh("Near", "Cube", {-1, 0, 0}, {1, 0, 0, 1});
  MakeMesh("Far", "Cube", {1, 0, 40}, {0, 1, 0, 1});
  auto* text = engine::CreateObject("Far Label").AddComponent<engine::WorldText>();
  text->GetTransform().SetPosition({0, 2, 40});
  text->SetText("88");
  text->SetFontSize(1.0f);
  text->SetColor({1, 1, 0, 1});
  const Bitmap frame = Draw();

  auto red = [](const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
  auto green = [](const Color& c) { return c.g > 0.6f && c.r < 0.3f && c.b < 0.3f; };
  // Each cube is one unit wide and so 60 pixels, although one lies 40 units farther away. In a
  // perspective view the far one would be much narrower.
  EXPECT_NEAR(RowCoverage(frame, kHeight / 2, red), 60, 3);
  EXPECT_NEAR(RowCoverage(frame, kHeight / 2, green), 60, 3);
  EXPECT_TRUE(Near(Around(frame, kWidth / 2 - 60, kHeight / 2), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Around(frame, kWidth / 2 + 60, kHeight / 2), {0, 1, 0, 1}));
  const Vec3 textPixel = camera.WorldToScreenPoint({0, 2, 40});
  // Two units up are 120 pixels, and rows count downwards, so the label is at row 120 whatever its
  // depth.
  EXPECT_NEAR(textPixel.y, kHeight / 2 - 120, 1e-2f);
  auto yellow = [](const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.3f; };
  EXPECT_TRUE(AnyPixelAround(frame, int(textPixel.x), int(textPixel.y), yellow) ||
              &engine::TextMetrics::Current() == &engine::TextMetrics::Estimate())
      << "no yellow glyph pixels near the far world text";
  EXPECT_EQ(s_renderer->LastFrameStats().worldTexts, 1);
}

// A hit-point number stands just in front of its block, as in the stage's prefabs. Seen from above
// (the camera looks down on the blocks), every pixel of the glyphs must show as it does with the
// number alone: the block's faces may not hide the tops of the digits.
TEST_F(RenderSceneTest, BlockNumbersAreWhollyVisibleFromTheCamerasAngles) {
  if (&engine::TextMetrics::Current() == &engine::TextMetrics::Estimate()) GTEST_SKIP() << "no font";
  auto* camera = &MakeCamera();
  MakeLight();
  auto& label = engine::CreateObject("HpText");
  // The block's front face is at z = -0.8, so the number stands 0.13 in front of it. Text faces
  // the camera, so seen from above its top leans back towards the block: at a pitch of 35 degrees,
  // 0.13 / sin(35°), about 0.23 units of height, uses up that gap.
  label.GetTransform().SetPosition({0, 0.13f, -0.93f});
  label.GetTransform().SetLocalScale(Vec3(0.5f));
  auto* text = label.AddComponent<engine::WorldText>();
  text->SetText("5000");
  text->SetFontSize(2.0f);
  text->SetColor(Color::White());
  auto& block = MakeMesh("Block", "Cube", {0, 0, 0}, {1, 0, 0, 1}, {1.9f, 1.6f, 1.6f});

  // Glyph pixels: white over the blue background (anti-aliased edges are left out).
  auto glyphPixels = [](const Bitmap& frame) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const Color c = frame.PixelAt(x, y);
        // The smallest channel is high only for near-white pixels; the red of the block and the
        // blue of the background both have one at 0.
        if (std::min({c.r, c.g, c.b}) > 0.9f) pixels.emplace_back(x, y);
      }
    }
    return pixels;
  };
  struct View {
    float pitch;
    float distance;
  };
  for (const View view : {View{20, 5}, View{35, 4}, View{35, 9}, View{35, 20}, View{55, 7}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << view.pitch << ", distance " << view.distance);
    const float pitch = glm::radians(view.pitch);
    // Moves the camera on a circle around the block's centre. Pitch 35 at distance 4 gives about
    // (0, 2.29, -3.28), and turning it down by the same pitch keeps the block in the middle of the
    // view.
    camera->GetTransform().SetPosition({0, view.distance * std::sin(pitch), -view.distance * std::cos(pitch)});
    camera->GetTransform().SetEulerAngles({view.pitch, 0, 0});
    // Only the mesh renderer is switched off, so the label and the camera are the same in both
    // pictures.
    block.SetEnabled(false);
    const auto alone = glyphPixels(Draw());
    // With no glyph pixels to compare, the count of hidden ones would be 0 and prove nothing.
    ASSERT_GT(alone.size(), 20u) << "the number alone shows no glyph pixels";
    block.SetEnabled(true);
    const Bitmap withBlock = Draw();
    std::size_t hidden = 0;
    for (const auto& [x, y] : alone) {
      const Color c = withBlock.PixelAt(x, y);
      // The limit is lower than the 0.9 used to pick the pixels, so a slight change in shade does
      // not count as hidden, while the red face does.
      if (std::min({c.r, c.g, c.b}) < 0.8f) ++hidden;
    }
    EXPECT_EQ(hidden, 0u) << "of " << alone.size() << " glyph pixels";
  }
  // A block two units nearer on the line of sight still hides the number.
  const Vec3 eye = camera->GetTransform().Position();
  const Vec3 number = label.GetTransform().Position();
  // The centre is 2.8 units from the number towards an eye about 6.4 units away, so this block
  // stands between the two.
  MakeMesh("Front block", "Cube", number + glm::normalize(eye - number) * 2.8f, {1, 0, 0, 1}, {1.9f, 1.6f, 1.6f});
  EXPECT_TRUE(glyphPixels(Draw()).empty());
}

TEST_F(RenderSceneTest, OverlayTextIsDrawnInItsBox) {
  if (&engine::TextMetrics::Current() == &engine::TextMetrics::Estimate()) GTEST_SKIP() << "no font";
  MakeCamera();
  s_renderer->AddOverlaySource([](engine::DrawList2D& list) {
    list.AddText({0, 300, kWidth, 80}, "READY 日本", 40, {1, 1, 1, 1});
  });
  const Bitmap frame = Draw();
  int white = 0;
  for (int y = 300; y < 380; ++y) {
    // The background has no green, so the green channel alone separates the white glyphs from it.
    for (int x = 0; x < kWidth; ++x) white += frame.PixelAt(x, y).g > 0.8f ? 1 : 0;
  }
  int outside = 0;
  // Stops 20 rows above the box, so text drawn far too high is caught while a small overhang at
  // the box's upper edge is not counted.
  for (int y = 0; y < 280; ++y) {
    for (int x = 0; x < kWidth; ++x) outside += frame.PixelAt(x, y).g > 0.8f ? 1 : 0;
  }
  // A low bar beside the box's 270 * 80 = 21600 pixels: it shows that glyphs were drawn, not how
  // they look.
  EXPECT_GT(white, 200);
  EXPECT_EQ(outside, 0);
}

}  // namespace
