#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testsupport {

// A shared, ordered record of what happened, written by probes, tasks and tweens.
struct EventLog {
  std::vector<std::string> events;
  void Add(std::string event) { events.push_back(std::move(event)); }
  void Clear() { events.clear(); }
};

// A component that records each hook it receives as "<label>.<Hook>".
class Probe : public engine::Component {
 public:
  Probe(EventLog& log, std::string label) : m_log(&log), m_label(std::move(label)) {}

  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void OnDisable() override { Record("OnDisable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void OnDestroy() override { Record("OnDestroy"); }

  const std::string& Label() const { return m_label; }

 private:
  void Record(const char* hook) { m_log->Add(m_label + "." + hook); }
  EventLog* m_log;
  std::string m_label;
};

}  // namespace testsupport
