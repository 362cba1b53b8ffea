#!/usr/bin/env bash
# The getting-started guide (docs/guides/getting-started.md) as a reader follows it, on its
# own configuration (--example, examples/guides/getting-started): the provider installed
# from the release zip through a filesystem mirror, the partition created against the
# simulated console with the example world and read back by the data source, its memory
# raised in place by the guide's change-memory.sh, a plan without changes, and the destroy.
# Arguments: see terraform_env.sh.
# shellcheck source=tests/release/terraform_env.sh
source "$(dirname "$0")/terraform_env.sh"

[ -n "$example" ] || fail "missing argument --example"
[ -f "$example/main.tf" ] || fail "$example/main.tf is missing"

# Fails unless the last terraform output holds the line $1 (whole, fixed text).
expect_line() {
  grep -qxF "$1" "$work/last.log" || fail "expected the line '$1' in:
$(cat "$work/last.log")"
}

start_hmcsim
install_mirror

# A copy, so that the state Terraform writes stays out of the source tree.
cp -R "$example" "$work/config"
rm -rf "$work/config/.terraform" "$work/config/.terraform.lock.hcl" "$work/config"/terraform.tfstate*

run_terraform "$work/config" init -input=false -no-color
shown=${address#registry.terraform.io/}
grep -qF "Installed $shown v$version (unauthenticated)" "$work/last.log" ||
  fail "init did not install $shown v$version from the mirror:
$(cat "$work/last.log")"

run_terraform "$work/config" plan -input=false -no-color
expect_line "Plan: 1 to add, 0 to change, 0 to destroy."

run_terraform "$work/config" apply -auto-approve -input=false -no-color
expect_line "Apply complete! Resources: 1 added, 0 changed, 0 destroyed."
# The data source read the new partition back from the console.
run_terraform "$work/config" output -raw lpar_state
[ "$(cat "$work/last.log")" = "Not Activated" ] || fail "lpar_state is '$(cat "$work/last.log")'"
run_terraform "$work/config" output -raw default_profile
[ "$(cat "$work/last.log")" = "default_profile" ] ||
  fail "default_profile is '$(cat "$work/last.log")'"
run_terraform "$work/config" output -raw lpar_id
grep -qxE '[1-9][0-9]*' "$work/last.log" || fail "lpar_id is '$(cat "$work/last.log")'"

# The guide's own command for the change, run where the guide runs it.
(cd "$work/config" && bash "$work/config/change-memory.sh") || fail "change-memory.sh failed"
grep -qE '^ *desired_mem *= 6144$' "$work/config/main.tf" ||
  fail "change-memory.sh did not set desired_mem to 6144:
$(cat "$work/config/main.tf")"
run_terraform "$work/config" apply -auto-approve -input=false -no-color
grep -qF "vantrel_lpar.first will be updated in-place" "$work/last.log" ||
  fail "the memory change was not planned in place:
$(cat "$work/last.log")"
expect_line "Apply complete! Resources: 0 added, 1 changed, 0 destroyed."

# -detailed-exitcode exits 2 when the plan has changes, which run_terraform reports.
run_terraform "$work/config" plan -detailed-exitcode -input=false -no-color
expect_line "No changes. Your infrastructure matches the configuration."

run_terraform "$work/config" destroy -auto-approve -input=false -no-color
expect_line "Destroy complete! Resources: 1 destroyed."
run_terraform "$work/config" state list
[ ! -s "$work/last.log" ] || fail "the state still holds: $(cat "$work/last.log")"

echo "PASS: the getting-started configuration installs, applies, changes in place and destroys"
