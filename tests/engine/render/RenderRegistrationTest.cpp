// Render components written as scene data, as level designers write them.
#include "engine/render/RenderRegistration.h"

#include "RenderFixture.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"

namespace {

// Colours appear both as four numbers and as hex strings, so both forms are parsed. Plain leaves
// out color2 to show the case without a gradient. Sleeping starts inactive so that a test can
// reach its renderer before activation. Explosion has a rate of 0 and a burst of 40 under a limit
// of 64, which makes its particle count after Play exactly 40.
constexpr const char* kScene = R"({"format": "squadsurge-scene", "version": 1, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -10], "rotation": [30, 0, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "orthographicSize": 12, "nearClip": 0.5, "farClip": 300,
                                                "clearColor": "#336699"}}]},
  {"name": "Sun", "rotation": [50, -30, 0],
   "components": [{"type": "Light", "fields": {"color": [1, 0.9, 0.8, 1], "intensity": 1.2}}]},
  {"name": "Gate", "components": [
     {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": [0, 0, 1, 0.5], "color2": "#FF0000",
        "texture": "Texture/stripes.png", "offset": [0.25, 0.5], "textureScale": [2, 1],
        "transparent": true, "unlit": true, "castBlobShadow": true}}],
   "children": [{"name": "Rate", "position": [0, 1.5, 0], "components": [
     {"type": "WorldText", "fields": {"text": "+5", "fontSize": 2, "color": "#FFFF00", "alignment": "Left"}}]}]},
  {"name": "Plain", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere"}}]},
  {"name": "Sleeping", "active": false, "components": [
     {"type": "MeshRenderer", "fields": {"mesh": "Quad", "color": [0, 1, 0, 1]}}]},
  {"name": "Explosion", "components": [{"type": "ParticleSystem", "fields": {
     "duration": 0.5, "loop": false, "playOnAwake": false, "burstCount": 40, "rateOverTime": 0,
     "lifetime": 0.8, "startSpeedMin": 2, "startSpeedMax": 6, "startSize": 0.3, "endSizeScale": 0.1,
     "gravity": [0, -9.8, 0], "startColor": [1, 0.8, 0.2, 1], "endColor": [1, 0.2, 0, 0], "shape": "Sphere",
     "shapeRadius": 0.5, "coneAngle": 10, "simulationSpace": "World", "maxParticles": 64,
     "texture": "Effect/spark.png", "additive": true, "seed": 7}}]}
]})";

class RenderRegistrationTest : public RenderFixture {
 protected:
  // BuildSceneFromText takes no registry, so it is handed over through the static state of
  // SceneAssets. This has to happen before a test builds a scene, and the component types must be
  // registered for the loader to know their names.
  RenderRegistrationTest() {
    engine::RegisterRenderComponents(registry);
    engine::SceneAssets::SetRegistry(registry);
  }
  // The destructor body runs before the members are destroyed, so the static state is cleared
  // while the registry still exists, and the next test does not inherit it.
  ~RenderRegistrationTest() override { engine::SceneAssets::Reset(); }

  template <class T>
  T& Get(const std::string& name) {
    // Searches only the root objects of the active scene, so a nested object such as Rate has to
    // be reached through its parent. The loop does not stop at a match; if two roots shared a
    // name, the later one would be returned.
    engine::SceneObject* object = nullptr;
    for (const auto& root : runtime.ActiveScene()->RootObjects()) {
      if (root->Name() == name) object = root.get();
    }
    EXPECT_NE(object, nullptr) << name;
    T* component = object->GetComponent<T>();
    EXPECT_NE(component, nullptr) << name;
    return *component;
  }

  engine::ComponentRegistry registry;
};

