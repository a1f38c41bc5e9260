# The commands a newcomer needs. Each target installs what is missing first.
JOBS ?= $(shell nproc)
PRESET ?= release

.PHONY: deps build run test asan bench fuzz format tidy clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	build/$(PRESET)/bin/refract $(ARGS)

test: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: PRESET = release
bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# Reformats every tracked C++ file in the house style (.clang-format).
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The checks of .clang-tidy over the game and engine sources, against the debug build's commands.
tidy: PRESET = debug
tidy: build
	git ls-files 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp' | xargs clang-tidy -p build/debug --quiet

clean:
	rm -rf build
