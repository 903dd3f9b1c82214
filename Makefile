# Two entry points: `make play` builds and starts the game, `make test` builds
# and passes the tests. Both install what they need first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup play release test bench clean

setup:
	@./scripts/setup.sh

release: setup
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKAVRONA_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS) --target kavrona

play: release
	./build/release/kavrona $(ARGS)

test: setup
	@cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DKAVRONA_SANITIZE=ON -DKAVRONA_BENCH=OFF >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKAVRONA_TESTS=OFF -DKAVRONA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target kavrona_bench kavrona
	./build/bench/bench/kavrona_bench $(ARGS)

clean:
	rm -rf build
