#!/usr/bin/env bash
# Start-up time of a plugin binary as Terraform sees it: from launch to the handshake line on
# stdout, in the environment Terraform sets (magic cookie, protocol versions and a fresh client
# certificate, so the server's certificate generation counts). Goal: median below 50 ms.
#
#   bench/handshake_bench.sh [PLUGIN_BINARY] [RUNS]
#
# PLUGIN_BINARY defaults to the transport test server of the default preset's build; the release
# binary is build/default/release-stage/terraform-provider-vantrel_vVERSION. Each run
# is stopped with SIGTERM after its handshake. Reports min / median / p90 / max in ms, with
# automatic mutual TLS and without it (Terraform's TF_DISABLE_PLUGIN_TLS).
set -euo pipefail
cd "$(dirname "$0")/.."

binary=${1:-build/default/src/tfplugin/tfplugin_transport_test_server}
runs=${2:-50}
[[ -x $binary ]] || { echo "no executable at $binary (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Terraform's client certificate: ECDSA P-521 / SHA-512, self-signed, localhost, CA, both EKUs.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-521 -sha512 -nodes \
  -keyout "$work/key.pem" -out "$work/cert.pem" -days 1 -subj "/O=HashiCorp/CN=localhost" \
  -addext "subjectAltName=DNS:localhost" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "extendedKeyUsage=clientAuth,serverAuth" 2>/dev/null

export TF_PLUGIN_MAGIC_COOKIE=d602bf8f470bc67ca7faa0386276bbdd4330efaf76d1a219cb4d6991ca9872b2
export PLUGIN_PROTOCOL_VERSIONS=5,6 PLUGIN_MIN_PORT=10000 PLUGIN_MAX_PORT=25000

# Microseconds from launch to the handshake line, one number per line.
measure() {
  local i start end line pid status expected_status
  for ((i = 0; i < runs; i++)); do
    mkfifo "$work/out"
    start=${EPOCHREALTIME/[.,]/}
    "$binary" >"$work/out" 2>>"$work/stderr" </dev/null &
    pid=$!
    IFS= read -r line <"$work/out"
    end=${EPOCHREALTIME/[.,]/}
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    rm "$work/out"
    # Protocol 5 too, so that a Go provider can be timed beside ours; Go providers die of the
    # SIGTERM (status 143) where ours stops cleanly.
    case "$line" in
      "1|6|unix|"*) expected_status=0 ;;
      "1|5|unix|"*) expected_status=143 ;;
      *) echo "unexpected handshake line: $line" >&2; exit 1 ;;
    esac
    [[ $status == 0 || $status == "$expected_status" ]] ||
      { echo "plugin exited with status $status after SIGTERM" >&2; exit 1; }
    echo $((end - start))
  done
}

report() {
  sort -n | awk -v label="$1" '{ t[NR] = $1 / 1000 }
    END { printf "%-24s runs %d  min %.1f  median %.1f  p90 %.1f  max %.1f ms\n", label, NR,
          t[1], t[int((NR + 1) / 2)], t[int(NR * 0.9 + 0.5)], t[NR] }'
}

PLUGIN_CLIENT_CERT=$(cat "$work/cert.pem") measure | report "mutual TLS"
measure | report "plain text"
