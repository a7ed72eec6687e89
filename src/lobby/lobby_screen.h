#pragma once
// What lobby screens do over and over: the click sound, sending a request,
// the busy overlay and the message toast, showing a text or a picture from
// the server. Each call is a no-op when the object it needs is not there
// (a screen built alone in a test), never a crash.
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class SocketEventManager;

namespace lobby {

// The click sound (effect 0), as the sound preference allows.
void Click();
// The request builder, also without a session (a screen built alone).
const SocketEventManager& Requests();
// Sends a request built by SocketEventManager (a null envelope sends nothing).
void Send(const Json& request);
void ShowBusy();
void Toast(const std::string& header, const std::string& message);
void SetText(tv::Node* n, const std::string& text);
std::string TextOf(const tv::Node* n);
// Shows the sprite in the node's image.
void SetSprite(tv::Node* n, const std::string& sprite);
// The picture of a VIP level from a list of pictures by level (rings,
// badges): the highest one for a level past the end, "" for an empty list.
std::string LevelPicture(const std::vector<std::string>& list, int level);
// A scene object found by name; one log line when it is missing.
tv::Node* SceneObject(const std::string& name);

}  // namespace lobby
