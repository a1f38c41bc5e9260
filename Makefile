# The commands a newcomer needs. Each target installs what is missing first.
# Jobs: one per core, capped by available memory (scripts/jobs); `make JOBS=4 ...` overrides.
JOBS ?= $(shell scripts/jobs)
PRESET ?= release

.PHONY: deps build run test asan bench fuzz fuzz-run package format tidy web web-test clean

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

# A .deb of the release build: build/release/refract_<version>_<arch>.deb
package: PRESET = release
package: build
	cmake --build --preset release --target package

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# Runs every fuzz target for SECONDS seconds each, from its seed corpus in fuzz/corpus/<Name>.
# Inputs that reach new code are kept in build/fuzz/found/<Name>, crashes in build/fuzz/crashes;
# a crash stops the run. JSON readers get fuzz/json.dict, the script parser fuzz/script.dict.
SECONDS ?= 60
fuzz-run: fuzz
	@mkdir -p build/fuzz/found build/fuzz/crashes
	@for f in build/fuzz/fuzz/fuzz_*; do \
	  n=$${f##*/fuzz_}; mkdir -p build/fuzz/found/$$n; \
	  case $$n in Script) dict=fuzz/script.dict;; SettingReader) dict=;; *) dict=fuzz/json.dict;; esac; \
	  echo "== $$n"; \
	  $$f build/fuzz/found/$$n fuzz/corpus/$$n -max_total_time=$(SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=build/fuzz/crashes/$$n- $${dict:+-dict=$$dict} -print_final_stats=1 || exit 1; \
	done

# Reformats every tracked C++ file in the house style (.clang-format).
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The checks of .clang-tidy over the game and engine sources, against the debug build's commands.
tidy: PRESET = debug
tidy: build
	git ls-files 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp' | xargs clang-tidy -p build/debug --quiet

# The game for browsers in build/web/ (scripts/build-web-deps makes its libraries once).
web:
	@scripts/build-web-deps
	NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

# The web build played in headless Chromium at phone sizes.
web-test: web
	tests/web/run

clean:
	rm -rf build
