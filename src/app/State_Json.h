// State_Json: the shared records as JSON, for the control port's "state"
// command of the desktop program.
//
//   nlohmann::json state = g_State_To_Json();
//   state["player"]["nick"], state["account"]["login_step"], ...
//
// Secrets never appear: the account's passwords are left out entirely and
// the push token is given only as its length and state. Call it on the main
// thread (the records belong to it); fields the host writes are read
// atomically.
#pragma once

#include <nlohmann/json.hpp>

nlohmann::json g_State_To_Json();
