// Scene_Single_Room_Quiz: what single play does otherwise than team play.
#include "rooms/Scene_Single_Room_Quiz.h"

#include <string>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Quiz_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

// The single room host's texts, by speech step (MC_Speech_End).
constexpr Host_Speech_Step kSingle_Speech[] = {
    {Text_Id::Single_Host_Waiting, 2},       // step 0
    {Text_Id::Single_Host_Starts, 0},        // step 1
    {Text_Id::Single_Host_Player_Count, 3},  // step 2
    {Text_Id::Single_Host_Ties_Win, 1},      // step 3
};
// Build_Scores multiplies this by m_Sy, so with m_Sy at 1.5 the plates sit at 1083.
constexpr float kSingleScoreY = 722.f;  // design y of the score plates
// The desk's top edge (60 under the picture's top) at the avatars' waists.
constexpr float kSingleTableY = 397.f;
constexpr int kSingleTableZ = -1;  // behind the avatars, so their host badges at the feet show
constexpr engine::Color3B kSingleScoreInk{255, 255, 255};
// Kept in the plate's own units, without m_Sy: the label is the plate's child, and the plate
// already carries the scale.
constexpr float kSingleScoreWellY = 23.f;  // the plate's dark well, from its bottom

}  // namespace

std::unique_ptr<engine::Scene> Scene_Single_Room_Quiz::scene() { return g_Screen_Scene<Scene_Single_Room_Quiz>(); }

// ---- building ----

void Scene_Single_Room_Quiz::Build_Single() {
  auto* table = Stage()->add(g_Sheet_Sprite(art::kSingle_Table), kSingleTableZ);
  table->setName("m_pSingle_Table");
  table->setPosition(0.5f * m_Win_Width, kSingleTableY * m_Sy);
  table->setScale(m_Sx, m_Sy);

  // Must be built before anything calls Show_Start or Player_Admin, since Show_Start uses
  // m_pMenu_Start without a null test.
  m_pMenu_Start = add(Menu_Ex::create(), kZ_Host + 3);
  m_pMenu_Start->setName("m_pMenu_Start");
  m_pMenu_Start->Set_Scale_Base(m_Sx, m_Sy);
  auto start = g_Sheet_Button(art::kOx_Btn_Host, Pressed_Right({0, 0}), "Callback_Menu_Start",
                              [this] { Callback_Menu_Start(); });
  start->setPosition(90 * m_Sx, 40 * m_Sy);  // left of the room buttons
  start->setScale(m_Sx, m_Sy);
  // The menu takes the button over; m_pButton_Start only borrows it for Get_Start_Button.
  m_pButton_Start = m_pMenu_Start->addItem(std::move(start));
  m_pMenu_Start->setVisible(false);
}

// Fills m_pLabel_Score by seat number. Show_Scores writes through those pointers unchecked, so the
// plates have to exist before the first scores are shown.
void Scene_Single_Room_Quiz::Build_Scores() {
  // One plate a seat, in the seats' order and colours.
  for (int seat = 0; seat < kSeats; ++seat) {
    auto* plate = add(g_Sheet_Sprite(art::kQuiz_Score_Plate, {seat, 0}), 601);
    plate->setName("m_pScore_Plate");
    plate->setTag(seat);
    // The x place is a fraction of the window width, while y is a design value that needs m_Sy.
    plate->setPosition(kSeatX[static_cast<size_t>(seat)] * m_Win_Width, kSingleScoreY * m_Sy);
    plate->setScale(m_Sx, m_Sy);
    auto* label = plate->add(engine::LabelTTF::create("0", "Arial", 18), 1);
    label->setName("m_pLabel_Score");
    label->setTag(seat);
    label->setPosition(0.5f * art::kQuiz_Score_Plate.cell.width, kSingleScoreWellY);
    label->setColor(kSingleScoreInk);
    m_pLabel_Score[static_cast<size_t>(seat)] = label;
  }
  m_Score_Count = kSeats;
}

// ---- host and start ----

void Scene_Single_Room_Quiz::Show_Start(bool show) {
  m_pMenu_Start->setVisible(show);
  m_pMenu_Start->setEnabled(show);
}

