#!/usr/bin/env bash
# The main job: builds the project, starts the simulated console with the example world on a
# free loopback port, and runs console commands through our client against it.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" \
  --target vantrel-hmcsim vantrel-console-demo >/dev/null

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

build/default/hmcsim/vantrel-hmcsim --listen 127.0.0.1:0 --world hmcsim/worlds/example.json \
  --user hscroot --password-file "$work/password" --host-key "$work/host_key" \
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
echo "simulated console listening on $address"

# Trust exactly the simulator's host key.
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" > "$work/known_hosts"

HMC_HOST=127.0.0.1 HMC_PORT="$port" HMC_USERNAME=hscroot \
HMC_PASSWORD="$(cat "$work/password")" HMC_KNOWN_HOSTS_FILE="$work/known_hosts" \
  build/default/src/vantrel-console-demo
