# The two commands of the README, and a few more for developers.
#   make run    builds tester and starts it on the sample tests (in build/default/run, so the checkout stays clean)
#   make test   builds everything and runs every test: the normal build, the sanitizer build, a short fuzz run,
#               and the Windows programs under Wine (skipped where mingw-w64 or Wine is missing)
#   make windows  cross-builds the Windows programs and their zip in build/windows

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap build run test test-default test-asan test-windows windows fuzz bench install clean

all: build

bootstrap:
	@tools/bootstrap

build: bootstrap
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	rm -rf build/default/run
	mkdir -p build/default/run
	cp examples/*.tst build/default/run/
	cd build/default/run && ../src/shell/tester

test: bootstrap test-default fuzz test-asan test-windows

test-default:
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

windows: bootstrap
	@tools/test-windows --build-only

test-windows:
	@tools/test-windows

fuzz:
	@if [ -x tools/run-fuzz ]; then tools/run-fuzz $(FUZZ_SECONDS); else echo "no fuzz targets yet"; fi

bench: build
	@if [ -x bench/run ]; then bench/run; else echo "no benchmarks yet"; fi

install: build
	cmake --install build/default

clean:
	rm -rf build
