/*
 * Starts a Java VM inside the test process and reads back, over JNI, what the Java stubs recorded.
 * MissingReason() probes the machine without loading anything; the first Get() or CreationError()
 * runs Create() once, and both then answer from that stored result. The stub functions fetch the
 * calling thread's JNIEnv from that VM, look up a class by name and call or read its static
 * members, so they need a created VM and an attached thread. Builds without JNI get replacements
 * that return fixed empty answers.
 */
#include "EmbeddedJvm.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace devicetest {
namespace {

#if defined(SQUADSURGE_TEST_JNI_CLASSES)
constexpr const char* kStubClasses = SQUADSURGE_TEST_JNI_CLASSES;
#else
// The empty path is what MissingReason() reports as stubs that were not built.
constexpr const char* kStubClasses = "";
#endif

#if defined(SQUADSURGE_HAS_JNI)
// libjvm of the JDK found at configure time, else of the one installed now.
std::string FindLibJvm() {
  // The order is the priority: the configured library, then JAVA_HOME, then the distribution's
  // default. The first regular file wins, so a configured path that has since been removed falls
  // through to the next.
  std::vector<std::filesystem::path> candidates;
#if defined(SQUADSURGE_TEST_LIBJVM)
  candidates.emplace_back(SQUADSURGE_TEST_LIBJVM);
#endif
  // An empty JAVA_HOME counts as unset; otherwise it would yield the relative path
  // "lib/server/libjvm.so".
  if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') {
    candidates.push_back(std::filesystem::path(home) / "lib/server/libjvm.so");
  }
  candidates.emplace_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
  for (const auto& candidate : candidates) {
    // The overload with an error code turns an unreadable or absent path into false instead of an
    // exception.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  return {};
}
#endif

}  // namespace

std::string EmbeddedJvm::MissingReason() {
#if !defined(SQUADSURGE_HAS_JNI)
  return "built without jni.h (no JDK at configure time, or cmake/Jni.cmake not included)";
#else
  std::error_code error;
  // The empty string is tested first, so a build without stubs never reaches the file system. The
  // directory check catches stubs deleted after the build.
  if (*kStubClasses == '\0' || !std::filesystem::is_directory(kStubClasses, error)) {
    return "the Java stubs were not built (no javac at configure time); install default-jdk-headless";
  }
  if (FindLibJvm().empty())
    return "no libjvm.so found (JAVA_HOME, default-java); install default-jdk-headless";
  return {};
#endif
}

#if !defined(SQUADSURGE_HAS_JNI)

// Without JNI these definitions keep the tests linking; the fixture skips on MissingReason()
// before it would use them.
JavaVM* EmbeddedJvm::Get() { return nullptr; }
std::string EmbeddedJvm::CreationError() { return MissingReason(); }

namespace stub {
std::vector<std::int64_t> TakeVibrations() { return {}; }
int ServiceLookups() { return 0; }
std::string LastServiceName() { return "<none>"; }
bool IsCurrentActivity(const std::string&, jobject) { return false; }
void ClearCurrentActivity(const std::string&) {}
bool ExceptionPending() { return false; }
int LiveThreads(JNIEnv*) { return 0; }
}  // namespace stub

#else

namespace {

// Holds either a VM with an empty error or a null VM with the reason; each return in Create()
// keeps to that.
struct Created {
  JavaVM* vm = nullptr;
  std::string error;
};

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

Created Create() {
  // Repeats the probe so that Get() is also usable by callers that did not ask MissingReason()
  // first. Past this point FindLibJvm() has just found a file.
  if (std::string missing = EmbeddedJvm::MissingReason(); !missing.empty()) return {nullptr, missing};
  const std::string library = FindLibJvm();
  // Never closed: the VM lives until the process ends.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, "dlopen " + library + ": " + dlerror()};
  // Looked up by name because the binary does not link libjvm; the cast restores the function's
  // real signature.
  auto create = reinterpret_cast<CreateJavaVM>(dlsym(handle, "JNI_CreateJavaVM"));
  if (create == nullptr) return {nullptr, "JNI_CreateJavaVM missing from " + library};

  // A named, mutable string, because the option takes a plain char pointer into it. It has to stay
  // alive until create() returns.
  std::string classPath = std::string("-Djava.class.path=") + kStubClasses;
  // -Xrs leaves SIGINT and friends to the test runner; no perf data files in /tmp; a small heap.
  JavaVMOption options[] = {{classPath.data(), nullptr},
                            {const_cast<char*>("-Xrs"), nullptr},
                            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
                            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
                            {const_cast<char*>("-Xmx64m"), nullptr}};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(std::size(options));
  args.options = options;
  // An option this VM does not know makes creation fail with a code, rather than being dropped
  // silently.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  // On success the calling thread is attached to the new VM as its main thread, which is why
  // CurrentEnv() works there without attaching.
  const jint result = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (result != JNI_OK) return {nullptr, "JNI_CreateJavaVM failed with code " + std::to_string(result)};
  return {vm, {}};
}

const Created& Instance() {
  // The static is initialised once even if several threads arrive together. A failure is kept as
  // well, so later calls return the same error instead of trying again.
  static const Created created = Create();
  return created;
}

// GetEnv() does not attach anything: on a thread unknown to the VM env stays null, so the stub
// functions belong on the creating thread or on an attached one.
JNIEnv* CurrentEnv() {
  JNIEnv* env = nullptr;
  EmbeddedJvm::Get()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  return env;
}

// Returns a local reference that the caller has to delete. Class names use slashes, as in
// "java/lang/Thread".
jclass StubClass(JNIEnv* env, const char* name) {
  jclass type = env->FindClass(name);
  if (type == nullptr) {
    // A failed FindClass() leaves a Java exception pending.
    env->ExceptionClear();
    std::abort();  // the stubs are built together with this binary
  }
  return type;
}

}  // namespace

