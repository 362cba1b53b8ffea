#!/usr/bin/env bash
# The main job: builds the provider and the simulated console, starts the console with the
# example world on a free loopback port, and reads it through the provider: the console, all
# managed systems and each system by name (examples/main/main.tf). With Terraform or OpenTofu
# on PATH that configuration is applied through it, with a development override pointing at
# the built provider, and its outputs shown; then the partition it created and started is
# renamed in place, and everything it created is destroyed again (the running partition
# powered off, deleted, and its server adapters removed). Otherwise the project's own
# protocol client starts the provider as Terraform does, makes the same reads and prints
# what came back.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" \
  --target vantrel-hmcsim terraform-provider-vantrel vantrel-protocol-demo vantrel-console-demo >/dev/null
build=build/default

work=$(mktemp -d)
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A throwaway password for this run only; it never appears on a command line.
head -c 18 /dev/urandom | base64 > "$work/password"
chmod 600 "$work/password"

"$build/hmcsim/vantrel-hmcsim" --listen 127.0.0.1:0 --world hmcsim/worlds/example.json \
  --activation-ms 1000 --shutdown-ms 1000 --user hscroot --password-file "$work/password" --host-key "$work/host_key" \
  > "$work/sim.out" &
sim_pid=$!
line=""
for _ in $(seq 100); do
  line=$(head -n 1 "$work/sim.out" 2>/dev/null || true)
  [ -n "$line" ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
case "$line" in
  "listening on "*) address=${line#listening on } ;;
  *) echo "hmcsim did not start: $line" >&2; exit 1 ;;
esac
port=${address##*:}
echo "== simulated console listening on $address"

# Trust exactly the simulator's host key.
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" > "$work/known_hosts"
export HMC_HOST=127.0.0.1 HMC_PORT="$port" HMC_USERNAME=hscroot \
       HMC_PASSWORD="$(cat "$work/password")" HMC_KNOWN_HOSTS_FILE="$work/known_hosts"

echo "== console commands through the client library"
"$build/src/vantrel-console-demo" | head -n 12

terraform_cli=""
for candidate in terraform tofu; do
  if command -v "$candidate" >/dev/null 2>&1; then terraform_cli=$candidate; break; fi
done
if [ -n "$terraform_cli" ]; then
  echo "== $terraform_cli applies examples/main with the built provider (reads, then creates a partition with adapters)"
  cat > "$work/dev.tfrc" <<RC
provider_installation {
  dev_overrides {
    "registry.terraform.io/vantrel/vantrel" = "$(pwd)/$build/provider"
  }
  direct {}
}
RC
  mkdir "$work/main"
  cp examples/main/main.tf "$work/main/"
  # With a development override no `init` is needed; nothing is downloaded.
  export TF_CLI_CONFIG_FILE="$work/dev.tfrc" TF_IN_AUTOMATION=1 CHECKPOINT_DISABLE=1
  if ! (cd "$work/main" && "$terraform_cli" apply -auto-approve -input=false -no-color) \
      > "$work/apply.log" 2>&1; then
    cat "$work/apply.log" >&2
    exit 1
  fi
  grep -E "Read complete|Apply complete" "$work/apply.log" || true
  echo "== outputs"
  (cd "$work/main" && "$terraform_cli" output -no-color)
  run_step() {
    local log=$1
    shift
    if ! (cd "$work/main" && "$terraform_cli" "$@") > "$work/$log" 2>&1; then
      cat "$work/$log" >&2
      exit 1
    fi
  }
  echo "== renaming the running partition in place (demo_name = demo-app-02)"
  run_step rename.log apply -auto-approve -input=false -no-color -var demo_name=demo-app-02
  grep -E "Modifications complete|Apply complete" "$work/rename.log" || true
  echo "== destroying what the configuration created (the partition is powered off first)"
  run_step destroy.log destroy -auto-approve -input=false -no-color -var demo_name=demo-app-02
  grep -E "Destruction complete|Destroy complete" "$work/destroy.log" || true
else
  echo "== neither terraform nor tofu is installed: the same reads through the project's own"
  echo "   protocol client, which starts and configures the provider as Terraform does"
  "$build/tests/tfclient/vantrel-protocol-demo" "$build/provider/terraform-provider-vantrel"
fi
