#include "data/Web_Services.h"

#include <utility>

namespace {
Web_Services g_web_services;
}

const Web_Services& g_Get_Web_Services() { return g_web_services; }

void g_Set_Web_Services(Web_Services services) { g_web_services = std::move(services); }
