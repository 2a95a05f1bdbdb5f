// Scene_Title: the members of the channel popup, forwarded to Title_Channel.
#include "engine/Menu.h"
#include "startup/Scene_Title.h"
#include "startup/Title_Channel.h"

// Builds the popup once (hidden); a second call changes nothing.
void Scene_Title::Title_Channel() {
  if (m_pChannel) return;
  m_pChannel = std::make_unique<::Title_Channel>(*this, [this](int s) { m_nStep = s; });
  m_pChannel->Build(*this);
}

void Scene_Title::Get_Server_Channel() {
  if (m_pChannel) m_pChannel->Get_Server_Channel();
}

void Scene_Title::Callback_Button(engine::MenuItem* sender) {
  if (m_pChannel) m_pChannel->Callback_Button(sender != nullptr ? sender->tag() : -1);
}

void Scene_Title::Callback_Channel_Reflesh(engine::MenuItem* sender) {
  (void)sender;
  if (m_pChannel) m_pChannel->Callback_Channel_Reflesh();
}
