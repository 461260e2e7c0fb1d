/*
 * Checks which parts of the live scene end up in a render queue and in what order they are drawn.
 * The queue tests build objects in the fixture's loaded scene, then call RenderQueue::Collect,
 * which takes no argument and finds the scene's components by itself. Sorting is a separate step
 * on the collected queue and needs the eye position. The last test runs whole frames through a
 * renderer that only counts them.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/WorldText.h"

namespace {

using engine::MeshRenderer;
using engine::RenderQueue;

class RenderQueueTest : public RenderFixture {
 protected:
  // The material's transparent flag decides which of the two renderer lists Collect uses. Tests
  // keep the returned reference because the queue holds pointers, so entries are compared by
  // address.
  MeshRenderer& AddCube(const std::string& name, engine::Vec3 position, bool transparent = false) {
    auto& object = Make(name);
    object.GetTransform().SetPosition(position);
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->SetMeshName("Cube");
    renderer->GetMaterial().SetTransparent(transparent);
    return *renderer;
  }
};

TEST_F(RenderQueueTest, GathersWhatIsActiveAndEnabled) {
  MeshRenderer& opaque = AddCube("Opaque", {0, 0, 0});
  MeshRenderer& glass = AddCube("Glass", {0, 0, 5}, true);
  AddCube("Disabled", {0, 0, 0}).SetEnabled(false);
  AddCube("Inactive", {0, 0, 0}).Owner().SetActive(false);
  auto& parent = Make("HiddenParent");
  parent.SetActive(false);
  // The child is active itself; it must be left out because its parent is not.
  Make("Child", &parent).AddComponent<MeshRenderer>()->SetMeshName("Cube");
  // An enabled renderer without a mesh name has nothing to draw, and the same goes for EmptyLabel
  // without text below.
  Make("NoMesh").AddComponent<MeshRenderer>();
  opaque.SetCastBlobShadow(true);
  auto* text = Make("Label").AddComponent<engine::WorldText>();
  text->SetText("12");
  Make("EmptyLabel").AddComponent<engine::WorldText>();
  auto* light = Make("Sun").AddComponent<engine::Light>();
  // The queue has room for one light, and the one added first is expected to keep the place.
  Make("SecondSun").AddComponent<engine::Light>();

  const RenderQueue queue = RenderQueue::Collect();
  EXPECT_EQ(queue.opaque, std::vector<MeshRenderer*>{&opaque});
  EXPECT_EQ(queue.transparent, std::vector<MeshRenderer*>{&glass});
  // Casting a blob shadow adds a second entry; the renderer stays in the opaque list as well.
  EXPECT_EQ(queue.shadowCasters, std::vector<MeshRenderer*>{&opaque});
  EXPECT_EQ(queue.texts, std::vector<engine::WorldText*>{text});
  EXPECT_EQ(queue.light, light);
  EXPECT_EQ(queue.camera, nullptr);
}

TEST_F(RenderQueueTest, OnlySystemsWithLiveParticlesAreDrawn) {
  auto* idle = Make("Idle").AddComponent<engine::ParticleSystem>();
  idle->Stop(true, true);
  auto* busy = Make("Busy").AddComponent<engine::ParticleSystem>();
  busy->Emit(3);
  EXPECT_EQ(RenderQueue::Collect().particles, std::vector<engine::ParticleSystem*>{busy});
}

TEST_F(RenderQueueTest, TransparentRenderersSortBackToFront) {
  MeshRenderer& near = AddCube("Near", {0, 0, 2}, true);
  MeshRenderer& far = AddCube("Far", {0, 0, 30}, true);
  MeshRenderer& middle = AddCube("Middle", {1, 0, 10}, true);
  // Both ties are 5 units from the origin, which puts them between Near at 2 and Middle at about
  // 10.05. Sorting by z alone would place them after Near.
  MeshRenderer& tieA = AddCube("TieA", {0, 5, 0}, true);
  MeshRenderer& tieB = AddCube("TieB", {0, -5, 0}, true);
  RenderQueue queue = RenderQueue::Collect();
  queue.SortTransparent({0, 0, 0});
  EXPECT_EQ(queue.transparent, (std::vector<MeshRenderer*>{&far, &middle, &tieA, &tieB, &near}));
  // Seen from the other end the order turns around (ties keep scene order).
  queue.SortTransparent({0, 0, 40});
  EXPECT_EQ(queue.transparent, (std::vector<MeshRenderer*>{&tieA, &tieB, &near, &middle, &far}));
}

TEST_F(RenderQueueTest, OpaqueRenderersSortNearestFirstWithLargeGroundLast) {
  MeshRenderer& ground = AddCube("Ground", {0, -1, 20});
  // The scale is what marks the ground as large. From the origin its centre is about 20 units away
  // and Far is 60, so sorting by centre distance alone would draw the ground before Far.
  ground.Owner().GetTransform().SetLocalScale({400, 1, 400});
  MeshRenderer& far = AddCube("Far", {0, 0, 60});
  MeshRenderer& near = AddCube("Near", {0, 0, 3});
  MeshRenderer& tieA = AddCube("TieA", {0, 5, 0});
  MeshRenderer& tieB = AddCube("TieB", {0, -5, 0});
  RenderQueue queue = RenderQueue::Collect();
  // The ground's centre is nearer than Far, but it spreads out behind everything on it.
  queue.SortOpaque({0, 0, 0});
  EXPECT_EQ(queue.opaque, (std::vector<MeshRenderer*>{&near, &tieA, &tieB, &far, &ground}));
  queue.SortOpaque({0, 0, 70});
  EXPECT_EQ(queue.opaque, (std::vector<MeshRenderer*>{&far, &near, &tieA, &tieB, &ground}));
}

TEST_F(RenderQueueTest, TheQueueChoosesTheSameCameraAsCameraMain) {
  auto* plain = Make("Plain").AddComponent<engine::Camera>();
  // An untagged camera is used while there is no tagged one. The tagged camera then wins although
  // it was added later.
  EXPECT_EQ(RenderQueue::Collect().camera, plain);
  auto& tagged = Make("Tagged");
  tagged.SetTag("MainCamera");
  auto* main = tagged.AddComponent<engine::Camera>();
  EXPECT_EQ(RenderQueue::Collect().camera, main);
  EXPECT_EQ(engine::Camera::Main(), main);
}

TEST_F(RenderQueueTest, NullRendererCountsFramesWithoutDrawing) {
  engine::NullRenderer renderer;
  runtime.SetRenderer(&renderer);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(renderer.FrameCount(), 3u);
  // The renderer is a local and is destroyed before the fixture's runtime, so it has to be
  // detached first.
  runtime.SetRenderer(nullptr);
}

}  // namespace
