# `make run` and `make test` do all the set-up on a fresh Debian 12 machine.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# Folders of tests/ (platform, engine, ...) that asan-test and tsan-test build and run; all when empty.
FOLDERS    ?=

.PHONY: all deps configure build run test asan asan-test tsan tsan-test folder-test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/ferrovane

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests of FOLDERS only: their binaries built, their cases chosen by the folder's label.
empty :=
space := $(empty) $(empty)
folders := $(strip $(FOLDERS))
folder-test: configure
	cmake --build $(BUILD) -j $(JOBS) $(if $(folders),--target $(addprefix tests_,$(folders)))
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(if $(folders),-L '^($(subst $(space),|,$(folders)))$$')

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in their own build folder.
asan:
	$(MAKE) build BUILD=build-asan BUILD_TYPE=Debug CMAKE_ARGS=-DFERROVANE_ASAN=ON

asan-test:
	$(MAKE) folder-test BUILD=build-asan BUILD_TYPE=Debug CMAKE_ARGS=-DFERROVANE_ASAN=ON

# Under ThreadSanitizer, the tests of the folders whose work crosses threads (tests/support/tsan-qt.supp
# names the reports that come from inside Qt, which is built without it).
TSAN_FOLDERS ?= platform engine analysis crawl
tsan:
	$(MAKE) build BUILD=build-tsan CMAKE_ARGS=-DFERROVANE_TSAN=ON

tsan-test:
	$(MAKE) folder-test BUILD=build-tsan CMAKE_ARGS=-DFERROVANE_TSAN=ON FOLDERS="$(or $(folders),$(TSAN_FOLDERS))"

bench: build
	bash bench/run.sh $(BUILD)

clean:
	rm -rf build build-asan build-tsan
