# make run    builds the program and starts it in run/, beside the nodelist
# make test   builds everything with the sanitizers and runs every test
# make bench  builds and runs the benchmarks (ZYT_PACING_WAITS=100 for a shorter run)
# make fuzz   runs every fuzzer for FUZZ_SECONDS each (new faults land in tests/fuzz/regressions/)
# make screenshots  pictures of the main screens and of each picture source in xterm with a VGA
#                   font, into docs/pictures/
# make builds  every other configuration, warning-free: GCC Release and clang (tests, bench, fuzz)
# make lint    who includes whom in src/, clang-tidy (.clang-tidy) on every source, the format
# make format  clang-format (.clang-format) on every C++ file; make format-check only looks
# make web    the program on a web page at http://127.0.0.1:PORT/ (WEB_PORT=N for a fixed port)
# make install      builds the program and installs it under PREFIX (/usr/local), within DESTDIR
# make deb          builds the Debian package zyt_VERSION_ARCH.deb here
# make deb-check    builds the package, runs lintian on it, and runs its program unpacked

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# No "Entering directory" lines from the builds below.
MAKEFLAGS += --no-print-directory
BUILD_PACKAGES := cmake make g++ libasound2-dev libtelnet-dev pkg-config
# The web page: websockify and systemd-socket-activate serve it, the screen font is
# fonts-pc's; its tests drive Debian's Chromium (npm comes with Node.js or as Debian's npm).
WEB_PACKAGES := python3 websockify systemd fonts-pc nodejs
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libvterm-dev pkg-config tmux python3 inetutils-telnet socat \
  openssh-server openssh-client putty xvfb xdotool imagemagick $(WEB_PACKAGES) chromium \
  groff-base mandoc man-db
DEB_PACKAGES := $(BUILD_PACKAGES) dpkg-dev file
DEB_CHECK_PACKAGES := $(DEB_PACKAGES) lintian tmux python3
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev libncurses-dev libvterm-dev pkg-config ncurses-base systemd
SCREENSHOT_PACKAGES := python3 tmux xvfb xterm xdotool imagemagick fonts-pc

.PHONY: all run test bench fuzz screenshots web build builds install deb deb-check clean lint format \
        format-check

all: build

# Quiet: a line when the program is built from scratch, the compiler's words
# only when the build fails (all of it is in build/build.log).
build:
	@tools/ensure-packages $(BUILD_PACKAGES)
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZYT_TESTS=OFF >/dev/null
	@[ -f build/zyt ] || echo "Building the program (a minute or so) ..."
	@cmake --build build -j $(JOBS) --target zyt >build/build.log 2>&1 || \
	  { grep -v '^\[ *[0-9]*%\]' build/build.log >&2; exit 1; }

run: build
	@mkdir -p run
	@[ -f run/ZYT.004 ] || cp ZYT.004 run/ZYT.004
	@cd run && ../build/zyt

test: web/node_modules/.package-lock.json
	@tools/ensure-packages $(TEST_PACKAGES)
	@cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZYT_SANITIZE=ON >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cd build-test && ctest --output-on-failure -j $(JOBS)

bench:
	@tools/ensure-packages $(BENCH_PACKAGES)
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZYT_TESTS=OFF -DZYT_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@build-bench/bench/zyt_measure
	@build-bench/bench/zyt_bench

FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := cmake make clang libclang-rt-14-dev libtelnet-dev pkg-config

fuzz:
	@tools/ensure-packages $(FUZZ_PACKAGES)
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZYT_FUZZ=ON -DZYT_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target zyt_fuzz
	@tools/run-fuzzers build-fuzz/fuzz/zyt_fuzz $(FUZZ_SECONDS)

builds:
	@tools/ensure-packages $(TEST_PACKAGES) $(BENCH_PACKAGES) $(FUZZ_PACKAGES)
	@cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DZYT_BENCH=ON >/dev/null
	@cmake --build build-release -j $(JOBS)
	@cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DZYT_BENCH=ON >/dev/null
	@cmake --build build-clang -j $(JOBS)
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZYT_FUZZ=ON -DZYT_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target zyt_fuzz

LINT_PACKAGES := $(TEST_PACKAGES) $(BENCH_PACKAGES) clang clang-tidy clang-format

lint:
	@tools/ensure-packages $(LINT_PACKAGES)
	@tools/check-layers src
	@cmake -S . -B build-lint -DCMAKE_CXX_COMPILER=clang++ -DZYT_BENCH=ON >/dev/null
	@run-clang-tidy -quiet -p build-lint -j $(JOBS) '$(CURDIR)/(src|tests|bench|fuzz|tools)/' \
	  >build-lint/tidy.log 2>&1 || \
	  { grep -Ev '^clang-tidy|warnings generated' build-lint/tidy.log >&2; exit 1; }
	@$(MAKE) format-check

format:
	@tools/ensure-packages clang-format
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@tools/ensure-packages clang-format
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	@tools/check-columns

screenshots: build web/node_modules/.package-lock.json
	@tools/ensure-packages $(SCREENSHOT_PACKAGES) $(WEB_PACKAGES) chromium
	@tools/screenshots build/zyt build/zytart docs/pictures
	@node tests/web/browser_test.js build/zyt docs/pictures/web-page.png >/dev/null

WEB_PORT ?= 0

web: build web/node_modules/.package-lock.json
	@tools/ensure-packages $(WEB_PACKAGES)
	@web/serve --program build/zyt --state run-web --port $(WEB_PORT)

# The page's packages, exactly as the lockfile has them.
web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	@tools/ensure-packages $(WEB_PACKAGES)
	@command -v npm >/dev/null || tools/ensure-packages npm
	@cd web && npm ci --no-progress

PREFIX ?= /usr/local

install: build
	@cmake --build build --target zyt_documents
	@DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# Built with Debian's hardening flags, for /usr.
deb:
	@tools/ensure-packages $(DEB_PACKAGES)
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	  CXXFLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DZYT_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@echo "Building the package's program ..."
	@cmake --build build-deb -j $(JOBS) >build-deb/build.log 2>&1 || \
	  { grep -v '^\[ *[0-9]*%\]' build-deb/build.log >&2; exit 1; }
	@rm -f build-deb/zyt_*.deb
	@cd build-deb && { cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }; }
	@cp build-deb/zyt_*.deb .
	@ls zyt_*.deb

deb-check: deb
	@tools/ensure-packages $(DEB_CHECK_PACKAGES)
	@packaging/deb-check build-deb/zyt_*.deb

clean:
	rm -rf build build-test build-bench build-fuzz build-release build-clang build-lint web/node_modules build-deb
