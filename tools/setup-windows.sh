#!/usr/bin/env bash
# Prepares a 64-bit Windows build in BUILD_DIR (default build-win): the MinGW
# cross toolchain and Wine from Debian, then static Windows builds of the
# libraries the game links, made from Debian's own sources into
# BUILD_DIR/windows-libs. A prefix that is already complete is left as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-win}
mkdir -p "$build"
build=$(cd "$build" && pwd)
prefix=$build/windows-libs
work=$build/windows-src
jobs=${JOBS:-$(nproc)}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

packages=(
  cmake make pkg-config dpkg-dev
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
  wine64 xvfb xauth libgl1-mesa-dri
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine keeps its Windows folders inside the build tree, made once here so that
# parallel tests never race to create them.
# Debian's wine64 keeps its programs out of PATH.
wine_prefix=$build/wine
if [ ! -f "$wine_prefix/system.reg" ]; then
  PATH=$PATH:/usr/lib/wine
  WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= \
    wine64 wineboot -i >"$build/wineboot.log" 2>&1 || true
  WINEPREFIX=$wine_prefix wineserver -w || true
  [ -f "$wine_prefix/system.reg" ] || { echo "setup-windows: wineboot made no prefix in $wine_prefix" >&2; exit 1; }
fi

if [ -f "$prefix/.complete" ]; then
  exit 0
fi

# Source packages: a deb-src twin of every Debian entry in the machine's own
# source list, with the same URIs, suites, components and keyring.
if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then
  list=/etc/apt/sources.list.d/zorvane-deb-src.sources
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && uris ~ /debian/) {
            print "Types: deb-src"; printf "%s", body; print ""
          }
          types = ""; uris = ""; body = ""
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^Types:/ { types = substr($0, 7); next }
        /^URIs:/ { uris = $0 }
        { body = body $0 "\n" }
        END { flush() }
      ' "$f"
    done
  } >"$build/deb-src.sources"
  one_line=$(sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list 2>/dev/null || true)
  if [ ! -s "$build/deb-src.sources" ] && [ -z "$one_line" ]; then
    echo "setup-windows: no Debian entry in the apt source list to copy" >&2
    exit 1
  fi
  [ -s "$build/deb-src.sources" ] && "${as_root[@]}" cp "$build/deb-src.sources" "$list"
  [ -n "$one_line" ] && printf '%s\n' "$one_line" | "${as_root[@]}" tee /etc/apt/sources.list.d/zorvane-deb-src.list >/dev/null
  "${as_root[@]}" apt-get update -qq
fi

# Fetches and unpacks one source package into $work/NAME; sets src to its folder.
# A newer version listed by an update suite is not always served, so the
# main suite's version is the fallback.
. /etc/os-release
fetch() {
  local pkg=$1 dir=$work/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    local newest main
    newest=$(apt-cache madison "$pkg" | awk -F'|' '$3 ~ /Sources/ { gsub(/ /, "", $2); print $2; exit }')
    main=$(apt-cache madison "$pkg" | awk -F'|' -v s=" $VERSION_CODENAME/" '$3 ~ /Sources/ && index($3, s) { gsub(/ /, "", $2); print $2; exit }')
    (cd "$dir" && { apt-get source -qq "$pkg=$newest" >/dev/null 2>&1 ||
                    { [ -n "$main" ] && apt-get source -qq "$pkg=$main" >/dev/null; }; }) ||
      { echo "setup-windows: cannot fetch the source of $pkg" >&2; exit 1; }
    touch "$dir/.unpacked"
  fi
  src=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
}

toolchain=$root/cmake/mingw-w64-x86_64.cmake
# Fetches, configures, builds and installs one CMake project into the prefix.
cmake_lib() {
  local name=$1 pkg=$2
  shift 2
  [ -f "$work/$name.done" ] && return 0
  fetch "$pkg"
  echo "setup-windows: building $name"
  cmake -S "$src" -B "$work/build-$name" --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DZORVANE_WINDOWS_LIBS="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -Wno-dev "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { echo "setup-windows: $name failed; see $work/$name.log" >&2; tail -n 30 "$work/$name.log" >&2; exit 1; }
  touch "$work/$name.done"
}

mkdir -p "$work" "$prefix"

# zlib: Debian's tarball lacks the win32 folder the shared library needs, so
# only the static library is built and installed by hand.
if [ ! -f "$work/zlib.done" ]; then
  echo "setup-windows: building zlib"
  fetch zlib
  cmake -S "$src" -B "$work/build-zlib" --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DZORVANE_WINDOWS_LIBS="$prefix" -Wno-dev >"$work/zlib.log" 2>&1
  cmake --build "$work/build-zlib" --target zlibstatic -j"$jobs" >>"$work/zlib.log" 2>&1
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/build-zlib/libzlibstatic.a" "$prefix/lib/libz.a"
  cp "$work/build-zlib/zconf.h" "$src/zlib.h" "$prefix/include/"
  touch "$work/zlib.done"
fi

cmake_lib libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
cmake_lib libogg libogg -DINSTALL_DOCS=OFF
cmake_lib libvorbis libvorbis
cmake_lib freetype freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON
cmake_lib harfbuzz harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF
cmake_lib SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib SDL2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
cmake_lib SDL2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=ON
cmake_lib SDL2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=ON
cmake_lib googletest googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

touch "$prefix/.complete"
