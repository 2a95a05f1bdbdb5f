// Descriptor_Limit: the process's open-file limit for a server.
//
// The soft limit is often 1024 while the hard one is far higher; a server
// that keeps the soft one runs out of descriptors (accept fails with EMFILE)
// long before its connection cap. Raising it is harmless and idempotent.
//
//   g_Raise_Descriptor_Limit();   // at start, before listening
#pragma once

// Raises the soft RLIMIT_NOFILE to the hard one; returns the soft limit now
// in force (-1 when it cannot be read). Logs only when it changed.
long g_Raise_Descriptor_Limit();
