/*
 * Keeps one process-wide string; the setter strips every trailing '/', so "//" becomes empty.
 */
#include "scene/Push_Web_URL.h"

namespace {
std::string s_Push_Web_URL;
}

void g_Set_Push_Web_URL(std::string base_url) {
  while (!base_url.empty() && base_url.back() == '/') base_url.pop_back();
  s_Push_Web_URL = std::move(base_url);
}

const std::string& g_Get_Push_Web_URL() { return s_Push_Web_URL; }