TEST_F(RenderRegistrationTest, EveryTypeAndFieldLoadsFromSceneData) {
  // The recorder has to exist before the scene is built, otherwise errors logged during loading
  // would not be in it.
  engine::LogRecorder log;
  ASSERT_TRUE(engine::BuildSceneFromText(kScene, "Render.scene"));
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());

  auto& camera = Get<engine::Camera>("Main Camera");
  EXPECT_FLOAT_EQ(camera.FieldOfView(), 50.0f);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 12.0f);
  EXPECT_FLOAT_EQ(camera.NearClip(), 0.5f);
  EXPECT_FLOAT_EQ(camera.FarClip(), 300.0f);
  // The last pair of digits in "#336699" is blue: 0x99 is 153, and 153 / 255 is 0.6. The small
  // tolerance allows for rounding in the conversion.
  EXPECT_NEAR(camera.ClearColor().b, 0x99 / 255.0f, 1e-6f);
  // The scene data sets the tag "MainCamera", and that makes this camera the main one without any
  // code.
  EXPECT_EQ(engine::Camera::Main(), &camera);

  auto& light = Get<engine::Light>("Sun");
  EXPECT_FLOAT_EQ(light.Intensity(), 1.2f);
  EXPECT_FLOAT_EQ(light.GetColor().b, 0.8f);

  auto& gate = Get<engine::MeshRenderer>("Gate");
  EXPECT_EQ(gate.MeshName(), "Cube");
  const engine::Material& material = *gate.SharedMaterial();
  EXPECT_EQ(material.GetColor(), (engine::Color{0, 0, 1, 0.5f}));
  // The data field "color2" ends up in the material property "_Color2". "#FF0000" has no alpha
  // digits, so alpha is expected to be 1.
  EXPECT_EQ(material.GetColor("_Color2"), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(material.MainTexture(), "Texture/stripes.png");
  // "offset" and "textureScale" are fields of the renderer in the data but are stored on its
  // material, as the colours and the texture are.
  EXPECT_EQ(material.MainTextureOffset(), engine::Vec2(0.25f, 0.5f));
  EXPECT_EQ(material.MainTextureScale(), engine::Vec2(2.0f, 1.0f));
  EXPECT_TRUE(material.IsTransparent());
  EXPECT_TRUE(material.IsUnlit());
  EXPECT_TRUE(gate.CastBlobShadow());
  // Without "color2" there is no gradient.
  EXPECT_FALSE(Get<engine::MeshRenderer>("Plain").SharedMaterial()->HasColor("_Color2"));

  // Rate is a child of Gate, so Get would not find it among the roots.
  auto* text = gate.Owner().FindChild("Rate")->GetComponent<engine::WorldText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "+5");
  EXPECT_FLOAT_EQ(text->FontSize(), 2.0f);
  EXPECT_EQ(text->Alignment(), engine::TextAlign::Left);
  EXPECT_EQ(text->GetColor(), (engine::Color{1, 1, 0, 1}));

  auto& explosion = Get<engine::ParticleSystem>("Explosion");
  EXPECT_FALSE(explosion.IsPlaying());  // playOnAwake was off in the data
  // Enum fields are written as names in the data, here "Sphere" and "World", and arrive as enum
  // values.
  EXPECT_EQ(explosion.shape, engine::EmissionShape::Sphere);
  EXPECT_EQ(explosion.simulationSpace, engine::SimulationSpace::World);
  EXPECT_EQ(explosion.maxParticles, 64);
  EXPECT_EQ(explosion.gravity, engine::Vec3(0, -9.8f, 0));
  EXPECT_TRUE(explosion.additive);
  EXPECT_EQ(explosion.texture, "Effect/spark.png");
  // No frame is run after Play, so the burst has to be emitted by the call itself. With
  // rateOverTime at 0 nothing adds to the 40 particles.
  explosion.Play();
  EXPECT_EQ(explosion.ParticleCount(), 40u);
}

TEST_F(RenderRegistrationTest, CodeChangesBeforeActivationWinOverTheData) {
  ASSERT_TRUE(engine::BuildSceneFromText(kScene, "Render.scene"));
  // An inactive object is still listed among the roots and already has its components, so it can
  // be found and changed before it first wakes.
  engine::SceneObject* sleeping = nullptr;
  for (const auto& root : runtime.ActiveScene()->RootObjects()) {
    if (root->Name() == "Sleeping") sleeping = root.get();
  }
  ASSERT_NE(sleeping, nullptr);
  auto* renderer = sleeping->GetComponent<engine::MeshRenderer>();
  // The green from the data is in place before activation; loading does not put the fields off
  // until the object wakes.
  EXPECT_EQ(renderer->GetMaterial().GetColor(), (engine::Color{0, 1, 0, 1}));
  renderer->GetMaterial().SetColor({1, 0, 0, 1});
  // Activation must not apply the scene data again. If it did, the red set above would turn back
  // to the green of the data.
  sleeping->SetActive(true);
  EXPECT_EQ(renderer->SharedMaterial()->GetColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(renderer->MeshName(), "Quad");
}

TEST_F(RenderRegistrationTest, CopiesOfLiveObjectsCarryTheAuthoredValues) {
  ASSERT_TRUE(engine::BuildSceneFromText(kScene, "Render.scene"));
  auto& gate = Get<engine::MeshRenderer>("Gate");
  engine::SceneObject* copy = engine::Instantiate(gate.Owner());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  // The copy gets a material object of its own with the same contents, so recolouring one gate
  // leaves the other as it is.
  EXPECT_NE(copied->SharedMaterial(), gate.SharedMaterial());
  EXPECT_EQ(copied->SharedMaterial()->GetColor("_Color2"), (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(copied->CastBlobShadow());
  auto& explosion = Get<engine::ParticleSystem>("Explosion");
  // Explosion has not been played here, so this compares the settings written in the data and not
  // the state of a running effect.
  auto* effect = engine::Instantiate(explosion.Owner())->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->burstCount, 40);
  EXPECT_EQ(effect->shape, engine::EmissionShape::Sphere);
}

TEST_F(RenderRegistrationTest, BadValuesAreReportedWithFileAndObject) {
  engine::LogRecorder log;
  // The return value is ignored on purpose: the test is about what gets logged. One field names an
  // enum value that does not exist, and the other gives a string where a number is needed.
  engine::BuildSceneFromText(R"({"format": "squadsurge-scene", "version": 1, "objects": [
    {"name": "Odd", "components": [
      {"type": "ParticleSystem", "fields": {"shape": "Donut"}},
      {"type": "WorldText", "fields": {"fontSize": "big"}}]}]})",
                             "Odd.scene");
  const auto errors = log.Texts(engine::LogLevel::Error);
  // At least one error per bad field is required, which also shows that loading goes on after the
  // first. ASSERT stops the test here, since the loop would pass without checking anything if the
  // list were empty.
  ASSERT_GE(errors.size(), 2u);
  for (const auto& error : errors) {
    EXPECT_NE(error.find("Odd.scene"), std::string::npos) << error;
    EXPECT_NE(error.find("Odd"), std::string::npos) << error;
  }
}

}  // namespace
