package com.norvel.Triviora;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The JNI bridge loaded into a real JVM. One group of checks per run (the argument names it);
 * exits 1 with a line per failed check.
 */
public final class JniBridgeTest {
  private static final List<String> failures = new ArrayList<>();

  private JniBridgeTest() {}

  private static void check(boolean ok, String what) {
    if (!ok) failures.add(what);
  }

  private static void checkEquals(Object want, Object got, String what) {
    if (!want.equals(got)) failures.add(what + ": want <" + want + "> got <" + got + ">");
  }

  private static Map<String, String> records() {
    Map<String, String> map = new HashMap<>();
    for (String pair : JniProbe.records().split(";", -1)) {
      int eq = pair.indexOf('=');
      map.put(pair.substring(0, eq), pair.substring(eq + 1));
    }
    return map;
  }

  private static void checkRecord(String key, String want, String what) {
    checkEquals(want, records().get(key), what + " [" + key + "]");
  }

  private static void fresh() {
    Quiz.reset();
    JniProbe.resetRecords();
  }

  private static String repeat(char c, int n) {
    char[] a = new char[n];
    Arrays.fill(a, c);
    return new String(a);
  }

  // ---- the game's calls into the host ----

  private static final class Call {
    final String method;
    final String text;
    final int number;
    final String result;
    final List<String> recorded;

    Call(String method, String text, int number, String result, String... recorded) {
      this.method = method;
      this.text = text;
      this.number = number;
      this.result = result;
      this.recorded = Arrays.asList(recorded);
    }
  }

  private static final Call[] HOST_CALLS = {
    new Call("GetPushToken", "", 0, "", "GetPushToken()"),
    new Call("OpenURL", "https://example.net/p?a=1&b=\u00fc;$(x)", 0, "",
        "OpenURL(https://example.net/p?a=1&b=\u00fc;$(x))"),
    new Call("OpenURL", "https://x/\ud83d\ude00", 0, "", "OpenURL(https://x/\ud83d\ude00)"),
    new Call("OpenURL_not_utf8", "http://x/", 0, "", "OpenURL(http://x/\ufffd\ufffd)"),
    new Call("openQuizIntroduce", "", 42, "", "openQuizIntroduce(42)"),
    new Call("openQuizRank", "", -7, "", "openQuizRank(-7)"),
    new Call("badgetDefault", "", 0, "", "badgetDefault()"),
    new Call("hideBannerAd", "", 0, "", "hideBannerAd()"),
    new Call("showMediumAd", "", 0, "", "showMediumAd()"),
    new Call("hideMediumAd", "", 0, "", "hideMediumAd()"),
    new Call("google_init", "", 0, "", "getJavaActivity()", "google_init()"),
    new Call("google_login_check", "", 0, "", "getJavaActivity()", "google_login_check()"),
    new Call("google_login", "", 0, "", "getJavaActivity()", "google_login()"),
    new Call("google_logout", "", 0, "", "getJavaActivity()", "google_logout()"),
    new Call("facebook_init", "", 0, "", "getJavaActivity()", "facebook_init()"),
    new Call("facebook_login_check", "", 0, "", "getJavaActivity()", "facebook_login_check()"),
    new Call("facebook_login", "", 0, "", "getJavaActivity()", "facebook_login()"),
    new Call("facebook_logout", "", 0, "", "getJavaActivity()", "facebook_logout()"),
    new Call("cashTree", "", 0, "", "getJavaActivity()", "cashTree()"),
    new Call("textInputLength", "", 112, "", "textInputLength(1,12)"),
    new Call("textInputIndex", "", 3, "", "textInputIndex(3)"),
    new Call("adKitInit", "0123456789abcdef0123456789abcdef", 77, "",
        "adKitInit(0123456789abcdef0123456789abcdef,77)"),
    new Call("purchaseItem", "", 0, "", "purchaseItem1()"),
    new Call("purchaseItem", "x", 5, "", "purchaseItem6(x)"),
    new Call("purchaseItemN", "t", 0, "", "purchaseItem1(t)", "purchaseItem2(t)", "purchaseItem3(t)",
        "purchaseItem4(t)", "purchaseItem5(t)", "purchaseItem6(t)"),
    new Call("hook", "memo_start", 0, "", "memo_start()"),
    new Call("hooks", "", 0, "", "memo_start()", "memo_end()", "couple_start()", "couple_end()",
        "pet_buy_start()", "pet_buy_end()", "regame_start()", "regame_end()", "present_start()",
        "present_end()", "item_start()", "item_end()", "friend_start()", "friend_end()",
        "money_buy_start()", "money_buy_end()", "heart_buy_start()", "heart_buy_end()",
        "jewel_buy_start()", "jewel_buy_end()", "quiz_start()", "quiz_end()",
        "quiz_start_session()", "quiz_end_session()"),
  };

