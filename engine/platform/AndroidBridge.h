#pragma once

#include <string>
#include <string_view>

#if defined(SQUADSURGE_HAS_JNI)
#include <jni.h>
#else
// Without jni.h the handle types still exist, so code that stores them compiles unchanged;
// nothing can be done with them since no VM can ever be handed over.
struct JavaVM_;
using JavaVM = JavaVM_;
struct JNIEnv_;
using JNIEnv = JNIEnv_;
using jobject = void*;
using jclass = void*;
#endif

namespace engine {

// The runtime's bridge to the Android side: the process's Java VM, the calling thread's JNI
// environment, and the names under which the engine's Android-side player class is found.
// Built without jni.h it reports itself unavailable and holds no VM. Thread-safe.
class AndroidBridge {
 public:
  static constexpr const char* kDefaultPlayerClassName = "org/orvane/engine/GamePlayer";
  static constexpr const char* kDefaultActivityFieldName = "currentActivity";
  static constexpr const char* kDefaultActivityFieldType = "Landroid/app/Activity;";

  // Whether this build can talk to a Java VM at all (jni.h was found when it was configured).
  static bool IsAvailable();

  // Hands over the process's Java VM; the host calls it once (JNI_OnLoad on Android). nullptr
  // forgets the VM. Ignored, with an info line, when the bridge is unavailable.
  static void SetJavaVM(JavaVM* vm);
  // The VM handed over, or nullptr.
  static JavaVM* GetJavaVM();
  // Whether a VM was handed over.
  static bool HasJavaVM() { return GetJavaVM() != nullptr; }

  // The calling thread's JNI environment. A thread the VM does not know yet is attached, and
  // detached again when it ends. nullptr (logged) when there is no VM or attaching failed.
  static JNIEnv* Env();

  // Internal name of the engine's Android-side player class; default kDefaultPlayerClassName.
  static std::string PlayerClassName();
  // Replaces the player class name (slash-separated, as FindClass wants it).
  static void SetPlayerClassName(std::string name);
  // Name of the player class's static field that holds the hosting activity.
  static std::string ActivityFieldName();
  // Type descriptor of that field ("Landroid/app/Activity;" on a device).
  static std::string ActivityFieldType();
  // Replaces the activity field's name and type descriptor.
  static void SetActivityField(std::string name, std::string typeDescriptor);

#if defined(SQUADSURGE_HAS_JNI)
  // A global reference to a class, or nullptr with an error naming the class. On a device, call it
  // on a thread that came from Java: a natively attached thread sees only the system classes.
  static jclass FindGlobalClass(JNIEnv* env, const std::string& name);
  // A global reference to the object in a static field, or nullptr with an error naming the
  // class, field and type when the field is missing or holds null.
  static jobject GetStaticObjectField(JNIEnv* env, jclass owner, const std::string& ownerName,
                                      const std::string& field, const std::string& type);
  // An instance method of the object's class, or nullptr with an error naming the method.
  static jmethodID GetMethod(JNIEnv* env, jobject target, const char* name, const char* signature);
  // Clears a pending Java exception and logs an error naming the call and the exception.
  // Returns whether one was pending.
  static bool ClearException(JNIEnv* env, std::string_view call);
#endif
};

}  // namespace engine
