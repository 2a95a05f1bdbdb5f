// Http_Request_Log: the HTTP server's log lines. Each kind of request is
// logged the first time it is answered (method, path, status; never the
// query, which carries player numbers); later ones are only counted, and
// stop() logs the counts. Answered requests are kinds by path (a fixed set:
// the routes and the listed patch files); every refused request is one kind,
// so odd paths cannot flood the log.
//
//   Http_Request_Log log;
//   log.Record("GET", req.path, res.status);   // from any thread
//   log.Log_Summary();
#pragma once

#include <map>
#include <mutex>
#include <string>

class Http_Request_Log {
 public:
  void Record(const std::string& method, const std::string& path, int status);
  void Log_Summary();

  // A path made safe for one log line: bytes outside printable ASCII become
  // '?', cut at 120 bytes.
  static std::string Printable(const std::string& path);

 private:
  std::mutex m_Mutex;
  std::map<std::string, long long> m_Count;  // kind -> requests
};
