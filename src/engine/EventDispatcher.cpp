/*
 * Turns SDL events into touches, keys and text and hands them to the scene tree under root_. A
 * touch is first offered to the claiming listeners in priority order; if none takes it, the
 * touch-enabled layers get it, and the choice made at its start holds until it ends. Keys go to
 * keypad-enabled layers, text to the one attached field. Callbacks may remove nodes or listeners
 * at any moment, so dispatch works on snapshots and checks life tokens before using a raw pointer.
 */
#include "engine/EventDispatcher.h"

#include <SDL.h>

#include <algorithm>

#include "base/Game_Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TextFieldTTF.h"

namespace engine {

EventDispatcher& EventDispatcher::instance() {
  static EventDispatcher* dispatcher = new EventDispatcher();
  return *dispatcher;
}

// Returns 0 when there is no owner; dispatchTouch() also uses 0 to mean that nobody claimed a
// touch.
EventDispatcher::ListenerId EventDispatcher::addClaimedTouchListener(Node* owner, int priority,
                                                                     TouchListener listener) {
  if (!owner) return 0;
  Listener l;
  l.id = nextId_++;
  l.owner = owner;
  // The weak token tells later whether the owner still exists without touching the raw pointer.
  l.life = owner->lifeToken();
  l.priority = priority;
  l.order = nextOrder_++;
  l.callbacks = std::move(listener);
  // Keeps the list sorted with lower priorities first and equal ones in order of registration.
  // With priorities -1, 0, 5 in place, a new 0 goes between the old 0 and the 5.
  auto pos = std::upper_bound(listeners_.begin(), listeners_.end(), l, [](const Listener& a, const Listener& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
  });
  const ListenerId id = l.id;
  listeners_.insert(pos, std::move(l));
  return id;
}

void EventDispatcher::removeListener(ListenerId id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

void EventDispatcher::removeListenersOf(const Node* owner) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [owner](const Listener& l) { return l.owner == owner; }),
      listeners_.end());
}

void EventDispatcher::pruneDeadListeners() {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.life.expired(); }),
      listeners_.end());
}

// The result points into listeners_, so it is valid only until a listener is added or removed.
// Copy what you need before running a callback.
const EventDispatcher::Listener* EventDispatcher::findListener(ListenerId id) const {
  for (const Listener& l : listeners_) {
    if (l.id == id) return l.life.expired() ? nullptr : &l;
  }
  return nullptr;
}

bool EventDispatcher::inRunningTree(const Node* n) const {
  if (!root_) return false;
  for (const Node* p = n; p; p = p->parent()) {
    if (p == root_) return true;
  }
  return false;
}

// Collects parents before their children. A layer that is switched off is left out, but its
// children are still searched.
void EventDispatcher::collectLayers(Node* n, std::vector<std::pair<Layer*, std::weak_ptr<const void>>>& out,
                                    bool touch) const {
  if (auto* layer = dynamic_cast<Layer*>(n)) {
    if (touch ? layer->isTouchEnabled() : layer->isKeypadEnabled()) out.emplace_back(layer, layer->lifeToken());
  }
  for (const auto& child : n->children()) collectLayers(child.get(), out, touch);
}

void EventDispatcher::deliverToLayers(TouchPhase phase, const Touch& t) {
  if (!root_) return;
  std::vector<std::pair<Layer*, std::weak_ptr<const void>>> layers;
  collectLayers(root_, layers, true);
  const std::vector<Touch> batch{t};
  for (auto& [layer, life] : layers) {
    // An earlier handler may have removed this layer or switched touch off.
    if (life.expired() || !inRunningTree(layer) || !layer->isTouchEnabled()) continue;
    switch (phase) {
      case TouchPhase::Began: layer->onTouchesBegan(batch); break;
      case TouchPhase::Moved: layer->onTouchesMoved(batch); break;
      case TouchPhase::Ended: layer->onTouchesEnded(batch); break;
      case TouchPhase::Cancelled: layer->onTouchesCancelled(batch); break;
    }
  }
}

// Returns true when a listener has claimed the touch, false when it went to the layers or was
// never begun.
bool EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 point) {
  pruneDeadListeners();
  if (phase == TouchPhase::Began) {
    // A second "began" for a finger that is down means we missed its end.
    if (touches_.count(id)) dispatchTouch(TouchPhase::Cancelled, id, touches_[id].touch.location);
    ActiveTouch active;
    active.touch = Touch{id, point, point, point};
    // Snapshot the ids: a callback may add or remove listeners.
    std::vector<ListenerId> order;
    order.reserve(listeners_.size());
    for (const Listener& l : listeners_) order.push_back(l.id);
    for (ListenerId lid : order) {
      // Looked up again by id, since an earlier callback may have removed this listener or its
      // owner.
      const Listener* l = findListener(lid);
      if (!l || !l->callbacks.onBegan || !inRunningTree(l->owner)) continue;
      auto began = l->callbacks.onBegan;  // the listener may remove itself
      if (began(active.touch)) {
        active.claimedBy = lid;
        break;
      }
    }
    const bool claimed = active.claimedBy != 0;
    // Stored before the layers hear of it, so a handler that cancels all touches finds this one
    // too.
    touches_[id] = active;
    if (!claimed) deliverToLayers(phase, active.touch);
    return claimed;
  }

  auto it = touches_.find(id);
  if (it == touches_.end()) return false;  // never began (or already ended): nobody expects it
  // After a move from (10, 20) to (15, 20), previous is (10, 20) and location is (15, 20).
  it->second.touch.previous = it->second.touch.location;
  it->second.touch.location = point;
  // Copied, and on an end erased, before any callback runs: a handler may change touches_, and a
  // nested cancel must not end the same touch twice.
  const ActiveTouch active = it->second;
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(it);

  if (active.claimedBy == 0) {
    deliverToLayers(phase, active.touch);
    return false;
  }
  const Listener* l = findListener(active.claimedBy);
  if (!l) return true;  // its owner went away; the touch stays claimed
  // Copied because the callback may remove its own listener. The running tree is not checked here,
  // so an owner taken out of the scene but still alive hears how its touch ends.
  std::function<void(const Touch&)> fn = phase == TouchPhase::Moved   ? l->callbacks.onMoved
                                         : phase == TouchPhase::Ended ? l->callbacks.onEnded
                                                                      : l->callbacks.onCancelled;
  if (fn) fn(active.touch);
  return true;
}

