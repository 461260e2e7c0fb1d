/*
 * Stores local placement and derives world placement from it lazily, by walking up the owner's
 * parents. Local setters end in Touch(), which takes a new stamp from a shared counter and tells
 * observers; world setters convert into the parent's space and go through the local ones. World()
 * compares stamps to decide whether its cached result still holds. Counter and caches have no
 * locking, and even const world reads may write a cache, so access needs to stay on one thread.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Incremented before use, so the first change gets stamp 1 and 0 marks a transform whose values
// were never set.
std::uint64_t s_changeCounter = 0;

// Divides per component, giving 0 where the divisor is 0. A point under a parent flattened to
// scale (1, 0, 1) thus gets local y = 0 instead of infinity or NaN.
Vec3 SafeDivide(const Vec3& value, const Vec3& by) {
  auto part = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
  return Vec3(part(value.x, by.x), part(value.y, by.y), part(value.z, by.z));
}

}  // namespace

// The stamp is renewed before observers run, so one that reads the world placement gets the new
// values, not the cached ones.
void Transform::Touch() {
  m_changeStamp = ++s_changeCounter;
  if (m_observedBelow > 0) NotifyObservers();
}

void Transform::NotifyObservers() const {
  // The next link is read after the callback returns, and RemoveObserver clears that link, so an
  // observer has to stay registered while its callback runs.
  for (TransformObserver* observer = m_observers; observer; observer = observer->m_nextObserver) {
    observer->OnTransformChanged();
  }
  // Only down the branches that hold observers.
  for (const auto& child : m_owner.Children()) {
    const Transform& below = child->GetTransform();
    if (below.m_observedBelow > 0) below.NotifyObservers();
  }
}

void Transform::AddObserver(TransformObserver& observer) {
  observer.m_nextObserver = m_observers;
  m_observers = &observer;
  AdjustObservedBelow(1);
}

void Transform::RemoveObserver(TransformObserver& observer) {
  // Walks the links rather than the observers, so removing the head and removing a later entry are
  // the same assignment. An observer that isn't in the list leaves the counts alone.
  for (TransformObserver** link = &m_observers; *link; link = &(*link)->m_nextObserver) {
    if (*link != &observer) continue;
    *link = observer.m_nextObserver;
    observer.m_nextObserver = nullptr;
    AdjustObservedBelow(-1);
    return;
  }
}

void Transform::AdjustObservedBelow(std::int64_t count) {
  if (count == 0) return;
  // Includes this transform and every ancestor: a joining subtree with 3 observers adds 3 at each
  // level up to the root, which is what lets NotifyObservers skip empty branches.
  for (Transform* node = this; node; node = node->Parent()) node->m_observedBelow += count;
}

void Transform::SetLocalPosition(const Vec3& position) {
  m_localPosition = position;
  Touch();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  m_localRotation = glm::normalize(rotation);
  Touch();
}

void Transform::SetLocalScale(const Vec3& scale) {
  m_localScale = scale;
  Touch();
}

Transform* Transform::Parent() const {
  SceneObject* parent = m_owner.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

// Recurses to the root through parent->World(), each level reusing its cache if its own stamp
// still matches. The returned reference points into the cache, so a later recomputation changes
// what it shows.
const Transform::WorldPlacement& Transform::World() const {
  const std::uint64_t stamp = HierarchyStamp();
  if (m_world.stamp == stamp) return m_world;
  if (const Transform* parent = Parent()) {
    const WorldPlacement& up = parent->World();
    // Scale, then rotate, then offset: with an unrotated parent at (10, 0, 0) and scale 2, local
    // (1, 0, 0) lands at (12, 0, 0).
    m_world.position = up.position + up.rotation * (up.scale * m_localPosition);
    m_world.rotation = glm::normalize(up.rotation * m_localRotation);
    m_world.scale = up.scale * m_localScale;
  } else {
    m_world.position = m_localPosition;
    m_world.rotation = m_localRotation;
    m_world.scale = m_localScale;
  }
  m_world.stamp = stamp;
  return m_world;
}

// A root's world placement is its local one: read it directly, without the cache.
Vec3 Transform::Position() const { return m_owner.Parent() ? World().position : m_localPosition; }

void Transform::SetPosition(const Vec3& position) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

Quat Transform::Rotation() const { return m_owner.Parent() ? World().rotation : m_localRotation; }

void Transform::SetRotation(const Quat& rotation) {
  const Transform* parent = Parent();
  // Solves parent * local = rotation for local, hence the inverse on the left.
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

Vec3 Transform::LossyScale() const { return m_owner.Parent() ? World().scale : m_localScale; }

void Transform::Translate(const Vec3& delta, bool inLocalAxes) {
  SetPosition(Position() + (inLocalAxes ? Rotation() * delta : delta));
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const Vec3& degrees) { SetLocalRotation(m_localRotation * QuatFromEuler(degrees)); }

Vec3 Transform::TransformPoint(const Vec3& local) const {
  const WorldPlacement& world = World();
  return world.position + world.rotation * (world.scale * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Undoes TransformPoint in reverse order: (12, 0, 0) under a parent at (10, 0, 0) with scale 2
  // becomes (2, 0, 0), then (1, 0, 0).
  return SafeDivide(glm::inverse(Rotation()) * (world - Position()), LossyScale());
}

Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), Position()) * glm::mat4_cast(Rotation());
  return glm::scale(m, LossyScale());
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
  m_owner.SetParent(parent ? &parent->Owner() : nullptr, keepWorldPlacement);
}

std::size_t Transform::ChildCount() const { return m_owner.Children().size(); }

Transform& Transform::GetChild(std::size_t index) const {
  return m_owner.Children().at(index)->GetTransform();
}

Transform* Transform::Find(std::string_view nameOrPath) const {
  SceneObject* found = m_owner.FindChild(nameOrPath);
  return found ? &found->GetTransform() : nullptr;
}

// A root also gives 0, the same as a first child; check Parent() to tell them apart.
std::size_t Transform::SiblingIndex() const {
  const SceneObject* parent = m_owner.Parent();
  if (!parent) return 0;
  const auto& siblings = parent->Children();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == &m_owner) return i;
  }
  return 0;
}

// Each change draws a number higher than all before it, so the maximum rises whichever level
// changed: parent 7 and child 5 give 7, and setting the child next gives 8 or more.
std::uint64_t Transform::HierarchyStamp() const {
  std::uint64_t newest = m_changeStamp;
  for (const Transform* node = Parent(); node; node = node->Parent()) {
    newest = std::max(newest, node->m_changeStamp);
  }
  return newest;
}

}  // namespace engine
