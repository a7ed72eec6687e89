#pragma once
// Every module of the client, registered once before the session starts.
namespace app {
void RegisterModules();
}
