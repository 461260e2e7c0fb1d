/*
 * Forwards each call to the current Runtime: measured values come from its Clock(), tunable ones
 * from its Settings(). Nothing is cached here, so a setter's value is what the matching getter
 * reads next, and a Runtime must be current before any call.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

float Time::DeltaTime() { return static_cast<float>(Runtime::Current().Clock().deltaTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(Runtime::Current().Clock().unscaledDeltaTime); }
float Time::FixedDeltaTime() { return static_cast<float>(Runtime::Current().Settings().fixedStep); }
double Time::TimeSinceStart() { return Runtime::Current().Clock().time; }
double Time::UnscaledTimeSinceStart() { return Runtime::Current().Clock().unscaledTime; }
std::uint64_t Time::FrameCount() { return Runtime::Current().Clock().frame; }
float Time::TimeScale() { return static_cast<float>(Runtime::Current().Settings().timeScale); }
// Negative scales are stored as 0: after SetTimeScale(-0.5f), TimeScale() returns 0.
void Time::SetTimeScale(float scale) { Runtime::Current().Settings().timeScale = scale < 0.0f ? 0.0f : scale; }
int Time::TargetFrameRate() { return Runtime::Current().Settings().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Runtime::Current().Settings().targetFrameRate = framesPerSecond; }

}  // namespace engine
