// EventDispatcher: turns SDL input into touches, keys and text, and hands them
// to the nodes of the running scene.
//
// Touches. Every touch (SDL mouse = finger 0, SDL touch fingers = 1, 2, ...;
// the control port and tests inject their own ids) goes through two stages:
//   1. claimed-touch listeners, by priority (lowest first; equal priorities in
//      the order they were added). Menus are such listeners (priority
//      kMenuTouchPriority). The first whose onBegan returns true claims the
//      touch: its moves and end go to that listener only and nobody else sees
//      the touch again.
//   2. touches nobody claimed go to every touch-enabled Layer of the running
//      scene, in tree order (Layer::onTouchesBegan/Moved/Ended/Cancelled).
//      Layers are not filtered by visibility (a screen decides itself whether
//      it takes touches, see its touch gating); menus are.
// Listeners and layers are bound to their node: a node destroyed, detached or
// not in the running scene is skipped (and a destroyed node's listeners are
// dropped).
//
// Keys. The back key (Escape, Android back) and the menu key (F1) go to every
// keypad-enabled Layer of the running scene (keyBackClicked/keyMenuClicked).
//
// Text. One text field at a time is attached to the keyboard
// (TextFieldTTF::attachWithIME); SDL text input goes to it, Backspace deletes
// backward, Return inserts "\n" (which ends the input and detaches).
//
// Positions are window points, origin bottom left, y up. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;
class Layer;
class TextFieldTTF;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class KeyCode { Back, Menu };

struct Touch {
  int id = 0;
  Vec2 location;  // now
  Vec2 previous;  // at the previous event of this touch
  Vec2 start;     // where it began
};

// Callbacks of one claimed-touch listener; onBegan returns true to claim.
struct TouchListener {
  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;
};

constexpr int kMenuTouchPriority = -128;

class EventDispatcher {
 public:
  using ListenerId = uint64_t;

  static EventDispatcher& instance();

  // The tree that receives input (the director sets the running scene).
  void setRoot(Node* root) { root_ = root; }
  Node* root() const { return root_; }

  ListenerId addClaimedTouchListener(Node* owner, int priority, TouchListener listener);
  void removeListener(ListenerId id);
  void removeListenersOf(const Node* owner);
  size_t listenerCount() const { return listeners_.size(); }

  // One touch event in window points. Returns true when a claimed listener
  // took it (began) or owns it (moved/ended/cancelled).
  bool dispatchTouch(TouchPhase phase, int id, Vec2 windowPoint);
  // Cancels every touch that is down (window lost focus, scene replaced).
  void cancelAllTouches();
  // Drops every touch that is down without telling anyone (the scene that
  // got them is going away).
  void forgetAllTouches() {
    touches_.clear();
    fingerIds_.clear();
    mouseDown_ = false;
  }
  size_t activeTouches() const { return touches_.size(); }

  void dispatchKey(KeyCode key);

  // Text field attachment; attach replaces (detaches) a previous field.
  void attachTextField(TextFieldTTF* field);
  void detachTextField(TextFieldTTF* field);
  TextFieldTTF* attachedTextField() const;
  // Text typed on the keyboard: inserted into the attached field, if any.
  void dispatchText(std::string_view utf8);
  void dispatchBackspace();

  // Translates one SDL event into the calls above. windowPoints is the
  // window's size in points, screenSize its size in SDL window coordinates.
  // Returns true when the event was input (consumed).
  bool handleSdlEvent(const SDL_Event& e, Size windowPoints, Size screenSize);

  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

 private:
  EventDispatcher() = default;

  struct Listener {
    ListenerId id = 0;
    const Node* owner = nullptr;
    std::weak_ptr<const void> life;
    int priority = 0;
    uint64_t order = 0;
    TouchListener callbacks;
  };
  struct ActiveTouch {
    Touch touch;
    ListenerId claimedBy = 0;  // 0: not claimed, goes to layers
  };

  bool inRunningTree(const Node* n) const;
  void collectLayers(Node* n, std::vector<std::pair<Layer*, std::weak_ptr<const void>>>& out, bool touch) const;
  void deliverToLayers(TouchPhase phase, const Touch& t);
  const Listener* findListener(ListenerId id) const;
  void pruneDeadListeners();

  Node* root_ = nullptr;
  std::vector<Listener> listeners_;  // kept sorted by (priority, order)
  ListenerId nextId_ = 1;
  uint64_t nextOrder_ = 0;
  std::map<int, ActiveTouch> touches_;
  std::map<int64_t, int> fingerIds_;  // SDL finger id -> touch id
  bool mouseDown_ = false;

  mutable TextFieldTTF* attached_ = nullptr;  // cleared on the first look after the field is gone
  std::weak_ptr<const void> attachedLife_;
};

}  // namespace engine
