#pragma once
// The table's randomness (chip landing spots, payout delays and winners'
// picks). One engine for the scene so tests can seed it.
#include <cstddef>
#include <random>

inline std::mt19937& DT_Random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
inline float DT_Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(DT_Random()); }
inline size_t DT_Pick(size_t count) {
    return count ? std::uniform_int_distribution<size_t>(0, count - 1)(DT_Random()) : 0;
}
