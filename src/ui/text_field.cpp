/*
 * Builds input nodes from a FieldSpec, alone or inside a panel box, and reads or replaces their
 * text. Both text helpers accept a null node or one without an input and give back an empty
 * string.
 */
#include "ui/text_field.h"

namespace ui {

Node* TextField(Node* parent, std::string name, Vec2 pos, Vec2 size, const FieldSpec& spec) {
    Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    tv::InputField& in = n->Input();
    in.placeholder = spec.placeholder;
    in.characterLimit = spec.limit;
    in.contentType = spec.type;
    in.textSize = spec.textSize;
    in.textColor = spec.textColor;
    in.placeholderColor = spec.placeholderColor;
    in.align = spec.align;
    return n;
}

Node* FieldBox(Node* parent, std::string name, Vec2 pos, Vec2 size, const PanelLook& look) {
    return Panel(parent, std::move(name), pos, size, look);
}

Node* BoxedTextField(Node* parent, std::string boxName, std::string name, Vec2 pos, Vec2 size, const FieldSpec& spec,
                     const PanelLook& look) {
    Node* box = FieldBox(parent, std::move(boxName), pos, size, look);
    // A 420 by 64 box gets a 380 by 56 input, centred in it.
    return TextField(box, std::move(name), {0, 0}, {size.x - 40, size.y - 8}, spec);
}

std::string FieldText(const Node* field) { return field && field->input ? field->input->text : std::string(); }

std::string SetFieldText(Node* field, const std::string& text) {
    if (!field || !field->input) return {};
    field->input->Set(text);
    // Read back from the input, since Set may keep less than it was given.
    return field->input->text;
}

}  // namespace ui
