# The two commands of the README: `make run` plays the game, `make test` runs every test.
# Both use one build tree (RelWithDebInfo: optimised, with debug information) that builds the
# game, the tools, the tests and the benchmarks once.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR := build/test

.PHONY: run test deps build bench package format clean

deps:
	@bash scripts/deps.sh

build: deps
	@bash scripts/build.sh $(BUILD_DIR) $(JOBS) -DMANNA_TESTS=ON -DMANNA_BENCH=ON

run: build
	@bash scripts/run.sh $(BUILD_DIR)/manna

test: build
	@$(MAKE) --no-print-directory fuzz-smoke-if-clang
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/bench.sh $(BUILD_DIR)/bench

# The Debian package, build/test/manna_<version>_<arch>.deb.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build

# Every test and scenario built with AddressSanitizer and UndefinedBehaviorSanitizer in its
# own tree; the first fault stops the test that meets it.
ASAN_DIR := build/asan
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: check-asan fuzz-smoke fuzz-smoke-if-clang

check-asan: deps
	@bash scripts/build.sh $(ASAN_DIR) $(JOBS) -DMANNA_TESTS=ON -DMANNA_BENCH=OFF -DMANNA_SANITIZE=ON
	@cd $(ASAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# libFuzzer targets of fuzz/ built with clang in their own tree, each run for a few seconds.
# Warnings are errors in the GCC builds; clang's own extra ones do not stop this one.
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 5

fuzz-smoke: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DMANNA_TESTS=OFF -DMANNA_BENCH=OFF -DMANNA_FUZZ=ON -DMANNA_WERROR=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target manna_fuzzers
	@bash fuzz/smoke.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

# Run by `make test` before the tests: fuzz-smoke where clang is installed.
fuzz-smoke-if-clang:
	@if command -v clang++ >/dev/null 2>&1; then $(MAKE) --no-print-directory fuzz-smoke; \
	else echo "fuzz-smoke: skipped, clang++ is not installed"; fi
