#include "platform/runtime/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/runtime/TypeBuilder.h"

namespace cd {

namespace {

// xoshiro128** 1.1 (Blackman and Vigna): small, fast, and passes the usual statistical suites.
class Xoshiro128 {
  public:
    explicit Xoshiro128(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed) {
        // SplitMix32 spreads the seed so that neighbouring seeds give unrelated streams and the
        // state is never all zero.
        for (auto& word : state_) {
            seed += 0x9E3779B9u;
            uint32_t z = seed;
            z = (z ^ (z >> 16)) * 0x21F0AAADu;
            z = (z ^ (z >> 15)) * 0x735A2D97u;
            word = z ^ (z >> 15);
        }
    }

    uint32_t Next() {
        const uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
        const uint32_t t = state_[1] << 9;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 11);
        return result;
    }

  private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    std::array<uint32_t, 4> state_{};
};

Xoshiro128& Generator() {
    static Xoshiro128 generator(std::random_device{}());
    return generator;
}

// Uniform in [0, bound) without modulo bias.
uint32_t Below(uint32_t bound) {
    const uint32_t threshold = (0u - bound) % bound;
    uint32_t r;
    do r = Generator().Next();
    while (r < threshold);
    return r % bound;
}

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

void Random::InitState(uint32_t seed) {
    Generator().Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints can exceed INT_MAX, so count it in 64 bits.
    const auto span = static_cast<uint32_t>(int64_t{maxExclusive} - int64_t{minInclusive});
    return static_cast<int>(int64_t{minInclusive} + Below(span));
}

float Random::Range(float min, float max) {
    // std::lerp is exact at 0 and 1 and never leaves [min, max], so both ends stay reachable.
    return std::lerp(min, max, Value());
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1 itself reachable.
    constexpr float kMax = static_cast<float>((1u << 24) - 1u);
    return static_cast<float>(Generator().Next() >> 8) / kMax;
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the cube keeps the density uniform; about half the draws are kept.
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    // A uniform height and a uniform angle give a uniform point on the sphere.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * kTwoPi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::quat Random::RotationUniform() {
    // Shoemake's method: three uniform numbers give a uniform point on the unit 3-sphere.
    const float u1 = Value();
    const float a = Value() * kTwoPi;
    const float b = Value() * kTwoPi;
    const float s1 = std::sqrt(1.0f - u1);
    const float s2 = std::sqrt(u1);
    return glm::normalize(glm::quat(s2 * std::cos(b), s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b)));
}

// A scenario seeds the draws to play the same every run: `call Random.InitState 7`.
CD_REFLECT(Random) {
    type.StaticOp("InitState", &Random::InitState);
}

}  // namespace cd
