#!/usr/bin/env bash
# The release files as a user gets them: names, checksums and manifest; the binary stripped
# and, in a build that links it statically, needing no shared library beyond glibc, libgcc_s
# and GSSAPI, nor a glibc newer than --glibc (static_binary_check.sh); then the zip put
# into a filesystem mirror and installed by a plain `terraform init`, the lock file checked
# against the package's own hash, and one apply against the simulated console through the
# installed provider. Arguments: see terraform_env.sh.
# shellcheck source=tests/release/terraform_env.sh
source "$(dirname "$0")/terraform_env.sh"

# The three files, and nothing else, under the registry's names.
expected=$(printf '%s\n' "$zip_name" "$sums_name" "$manifest_name" | LC_ALL=C sort)
actual=$(find "$release_dir" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "release files are:
$actual
expected:
$expected"

(cd "$release_dir" && sha256sum --check --strict --quiet "$sums_name") ||
  fail "$sums_name does not match the release files"
grep -qx "[0-9a-f]\{64\}  $zip_name" "$release_dir/$sums_name" ||
  fail "$sums_name has no line for $zip_name"

manifest=$(tr -d ' \n\t' <"$release_dir/$manifest_name")
[ "$manifest" = '{"version":1,"metadata":{"protocol_versions":["6.0"]}}' ] ||
  fail "unexpected manifest: $(cat "$release_dir/$manifest_name")"

# One entry at the root of the zip: the stripped, executable binary under its versioned name.
entries=$("$cmake" -E tar tf "$release_dir/$zip_name")
[ "$entries" = "$executable_name" ] || fail "zip entries are '$entries', expected '$executable_name'"
mkdir "$work/unpacked"
(cd "$work/unpacked" && "$cmake" -E tar xf "$release_dir/$zip_name")
[ -x "$work/unpacked/$executable_name" ] || fail "$executable_name is not executable in the zip"
sections=$(readelf -S --wide "$work/unpacked/$executable_name")
if grep -qE '\.(symtab|debug_info)\b' <<<"$sections"; then
  fail "$executable_name in the zip is not stripped"
fi
case "$linkage" in
  static)
    bash "$(dirname "$0")/static_binary_check.sh" "--glibc=$glibc" "$work/unpacked/$executable_name" ||
      fail "$executable_name in the zip is not linked as a release binary must be"
    ;;
  # A sanitizer build packs its shared development binary: the sanitizers' runtimes cannot be
  # linked statically.
  shared) echo "note: this build's release binary is linked with shared libraries" ;;
  *) fail "unknown --linkage '$linkage' (static or shared)" ;;
esac
expected_h1=$(h1_hash "$work/unpacked")

start_hmcsim
install_mirror

mkdir "$work/config"
cat >"$work/config/main.tf" <<TF
terraform {
  required_providers {
    vantrel = {
      source  = "$address"
      version = "= $version"
    }
  }
}

provider "vantrel" {}

data "vantrel" "console" {}

data "vantrel_managed_systems" "all" {}

output "console_name" {
  value = data.vantrel.console.name
}

output "system_names" {
  value = join(",", [for system in data.vantrel_managed_systems.all.systems : system.name])
}
TF

run_terraform "$work/config" init -input=false -no-color
# A filesystem mirror's packages are unauthenticated; Terraform shows registry addresses
# without their hostname.
shown=${address#registry.terraform.io/}
grep -qF "Installed $shown v$version (unauthenticated)" "$work/last.log" ||
  fail "init did not install $shown v$version from the mirror:
$(cat "$work/last.log")"

# The lock file records this version with the h1: hash of the package as unpacked above.
lock="$work/config/.terraform.lock.hcl"
[ -f "$lock" ] || fail "terraform init wrote no lock file"
block=$(awk -v name="\"$address\"" '$1 == "provider" && $2 == name { inside = 1 }
  inside { print } inside && /^}/ { exit }' "$lock")
[ -n "$block" ] || fail "the lock file has no entry for $address:
$(cat "$lock")"
grep -qE "^ *version *= *\"$version\"" <<<"$block" || fail "locked version is not $version:
$block"
h1_hashes=$(grep -oE '"h1:[^"]+"' <<<"$block" | tr -d '"' || true)
[ "$h1_hashes" = "$expected_h1" ] || fail "locked h1: hashes '$h1_hashes', expected '$expected_h1'"
# Terraform records zh: hashes (of the zip itself) only from checksums it has authenticated;
# any it does record must be the release's own.
zip_sum=$(grep " $zip_name\$" "$release_dir/$sums_name" | cut -d' ' -f1)
for zh in $(grep -oE '"zh:[^"]+"' <<<"$block" | tr -d '"' || true); do
  [ "$zh" = "zh:$zip_sum" ] || fail "locked $zh is not the SHA256SUMS line zh:$zip_sum"
done

# What init installed is the binary of the zip, and hashes as the lock file says.
installed="$work/tf-data/providers/$address/$version/$platform"
cmp -s "$installed/$executable_name" "$work/unpacked/$executable_name" ||
  fail "the installed package at $installed is not the binary of the zip"
[ "$(h1_hash "$installed")" = "$expected_h1" ] || fail "the installed package hashes differently"

run_terraform "$work/config" apply -auto-approve -input=false -no-color
run_terraform "$work/config" output -raw console_name
[ "$(cat "$work/last.log")" = "hmc01" ] || fail "console_name is '$(cat "$work/last.log")'"
run_terraform "$work/config" output -raw system_names
[ "$(cat "$work/last.log")" = "Server-9009-22A-SN78C3200,Server-9105-42A-SN7812345" ] ||
  fail "system_names is '$(cat "$work/last.log")'"

echo "PASS: $zip_name installs from a filesystem mirror (lock $expected_h1) and applies"
