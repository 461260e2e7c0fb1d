/*
 * Keeps each root's stored slot number equal to its index in the vector, which lets Remove find it
 * without a search.
 */
#include "engine/core/RootList.h"

#include "engine/core/SceneObject.h"

namespace engine {

void RootList::Append(std::unique_ptr<SceneObject> root) {
  root->SetRootSlot(m_slots.size());
  m_slots.push_back(std::move(root));
}

std::unique_ptr<SceneObject> RootList::Remove(SceneObject& root) {
  const std::size_t slot = root.RootSlot();
  if (slot >= m_slots.size() || m_slots[slot].get() != &root) return nullptr;
  std::unique_ptr<SceneObject> removed = std::move(m_slots[slot]);
  ++m_holes;
  TrimTrailingHoles();
  // Of 5 roots, removing the first three leaves 3 holes against 2 roots, so the third removal
  // compacts.
  if (m_holes > size()) Compact();
  return removed;
}

void RootList::TrimTrailingHoles() {
  while (!m_slots.empty() && !m_slots.back()) {
    m_slots.pop_back();
    --m_holes;
  }
}

void RootList::Compact() {
  std::size_t kept = 0;
  for (auto& slot : m_slots) {
    if (!slot) continue;
    // The number is written first, because the move can leave `slot` null.
    slot->SetRootSlot(kept);
    m_slots[kept++] = std::move(slot);
  }
  m_slots.resize(kept);
  m_holes = 0;
}

}  // namespace engine
