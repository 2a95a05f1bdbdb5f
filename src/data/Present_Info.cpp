/*
 * Resets by assigning a fresh record, which covers fields added later.
 */
#include "data/Present_Info.h"

void Present_Info::Reset() { *this = Present_Info{}; }
