#!/usr/bin/env bash
# Installs what is missing, builds, prepares the program folder and starts the
# program. The program folder is $GUARDTOUR_HOME, or $XDG_DATA_HOME/guardtour
# (~/.local/share/guardtour when XDG_DATA_HOME is unset).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${PACKAGES[@]}"
# The build type test.sh uses too, so switching between the two commands only
# builds or leaves out the tests.
build build -DCMAKE_BUILD_TYPE=Release -DGUARDTOUR_TESTS=OFF

HOME_FOLDER="${GUARDTOUR_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/guardtour}"
"$ROOT/build/tools/guardtour-db" create "$HOME_FOLDER"
export GUARDTOUR_HOME="$HOME_FOLDER"
exec "$ROOT/build/src/guardtour" "$@"
