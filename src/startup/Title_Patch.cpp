// Title_Patch: the patch step's ticks, the do_Patch worker and the two list
// files it compares.
#include "startup/Title_Patch.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "base/Atomic_File.h"
#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/BANNED_WORD.h"
#include "data/GAME_TEXT.h"
#include "data/Patch_List.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Base.h"
#include "startup/Http_File_Download.h"
#include "widgets/Art_Catalogue.h"

namespace {

// The pictures come from the art catalogue, so the names here are aliases; the gauge's size is set
// by kGaugeWidth and kGaugeHeight.
constexpr const char* kGaugeBackgroundPicture = art::kTitle_Gage_Bg.picture;
constexpr const char* kGaugeBarPicture = art::kTitle_Gage_Bar.picture;
constexpr const char* kPatchPlatePicture = art::kTitle_Patch_Plate.picture;
// Design positions (480 x 800 canvas, y up): the bar's left end and height.
constexpr float kGaugeX = (Scene_Base::kDesignWidth - Title_Patch::kGaugeWidth) / 2.f;
constexpr float kGaugeY = 72.f;  // 0.09 of the height
// The status line and the percentage sit 32 design points above and below the gauge's centre at
// 72.
constexpr float kStatusY = 104.f;
constexpr float kPercentY = 40.f;
constexpr float kFontSize = 18.f;
// Dark ink: the gauge sits on the bright hills of the day picture.
constexpr engine::Color3B kTextColor{11, 74, 134};

// A record that cannot even be opened counts as none (the first patch).
bool Can_Open(const std::string& path) { return std::ifstream(path, std::ios::binary).is_open(); }

// Linear search; with duplicate names the first entry wins. The result points into `list`, so it
// is valid only while that list is alive and unchanged. nullptr means the name was not recorded.
const Patch_File_Entry* Find_By_Name(const Patch_File_List& list, const std::string& name) {
  for (const Patch_File_Entry& e : list.files)
    if (e.name == name) return &e;
  return nullptr;
}

// The banned words on disk are in force from the end of the patch on: the
// character form and the status line come before the title's loading. A list
// that cannot be read keeps the words already in force.
void Enforce_Banned_Words_On_Disk() {
  BANNED_WORD on_disk;
  on_disk.Init_Banned_Word();
  if (on_disk.Get_Count() > 0) std::swap(g_BANNED_WORD, on_disk);
}

}  // namespace

Title_Patch::Title_Patch(Scene_Base& screen, std::function<void(int title_state)> set_title_state)
    : m_Screen(screen), m_Set_Title_State(std::move(set_title_state)) {}

// The flag has to be set before Join, because PATCH checks it between files and the download gets
// a pointer to it. Without the join, destroying a joinable std::thread would call std::terminate.
Title_Patch::~Title_Patch() {
  m_Cancel = true;
  Join();
}

void Title_Patch::Join() {
  // Does nothing when no worker was started or it was already joined, so calling it twice is fine.
  if (m_Thread.joinable()) m_Thread.join();
}

void Title_Patch::Build(engine::Node& parent) {
  const float sx = m_Screen.Get_Scale_X();
  const float sy = m_Screen.Get_Scale_Y();

  // The texts are navy: the plate keeps them readable on any background.
  auto plate = engine::Sprite::create(kPatchPlatePicture);
  plate->setName("m_pPatch_Plate");
  plate->setPosition(Scene_Base::kDesignWidth / 2.f * sx, kGaugeY * sy);
  plate->setScale(sx, sy);
  plate->setVisible(false);
  // Depths 19 to 22 stack the plate, the gauge background, the bar and the texts, in that order
  // from back to front.
  m_pPatch_Plate = parent.add(std::move(plate), 19);

  auto bg = engine::Sprite::create(kGaugeBackgroundPicture);
  bg->setName("m_pGauge_Bg");
  bg->setPosition(Scene_Base::kDesignWidth / 2.f * sx, kGaugeY * sy);
  bg->setScale(sx, sy);
  bg->setVisible(false);
  m_pGauge_Bg = parent.add(std::move(bg), 20);

  // The bar starts with a texture rect of zero width. Its anchor is the middle of its left edge,
  // so widening the rect in Tick makes it grow to the right from the fixed point kGaugeX, (480 -
  // 432) / 2 = 24.
  auto bar = engine::Sprite::create(kGaugeBarPicture, engine::Rect{{0, 0}, {0, kGaugeHeight}});
  bar->setName("m_pGauge_Bar");
  bar->setAnchorPoint(engine::Vec2{0.f, 0.5f});
  bar->setPosition(kGaugeX * sx, kGaugeY * sy);
  bar->setScale(sx, sy);
  bar->setVisible(false);
  m_pGauge_Bar = parent.add(std::move(bar), 21);

  auto status = engine::LabelTTF::create("", "Arial", kFontSize);
  status->setName("m_pLabel_Patch_Status");
  status->setColor(kTextColor);
  status->setPosition(Scene_Base::kDesignWidth / 2.f * sx, kStatusY * sy);
  status->setScale(sx, sy);
  status->setVisible(false);
  m_pLabel_Status = parent.add(std::move(status), 22);

  auto percent = engine::LabelTTF::create("", "Arial", kFontSize);
  percent->setName("m_pLabel_Patch_Percent");
  percent->setColor(kTextColor);
  percent->setPosition(Scene_Base::kDesignWidth / 2.f * sx, kPercentY * sy);
  percent->setScale(sx, sy);
  percent->setVisible(false);
  m_pLabel_Percent = parent.add(std::move(percent), 22);
}

