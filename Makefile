# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test bench asan clean install package

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS); fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# `make run` starts the program on a simulated unit, so a bench without hardware works at once;
# `make run RUN_FLAGS=` (or build/bin/veltramox) is the real bench on the configured port.
RUN_FLAGS ?= --simulate

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "No display found: starting under xvfb-run"; xvfb-run -a $(BUILD)/bin/veltramox $(RUN_FLAGS) $(ARGS); \
	else $(BUILD)/bin/veltramox $(RUN_FLAGS) $(ARGS); fi

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# `make install PREFIX=/opt/veltramox` (default /usr/local; DESTDIR=... stages it elsewhere).
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# `make package`: the Debian package, $(BUILD)/veltramox_<version>_<arch>.deb.
package: build
	@cd $(BUILD) && cpack -G DEB && ls "$$PWD"/veltramox_*.deb

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b || { echo "== $$b failed"; exit 1; }; done

# Tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of their own. Leak
# reports are off: the font and display libraries under Qt keep caches until exit.
asan:
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DQX4_SANITIZE=ON"

clean:
	rm -rf $(BUILD) build-asan
