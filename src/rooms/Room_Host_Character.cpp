// Room_Host_Character: building the host character and running its in,
// speech and out steps.
#include "rooms/Room_Host_Character.h"

#include <vector>

#include "data/GAME_TEXT.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "scene/Scene_Base.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Sheet_Button.h"

namespace {

// Plays the host's appearance as a chain of callbacks: In leads to In_End, which starts a speech
// loop that Speech_End keeps going until Out. The caller links the steps by passing the next one
// as a function. Movement runs as actions on the nodes, while the wait between texts is one named
// timer on the scene, so stopping a node's actions does not stop the speech. Build must come
// first, and this object must outlive the pending callback of In, which holds `this`.
constexpr const char* kHostSpeechTimer = "MC_Speech";
constexpr engine::Color3B kHostWhite{255, 255, 255};

}  // namespace

void Room_Host_Character::Build(Scene_Base& scene, int z, engine::Vec2 at, engine::Vec2 bubble_at, float scale) {
  m_pScene = &scene;
  const float sx = scene.Get_Scale_X(), sy = scene.Get_Scale_Y();
  // The extra scale changes size only, not place: with sx 1.5 and scale 0.8, a sprite at x 100
  // stands at 150 and is drawn at 1.2.
  m_Sx = sx * scale;
  m_Sy = sy * scale;
  auto place = [&](engine::Sprite* s, const char* name, engine::Vec2 p) {
    s->setName(name);
    s->setPosition(p.x * sx, p.y * sy);
    s->setScale(m_Sx, m_Sy);
    s->setVisible(false);
    return s;
  };
  m_pBackdrop = place(scene.add(g_Sheet_Sprite(art::kOx_Host_Backdrop), z), "m_pMC_Backdrop", at);
  m_pMC = place(scene.add(g_Sheet_Sprite(art::kOx_Host_Char), z + 1), "m_pMC", at);
  m_pBubble = place(scene.add(g_Sheet_Sprite(art::kOx_Host_Bubble), z + 2), "m_pMC_Bubble", bubble_at);
  // As a child of the bubble the label pops and shrinks with it, and its position is in the
  // bubble's own units.
  m_pLabel = m_pBubble->add(
      engine::LabelTTF::create("", "Arial", 16, engine::Size{kLabelWidth, 0}, engine::TextAlignH::Center), 1);
  m_pLabel->setName("m_pLabel_MC");
  m_pLabel->setPosition(0.5f * art::kOx_Host_Bubble.cell.width + 8, 0.5f * art::kOx_Host_Bubble.cell.height);
}

void Room_Host_Character::In(std::function<void()> in_end) {
  m_pMC->stopAllActions();
  m_pMC->setVisible(true);
  m_pBackdrop->setVisible(true);
  // Out leaves the scale at 0, so it is restored before the pop.
  m_pMC->setScale(m_Sx, m_Sy);
  // `in_end` runs after 0.9 s in all: 0.3 s delay, 0.3 s pop, 0.3 s wait.
  Pop_In(m_pMC, 0.3f, [this, in_end = std::move(in_end)] {
    m_pMC->runAction(engine::Sequence({engine::DelayTime(0.3f), engine::CallFunc(in_end)}));
  });
}

void Room_Host_Character::In_End(int text, std::function<void()> speech_end) {
  // One breath takes 4 s. It drives the same scale as the pop, so it must start after In's
  // callback, not during the pop.
  m_pMC->runAction(engine::RepeatForever(engine::Sequence(
      {engine::ScaleTo(2.f, 0.98f * m_Sx, 0.98f * m_Sy), engine::ScaleTo(2.f, 1.02f * m_Sx, 1.02f * m_Sy)})));
  if (!m_pBubble->isVisible()) {
    m_pBubble->setVisible(true);
    Pop_In(m_pBubble, 0.f, nullptr);
  }
  m_pLabel->setColor(kHostWhite);
  m_pLabel->setString(g_TEXT.Get_Text(text));
  // The text given here stands for step 0; the first Speech_End reads entry 1 of the table.
  m_Step = 1;
  m_pScene->scheduleOnce([speech_end = std::move(speech_end)](float) { speech_end(); }, kSpeechSeconds,
                         kHostSpeechTimer);
}

// With m_Step 1 and entry 1 = {text, 2}, it says that text and leaves 2 for the next call. Outside
// the table the old text stays, yet the bubble still pops and the timer starts again. The label
// keeps the colour last set by In_End or Say.
void Room_Host_Character::Speech_End(std::span<const Host_Speech_Step> steps, std::function<void()> speech_end) {
  m_pBubble->stopAllActions();
  m_pBubble->setScale(0.f);
  Pop_In(m_pBubble, 0.f, nullptr);
  if (m_Step >= 0 && m_Step < static_cast<int>(steps.size())) {
    const Host_Speech_Step& step = steps[static_cast<size_t>(m_Step)];
    m_pLabel->setString(g_TEXT.Get_Text(step.text));
    m_Step = step.next;
  }
  m_pScene->scheduleOnce([speech_end = std::move(speech_end)](float) { speech_end(); }, kSpeechSeconds,
                         kHostSpeechTimer);
}

// Leaves the timer and m_Step alone, so a pending speech step still follows and replaces this
// text.
void Room_Host_Character::Say(const std::string& text, engine::Color3B colour) {
  m_pBubble->stopAllActions();
  m_pBubble->setVisible(true);
  m_pBubble->setScale(0.f);
  Pop_In(m_pBubble, 0.f, nullptr);
  m_pLabel->setColor(colour);
  m_pLabel->setString(text);
}

void Room_Host_Character::Out(std::function<void()> out_end) {
  // Must go first in effect: a timer firing later would pop the bubble up again.
  m_pScene->unschedule(kHostSpeechTimer);
  m_pMC->stopAllActions();
  m_pMC->runAction(engine::Sequence({engine::ScaleTo(0.1f, 0.f), engine::CallFunc(std::move(out_end))}));
  m_pBubble->stopAllActions();
  m_pBubble->runAction(engine::ScaleTo(0.1f, 0.f));
}

// In_End pops the bubble only when it is hidden, so a new appearance after Out depends on this
// call.
void Room_Host_Character::Hide() {
  m_pMC->setVisible(false);
  m_pBackdrop->setVisible(false);
  m_pBubble->setVisible(false);
}

// The targets are multiples of the stored scale, not of the node's current one, so repeated pops
// do not drift: 1.5 goes to 1.65, 1.35, then 1.5.
void Room_Host_Character::Pop_In(engine::Node* node, float delay, std::function<void()> then) {
  const float sx = m_Sx, sy = m_Sy;
  std::vector<engine::Action> steps;
  if (delay > 0.f) steps.push_back(engine::DelayTime(delay));
  steps.push_back(engine::ScaleTo(0.1f, 1.1f * sx, 1.1f * sy));
  steps.push_back(engine::ScaleTo(0.1f, 0.9f * sx, 0.9f * sy));
  steps.push_back(engine::ScaleTo(0.1f, sx, sy));
  if (then) steps.push_back(engine::CallFunc(std::move(then)));
  node->runAction(engine::Sequence(std::move(steps)));
}
