/*
 * Replaces libsodium's random source with a counter-driven sequence, so the same requests made in
 * the same order after a restart get the same bytes.
 */
#include "catalogue/FixedRandom.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_randomLock;
std::uint64_t g_randomState = 0;

// splitmix64: every output of a 64-bit counter mixed, plenty for names no one guesses at here.
std::uint64_t nextRandom()
{
    const std::lock_guard lock(g_randomLock);
    std::uint64_t z = (g_randomState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

const char* fixedName()
{
    return "catalogue";
}

std::uint32_t fixedRandom()
{
    return std::uint32_t(nextRandom() >> 32);
}

void fixedBuffer(void* const buffer, const size_t size)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t at = 0; at < size; at += sizeof(std::uint64_t)) {
        const std::uint64_t value = nextRandom();
        // The last copy is cut to what remains: 20 bytes take 8, 8 and 4.
        std::memcpy(bytes + at, &value, std::min(sizeof value, size - at));
    }
}

// The null entries are optional hooks; libsodium then derives bounded numbers from fixedRandom. It
// keeps a pointer to this table, which must therefore outlive every request.
randombytes_implementation g_fixedImplementation = {fixedName, fixedRandom, nullptr,
                                                    nullptr,   fixedBuffer, nullptr};

} // namespace

namespace catalogue {

void fixRandomBytes()
{
    randombytes_set_implementation(&g_fixedImplementation);
}

void restartRandomBytes()
{
    const std::lock_guard lock(g_randomLock);
    g_randomState = 0;
}

} // namespace catalogue
