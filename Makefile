# SPDX-License-Identifier: GPL-3.0-or-later
# Wyrmhold: `make run` builds and starts the program, `make test` runs every test headless.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build run test bench screenshots package fuzz memcheck format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	$(BUILD_DIR)/wyrmhold

test: build
	@scripts/check-layers
	QT_QPA_PLATFORM=offscreen ctest --preset $(PRESET) --output-on-failure

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@scripts/run-benchmarks build/release

package:
	@$(MAKE) --no-print-directory build PRESET=release
	cd build/release && cpack -G DEB
	@ls build/release/*.deb

# Runs each fuzz target for FUZZ_SECONDS (default 60).
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/fuzz $(FUZZ_SECONDS)

memcheck: build
	@scripts/memcheck $(BUILD_DIR)

screenshots: build
	@scripts/screenshots $(BUILD_DIR)

format:
	@scripts/check-format --fix

clean:
	rm -rf build
