#!/usr/bin/env bash
# The layers as ARCHITECTURE.md draws them, checked in the sources: the
# program's floors include one way down, and the program reaches the
# platform only through its service headers, knows no host, and ends only
# through the platform's end; nothing of the platform includes the
# program; the shared machine knows no host and no service; a backend uses
# no service and no other backend.
# Usage: layering.sh [repository]
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2
program="src/shell src/field src/modes src/ui src/splash"
shared="src/platform/*.h src/platform/*.cpp src/platform/machine src/platform/picture"
failures=0
forbid() {  # forbid DESCRIPTION PATTERN PLACES...
  local what=$1 pattern=$2
  shift 2
  local found
  found=$(grep -rnE "$pattern" "$@" --include='*.h' --include='*.cpp' 2>/dev/null)
  if [ -n "$found" ]; then
    echo "FAIL: $what:"
    echo "$found" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}
host_macros='^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*\b(_WIN32|_WIN64|WIN32|__MINGW32__|_MSC_VER|__EMSCRIPTEN__|EMSCRIPTEN|__linux__|__unix__|__APPLE__|__ANDROID__|SDL_[A-Z_]+)\b'

# shellcheck disable=SC2086
forbid "program code includes a header of the shared machine or of a backend" \
  '#include[[:space:]]*"platform/[^"]*/' $program
# shellcheck disable=SC2086
forbid "program code includes a host's header" \
  '#include[[:space:]]*<(SDL|emscripten|windows\.h|X11/|unistd\.h|poll\.h)' $program
# shellcheck disable=SC2086
forbid "a host #if above the backends" "$host_macros" $program $shared
# shellcheck disable=SC2086
forbid "program code ends the process otherwise than through EndProgram" \
  '(^|[^A-Za-z_:.])(std::)?(exit|_Exit|quick_exit|abort|terminate)[[:space:]]*\(' $program
# shellcheck disable=SC2086
forbid "the services or the shared machine include a backend's header" \
  '#include[[:space:]]*"platform/(sdl|web|headless)/' $shared
# The program's floors, one way down: shell over modes over ui, field and
# splash over the services.
forbid "ui, field or splash includes the shell or a mode" \
  '#include[[:space:]]*"(shell|modes)/' src/ui src/field src/splash
forbid "a mode includes the shell" '#include[[:space:]]*"shell/' src/modes
# Nothing under src/platform/ reaches up into the program: the headless
# machine is handed the program's start and reset by its callers.
forbid "the platform includes the program" \
  '#include[[:space:]]*"(shell|modes|ui|field|splash)/' src/platform
# The machine's pictures (its screen and pointer shown on a host, its
# colours, the picture's fit, a picture file) are a floor over the machine:
# the machine knows nothing of them.
forbid "the shared machine includes a picture's header" '#include[[:space:]]*"platform/picture/' src/platform/machine
# The machine and the backends reach no service: the character set, which
# knows nothing of either side, is the one header all of them share.
forbid "the shared machine, its pictures or a backend includes a service header" \
  '#include[[:space:]]*"platform/[a-z_]+\.h"' src/platform/machine src/platform/picture src/platform/sdl src/platform/web \
  src/platform/headless
for backend in sdl web headless; do
  others=$(printf '%s\n' sdl web headless | grep -vx "$backend" | paste -sd'|')
  forbid "the $backend backend includes another backend's header" \
    "#include[[:space:]]*\"platform/($others)/" "src/platform/$backend"
done
if [ "$failures" -gt 0 ]; then exit 1; fi
echo "PASS: the program's floors one way down, over the services, the shared machine and its pictures under them, one backend each"
