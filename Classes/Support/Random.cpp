#include "Classes/Support/Random.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

void RandomInit()
{
    srand48(static_cast<long>(std::time(nullptr)));
}

void RandomSeed(long seed)
{
    srand48(seed);
}

int RandomInt(int min, int max)
{
    if (max < min)
        max = min;
    // In 64 bits, so that the widest range does not overflow.
    const int64_t span = static_cast<int64_t>(max) - min + 1;
    return static_cast<int>(min + lrand48() % span);
}
