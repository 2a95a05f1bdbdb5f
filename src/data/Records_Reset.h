// Records_Reset: every shared record back to its values at program start.
//
// For tests (each case starts from a clean state) and for anything that must
// forget a whole session. The default server set with g_Set_Default_Server
// is kept; the files on disk are not touched.
#pragma once

void g_Reset_All_Records();
