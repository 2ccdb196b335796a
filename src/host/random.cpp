/*
 * Keeps one generator for the whole program, which random() advances and seedRandom() restarts. It
 * is built on first use from a fixed seed, so the sequence repeats from run to run unless another
 * seed is set.
 */
#include "host/random.h"

#include <chrono>
#include <random>

namespace host {

namespace {
// xoshiro256** seeded through splitmix64: fast, and the same on every platform.
struct Xoshiro {
  std::uint64_t s[4];
  static std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  void seed(std::uint64_t v) {
    // Spreads one seed over four words; the generator would stay stuck at an all-zero state, which
    // this cannot produce even from seed 0.
    for (auto& w : s) w = splitmix(v);
  }
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t next() {
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};

Xoshiro& gen() {
  static Xoshiro g = [] {
    Xoshiro x{};
    x.seed(0x636f7276696c616eull);
    return x;
  }();
  return g;
}
}  // namespace

// Uses the top 53 bits, which a double holds exactly, so the result never rounds up to 1.
double random() {
  // 53 random bits -> [0, 1)
  return static_cast<double>(gen().next() >> 11) * 0x1.0p-53;
}

void seedRandom(std::uint64_t seed) { gen().seed(seed); }

std::uint64_t freshSeed() {
  std::random_device rd;
  std::uint64_t v = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  return v ^ static_cast<std::uint64_t>(
                 std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace host
