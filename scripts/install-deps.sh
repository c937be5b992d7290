#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the program needs.
# Idempotent and quiet; asks apt only when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config lld
    qt6-base-dev qt6-base-dev-tools libqt6sql6-psql libpq-dev libqt6sql6-sqlite libqt6network6
    libpugixml-dev libexpected-dev libgcrypt20-dev libzip-dev zipcmp zipmerge ziptool zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    postgresql-15 sqlite3 libsqlite3-dev openssl
    fonts-dejavu-core poppler-utils libxml2-utils xvfb xauth libxcb1-dev
    libxml2-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
