#pragma once
// Text fields: an input (the InputField component: placeholder, a limit in
// characters, a content type that filters what is typed or pasted) and the
// box it sits in. A tap focuses the field; typing, pasting and backspace go
// to the focused one; Enter or a tap elsewhere ends the edit.
//
//   tv::Node* amount = ui::BoxedTextField(form, "AmountBox", "Input_Amount", {0, 40}, {420, 64},
//                                         ui::FieldSpec("Amount").Limit(7).Type(tv::ContentType::IntegerNumber));
//   ui::FieldText(amount);   // what was typed ("" for a missing node)
#include <string>

#include "ui/widgets.h"

namespace ui {

struct FieldSpec {
    std::string placeholder;
    int limit = 0;  // characters (code points); 0: none
    tv::ContentType type = tv::ContentType::Standard;
    float textSize = kTextButton;
    Color textColor = kCream;
    Color placeholderColor = kCream.WithAlpha(0.42f);
    tv::HAlign align = tv::HAlign::Left;

    explicit FieldSpec(std::string placeholderText = {}) : placeholder(std::move(placeholderText)) {}
    FieldSpec& Limit(int n) { return limit = n, *this; }
    FieldSpec& Type(tv::ContentType t) { return type = t, *this; }
    FieldSpec& TextSize(float s) { return textSize = s, *this; }
    FieldSpec& Colors(Color text, Color hint) { return textColor = text, placeholderColor = hint, *this; }
    FieldSpec& Align(tv::HAlign a) { return align = a, *this; }
};

// The input alone, at `pos` in `parent` (a box of the caller's own, with a
// flag or a prefix beside the input).
Node* TextField(Node* parent, std::string name, Vec2 pos, Vec2 size, const FieldSpec& spec);
// The box of a text field: the dark well with a gold rim.
Node* FieldBox(Node* parent, std::string name, Vec2 pos, Vec2 size, const PanelLook& look = kFieldWell);
// A box with the input filling it (less a margin); returns the input.
Node* BoxedTextField(Node* parent, std::string boxName, std::string name, Vec2 pos, Vec2 size, const FieldSpec& spec,
                     const PanelLook& look = kFieldWell);

// What the field holds; "" for a node that is not a field.
std::string FieldText(const Node* field);
// Replaces the field's text, filtered by its limit and content type as if
// typed; returns what it kept.
std::string SetFieldText(Node* field, const std::string& text);

}  // namespace ui
