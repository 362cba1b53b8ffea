#!/usr/bin/env bash
# Checks that each BINARY is linked as cmake/dependencies.cmake links the static executables:
# the only shared libraries it loads (ldd, so those the kept ones load count too) are glibc's,
# libgcc_s and the Kerberos GSSAPI family that libssh.a refers to, and it refers to no glibc
# symbol version newer than --glibc (objdump -T), so that it starts on any Linux with that
# glibc or a newer one.
#
#   static_binary_check.sh --glibc=X.Y BINARY...
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

glibc=""
binaries=()
for argument in "$@"; do
  case "$argument" in
    --glibc=*) glibc=${argument#*=} ;;
    -*) fail "unknown argument $argument" ;;
    *) binaries+=("$argument") ;;
  esac
done
[ -n "$glibc" ] || fail "missing argument --glibc"
[ ${#binaries[@]} -gt 0 ] || fail "no binary to check"

# glibc's libraries (with the vDSO and the dynamic loader of any architecture), libgcc_s, and
# GSSAPI with what it loads.
allowed='^(linux-vdso\.so\.1|linux-gate\.so\.1|ld-linux[-a-z0-9_]*\.so\.[0-9]+|ld64\.so\.[0-9]+'
allowed+='|lib(c|m|dl|rt|pthread|resolv)\.so\.[0-9]+|libgcc_s\.so\.1'
allowed+='|libgssapi_krb5\.so\.2|libkrb5\.so\.3|libk5crypto\.so\.3|libcom_err\.so\.2'
allowed+='|libkrb5support\.so\.0|libkeyutils\.so\.1)$'

for binary in "${binaries[@]}"; do
  [ -x "$binary" ] || fail "$binary is not an executable file"
  name=$(basename "$binary")

  ldd_out=$(ldd "$binary" 2>&1) || fail "ldd $binary failed: $ldd_out"
  ! grep -q 'not found' <<<"$ldd_out" || fail "$name misses shared libraries:
$ldd_out"
  # The first word of each line is the library's name (or the loader's path).
  libraries=$(awk '{ print $1 }' <<<"$ldd_out" | sed 's|.*/||')
  unexpected=$(grep -vE "$allowed" <<<"$libraries" || true)
  [ -z "$unexpected" ] || fail "$name loads shared libraries beyond glibc, libgcc_s and GSSAPI:
$unexpected
(ldd: $ldd_out)"

  versions=$(objdump -T "$binary" | grep -oE '\bGLIBC_[0-9]+(\.[0-9]+)+' | sed 's/^GLIBC_//' |
    sort -u -V)
  [ -n "$versions" ] || fail "$name refers to no glibc symbol version (objdump -T)"
  newest=$(tail -n1 <<<"$versions")
  if [ "$(printf '%s\n%s\n' "$newest" "$glibc" | sort -V | tail -n1)" != "$glibc" ]; then
    fail "$name needs glibc $newest, more than $glibc, for:
$(objdump -T "$binary" | grep -E "GLIBC_$newest\b")"
  fi
  echo "ok: $name loads only $(tr '\n' ' ' <<<"$libraries")and needs glibc $newest (at most $glibc)"
done
