#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree a desktop sees: the layout, the desktop entry,
# and the installed program showing its window against DevService, then quitting with status 0.
set -euo pipefail
build=$1
root=$(mktemp -d)
service_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null || true
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$root/prefix" >"$root/install.log"
for path in bin/Velkor bin/VelkorUpdater lib/libquarn.so lib/libvelkor_webengine.so lib/libvelkor_audio.so \
  lib/libvelkor_gamepad.so lib/libvelkor_tiff.so share/velkor/streamer-config.json \
  share/applications/com.zentro.Velkor.desktop share/icons/hicolor/scalable/apps/com.zentro.Velkor.svg; do
  [ -e "$root/prefix/$path" ] || { echo "missing $path"; exit 1; }
done
# Modules are loaded by name at run time: each entry point must be there, and the program must not need their
# libraries to start.
for module in webengine:velkorMakeWebViewHost audio:velkorMakeAudioOutput gamepad:velkorMakeGameControllers \
  tiff:velkorTiffFunctions; do
  nm -D --defined-only "$root/prefix/lib/libvelkor_${module%%:*}.so" | grep -qw "${module#*:}" ||
    { echo "the ${module%%:*} module exports no entry point"; exit 1; }
done
if ldd "$root/prefix/bin/Velkor" | grep -E -q 'WebEngine|libSDL2|libpulse|libtiff'; then
  echo "the program loads at start a library that only a module needs"
  exit 1
fi
# The desktop entry runs the program of the prefix the tree was installed to, whatever the build was configured
# with.
entry="$root/prefix/share/applications/com.zentro.Velkor.desktop"
desktop-file-validate "$entry"
[ "$(grep '^Exec=' "$entry")" = "Exec=$root/prefix/bin/Velkor" ] ||
  { echo "wrong Exec: $(grep '^Exec=' "$entry")"; exit 1; }
[ "$(grep '^TryExec=' "$entry")" = "TryExec=$root/prefix/bin/Velkor" ] ||
  { echo "wrong TryExec: $(grep '^TryExec=' "$entry")"; exit 1; }
# Staged for a prefix that needs quoting: the entry lands under DESTDIR and names the prefix itself, quoted and
# escaped as the desktop entry format asks. Only the rules of the program's folder run.
odd_prefix="/opt/Velkor \$HOME's 100%"
DESTDIR="$root/stage" cmake -DCMAKE_INSTALL_PREFIX="$odd_prefix" -P "$build/AppDelegate/cmake_install.cmake" \
  >>"$root/install.log"
staged="$root/stage$odd_prefix/share/applications/com.zentro.Velkor.desktop"
desktop-file-validate "$staged"
[ "$(grep '^Exec=' "$staged")" = 'Exec="/opt/Velkor \\$HOME'"'"'s 100%%/bin/Velkor"' ] ||
  { echo "wrong staged Exec: $(grep '^Exec=' "$staged")"; exit 1; }
[ "$(grep '^TryExec=' "$staged")" = "TryExec=$odd_prefix/bin/Velkor" ] ||
  { echo "wrong staged TryExec: $(grep '^TryExec=' "$staged")"; exit 1; }

"$build/DevService/DevService" --port 0 >"$root/devservice.log" 2>&1 &
service_pid=$!
for _ in $(seq 1 200); do grep -q '^CA file: ' "$root/devservice.log" && break; sleep 0.05; done
export VELKOR_SERVICE_URL=$(sed -n 's/^DevService listening on //p' "$root/devservice.log")
export VELKOR_CA_FILE=$(sed -n 's/^CA file: //p' "$root/devservice.log")
export XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" HOME="$root"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

# Started from its installed place, away from the build tree.
(cd "$root" && exec "$root/prefix/bin/Velkor") >"$root/program.log" 2>&1 &
program_pid=$!
shown=false
for _ in $(seq 1 600); do
  if grep -rqs "Start-up: first window shown" "$XDG_STATE_HOME"; then shown=true; break; fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
$shown || { echo "the installed program showed no window"; cat "$root/program.log"; exit 1; }
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
echo "installed tree ok"
