# Huntdown: `make run` builds and plays, `make test` builds and runs every test.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR = $(if $(filter default,$(PRESET)),build,build-$(PRESET))

PACKAGES = cmake g++ make pkg-config clang libclang-rt-14-dev \
	libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev libglm-dev \
	libbullet-dev librecast-dev libsqlite3-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	xvfb xauth libgl1-mesa-dri

.PHONY: all deps configure build run test test-fast soak bench format clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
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

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-*
