// Embedded_Panel: the base of a panel shown inside a screen rather than as a
// screen of its own (the profile card). What such a panel needs of its
// screen, and no more:
//
//  - its layer: the panel builds its nodes into its owner (m_pOwner, a
//    layer), under the owner's z-orders, and keeps the owner's scale;
//  - touch hand-over: while the owner has it as m_pPopup, the owner's
//    CHK_Touch_Able passes its wish to the panel's Touch_Able first, and
//    stops there while the panel shows;
//  - a packet hook: messages the owner's common handling did not take reach
//    Packet_Process_Screen before the owner's own handling;
//  - close: hidden again, and optionally the owner takes touches back.
//
//   class Scene_Card : public Embedded_Panel {
//     void Open(Scene_Base* owner) {
//       if (!Attach(owner, owner->Get_Scale_X(), owner->Get_Scale_Y())) return;
//       m_pCard = m_pOwner->add(engine::Sprite::create("card.png"), 9990);  ...
//     }
//     void Touch_Able(bool on) override { m_pMenu->setEnabled(on); }
//   };
//
// It has no connection, no tick and no alarm box of its own: it sends on the
// main connection (Send_Main) and shows its alarms in the owner's box.
#pragma once

#include "engine/Scene.h"
#include "scene/Alarm_Box.h"

class PN_Packet;
class Scene_Base;

class Embedded_Panel : public engine::Layer {
 public:
  Embedded_Panel() = default;
  ~Embedded_Panel() override = default;
  Embedded_Panel(const Embedded_Panel&) = delete;
  Embedded_Panel& operator=(const Embedded_Panel&) = delete;

  const char* typeName() const override { return "Embedded_Panel"; }

  // The owner's touch wish, handed over; the panel switches its own buttons.
  virtual void Touch_Able(bool enable) { (void)enable; }
  // A message of the owner's connection that its common handling did not
  // take (p's cursor at the result code). True when the panel handled it:
  // the owner then does not see it. The base handles nothing.
  virtual bool Packet_Process_Screen(PN_Packet& p, unsigned short type);
  // Hides the panel and switches its buttons off; with enable_owner 1 the
  // owner accepts touches again first.
  virtual void Close(int enable_owner);

  Scene_Base* Get_Owner() const { return m_pOwner; }

 protected:
  // Binds the panel to the screen whose layer holds its nodes. A panel keeps
  // its first owner: another one is refused (false, logged).
  bool Attach(Scene_Base* owner, float sx, float sy);
  // What every panel button and request uses (the screens' own).
  static void Play_Click_Sound();
  static bool Send_Main(PN_Packet& p);
  static constexpr int kAlarmFontSize = Alarm_Box::kFontSize;

  Scene_Base* m_pOwner = nullptr;
  float m_Sx_Owner = 1.f;
  float m_Sy_Owner = 1.f;
};
