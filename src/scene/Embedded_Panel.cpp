#include "scene/Embedded_Panel.h"

#include "base/Game_Log.h"
#include "scene/Scene_Base.h"

bool Embedded_Panel::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  (void)p;
  (void)type;
  return false;
}

void Embedded_Panel::Close(int enable_owner) {
  setVisible(false);
  // The owner's gating passes its flag on to the panel too, so the panel's
  // buttons are switched off after it.
  if (enable_owner == 1 && m_pOwner != nullptr) m_pOwner->CHK_Touch_Able(true);
  Touch_Able(false);
}

bool Embedded_Panel::Attach(Scene_Base* owner, float sx, float sy) {
  if (owner == nullptr) return false;
  if (m_pOwner != nullptr && m_pOwner != owner) {
    g_Log("%s: another owning scene refused", typeName());
    return false;
  }
  m_pOwner = owner;
  m_Sx_Owner = sx;
  m_Sy_Owner = sy;
  return true;
}

void Embedded_Panel::Play_Click_Sound() { Scene_Base::Play_Click_Sound(); }

bool Embedded_Panel::Send_Main(PN_Packet& p) { return Scene_Base::Send_Main(p); }
