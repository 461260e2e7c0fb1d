// Scene data reaches the physics components through the registry.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Find.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

namespace physicstest {
namespace {

using engine::Vec3;

class PhysicsRegistrationTest : public PhysicsFixture {
 protected:
  // Runs again for each test of this class, so registering the same types repeatedly in the shared
  // registry has to work. Scene building below is given no registry and depends on this one.
  PhysicsRegistrationTest() { engine::RegisterPhysicsComponents(engine::ComponentRegistry::Shared()); }
};

TEST_F(PhysicsRegistrationTest, RegistersEveryTypeWithItsFields) {
  // A separate registry, so what the constructor put in the shared one cannot hide a missing type.
  engine::ComponentRegistry registry;
  engine::RegisterPhysicsComponents(registry);
  const std::pair<const char*, std::vector<const char*>> expected[] = {
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"MeshCollider", {"isTrigger", "center", "convex", "vertices", "triangles"}},
      {"Rigidbody", {"mass", "useGravity", "isKinematic", "drag", "angularDrag", "freezeRotation"}},
  };
  for (const auto& [type, fields] : expected) {
    auto info = registry.Find(type);
    // Stops here on a missing type, since the lines below dereference `info`.
    ASSERT_TRUE(info) << type;
    EXPECT_TRUE(info->Create()) << type;
    // The count catches a field added without updating this table; the name loop catches one that
    // is missing or renamed.
    ASSERT_EQ(info->Fields().size(), fields.size()) << type << ": " << info->FieldNameList();
    for (const char* field : fields) EXPECT_TRUE(info->FindField(field)) << type << "." << field;
  }
}

TEST_F(PhysicsRegistrationTest, SceneDataBuildsCollidersThatJoinTheWorld) {
  const char* text = R"({"format": "squadsurge-scene", "version": 1, "objects": [
    {"name": "Gate", "position": [0, 0, 5], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 2, 1], "center": [0, 1, 0]}}]},
    {"name": "Crate", "position": [0, 5, 0], "components": [
      {"type": "Rigidbody", "fields": {"mass": 3, "useGravity": false, "drag": 0.5}},
      {"type": "SphereCollider", "fields": {"radius": 0.75}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": 2}}]},
    {"name": "Ramp", "components": [
      {"type": "MeshCollider", "fields": {"vertices": [[0,0,0], [1,0,0], [0,1,0]], "triangles": [0, 1, 2]}}]}
  ]})";
  engine::LogRecorder recorder;
  ASSERT_TRUE(engine::BuildSceneFromText(text, "test.scene"));
  EXPECT_TRUE(recorder.Texts(engine::LogLevel::Error).empty());
  // One collider on Gate, two on Crate and one on Ramp make 4. Crate's pair shares the single
  // body.
  EXPECT_EQ(world.ColliderCount(), 4u);
  EXPECT_EQ(world.BodyCount(), 1u);

  engine::SceneObject* gate = engine::FindObject("Gate");
  ASSERT_TRUE(gate);
  auto* box = gate->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->Size(), Vec3(4, 2, 1));
  engine::RaycastHit hit;
  // The box spans x from -2 to 2, y from 0 to 2 and z from 4.5 to 5.5. At y = 1.9 the ray would
  // miss without the centre offset, and x = 1.5 needs the full width. The front face gives 5 - 0.5
  // = 4.5. A trigger is hit here because the default query includes them.
  ASSERT_TRUE(world.Raycast(Vec3(1.5f, 1.9f, 0), Vec3(0, 0, 1), 10.0f, hit));  // the centre lifts it
  EXPECT_EQ(hit.collider, box);
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);

  engine::SceneObject* crate = engine::FindObject("Crate");
  ASSERT_TRUE(crate);
  auto* body = crate->GetComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  EXPECT_EQ(crate->GetComponent<engine::CapsuleCollider>()->Direction(), 2);
  // The sphere must be attached to the body that came from the same object's data.
  EXPECT_EQ(crate->GetComponent<engine::SphereCollider>()->AttachedRigidbody(), body);

  auto* ramp = engine::FindObject("Ramp")->GetComponent<engine::MeshCollider>();
  EXPECT_EQ(ramp->TriangleIndices(), (std::vector<std::uint32_t>{0, 1, 2}));
  // The ray starts inside Gate's box, which must not count as a hit, and goes on to the triangle
  // at z = 0. The point is inside it because 0.2 + 0.2 < 1, and the winding 0, 1, 2 faces +z,
  // towards the ray.
  ASSERT_TRUE(world.Raycast(Vec3(0.2f, 0.2f, 5), Vec3(0, 0, -1), 10.0f, hit));
  EXPECT_EQ(hit.collider, ramp);
}

TEST_F(PhysicsRegistrationTest, BadMeshDataInASceneIsReportedNotFatal) {
  // Index 7 is far past the two vertices given, so the mesh is refused.
  const char* text = R"({"format": "squadsurge-scene", "version": 1, "objects": [
    {"name": "Broken", "components": [
      {"type": "MeshCollider", "fields": {"vertices": [[0,0,0], [1,0,0]], "triangles": [0, 1, 7]}}]}]})";
  engine::LogRecorder recorder;
  // Building still succeeds: one refused mesh costs that collider its shape, not the scene its
  // loading.
  ASSERT_TRUE(engine::BuildSceneFromText(text, "broken.scene"));
  const std::vector<std::string> errors = recorder.Texts(engine::LogLevel::Error);
  // Exactly one error, naming the object, so that the faulty entry can be found in the scene data.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Broken\""), std::string::npos) << errors[0];
  engine::RaycastHit hit;
  // The ray that hits the ramp in the previous test finds nothing here, so no partial mesh was
  // kept.
  EXPECT_FALSE(world.Raycast(Vec3(0.2f, 0.2f, 5), Vec3(0, 0, -1), 10.0f, hit));
  Step();  // a collider without usable geometry still steps harmlessly
}

}  // namespace
}  // namespace physicstest
