/*
 * Supplies the calling thread's JNIEnv, a cached reference to the host class, exception clearing
 * and string copies in both directions. g_Jni_Set_VM has to store the VM before g_Jni_Get_Env can
 * return an env. The class reference is shared by all threads under a mutex and is filled at that
 * point or by a later request. Strings travel as byte arrays, and failures come back as null or
 * false with the Java exception cleared.
 */
#include "host/jni/Jni_Env.h"

#include <atomic>
#include <mutex>

#include "base/Game_Log.h"

namespace {

std::atomic<JavaVM*> s_VM{nullptr};
// Guards s_Quiz_Class and is held while find_quiz_class runs. It is not recursive, so nothing
// called from there may come back to g_Jni_Quiz_Class.
std::mutex s_Class_Mutex;
jclass s_Quiz_Class = nullptr;  // global reference

// Detaches a thread the bridge attached, when that thread ends.
struct Attached_Thread {
  JavaVM* vm = nullptr;
  ~Attached_Thread() {
    if (vm) vm->DetachCurrentThread();
  }
};
// Its vm stays null on threads that were already attached, so their exit does not detach them
// here.
thread_local Attached_Thread t_Attached;

jclass find_quiz_class(JNIEnv* env) {
  jclass local = env->FindClass(JNI_QUIZ_CLASS);
  if (!local) {
    g_Jni_Check_Exception(env, "FindClass com/norvel/Triviora/Quiz");
    return nullptr;
  }
  // A local reference is valid only on this thread and until the native call returns; the global
  // one can be kept and used from other threads.
  jclass global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

}  // namespace

void g_Jni_Set_VM(JavaVM* vm, JNIEnv* env) {
  s_VM.store(vm, std::memory_order_release);
  // Without an env the VM is still stored, and the class lookup waits for g_Jni_Quiz_Class.
  if (!env) return;
  std::lock_guard<std::mutex> lock(s_Class_Mutex);
  if (!s_Quiz_Class) s_Quiz_Class = find_quiz_class(env);
}

JavaVM* g_Jni_Get_VM() { return s_VM.load(std::memory_order_acquire); }

JNIEnv* g_Jni_Get_Env() {
  JavaVM* vm = g_Jni_Get_VM();
  if (!vm) return nullptr;
  void* env = nullptr;
  const jint state = vm->GetEnv(&env, JNI_VERSION_1_4);
  if (state == JNI_OK) return static_cast<JNIEnv*>(env);
  // Only a detached thread is worth attaching; another state, such as an unsupported JNI version,
  // is a failure.
  if (state != JNI_EDETACHED) {
    g_Log("JNI: GetEnv failed (%d)", static_cast<int>(state));
    return nullptr;
  }
  JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("Triviora native"), nullptr};
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args) != JNI_OK || !attached) {
    g_Log("JNI: cannot attach the thread to the VM");
    return nullptr;
  }
  // Set only after a successful attach, which arms the detach at thread exit.
  t_Attached.vm = vm;
  return attached;
}

jclass g_Jni_Quiz_Class(JNIEnv* env) {
  std::lock_guard<std::mutex> lock(s_Class_Mutex);
  if (!s_Quiz_Class && env) s_Quiz_Class = find_quiz_class(env);
  return s_Quiz_Class;
}

bool g_Jni_Check_Exception(JNIEnv* env, const char* what) {
  if (!env || !env->ExceptionCheck()) return false;
  jthrowable error = env->ExceptionOccurred();
  // Most JNI calls are illegal while an exception is pending, so it is cleared before toString()
  // is looked up. The reference taken just above keeps the exception object available.
  env->ExceptionClear();
  // Its toString() names the class and the message; it may throw as well.
  std::string text;
  jclass error_class = error ? env->GetObjectClass(error) : nullptr;
  jmethodID to_string = error_class ? env->GetMethodID(error_class, "toString", "()Ljava/lang/String;") : nullptr;
  jstring description = to_string ? static_cast<jstring>(env->CallObjectMethod(error, to_string)) : nullptr;
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
  } else if (description && !g_Jni_Copy_String(env, description, 512, text)) {
    text = "(description too long)";
  }
  g_Log("JNI: Java exception in %s: %s", what, text.c_str());
  if (description) env->DeleteLocalRef(description);
  if (error_class) env->DeleteLocalRef(error_class);
  if (error) env->DeleteLocalRef(error);
  return true;
}

