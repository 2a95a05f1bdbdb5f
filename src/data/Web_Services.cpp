/*
 * Keeps one program-wide set of service addresses and strips trailing slashes as they are stored,
 * so that appending a fixed path never doubles the slash.
 */
#include "data/Web_Services.h"

#include <utility>

namespace {
Web_Services g_web_services;

// The fixed paths bring their own '/'.
std::string without_trailing_slash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}
}  // namespace

const Web_Services& g_Get_Web_Services() { return g_web_services; }

void g_Set_Web_Services(Web_Services services) {
  services.patch_url = without_trailing_slash(std::move(services.patch_url));
  services.channel_url = without_trailing_slash(std::move(services.channel_url));
  services.push_url = without_trailing_slash(std::move(services.push_url));
  services.report_url = without_trailing_slash(std::move(services.report_url));
  // support_email goes in as given; references handed out earlier now show the new values.
  g_web_services = std::move(services);
}
