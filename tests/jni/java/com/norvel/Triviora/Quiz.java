package com.norvel.Triviora;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The host activity as the bridge sees it, for the JVM test: every host method with the
 * signature the bridge calls, each recording "name(args)" instead of doing its work, and the
 * native entries of the bridge. Static methods are static here; the social-login methods and
 * cashTree are methods of the object getJavaActivity() returns.
 */
public class Quiz {
  static {
    System.load(System.getProperty("triviora.jni"));
  }

  public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
  public static volatile String googleId = "";
  public static volatile String facebookId = "";
  public static volatile int update = 0;
  /** A host method whose name starts with this throws (the bridge must clear it). */
  public static volatile String throwIn = "";
  public static volatile boolean noActivity = false;
  public static volatile String lastThread = "";

  private static final Quiz activity = new Quiz();

  public static void reset() {
    calls.clear();
    googleId = "";
    facebookId = "";
    update = 0;
    throwIn = "";
    noActivity = false;
    lastThread = "";
  }

  private static void record(String call) {
    calls.add(call);
    lastThread = Thread.currentThread().getName();
    if (!throwIn.isEmpty() && call.startsWith(throwIn + "(")) {
      throw new IllegalStateException("host failure in " + call);
    }
  }

  public static Object getJavaActivity() {
    calls.add("getJavaActivity()");
    return noActivity ? null : activity;
  }

  // Static host methods.
  public static void GetPushToken() { record("GetPushToken()"); }
  public static void OpenURL(String url) { record("OpenURL(" + url + ")"); }
  public static void openQuizIntroduce(int player) { record("openQuizIntroduce(" + player + ")"); }
  public static void openQuizRank(int player) { record("openQuizRank(" + player + ")"); }
  public static void badgetDefault() { record("badgetDefault()"); }
  public static void hideBannerAd() { record("hideBannerAd()"); }
  public static void showMediumAd() { record("showMediumAd()"); }
  public static void hideMediumAd() { record("hideMediumAd()"); }
  public static int get_update() { record("get_update()"); return update; }
  public static void textInputLength(int field, int max) { record("textInputLength(" + field + "," + max + ")"); }
  public static void textInputIndex(int field) { record("textInputIndex(" + field + ")"); }
  public static void adKitInit(String clientId, String secretKey) {
    record("adKitInit(" + clientId + "," + secretKey + ")");
  }
  public static void purchaseItem1(String text) { record("purchaseItem1(" + text + ")"); }
  public static void purchaseItem2(String text) { record("purchaseItem2(" + text + ")"); }
  public static void purchaseItem3(String text) { record("purchaseItem3(" + text + ")"); }
  public static void purchaseItem4(String text) { record("purchaseItem4(" + text + ")"); }
  public static void purchaseItem5(String text) { record("purchaseItem5(" + text + ")"); }
  public static void purchaseItem6(String text) { record("purchaseItem6(" + text + ")"); }

  public static void memo_start() { record("memo_start()"); }
  public static void memo_end() { record("memo_end()"); }
  public static void couple_start() { record("couple_start()"); }
  public static void couple_end() { record("couple_end()"); }
  public static void pet_buy_start() { record("pet_buy_start()"); }
  public static void pet_buy_end() { record("pet_buy_end()"); }
  public static void regame_start() { record("regame_start()"); }
  public static void regame_end() { record("regame_end()"); }
  public static void present_start() { record("present_start()"); }
  public static void present_end() { record("present_end()"); }
  public static void item_start() { record("item_start()"); }
  public static void item_end() { record("item_end()"); }
  public static void friend_start() { record("friend_start()"); }
  public static void friend_end() { record("friend_end()"); }
  public static void money_buy_start() { record("money_buy_start()"); }
  public static void money_buy_end() { record("money_buy_end()"); }
  public static void heart_buy_start() { record("heart_buy_start()"); }
  public static void heart_buy_end() { record("heart_buy_end()"); }
  public static void jewel_buy_start() { record("jewel_buy_start()"); }
  public static void jewel_buy_end() { record("jewel_buy_end()"); }
  public static void quiz_start() { record("quiz_start()"); }
  public static void quiz_end() { record("quiz_end()"); }
  public static void quiz_start_session() { record("quiz_start_session()"); }
  public static void quiz_end_session() { record("quiz_end_session()"); }

  // Methods of the activity object.
  public void google_init() { record("google_init()"); }
  public void google_login_check() { record("google_login_check()"); }
  public void google_login() { record("google_login()"); }
  public void google_logout() { record("google_logout()"); }
  public void facebook_init() { record("facebook_init()"); }
  public void facebook_login_check() { record("facebook_login_check()"); }
  public void facebook_login() { record("facebook_login()"); }
  public void facebook_logout() { record("facebook_logout()"); }
  public String google_getId() { record("google_getId()"); return googleId; }
  public String facebook_getId() { record("facebook_getId()"); return facebookId; }
  public void cashTree() { record("cashTree()"); }

  // Native entries of the bridge.
  public static native void PushToken(String token);
  public static native void cppRecievedChannelAd(int shown);
  public static native void cppRecievedRoomListAd(int shown);
  public static native void cppRecievedBannerAd(int shown);
  public static native void cppRecievedMediumAd(int shown);
  public static native void cppRecievedMiddleAd(int shown);
  public static native void nativeGoogleLoginResult();
  public static native void nativeFacebookLoginResult();
  public static native void cppProcessForItem1(String receipt, String signature);
  public static native void cppProcessForItem2(String receipt, String signature);
  public static native void cppProcessForItem3(String receipt, String signature);
  public static native void cppProcessForItem4(String receipt, String signature);
  public static native void cppProcessForItem5(String receipt, String signature);
  public static native void cppProcessForItem6(String receipt, String signature);
  public static native void cppCheckingItemListGet();
  public static native void cppSetPendingtoFalse();
}
