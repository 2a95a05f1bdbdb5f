// MainThread: hands work from any thread to the main thread.
//
// Worker threads (the connect worker, the HTTP worker, loading threads) never
// touch nodes; they post a function here and the director runs it at the
// start of the next frame, on the main thread, in the order posted.
#pragma once

#include <functional>

namespace engine {

// Thread-safe; may be called from any thread, including the main thread.
void runOnMainThread(std::function<void()> fn);

// Runs everything posted so far (functions posted while draining wait for the
// next call). Called by the director once per frame; tests may call it.
// Returns the number of functions run.
int drainMainThreadQueue();

}  // namespace engine
