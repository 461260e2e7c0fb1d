#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/RunReport.h"

namespace engine {
class AudioDevice;
class PhysicsWorld;
class DesktopServices;
class LogRecorder;
class Runtime;
class ScriptedInput;
class TouchInput;
class UiSystem;
}  // namespace engine

namespace app {

class AutoPlayer;

// Everything a run of the game needs, put together in one place for the headless and the
// windowed runner: the runtime and its subsystems, content folders, the component types and the
// scenes, scripted input and the report.
class AppHost {
 public:
  enum class Mode { Headless, Windowed };

  AppHost(const Options& options, Mode mode);
  ~AppHost();
  AppHost(const AppHost&) = delete;
  AppHost& operator=(const AppHost&) = delete;

  // Sets everything up and opens the first scene; false (after logging why, see BootError) when
  // it cannot.
  bool Boot();
  // Why Boot failed: its error lines, joined; empty when it did not fail.
  const std::string& BootError() const { return m_bootError; }
  // Headless and screenshot runs: file jobs, service delays and the services' clock follow the
  // frames' time, so the same options give the same frames, log and game on any machine.
  bool IsReproducible() const;
  // Runs one frame of `dt` seconds.
  void Frame(double dt);
  // True once the options' frame or time limit is reached, or the bot of --autoplay has played
  // its stages (or cannot go on).
  bool ReachedLimit() const;
  // The bot of --autoplay; nullptr without it.
  const AutoPlayer* Bot() const { return m_autoPlayer.get(); }
  // Writes the report when one was asked for; false when it could not be written.
  bool FinishReport();

  engine::Runtime& Runtime() { return *m_runtime; }
  engine::TouchInput& Touch() { return *m_touch; }
  engine::UiSystem& Ui() { return *m_ui; }
  // The desktop stand-ins of the ad, analytics and attribution services (after Boot).
  engine::DesktopServices& Services() { return *m_services; }
  RunReport& Report() { return m_report; }
  const Options& GetOptions() const { return m_options; }
  // The scene opened first: --scene, else the demo or the game's resident scene.
  std::string FirstSceneName() const;

 private:
  bool BootSteps();
  // Sets the data folder up; false (after logging why) when this user cannot write to it.
  bool UseDataFolder();
  void RegisterComponentTypes();
  void TakeSnapshot(const std::string& name);

  Options m_options;
  Mode m_mode;
  std::unique_ptr<engine::LogRecorder> m_recorder;  // only with a report
  std::string m_bootError;
  std::unique_ptr<engine::AudioDevice> m_audio;  // outlives the runtime: shutdown stops sources
  std::unique_ptr<engine::TouchInput> m_touch;
  std::unique_ptr<engine::UiSystem> m_ui;
  std::unique_ptr<engine::PhysicsWorld> m_physics;  // colliders leave it as the scenes go
  std::unique_ptr<engine::DesktopServices> m_services;  // its frame pump runs while the runtime lives
  std::unique_ptr<engine::Runtime> m_runtime;
  std::unique_ptr<engine::ScriptedInput> m_script;
  std::unique_ptr<AutoPlayer> m_autoPlayer;
  RunReport m_report;
  nlohmann::json m_snapshots = nlohmann::json::object();
};

// Prints why host.Boot() failed on stderr, whatever the console level.
void PrintBootFailure(const AppHost& host);

}  // namespace app
