// Cost of the player store: a set kept in memory, a set committed with Flush (budget: at most
// 1 ms at the median), and a read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/SqliteKeyValueStore.h"
#include "platform/SystemClock.h"

namespace {

using manna::SqliteKeyValueStore;

// A store in a fresh temp directory, with a few hundred keys like a played-in save.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "manna-bench-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) {
            dir_ = pattern;
        }
        store_ = SqliteKeyValueStore::Open(dir_ / "store.db", clock_);
        for (int i = 0; i < 500; ++i) {
            keys_.push_back("Level_" + std::to_string(i) + "_Stars");
            store_->SetInt(keys_.back(), i % 4);
        }
        store_->SetString("LastPlayDate", "2026-01-01 00:00:00");
        store_->Flush();
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    SqliteKeyValueStore& Store() { return *store_; }
    const std::string& Key(size_t i) const { return keys_[i % keys_.size()]; }

private:
    std::filesystem::path dir_;
    manna::SystemClock clock_;
    std::unique_ptr<SqliteKeyValueStore> store_;
    std::vector<std::string> keys_;
};

void BM_StoreSetUnflushed(benchmark::State& state) {
    BenchStore bench;
    size_t i = 0;
    for (auto _ : state) {
        bench.Store().SetInt(bench.Key(i), static_cast<int>(i));
        ++i;
    }
}
BENCHMARK(BM_StoreSetUnflushed);

void BM_StoreSetFlushed(benchmark::State& state) {
    BenchStore bench;
    size_t i = 0;
    for (auto _ : state) {
        bench.Store().SetInt(bench.Key(i), static_cast<int>(i));
        bench.Store().Flush();
        ++i;
    }
}
BENCHMARK(BM_StoreSetFlushed)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreGet(benchmark::State& state) {
    BenchStore bench;
    size_t i = 0;
    int sum = 0;
    for (auto _ : state) {
        sum += bench.Store().GetInt(bench.Key(i));
        ++i;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StoreGet);

}  // namespace

BENCHMARK_MAIN();
