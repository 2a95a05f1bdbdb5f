/*
 * Keeps each socket in two places: an owning slot in the service and a plain pointer that the
 * global views read. Install and Close change both together, so a view never outlives its socket.
 */
#include "scene/Connections.h"

#include "base/Game_Log.h"
#include "net/NT_Socket.h"

namespace {

// What the global views read; written only by the service. Constant-
// initialised, so the views are valid before any dynamic initialisation.
std::array<NT_Socket*, CONNECTION_COUNT> s_View{};

}  // namespace

// A reference to the slot, not a copy of it, so it follows each Install and Close.
NT_Socket* const& gp_NT_Socket = s_View[CONNECTION_MAIN];
NT_Socket* const& gp_NT_Login_Socket = s_View[CONNECTION_LOGIN];
NT_Socket* const& gp_NT_Quiz_Socket = s_View[CONNECTION_QUIZ];

Connections& Connections::instance() {
  static Connections* service = new Connections();
  return *service;
}

NT_Socket* Connections::Get(Connection_Kind kind) const { return Valid(kind) ? m_Socket[kind].get() : nullptr; }

void Connections::Install(Connection_Kind kind, std::unique_ptr<NT_Socket> socket) {
  if (!Valid(kind)) {
    g_Log("Connections: no connection kind %d, socket dropped", static_cast<int>(kind));
    return;
  }
  // The old socket is gone before the new one becomes visible. Installing a null socket therefore
  // just closes the kind.
  Close(kind);
  s_View[kind] = socket.get();
  m_Socket[kind] = std::move(socket);
}

void Connections::Close(Connection_Kind kind) {
  if (!Valid(kind) || !m_Socket[kind]) return;
  s_View[kind] = nullptr;
  // Moving the socket out first makes Get return nullptr as well while the destructor waits for
  // the thread.
  std::unique_ptr<NT_Socket> closing = std::move(m_Socket[kind]);
  closing.reset();  // joins its receive thread
}

void Connections::Close_All() {
  for (int kind = 0; kind < CONNECTION_COUNT; ++kind) Close(static_cast<Connection_Kind>(kind));
}

int Connections::Server_Entry(Connection_Kind kind) {
  switch (kind) {
    case CONNECTION_LOGIN: return 0;
    case CONNECTION_QUIZ: return 2;
    default: return 1;
  }
}
