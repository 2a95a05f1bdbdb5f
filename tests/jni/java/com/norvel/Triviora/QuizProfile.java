package com.norvel.Triviora;

/** The profile page of the host; tells the game the player's own profile changed. */
public class QuizProfile {
  static {
    try {
      Class.forName("com.norvel.Triviora.Quiz");  // loads the bridge
    } catch (ClassNotFoundException e) {
      throw new ExceptionInInitializerError(e);
    }
  }

  public native void quizprofileRefresh();
}
