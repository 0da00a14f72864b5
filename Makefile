# The two set-up commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test clean install fuzz sanitize bench clang tidy

deps:
	@sh tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/demo && ../vgapal

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The build and every test again with clang (warnings are errors with either compiler).
clang: deps
	@cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVGAPAL_WERROR=ON >/dev/null
	@cmake --build build-clang -j $(JOBS)
	cd build-clang && ctest --output-on-failure -j $(JOBS)

# clang-tidy with the checks of .clang-tidy over the program and its tools; a finding fails.
tidy: deps
	@JOBS=$(JOBS) sh tools/clang_tidy.sh

clean:
	rm -rf $(BUILD)

# Installs the program, its data, the man page and the desktop entry under PREFIX.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Every fuzz target for FUZZ_SECONDS (default 60) in the clang build build-fuzz.
fuzz: deps
	@sh tools/fuzz.sh

# The whole test suite in an AddressSanitizer + UndefinedBehaviorSanitizer build.
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVGAPAL_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The benchmark suite in the release build build-bench: prints the table of results and writes
# build-bench/bench-results.md and docs/performance.md.
bench: deps
	@sh tools/bench.sh
