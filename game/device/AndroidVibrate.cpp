/*
 * Sends vibration pulses to the Android vibrator service over JNI; a build without JNI only logs
 * that there is none. Each pulse first passes IsReady, whose first call looks up the player class,
 * the activity, the vibrator service and the method id, each found through the one before. The
 * results stay in statics that later pulses reuse. InstallAsPhoneVibrator hands Vibrate to
 * PhoneVibrate as its platform vibrator.
 */
#include "game/device/AndroidVibrate.h"

#include "framework/sound/PhoneVibrate.h"

#include <string>

#include "engine/platform/Log.h"

jclass AndroidVibrate::s_enginePlayer = nullptr;
jobject AndroidVibrate::s_currentActivity = nullptr;
jobject AndroidVibrate::s_vibrator = nullptr;

// Threads that arrive during the first call wait until Initialize has finished, so none goes on
// with half-filled references.
bool AndroidVibrate::IsReady() {
  // Class initialisation: once per process, thread-safe, never redone after a failure.
  static const bool ready = Initialize();
  return ready;
}

#if !defined(SQUADSURGE_HAS_JNI)

bool AndroidVibrate::Initialize() {
  engine::Log::Info("[AndroidVibrate] built without jni.h: there is no vibrator to reach");
  return false;
}

// IsReady is called for its side effect: the first request logs that there is no vibrator.
void AndroidVibrate::Vibrate(std::int64_t) { IsReady(); }

#else

namespace {

using engine::AndroidBridge;

// A method id is not an object reference and needs no global one. It stays valid while its class
// is loaded, which the global reference to the vibrator ensures.
jmethodID s_vibrateMethod = nullptr;

// The activity's system service of this name as a global reference, or nullptr (logged).
jobject SystemService(JNIEnv* env, jobject activity, const char* name) {
  jmethodID lookup =
      AndroidBridge::GetMethod(env, activity, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
  if (lookup == nullptr) return nullptr;
  jstring serviceName = env->NewStringUTF(name);
  // Most JNI calls are not allowed while a Java exception is pending, so it is cleared before
  // going on or returning.
  if (AndroidBridge::ClearException(env, "NewStringUTF")) return nullptr;
  jobject service = env->CallObjectMethod(activity, lookup, serviceName);
  env->DeleteLocalRef(serviceName);
  const std::string call = std::string("getSystemService(\"") + name + "\")";
  if (AndroidBridge::ClearException(env, call)) return nullptr;
  if (service == nullptr) {
    engine::Log::Error("[AndroidVibrate] {0} returned null", call);
    return nullptr;
  }
  // A local reference is bound to this thread and ends with the native call, so only a global one
  // can be kept in a static.
  jobject global = env->NewGlobalRef(service);
  env->DeleteLocalRef(service);
  return global;
}

}  // namespace

bool AndroidVibrate::Initialize() {
  const bool ready = FetchReferences();
  if (!ready) engine::Log::Error("[AndroidVibrate] vibration is off for this run");
  return ready;
}

bool AndroidVibrate::FetchReferences() {
  if (!AndroidBridge::HasJavaVM()) {
    engine::Log::Error("[AndroidVibrate] no Java VM was handed over");
    return false;
  }
  JNIEnv* env = AndroidBridge::Env();
  if (env == nullptr) return false;
  const std::string playerName = AndroidBridge::PlayerClassName();
  s_enginePlayer = AndroidBridge::FindGlobalClass(env, playerName);
  if (s_enginePlayer == nullptr) return false;
  s_currentActivity =
      AndroidBridge::GetStaticObjectField(env, s_enginePlayer, playerName, AndroidBridge::ActivityFieldName(),
                                          AndroidBridge::ActivityFieldType());
  if (s_currentActivity == nullptr) return false;
  s_vibrator = SystemService(env, s_currentActivity, "vibrator");
  if (s_vibrator == nullptr) return false;
  s_vibrateMethod = AndroidBridge::GetMethod(env, s_vibrator, "vibrate", "(J)V");
  return s_vibrateMethod != nullptr;
}

void AndroidVibrate::Vibrate(std::int64_t _milliseconds) {
  if (!IsReady()) return;
  // A JNIEnv belongs to one thread, so it is asked for at each pulse instead of being kept from
  // the initialisation.
  JNIEnv* env = AndroidBridge::Env();
  if (env == nullptr) return;
  // The arguments are variadic and not converted, so the value must have exactly the type that
  // "(J)V" names.
  env->CallVoidMethod(s_vibrator, s_vibrateMethod, static_cast<jlong>(_milliseconds));
  AndroidBridge::ClearException(env, "vibrate(" + std::to_string(_milliseconds) + ")");
}

#endif

void AndroidVibrate::InstallAsPhoneVibrator() { Orvane::PhoneVibrate::SetPlatformVibrator(&AndroidVibrate::Vibrate); }
