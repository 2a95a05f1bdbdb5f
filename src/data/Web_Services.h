// Web_Services: the base URLs of the web services the game talks to (patch
// files, channel list, push web service, report site) and the support
// address. The program fills them from its settings at start; screens append
// their fixed paths ("/Quiz/PatchList.txt", "/gcm/gcm_banner.php?...").
//
//   g_Set_Web_Services({.patch_url = "http://127.0.0.1:8080", ...});
//   std::string url = g_Get_Web_Services().push_url + "/gcm/gcm_banner.php";
//
// Set once on the main thread before the first screen starts; read from any
// thread afterwards (the title's patch thread reads the patch URL).
#pragma once

#include <string>

struct Web_Services {
  std::string patch_url;  // empty: not configured; a trailing '/' is dropped
  std::string channel_url;
  std::string push_url;
  std::string report_url;
  std::string support_email;
};

const Web_Services& g_Get_Web_Services();
void g_Set_Web_Services(Web_Services services);
