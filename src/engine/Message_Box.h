// Message_Box: a plain modal notice for errors the player must see at once
// (a broken resource pack, for example).
//
//   engine::showMessageBox("Pac 에러", "리소스 정보 파일없다");
//
// Every call writes one log line. On the desktop the box itself is SDL's
// simple message box, shown on the main thread at the start of the next
// frame, so any thread may call this and the caller never waits for the
// player. When the director runs headless, or is not initialised yet, the
// log line is all: nothing ever blocks a headless run.
#pragma once

#include <string>

namespace engine {

void showMessageBox(const std::string& title, const std::string& text);

}  // namespace engine
