// Scene_Single_Room_Quiz: the multiple-choice room for single play (everyone
// for himself). It is Scene_Room_Quiz with the differences of single play:
// host flags in the entry messages, the host's start button, host changes
// (PT_SC_ROOM_ADMIN), the seat table picture, four score labels (one a seat),
// the name on its own line under the bonus, and its own host texts.
//
//   g_Replace_Scene(Scene_Kind::Single_Room_Quiz);
//
// Node names besides the team room's: Callback_Menu_Start, m_pSingle_Table.
// Main thread only.
#pragma once

#include <memory>

#include "rooms/Scene_Room_Quiz.h"

class Scene_Single_Room_Quiz : public Scene_Room_Quiz {
 public:
  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Single_Room_Quiz"; }
  bool Is_Single() const override { return true; }

  // The seat's host flag and icon; in the waiting state the own seat's start
  // button shows with it.
  void Player_Admin(int seat, bool host);
  void Callback_Menu_Start();

  engine::MenuItem* Get_Start_Button() const { return m_pButton_Start; }

 protected:
  std::string Seat_Name_Text(int bonus, const char* name) const override;
  int Host_First_Text() const override;
  std::span<const Host_Speech_Step> Host_Speech() const override;
  void Build_Scores() override;
  void Show_Scores(const int32_t* scores) override;
  void Packet_Couple_In_My(PN_Packet& p) override;
  void Packet_Couple_In_Other(PN_Packet& p) override;
  bool Packet_Single(PN_Packet& p, unsigned short type) override;
  void Build_Single() override;
  void Single_MC_In() override;
  void Single_MC_Out_End() override;

 private:
  // The start button shows for the own seat while it is host and the room waits.
  void Show_Start(bool show);

  Menu_Ex* m_pMenu_Start = nullptr;
  engine::MenuItem* m_pButton_Start = nullptr;
};