// The null checks cover a call before Build, when these pointers are still null.
void Title_Patch::Show_Gauge(bool visible) {
  for (engine::Node* n : {static_cast<engine::Node*>(m_pPatch_Plate), static_cast<engine::Node*>(m_pGauge_Bg),
                          static_cast<engine::Node*>(m_pGauge_Bar), static_cast<engine::Node*>(m_pLabel_Status),
                          static_cast<engine::Node*>(m_pLabel_Percent)})
    if (n != nullptr) n->setVisible(visible);
}

// For errors found on the first tick, before a worker exists. The status is left alone, so the
// alarm of the failed case is not raised as well.
void Title_Patch::Stop(int text_index) {
  m_Set_Title_State(-1);
  m_Screen.Call_Alarm_Box(ALARM_TYPE_PATCH_ERROR, g_TEXT.Get_Text(text_index), Scene_Base::kAlarmFontSize);
}

// Runs on the main thread for the list and on the worker for the files, so on failure it sets just
// the atomic status and leaves the alarm to Tick.
bool Title_Patch::Download(const std::string& name, long size) {
  if (g_Http_File_Download(g_Get_Web_Services().patch_url, kPatchPath, name, size, &m_Cancel)) return true;
  m_Status = PATCH_STATUS_FAILED;
  return false;
}

void Title_Patch::Tick() {
  if (!m_Started) {
    // Set before anything can fail, so that a failed or stopped first tick is not repeated and
    // later ticks go straight to the status.
    m_Started = true;
    // A failed list download leaves status 200 for the next tick.
    if (!Download(kPatchListName, -1)) return;

    // Only the versions matter here; a record or list without one stops the title.
    Patch_File_List old_list;
    const std::string check_path = g_Get_File_Path(kCheckName);
    // A missing record leaves old_list as constructed, which makes every listed file count as new.
    // A record that opens but cannot be parsed stops the title instead.
    if (Can_Open(check_path) && !g_Read_Patch_List(check_path, false, old_list)) {
      Stop(Text_Id::No_Internet);
      return;
    }
    Patch_File_List new_list;
    if (!g_Read_Patch_List(g_Get_File_Path(kPatchListName), true, new_list)) {
      Stop(Text_Id::No_Internet);
      return;
    }
    const long old_version = old_list.version;
    const long new_version = new_list.version;

    g_Log("dwVersion_Old:%d\n", static_cast<int>(old_version));
    g_Log("dwVersion_New:%d\n", static_cast<int>(new_version));
    // A test for equality, not for a newer number: a server version lower than the recorded one
    // also starts the worker.
    if (old_version == new_version) {
      Enforce_Banned_Words_On_Disk();
      m_Set_Title_State(2);
      return;
    }
    // Set before the thread starts; set afterwards, it could overwrite the false that a quick
    // worker stores at its end.
    m_Thread_Running = true;
    m_Thread = std::thread([this] { do_Patch(this); });
    return;
  }

  // The worker asks for the gauge; nodes are only touched here.
  if (m_Gauge_Wanted.exchange(false)) Show_Gauge(true);

  switch (m_Status.load()) {
    case PATCH_STATUS_DOWNLOADING: {
      // PATCH stores both counts before it sets the downloading status, so once that status is
      // seen here the total is the real one.
      const int total = m_Total.load();
      const int done = m_Downloaded.load();
      // With 3 of 12 files done the part is 0.25: the text reads "25.0%(3/12)" and the bar is 108
      // of 432 wide.
      const float part = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.f;
      char text[64];
      std::snprintf(text, sizeof text, "%.1f%%(%d/%d)", part * 100.f, done, total);
      if (m_pLabel_Status != nullptr) m_pLabel_Status->setString(g_TEXT.Get_Text(Text_Id::Downloading_Update));
      if (m_pLabel_Percent != nullptr) m_pLabel_Percent->setString(text);
      if (m_pGauge_Bar != nullptr)
        m_pGauge_Bar->setTextureRect(engine::Rect{{0, 0}, {part * kGaugeWidth, kGaugeHeight}});
      // After downloading, the worker does not set the finished status itself; the counts meeting
      // does. The switch acts on it in the next tick, so the full bar stays up for one tick.
      if (done == total) m_Status = PATCH_STATUS_FINISHED;
      break;
    }
    case PATCH_STATUS_FINISHED: {
      // Leaving the finished status at once makes this case run a single time; later ticks fall
      // through to the default.
      m_Status = PATCH_STATUS_IDLE;
      char text[64];
      std::snprintf(text, sizeof text, "100%%(%d/%d)", m_Downloaded.load(), m_Total.load());
      if (m_pLabel_Status != nullptr) m_pLabel_Status->setString(g_TEXT.Get_Text(Text_Id::Update_Files_Current));
      if (m_pLabel_Percent != nullptr) m_pLabel_Percent->setString(text);
      Show_Gauge(false);
      Enforce_Banned_Words_On_Disk();
      m_Set_Title_State(2);
      break;
    }
    case PATCH_STATUS_FAILED:
      m_Screen.Call_Alarm_Box(ALARM_TYPE_PATCH_ERROR, g_TEXT.Get_Text(Text_Id::Download_No_Internet),
                              Scene_Base::kAlarmFontSize);
      // The reported status has no case of its own, so the alarm is raised once and further ticks
      // do nothing.
      m_Status = PATCH_STATUS_REPORTED;
      break;
    default: break;
  }
}

