# Shared by ./play and ./check: installs what is missing, fetches the icon data, configures and builds.
# Sourced, not run. Everything it does is skipped when already done, so a second run needs no network.

set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

# What playing needs.
PLAY_PACKAGES=(
  g++ cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  rapidjson-dev libfreetype-dev libstb-dev libpugixml-dev libcurl4-openssl-dev libfmt-dev libcli11-dev
  libcpp-httplib-dev libsqlitecpp-dev libsqlite3-dev
  librsvg2-dev libcairo2-dev libsndfile1-dev fonts-nanum fonts-dejavu-core
)
# What testing needs on top.
CHECK_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless
  clang clang-format clang-tidy libclang-rt-14-dev xvfb xauth xdotool
)

say() { printf '\033[1m%s\033[0m\n' "$*"; }

install_missing() {
  local wanted=("$@") missing=()
  # npm fetches the icon set; a Node.js installed otherwise than from Debian brings its own.
  command -v npm >/dev/null || wanted+=(npm)
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! grep -qs '^ID=debian' /etc/os-release || ! grep -qs '^VERSION_ID="12"' /etc/os-release; then
    say "This set-up installs packages on Debian 12 only. Please install these with your system's tools:"
    printf '  %s\n' "${missing[@]}"
    exit 1
  fi
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  say "Installing ${#missing[@]} packages: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  # Through env, since sudo does not pass the caller's variables on.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

fetch_icons() {
  "$ROOT/Tools/fetch-icons"
}

# Configures once; again only when a setting asked for is not in the cache yet.
configure() {
  local preset="$1" dir="$2"
  shift 2
  local setting
  for setting in "$@"; do
    grep -qs -- "${setting#-D}" "$dir/CMakeCache.txt" || rm -f "$dir/build.ninja"
  done
  if [ ! -f "$dir/build.ninja" ]; then
    say "Configuring ($preset)"
    cmake --preset "$preset" "$@" >/dev/null
  fi
}

build() {
  local dir="$1"
  shift
  say "Building ${*:-everything}"
  cmake --build "$dir" --parallel "$(nproc)" ${1:+--target "$@"}
}
