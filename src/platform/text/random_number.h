#pragma once
// Random whole numbers for choices that need no secrecy (a skin picture, demo data).

namespace platform {

// A random whole number from `low` to `high`, both included (the bounds may come in
// either order).
int RandomNumber(int low, int high);

}  // namespace platform
