/*
 * Checks materials on their own and as held by renderers. A renderer starts with a material of its
 * own, can be pointed at a shared one, and gets a private copy again as soon as GetMaterial is
 * called, while SharedMaterial only looks. The last tests cover how a renderer refuses an unknown
 * mesh and how its world bounds follow its transform and parent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RenderFixture.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The overloads without a name work on "_Color". That entry is special: clearing it puts white
// back but HasColor stays true, whereas another name disappears and merely reads as white.
TEST(MaterialTest, NamedColoursDefaultToWhiteAndCanBeCleared) {
  Material material;
  EXPECT_EQ(material.GetColor(), Color::White());
  EXPECT_FALSE(material.HasColor("_Color2"));
  EXPECT_EQ(material.GetColor("_Color2"), Color::White());
  material.SetColor("_Color2", kRed);
  material.SetColor(kBlue);
  EXPECT_TRUE(material.HasColor("_Color2"));
  EXPECT_EQ(material.GetColor("_Color2"), kRed);
  EXPECT_EQ(material.GetColor("_Color"), kBlue);
  material.ClearColor("_Color2");
  material.ClearColor("_Color");
  EXPECT_FALSE(material.HasColor("_Color2"));
  EXPECT_TRUE(material.HasColor("_Color"));
  EXPECT_EQ(material.GetColor(), Color::White());
}

class RendererMaterialTest : public RenderFixture {
 protected:
  // The mesh is the unit cube, so world bounds in these tests equal the object's scale.
  MeshRenderer& AddRenderer(const std::string& name) {
    auto* renderer = Make(name).AddComponent<MeshRenderer>();
    renderer->SetMeshName("Cube");
    return *renderer;
  }
};

TEST_F(RendererMaterialTest, EachRendererOwnsItsMaterial) {
  MeshRenderer& a = AddRenderer("A");
  MeshRenderer& b = AddRenderer("B");
  a.GetMaterial().SetColor("_Color2", kRed);
  a.GetMaterial().SetMainTextureOffset({0.5f, 0.25f});
  EXPECT_FALSE(b.GetMaterial().HasColor("_Color2"));
  EXPECT_EQ(b.GetMaterial().MainTextureOffset(), engine::Vec2(0.0f));
  // SharedMaterial is used here because it does not create a copy, so comparing does not change
  // ownership.
  EXPECT_NE(a.SharedMaterial(), b.SharedMaterial());
  EXPECT_TRUE(a.OwnsMaterial());
}

TEST_F(RendererMaterialTest, SharingIsExplicitAndGetMaterialBreaksIt) {
  MeshRenderer& a = AddRenderer("A");
  MeshRenderer& b = AddRenderer("B");
  auto shared = std::make_shared<Material>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  shared->SetColor(kBlue);
  EXPECT_EQ(a.SharedMaterial()->GetColor(), kBlue);
  EXPECT_EQ(b.SharedMaterial()->GetColor(), kBlue);
  EXPECT_FALSE(a.OwnsMaterial());

  // Asking for the renderer's own material copies the shared one first.
  a.GetMaterial().SetColor(kRed);
  EXPECT_TRUE(a.OwnsMaterial());
  EXPECT_EQ(a.SharedMaterial()->GetColor(), kRed);
  // The write to a's copy must reach neither b nor the shared material, which both stay blue.
  EXPECT_EQ(b.SharedMaterial()->GetColor(), kBlue);
  EXPECT_EQ(shared->GetColor(), kBlue);
}

TEST_F(RendererMaterialTest, UnknownMeshNameIsRefusedWithTheObjectPath) {
  engine::LogRecorder log;
  MeshRenderer& renderer = AddRenderer("Block");
  EXPECT_FALSE(renderer.SetMeshName("Teapot"));
  // A refused name leaves the previous mesh in place.
  EXPECT_EQ(renderer.MeshName(), "Cube");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Block'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Teapot'"));
}

TEST_F(RendererMaterialTest, WorldBoundsFollowTheObject) {
  MeshRenderer& renderer = AddRenderer("Block");
  auto& transform = renderer.GetTransform();
  transform.SetPosition({1, 2, 3});
  transform.SetLocalScale({2, 4, 6});
  EXPECT_NEAR(renderer.WorldBounds().center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(renderer.WorldBounds().Size().z, 6.0f, 1e-5f);
  // A move of the parent reaches the cached placement too.
  auto& parent = Make("Parent");
  renderer.Owner().SetParent(&parent);
  parent.GetTransform().SetPosition({10, 0, 0});
  // The parent's 10 plus the object's own 1.
  EXPECT_NEAR(renderer.WorldBounds().center.x, 11.0f, 1e-5f);
  // A quarter turn about y lays the 6-long z side along x, so the x size goes from 2 to 6.
  transform.SetLocalEulerAngles({0, 90, 0});
  EXPECT_NEAR(renderer.WorldBounds().Size().x, 6.0f, 1e-4f);
}

}  // namespace
