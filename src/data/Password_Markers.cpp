/*
 * Holds the process-wide copy; the getter returns a reference, so later sets show through it.
 */
#include "data/Password_Markers.h"

#include <utility>

namespace {
Password_Markers g_password_markers;
}

const Password_Markers& g_Get_Password_Markers() { return g_password_markers; }

void g_Set_Password_Markers(Password_Markers markers) { g_password_markers = std::move(markers); }
