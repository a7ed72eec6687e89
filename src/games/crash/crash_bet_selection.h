#pragma once
// The chip row under the betting panel: six chips, 10 to 5000, each with a
// highlight as its first child. The pressed chip's highlight shows and the
// others' hide; the first chip starts highlighted.
#include <cstdint>
#include <vector>

#include "games/common/named.h"
#include "platform/scene/node.h"

class Crash_BetSelection : public gamekit::Named<Crash_BetSelection, tv::Behaviour> {
public:
    static constexpr int32_t kValues[] = {10, 50, 100, 500, 1000, 5000};
    std::vector<tv::Node*> btn_betting;  // in the order of kValues

    void Start() override;
    // Highlights the chip of `value` alone.
    void Highlight(int32_t value);
};
