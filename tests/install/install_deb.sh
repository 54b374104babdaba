#!/usr/bin/env bash
# cpack builds the Debian package from the build folder; dpkg-deb shows its control data and
# contents: the programs under /usr, the shared files, and library dependencies from dpkg-shlibdeps
# (Qt 6 among them). The package's files, unpacked into a folder, run from there.
# Usage: install_deb.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/lib.sh"
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
version=$("$build/src/app/tarnwick-cli" version)
deb=$work/deb/tarnwick_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/deb" >&2; fail "no $deb"; }

dpkg-deb -I "$deb" >"$work/info.txt" || fail "dpkg-deb -I"
field() { sed -n "s/^ $1: //p" "$work/info.txt"; }
[ "$(field Package)" = tarnwick ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
depends_on() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$1"; }
for pkg in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins libcurl4 libxdo3; do
  depends_on "$pkg" || fail "Depends lacks $pkg"
done
# Every library the two programs load directly belongs to a package the package depends on.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for program in tarnwick tarnwick-cli; do
  for soname in $(readelf -d "$work/root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(dpkg -S "*/$soname" 2>/dev/null | grep "/$triplet/$soname\$" | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no package holds $soname"
    depends_on "$owner" || fail "$program needs $soname of $owner, which Depends lacks"
  done
done
# Versions come from the libraries' symbol files, which only dpkg-shlibdeps reads.
grep -Eq 'libqt6core6 \(>= 6\.[0-9.]+' <<<"$depends" || fail "Depends has no versioned Qt 6 core from dpkg-shlibdeps"
[ -n "$(field Recommends)" ] && grep -q fonts-ipafont-gothic <<<"$(field Recommends)" || fail "Recommends lacks the Japanese font"

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents.txt" || fail "dpkg-deb -c"
id=org.tarnwick.Tarnwick
for f in /usr/bin/tarnwick /usr/bin/tarnwick-cli /usr/share/tarnwick/help/index.html /usr/share/tarnwick/demo/De-571.jra \
  /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml /usr/share/icons/hicolor/scalable/apps/$id.svg \
  /usr/share/icons/hicolor/48x48/apps/$id.png /usr/share/man/man1/tarnwick.1.gz /usr/share/man/man1/tarnwick-cli.1.gz \
  /usr/share/bash-completion/completions/tarnwick-cli; do
  grep -qx "$f" "$work/contents.txt" || fail "the package lacks $f"
done
grep -v '^/usr/' "$work/contents.txt" | grep -vx '/' && fail "files outside /usr"

# Unpacked anywhere, the programs run and find their shared files beside them.
"$work/root/usr/bin/tarnwick-cli" race --odds-dir "$work/root/usr/share/tarnwick/demo" --key 57B | grep -q '"exactaOddsLoaded": true' ||
  fail "the packaged tarnwick-cli does not run a demo race"
[ "$("$work/root/usr/bin/tarnwick" --version)" = "tarnwick $version" ] || fail "the packaged tarnwick --version"
file "$work/root/usr/bin/tarnwick" | grep -q 'not stripped' && fail "the packaged program is not stripped"
echo "deb: ok ($(basename "$deb"), $(du -k "$deb" | cut -f1) kB)"
