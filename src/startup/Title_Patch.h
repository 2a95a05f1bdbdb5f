// Title_Patch: the title's patch step (title state 1) and its do_Patch
// worker thread.
//
// The step compares the version of the server's "PatchList.txt" with the one
// recorded in "chk.txt" after the last patch. When they differ, the worker
// downloads every listed file that is new or has another version than the
// recorded one, and then records the applied list in "chk.txt". The title
// owns one Title_Patch, builds its gauge during its initialisation and calls
// Tick() on every tick of state 1:
//
//   m_Patch = std::make_unique<Title_Patch>(*this, [this](int s) { m_nStep = s; });
//   m_Patch->Build(*this);
//   ... state 1: m_Patch->Tick();
//
// Statuses: 0 idle, 1 downloading, 100 finished, 200 failed, 300 failure
// reported (alarm 6 is up). The worker only writes the status, the counts and
// the "show the gauge" flag (atomics); every node is touched on the main
// thread by Tick(). The patch runs at most once per Title_Patch.
//
// Files (data directory): "PatchList.txt" and "chk.txt", read and written
// by data/Patch_List.h.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class Scene_Base;

namespace engine {
class LabelTTF;
class Node;
class Sprite;
}  // namespace engine

enum Patch_Status {
  PATCH_STATUS_IDLE = 0,
  PATCH_STATUS_DOWNLOADING = 1,
  PATCH_STATUS_FINISHED = 100,
  PATCH_STATUS_FAILED = 200,
  PATCH_STATUS_REPORTED = 300,
};

class Title_Patch {
 public:
  static constexpr float kGaugeWidth = 432.f;  // the full bar, in design points
  static constexpr float kGaugeHeight = 14.f;
  static constexpr const char* kPatchListName = "PatchList.txt";
  static constexpr const char* kCheckName = "chk.txt";
  static constexpr const char* kPatchPath = "/Quiz/";

  // `set_title_state` moves the title's state machine (2: patch done, -1:
  // stopped by an alarm).
  Title_Patch(Scene_Base& screen, std::function<void(int title_state)> set_title_state);
  ~Title_Patch();  // stops a running download and joins the worker
  Title_Patch(const Title_Patch&) = delete;
  Title_Patch& operator=(const Title_Patch&) = delete;

  // Gauge background, bar, status and percentage texts (all hidden), scaled
  // by the screen's factors, added to `parent`.
  void Build(engine::Node& parent);
  // One step of title state 1.
  void Tick();
  // The worker's body (do_Patch runs it on the patch thread).
  void PATCH();

  bool Is_Started() const { return m_Started; }
  int Get_Status() const { return m_Status.load(); }
  int Get_Total() const { return m_Total.load(); }
  int Get_Downloaded() const { return m_Downloaded.load(); }
  bool Is_Thread_Running() const { return m_Thread_Running.load(); }
  // Waits for the worker to end (tests; the title never blocks on it).
  void Join();

  engine::Sprite* Get_Gauge_Background() const { return m_pGauge_Bg; }
  engine::Sprite* Get_Gauge_Bar() const { return m_pGauge_Bar; }
  engine::LabelTTF* Get_Label_Status() const { return m_pLabel_Status; }
  engine::LabelTTF* Get_Label_Percent() const { return m_pLabel_Percent; }

 private:
  static void* do_Patch(void* self);
  bool Download(const std::string& name, long size);
  void Show_Gauge(bool visible);
  void Stop(int text_index);  // title state -1 and alarm 6 with the text

  Scene_Base& m_Screen;
  std::function<void(int)> m_Set_Title_State;
  bool m_Started = false;
  std::atomic<int> m_Status{PATCH_STATUS_IDLE};
  std::atomic<int> m_Total{0};
  std::atomic<int> m_Downloaded{0};
  std::atomic<bool> m_Gauge_Wanted{false};  // set by the worker, applied by Tick
  std::atomic<bool> m_Thread_Running{false};
  std::atomic<bool> m_Cancel{false};
  std::thread m_Thread;

  engine::Sprite* m_pPatch_Plate = nullptr;  // behind the gauge and its texts
  engine::Sprite* m_pGauge_Bg = nullptr;
  engine::Sprite* m_pGauge_Bar = nullptr;
  engine::LabelTTF* m_pLabel_Status = nullptr;
  engine::LabelTTF* m_pLabel_Percent = nullptr;
};
