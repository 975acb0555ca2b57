# Glymora: `make` builds, `make run` opens the editor, `make test` runs every test.
BUILD_DIR ?= build
DOS_DIR ?= build-dos
SAN_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX ?= /usr/local

.PHONY: all build deps run test test-desktop test-sanitize fuzz dos dos-run dos-bench dos-package bench \
	install uninstall package screenshots clean

all: build

deps:
	@./scripts/install-deps.sh test dos

$(BUILD_DIR)/CMakeCache.txt:
	@./scripts/install-deps.sh
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the editor needs, packages and build alike.
run: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target glymora
	./$(BUILD_DIR)/glymora

# The README's pictures, docs/screenshots/NAME.png, from the headless screen
# dumps of the key scripts NAME.keys beside them, at 4:3 as the window shows
# them; a test checks that they are what the editor draws now.
screenshots: build
	./scripts/screenshots.sh $(BUILD_DIR) docs/screenshots

# PREFIX=... and DESTDIR=... as usual; make uninstall removes what the last
# make install from this build wrote (kept apart from CMake's own manifest,
# which make package and the package test write too).
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	sed 's|^|$(DESTDIR)|' $(BUILD_DIR)/install_manifest.txt > $(BUILD_DIR)/installed_files.txt

uninstall:
	cmake --build $(BUILD_DIR) --target uninstall

# $(BUILD_DIR)/glymora_<version>_<arch>.deb
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Configured again: a build that make run began before the test packages
# were there finds them now.
test: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@$(MAKE) --no-print-directory build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The same tests as in a desktop terminal: DISPLAY on a live (private) X
# server and WAYLAND_DISPLAY set; no test may open a window on them.
test-desktop: deps
	@$(MAKE) --no-print-directory build
	BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) ./scripts/test-in-desktop-session.sh

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DGLYM_SANITIZE=ON -DGLYM_BENCHMARKS=OFF -DGLYM_DOS_TESTS=OFF
	cmake --build $(SAN_DIR) -j $(JOBS)
	cd $(SAN_DIR) && ASAN_OPTIONS=detect_leaks=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The DOS programs: $(DOS_DIR)/GLYMORA.COM and $(DOS_DIR)/GLYMLOAD.COM.
dos:
	@./scripts/install-deps.sh dos
	cmake -S . -B $(DOS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/dos-i386.cmake -DGLYM_DOS=ON \
		-DCMAKE_BUILD_TYPE=Release
	cmake --build $(DOS_DIR) -j $(JOBS)

# $(DOS_DIR)/GLYMORA.ZIP: the DOS programs as a FreeDOS-style package, with
# their sources; PRIMARY_SITE=URL names where it is published.
dos-package: dos
	PRIMARY_SITE="$(PRIMARY_SITE)" ./scripts/dos-package.sh $(DOS_DIR) $(DOS_DIR)/GLYMORA.ZIP

# GLYMORA.COM in DOSBox, with $(DOS_DIR) mounted as C:, the screen at 4:3.
dos-run: dos
	dosbox -conf scripts/dosbox-run.conf -c "mount c $(CURDIR)/$(DOS_DIR)" -c "c:" -c "GLYMORA"

# The DOS redraws beside their limit (DOSREF.COM, the same pixels written
# straight) and the history full against empty, in DOSBox at fixed cycles.
DOS_BENCH_CYCLES ?= 3000
dos-bench: dos
	./scripts/dos-bench.sh $(DOS_DIR) $(DOS_BENCH_CYCLES)

# The libFuzzer harnesses (clang, AddressSanitizer, UBSan), each run for
# FUZZ_SECONDS seconds; any finding fails.
fuzz:
	@./scripts/install-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DGLYM_FUZZ=ON -DGLYM_TESTS=OFF -DGLYM_BENCHMARKS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	FUZZ_BUILD_DIR=$(FUZZ_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/run-fuzzers.sh

# Speed of the drawing users wait for (Google Benchmark), each piece of work
# beside its straight-to-memory limit; the window's on a private X server
# when there is no display.
BENCH_FLAGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bench: build
	./$(BUILD_DIR)/panel_bench $(BENCH_FLAGS)
	./$(BUILD_DIR)/history_bench $(BENCH_FLAGS)
	./$(BUILD_DIR)/process_bench $(BENCH_FLAGS)
	@for b in window_bench key_frame_bench; do \
	if [ -n "$$DISPLAY" ]; then ./$(BUILD_DIR)/$$b $(BENCH_FLAGS) || exit 1; \
	else xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD_DIR)/$$b $(BENCH_FLAGS) || exit 1; fi; done

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(FUZZ_DIR) $(DOS_DIR)
