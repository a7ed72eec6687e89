#pragma once
// Puts the object a package reference points to into the scene when the
// scene starts. Objects are built by code registered under their name; their
// pictures and sounds come from the package.
#include <functional>
#include <string>

#include "platform/scene/node.h"
#include "session/packages/packages.h"

class AddressableAssetsManager : public tv::Behaviour {
public:
    AssetReference assetRef;       // key of the package, name of the object
    tv::Node* instance = nullptr;  // what Start made

    // Instantiates the referenced object at the scene's root (no parent of
    // its own); a package that is not on the device instantiates nothing.
    void Start() override;
};

namespace packages {
// Builds a named package object under `parent` and returns its node.
using ObjectBuilder = std::function<tv::Node*(tv::Node& parent)>;
void RegisterObject(const std::string& name, ObjectBuilder build);
}  // namespace packages
