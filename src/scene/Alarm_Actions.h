// Alarm_Actions: what a press on the alarm box does, by the box's type. Each
// screen has one table; the scene base fills it with the common actions and
// a screen registers its own over them in its start:
//
//   Register_Alarm_Action(ALARM_TYPE_NO_HEART, [this](int result) {
//     if (result == ALARM_RESULT_YES) Open_Heart_Shop();
//   });
//
// A type with no action (0, 26, any unknown type) does nothing when pressed.
#pragma once

#include <functional>
#include <map>

// Gets the pressed button's ALARM_RESULT_*.
using Alarm_Action = std::function<void(int result)>;

class Alarm_Actions {
 public:
  // Sets (or replaces) the action of `type`; an empty action removes it.
  void Register(int type, Alarm_Action action) {
    if (action) {
      m_Actions[type] = std::move(action);
    } else {
      m_Actions.erase(type);
    }
  }
  bool Has(int type) const { return m_Actions.count(type) != 0; }
  // Runs the action of `type` with `result`; false when it has none.
  bool Run(int type, int result) const {
    auto it = m_Actions.find(type);
    if (it == m_Actions.end()) return false;
    // A copy: an action may register over its own type while it runs.
    const Alarm_Action action = it->second;
    action(result);
    return true;
  }

 private:
  std::map<int, Alarm_Action> m_Actions;
};