void EventDispatcher::cancelAllTouches() {
  // Gathered first because each dispatch erases from touches_. With mouseDown_ and fingerIds_
  // cleared, later motion or release events are ignored until a new press.
  std::vector<std::pair<int, Vec2>> down;
  for (const auto& [id, t] : touches_) down.emplace_back(id, t.touch.location);
  for (const auto& [id, p] : down) dispatchTouch(TouchPhase::Cancelled, id, p);
  mouseDown_ = false;
  fingerIds_.clear();
}

// Keys cannot be claimed: each enabled layer still in the tree gets the call.
void EventDispatcher::dispatchKey(KeyCode key) {
  if (!root_) return;
  std::vector<std::pair<Layer*, std::weak_ptr<const void>>> layers;
  collectLayers(root_, layers, false);
  for (auto& [layer, life] : layers) {
    if (life.expired() || !inRunningTree(layer) || !layer->isKeypadEnabled()) continue;
    if (key == KeyCode::Back) {
      layer->keyBackClicked();
    } else {
      layer->keyMenuClicked();
    }
  }
}

void EventDispatcher::attachTextField(TextFieldTTF* field) {
  if (!field) return;
  TextFieldTTF* old = attachedTextField();
  if (old == field) return;
  // The old field is told while it is still the attached one, because detachTextField() ignores
  // any other field.
  if (old) old->detachWithIME();
  attached_ = field;
  attachedLife_ = field->lifeToken();
  SDL_StartTextInput();
}

void EventDispatcher::detachTextField(TextFieldTTF* field) {
  if (!field || attached_ != field) return;
  attached_ = nullptr;
  attachedLife_.reset();
  SDL_StopTextInput();
}

// Cleans up lazily: a dead field is noticed, and text input stopped, at the next query.
TextFieldTTF* EventDispatcher::attachedTextField() const {
  if (attached_ && attachedLife_.expired()) {
    // The field was removed while attached: the keyboard goes with it.
    attached_ = nullptr;
    SDL_StopTextInput();
  }
  return attached_;
}

void EventDispatcher::dispatchText(std::string_view utf8) {
  TextFieldTTF* field = attachedTextField();
  if (!field || utf8.empty()) return;
  // A string_view need not end in a null character, so the text is copied before its pointer is
  // passed on.
  const std::string text(utf8);
  field->insertText(text.c_str(), static_cast<int>(text.size()));
}

void EventDispatcher::dispatchBackspace() {
  if (TextFieldTTF* field = attachedTextField()) field->deleteBackward();
}

bool EventDispatcher::handleSdlEvent(const SDL_Event& e, Size points, Size screen) {
  const float sx = screen.width > 0 ? points.width / screen.width : 1.f;
  const float sy = screen.height > 0 ? points.height / screen.height : 1.f;
  auto fromMouse = [&](int x, int y) { return Vec2{x * sx, points.height - y * sy}; };
  auto fromFinger = [&](float nx, float ny) { return Vec2{nx * points.width, points.height - ny * points.height}; };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id; without the check a finger would
      // be delivered twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      mouseDown_ = true;
      dispatchTouch(TouchPhase::Began, 0, fromMouse(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      dispatchTouch(TouchPhase::Moved, 0, fromMouse(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
      mouseDown_ = false;
      dispatchTouch(TouchPhase::Ended, 0, fromMouse(e.button.x, e.button.y));
      return true;
    case SDL_FINGERDOWN: {
      // Takes the smallest free id from 1 up, as 0 belongs to the mouse: with 1 and 3 down, the
      // next finger gets 2.
      int id = 1;
      while (std::any_of(fingerIds_.begin(), fingerIds_.end(), [id](const auto& f) { return f.second == id; })) ++id;
      fingerIds_[e.tfinger.fingerId] = id;
      dispatchTouch(TouchPhase::Began, id, fromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      auto it = fingerIds_.find(e.tfinger.fingerId);
      if (it == fingerIds_.end()) return false;
      dispatchTouch(TouchPhase::Moved, it->second, fromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      auto it = fingerIds_.find(e.tfinger.fingerId);
      if (it == fingerIds_.end()) return false;
      // Read out before the erase, which invalidates the iterator.
      const int id = it->second;
      fingerIds_.erase(it);
      dispatchTouch(TouchPhase::Ended, id, fromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          // Holding the key down acts once, though the repeats still count as handled. Backspace
          // below does repeat.
          if (!e.key.repeat) dispatchKey(KeyCode::Back);
          return true;
        case SDLK_F1:
        case SDLK_MENU:
          if (!e.key.repeat) dispatchKey(KeyCode::Menu);
          return true;
        case SDLK_BACKSPACE: dispatchBackspace(); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          // SDL sends Return as a key and not as text input, so the newline is passed to the field
          // here.
          if (attachedTextField()) dispatchText("\n");
          return true;
        default: return false;
      }
    case SDL_TEXTINPUT: dispatchText(e.text.text); return true;
    default: return false;
  }
}

}  // namespace engine
