/*
 * Connects native code to a Java VM: it keeps the VM pointer, hands each thread its JNI
 * environment and wraps the lookups of classes, static fields and methods. SetJavaVM has to come
 * before Env, whose result the caller passes on to the lookups. A failed lookup is logged, its
 * Java exception cleared, and null returned. The configurable names are shared between threads
 * under one mutex, the VM pointer through an atomic. Built without JNI, the same interface reports
 * itself unavailable and Env gives null.
 */
#include "engine/platform/AndroidBridge.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Names {
  std::mutex mutex;
  std::string playerClass = AndroidBridge::kDefaultPlayerClassName;
  std::string activityField = AndroidBridge::kDefaultActivityFieldName;
  std::string activityType = AndroidBridge::kDefaultActivityFieldType;
};

// The static is built on first use, so other static initialisers can call this at any point, and
// C++ makes that first use thread-safe.
Names& BridgeNames() {
  static Names names;
  return names;
}

std::atomic<JavaVM*> s_javaVM{nullptr};

}  // namespace

std::string AndroidBridge::PlayerClassName() {
  std::lock_guard lock(BridgeNames().mutex);
  // The copy is made before the lock is released, so a later SetPlayerClassName cannot change the
  // caller's string.
  return BridgeNames().playerClass;
}

void AndroidBridge::SetPlayerClassName(std::string name) {
  std::lock_guard lock(BridgeNames().mutex);
  BridgeNames().playerClass = std::move(name);
}

std::string AndroidBridge::ActivityFieldName() {
  std::lock_guard lock(BridgeNames().mutex);
  return BridgeNames().activityField;
}

std::string AndroidBridge::ActivityFieldType() {
  std::lock_guard lock(BridgeNames().mutex);
  return BridgeNames().activityType;
}

void AndroidBridge::SetActivityField(std::string name, std::string typeDescriptor) {
  // One lock covers both writes, as a static field lookup needs a name and a descriptor that
  // belong together.
  std::lock_guard lock(BridgeNames().mutex);
  BridgeNames().activityField = std::move(name);
  BridgeNames().activityType = std::move(typeDescriptor);
}

JavaVM* AndroidBridge::GetJavaVM() { return s_javaVM.load(); }

#if !defined(SQUADSURGE_HAS_JNI)

bool AndroidBridge::IsAvailable() { return false; }

void AndroidBridge::SetJavaVM(JavaVM* vm) {
  if (vm != nullptr) Log::Info("[AndroidBridge] built without jni.h: the Java VM is not available");
}

JNIEnv* AndroidBridge::Env() { return nullptr; }

#else

namespace {

// Detaches a thread that Env() attached, when the thread ends; the VM keeps its own threads.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    // A null vm means Env() did not attach this thread, so it is left as it was.
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};

thread_local AttachedThread t_attached;

jint AttachCurrentThread(JavaVM* vm, JNIEnv** env) {
#if defined(__ANDROID__)
  // Android's jni.h declares this parameter as JNIEnv**, desktop JDKs as void**, hence the two
  // forms.
  return vm->AttachCurrentThread(env, nullptr);
#else
  return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}

// The exception's own text (Throwable.toString()), or a placeholder when even that fails.
std::string DescribeThrowable(JNIEnv* env, jthrowable error) {
  std::string text = "unknown exception";
  jclass type = env->GetObjectClass(error);
  jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
  jstring description = nullptr;
  if (toString != nullptr) description = static_cast<jstring>(env->CallObjectMethod(error, toString));
  // Both the lookup and toString() itself can throw, and most JNI calls are not allowed while an
  // exception is pending.
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (description != nullptr) {
    if (const char* chars = env->GetStringUTFChars(description, nullptr)) {
      text = chars;
      env->ReleaseStringUTFChars(description, chars);
    }
    env->DeleteLocalRef(description);
  }
  env->DeleteLocalRef(type);
  return text;
}

