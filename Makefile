# The two commands: `make run` starts the game, `make test` runs every test.
# Both install what is missing from Debian's packages, then configure and build.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build setup bench
run: build
	$(BUILD)/brindova $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/brindova_bench

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

setup:
	tools/setup
