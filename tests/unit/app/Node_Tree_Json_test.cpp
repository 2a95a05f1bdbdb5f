#include "app/Node_Tree_Json.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/TextFieldTTF.h"

namespace {

using nlohmann::json;

std::unique_ptr<engine::Node> box(const char* name, engine::Vec2 pos, engine::Size size, int tag = -1) {
  auto n = engine::Node::create();
  n->setName(name);
  n->setPosition(pos);
  n->setContentSize(size);
  n->setTag(tag);
  return n;
}

const json* child_named(const json& node, const std::string& name) {
  for (const auto& c : node["children"]) {
    if (c["name"] == name) return &c;
  }
  return nullptr;
}

TEST(Node_Tree_Json, BoxesAreWorldPointsThroughScaledAndMovedParents) {
  auto root = box("root", {0, 0}, {480, 800});
  auto* panel = root->add(box("panel", {100, 200}, {200, 100}));
  panel->setScale(2.f);
  auto* button = panel->add(box("button", {10, 20}, {30, 40}, 7), 3);
  (void)button;

  const json tree = app::g_Node_Tree_Json(*root);
  EXPECT_EQ(tree["name"], "root");
  EXPECT_EQ(tree["type"], "Node");
  const json* p = child_named(tree, "panel");
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ((*p)["x"].get<float>(), 100);
  EXPECT_FLOAT_EQ((*p)["w"].get<float>(), 400);
  const json* b = child_named(*p, "button");
  ASSERT_NE(b, nullptr);
  // Anchor (0,0): the child's origin lands at panel origin + 2 * (10, 20).
  EXPECT_FLOAT_EQ((*b)["x"].get<float>(), 120);
  EXPECT_FLOAT_EQ((*b)["y"].get<float>(), 240);
  EXPECT_FLOAT_EQ((*b)["w"].get<float>(), 60);
  EXPECT_FLOAT_EQ((*b)["h"].get<float>(), 80);
  EXPECT_EQ((*b)["tag"], 7);
  EXPECT_EQ((*b)["z"], 3);
  EXPECT_EQ((*b)["enabled"], true);
  EXPECT_EQ((*b)["text"], "");
  EXPECT_TRUE((*b)["children"].is_array());
}

TEST(Node_Tree_Json, VisibleOnlyWhenEveryAncestorIsVisible) {
  auto root = box("root", {0, 0}, {480, 800});
  auto* hidden = root->add(box("hidden", {0, 0}, {10, 10}));
  hidden->add(box("inner", {0, 0}, {10, 10}));
  hidden->setVisible(false);

  const json tree = app::g_Node_Tree_Json(*root);
  const json* h = child_named(tree, "hidden");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ((*h)["visible"], false);
  EXPECT_EQ((*h)["children"][0]["visible"], false);
  EXPECT_EQ(tree["visible"], true);

  // A dump that starts below a hidden ancestor says so too.
  EXPECT_EQ(app::g_Node_Tree_Json(*hidden->children()[0])["visible"], false);
}

TEST(Node_Tree_Json, FindTakesTheFirstVisibleNodeInTreeOrder) {
  auto root = box("root", {0, 0}, {480, 800});
  // Added first but drawn later (higher z): tree order follows z.
  auto* late = root->add(box("Row", {0, 300}, {10, 10}, 2), 5);
  auto* early = root->add(box("Row", {0, 100}, {10, 10}, 1), 1);
  auto* hidden_parent = root->add(box("group", {0, 0}, {10, 10}), 0);
  hidden_parent->add(box("Row", {0, 0}, {10, 10}, 0));
  hidden_parent->setVisible(false);

  EXPECT_EQ(app::g_Find_Visible_Node(*root, "Row"), early);
  early->setVisible(false);
  EXPECT_EQ(app::g_Find_Visible_Node(*root, "Row"), late);
  late->setVisible(false);
  EXPECT_EQ(app::g_Find_Visible_Node(*root, "Row"), nullptr);
  EXPECT_EQ(app::g_Find_Visible_Node(*root, "nobody"), nullptr);

  // The dump lists children in the same order.
  const json tree = app::g_Node_Tree_Json(*root);
  ASSERT_EQ(tree["children"].size(), 3u);
  EXPECT_EQ(tree["children"][0]["name"], "group");
  EXPECT_EQ(tree["children"][1]["tag"], 1);
  EXPECT_EQ(tree["children"][2]["tag"], 2);
}

TEST(Node_Tree_Json, SecureTextFieldsShowStarsNeverTheText) {
  auto root = box("root", {0, 0}, {480, 800});
  auto* plain = root->add(engine::TextFieldTTF::create("E-mail", "Arial", 20));
  plain->setName("TextField_Email");
  plain->setString("me@example.net");
  auto* secret = root->add(engine::TextFieldTTF::create("Password", "Arial", 20));
  secret->setName("TextField_Password");
  secret->setSecureTextEntry(true);
  secret->setString("s3cr\xC3\xA9t");  // 6 characters, 7 bytes

  const json tree = app::g_Node_Tree_Json(*root);
  EXPECT_EQ((*child_named(tree, "TextField_Email"))["text"], "me@example.net");
  EXPECT_EQ((*child_named(tree, "TextField_Password"))["text"], "******");
  EXPECT_EQ(tree.dump().find("s3cr"), std::string::npos);
}

TEST(Node_Tree_Json, ColourAndOpacityAreTheCascadedLookItIsDrawnWith) {
  auto root = box("root", {0, 0}, {480, 800});
  auto* plate = root->add(box("plate", {0, 0}, {100, 100}));
  plate->setColor(engine::Color3B{255, 0, 128});
  plate->setOpacity(128);
  auto* label = plate->add(box("label", {0, 0}, {10, 10}));
  label->setColor(engine::Color3B{128, 255, 255});
  plate->add(box("own_look", {0, 0}, {10, 10}));
  plate->setCascadeColorEnabled(false);
  plate->setCascadeOpacityEnabled(false);

  const json tree = app::g_Node_Tree_Json(*root);
  const json& p = *child_named(tree, "plate");
  EXPECT_EQ(p["color"], json::array({255, 0, 128}));
  EXPECT_NEAR(p["opacity"].get<double>(), 128 / 255.0, 1e-6);
  // Cascading off: the children keep what the plate inherited, only their own tint applies.
  EXPECT_EQ((*child_named(p, "label"))["color"], json::array({128, 255, 255}));
  EXPECT_EQ((*child_named(p, "own_look"))["opacity"], 1.0);

  plate->setCascadeColorEnabled(true);
  plate->setCascadeOpacityEnabled(true);
  const json cascaded = app::g_Node_Tree_Json(*label);  // a subtree dump inherits from its ancestors too
  EXPECT_EQ(cascaded["color"], json::array({128, 0, 128}));
  EXPECT_NEAR(cascaded["opacity"].get<double>(), 128 / 255.0, 1e-6);
}

}  // namespace
