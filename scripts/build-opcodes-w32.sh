#!/bin/bash
# Cross-builds static libopcodes (with libiberty and the bfd headers it needs) for
# i686-w64-mingw32 from Debian's binutils-source, into <dir>/opcodes-w32. Does nothing when
# the library is already there, so a rebuild of the tree does not repeat it.
set -euo pipefail
W=${1:-$PWD}; SRC=$W/binutils-2.40; B=$W/build-opcodes-w32; P=$W/opcodes-w32
[ -f "$P/lib/libopcodes.a" ] && [ -f "$P/lib/libiberty.a" ] && exit 0
[ -d "$SRC" ] || tar -C "$W" -xf /usr/src/binutils/binutils-2.40.tar.xz
mkdir -p "$B"; cd "$B"
"$SRC/configure" --host=i686-w64-mingw32 --target=i686-w64-mingw32 --prefix="$P" \
  --disable-nls --disable-shared --enable-static --disable-werror --without-zstd CFLAGS=-O2 >/dev/null
make -j"$(nproc)" configure-opcodes >/dev/null    # configures libiberty, bfd and opcodes only
make -j"$(nproc)" all-libiberty >/dev/null
make -C bfd bfd.h >/dev/null                      # a generated header; libbfd itself is not built
make -j"$(nproc)" -C opcodes libopcodes.la >/dev/null
make -C opcodes install >/dev/null                # lib/libopcodes.a, include/dis-asm.h
make -C bfd install-bfdincludeHEADERS >/dev/null  # include/bfd.h ansidecl.h symcat.h diagnostics.h
install -m644 libiberty/libiberty.a "$P/lib/"
# The unpacked sources and the build directory are not needed once the library is in place.
rm -rf "$SRC" "$B"
