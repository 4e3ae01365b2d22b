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
