/*
 * Runs the squad as a state machine in which nowState decides what each call may do. Init leaves
 * it Idle, GameStart sets it running, and FixedUpdate then applies the displacement that SetSwipe
 * last stored. InMergeArea stops the run, Update starts the merge task one time, and that task
 * later switches to ShootingRun, where KnockBack and GameOver take over. The order of friendList
 * matters throughout: the front entry receives the steering and the back entry is the one a new
 * member is chained to.
 */
#include "game/gameplay/Player.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/sound/SoundManager.h"
#include "game/core/SerializeGameDef.h"
#include "game/device/SoundUtility.h"
#include "game/effects/PowerText.h"
#include "game/effects/PowerTextFor3d.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/MainCamera.h"
#include "game/maingame/StageStats.h"

namespace {

constexpr const char* kJoinSound = "gun_rifle_sniper_dry_fire_01";
constexpr float kSwipeToStep = -0.03f;  // screen pixels of finger movement to world units per step
constexpr float kMaxSideStep = 1.0f;
constexpr float kJoinCountUpTime = 0.1f;
constexpr float kKnockBackDistance = 3.0f;
constexpr float kKnockBackHeight = 1.0f;
constexpr float kKnockBackTime = 0.3f;
constexpr double kGameOverViewDelay = 0.5;

}  // namespace

// Gives nullptr both for an entry whose object is gone and for an object without a Friend, so
// callers need a single check to skip either.
Friend* Player::FriendOf(const engine::Ref<engine::SceneObject>& entry) {
  engine::SceneObject* object = entry.Get();
  return object ? object->GetComponent<Friend>() : nullptr;
}

void Player::Init() {
  nowState = State::Idle;
  // Emptied first so that calling Init again cannot leave firstFriend in the list twice.
  friendList.clear();
  if (!firstFriend) {
    engine::Log::Error("[Player] {0}: firstFriend is not set; the squad starts without members",
                       Owner().Path());
    return;
  }
  friendList.push_back(firstFriend);
}

void Player::GameStart() {
  nowState = State::Run;
  if (PowerTextFor3d* text = powerTextForRun.Get()) {
    // The total is set with no count-up before the text is switched on, so it does not appear with
    // an old number.
    text->ChangePowerText(TotalPower(), 0.0f);
    text->On();
  }
}

void Player::SetSwipe(float swipeDistance) {
  moveDelta = engine::Vec3(0.0f, 0.0f, moveSpeed);
  if (nowState != State::Run && nowState != State::ShootingRun) return;
  // The factor is negative, so a leftward swipe, which is positive, lowers x: 10 pixels give -0.3
  // per step, while 50 would give -1.5 and are held at -1.
  moveDelta.x = std::clamp(swipeDistance * kSwipeToStep, -kMaxSideStep, kMaxSideStep);
  if (!friendList.empty()) {
    if (Friend* first = FriendOf(friendList.front())) first->SetMoveDelta(moveDelta);
  }
}

void Player::AddFriend(engine::SceneObject& friendObject) {
  // The chaining must come before the append, while back() is still the previous last member.
  if (!friendList.empty()) {
    if (Friend* last = FriendOf(friendList.back())) last->SetNextFriend(&friendObject);
  }
  friendList.emplace_back(&friendObject);
  ++StageStats::Current().membersCollected;
  FromationVerticalOnly();
  if (Orvane::SoundManager::Instance()) Orvane::SoundManager::PlaySE(kJoinSound);
  SoundUtility::PlayVibrate(Orvane::PhoneVibrate::VibrateType::Short);
  if (PowerTextFor3d* text = powerTextForRun.Get()) text->ChangePowerText(TotalPower(), kJoinCountUpTime);
}

void Player::FromationVerticalOnly() {
  const float leaderZ = GetTransform().Position().z;
  for (std::size_t k = 1; k < friendList.size(); ++k) {
    engine::SceneObject* member = friendList[k].Get();
    if (!member) continue;
    engine::Transform& transform = member->GetTransform();
    engine::Vec3 position = transform.Position();
    // The list index fixes the place, and x and y stay as they are: with the leader at z 10, entry
    // 3 goes to z 13. An entry that is gone still uses up its index, so its place stays empty.
    position.z = leaderZ + static_cast<float>(k);
    transform.SetPosition(position);
  }
}

engine::Vec3 Player::GetPosition() const { return GetTransform().Position(); }

void Player::InMergeArea() {
  if (nowState != State::Run) return;
  nowState = State::MergeReady;
  if (MainCamera* camera = Camera()) camera->MergeAngle();
  if (engine::SceneObject* handObject = hand.Get()) handObject->SetActive(false);
  // Read once before the loop, so that all members straighten onto the same x. If the first member
  // is gone, the previously stored position is used, which starts as zero.
  if (!friendList.empty() && friendList.front())
    mergeReadyPosition = friendList.front()->GetTransform().Position();
  for (const auto& entry : friendList) {
    if (Friend* member = FriendOf(entry)) member->ReadyMerge(mergeReadyPosition.x);
  }
  if (PowerTextFor3d* text = powerTextForRun.Get()) text->Off();
}

