# make run    builds the program and starts it in run/, beside the nodelist
# make test   builds everything with the sanitizers and runs every test
# make bench  builds and runs the benchmarks

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_PACKAGES := cmake make g++
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libvterm-dev tmux
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev libncurses-dev

.PHONY: all run test bench build clean

all: build

build:
	@tools/ensure-packages $(BUILD_PACKAGES)
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZYT_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS) --target zyt

run: build
	@mkdir -p run
	@[ -f run/ZYT.004 ] || cp ZYT.004 run/ZYT.004
	@cd run && ../build/zyt

test:
	@tools/ensure-packages $(TEST_PACKAGES)
	@cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZYT_SANITIZE=ON >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cd build-test && ctest --output-on-failure -j $(JOBS)

bench:
	@tools/ensure-packages $(BENCH_PACKAGES)
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZYT_TESTS=OFF -DZYT_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@build-bench/bench/zyt_bench

clean:
	rm -rf build build-test build-bench
