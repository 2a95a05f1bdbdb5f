// Connections: the owner of the three server connections. A connection
// becomes live only through Install and ends only through Close (or
// Close_All), so opening and closing happen here and nowhere else:
//
//   Connections& c = Connections::instance();
//   c.Install(CONNECTION_MAIN, std::move(socket));   // closes the one it replaces
//   if (gp_NT_Socket != nullptr) gp_NT_Socket->Send_Packet(p);
//   c.Close_All();                                   // program end, test teardown
//
// gp_NT_Socket, gp_NT_Login_Socket and gp_NT_Quiz_Socket are read-only views
// of what the service holds: null while a kind has no connection, and never
// assigned by anyone else. Main thread only (the connect worker builds its
// socket aside and hands it over on the main thread).
#pragma once

#include <array>
#include <memory>

class NT_Socket;

// Which connection: the main one (the only one the screens use), the login
// one and the quiz one.
enum Connection_Kind { CONNECTION_MAIN = 0, CONNECTION_LOGIN = 1, CONNECTION_QUIZ = 2, CONNECTION_COUNT = 3 };

class Connections {
 public:
  // The one service of the program. It is never destroyed, so no receive
  // thread is joined during static destruction; Close_All ends them.
  static Connections& instance();

  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  // The connection of the kind, or nullptr.
  NT_Socket* Get(Connection_Kind kind) const;
  // Makes `socket` the connection of its kind; the one it replaces, if any,
  // is destroyed first (which joins its receive thread).
  void Install(Connection_Kind kind, std::unique_ptr<NT_Socket> socket);
  // Destroys the connection of the kind, if there is one; its view is null
  // before the socket goes, so nothing reads a closing connection.
  void Close(Connection_Kind kind);
  void Close_All();

  // The entry of g_SERVER_INFO each kind connects to: 1 main, 0 login, 2 quiz.
  static int Server_Entry(Connection_Kind kind);

 private:
  Connections() = default;
  static bool Valid(Connection_Kind kind) { return kind >= 0 && kind < CONNECTION_COUNT; }

  std::array<std::unique_ptr<NT_Socket>, CONNECTION_COUNT> m_Socket;
};

// Views of the service's connections (see above).
extern NT_Socket* const& gp_NT_Socket;
extern NT_Socket* const& gp_NT_Login_Socket;
extern NT_Socket* const& gp_NT_Quiz_Socket;
