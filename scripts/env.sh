# Sourced by the scripts: common locations and ccache settings.
TMOX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tmox-ccache}"
export CCACHE_BASEDIR="$TMOX_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# TMOX_BUILD_ROOT lets parallel work trees keep separate build folders;
# TMOX_JOBS caps the build and test parallelism (default: every core).
TMOX_BUILD_ROOT="${TMOX_BUILD_ROOT:-$TMOX_ROOT/build}"
