// libtriviora_jni_probe.so: test-only natives of com.norvel.Triviora.JniProbe.
// They let the JVM test make the game call its host and read back what the
// bridge's entries wrote. The probe holds no game code of its own: every
// symbol it uses is resolved in libtriviora_jni.so, so it sees the very
// records the bridge writes.
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "base/File_Path.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Info.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "engine/Director.h"
#include "engine/Notification.h"
#include "host/Host.h"
#include "host/Host_Entries.h"

// The Java test resets the shared records, makes a host call by name or triggers one of the
// bridge's entries, then reads the records back as one line of text. Host calls go from the Java
// byte arrays through from_bytes and call_host to the installed Host, and their result returns
// through to_bytes. The records are the game's own globals, so what one test leaves there is seen
// by the next unless it is reset. JNI_OnLoad is declared here so that onLoadVersion can call it
// directly.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

// The probe trades UTF-8 bytes (byte[]) with Java, so no text is bent by
// the JVM's modified UTF-8 on the way in or out.
std::string from_bytes(JNIEnv* env, jbyteArray bytes) {
  // A null array counts as empty text, so Java may pass null for an argument that the chosen
  // method ignores.
  if (!bytes) return {};
  std::string text(static_cast<std::size_t>(env->GetArrayLength(bytes)), '\0');
  env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
  return text;
}

jbyteArray to_bytes(JNIEnv* env, const std::string& text) {
  jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
  // On failure NewByteArray returns null with an OutOfMemoryError pending; the copy is skipped and
  // Java sees the exception once the native returns.
  if (bytes)
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
  return bytes;
}

// One call into the installed host, chosen by name (the Host method's name;
// "hooks" runs every hook helper in order).
std::string call_host(const std::string& method, const std::string& text, int number) {
  Host& host = g_Get_Host();
  // Methods without a result fall through to the empty string at the end. textInputLength takes
  // two values packed in number: 1220 passes 12 and 20, so the second must stay below 100.
  // OpenURL_not_utf8 appends two bytes that can't occur in UTF-8, to show how the host copes with
  // malformed text.
  if (method == "GetPushToken") host.GetPushToken();
  else if (method == "OpenURL") host.OpenURL(text);
  else if (method == "OpenURL_not_utf8") host.OpenURL(text + "\xff\xfe");
  else if (method == "openQuizIntroduce") host.openQuizIntroduce(number);
  else if (method == "openQuizRank") host.openQuizRank(number);
  else if (method == "badgetDefault") host.badgetDefault();
  else if (method == "hideBannerAd") host.hideBannerAd();
  else if (method == "showMediumAd") host.showMediumAd();
  else if (method == "hideMediumAd") host.hideMediumAd();
  else if (method == "google_init") host.google_init();
  else if (method == "google_login_check") host.google_login_check();
  else if (method == "google_login") host.google_login();
  else if (method == "google_logout") host.google_logout();
  else if (method == "facebook_init") host.facebook_init();
  else if (method == "facebook_login_check") host.facebook_login_check();
  else if (method == "facebook_login") host.facebook_login();
  else if (method == "facebook_logout") host.facebook_logout();
  else if (method == "google_getId") return host.google_getId();
  else if (method == "facebook_getId") return host.facebook_getId();
  else if (method == "adKitInit") host.adKitInit(text, std::to_string(number));
  else if (method == "get_update") return std::to_string(host.get_update());
  else if (method == "textInputLength") host.textInputLength(number / 100, number % 100);
  else if (method == "textInputIndex") host.textInputIndex(number);
  else if (method == "purchaseItem") host.purchaseItem(number, text);
  else if (method == "cashTree") host.cashTree();
  else if (method == "hook") host.hook(text);
  else if (method == "hooks") {
    // Each start comes directly before its end, so a Java host that records the calls can compare
    // them with a fixed sequence.
    host.memo_start();
    host.memo_end();
    host.couple_start();
    host.couple_end();
    host.pet_buy_start();
    host.pet_buy_end();
    host.regame_start();
    host.regame_end();
    host.present_start();
    host.present_end();
    host.item_start();
    host.item_end();
    host.friend_start();
    host.friend_end();
    host.money_buy_start();
    host.money_buy_end();
    host.heart_buy_start();
    host.heart_buy_end();
    host.jewel_buy_start();
    host.jewel_buy_end();
    host.quiz_start();
    host.quiz_end();
    host.quiz_start_session();
    host.quiz_end_session();
  } else if (method == "purchaseItemN") {
    host.purchaseItem1(text);
    host.purchaseItem2(text);
    host.purchaseItem3(text);
    host.purchaseItem4(text);
    host.purchaseItem5(text);
    host.purchaseItem6(text);
  } else {
    // A misspelled name gives this text, which sets it apart from the empty result of a call that
    // returns nothing.
    return "unknown method";
  }
  return {};
}