// Thread entry. The running flag is cleared after PATCH returns, whichever way it ended: done,
// failed or cancelled.
void* Title_Patch::do_Patch(void* self) {
  auto* patch = static_cast<Title_Patch*>(self);
  patch->PATCH();
  g_Log("do_Patch pthread  종료 \n");
  patch->m_Thread_Running = false;
  return nullptr;
}

// Reads both lists again, since those of Tick are its locals and hold nothing for this thread. It
// then counts the files to fetch, downloads them one by one and records the new list at the end.
void Title_Patch::PATCH() {
  g_Log("Scene_Title::PATCH()");

  Patch_File_List old_list;
  const std::string check_path = g_Get_File_Path(kCheckName);
  if (Can_Open(check_path)) {
    if (!g_Read_Patch_List(check_path, false, old_list)) {
      m_Status = PATCH_STATUS_FAILED;
      g_Log("패치 서버에 접속 할 수 없습니다 \n");
      return;
    }
  } else {
    g_Log("패치 리스트 받지 못했다 \n");
  }

  Patch_File_List new_list;
  g_Read_Patch_List(g_Get_File_Path(kPatchListName), true, new_list);
  const int count = static_cast<int>(new_list.files.size());
  g_Log("File_Count_Max_New -  %d", count);

  // This test must match the one in the download loop, or the done count would not meet the total
  // and the patch would not finish. Recorded a:1, b:2 against listed a:1, b:3, c:1 gives 2: b
  // changed and c is new.
  int total = 0;
  for (const Patch_File_Entry& e : new_list.files) {
    const Patch_File_Entry* old = Find_By_Name(old_list, e.name);
    if (old == nullptr || old->version != e.version) ++total;
  }
  g_Log("m_Path_File_Total_Count:%d\n", total);
  m_Downloaded = 0;
  m_Total = total;
  // The list versions can differ although no single file does. The gauge is then not asked for,
  // and Tick moves the title on.
  if (total == 0) {
    m_Status = PATCH_STATUS_FINISHED;
    return;
  }

  m_Gauge_Wanted = true;
  m_Status = PATCH_STATUS_DOWNLOADING;
  g_Log("File_Count_Max_New:%d\n", count);
  for (int i = 0; i < count; ++i) {
    // Cancelling returns before the record is written, so the next patch still compares with the
    // old one.
    if (m_Cancel) return;
    const Patch_File_Entry& e = new_list.files[static_cast<size_t>(i)];
    g_Log("[%d/%d] : %s", i + 1, count, e.name.c_str());
    const Patch_File_Entry* old = Find_By_Name(old_list, e.name);
    if (old == nullptr) {
      // A failed file ends the whole patch without touching the record, so the next run fetches
      // the files of this run again.
      if (!Download(e.name, static_cast<long>(e.size))) {
        g_Log("새 파일 다운 A:[%d/%d] %s", i + 1, count, e.name.c_str());
        return;
      }
      g_Log("새 파일 다운 B:[%d/%d] %s", i + 1, count, e.name.c_str());
      ++m_Downloaded;
    } else {
      // A file with the recorded version is skipped and not counted, just as it was left out of
      // the total.
      if (old->version != e.version) {
        if (!Download(e.name, static_cast<long>(e.size))) return;
        g_Log("다른 버전 파일 다운 : %s", e.name.c_str());
        ++m_Downloaded;
      }
      g_Log("이전 파일 다운 :[%d/%d] %s", i + 1, count, e.name.c_str());
    }
  }

  // Written after the last download succeeded, so a recorded version implies that its file
  // arrived. If the write fails, the old record stays and the next start patches again.
  const std::string bytes = g_Format_Patch_Check(new_list);
  if (!g_Write_File_Atomic(check_path, bytes.data(), bytes.size())) g_Log("파일 생성 실패.");
}
