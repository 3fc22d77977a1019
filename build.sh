#!/usr/bin/env bash
# ./build.sh run   - install what is missing, build, start zbridge from build/root
# ./build.sh test  - install what is missing, build, run all tests (engines also
#                    under AddressSanitizer and UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev
          libwxgtk3.2-dev libcairo2-dev libx11-dev xvfb xauth fonts-dejavu-core libdds-dev
          libssl-dev libfreetype-dev libpng-dev dealer deal desktop-file-utils xdg-user-dirs xdg-utils poppler-utils imagemagick tidy)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=${ZB_JOBS:-$(nproc)}
build_dir=${ZB_BUILD_DIR:-build}

build() {
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_ENGINES_ONLY=OFF -DZB_SANITIZE=OFF >/dev/null
  cmake --build "$build_dir" -j"$jobs"
}

# Every folder and file of the staged tree, files with their checksums.
root_listing() {
  (cd "$build_dir/root" && find . -type d | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

case "${1:-}" in
  run)
    install_missing
    build
    shift
    exec "$build_dir/root/zbridge" "$@"
    ;;
  test)
    install_missing
    build
    # The tests work on copies: the staged tree must come out of them as staged.
    root_listing > "$build_dir/root-staged.list"
    ctest --test-dir "$build_dir" -j"$jobs" --output-on-failure --timeout 600
    if ! root_listing | diff "$build_dir/root-staged.list" - >"$build_dir/root-changed.diff"; then
      echo "The tests changed $build_dir/root (see $build_dir/root-changed.diff):" >&2
      head -20 "$build_dir/root-changed.diff" >&2
      exit 1
    fi
    # The engines once more under the sanitizers.
    cmake -S . -B "$build_dir/asan" -DCMAKE_BUILD_TYPE=Debug -DZB_ENGINES_ONLY=ON -DZB_SANITIZE=ON >/dev/null
    cmake --build "$build_dir/asan" -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$build_dir/asan" -j"$jobs" --output-on-failure --timeout 900
    # The threaded engine tests (label threads) under ThreadSanitizer: only
    # their programs are built.
    cmake -S . -B "$build_dir/tsan" -DCMAKE_BUILD_TYPE=Debug -DZB_ENGINES_ONLY=ON -DZB_TSAN=ON >/dev/null
    cmake --build "$build_dir/tsan" -j"$jobs" --target test_two_sessions test_worker_pool bid_simulation_threads_test \
      test_play_driver_threads
    ctest --test-dir "$build_dir/tsan" -L threads -j"$jobs" --output-on-failure --timeout 900
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
