#!/usr/bin/env bash
# Builds and runs every test twice: in the ordinary Release build, and in a separate build
# with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run. Then the
# tests in which threads meet run once more in a ThreadSanitizer build. Both test runs replay the
# fuzz targets' seed corpora. The editor tests need a display: every run goes through a virtual
# X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$root/scripts/setup.sh"

# Each test runs in a process of its own, and each opens the display. By default the virtual X
# server resets whenever its last client leaves, and drops any client that connects during the
# reset: on a loaded machine a test process then dies at its start (of SIGPIPE, or without a
# display). -noreset keeps the server as it is; the screen is xvfb-run's default.
display_run=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

echo "== Release build and tests"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build"
"${display_run[@]}" ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The sanitized builds take the pictures the Release build drew instead of drawing them again.
drawn_artwork="$root/build/tools/artwork/pictures"

echo "== Sanitized build and tests"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DRIVETFALL_SANITIZE=ON -DRIVETFALL_BUILD_BENCH=OFF -DRIVETFALL_ARTWORK_FROM="$drawn_artwork"
cmake --build "$root/build-sanitize"
# intercept_tls_get_addr=0: this compiler's sanitizer runtime guesses the bounds of a loaded
# module's thread-local block from a C library header it expects at a page offset; a small block
# that the heap hands out at that offset gives it nonsense bounds, and the leak check at exit then
# crashes reading them (seen with the hosted VST3 bundle). Leak checking itself stays on.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
"${display_run[@]}" ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"

echo "== ThreadSanitizer build and concurrency tests"
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DRIVETFALL_THREAD_SANITIZER=ON -DRIVETFALL_BUILD_BENCH=OFF \
      -DRIVETFALL_ARTWORK_FROM="$drawn_artwork"
cmake --build "$root/build-tsan" --target rivetfall_tests
"${display_run[@]}" ctest --test-dir "$root/build-tsan" --output-on-failure
