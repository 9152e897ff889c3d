# Huntdown: `make run` builds and plays, `make test` builds and runs every test.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR = $(if $(filter default,$(PRESET)),build,build-$(PRESET))

PACKAGES = cmake g++ make pkg-config clang libclang-rt-14-dev \
	libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev libglm-dev \
	libbullet-dev librecast-dev libsqlite3-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	xvfb xauth xdotool libgl1-mesa-dri
# The browser build: the compiler, tclsh for SQLite's one-file source, python3 for the scripts in
# web/; its tests run in Debian's Chromium.
WEB_PACKAGES = emscripten tcl python3 cmake g++ make libglm-dev libstb-dev
WEB_TEST_PACKAGES = chromium
# Where web/deps.py keeps the Debian sources and the libraries it builds from them.
WEB_DEPS ?= build-web/deps
WEB_PORT ?= 8642
# The scenarios `make test-web` runs: every scenario file, and the error cases the game itself runs.
WEB_SCENARIOS = $(wildcard tests/scenarios/*.scn) \
	$(addprefix tests/console/exitcodes/,unknown_scene.scn malformed.scn screenshot.scn)

.PHONY: all deps configure build run test test-fast soak bench format clean web web-deps serve-web test-web \
	bench-web

all: build

# $(call require,PACKAGES): as root installs the missing Debian packages, else names them and stops.
define require
	@missing=$$(for p in $(1); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q "install ok installed" || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" = 0 ]; then \
			echo "Installing Debian packages:" $$missing; \
			apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
		else \
			echo "Missing Debian packages. Run:"; \
			echo "  sudo apt-get install -y" $$missing; \
			exit 1; \
		fi; \
	fi
endef

deps:
	$(call require,$(PACKAGES))

configure: deps
	@cmake --preset $(PRESET) > /dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/huntdown $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# The edit-test loop: every test but the windowed playthrough, the fuzzers, the kill tests and the soak.
test-fast: build
	@ctest --test-dir $(BUILD_DIR) -L fast -j $(JOBS) --output-on-failure

soak: build
	./$(BUILD_DIR)/tests/soak/huntdown_soak --missions 1000

bench: build
	bench/run $(BUILD_DIR)

web-deps:
	$(call require,$(WEB_PACKAGES))
	@python3 web/deps.py $(WEB_DEPS) --jobs $(JOBS)

web: web-deps
	@cmake --preset web -DHUNTDOWN_WEB_DEPS=$(abspath $(WEB_DEPS))/current > /dev/null
	@cmake --build --preset web -j $(JOBS)

serve-web: web
	@echo "Huntdown at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web

test-web: web build
	$(call require,$(WEB_TEST_PACKAGES))
	@python3 web/test_web.py build-web $(BUILD_DIR)/app/huntdown $(WEB_SCENARIOS)

bench-web: web build
	$(call require,$(WEB_TEST_PACKAGES))
	@xvfb-run -a -s "-screen 0 1280x720x24" python3 bench/web_bench.py build-web $(BUILD_DIR)/app/huntdown

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-*
