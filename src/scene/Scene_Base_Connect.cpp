// Scene_Base: opening and closing the server connections.
//
// The connect routine runs on a short-lived worker: it builds a new
// NT_Socket and tries to connect it (at most 5 s). Nothing else happens off
// the main thread: whether the old connection is already connected is asked
// on the main thread before the worker starts, and the outcome (handing the
// new socket to the Connections service, the alarm, Connect_End) is posted
// back and applied on the main thread, bound to the screen's lifeToken.
#include <string>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/SERVER_INFO.h"
#include "data/Text_Id.h"
#include "engine/LabelTTF.h"
#include "engine/MainThread.h"
#include "net/NT_Socket.h"
#include "scene/Alarm_Types.h"
#include "scene/Connections.h"
#include "scene/Scene_Base.h"

struct Scene_Base::Connect_Job {
  Connection_Kind kind = CONNECTION_MAIN;
  bool already_connected = false;  // the existing connection was kept
  std::string address;             // copied from the server entry on the main thread
  int port = 0;
  std::unique_ptr<NT_Socket> socket;  // built by the worker
  int result = 1;                     // Connect_To: 0 connected
  std::shared_ptr<std::atomic<bool>> running;
};

void Scene_Base::Connect() { Show_Connecting(CONNECTION_MAIN); }
void Scene_Base::Login_Connect() { Show_Connecting(CONNECTION_LOGIN); }
void Scene_Base::Quiz_Connect() { Show_Connecting(CONNECTION_QUIZ); }

void Scene_Base::Show_Connecting(Connection_Kind kind) {
  // A failure's alarm keeps this text (it is shown with an empty one).
  if (engine::LabelTTF* label = Get_Alarm_Label()) label->setString(g_TEXT.Get_Text(Text_Id::Cannot_Connect_Server));
  On_NT_Delay(true);
  Start_Connect(kind);
}

void Scene_Base::NT_CONNECT() { Start_Connect(CONNECTION_MAIN); }
void Scene_Base::NT_LOGIN_CONNECT() { Start_Connect(CONNECTION_LOGIN); }
void Scene_Base::NT_QUIZ_CONNECT() { Start_Connect(CONNECTION_QUIZ); }

void Scene_Base::NT_DISCONNECT() { Connections::instance().Close(CONNECTION_MAIN); }
void Scene_Base::NT_LOGIN_DISCONNECT() { Connections::instance().Close(CONNECTION_LOGIN); }
void Scene_Base::NT_QUIZ_DISCONNECT() { Connections::instance().Close(CONNECTION_QUIZ); }

bool Scene_Base::Is_Connecting() const { return m_Connect_Running[CONNECTION_MAIN]->load(); }

void* Scene_Base::do_Socket_Connect(void* job) {
  Run_Connect_Job(static_cast<Connect_Job*>(job));
  return nullptr;
}
void* Scene_Base::do_Socket_Login_Connect(void* job) { return do_Socket_Connect(job); }
void* Scene_Base::do_Socket_Quiz_Connect(void* job) { return do_Socket_Connect(job); }

void Scene_Base::Start_Connect(Connection_Kind kind) {
  auto job = std::make_shared<Connect_Job>();
  job->kind = kind;
  job->running = m_Connect_Running[kind];
  const std::weak_ptr<const void> life = lifeToken();

  NT_Socket* existing = Connections::instance().Get(kind);
  if (existing != nullptr && existing->Is_Connected() != 0) {
    g_Log("---------- 연결된 소켓 ----------");
    g_Log("---------- 접속 성공 소켓 ----------");
    job->already_connected = true;
    job->result = 0;
    // Completed like a worker's result, on the next frame, so a screen sees
    // the same order either way.
    engine::runOnMainThread([this, life, job] {
      if (!life.expired()) Connect_Complete(job);
    });
    return;
  }

  if (job->running->load()) {
    // The earlier attempt reports within the connect limit; a second socket
    // for the same pointer would only race it.
    g_Log("Scene_Base: a connect is already running, request ignored");
    return;
  }
  std::thread& worker = m_Connect_Thread[kind];
  if (worker.joinable()) worker.join();  // finished: its result was posted

  const SERVER_INFO& entry = g_SERVER_INFO[Connections::Server_Entry(kind)];
  job->address = entry.m_Address;
  job->port = entry.m_Port;
  job->running->store(true);
  void* (*entry_point)(void*) = kind == CONNECTION_LOGIN  ? &Scene_Base::do_Socket_Login_Connect
                                : kind == CONNECTION_QUIZ ? &Scene_Base::do_Socket_Quiz_Connect
                                                          : &Scene_Base::do_Socket_Connect;
  worker = std::thread([this, life, job, entry_point] {
    entry_point(job.get());
    engine::runOnMainThread([this, life, job] {
      // Cleared on the main thread, so a Connect in between is refused
      // rather than building a second socket for the same pointer.
      job->running->store(false);
      if (!life.expired()) Connect_Complete(job);
    });
  });
}

// Worker thread: touches only the job.
void Scene_Base::Run_Connect_Job(Connect_Job* job) {
  job->socket = std::make_unique<NT_Socket>();
  job->result = job->socket->Connect_To(job->address.c_str(), job->port);
  if (job->result != 0) {
    g_Log("---------- 접속 실패 소켓 ----------");
  } else {
    g_Log("---------- 접속 성공 소켓 ----------");
  }
}

// Main thread.
void Scene_Base::Connect_Complete(const std::shared_ptr<Connect_Job>& job) {
  if (job->socket) {
    Connections& connections = Connections::instance();
    if (connections.Get(job->kind) != nullptr) g_Log("---------- 연결 끊긴 소켓 ----------");
    // Installed whether its connect succeeded or not; a failed one is
    // replaced by the next attempt.
    connections.Install(job->kind, std::move(job->socket));
    if (job->result != 0) g_SERVER_INFO[Connections::Server_Entry(job->kind)].m_Status = 0;
  }

  if (job->already_connected) {
    switch (job->kind) {
      case CONNECTION_LOGIN: Login_Connect_End(); break;
      case CONNECTION_QUIZ: Quiz_Connect_End(); break;
      default: Connect_End(); break;
    }
  }

  if (job->result != 0) {
    g_Log("---------- 소켓 연결 실패 ----------");
    Call_Alarm_Box(ALARM_TYPE_SCOKET_CONNECT_FAIL, "", kAlarmFontSize);
  } else {
    g_Log("---------- 소켓 연결 성공 ----------");
  }
  On_NT_Delay(false);
}
