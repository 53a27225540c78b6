#!/usr/bin/env bash
# Installs the Debian packages that ZENTRAVOX needs to build, run and test.
# Only what is missing is installed; running it again changes nothing.
# With --bench it also installs what the benchmarks compare against.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-dev clang-format
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6svg6
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin
  libgl-dev
  libcurl4-openssl-dev libhpdf-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  poppler-utils
  qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev
  libpsl-dev publicsuffix libxlsxwriter-dev zlib1g-dev unzip
  postgresql systemd
)
# The benchmarks compare with a few outside programs (lxml for the readers, lynx and html2text
# for the text); only scripts/bench.sh asks for them.
if [ "${1:-}" = "--bench" ]; then
  PACKAGES+=(curl lynx html2text time python3-lxml)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
