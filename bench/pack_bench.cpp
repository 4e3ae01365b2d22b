// Decoding a scrambled level pack against copying the same bytes (budget: at least 0.8 of the
// speed of memcpy), at the size of the shipped pack and at 1 MB.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "game/content/EDTCommon.h"
#include "platform/Random.h"

namespace {

using manna::EDTCommon;
using manna::Random;

std::string Plain(size_t size) {
    std::string plain(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        plain[i] = static_cast<char>('a' + i % 26);
    }
    return plain;
}

void BM_MemcpyPack(benchmark::State& state) {
    std::string source = Plain(static_cast<size_t>(state.range(0)));
    std::string target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_DecodePack(benchmark::State& state) {
    std::string plain = Plain(static_cast<size_t>(state.range(0)));
    Random random;
    std::string scrambled =
        EDTCommon::EncryptionFile(EDTCommon::KEY, std::string_view(plain), 5, random);
    for (auto _ : state) {
        std::string decoded =
            EDTCommon::DecryptionFile(EDTCommon::KEY, std::string_view(scrambled));
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Decoding within the read buffer, as reading a pack file does: each round decodes the
// previous round's output again (the bytes do not matter, only how fast they go).
void BM_DecodePackInPlace(benchmark::State& state) {
    std::string plain = Plain(static_cast<size_t>(state.range(0)));
    Random random;
    std::string buffer =
        EDTCommon::EncryptionFile(EDTCommon::KEY, std::string_view(plain), 5, random);
    for (auto _ : state) {
        buffer = EDTCommon::DecryptionFile(EDTCommon::KEY, std::move(buffer));
        buffer.push_back('\x05');  // a seed again, within the capacity already there
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// 80 KB is about the size of the shipped English pack.
BENCHMARK(BM_MemcpyPack)->Arg(80 * 1024)->Arg(1 << 20);
BENCHMARK(BM_DecodePack)->Arg(80 * 1024)->Arg(1 << 20);
BENCHMARK(BM_DecodePackInPlace)->Arg(80 * 1024)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
