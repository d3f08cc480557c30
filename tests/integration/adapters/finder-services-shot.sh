#!/bin/sh
# tmox-finder-services-shot SERVICE-WORD: the file manager's services helper
# for scripts/screenshot (TMOX_SCREENSHOT_HOST=tmox-finder-services-shot).
# It installs the build's integration library in an application data folder
# under $HOME, makes $HOME/work a working directory of Demo/src holding
# main.c, and runs the helper of the build on that file with the word: the
# library's host dialog shows until the script ends the program.
set -eu
dir="$(cd "$(dirname "$0")" && pwd)"
build="$(dirname "$dir")"
support="$HOME/support"
mkdir -p "$support/corvane/TavrinMOXSCCI.framework" "$HOME/work"
ln -sf "$build/integration/libTavrinMOXSCCI.so" "$support/corvane/TavrinMOXSCCI.framework/TavrinMOXSCCI"
"$dir/integration_driver_host" make-workdir "$HOME/work" Demo Demo/src ''
printf 'int main(void) { return 0; }\n' > "$HOME/work/main.c"
chmod 444 "$HOME/work/main.c"
export TMOX_APPLICATION_SUPPORT="$support"
printf 'file://%s/work/main.c\n' "$HOME" | exec "$build/adapters/TavrinMOXFinderServices" "${1:-checkout}"
