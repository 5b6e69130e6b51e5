# The two commands of the README, and a few more for developers.
#   make run    builds tester and starts it on the sample tests (in build/default/run, so the checkout stays clean)
#   make test   builds everything and runs every test: the normal build, clang-tidy, a short fuzz run, the
#               sanitizer build

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap build programs run test test-default test-asan fuzz tidy bench install clean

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

test: bootstrap test-default tidy fuzz test-asan

test-default:
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The programs alone, without GoogleTest or libvterm.
programs:
	cmake --preset programs
	cmake --build --preset programs -j $(JOBS)

fuzz:
	tools/run-fuzz $(FUZZ_SECONDS)

# clang-tidy's bug and performance checks over src/ (needs the ci build's compile commands).
tidy:
	tools/run-tidy

bench: build
	bench/run

install: build
	cmake --install build/default

clean:
	rm -rf build