bool g_Jni_Copy_String(JNIEnv* env, jstring text, std::size_t max_bytes, std::string& out) {
  out.clear();
  if (!env || !text) return false;
  // Every UTF-16 unit takes at least one UTF-8 byte: a string with more
  // units than allowed bytes is refused before anything is encoded.
  const jsize units = env->GetStringLength(text);
  if (units < 0 || static_cast<std::size_t>(units) > max_bytes) return false;
  // String.getBytes("UTF-8") gives standard UTF-8 (GetStringUTFChars gives
  // the JVM's modified form), so a signed receipt keeps its exact bytes.
  jclass string_class = env->GetObjectClass(text);
  // Each step runs only if the one before it gave a result, so a failed lookup is followed by no
  // further call until the exception check below.
  jmethodID get_bytes = env->GetMethodID(string_class, "getBytes", "(Ljava/lang/String;)[B");
  jstring charset = get_bytes ? env->NewStringUTF("UTF-8") : nullptr;
  jbyteArray bytes = charset ? static_cast<jbyteArray>(env->CallObjectMethod(text, get_bytes, charset)) : nullptr;
  bool ok = false;
  if (g_Jni_Check_Exception(env, "String.getBytes")) {
    bytes = nullptr;
  } else if (bytes) {
    const jsize size = env->GetArrayLength(bytes);
    // Second check, on the encoded size. With a limit of 127, 100 Hangul syllables pass the unit
    // check but encode to 300 bytes and are refused here.
    if (size >= 0 && static_cast<std::size_t>(size) <= max_bytes) {
      out.resize(static_cast<std::size_t>(size));
      env->GetByteArrayRegion(bytes, 0, size, reinterpret_cast<jbyte*>(out.data()));
      ok = !g_Jni_Check_Exception(env, "GetByteArrayRegion");
      if (!ok) out.clear();
    }
  }
  if (bytes) env->DeleteLocalRef(bytes);
  if (charset) env->DeleteLocalRef(charset);
  env->DeleteLocalRef(string_class);
  return ok;
}

jstring g_Jni_New_String(JNIEnv* env, const std::string& utf8) {
  if (!env) return nullptr;
  // Java array lengths are signed 32-bit, so a longer string would not survive the cast.
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  const jsize size = static_cast<jsize>(utf8.size());
  jbyteArray bytes = env->NewByteArray(size);
  if (!bytes) {
    g_Jni_Check_Exception(env, "NewByteArray");
    return nullptr;
  }
  // The length is passed explicitly, so embedded zero bytes are kept and an empty string becomes
  // an empty Java string, not null.
  env->SetByteArrayRegion(bytes, 0, size, reinterpret_cast<const jbyte*>(utf8.data()));
  jclass string_class = env->FindClass("java/lang/String");
  jmethodID make = string_class ? env->GetMethodID(string_class, "<init>", "([BLjava/lang/String;)V") : nullptr;
  jstring charset = make ? env->NewStringUTF("UTF-8") : nullptr;
  jstring result = charset ? static_cast<jstring>(env->NewObject(string_class, make, bytes, charset)) : nullptr;
  if (g_Jni_Check_Exception(env, "new String(bytes, UTF-8)")) result = nullptr;
  if (charset) env->DeleteLocalRef(charset);
  if (string_class) env->DeleteLocalRef(string_class);
  env->DeleteLocalRef(bytes);
  // The result is a local reference owned by the caller, normally released by its Jni_Local_Frame.
  return result;
}

Jni_Local_Frame::Jni_Local_Frame(JNIEnv* env, jint capacity)
    : m_Env(env), m_Pushed(env && env->PushLocalFrame(capacity) == 0) {
  // A failed push leaves an exception pending. With m_Pushed false the destructor does not pop a
  // frame that belongs to somebody else.
  if (env && !m_Pushed) g_Jni_Check_Exception(env, "PushLocalFrame");
}

Jni_Local_Frame::~Jni_Local_Frame() {
  // Passing nullptr carries no reference out, so anything needed later must be copied to C++ data
  // before the frame ends.
  if (m_Pushed) m_Env->PopLocalFrame(nullptr);
}
