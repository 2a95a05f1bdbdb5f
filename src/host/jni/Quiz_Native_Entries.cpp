// The native entries the Java host activity calls back, and JNI_OnLoad.
//
// Java side (static or instance natives both fit these C signatures):
//   class com.norvel.Triviora.Quiz {
//     native void PushToken(String token);
//     native void cppRecievedChannelAd(int shown);  ... RoomList, Banner, Medium, Middle
//     native void nativeGoogleLoginResult();  native void nativeFacebookLoginResult();
//     native void cppProcessForItem1(String receipt, String signature);  ... to 6
//     native void cppCheckingItemListGet();  native void cppSetPendingtoFalse();
//   }
//   class com.norvel.Triviora.QuizProfile { native void quizprofileRefresh(); }
//
// They may run on any Java thread. Each only turns its arguments into one
// Host_Entries call; strings are copied with bounds before anything else.
#include <jni.h>

#include <string>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Info.h"
#include "data/PUSH_INFO.h"
#include "host/Host.h"
#include "host/Host_Entries.h"
#include "host/jni/Jni_Env.h"
#include "host/jni/Jni_Host.h"

namespace {

Jni_Host s_Jni_Host;

void purchase_done(JNIEnv* env, int pack_index, jstring receipt, jstring signature) {
  std::string r;
  std::string s;
  // Anything of 512 bytes or more is refused by Host_Entries; copying stops
  // just past that, so a huge string is never copied at all.
  const bool r_ok = g_Jni_Copy_String(env, receipt, HOST_RECEIPT_SIZE, r);
  const bool s_ok = g_Jni_Copy_String(env, signature, HOST_RECEIPT_SIZE, s);
  if (!r_ok || !s_ok) {
    g_Log("cppProcessForItem%d: receipt or signature missing or of more than %d bytes; purchase treated as failed",
          pack_index + 1, HOST_RECEIPT_SIZE);
    g_Host_Purchase_Cancelled();
    return;
  }
  g_Host_Purchase_Done(pack_index, r, s);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
  g_Jni_Set_VM(vm, static_cast<JNIEnv*>(env));
  g_Set_Host(&s_Jni_Host);
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_PushToken(JNIEnv* env, jobject, jstring token) {
  std::string copy;
  // One byte past the limit is still copied so Host_Entries gives the refusal.
  if (!g_Jni_Copy_String(env, token, PUSH_TOKEN_SIZE, copy)) {
    g_Log("PushToken: token missing or of more than %d bytes refused", PUSH_TOKEN_SIZE);
    return;
  }
  g_Host_Push_Token(copy);
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppRecievedChannelAd(JNIEnv*, jobject, jint value) {
  g_Host_Ad_Received(AD_FLAG_CHANNEL, value);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppRecievedRoomListAd(JNIEnv*, jobject, jint value) {
  g_Host_Ad_Received(AD_FLAG_ROOM_LIST, value);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppRecievedBannerAd(JNIEnv*, jobject, jint value) {
  g_Host_Ad_Received(AD_FLAG_BANNER, value);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppRecievedMediumAd(JNIEnv*, jobject, jint value) {
  g_Host_Ad_Received(AD_FLAG_MEDIUM, value);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppRecievedMiddleAd(JNIEnv*, jobject, jint value) {
  g_Host_Ad_Received(AD_FLAG_MIDDLE, value);
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_nativeGoogleLoginResult(JNIEnv*, jobject) {
  g_Host_Social_Login_Result(LOGIN_TYPE_GOOGLE);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_nativeFacebookLoginResult(JNIEnv*, jobject) {
  g_Host_Social_Login_Result(LOGIN_TYPE_FACEBOOK);
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppProcessForItem1(JNIEnv* env, jobject, jstring r, jstring s) {
  purchase_done(env, 0, r, s);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppProcessForItem2(JNIEnv* env, jobject, jstring r, jstring s) {
  purchase_done(env, 1, r, s);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppProcessForItem3(JNIEnv* env, jobject, jstring r, jstring s) {
  purchase_done(env, 2, r, s);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppProcessForItem4(JNIEnv* env, jobject, jstring r, jstring s) {
  purchase_done(env, 3, r, s);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppProcessForItem5(JNIEnv* env, jobject, jstring r, jstring s) {
  purchase_done(env, 4, r, s);
}
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppProcessForItem6(JNIEnv* env, jobject, jstring r, jstring s) {
  purchase_done(env, 5, r, s);
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppCheckingItemListGet(JNIEnv*, jobject) { g_Host_Store_Ready(); }
JNIEXPORT void JNICALL Java_com_norvel_Triviora_Quiz_cppSetPendingtoFalse(JNIEnv*, jobject) {
  g_Host_Purchase_Cancelled();
}

JNIEXPORT void JNICALL Java_com_norvel_Triviora_QuizProfile_quizprofileRefresh(JNIEnv*, jobject) {
  g_Host_Profile_Refresh();
}

}  // extern "C"