  private static void hostCalls(boolean nativeThread) {
    for (Call c : HOST_CALLS) {
      fresh();
      String result = nativeThread
          ? JniProbe.callHostOnNativeThread(c.method, c.text, c.number)
          : JniProbe.callHost(c.method, c.text, c.number);
      String what = c.method + (nativeThread ? " on a native thread" : "");
      checkEquals(c.result, result, what + " result");
      checkEquals(c.recorded, new ArrayList<>(Quiz.calls), what + " calls");
      if (nativeThread) checkEquals("Triviora native", Quiz.lastThread, what + " thread");
    }
  }

  private static void hostResults() {
    fresh();
    Quiz.googleId = "g-123";
    Quiz.facebookId = "f-\u00e9";
    Quiz.update = 1;
    checkEquals("g-123", JniProbe.callHost("google_getId", "", 0), "google_getId");
    checkEquals("f-\u00e9", JniProbe.callHost("facebook_getId", "", 0), "facebook_getId");
    Quiz.facebookId = "f-\ud83d\ude00";
    checkEquals("f-\ud83d\ude00", JniProbe.callHost("facebook_getId", "", 0), "facebook_getId outside the BMP");
    Quiz.facebookId = "f-\u00e9";
    checkEquals("1", JniProbe.callHost("get_update", "", 0), "get_update 1");
    Quiz.update = 0;
    checkEquals("0", JniProbe.callHost("get_update", "", 0), "get_update 0");
    checkEquals(Arrays.asList("getJavaActivity()", "google_getId()", "getJavaActivity()", "facebook_getId()",
        "getJavaActivity()", "facebook_getId()", "get_update()", "get_update()"), new ArrayList<>(Quiz.calls),
        "result calls");
    // An id that does not fit the account record (127 bytes and the NUL) is refused, not cut.
    Quiz.googleId = repeat('a', 127);
    checkEquals(repeat('a', 127), JniProbe.callHost("google_getId", "", 0), "google id of 127 bytes");
    Quiz.googleId = repeat('a', 128);
    checkEquals("", JniProbe.callHost("google_getId", "", 0), "google id of 128 bytes");
    Quiz.googleId = null;
    checkEquals("", JniProbe.callHost("google_getId", "", 0), "null google id");
  }

  // ---- the host's calls back ----

  private static void nativeEntries() {
    fresh();
    Quiz.PushToken("token-1");
    checkRecord("push_state", "1", "PushToken");
    checkRecord("push_len", "7", "PushToken");

    String[] names = {"channel", "room list", "banner", "medium", "middle"};
    for (int i = 0; i < 5; ++i) {
      fresh();
      switch (i) {
        case 0: Quiz.cppRecievedChannelAd(1); break;
        case 1: Quiz.cppRecievedRoomListAd(1); break;
        case 2: Quiz.cppRecievedBannerAd(1); break;
        case 3: Quiz.cppRecievedMediumAd(1); break;
        default: Quiz.cppRecievedMiddleAd(1); break;
      }
      String[] want = {"0", "0", "0", "0", "0"};
      want[i] = "1";
      checkRecord("ad", String.join(",", want), names[i] + " ad");
    }
    Quiz.cppRecievedMiddleAd(0);
    checkRecord("ad", "0,0,0,0,0", "middle ad back to 0");

    fresh();
    Quiz.nativeGoogleLoginResult();
    checkRecord("login_step", "3", "Google login");
    checkRecord("login_type", "1", "Google login");
    fresh();
    Quiz.nativeFacebookLoginResult();
    checkRecord("login_step", "3", "Facebook login");
    checkRecord("login_type", "2", "Facebook login");

    for (int pack = 0; pack < 6; ++pack) {
      fresh();
      JniProbe.setPending(1);
      String r = "receipt-" + pack;
      String s = "signature-" + pack;
      switch (pack) {
        case 0: Quiz.cppProcessForItem1(r, s); break;
        case 1: Quiz.cppProcessForItem2(r, s); break;
        case 2: Quiz.cppProcessForItem3(r, s); break;
        case 3: Quiz.cppProcessForItem4(r, s); break;
        case 4: Quiz.cppProcessForItem5(r, s); break;
        default: Quiz.cppProcessForItem6(r, s); break;
      }
      String what = "cppProcessForItem" + (pack + 1);
      checkRecord("iap", String.valueOf(pack), what);
      checkRecord("pending", "0", what);
      checkRecord("receipt", r, what);
      checkRecord("signature", s, what);
    }

    fresh();
    Quiz.cppCheckingItemListGet();
    checkRecord("store_ready", "1", "cppCheckingItemListGet");

    fresh();
    JniProbe.setPending(1);
    Quiz.cppProcessForItem3("r", "s");
    JniProbe.setPending(1);
    Quiz.cppSetPendingtoFalse();
    checkRecord("pending", "0", "cppSetPendingtoFalse");
    checkRecord("iap", "-1", "cppSetPendingtoFalse");

    // The shop's flow: the store starts pack 3, then finishes it and a
    // purchase left from before back to back, then a cancelled one; each
    // result comes out once, whole, in the order the store gave them.
    fresh();
    JniProbe.setPending(1);
    JniProbe.callHost("purchaseItem", "", 2);
    Quiz.cppProcessForItem3("receipt-a", "signature-a");
    Quiz.cppProcessForItem5("receipt-b", "signature-b");
    Quiz.cppSetPendingtoFalse();
    checkRecord("pending", "0", "store results back to back");
    checkEquals("2:receipt-a:signature-a|4:receipt-b:signature-b|-1::", JniProbe.takePurchases(),
        "store results back to back");
    checkEquals("", JniProbe.takePurchases(), "store results taken once");

    fresh();
    new QuizProfile().quizprofileRefresh();
    checkRecord("my_profile", "1", "quizprofileRefresh");
  }

