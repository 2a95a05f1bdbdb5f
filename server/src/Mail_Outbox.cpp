/*
 * Appends one mail as plain text, headers first and a line with a single dot last, and reports
 * whether the whole text was written.
 */
#include "Mail_Outbox.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Game_Log.h"

bool g_Append_Outbox(const std::string& path, const Outbox_Mail& mail, double now) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    g_Log("outbox: cannot open %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  std::string text = "To: " + mail.to + "\nSubject: " + mail.subject +
                     "\nDate: " + std::to_string(static_cast<long long>(now)) + "\n\n" + mail.body + "\n.\n";
  // One write, so mails of two servers on one directory do not interleave.
  const bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (!ok) g_Log("outbox: cannot write %s: %s", path.c_str(), std::strerror(errno));
  // The joined text may hold a temporary password, so it is wiped before its memory is released;
  // the caller's mail is const and keeps its own copy.
  sodium_memzero(text.data(), text.size());
  ::close(fd);
  return ok;
}
