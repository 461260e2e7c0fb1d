#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace devicetest {

// The one Java VM of the test process (a process can only ever have one), created at first use
// from the JDK's libjvm, loaded with dlopen so the test binary does not link it, with the Java
// stand-ins of the Android side on its class path.
class EmbeddedJvm {
 public:
  // Why no VM can be had on this machine (built without jni.h, stubs not built, no libjvm), or
  // empty when one can.
  static std::string MissingReason();
  // The VM, created at the first call; nullptr when MissingReason() is not empty or creation
  // failed (then CreationError() says why).
  static JavaVM* Get();
  // Why creating the VM failed, or empty.
  static std::string CreationError();
};

// What the Java stand-ins recorded, read back through JNI on the calling thread. Only for tests
// that run with a VM (without one they answer nothing).
namespace stub {
// Durations every vibrator was asked for since the last call, oldest first; forgets them.
std::vector<std::int64_t> TakeVibrations();
// How often any stub activity's getSystemService was called.
int ServiceLookups();
// The service name of the last getSystemService call, or "<none>".
std::string LastServiceName();
// Whether `object` is the activity now in the player class's currentActivity field.
bool IsCurrentActivity(const std::string& playerClass, jobject object);
// Sets the player class's currentActivity field to null, as a torn-down activity would leave it.
void ClearCurrentActivity(const std::string& playerClass);
// Whether a Java exception is pending on the calling thread.
bool ExceptionPending();
// Live Java threads in the calling thread's group, seen through `env` (the calling thread's).
int LiveThreads(JNIEnv* env);
}  // namespace stub

}  // namespace devicetest
