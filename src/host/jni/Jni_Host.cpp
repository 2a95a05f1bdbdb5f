/*
 * Turns Host calls into Java calls, either to static methods of the host class or to methods of
 * the activity object that class hands out. call_static and call_activity share the same path:
 * env, local frame, lookup by name and signature, the caller's lambda, then the exception check.
 * The lambdas convert arguments and copy results while the frame is alive. When a call cannot be
 * made, void requests are dropped, ids come back empty, get_update gives 0 and purchaseItem
 * reports a cancelled purchase.
 */
#include "host/jni/Jni_Host.h"

#include <algorithm>
#include <cctype>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Info.h"
#include "host/Host_Entries.h"
#include "host/jni/Jni_Env.h"

namespace {

// One static method call on the host class: env, frame, method lookup,
// exception check. `call` makes the call itself; false when anything failed.
template <typename Call>
bool call_static(const char* name, const char* signature, Call call) {
  // The env comes first because this step may attach the thread, and the frame and lookups need
  // that thread's own env.
  JNIEnv* env = g_Jni_Get_Env();
  if (!env) return false;
  Jni_Local_Frame frame(env);
  if (!frame.ok()) return false;
  jclass quiz = g_Jni_Quiz_Class(env);
  if (!quiz) return false;
  jmethodID method = env->GetStaticMethodID(quiz, name, signature);
  if (!method) {
    // A failed lookup leaves a Java error pending, which must be cleared before the next JNI call
    // on this thread.
    g_Jni_Check_Exception(env, name);
    g_Log("JNI: no static method %s %s", name, signature);
    return false;
  }
  call(env, quiz, method);
  // True means that no exception was left pending, not that the lambda reached its Java method. A
  // lambda that gives up early without an exception also ends in true.
  return !g_Jni_Check_Exception(env, name);
}

// One method call on the activity object from getJavaActivity().
template <typename Call>
bool call_activity(const char* name, const char* signature, Call call) {
  JNIEnv* env = g_Jni_Get_Env();
  if (!env) return false;
  Jni_Local_Frame frame(env);
  if (!frame.ok()) return false;
  jclass quiz = g_Jni_Quiz_Class(env);
  if (!quiz) return false;
  // JNI matches the return type as well, so the Java method must be declared to return Object; one
  // declared with a narrower type would not be found.
  jmethodID get_activity = env->GetStaticMethodID(quiz, "getJavaActivity", "()Ljava/lang/Object;");
  if (!get_activity) {
    g_Jni_Check_Exception(env, "getJavaActivity");
    g_Log("JNI: no static method getJavaActivity");
    return false;
  }
  jobject activity = env->CallStaticObjectMethod(quiz, get_activity);
  // Checked before the null test, because a throwing call gives no usable result and its exception
  // must not stay pending.
  if (g_Jni_Check_Exception(env, "getJavaActivity")) return false;
  if (!activity) {
    g_Log("JNI: getJavaActivity returned null; %s not called", name);
    return false;
  }
  // The lookup uses the object's runtime class, so methods of the concrete activity are found
  // although getJavaActivity is declared to return Object.
  jclass activity_class = env->GetObjectClass(activity);
  jmethodID method = env->GetMethodID(activity_class, name, signature);
  if (!method) {
    g_Jni_Check_Exception(env, name);
    g_Log("JNI: no method %s %s on the activity", name, signature);
    return false;
  }
  call(env, activity, method);
  return !g_Jni_Check_Exception(env, name);
}

void static_void(const char* name) {
  call_static(name, "()V", [](JNIEnv* env, jclass c, jmethodID m) { env->CallStaticVoidMethod(c, m); });
}

void static_void_int(const char* name, int value) {
  call_static(name, "(I)V", [value](JNIEnv* env, jclass c, jmethodID m) {
    // The JNI call is variadic and converts nothing by itself, so the argument must already have
    // the type that "(I)V" names.
    env->CallStaticVoidMethod(c, m, static_cast<jint>(value));
  });
}

// True only when the method was called and returned normally.
bool static_void_string(const char* name, const std::string& text) {
  bool called = false;
  const bool ok = call_static(name, "(Ljava/lang/String;)V", [&](JNIEnv* env, jclass c, jmethodID m) {
    jstring value = g_Jni_New_String(env, text);
    // g_Jni_New_String has already cleared its exception here, so call_static would report
    // success; the called flag is what records that nothing was sent.
    if (!value) return;
    env->CallStaticVoidMethod(c, m, value);
    called = true;
  });
  // Both are needed: called is also true when the Java method threw, and ok is also true when the
  // text could not be converted.
  return ok && called;
}

void activity_void(const char* name) {
  call_activity(name, "()V", [](JNIEnv* env, jobject o, jmethodID m) { env->CallVoidMethod(o, m); });
}

// The social id goes into the account record's 128-byte m_ID; a longer one
// is refused rather than cut into somebody else's id.
std::string activity_id(const char* name) {
  std::string id;
  call_activity(name, "()Ljava/lang/String;", [&](JNIEnv* env, jobject o, jmethodID m) {
    jstring value = static_cast<jstring>(env->CallObjectMethod(o, m));
    // A pending exception is left for call_activity to log and clear. Returning now avoids further
    // JNI calls while it is pending, and id stays empty.
    if (env->ExceptionCheck() || !value) return;
    // One byte is kept back for the terminator: with a 128-byte field an id of 127 bytes is
    // accepted and one of 128 leaves id empty.
    if (!g_Jni_Copy_String(env, value, ACCOUNT_ID_SIZE - 1, id))
      g_Log("JNI: %s returned an id longer than %d bytes; ignored", name, ACCOUNT_ID_SIZE - 1);
  });
  return id;
}

// Accepts 1 to 63 letters, digits or underscores, so "show_ad2" passes while "a.b" and "<init>" do
// not. The cast is needed because isalnum is undefined for negative char values.
bool is_method_name(const std::string& name) {
  return !name.empty() && name.size() < 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  });
}

}  // namespace

