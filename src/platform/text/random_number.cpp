/*
 * Draws evenly from an engine that each thread seeds once, so threads share no generator state.
 */
#include "platform/text/random_number.h"

#include <random>
#include <utility>

namespace platform {

int RandomNumber(int low, int high) {
  if (low > high) std::swap(low, high);
  thread_local std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(low, high)(engine);
}

}  // namespace platform