  private static void bounds() {
    fresh();
    Quiz.PushToken(repeat('t', 8091));
    checkRecord("push_state", "1", "token of 8091 bytes");
    checkRecord("push_len", "8091", "token of 8091 bytes");
    for (int size : new int[] {8092, 8093, 1 << 20}) {
      fresh();
      Quiz.PushToken(repeat('t', size));
      checkRecord("push_state", "0", "token of " + size + " bytes");
    }
    fresh();
    Quiz.PushToken(null);
    checkRecord("push_state", "0", "null token");
    // Two-byte characters: 4046 of them are 8092 UTF-8 bytes.
    fresh();
    Quiz.PushToken(repeat('\u00e9', 4046));
    checkRecord("push_state", "0", "token of 8092 UTF-8 bytes");

    fresh();
    JniProbe.setPending(1);
    Quiz.cppProcessForItem2(repeat('r', 511), repeat('s', 511));
    checkRecord("iap", "1", "receipt of 511 bytes");
    checkRecord("receipt", repeat('r', 511), "receipt of 511 bytes");
    checkRecord("signature", repeat('s', 511), "signature of 511 bytes");

    // The limit counts UTF-8 bytes, and the bytes are kept exactly (a signature covers them).
    String emoji = "\ud83d\ude00";  // four UTF-8 bytes
    String receipt511 = repeat('r', 3);
    for (int i = 0; i < 127; ++i) receipt511 += emoji;
    fresh();
    JniProbe.setPending(1);
    Quiz.cppProcessForItem1(receipt511, "sig");
    checkRecord("iap", "0", "receipt of 511 UTF-8 bytes");
    checkRecord("receipt", receipt511, "receipt of 511 UTF-8 bytes");
    fresh();
    JniProbe.setPending(1);
    Quiz.cppProcessForItem1(receipt511 + "r", "sig");
    checkRecord("iap", "-1", "receipt of 512 UTF-8 bytes");
    checkRecord("pending", "0", "receipt of 512 UTF-8 bytes");
    fresh();
    JniProbe.setPending(1);
    Quiz.cppProcessForItem1("re\u0000ceipt", "sig");
    checkRecord("iap", "-1", "receipt with a NUL character");

    String[][] refused = {
      {repeat('r', 512), "sig"}, {"receipt", repeat('s', 512)}, {repeat('r', 100000), "sig"},
      {null, "sig"}, {"receipt", null},
    };
    for (String[] c : refused) {
      fresh();
      JniProbe.setPending(1);
      Quiz.cppProcessForItem4(c[0], c[1]);
      String what = "receipt " + (c[0] == null ? "null" : c[0].length()) + " / signature "
          + (c[1] == null ? "null" : c[1].length());
      checkRecord("pending", "0", what);
      checkRecord("iap", "-1", what);
      checkRecord("receipt", "", what);
    }
  }

  // ---- Java failures never break the game ----

