/*
 * Checks that a live 32 MiB block shows in MemoryInUse, and that ReclaimMemory reports zero rather
 * than a negative amount when there is nothing left to hand back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/system.h"

namespace {

TEST(MemoryFigures, CountLiveBlocksAndNeverGoNegative) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps its own books";
#else
    const long long before = platform::MemoryInUse();
    auto block = std::make_unique<char[]>(32 << 20);
    block[0] = 1;
    EXPECT_GE(platform::MemoryInUse() - before, 32LL << 20);
    block.reset();
    EXPECT_GE(platform::ReclaimMemory(), 0);
    EXPECT_GE(platform::ReclaimMemory(), 0) << "nothing left to hand back is 0, not less";
#endif
}

}  // namespace
