#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
template <class T>
class ComponentType;
}

// The main camera of the main game scene. While the squad runs it keeps a fixed offset from the
// leader, smoothing only the sideways movement; at the merge area and at the shooting start it
// swings to two fixed views.
//
// The leader is reached through its scene object: `_Player` as authored, or else the object
// named "Player"; its world position is the leader's position.
class MainCamera : public engine::Component {
 public:
  enum class State : std::int32_t {
    Idle = 0,                 // no follow; tweens may move the camera
    PlayerChase = 1,          // follows the leader every frame
    ShootingPlayerChase = 2,  // never entered: the shooting run follows as PlayerChase
  };

  // Starts following the leader (free play begins).
  void ChaseStart();
  // Follows again from wherever the shooting view left the camera: the offset is measured anew.
  void ShootingChaseStart();
  // Stops following and swings to the merge view in front of "MergeStartArea".
  void MergeAngle();
  // Swings to the shooting view over `moveTime` seconds, behind the leader by the start offset.
  void ShootingAngle(float moveTime);
  // The current state.
  State GetState() const { return nowState; }

  // Before the first frame: Idle, and the offset to the leader is measured.
  void Start() override;
  // After all frame updates, so the leader's position of this frame is followed.
  void LateUpdate() override;

  // Registers the fields and operations scene data may use.
  static void Describe(engine::ComponentType<MainCamera>& type);

 private:
  // The leader's scene object, looked up by name when none is authored; nullptr when absent.
  engine::SceneObject* Leader();
  // Camera position minus leader position now; the old offset when there is no leader.
  void MeasureDistanceToPlayer();
  // The roll kept by both views: the z Euler angle of the local rotation, 0 ... 360.
  float CurrentRoll() const;

  State nowState = State::Idle;
  engine::Vec3 distanceToPlayer{0.0f};
  engine::Ref<engine::SceneObject> _Player;
  bool m_reportedNoLeader = false;
};
