#pragma once
// Named animation states played as tween sequences. A state is a function
// that starts tweens on the node; it is responsible for stopping whatever
// earlier state it replaces.
#include <functional>
#include <map>
#include <string>

namespace tv {

class Node;

class Animator {
public:
    std::map<std::string, std::function<void(Node&)>> states;
    std::string current;
    void Play(Node& owner, const std::string& state);
};

}  // namespace tv
