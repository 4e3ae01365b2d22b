# The two commands of the README: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: run test deps build-release build-test bench format clean

deps:
	@bash scripts/deps.sh

build-release: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DMANNA_TESTS=OFF -DMANNA_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

build-test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMANNA_TESTS=ON -DMANNA_BENCH=OFF >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

run: build-release
	@bash scripts/run.sh $(RELEASE_DIR)/manna

test: build-test
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build-release
	@bash scripts/bench.sh $(RELEASE_DIR)/bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
