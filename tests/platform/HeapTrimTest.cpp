// Memory freed on the heap goes back to the system once trimmed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/HeapTrim.h"

namespace manna {
namespace {

[[maybe_unused]] double ResidentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0;
}

// Under AddressSanitizer the C library's allocator is replaced, and nothing is trimmed.
#if defined(__SANITIZE_ADDRESS__)
#define MANNA_OWN_ALLOCATOR 1
#endif

TEST(HeapTrim, FreedHeapMemoryGoesBackToTheSystem) {
#if defined(MANNA_OWN_ALLOCATOR)
    GTEST_SKIP() << "the sanitizer's allocator";
#elif defined(__GLIBC__)
    // Blocks small enough to live on the heap, not in mappings of their own, written so
    // their pages are resident; one kept last, so the heap cannot simply shrink from its top.
    std::vector<char*> blocks;
    for (int i = 0; i < 2048; ++i) {
        char* block = static_cast<char*>(std::malloc(32 * 1024));
        ASSERT_NE(block, nullptr);
        std::memset(block, i & 0xFF, 32 * 1024);
        blocks.push_back(block);
    }
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
        std::free(blocks[i]);
    }
    double freed = ResidentMb();
    EXPECT_TRUE(HeapTrim::GiveBackFree());
    EXPECT_LT(ResidentMb(), freed - 32) << "of 64 MB freed, at least half is given back";
    std::free(blocks.back());
#else
    EXPECT_FALSE(HeapTrim::GiveBackFree());
#endif
}

TEST(HeapTrim, LargeBlocksGoBackAsSoonAsTheyAreFreed) {
#if defined(MANNA_OWN_ALLOCATOR)
    GTEST_SKIP() << "the sanitizer's allocator";
#elif defined(__GLIBC__)
    HeapTrim::MapBlocksFrom(256 * 1024);
    // Freed from the heap, a first large block would raise the C library's own threshold and
    // keep the next ones on the heap; mapped apart, none of them stays.
    for (int round = 0; round < 2; ++round) {
        double before = ResidentMb();
        std::vector<char*> blocks;
        for (int i = 0; i < 32; ++i) {
            char* block = static_cast<char*>(std::malloc(1024 * 1024));
            ASSERT_NE(block, nullptr);
            std::memset(block, 1, 1024 * 1024);
            blocks.push_back(block);
        }
        EXPECT_GT(ResidentMb(), before + 24);
        for (char* block : blocks) {
            std::free(block);
        }
        EXPECT_LT(ResidentMb(), before + 8) << "round " << round;
    }
#endif
}

}  // namespace
}  // namespace manna
