// App_Start: what the application does when the host's renderer has started
// and when the host goes to the background and comes back. The desktop
// program and the JNI bridge both call these, on the main thread, after the
// director is initialised:
//
//   App_Start_Config config;
//   config.frame_width = 480;  config.frame_height = 800;      // the view's size
//   config.ad_client_id = settings.ad_client_id;               // settings
//   config.ad_secret_key = settings.ad_secret_key;
//   if (!g_Application_Did_Finish_Launching(config)) ...run something else...
//   ...
//   g_Application_Did_Enter_Background();     // window minimised / host paused
//   g_Application_Will_Enter_Foreground();    // restored
//   g_Application_Renderer_Restarted();       // the render device was lost
//
// The ad kit's secret key is handed to the host only; it is never logged.
#pragma once

#include <string>

struct App_Start_Config {
  float frame_width = 0.f;  // the view's frame size; 0 = the director's window size
  float frame_height = 0.f;
  std::string ad_client_id;   // 32 hexadecimal characters (a setting)
  std::string ad_secret_key;  // 16 hexadecimal characters (a setting; secret)
};

// Logs "%fx%f : %fx%f" (frame size, window size), runs the logo screen from
// the scene registry as the first screen and initialises the ad kit through
// the host. False when no logo screen is registered (nothing is run then;
// the ad kit is still initialised).
bool g_Application_Did_Finish_Launching(const App_Start_Config& config);
// Stops the director's animation and pauses the background music.
void g_Application_Did_Enter_Background();
// Starts the animation again and resumes the background music.
void g_Application_Will_Enter_Foreground();
// After the render device was lost: every texture reloaded, then
// "event_come_to_foreground" posted.
void g_Application_Renderer_Restarted();
