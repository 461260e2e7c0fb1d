#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/CoreFixture.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// Records the pointer events its object receives as "<label>.down", ".up", ".click".
class PointerProbe : public engine::Component, public engine::PointerHandler {
 public:
  PointerProbe(std::vector<std::string>& log, std::string label) : m_log(&log), m_label(std::move(label)) {}
  void OnPointerDown(const engine::PointerEvent&) override { m_log->push_back(m_label + ".down"); }
  void OnPointerUp(const engine::PointerEvent&) override { m_log->push_back(m_label + ".up"); }
  void OnPointerClick(const engine::PointerEvent&) override { m_log->push_back(m_label + ".click"); }

 private:
  std::vector<std::string>* m_log;
  std::string m_label;
};

// A runtime with touch input and a UI system on a 1080 x 1920 screen (one canvas unit = one
// pixel at the reference resolution). Touches go through TouchInput, as a finger's would.
class UiFixture : public CoreFixture {
 protected:
  UiFixture() : ui(input) { runtime.SetInput(&input); }
  ~UiFixture() override { runtime.SetInput(nullptr); }

  engine::SceneObject& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    engine::SceneObject& object = Make(name);
    object.AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return object;
  }

  // A UI object whose rectangle is (x, y, w, h) in its parent's space measured from the parent's
  // top-left corner, y down: on the reference screen these are screen pixels.
  engine::SceneObject& Place(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                             float h) {
    engine::SceneObject& object = Make(name, &parent);
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = engine::Vec2(0, 1);
    rect->pivot = engine::Vec2(0, 1);
    rect->anchoredPosition = engine::Vec2(x, -y);
    rect->sizeDelta = engine::Vec2(w, h);
    return object;
  }

  // Place with an image that takes touches.
  engine::SceneObject& Panel(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                             float h) {
    engine::SceneObject& object = Place(parent, name, x, y, w, h);
    object.AddComponent<engine::Image>();
    return object;
  }

  PointerProbe& Probe(engine::SceneObject& object, const std::string& label) {
    return *object.AddComponent<PointerProbe>(events, label);
  }

  void Down(engine::Vec2 at, int finger = 0) {
    input.FingerDown(finger, at);
    Frame();
  }
  void MoveTo(engine::Vec2 at, int finger = 0) {
    input.FingerMove(finger, at);
    Frame();
  }
  void Up(engine::Vec2 at, int finger = 0) {
    input.FingerUp(finger, at);
    Frame();
  }
  void Tap(engine::Vec2 at) {
    Down(at);
    Up(at);
  }

  engine::DrawList2D DrawNow() {
    engine::DrawList2D list;
    ui.Draw(list);
    return list;
  }

  engine::TouchInput input;
  engine::UiSystem ui;
  std::vector<std::string> events;
};

// Success when `rect` is (x, y, w, h) within a hundredth of a pixel.
inline ::testing::AssertionResult RectIs(const engine::ScreenRect& rect, float x, float y, float w, float h) {
  const float tolerance = 0.01f;
  if (std::abs(rect.x - x) < tolerance && std::abs(rect.y - y) < tolerance &&
      std::abs(rect.width - w) < tolerance && std::abs(rect.height - h) < tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "rect is (" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height
         << "), expected (" << x << ", " << y << ", " << w << ", " << h << ")";
}
