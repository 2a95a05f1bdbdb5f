/*
 * Defines the session key byte, initially 0, and the platform byte.
 */
#include "data/Global_Keys.h"

unsigned char g_byKey = 0;
unsigned char g_byOS_Version = OS_VERSION_THIS_PLATFORM;
