#pragma once
// The one random source of the program: a seedable generator giving reals in [0, 1).
// The same seed gives the same sequence on every run and platform.
#include <cstdint>

namespace host {

double random();
void seedRandom(std::uint64_t seed);
// A seed taken from the clock and the system's entropy, for a real run.
std::uint64_t freshSeed();

}  // namespace host
