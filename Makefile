# make test: install missing packages, build with AddressSanitizer and
#            UndefinedBehaviorSanitizer, run every test.
# make demo: install missing packages, build Release, run the main job into out/.

JOBS ?= $(shell nproc)
ASAN_DIR := build/asan
REL_DIR  := build/release

.PHONY: test demo deps build-asan build-release clean

deps:
	./scripts/install-deps

build-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHAPEHOST_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)

build-release: deps
	cmake -S . -B $(REL_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(REL_DIR) -j $(JOBS)

test: build-asan
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

demo: build-release
	./scripts/demo $(REL_DIR)

clean:
	rm -rf build out
