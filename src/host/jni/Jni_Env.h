// Jni_Env: the Java virtual machine the bridge lives in, and the small, safe
// steps every JNI call of the bridge is made of.
//
//   JNIEnv* env = g_Jni_Get_Env();              // attaches a native thread
//   if (!env) return;                           // no VM (yet): nothing to call
//   Jni_Local_Frame frame(env);                 // frees the call's local refs
//   jclass quiz = g_Jni_Quiz_Class(env);
//   ... call ...
//   g_Jni_Check_Exception(env, "OpenURL");      // log and clear, never crash
//
// The host class is looked up once, when the library is loaded, because a
// thread attached later by native code only sees the system class loader.
// Strings cross the bridge with bounds in both directions.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

inline constexpr const char* JNI_QUIZ_CLASS = "com/norvel/Triviora/Quiz";

// Stores the VM and caches the host class (JNI_OnLoad calls it).
void g_Jni_Set_VM(JavaVM* vm, JNIEnv* env);
JavaVM* g_Jni_Get_VM();

// The calling thread's JNIEnv, attaching the thread to the VM when it is not
// attached yet (it is detached again when the thread ends). nullptr without
// a VM or when attaching fails.
JNIEnv* g_Jni_Get_Env();

// The host class (a global reference), looked up again if the first lookup
// failed; nullptr (logged) when it cannot be found.
jclass g_Jni_Quiz_Class(JNIEnv* env);

// True when a Java exception was pending: it is described in the log and
// cleared, so the next JNI call is legal again.
bool g_Jni_Check_Exception(JNIEnv* env, const char* what);

// Copies a Java string as its (standard) UTF-8 bytes. False, with `out`
// empty, for a null string or one whose UTF-8 form is longer than
// `max_bytes` (nothing that long is ever copied).
bool g_Jni_Copy_String(JNIEnv* env, jstring text, std::size_t max_bytes, std::string& out);

// A Java string made from UTF-8 bytes; bytes that are not UTF-8 become
// U+FFFD instead of breaking the VM (NewStringUTF requires valid input).
// nullptr (exception cleared and logged) on failure.
jstring g_Jni_New_String(JNIEnv* env, const std::string& utf8);

// Frees every local reference made while it lives; a native thread attached
// for good would otherwise keep them all.
class Jni_Local_Frame {
 public:
  explicit Jni_Local_Frame(JNIEnv* env, jint capacity = 16);
  ~Jni_Local_Frame();
  Jni_Local_Frame(const Jni_Local_Frame&) = delete;
  Jni_Local_Frame& operator=(const Jni_Local_Frame&) = delete;
  bool ok() const { return m_Pushed; }

 private:
  JNIEnv* m_Env;
  bool m_Pushed;
};
