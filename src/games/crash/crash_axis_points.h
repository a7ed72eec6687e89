#pragma once
// The numbered labels of one graph axis, made once when the axis starts:
// `maxPoint` labels from `startFrom` in steps of `seed`, written with
// `formate` ("{0}" stands for the value), the first at `startPos` and each
// next one `placeDistance` further along `direction`; the axis bar grows by
// `direction` x `placeDistance` with each label. The labels move with their
// graph layer.
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene/node.h"

class AxisPoints : public tv::Behaviour {
public:
    tv::Vec2 direction{1, 0};
    float placeDistance = 50;
    // Makes one label under the axis (the template's copy), hidden until placed.
    std::function<tv::Node*(tv::Node* axis)> textPrefabe;
    float startFrom = 0;
    float seed = 1;
    std::string formate = "{0}";
    float maxPoint = 0;
    tv::Node* barRect = nullptr;
    tv::Node* startPos = nullptr;

    void Start() override;
    // `formate` with "{0}" replaced by the value in plain number form.
    static std::string Format(const std::string& formate, float v);
};
