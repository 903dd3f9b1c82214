# Two entry points: `make play` builds and starts the game, `make test` builds
# and passes the tests. Both install what they need first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup play release test bench server-load board-load fleet-load fuzz clean

setup:
	@./scripts/setup.sh

release: setup
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKAVRONA_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS) --target kavrona kavrona-server

# The game online against a kavrona-server of its own on a loopback port, its
# data in the player's data folder; the server stops when the game exits.
play: release
	@./scripts/play-online.sh build/release $(ARGS)

test: setup
	@cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DKAVRONA_SANITIZE=ON -DKAVRONA_BENCH=OFF >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKAVRONA_TESTS=OFF -DKAVRONA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target kavrona_bench kavrona
	./build/bench/bench/kavrona_bench $(ARGS)

# kavrona-server under load on loopback ("GetPlayers", 10 000 profiles, 1 and
# 8 client threads); exit status 1 when a goal is missed.
server-load: setup
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKAVRONA_TESTS=OFF -DKAVRONA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target kavrona_server_load kavrona-server
	./build/bench/bench/kavrona_server_load $(ARGS)

# kavrona-server's boards under load on loopback (10 000 accounts, 1 000 000
# scores, 8 client threads: ranks, top lists, posted scores); exit status 1
# when a goal is missed.
board-load: setup
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKAVRONA_TESTS=OFF -DKAVRONA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target kavrona_board_load kavrona-server
	./build/bench/bench/kavrona_board_load $(ARGS)

# Simulated players (200) against two kavrona-server instances on PostgreSQL
# with a read replica, 60 s; ARGS='--fault', '--matrix', '--memory-minutes 10',
# '--store sqlite --instances 1'. Exit status 1 when a check fails.
fleet-load: setup
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKAVRONA_TESTS=OFF -DKAVRONA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target kavrona_fleet_load kavrona-server
	./build/bench/bench/kavrona_fleet_load $(ARGS)

# The fuzz targets (clang's libFuzzer), each run for FUZZ_SECONDS from its
# corpus under fuzz/corpus (new inputs go to build/fuzz/corpus, crashes to
# build/fuzz/found); `make fuzz FUZZ_SECONDS=3600` for an hour each. Not part
# of `make test`.
FUZZ_SECONDS ?= 20
FUZZ_TARGETS = csv_fuzz tzif_fuzz catalogue_fuzz effects_fuzz json_fuzz
fuzz:
	@FUZZ=1 ./scripts/setup.sh
	@cmake -S . -B build/fuzz -DKAVRONA_FUZZ=ON -DKAVRONA_TESTS=OFF -DKAVRONA_BENCH=OFF \
		-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	@for t in $(FUZZ_TARGETS); do \
		corpus=fuzz/corpus/$${t%_fuzz}; mkdir -p build/fuzz/found/$$t build/fuzz/corpus/$$t; \
		echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
		build/fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=build/fuzz/found/$$t/ build/fuzz/corpus/$$t $$( [ -d $$corpus ] && echo $$corpus ) \
			2>build/fuzz/$$t.log \
			|| { tail -30 build/fuzz/$$t.log; exit 1; }; \
	done; echo "fuzz: every target ran clean"

clean:
	rm -rf build
