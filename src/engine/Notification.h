// NotificationCenter: named broadcasts inside the engine and the game, such as
// "event_come_to_foreground" after the render device was reset.
//
//   engine::NotificationCenter::instance().addObserver(this, "event_come_to_foreground",
//       [this](const std::string&) { Rebuild_Textures(); });
//   engine::NotificationCenter::instance().post("event_come_to_foreground");
//
// An observer is bound to the life of its owner (a node's lifeToken, or any
// weak_ptr): once the owner is destroyed it is never called again and is
// dropped on the next post. Observers added or removed while a post runs take
// effect for the next post. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class NotificationCenter {
 public:
  using Observer = std::function<void(const std::string& name)>;

  static NotificationCenter& instance();

  void addObserver(const Node* owner, const std::string& name, Observer fn);
  void addObserver(std::weak_ptr<const void> owner, const std::string& name, Observer fn);
  // Every observer of that owner for that name / for every name.
  void removeObserver(const Node* owner, const std::string& name);
  void removeAllObservers(const Node* owner);
  // Calls each live observer of the name, in the order they were added.
  // Returns how many were called.
  int post(const std::string& name);

  size_t observerCount() const;

  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

 private:
  NotificationCenter() = default;
  struct Entry {
    std::weak_ptr<const void> owner;
    const void* ownerKey = nullptr;  // identity for removal; never dereferenced
    std::string name;
    std::shared_ptr<Observer> fn;
    bool removed = false;
  };
  void add(std::weak_ptr<const void> owner, const void* key, const std::string& name, Observer fn);
  void compact();

  std::vector<Entry> entries_;
  int posting_ = 0;
};

}  // namespace engine