// Atomic because the thread that posts the notification need not be the Java thread that reads the
// count. resetRecords leaves it alone, so a test should compare it with an earlier reading.
std::atomic<int> s_Foreground_Posts{0};
// Holds the strong reference behind the weak one given to the notification centre; without it the
// observer's owner would expire as soon as watchForeground returned.
std::shared_ptr<int> s_Observer_Owner;

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_norvel_Triviora_JniProbe_resetRecords(JNIEnv*, jclass) {
  g_PUSH_INFO.Restore_Initial();
  for (auto& flag : g_Info.m_Ad_Flag) flag.store(0);
  g_Info.m_Store_Ready.store(0);
  g_Info.m_Purchase_Pending.store(0);
  // The idle value here is -1 and not 0, so a result of 0 can be told from no result.
  g_Info.m_iap_Result.store(-1);
  g_ACCOUNT_INFO.m_Login_Step.store(0);
  g_ACCOUNT_INFO.m_Login_Type.store(0);
  g_PLAYER_INFO.s_My_Profile.store(0);
  g_Host_Entries_Restore_Initial();
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_JniProbe_setPending(JNIEnv*, jclass, jint pending) {
  // The cast keeps the low eight bits, so pending should lie in 0 to 255; 256 would be stored as
  // 0.
  g_Info.m_Purchase_Pending.store(static_cast<unsigned char>(pending));
}

// The store results waiting for the shop, oldest first, taken as the shop
// takes them: "pack:receipt:signature" joined by '|'.
JNIEXPORT jbyteArray JNICALL Java_com_norvel_Triviora_JniProbe_takePurchasesBytes(JNIEnv* env, jclass) {
  std::string r;
  Host_Purchase p;
  // Taking a result removes it from the queue, so a second call returns an empty array unless more
  // have arrived. Two results read like "0:r1:s1|1:r2:s2".
  while (g_Host_Take_Purchase(p)) {
    if (!r.empty()) r += "|";
    r += std::to_string(p.m_Result) + ":" + p.m_Receipt + ":" + p.m_Signature;
  }
  return to_bytes(env, r);
}

// "key=value" pairs separated by ';', read by the Java test.
JNIEXPORT jbyteArray JNICALL Java_com_norvel_Triviora_JniProbe_recordBytes(JNIEnv* env, jclass) {
  // Each field is loaded separately, so the text is no single snapshot if another thread is
  // writing meanwhile. Reading changes nothing. The ad flags are listed in index order with
  // commas, as in "ad=0,1,0", and the push token is given by its length alone. The Java test looks
  // the keys up by name, so renaming one here means changing it there too.
  std::string r;
  r += "push_state=" + std::to_string(g_PUSH_INFO.m_State.load());
  r += ";push_len=" + std::to_string(g_PUSH_INFO.Get_Token_Length());
  r += ";ad=";
  for (int i = 0; i < AD_FLAG_COUNT; ++i) r += (i ? "," : "") + std::to_string(g_Info.m_Ad_Flag[i].load());
  r += ";login_step=" + std::to_string(g_ACCOUNT_INFO.m_Login_Step.load());
  r += ";login_type=" + std::to_string(g_ACCOUNT_INFO.m_Login_Type.load());
  r += ";store_ready=" + std::to_string(g_Info.m_Store_Ready.load());
  r += ";pending=" + std::to_string(g_Info.m_Purchase_Pending.load());
  r += ";iap=" + std::to_string(g_Info.m_iap_Result.load());
  r += ";receipt=" + std::string(g_RECEIPT);
  r += ";signature=" + std::string(g_SIGNATURE);
  r += ";my_profile=" + std::to_string(g_PLAYER_INFO.s_My_Profile.load());
  return to_bytes(env, r);
}

JNIEXPORT jbyteArray JNICALL Java_com_norvel_Triviora_JniProbe_callHostBytes(JNIEnv* env, jclass, jbyteArray method,
                                                                             jbyteArray text, jint number) {
  return to_bytes(env, call_host(from_bytes(env, method), from_bytes(env, text), number));
}

// The same call from a thread the VM has never seen, as the game's worker
// threads would make it; the bridge has to attach it.
JNIEXPORT jbyteArray JNICALL Java_com_norvel_Triviora_JniProbe_callHostOnNativeThreadBytes(JNIEnv* env, jclass,
                                                                                           jbyteArray method,
                                                                                           jbyteArray text,
                                                                                           jint number) {
  // A JNIEnv and the local references passed in belong to the calling thread, so the arguments are
  // copied to plain strings before the worker starts.
  const std::string m = from_bytes(env, method);
  const std::string t = from_bytes(env, text);
  std::string result;
  std::thread worker([&] { result = call_host(m, t, number); });
  // After the join the worker has finished writing result, so it can be read without a lock and
  // turned into a Java array on the thread that owns env.
  worker.join();
  return to_bytes(env, result);
}

JNIEXPORT jint JNICALL Java_com_norvel_Triviora_JniProbe_onLoadVersion(JNIEnv* env, jclass) {
  JavaVM* vm = nullptr;
  // A JNI version number is positive, so -1 clearly means that the VM could not be obtained.
  if (env->GetJavaVM(&vm) != JNI_OK) return -1;
  return JNI_OnLoad(vm, nullptr);
}

JNIEXPORT jboolean JNICALL Java_com_norvel_Triviora_JniProbe_directorPaused(JNIEnv*, jclass) {
  return engine::Director::instance().isPaused() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_norvel_Triviora_JniProbe_directorRunning(JNIEnv*, jclass) {
  // This reports that the director is initialized; whether frames are advancing shows in two
  // readings of directorFrames.
  return engine::Director::instance().isInitialized() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_com_norvel_Triviora_JniProbe_directorFrames(JNIEnv*, jclass) {
  return static_cast<jlong>(engine::Director::instance().frames());
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_JniProbe_watchForeground(JNIEnv*, jclass) {
  // A repeated call replaces the owner, which expires the weak reference of the earlier
  // registration. The count carries on from where it was.
  s_Observer_Owner = std::make_shared<int>(0);
  engine::NotificationCenter::instance().addObserver(std::weak_ptr<const void>(s_Observer_Owner),
                                                     "event_come_to_foreground",
                                                     [](const std::string&) { ++s_Foreground_Posts; });
}

JNIEXPORT jstring JNICALL Java_com_norvel_Triviora_JniProbe_dataDir(JNIEnv* env, jclass) {
  // NewStringUTF expects modified UTF-8, which equals plain UTF-8 for ASCII paths; the byte array
  // route above is the one for arbitrary text.
  return env->NewStringUTF(g_Get_Data_Dir().c_str());
}

JNIEXPORT jint JNICALL Java_com_norvel_Triviora_JniProbe_foregroundPosts(JNIEnv*, jclass) {
  return s_Foreground_Posts.load();
}

}  // extern "C"
