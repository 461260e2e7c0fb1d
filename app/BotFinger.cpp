/*
 * Turns taps and drags into touch events on one finger; the tap and held positions each stay set
 * until the matching finger-up has been sent there.
 */
#include "app/BotFinger.h"

#include "engine/input/TouchInput.h"

namespace app {
namespace {
constexpr int kFinger = 0;
}

void BotFinger::BeginFrame() {
  if (!m_tapAt) return;
  m_input.FingerUp(kFinger, *m_tapAt);
  m_tapAt.reset();
}

void BotFinger::Tap(engine::Vec2 at) {
  // Taps and holds share one finger id, so a held finger goes up first.
  Release();
  m_input.FingerDown(kFinger, at);
  m_tapAt = at;
}

void BotFinger::Press(engine::Vec2 at) {
  Release();
  m_input.FingerDown(kFinger, at);
  m_heldAt = at;
}

void BotFinger::MoveBy(float dx) {
  if (!m_heldAt || dx == 0.0f) return;
  m_heldAt->x += dx;
  m_input.FingerMove(kFinger, *m_heldAt);
}

void BotFinger::Release() {
  if (!m_heldAt) return;
  m_input.FingerUp(kFinger, *m_heldAt);
  m_heldAt.reset();
}

float BotFinger::HeldX() const { return m_heldAt ? m_heldAt->x : ScreenSize().x * 0.5f; }

engine::Vec2 BotFinger::ScreenSize() const { return m_input.ScreenSize(); }

}  // namespace app
