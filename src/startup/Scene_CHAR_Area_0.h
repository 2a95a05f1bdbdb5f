// Scene_CHAR_Area_0: the province picker of the character form, and the
// scrolling list that the regency picker (Scene_CHAR_Area_1) shares.
//
//   g_Replace_Scene(Scene_Kind::CHAR_Area_0);   // registered as Scene_CHAR_Area_0::scene()
//
// The list is built from the area tables every time the picker opens: row i
// is a "btn_input" box centred at 0.5 W, 0.775 H - 70 i Sy inside the list
// layer, with the row's name on it. The list layer's height (its y) scrolls
// from 0 up to (70 n - 540) Sy; it only follows a drag when it has 8 rows or
// more, and keeps gliding after a flick (the fling speed decays by 5 x its
// value per second and stops at a change of sign or below kFlingStop; the
// list is a Scroll_List). A drag begins only
// between 13 % and 82 % of the screen height; a touch that moved less than
// 3 % of the height is a tap and chooses the row under it: its index goes
// into the account record (m_Area1 here; m_Area2 keeps its value) and a new
// Scene_Character follows. The quit button and the back key go back
// unchanged.
//
// Messages only drain through the common handling; a PT_SC_ROOM_IN_MY (22)
// arriving here enables touch again and nothing more.
//
// Node names: the list layer List, its rows Row (tag = row index),
// Callback_Menu_Quit. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "scene/Scene_Base.h"
#include "widgets/Scroll_List.h"

class Menu_Ex;

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class Scene_CHAR_Area_0 : public Scene_Base {
 public:
  static constexpr float kRowHeight = 70.f;             // design points per row
  static constexpr float kFirstRowY = 0.775f;           // of the height
  static constexpr float kScrollWindow = 490.f + 50.f;  // design points the list may leave unscrolled
  static constexpr int kScrollRowsMin = 8;              // fewer rows do not scroll
  static constexpr float kTouchLow = 0.13f;             // drag band, of the height
  static constexpr float kTouchHigh = 0.82f;
  static constexpr float kTapSlop = 0.03f;           // of the height
  static constexpr float kSpeedResetSeconds = 0.1f;  // a finger resting this long gives no fling
  static constexpr float kFlingDecay = 5.f;          // per second
  static constexpr float kFlingStop = 0.01f;         // points per tick: a slower fling has stopped
  static constexpr float kRowFontSize = 20.f;

  static std::unique_ptr<engine::Scene> scene();
  // The list's drag band, tap slop and fling for a window of this size.
  static Scroll_List::Settings List_Settings(engine::Size win);

  const char* typeName() const override { return "Scene_CHAR_Area_0"; }

  // Builds the screen and the list; schedules updateTime_Process every frame.
  void Init();
  // Per frame: one received message, the speed-reset timer and the fling.
  void updateTime_Process(float dt);

  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void onTouchesCancelled(const std::vector<engine::Touch>& touches) override;

  void Callback_Menu_Quit();
  void keyBackClicked() override;

  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void Touch_Able(bool enable) override;

  // ---- what tests and the control port look at ----
  int Get_Row_Count() const { return m_Row_Count; }
  engine::Layer* Get_List() const { return m_pList; }
  const std::vector<engine::Sprite*>& Get_Rows() const { return m_Rows; }
  float Get_List_Height() const;
  // The highest the list scrolls, window points (0 when the rows fit).
  float Get_Scroll_Limit() const { return m_Scroll.High(); }
  float Get_Fling_Speed() const { return m_Scroll.Speed(); }
  bool Is_Dragging() const { return m_Scroll.Is_Dragging(); }
  const Scroll_List& Get_Scroll() const { return m_Scroll; }

 protected:
  // What the list shows and what a chosen row does; the regency picker
  // replaces them.
  virtual int Row_Count() const;
  virtual const char* Row_Text(int row) const;
  virtual void Choose_Row(int row);
  virtual int Title_Row() const { return 6; }  // "Pilih Provinsi" of the title sheet

 private:
  void Build_List();
  void Touch_Began(engine::Vec2 at);
  void Touch_Moved(engine::Vec2 at);
  void Touch_Ended(engine::Vec2 at);
  void Back_To_Form();

  Menu_Ex* m_pMenu = nullptr;
  engine::Layer* m_pList = nullptr;
  std::vector<engine::Sprite*> m_Rows;
  int m_Row_Count = 0;
  Scroll_List m_Scroll;  // moves m_pList up and down
};
