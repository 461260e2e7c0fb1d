#include "engine/platform/ControllerRumble.h"

#include <SDL2/SDL.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

enum class Permission { Unset, Allowed, Forbidden };

Permission s_permission = Permission::Unset;
bool s_initFailed = false;
// The controller held open for rumbling, by instance id: SDL frees the controller itself when
// its subsystem quits, so a kept pointer could dangle.
SDL_JoystickID s_controllerId = -1;

// Whether the game-controller subsystem is up, starting it when allowed. A failed start is
// reported once and not retried.
bool SubsystemUp() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return true;
  if (!ControllerRumble::IsEnabled() || s_initFailed) return false;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    s_initFailed = true;
    Log::Warning("[ControllerRumble] SDL game controllers unavailable: {0}", SDL_GetError());
    return false;
  }
  return true;
}

SDL_GameController* OpenFirstController() {
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
      s_controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      return controller;
    }
  }
  return nullptr;
}

// The controller opened earlier while it is still attached, else the first one attached now.
SDL_GameController* Controller() {
  if (SDL_GameController* kept = SDL_GameControllerFromInstanceID(s_controllerId)) {
    if (SDL_GameControllerGetAttached(kept)) return kept;
    SDL_GameControllerClose(kept);
  }
  s_controllerId = -1;
  return OpenFirstController();
}

}  // namespace

void ControllerRumble::SetEnabled(bool enabled) {
  s_permission = enabled ? Permission::Allowed : Permission::Forbidden;
}

bool ControllerRumble::IsEnabled() {
  if (s_permission == Permission::Unset) return SDL_WasInit(SDL_INIT_VIDEO) != 0;
  return s_permission == Permission::Allowed;
}

bool ControllerRumble::Rumble(std::int32_t milliseconds) {
  if (milliseconds < 1 || !SubsystemUp()) return false;
  SDL_GameController* controller = Controller();
  if (controller == nullptr) return false;
  return SDL_GameControllerRumble(controller, kIntensity, kIntensity, static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine
