// Node_Tree_Json: the node tree as the control port shows it, and the lookup
// that "tap by name" uses. Both walk the tree in the same order (children by
// z, then insertion order, as they are drawn), so "the first node named N"
// means the same thing in a dump and in a tap.
//
//   nlohmann::json root = app::g_Node_Tree_Json(*director.runningScene());
//   const engine::Node* ok = app::g_Find_Visible_Node(*scene, "Callback_Menu_OK");
//
// A node is {"type","name","tag","visible","enabled","x","y","w","h","z",
// "text","children","color","opacity"}; x, y, w, h are its world bounding box
// in window points (origin bottom left); "visible" is true only when the node
// and every ancestor are visible; "color" ([r, g, b]) and "opacity" (0-1) are
// the tint and opacity it is drawn with, cascaded from its ancestors. A text field in secure entry (passwords) shows
// one '*' per character, as on screen, never the typed text.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace app {

nlohmann::json g_Node_Tree_Json(const engine::Node& root);

// The first node in tree order named `name` that is visible in the tree, or
// nullptr.
const engine::Node* g_Find_Visible_Node(const engine::Node& root, std::string_view name);

// The children of a node in draw order (z, then insertion).
std::vector<const engine::Node*> g_Children_In_Draw_Order(const engine::Node& node);

}  // namespace app
