/*
 * Resets by assigning a fresh value, emptying texts, index and count.
 */
#include "data/NOTICE_TEXT_INFO.h"

void Notice_Text_Info::Restore_Initial() { *this = Notice_Text_Info{}; }
