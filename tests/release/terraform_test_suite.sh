#!/usr/bin/env bash
# Runs the `terraform test` suite (--suite, tests/terraform/tftest) against the simulated
# console with the example world, the provider installed from the release zip through a
# filesystem mirror. The suite is copied first, so that the working files Terraform writes
# stay out of the source tree. Arguments: see terraform_env.sh.
# shellcheck source=tests/release/terraform_env.sh
source "$(dirname "$0")/terraform_env.sh"

[ -n "$suite" ] || fail "missing argument --suite"
[ -d "$suite" ] || fail "$suite is not a directory"

start_hmcsim
install_mirror

cp -R "$suite" "$work/suite"
rm -rf "$work/suite/.terraform" "$work/suite/.terraform.lock.hcl"
run_terraform "$work/suite" init -input=false -no-color
# -verbose would print every plan; the run names and any failure are enough.
if ! clean_terraform "$work/suite" test -no-color 2>&1 | tee "$work/test.log"; then
  fail "terraform test failed"
fi
grep -qE '^Success! [0-9]+ passed, 0 failed\.' "$work/test.log" ||
  fail "terraform test did not report success"
