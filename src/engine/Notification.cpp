/*
 * Keeps observers in one list, in the order they were added, and calls those whose name equals the
 * posted one. Removal only marks an entry; compact() erases marked and expired entries once no
 * post is running, so the indexes a running post uses stay valid. Entries hold their owner weakly,
 * so registering does not keep it alive.
 */
#include "engine/Notification.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

NotificationCenter& NotificationCenter::instance() {
  // Never deleted, so objects destroyed at program exit can still reach it.
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

void NotificationCenter::add(std::weak_ptr<const void> owner, const void* key, const std::string& name, Observer fn) {
  if (!fn) return;
  Entry e;
  e.owner = std::move(owner);
  e.ownerKey = key;
  e.name = name;
  e.fn = std::make_shared<Observer>(std::move(fn));
  entries_.push_back(std::move(e));
}

void NotificationCenter::addObserver(const Node* owner, const std::string& name, Observer fn) {
  if (!owner) return;
  add(owner->lifeToken(), owner, name, std::move(fn));
}

void NotificationCenter::addObserver(std::weak_ptr<const void> owner, const std::string& name, Observer fn) {
  // An empty or expired owner locks to null, and nothing is added.
  const void* key = owner.lock().get();
  if (!key) return;
  add(std::move(owner), key, name, std::move(fn));
}

void NotificationCenter::removeObserver(const Node* owner, const std::string& name) {
  for (Entry& e : entries_) {
    if (e.ownerKey == owner && e.name == name) e.removed = true;
  }
  compact();
}

void NotificationCenter::removeAllObservers(const Node* owner) {
  for (Entry& e : entries_) {
    if (e.ownerKey == owner) e.removed = true;
  }
  compact();
}

int NotificationCenter::post(const std::string& name) {
  // Observers may add or remove observers, or destroy their owner, while we
  // iterate: take the list as it is now and re-check each entry before a call.
  ++posting_;
  const size_t count = entries_.size();
  int called = 0;
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    // Indexed afresh at each use: an observer that adds another may reallocate entries_, leaving a
    // held reference dangling.
    if (entries_[i].removed || entries_[i].name != name) continue;
    if (entries_[i].owner.expired()) {
      entries_[i].removed = true;
      continue;
    }
    std::shared_ptr<Observer> fn = entries_[i].fn;  // survives the entry's removal
    (*fn)(name);
    ++called;
  }
  --posting_;
  compact();
  return called;
}

void NotificationCenter::compact() {
  // A count, not a flag: when an observer posts in turn, the inner post leaves posting_ at 1 and
  // erases nothing; the outer one brings it to 0 and cleans up.
  if (posting_ > 0) return;
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed || e.owner.expired(); }),
      entries_.end());
}

size_t NotificationCenter::observerCount() const {
  // Marked or expired entries can still be in the list, so its size would count too many.
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed && !e.owner.expired(); }));
}

}  // namespace engine
