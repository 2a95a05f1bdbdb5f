/*
 * Writes a node tree as nested JSON and finds visible nodes by name. Visibility, tint and opacity
 * depend on the nodes above, so g_Node_Tree_Json first climbs from the root to the top of its tree
 * to collect them, and node_json then passes them down as it recurses. Nothing is cached: each
 * call reads the tree as it stands, so it must not change during the walk.
 */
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

// The tint and opacity a node is drawn with, as the visit cascades them.
struct Drawn_Look {
  engine::Color3B color;
  float opacity = 1.f;
};

// Asks the node's own stateFor() for the result instead of repeating the blending rules, so the
// dump follows the drawing code.
Drawn_Look look_of(const engine::Node& node, const Drawn_Look& inherited) {
  engine::RenderState parent;
  parent.color = inherited.color;
  parent.opacity = inherited.opacity;
  const engine::RenderState self = node.stateFor(parent);
  return {self.color, self.opacity};
}

// With cascading off, children get what the node itself inherited, not a neutral look. Colour and
// opacity are decided separately.
Drawn_Look look_for_children(const engine::Node& node, const Drawn_Look& self, const Drawn_Look& inherited) {
  return {node.isCascadeColorEnabled() ? self.color : inherited.color,
          node.isCascadeOpacityEnabled() ? self.opacity : inherited.opacity};
}

nlohmann::json node_json(const engine::Node& node, bool ancestors_visible, const Drawn_Look& inherited) {
  const bool visible = ancestors_visible && node.isVisible();
  const engine::Rect box = node.worldBoundingBox();
  const Drawn_Look look = look_of(node, inherited);
  const Drawn_Look children_look = look_for_children(node, look, inherited);
  nlohmann::json children = nlohmann::json::array();
  for (const engine::Node* child : g_Children_In_Draw_Order(node))
    children.push_back(node_json(*child, visible, children_look));
  return {
      {"type", node.typeName()},
      {"name", node.name()},
      {"tag", node.tag()},
      {"visible", visible},
      {"enabled", node.isEnabled()},
      {"x", box.origin.x},
      {"y", box.origin.y},
      {"w", box.size.width},
      {"h", box.size.height},
      {"z", node.zOrder()},
      {"text", shown_text(node)},
      {"children", std::move(children)},
      {"color", {look.color.r, look.color.g, look.color.b}},
      {"opacity", look.opacity},
  };
}

const engine::Node* find_visible(const engine::Node& node, std::string_view name, bool ancestors_visible) {
  const bool visible = ancestors_visible && node.isVisible();
  // A hidden node hides its whole subtree.
  if (!visible) return nullptr;
  if (node.name() == name) return &node;
  for (const engine::Node* child : g_Children_In_Draw_Order(node)) {
    // Passing true is right because a hidden node has already returned. The search is depth first,
    // so a match deep under the first child wins over the second child.
    if (const engine::Node* found = find_visible(*child, name, true)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<const engine::Node*> g_Children_In_Draw_Order(const engine::Node& node) {
  std::vector<const engine::Node*> out;
  out.reserve(node.children().size());
  for (const auto& child : node.children()) out.push_back(child.get());
  // The sort must be stable: z values 1, 0, 1 give the second child, then the first, then the
  // third, keeping insertion order between equals. The pointers are borrowed from the node.
  std::stable_sort(out.begin(), out.end(),
                   [](const engine::Node* a, const engine::Node* b) { return a->zOrder() < b->zOrder(); });
  return out;
}

nlohmann::json g_Node_Tree_Json(const engine::Node& root) {
  bool ancestors_visible = true;
  std::vector<const engine::Node*> ancestors;
  for (const engine::Node* p = root.parent(); p; p = p->parent()) {
    ancestors_visible = ancestors_visible && p->isVisible();
    ancestors.push_back(p);
  }
  // The look the root inherits, cascaded from the top of its tree down.
  Drawn_Look inherited;
  // The ancestors were collected from the parent upwards, so they are read in reverse: each look
  // depends on the one above it.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    inherited = look_for_children(**it, look_of(**it, inherited), inherited);
  return node_json(root, ancestors_visible, inherited);
}

const engine::Node* g_Find_Visible_Node(const engine::Node& root, std::string_view name) {
  // The search starts with true, so only the root and the nodes below it are tested for
  // visibility.
  return find_visible(root, name, true);
}

}  // namespace app
