/*
 * Registers the app's own modules for tests, with the games' scene builders swapped for empty
 * ones.
 */
#include "support/modules.h"

#include "app/app_modules.h"

namespace tvtest {

void RegisterLobby() { app::RegisterLobbyModules(); }

void RegisterEmptyGames() {
    for (modules::Scene& game : app::GameModules()) {
        game.build = [](tv::Node&) {};
        modules::Add(std::move(game));
    }
}

}  // namespace tvtest
