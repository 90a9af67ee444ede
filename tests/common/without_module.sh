#!/usr/bin/env bash
# Runs a test program from a folder of its own that holds every module beside the program but
# one, so that the program meets that module missing as on an installation that lost it. The
# program and modules are hard links (the same file system): nothing large is copied.
#
#   without_module.sh <program> <module file name> [arguments...]
set -eu
program=$1
module=$2
shift 2
from=$(dirname "$program")
folder="$from/without-${module%.so}"
rm -rf "$folder"
mkdir -p "$folder"
ln "$program" "$folder/"
for lib in "$from"/*.so; do
  [ "$(basename "$lib")" = "$module" ] || ln "$lib" "$folder/"
done
export QUENBY_TEST_MODULE_MISSING="$module"
exec "$folder/$(basename "$program")" "$@"