void Jni_Host::GetPushToken() { static_void("GetPushToken"); }
void Jni_Host::OpenURL(const std::string& url) { static_void_string("OpenURL", url); }
void Jni_Host::openQuizIntroduce(int player_index) { static_void_int("openQuizIntroduce", player_index); }
void Jni_Host::openQuizRank(int player_index) { static_void_int("openQuizRank", player_index); }
void Jni_Host::badgetDefault() { static_void("badgetDefault"); }
void Jni_Host::hideBannerAd() { static_void("hideBannerAd"); }
void Jni_Host::showMediumAd() { static_void("showMediumAd"); }
void Jni_Host::hideMediumAd() { static_void("hideMediumAd"); }

void Jni_Host::google_init() { activity_void("google_init"); }
void Jni_Host::google_login_check() { activity_void("google_login_check"); }
void Jni_Host::google_login() { activity_void("google_login"); }
void Jni_Host::google_logout() { activity_void("google_logout"); }
void Jni_Host::facebook_init() { activity_void("facebook_init"); }
void Jni_Host::facebook_login_check() { activity_void("facebook_login_check"); }
void Jni_Host::facebook_login() { activity_void("facebook_login"); }
void Jni_Host::facebook_logout() { activity_void("facebook_logout"); }
std::string Jni_Host::google_getId() { return activity_id("google_getId"); }
std::string Jni_Host::facebook_getId() { return activity_id("facebook_getId"); }

// The ad kit lives on the Java side; a host class without adKitInit simply
// leaves it uninitialised (logged by the lookup). The key is never logged.
void Jni_Host::adKitInit(const std::string& client_id, const std::string& secret_key) {
  call_static("adKitInit", "(Ljava/lang/String;Ljava/lang/String;)V", [&](JNIEnv* env, jclass c, jmethodID m) {
    jstring id = g_Jni_New_String(env, client_id);
    jstring key = g_Jni_New_String(env, secret_key);
    // If either string could not be made, the call is skipped rather than passing null to Java.
    if (id && key) env->CallStaticVoidMethod(c, m, id, key);
  });
}

