#!/usr/bin/env bash
# Installs everything the library needs to build, run and test: Debian packages,
# a virtual environment under .venv, the project itself and the test tools.
# Safe to run again; it does little when everything is already present.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

apt_packages=(
  build-essential cmake ninja-build ccache pkg-config
  libtbb-dev libopenblas-serial-dev libgfortran5 libcurl4-openssl-dev libicu-dev
  libimgui-dev libglfw3-dev libgl-dev libstb-dev libfreetype-dev fonts-symbola
  libgl1-mesa-dri xauth
  libgtest-dev libcairo2 chromium xvfb
  libclang-rt-14-dev clang-14
)
missing=()
for p in "${apt_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

py="${PYTHON:-python3}"
if [ ! -x .venv/bin/python ]; then
  "$py" -m venv .venv
fi
venv_py="$root/.venv/bin/python"
stamp=.venv/.requirements-stamp
want="$(cat requirements-dev.txt pyproject.toml | sha256sum | cut -d' ' -f1)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
  "$venv_py" -m pip install -q --upgrade pip
  "$venv_py" -m pip install -q -r requirements-dev.txt
  echo "$want" > "$stamp"
fi
