#include "app/Node_Tree_Json.h"

#include <algorithm>
#include <string>

#include "engine/Node.h"
#include "engine/TextFieldTTF.h"

namespace app {
namespace {

// What the screen shows, so a password never leaves the program.
std::string shown_text(const engine::Node& node) {
  if (const auto* field = dynamic_cast<const engine::TextFieldTTF*>(&node); field && field->isSecureTextEntry()) {
    return std::string(static_cast<size_t>(engine::utf8CharCount(field->inputText())), '*');
  }
  return node.text();
}

nlohmann::json node_json(const engine::Node& node, bool ancestors_visible) {
  const bool visible = ancestors_visible && node.isVisible();
  const engine::Rect box = node.worldBoundingBox();
  nlohmann::json children = nlohmann::json::array();
  for (const engine::Node* child : g_Children_In_Draw_Order(node)) children.push_back(node_json(*child, visible));
  return {
      {"type", node.typeName()}, {"name", node.name()},         {"tag", node.tag()},
      {"visible", visible},      {"enabled", node.isEnabled()}, {"x", box.origin.x},
      {"y", box.origin.y},       {"w", box.size.width},         {"h", box.size.height},
      {"z", node.zOrder()},      {"text", shown_text(node)},    {"children", std::move(children)},
  };
}

const engine::Node* find_visible(const engine::Node& node, std::string_view name, bool ancestors_visible) {
  const bool visible = ancestors_visible && node.isVisible();
  // A hidden node hides its whole subtree.
  if (!visible) return nullptr;
  if (node.name() == name) return &node;
  for (const engine::Node* child : g_Children_In_Draw_Order(node)) {
    if (const engine::Node* found = find_visible(*child, name, true)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<const engine::Node*> g_Children_In_Draw_Order(const engine::Node& node) {
  std::vector<const engine::Node*> out;
  out.reserve(node.children().size());
  for (const auto& child : node.children()) out.push_back(child.get());
  std::stable_sort(out.begin(), out.end(),
                   [](const engine::Node* a, const engine::Node* b) { return a->zOrder() < b->zOrder(); });
  return out;
}

nlohmann::json g_Node_Tree_Json(const engine::Node& root) {
  bool ancestors_visible = true;
  for (const engine::Node* p = root.parent(); p; p = p->parent())
    ancestors_visible = ancestors_visible && p->isVisible();
  return node_json(root, ancestors_visible);
}

const engine::Node* g_Find_Visible_Node(const engine::Node& root, std::string_view name) {
  return find_visible(root, name, true);
}

}  // namespace app
