# make test: install missing packages, build with AddressSanitizer and
#            UndefinedBehaviorSanitizer, run every test.
#            With clang++ installed it also builds the fuzz targets (build/fuzz)
#            and runs each for a bounded number of inputs.
# make demo: install missing packages, build Release, run the main job into out/.
# make fuzz: build the fuzz targets and run each for FUZZ_SECONDS on FUZZ_JOBS
#            processes (FUZZ_TARGETS: some of them only); what they find goes to
#            build/fuzz/tests/fuzz/found-*.

JOBS ?= $(shell nproc)
ASAN_DIR := build/asan
REL_DIR  := build/release
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 4
FUZZ_TARGETS ?=

.PHONY: test demo fuzz deps build-asan build-release build-fuzz clean

deps:
	./scripts/install-deps

build-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHAPEHOST_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)

build-release: deps
	cmake -S . -B $(REL_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(REL_DIR) -j $(JOBS)

# Whether clang++ links a libFuzzer target; asked when a recipe runs, since
# `deps` may just have installed it.
HAVE_LIBFUZZER = printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' | \
  clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1

build-fuzz: deps
	@if $(HAVE_LIBFUZZER); then \
	  cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DSHAPEHOST_FUZZ=ON && \
	  cmake --build $(FUZZ_DIR) -j $(JOBS); \
	else \
	  echo "build-fuzz: no clang++ with libFuzzer: the fuzz targets are skipped"; \
	fi

test: build-asan build-fuzz
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)
	@if $(HAVE_LIBFUZZER); then \
	  cd $(FUZZ_DIR) && ctest --output-on-failure -j $(JOBS); \
	else \
	  echo "test: no clang++ with libFuzzer: the fuzz targets are skipped"; \
	fi

fuzz: build-fuzz
	./scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

demo: build-release
	./scripts/demo $(REL_DIR)

clean:
	rm -rf build out
