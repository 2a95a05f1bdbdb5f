package com.norvel.Triviora;

/** The renderer entries of the host's view; the test calls them on one thread, as a GL thread would. */
public class QuizRenderer {
  static {
    try {
      Class.forName("com.norvel.Triviora.Quiz");  // loads the bridge
    } catch (ClassNotFoundException e) {
      throw new ExceptionInInitializerError(e);
    }
  }

  public static native void nativeSetFilesDir(String dir);
  public static native void nativeAddSearchPath(String dir);
  public static native void nativeSetAdKit(String clientId, String secretKey);
  public static native void nativeInit(int width, int height);
  public static native void nativeRender();
  public static native void nativeOnPause();
  public static native void nativeOnResume();
}