// Common end of both entry messages and of PT_SC_ROOM_ADMIN. It changes the given seat only, and a
// seat out of range changes nothing.
void Scene_Single_Room_Quiz::Player_Admin(int seat, bool host) {
  if (!Seat_In_Range(seat, "Player_Admin")) return;
  Quiz_Seat& s = Seat(seat);
  s.m_Host = host;
  // The flag above is stored even for a seat without an avatar; only the icon needs one.
  if (s.m_Avatar.Is_Used()) s.m_Avatar.Effect_Admin(host);
  // In other states the flag is just kept, and Single_MC_In reads it to decide about the button.
  if (Get_State() == WIRE_COUPLE_WAITING && seat == Get_My_Seat()) Show_Start(host);
}

// Only sends the request. The button stays as it is until Player_Admin, Single_MC_In or
// Single_MC_Out_End sets it again.
void Scene_Single_Room_Quiz::Callback_Menu_Start() {
  Play_Click_Sound();
  Msg_CS_Couple_Start m;
  m.m_Start = 1;
  g_Send_Main_Message(m);
}

void Scene_Single_Room_Quiz::Single_MC_In() {
  const int me = Get_My_Seat();
  // The range test comes first because Get_Seat is called with this index: an own seat of -1 ends
  // the test early and hides the button.
  Show_Start(me >= 0 && me < kSeats && Get_Seat(me).m_Host);
}

void Scene_Single_Room_Quiz::Single_MC_Out_End() { Show_Start(false); }

// ---- what single play shows otherwise ----

std::string Scene_Single_Room_Quiz::Seat_Name_Text(int bonus, const char* name) const {
  // The inner fill puts the line break before the name, so "Ann" goes in as "\nAnn" and lands
  // under the bonus wherever the text has its second place.
  return g_Fill_Text(g_TEXT.Get_Text(Text_Id::Quiz_Seat_Name), {bonus, g_Fill_Text("\n%s", {std::string(name)})});
}

int Scene_Single_Room_Quiz::Host_First_Text() const { return Text_Id::Single_Host_Waiting; }

// The span points at a constant table with static lifetime, so the caller may keep it.
std::span<const Host_Speech_Step> Scene_Single_Room_Quiz::Host_Speech() const { return kSingle_Speech; }

// `scores` must hold at least kSeats values in seat order; neither the pointer nor the length is
// tested.
void Scene_Single_Room_Quiz::Show_Scores(const int32_t* scores) {
  for (int seat = 0; seat < kSeats; ++seat)
    m_pLabel_Score[static_cast<size_t>(seat)]->setString(std::to_string(scores[seat]));
}

// ---- messages ----

void Scene_Single_Room_Quiz::Packet_Couple_In_My(PN_Packet& p) {
  // Read whatever the result byte says.
  Msg_SC_Couple_In_My<Couple_Room::Single> m;
  // A message that can't be read changes no seat and leaves touch as it was.
  if (!g_Read_Main_Message(*this, p, m)) return;
  Entered_Own(m.m_Player_Index, m.m_Seat, m.m_Host != 0);
  // The entry call gets the host flag too, but the start button is handled only in Player_Admin.
  Player_Admin(m.m_Seat, m.m_Host != 0);
  for (const auto& e : m.m_Players) {
    Enter_Player(e, e.m_Host != 0, "PT_SC_COUPLE_IN_MY [다른플레이어] %d  : %d [%f, %f]");
    Player_Admin(e.m_Seat, e.m_Host != 0);
  }
  // Comes last, so touch is enabled only after the own player and all the listed ones have been
  // entered.
  CHK_Touch_Able(true);
}

void Scene_Single_Room_Quiz::Packet_Couple_In_Other(PN_Packet& p) {
  Msg_SC_Couple_In_Other<Couple_Room::Single> m;
  if (!g_Read_Main_Message(*this, p, m)) return;
  Enter_Player(m.m_Player, m.m_Player.m_Host != 0, "PT_SC_COUPLE_IN_OTHER [다른플레이어] %d  : %d [%f, %f]");
  Player_Admin(m.m_Player.m_Seat, m.m_Player.m_Host != 0);
}

// The result tells whether the type belongs to this room, not whether reading worked: a
// PT_SC_ROOM_ADMIN that fails to read still returns true and changes nothing.
bool Scene_Single_Room_Quiz::Packet_Single(PN_Packet& p, unsigned short type) {
  if (type != PT_SC_ROOM_ADMIN) return false;
  Msg_SC_Room_Admin m;
  if (g_Read_Main_Message(*this, p, m)) Player_Admin(m.m_Seat, true);
  return true;
}
