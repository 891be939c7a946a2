# For scripts/proofshot: builds the proofshot tool of the win64 flavour and
# names a proof text by number or path. Source it after lib.sh; don't run it.

PROOFSHOT_EXE=$BUILD/win64/bin/proofshot.exe

# Configures the win64 flavour when needed and builds only proofshot.
build_proofshot() {
  local dir=$BUILD/win64
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -G Ninja -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-win64.cmake" >/dev/null
  fi
  cmake --build "$dir" --target proofshot -- -j2 >/dev/null
}

# proof_path N|FILE: the proof text of resource N, or FILE itself.
proof_path() {
  if [[ $1 =~ ^[0-9]+$ ]]; then
    printf '%s\n' "$ROOT/resources/proofs/$1.txt"
  else
    printf '%s\n' "$1"
  fi
}

# Runs the tool under the Wine session that start_wine set up.
run_proofshot() {
  "$WINE_LOADER" "$PROOFSHOT_EXE" "$@" </dev/null
}