JavaVM* EmbeddedJvm::Get() { return Instance().vm; }
std::string EmbeddedJvm::CreationError() { return Instance().error; }

namespace stub {

std::vector<std::int64_t> TakeVibrations() {
  JNIEnv* env = CurrentEnv();
  jclass type = StubClass(env, "squadsurge/jnistub/RecordingVibrator");
  // The signature "()[J" means no arguments and a long array as the result.
  jmethodID take = env->GetStaticMethodID(type, "takeRequests", "()[J");
  auto array = static_cast<jlongArray>(env->CallStaticObjectMethod(type, take));
  std::vector<std::int64_t> taken(static_cast<std::size_t>(env->GetArrayLength(array)));
  // jlong and std::int64_t are both 64 bits wide but may be distinct C++ types, so the values go
  // through a jlong buffer and are copied one by one.
  std::vector<jlong> raw(taken.size());
  env->GetLongArrayRegion(array, 0, static_cast<jsize>(raw.size()), raw.data());
  for (std::size_t i = 0; i < raw.size(); ++i) taken[i] = raw[i];
  // The test calls in from native code, so no return to Java releases local references; without
  // these deletes they would pile up over the run.
  env->DeleteLocalRef(array);
  env->DeleteLocalRef(type);
  return taken;
}

int ServiceLookups() {
  JNIEnv* env = CurrentEnv();
  jclass type = StubClass(env, "squadsurge/jnistub/StubActivity");
  const jint count = env->CallStaticIntMethod(type, env->GetStaticMethodID(type, "serviceLookups", "()I"));
  env->DeleteLocalRef(type);
  return count;
}

std::string LastServiceName() {
  JNIEnv* env = CurrentEnv();
  jclass type = StubClass(env, "squadsurge/jnistub/StubActivity");
  jmethodID last = env->GetStaticMethodID(type, "lastServiceName", "()Ljava/lang/String;");
  auto name = static_cast<jstring>(env->CallStaticObjectMethod(type, last));
  std::string text = "<none>";
  if (name != nullptr) {
    const char* chars = env->GetStringUTFChars(name, nullptr);
    // Copies the characters, since the pointer is invalid after the release below.
    text = chars;
    env->ReleaseStringUTFChars(name, chars);
    env->DeleteLocalRef(name);
  }
  env->DeleteLocalRef(type);
  return text;
}

jfieldID ActivityField(JNIEnv* env, jclass player) {
  return env->GetStaticFieldID(player, "currentActivity", "Lsquadsurge/jnistub/StubActivity;");
}

bool IsCurrentActivity(const std::string& playerClass, jobject object) {
  JNIEnv* env = CurrentEnv();
  jclass player = StubClass(env, playerClass.c_str());
  jobject current = env->GetStaticObjectField(player, ActivityField(env, player));
  // JNI regards two null references as the same object, so without the null check a cleared field
  // would match a null `object`.
  const bool same = current != nullptr && env->IsSameObject(current, object);
  env->DeleteLocalRef(current);
  env->DeleteLocalRef(player);
  return same;
}

void ClearCurrentActivity(const std::string& playerClass) {
  JNIEnv* env = CurrentEnv();
  jclass player = StubClass(env, playerClass.c_str());
  env->SetStaticObjectField(player, ActivityField(env, player), nullptr);
  env->DeleteLocalRef(player);
}

// Only asks; the exception stays pending for whoever has to handle it.
bool ExceptionPending() { return CurrentEnv()->ExceptionCheck() == JNI_TRUE; }

// Takes the env from the caller, so it does not go through CurrentEnv() or the embedded VM's
// accessor.
int LiveThreads(JNIEnv* env) {
  jclass thread = StubClass(env, "java/lang/Thread");
  const jint count = env->CallStaticIntMethod(thread, env->GetStaticMethodID(thread, "activeCount", "()I"));
  env->DeleteLocalRef(thread);
  return count;
}

}  // namespace stub

#endif

}  // namespace devicetest