// The kit's calls go to one static adKit(String, String[]) of the host class;
// without it they are dropped (logged by the lookup).
void Jni_Host::adKit(const std::string& call, const std::vector<std::string>& args) {
  call_static("adKit", "(Ljava/lang/String;[Ljava/lang/String;)V", [&](JNIEnv* env, jclass c, jmethodID m) {
    jstring name = g_Jni_New_String(env, call);
    jclass string_class = env->FindClass("java/lang/String");
    if (name == nullptr || string_class == nullptr) return;
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(args.size()), string_class, nullptr);
    // An allocation failure leaves its exception pending, and call_static logs it after this
    // return.
    if (array == nullptr) return;
    for (size_t i = 0; i < args.size(); ++i) {
      jstring arg = g_Jni_New_String(env, args[i]);
      // One argument that cannot be converted drops the whole call, so Java does not receive an
      // array with null gaps.
      if (arg == nullptr) return;
      env->SetObjectArrayElement(array, static_cast<jsize>(i), arg);
      // Freed on each pass because the frame asks for room for 16 references by default; a long
      // argument list would otherwise hold one for each element.
      env->DeleteLocalRef(arg);
    }
    // With no arguments Java gets an array of length 0, not null.
    env->CallStaticVoidMethod(c, m, name, array);
  });
}

int Jni_Host::get_update() {
  // Stays 0 when the method cannot be called, which the caller cannot tell from a 0 returned by
  // Java.
  int result = 0;
  call_static("get_update", "()I", [&result](JNIEnv* env, jclass c, jmethodID m) {
    result = static_cast<int>(env->CallStaticIntMethod(c, m));
  });
  return result;
}

void Jni_Host::textInputLength(int field_index, int maximum) {
  call_static("textInputLength", "(II)V", [=](JNIEnv* env, jclass c, jmethodID m) {
    env->CallStaticVoidMethod(c, m, static_cast<jint>(field_index), static_cast<jint>(maximum));
  });
}

void Jni_Host::textInputIndex(int field_index) { static_void_int("textInputIndex", field_index); }

// Success here means only that the Java method returned. The outcome arrives later through the
// native entries, as g_Host_Purchase_Done or g_Host_Purchase_Cancelled.
void Jni_Host::purchaseItem(int pack_index, const std::string& text) {
  // Maps the zero-based pack to the one-based Java name: pack 0 calls purchaseItem1 and pack 5
  // purchaseItem6. If SHOP_PACK_COUNT grows, a name must be added too, or the new slot holds a
  // null pointer.
  static const char* const k_Methods[SHOP_PACK_COUNT] = {"purchaseItem1", "purchaseItem2", "purchaseItem3",
                                                         "purchaseItem4", "purchaseItem5", "purchaseItem6"};
  if (pack_index < 0 || pack_index >= SHOP_PACK_COUNT) {
    g_Log("JNI: purchaseItem for pack %d refused; purchase failed", pack_index);
    // A refused pack still has to end the purchase, since no Java call will follow to do it.
    g_Host_Purchase_Cancelled();
    return;
  }
  // The shop waits for the pending flag; a purchase that never reached the
  // store must not leave it waiting for ever.
  if (!static_void_string(k_Methods[pack_index], text)) {
    g_Log("JNI: %s did not reach the host; purchase failed", k_Methods[pack_index]);
    g_Host_Purchase_Cancelled();
  }
}

void Jni_Host::cashTree() { activity_void("cashTree"); }

void Jni_Host::hook(const std::string& name) {
  // The name picks the Java method directly, so it can reach any static method of the host class
  // that takes nothing and returns void, including ones wrapped above such as hideBannerAd.
  if (!is_method_name(name)) {
    g_Log("JNI: hook name refused");
    return;
  }
  static_void(name.c_str());
}
