# Plinkar: `make run` to play, `make test` to build and run every test.
# Both install any missing Debian package first (scripts/install-deps.sh): `make run` only what
# the game needs, `make test` also what the tests add.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= 2
PREFIX     ?= $(HOME)/.local/share/plinkar
BINDIR     ?= $(HOME)/.local/bin

SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps deps-all build build-all run test test-asan fuzz install uninstall deb bench \
        pictures tidy format clean

all: build

deps:
	@bash scripts/install-deps.sh

deps-all:
	@bash scripts/install-deps.sh --all

# One build folder for both: `build` configures it for the game alone, `build-all` for the game
# with its tests and benchmarks. Switching between them reconfigures and compiles nothing of the
# game again.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINKAR_TESTS=OFF -DPLINKAR_BENCH=OFF
	cmake --build $(BUILD) -j$(JOBS)

build-all: deps-all
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINKAR_TESTS=ON -DPLINKAR_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/Plinkar

test: build-all
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	$(MAKE) --no-print-directory test-asan

# The same suite, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps-all
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPLINKAR_SANITIZE=ON -DPLINKAR_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j$(JOBS)

# The program and its sounds go into PREFIX; the menu entry, the icons, the listing for
# software centres and the manual page into the user's data folder; the command `plinkar`, a
# link to the program, into BINDIR. The list of what was installed stays in PREFIX, and
# uninstalling removes what is still as the install left it, never the high-score file. The
# paths reach the tools through the environment, so no character in them needs quoting.
install uninstall: export PLINKAR_PREFIX = $(PREFIX)
install uninstall: export BINDIR := $(BINDIR)
install: build
	@case "$$PLINKAR_PREFIX$$BINDIR$${XDG_DATA_HOME-}" in *\\*) echo "CMake reads a backslash" \
	  "in a path as a folder separator: choose paths without one." >&2; exit 1 ;; esac
	cmake --install "$(BUILD)" --component user --prefix "$$PLINKAR_PREFIX"

uninstall:
	@sh app/Uninstall.sh "$$PLINKAR_PREFIX"

# The Debian package and its source package, built from a copy of the tracked files in a folder
# of its own: the tree stays as it is.
DEB_OUT ?= $(BUILD)/deb
deb: deps-all
	JOBS=$(JOBS) bash scripts/build-deb.sh "$(DEB_OUT)"

# A move on the offscreen window, also with sound on while the sound server is gone; then
# start-up under Xvfb, beside a bare Qt window for the machine's floor; then the idle game
# after a whole game with sound; then the entry of a score with huge tables and a huge paste
# into the player's field; as root, the footprint and first frame on sway, mutter and kwin,
# built and installed, and a move's CPU while Orca listens.
bench: build-all
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_move
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_move 40 sound-server-down
	$(BUILD)/bench/bench_startup $(BUILD)/bin/Plinkar
	$(BUILD)/bench/bench_startup $(BUILD)/bench/bench_qt_floor 7 1
	$(BUILD)/bench/bench_idle_after_game $(BUILD)/bin/Plinkar
	for table in fifo dev-zero folder 1g-sparse 100m line-1m line-10m; do \
	  $(BUILD)/bench/bench_startup $(BUILD)/bin/Plinkar 3 1 $$table || exit 1; done
	for edge in table-1g-sparse table-100m-no-line-end table-line-over-bound paste-1m paste-50m; do \
	  QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_edges $$edge || exit 1; done
	@if [ "$$(id -u)" -eq 0 ]; then \
	  installed=$$(mktemp -d) && cmake --install $(BUILD) --prefix $$installed >/dev/null && \
	  $(BUILD)/bench/bench_wayland_footprint $(BUILD)/bench/bench_qt_floor $(BUILD)/bin/Plinkar \
	    $$installed/lib/games/plinkar/Plinkar; status=$$?; rm -rf $$installed; [ $$status -eq 0 ] && \
	  $(BUILD)/bench/bench_reader_move $(BUILD)/bin/Plinkar; \
	else echo "bench_wayland_footprint, bench_reader_move: left out (they need root to run sway" \
	  "and Orca as a user of their own)"; fi

# The README's pictures (docs/*.png), taken of the built program on a private X server through
# the screen tests' harness.
pictures: build-all
	$(BUILD)/docs/make_readme_pictures $(BUILD)/bin/Plinkar docs

# Fuzzes the high-score reader and placement (clang's libFuzzer); what it finds joins the
# corpus that `make test` replays.
FUZZ_SECONDS ?= 60
FUZZ_BUILD   ?= build-fuzz
fuzz: deps-all
	bash scripts/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_BUILD)

# clang-tidy over the game's own sources (.clang-tidy at the root).
tidy: build-all
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '/(app|ui|board|scores|platform|assets)/'

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
