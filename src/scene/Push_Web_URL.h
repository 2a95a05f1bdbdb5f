// Push_Web_URL: the base URL of the push web service (a setting), which the
// scene base's banner report and the lobby's web calls append their fixed
// paths to.
//
//   g_Set_Push_Web_URL(settings.push_url);              // the program, at start
//   std::string url = g_Get_Push_Web_URL() + "/gcm/gcm_banner.php?...";
//
// An empty base URL means no push web service: callers skip their request.
// A trailing '/' is dropped so the fixed paths join cleanly. Main thread.
#pragma once

#include <string>

void g_Set_Push_Web_URL(std::string base_url);
const std::string& g_Get_Push_Web_URL();
