/*
 * Makes an axis's labels in one pass at start, stretching the bar as it goes. Format writes each
 * value without needless zeros, so 2.50 reads 2.5 and 10.00 reads 10.
 */
#include "games/crash/crash_axis_points.h"

#include <cmath>
#include <cstdio>

std::string AxisPoints::Format(const std::string& formate, float v) {
    // Steps added up in floats drift in their last digits: labels show
    // hundredths at most.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(static_cast<double>(v) * 100) / 100);
    std::string value = buf;
    // The text always has two decimals here, so the trimming stops at the point and the zeros of
    // 10 or 100 stay.
    value.erase(value.find_last_not_of('0') + 1);
    if (value.back() == '.') value.pop_back();
    // A tiny negative such as -0.001 rounds to "-0.00" and is trimmed to "-0".
    if (value == "-0") value = "0";
    std::string out = formate;
    // The search resumes behind the inserted value, and each "{0}" is replaced.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

void AxisPoints::Start() {
    if (!(maxPoint > 0) || !textPrefabe) return;
    float v = startFrom;
    tv::Vec2 offset{0, 0};
    const float len = direction.Length();
    const tv::Vec2 unit = len < 1e-5f ? tv::Vec2{0, 0} : direction * (1.f / len);
    const tv::Vec2 origin = startPos ? startPos->position : tv::Vec2{0, 0};
    // maxPoint is a float: 2.5 gives three labels.
    for (int made = 0; made < maxPoint; ++made) {
        tv::Node* label = textPrefabe(node);
        if (!label) break;
        if (label->text) label->Txt().text = Format(formate, v);
        label->SetActive(true);
        label->position = origin + offset;
        offset += unit * placeDistance;
        if (barRect) {
            barRect->size += tv::Vec2{std::abs(direction.x), std::abs(direction.y)} * placeDistance;
            // The bar grows away from where it starts.
            barRect->position += direction * (placeDistance * 0.5f);
        }
        v += seed;
    }
}
