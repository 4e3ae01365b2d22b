/*
 * Checks a declared list of sounds against the catalog, and renders the catalog to WAV files on
 * several threads. In WriteAll an atomic counter hands out the entries, and each worker builds a
 * sound and passes it to WavWriter. One mutex guards the error text and the progress calls, and a
 * shared flag tells the other workers to stop after a failure.
 */
#include "SoundGenerator.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "SoundCatalog.h"
#include "WavWriter.h"

namespace manna {

std::string SoundGenerator::CompareWithCatalog(const std::vector<std::string>& declared) {
    std::set<std::string> known;
    for (const SoundCatalog::Entry& entry : SoundCatalog::All()) {
        known.insert(entry.path);
    }
    // A set drops repeated names and sorts them, so duplicates in `declared` go unnoticed and the
    // report comes out in path order.
    const std::set<std::string> wanted(declared.begin(), declared.end());
    std::string problems;
    for (const std::string& path : wanted) {
        if (!known.contains(path)) {
            problems += "declared but not generated: " + path + "\n";
        }
    }
    for (const std::string& path : known) {
        if (!wanted.contains(path)) {
            problems += "generated but not declared: " + path + "\n";
        }
    }
    return problems;
}

bool SoundGenerator::WriteAll(const std::filesystem::path& dir, std::string& error,
                              void (*progress)(const std::string& path)) {
    const auto& entries = SoundCatalog::All();
    // Each sound is rendered on its own and depends on nothing shared, so they are spread
    // over a few threads. The catalog lists the long music last; taking the entries from the
    // back starts the slow ones first.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    auto work = [&] {
        for (;;) {
            // Each thread gets a different number. With 40 entries, 0 picks entry 39 and 39 picks
            // entry 0; the size test below keeps that subtraction from wrapping.
            const std::size_t taken = next.fetch_add(1);
            if (taken >= entries.size() || failed.load()) {
                return;
            }
            const SoundCatalog::Entry& entry = entries[entries.size() - 1 - taken];
            const SampleBuffer sound = entry.make();
            std::string writeError;
            const bool ok = WavWriter::Write(dir / entry.path, sound, writeError);
            std::lock_guard lock(mutex);
            if (!ok) {
                // Only the first failure sets `error`; a worker that fails later leaves the text
                // alone.
                if (!failed.exchange(true)) {
                    error = writeError;
                }
                return;
            }
            if (progress) {
                progress(entry.path);
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return !failed.load();
}

}  // namespace manna
