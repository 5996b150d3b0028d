# Shared by the scripts in this folder. Sourcing it moves to the top of the checkout.
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."

# install_packages JOB...: installs what packages.txt lists for those jobs and the machine lacks.
install_packages() {
  local package job missing=() sudo=()
  while read -r package job; do
    [[ $package != \#* && -n $job && " $* " == *" $job "* ]] || continue
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done <packages.txt
  ((${#missing[@]})) || return 0

  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "Brevon needs ${missing[*]}; install them as root, or install sudo." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]: configures and builds, and sets $build_dir. Warnings are errors in CI.
# The tests are configured whatever the folder's cache holds, such as the BREVON_TESTS=OFF of a
# site's build: without them the tests, benchmarks and fuzz targets would be old or missing.
build() {
  local preset=$1
  shift
  build_dir=build
  [[ $preset == default ]] || build_dir=build-$preset
  cmake --preset "$preset" --log-level=WARNING -DBREVON_WERROR="${CI:-OFF}" -DBREVON_TESTS=ON \
    >/dev/null
  cmake --build "$build_dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${1:+--target "$@"} >&2
}
