#pragma once

#include <vector>

#include "app/SteeringPlan.h"
#include "engine/core/Ref.h"

class Enemy;
class FireRate;
class Friend;
class LevelupGate;

namespace app {

// What the steering bot watches on the stage, found once when the run starts (the stage's
// objects are all placed by then; nothing it cares about appears later) and read every frame.
// None of them moves before the squad reaches it, so their places are taken once too.
class StageScan {
 public:
  // Finds the idle members, gates and blocks of the loaded stage.
  void Collect();
  // The watched objects that still exist, as the steering plan sees them, into `things` (a
  // buffer the caller keeps from frame to frame); returns it.
  const std::vector<StageThing>& Things(std::vector<StageThing>& things) const;
  // Blocks found by Collect.
  int BlockCount() const { return static_cast<int>(m_blocks.size()); }

 private:
  template <class T>
  struct Watched {
    engine::Ref<T> component;
    StageThing thing;
  };
  std::vector<Watched<Friend>> m_members;
  std::vector<Watched<LevelupGate>> m_levelGates;
  std::vector<Watched<FireRate>> m_rateGates;
  std::vector<Watched<Enemy>> m_blocks;
};

}  // namespace app