  private static void exceptions() {
    String[][] throwing = {
      {"OpenURL", "http://x/"}, {"GetPushToken", ""}, {"google_login", ""}, {"cashTree", ""},
      {"hook", "memo_start"},
    };
    for (String[] c : throwing) {
      fresh();
      Quiz.throwIn = c[0].equals("hook") ? c[1] : c[0];
      JniProbe.callHost(c[0], c[1], 0);
      Quiz.throwIn = "";
      // A pending exception left behind would make this call fail.
      JniProbe.callHost("badgetDefault", "", 0);
      check(Quiz.calls.contains("badgetDefault()"), "call after an exception in " + c[0]);
    }

    fresh();
    Quiz.throwIn = "google_getId";
    Quiz.googleId = "g-1";
    checkEquals("", JniProbe.callHost("google_getId", "", 0), "id when google_getId throws");
    Quiz.throwIn = "get_update";
    Quiz.update = 1;
    checkEquals("0", JniProbe.callHost("get_update", "", 0), "get_update when it throws");

    // A purchase that never reached the store is a failed purchase, not a wait for ever.
    fresh();
    JniProbe.setPending(1);
    Quiz.throwIn = "purchaseItem3";
    JniProbe.callHost("purchaseItem", "", 2);
    checkRecord("pending", "0", "purchase that threw");
    checkRecord("iap", "-1", "purchase that threw");

    fresh();
    JniProbe.setPending(1);
    JniProbe.callHost("purchaseItem", "", 6);
    checkRecord("pending", "0", "purchase of pack 7");
    checkEquals(new ArrayList<String>(), new ArrayList<>(Quiz.calls), "purchase of pack 7 calls");

    // Missing host methods and a missing activity are logged and skipped.
    fresh();
    JniProbe.callHost("hook", "no_such_hook", 0);
    JniProbe.callHost("hook", "bad name()V;", 0);
    Quiz.noActivity = true;
    JniProbe.callHost("google_login", "", 0);
    checkEquals("", JniProbe.callHost("facebook_getId", "", 0), "id without an activity");
    Quiz.noActivity = false;
    JniProbe.callHost("badgetDefault", "", 0);
    checkEquals(Arrays.asList("getJavaActivity()", "getJavaActivity()", "badgetDefault()"),
        new ArrayList<>(Quiz.calls), "calls around missing methods");
  }

  private static void onLoad() {
    checkEquals(0x00010004, JniProbe.onLoadVersion(), "JNI_OnLoad version");
  }

  // ---- application start through the renderer entries ----

  private static void lifecycle() throws Exception {
    fresh();
    Path dir = Files.createTempDirectory("triviora_jni");
    try {
      QuizRenderer.nativeOnPause();  // before the surface exists: nothing to pause
      check(!JniProbe.directorRunning(), "no director before nativeInit");
      QuizRenderer.nativeSetFilesDir(dir.toString());
      checkEquals(dir.toString() + "/", JniProbe.dataDir(), "data directory");
      QuizRenderer.nativeSetFilesDir(null);
      checkEquals(dir.toString() + "/", JniProbe.dataDir(), "data directory kept after a null one");
      QuizRenderer.nativeAddSearchPath(dir.toString());
      QuizRenderer.nativeSetAdKit("0123456789abcdef0123456789abcdef", "fedcba9876543210");
      QuizRenderer.nativeInit(4, 4);  // not a surface size
      check(!JniProbe.directorRunning(), "refused surface size");
      QuizRenderer.nativeInit(480, 800);
      check(JniProbe.directorRunning(), "director after nativeInit");
      check(Files.exists(dir.resolve("client.log")), "the log goes to the files directory");
      check(Quiz.calls.contains("adKitInit(0123456789abcdef0123456789abcdef,fedcba9876543210)"),
          "ad kit initialised through the host: " + Quiz.calls);
      long frames = JniProbe.directorFrames();
      QuizRenderer.nativeRender();
      QuizRenderer.nativeRender();
      checkEquals(frames + 2, JniProbe.directorFrames(), "frames rendered");

      QuizRenderer.nativeOnPause();
      check(JniProbe.directorPaused(), "paused after nativeOnPause");
      QuizRenderer.nativeOnResume();
      check(!JniProbe.directorPaused(), "running after nativeOnResume");

      JniProbe.watchForeground();
      Quiz.calls.clear();
      QuizRenderer.nativeInit(480, 800);  // the surface came back after a context loss
      checkEquals(1, JniProbe.foregroundPosts(), "event_come_to_foreground after a restart");
      check(!Quiz.calls.contains("adKitInit(0123456789abcdef0123456789abcdef,fedcba9876543210)"),
          "a restart does not launch the application again");
    } finally {
      try (var files = Files.walk(dir)) {
        files.sorted((a, b) -> b.compareTo(a)).forEach(p -> p.toFile().delete());
      }
    }
  }

  public static void main(String[] args) throws Exception {
    String group = args.length > 0 ? args[0] : "";
    switch (group) {
      case "host_calls": hostCalls(false); hostResults(); break;
      case "native_thread": hostCalls(true); break;
      case "entries": nativeEntries(); break;
      case "bounds": bounds(); break;
      case "exceptions": exceptions(); break;
      case "onload": onLoad(); break;
      case "lifecycle": lifecycle(); break;
      default: failures.add("unknown group '" + group + "'");
    }
    for (String f : failures) System.out.println("FAILED: " + f);
    System.out.println(failures.isEmpty() ? "OK " + group : failures.size() + " check(s) failed in " + group);
    System.exit(failures.isEmpty() ? 0 : 1);
  }
}
