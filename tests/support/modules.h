#pragma once
// Module registrations for tests, as the app makes them.
namespace tvtest {

// The splash, login and lobby scenes and the lobby's screens.
void RegisterLobby();
// Every game with its real record (name, build position, tile, package,
// game type) but an empty scene: for tests of the lobby and the login that
// open a game without playing it.
void RegisterEmptyGames();

}  // namespace tvtest
