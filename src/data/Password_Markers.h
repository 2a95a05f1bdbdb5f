// Password_Markers: the password that stands for a Google or Facebook login
// (the account record's m_PW and m_PW_Re hold it instead of a typed
// password). Both are settings, secret: never logged or shown.
//
//   g_Set_Password_Markers({settings.google_password_marker, settings.facebook_password_marker});
//   const std::string& pw = g_Get_Password_Markers().google;
//
// Set once on the main thread before the first screen starts.
#pragma once

#include <string>

struct Password_Markers {
  std::string google = "TRIVIORA_GOOGLE_LOGIN";
  std::string facebook = "TRIVIORA_FACEBOOK_LOGIN";
};

const Password_Markers& g_Get_Password_Markers();
void g_Set_Password_Markers(Password_Markers markers);
