// The storm's random numbers. Every step draws from a generator of its own,
// seeded from the run's seed and the step's number, so a step does the same
// whatever steps ran before it, and any subset of steps can be replayed.
#pragma once

#include <climits>
#include <cstdint>

class Random {
public:
    Random(uint64_t seed, uint64_t stream) : state_(Mix(seed ^ Mix(stream + 0x632BE59BD9B4E019ull))) {}

    uint32_t Next()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        return uint32_t(Mix(state_) >> 32);
    }
    // 0 <= result < count (0 when count is 0).
    int Below(int count) { return count <= 0 ? 0 : int(Next() % uint32_t(count)); }
    // low <= result <= high.
    int Between(int low, int high)
    {
        uint64_t span = uint64_t(int64_t(high) - low) + 1;
        return int(int64_t(low) + int64_t(((uint64_t(Next()) << 32) | Next()) % span));
    }
    bool Percent(int percent) { return Below(100) < percent; }
    template <typename T, int N>
    T Pick(const T (&items)[N]) { return items[Below(N)]; }
    // Any int, mostly near the edges that break arithmetic.
    int Edgy()
    {
        static const int edges[] = {0, 1, -1, 2, 1023, 1024, 32000, 32001, 65535, 65536, INT_MAX, INT_MAX - 1,
                                    INT_MIN, INT_MIN + 1};
        switch (Below(4)) {
        case 0: return Pick(edges);
        case 1: return Between(-100, 100);
        case 2: return Between(-100000, 100000);
        }
        return int(Next());
    }

private:
    static uint64_t Mix(uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};
