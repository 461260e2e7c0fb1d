/*
 * Gives physics tests a small running world and a written record of what it reports. A test builds
 * objects with the helpers, advances time with Step(), and compares the text from TakeLog() with
 * the expected events. Recorders write into the fixture's own log and read its step counter
 * through pointers, so lines from different objects share one list in the order the hooks ran.
 * Because Step() counts before it runs a frame, an event carries the number of the step that
 * raised it, starting at 1.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

// Records the trigger and contact notifications its object receives as
// "<step>:<label>.<Hook>(<other object>)"; optional reactions run after recording.
class ContactRecorder : public engine::Component {
 public:
  // Keeps pointers to `log` and `step`, so both must outlive the component. Reading the counter
  // through a pointer lets one recorder stamp later steps correctly.
  ContactRecorder(std::vector<std::string>& log, const int& step, std::string label)
      : m_log(&log), m_step(&step), m_label(std::move(label)) {}

  // Trigger hooks receive only the other collider and may run a reaction; collision hooks receive
  // a full Collision, which is stored instead. Overloads of Handle() separate the two.
  void OnTriggerEnter(engine::Collider& other) override { Handle("TriggerEnter", other, onTriggerEnter); }
  void OnTriggerStay(engine::Collider& other) override { Handle("TriggerStay", other, onTriggerStay); }
  void OnTriggerExit(engine::Collider& other) override { Handle("TriggerExit", other, onTriggerExit); }
  void OnCollisionEnter(const engine::Collision& collision) override { Handle("CollisionEnter", collision); }
  void OnCollisionStay(const engine::Collision& collision) override { Handle("CollisionStay", collision); }
  void OnCollisionExit(const engine::Collision& collision) override { Handle("CollisionExit", collision); }

  // Left empty unless a test assigns one; Handle() skips empty reactions.
  std::function<void(engine::Collider&)> onTriggerEnter;
  std::function<void(engine::Collider&)> onTriggerStay;
  std::function<void(engine::Collider&)> onTriggerExit;
  std::vector<engine::Collision> collisions;  // every contact notification, in order

 private:
  void Handle(const char* hook, engine::Collider& other, const std::function<void(engine::Collider&)>& then) {
    Record(hook, other.Owner().Name());
    if (then) then(other);
  }
  void Handle(const char* hook, const engine::Collision& collision) {
    Record(hook, collision.object->Name());
    // Stores a copy, since the argument is only lent for the call. The object, collider and body
    // pointers inside do not keep their targets alive, so read them before destroying those.
    collisions.push_back(collision);
  }
  void Record(const char* hook, const std::string& other) {
    // For example "4:Crate.CollisionExit(Floor)": step 4, the receiver's label, the hook, then the
    // other object's name.
    m_log->push_back(std::to_string(*m_step) + ":" + m_label + "." + hook + "(" + other + ")");
  }

  std::vector<std::string>* m_log;
  const int* m_step;
  std::string m_label;
};

// A runtime with one loaded scene and a physics world, advanced by whole fixed steps. Objects
// get a ContactRecorder labelled with their name.
class PhysicsFixture : public ::testing::Test {
 protected:
  // The world is attached before the scene loads, so no object is created without physics. The
  // scene function adds nothing, so a test starts with an empty scene.
  PhysicsFixture() {
    runtime.SetPhysics(&world);
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
  }

  // Runs `count` frames of exactly one fixed step each.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      // Counted before the frame, because hooks run inside RunFrame() and must already see the new
      // number.
      ++step;
      // Has to match the fixed step length: a shorter or longer frame could run no step or
      // several, and the numbers in the log would drift. 50 steps make one second.
      runtime.RunFrame(0.02);
    }
  }

  engine::SceneObject& Make(const std::string& name, const engine::Vec3& position,
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = engine::CreateObject(name, parent);
    // Sets the world position after parenting, so the result does not depend on where the parent
    // stands.
    object.GetTransform().SetPosition(position);
    return object;
  }

  ContactRecorder& Record(engine::SceneObject& object) {
    // The label is the name at this moment; a later rename would not show in this recorder's
    // lines.
    return *object.AddComponent<ContactRecorder>(log, step, object.Name());
  }

  engine::BoxCollider& AddBox(engine::SceneObject& object, const engine::Vec3& size = engine::Vec3(1.0f),
                              bool trigger = false) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return *box;
  }

  engine::SphereCollider& AddSphere(engine::SceneObject& object, float radius, bool trigger = false) {
    auto* sphere = object.AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetTrigger(trigger);
    return *sphere;
  }

  // By default the body is dynamic and falls. Both settings are made before the caller can run a
  // step, so the first step already sees them.
  engine::Rigidbody& AddBody(engine::SceneObject& object, bool kinematic = false, bool gravity = true) {
    auto* body = object.AddComponent<engine::Rigidbody>();
    body->SetKinematic(kinematic);
    body->SetUseGravity(gravity);
    return *body;
  }

  // The events recorded so far, then forgets them.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> taken;
    // Swapping empties `log` without replacing the vector object, so the pointers held by
    // recorders remain valid.
    taken.swap(log);
    return taken;
  }

  // Members are destroyed in reverse order: declared before the runtime, the log and the counter
  // outlast the recorders living in it. Keep them above it.
  std::vector<std::string> log;
  int step = 0;
  engine::PhysicsWorld world;  // outlives the runtime, whose shutdown takes the colliders out
  engine::Runtime runtime;
};

}  // namespace physicstest
