// Mail_Outbox: the mails the server would send, appended to a file only its
// owner can read ("outbox" in the data directory), for whoever delivers them.
//
// A mail may carry a secret (a temporary password), so it is never written to
// the database, whose files and write-ahead log keep old pages around:
//
//   if (!g_Append_Outbox(dir + "/outbox", {"budi@example.com", "Subject", body}, now)) ...  // logged
//
// The file is made 0600 and opened without following a link; an existing one
// is put back to 0600.
#pragma once

#include <string>

struct Outbox_Mail {
  std::string to;
  std::string subject;
  std::string body;
};

bool g_Append_Outbox(const std::string& path, const Outbox_Mail& mail, double now);
