# Sourced by the Wine wrappers: the project's prefix and a quiet, prompt-free Wine.
# QUILLO_WINEPREFIX picks another prefix (each prefix has its own wineserver).
export WINEPREFIX="${QUILLO_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quillo/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64
