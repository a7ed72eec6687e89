#pragma once
// The app's own picker of pictures, for a desktop without a file chooser:
// the PNG and JPEG files of the usual picture folders in a list; a tap on one
// chooses it, the close button chooses nothing.
#include <string>

#include "platform/device/gallery.h"
#include "platform/scene/node.h"

namespace ui {
class ScrollList;
}

class ImagePicker : public tv::Behaviour {
public:
    ui::ScrollList* list = nullptr;
    tv::Node* TxtEmpty = nullptr;

    ~ImagePicker() override;
    void Awake() override;
    // Shows the files; `done` gets the choice (empty: none).
    void Open(tv::Gallery::Done done);
    void Choose(const std::string& path);

private:
    tv::Gallery::Done done_;
};

void BuildImagePicker(tv::Node& root);