// Turns a local reference into a global one and drops the local one.
jobject Globalize(JNIEnv* env, jobject local) {
  if (local == nullptr) return nullptr;
  // A local reference is valid only on its own thread and until native code returns to Java. The
  // caller owns the global one and must delete it.
  jobject global = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  return global;
}

}  // namespace

bool AndroidBridge::IsAvailable() { return true; }

void AndroidBridge::SetJavaVM(JavaVM* vm) { s_javaVM.store(vm); }

JNIEnv* AndroidBridge::Env() {
  JavaVM* vm = GetJavaVM();
  if (vm == nullptr) {
    Log::Error("[AndroidBridge] no Java VM was handed over");
    return nullptr;
  }
  JNIEnv* env = nullptr;
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  // Already attached, by the VM or by an earlier call here; t_attached stays untouched.
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED) {
    Log::Error("[AndroidBridge] GetEnv failed with code {0}", static_cast<int>(state));
    return nullptr;
  }
  const jint attached = AttachCurrentThread(vm, &env);
  if (attached != JNI_OK || env == nullptr) {
    Log::Error("[AndroidBridge] AttachCurrentThread failed with code {0}", static_cast<int>(attached));
    return nullptr;
  }
  // Set only after a successful attach, so that the thread's end detaches exactly what was
  // attached here.
  t_attached.vm = vm;
  return env;
}

bool AndroidBridge::ClearException(JNIEnv* env, std::string_view call) {
  jthrowable error = env->ExceptionOccurred();
  if (error == nullptr) return false;
  // Has to precede DescribeThrowable, which makes JNI calls of its own; the local reference keeps
  // the exception object alive.
  env->ExceptionClear();
  Log::Error("[AndroidBridge] {0} threw {1}", call, DescribeThrowable(env, error));
  env->DeleteLocalRef(error);
  return true;
}

jclass AndroidBridge::FindGlobalClass(JNIEnv* env, const std::string& name) {
  jclass local = env->FindClass(name.c_str());
  if (ClearException(env, "FindClass " + name)) return nullptr;
  if (local == nullptr) {
    Log::Error("[AndroidBridge] class not found: {0}", name);
    return nullptr;
  }
  return static_cast<jclass>(Globalize(env, local));
}

jobject AndroidBridge::GetStaticObjectField(JNIEnv* env, jclass owner, const std::string& ownerName,
                                            const std::string& field, const std::string& type) {
  const std::string path = ownerName + "." + field + " (" + type + ")";
  jfieldID id = env->GetStaticFieldID(owner, field.c_str(), type.c_str());
  if (ClearException(env, "GetStaticFieldID " + path)) return nullptr;
  if (id == nullptr) {
    Log::Error("[AndroidBridge] static field not found: {0}", path);
    return nullptr;
  }
  jobject value = env->GetStaticObjectField(owner, id);
  // An exception is told apart from a field that is merely null, which gets its own message below.
  if (ClearException(env, "GetStaticObjectField " + path)) return nullptr;
  if (value == nullptr) {
    Log::Error("[AndroidBridge] static field holds null: {0}", path);
    return nullptr;
  }
  return Globalize(env, value);
}

jmethodID AndroidBridge::GetMethod(JNIEnv* env, jobject target, const char* name, const char* signature) {
  jclass type = env->GetObjectClass(target);
  jmethodID method = env->GetMethodID(type, name, signature);
  // DeleteLocalRef is among the calls JNI permits with an exception pending, so the check can
  // wait. The method ID is not a reference and needs no release.
  env->DeleteLocalRef(type);
  const std::string what = std::string(name) + signature;
  if (ClearException(env, "GetMethodID " + what)) return nullptr;
  if (method == nullptr) {
    Log::Error("[AndroidBridge] method not found: {0}", what);
    return nullptr;
  }
  return method;
}

#endif

}  // namespace engine
