# make run: build and start the program. make check: the developer's loop,
# the native build with its headless suite and the layering check, in
# seconds. make test: build and run every test, in a normal build and under
# AddressSanitizer and UBSan.
JOBS ?= $(shell nproc)
# The tools that the tests and the release drive (CMake and CPack, Java,
# the browsers, Wine) read file names by the locale's character set: with
# no locale set (LANG unset, as in a bare environment) a folder named
# beyond ASCII is lost to them. Tests and releases run in a UTF-8 one.
test dist: export LC_ALL := C.UTF-8

.PHONY: run check test build build-asan deps check-deps test-deps package soak screenshot clean windows windows-deps dist

run: build
	./build/kalvero

deps:
	@bash scripts/install-deps.sh

check-deps:
	@bash scripts/install-deps.sh --check

test-deps:
	@bash scripts/install-deps.sh --test

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

build-asan: test-deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKALVERO_SANITIZE=ON -DKALVERO_BENCH=OFF
	cmake --build build-asan -j $(JOBS)

check: check-deps build
	cd build && ctest --output-on-failure -j $(JOBS) -L '^(headless|layering)$$'

test: test-deps build build-asan windows
	@bash tests/tree_untouched.sh start build/tree-at-start
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	@mkdir -p build-fuzz
	@echo "session fuzzer, 30 s (log: build-fuzz/fuzz-ci.log)"
	@bash tests/fuzz/run.sh 30 >build-fuzz/fuzz-ci.log 2>&1 || { tail -n 60 build-fuzz/fuzz-ci.log; exit 1; }
	@grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' build-fuzz/fuzz-ci.log
	bash tests/package/run.sh build
	$(MAKE) test-wasm
	$(MAKE) test-web
	$(MAKE) soak-web KALVERO_SOAK_WEB_SECONDS=120
	bash tests/wine/run.sh build-win build
	$(MAKE) dist
	cd dist && sha256sum -c SHA256SUMS
	bash tests/release/compare_test.sh
	bash tests/tree_untouched.sh end build/tree-at-start
	JOBS=$(JOBS) bash tests/release/rebuild.sh
	@echo "make test: every suite passed (normal, sanitized, fuzzer, package, WebAssembly, browser in three engines and its soak, Windows under Wine, release, and the release made again byte for byte)"

# The headless suite built to WebAssembly and run by Node: the browser's
# build draws the same pixels.
.PHONY: build-wasm test-wasm
build-wasm test-wasm: export NODE_PATH := /usr/share/nodejs
build-wasm: test-deps
	emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-wasm -j $(JOBS)

test-wasm: build-wasm
	cd build-wasm && ctest --output-on-failure -j $(JOBS)

# The Debian package, build/kalvero_<version>_<arch>.deb.
package: build
	bash scripts/deb.sh build

# The Windows build, cross-compiled with mingw-w64 against SDL2 built from
# its source in third_party/: build-win/kalvero-<version>-win64.zip and the
# Windows Installer package build-win/kalvero-<version>-x64.msi.
windows-deps:
	@bash scripts/install-deps.sh --windows

windows: windows-deps
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DKALVERO_BENCH=OFF
	cmake --build build-win -j $(JOBS)

# Everything a release publishes, with SHA256SUMS, in dist/.
dist: build windows web
	bash scripts/dist.sh build build-win build-web

# The README's pictures, drawn by the program on the headless machine: the
# screen, and the ink picture it saves for printing.
screenshot: build
	./build/kalvero_screenshot build/kalvero.png build/kalvero-print.png
	convert build/kalvero.png -define png:compression-level=9 docs/kalvero.png
	cp build/kalvero-print.png docs/kalvero-print.png

# The full soak: a million random events against the sanitized program.
soak: build-asan
	KALVERO_SOAK_EVENTS=1000000 ./build-asan/tests/kalvero_tests --gtest_filter='Soak.*'

clean:
	rm -rf build build-asan build-wasm build-fuzz build-web build-win dist

# The browser build: build-web/kalvero.html, one file that runs from a disk.
include scripts/web.mk
