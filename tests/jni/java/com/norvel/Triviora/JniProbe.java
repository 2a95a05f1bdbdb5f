package com.norvel.Triviora;

import java.nio.charset.StandardCharsets;

/** Test-only natives (libtriviora_jni_probe.so): make the game call its host, read the records. */
public final class JniProbe {
  static {
    try {
      Class.forName("com.norvel.Triviora.Quiz");  // the bridge first: the probe resolves into it
    } catch (ClassNotFoundException e) {
      throw new ExceptionInInitializerError(e);
    }
    System.load(System.getProperty("triviora.jni.probe"));
  }

  private JniProbe() {}

  public static native void resetRecords();
  public static native void setPending(int pending);
  public static String records() {
    return new String(recordBytes(), StandardCharsets.UTF_8);
  }

  public static String callHost(String method, String text, int number) {
    return new String(callHostBytes(utf8(method), utf8(text), number), StandardCharsets.UTF_8);
  }

  public static String callHostOnNativeThread(String method, String text, int number) {
    return new String(callHostOnNativeThreadBytes(utf8(method), utf8(text), number), StandardCharsets.UTF_8);
  }

  private static byte[] utf8(String text) {
    return text.getBytes(StandardCharsets.UTF_8);
  }

  /** The store results the shop would take next, in order: "pack:receipt:signature|...". */
  public static String takePurchases() {
    return new String(takePurchasesBytes(), StandardCharsets.UTF_8);
  }

  private static native byte[] recordBytes();
  private static native byte[] takePurchasesBytes();
  private static native byte[] callHostBytes(byte[] method, byte[] text, int number);
  private static native byte[] callHostOnNativeThreadBytes(byte[] method, byte[] text, int number);
  public static native int onLoadVersion();
  public static native boolean directorPaused();
  public static native boolean directorRunning();
  public static native long directorFrames();
  public static native String dataDir();
  public static native void watchForeground();
  public static native int foregroundPosts();
}
