/*
 * Defines the shared event record, whose fields all start at zero.
 */
#include "data/EVENT_INFO.h"

EVENT_INFO g_EVENT_INFO;