void Player::KnockBack() {
  // Only a running squad is knocked back: two members touching blocks in one step give one jump,
  // and a knock-back can never restart the run once the stage has ended.
  if (nowState != State::ShootingRun) return;
  // Idle makes FixedUpdate skip the leader, so the forward run does not fight the jump tween over
  // the transform.
  nowState = State::Idle;
  engine::Transform& transform = GetTransform();
  const engine::Vec3 target = transform.Position() - engine::Vec3(0.0f, 0.0f, kKnockBackDistance);
  // The callback holds a Ref instead of `this`, because the leader may be destroyed before the
  // tween completes; Get then yields nullptr and nothing is touched.
  engine::Ref<Player> self(this);
  engine::TweenJump(transform, target, kKnockBackHeight, 1, kKnockBackTime).OnComplete([self] {
    // A goal reached during the jump keeps the stage ended.
    if (Player* leader = self.Get(); leader && leader->nowState == State::Idle) {
      leader->nowState = State::ShootingRun;
    }
  });
  SoundUtility::PlayVibrate(Orvane::PhoneVibrate::VibrateType::Short);
}

void Player::GameOver() {
  // Two members may reach the goal in one step; the stage ends once.
  if (nowState == State::GameOver) return;
  // Set before anything else: it stops FixedUpdate and also keeps the completion of a pending
  // knock-back from resuming the run.
  nowState = State::GameOver;
  StageStats::Current().goalReached = true;
  for (const auto& entry : friendList) {
    if (Friend* member = FriendOf(entry)) member->Wait();
  }
  StartTask(ViewGameOver());
}

engine::Task Player::ViewGameOver() {
  co_await engine::WaitSeconds(kGameOverViewDelay);
  if (engine::SceneObject* display = gameOver.Get()) display->SetActive(true);
}

int Player::TotalPower() const {
  int total = 0;
  for (const auto& entry : friendList) {
    if (const Friend* member = FriendOf(entry)) total += member->GunPower();
  }
  return total;
}

engine::Vec3 Player::ClampToSlideLimits(engine::Vec3 position) {
  // The instance is tested before the static limits are read. Without one the position comes back
  // unchanged, and the flag keeps this per-step call from logging the same error again and again.
  const SerializeGameDef* settings = SerializeGameDef::Instance();
  if (!settings) {
    static bool s_reported = false;
    if (!s_reported) {
      s_reported = true;
      engine::Log::Error(
          "[Player] no SerializeGameDef in the loaded scenes: the squad moves without slide limits");
    }
    return position;
  }
  if (position.x < SerializeGameDef::LeftSlideLimit()) {
    position.x = SerializeGameDef::LeftSlideLimit();
  } else if (position.x > SerializeGameDef::RightSlideLimit()) {
    position.x = SerializeGameDef::RightSlideLimit();
  }
  return position;
}

void Player::Awake() { Init(); }

void Player::Update() {
  if (nowState != State::MergeReady) return;
  // Leaving MergeReady before the task starts keeps the next frame from starting a second merge.
  nowState = State::Merge;
  StartTask(FriendMerge());
}

void Player::FixedUpdate() {
  if (nowState != State::Run && nowState != State::ShootingRun) return;
  engine::Transform& transform = GetTransform();
  const engine::Vec3 position = ClampToSlideLimits(transform.Position() + moveDelta);
  transform.SetPosition(position);
  // In ShootingRun the merged members are children of the leader and move along with it, so only
  // the column of the plain run has to be told to chase. It gets the clamped x, not the requested
  // one.
  if (nowState != State::Run || friendList.empty()) return;
  if (Friend* first = FriendOf(friendList.front())) first->ChaseMove(moveDelta, position.x);
}

// Searched for on each call and not cached, so callers must check for nullptr every time.
MainCamera* Player::Camera() { return engine::FindObjectOfType<MainCamera>(); }

void Player::Describe(engine::ComponentType<Player>& type) {
  type.Field("moveSpeed", &Player::moveSpeed)
      .Field("firstFriend", &Player::firstFriend)
      .Field("hand", &Player::hand)
      .Field("gunLocationListForMerge", &Player::gunLocationListForMerge)
      .Field("gameOver", &Player::gameOver)
      .Field("powerText", &Player::powerText)
      .Field("powerTextForRun", &Player::powerTextForRun)
      .Method("GameStart", &Player::GameStart)
      .Method("SetSwipe", &Player::SetSwipe)
      .Method("InMergeArea", &Player::InMergeArea)
      .Method("KnockBack", &Player::KnockBack)
      .Method("GameOver", &Player::GameOver);
}
