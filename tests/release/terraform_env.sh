# Shared by the release tests (sourced, not run): the arguments CMake passes, a private
# working directory, the simulated console, a filesystem mirror holding the release zip,
# and a `terraform` that sees nothing of the caller's environment.
#
# Arguments: --release-dir=DIR --version=X.Y.Z --platform=OS_ARCH --address=HOST/NS/TYPE
#            --hmcsim=PROGRAM --world=FILE --cmake=PROGRAM [--suite=DIR] [--example=DIR]
#            [--linkage=static|shared --glibc=X.Y]

# shellcheck shell=bash
# The variables set here are read by the scripts that source this file.
# shellcheck disable=SC2034

set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

release_dir="" version="" platform="" address="" hmcsim="" world="" cmake="" suite="" example=""
linkage="" glibc=""
hmc_env=()
for argument in "$@"; do
  case "$argument" in
    --release-dir=*) release_dir=${argument#*=} ;;
    --version=*) version=${argument#*=} ;;
    --platform=*) platform=${argument#*=} ;;
    --address=*) address=${argument#*=} ;;
    --hmcsim=*) hmcsim=${argument#*=} ;;
    --world=*) world=${argument#*=} ;;
    --cmake=*) cmake=${argument#*=} ;;
    --suite=*) suite=${argument#*=} ;;
    --example=*) example=${argument#*=} ;;
    --linkage=*) linkage=${argument#*=} ;;
    --glibc=*) glibc=${argument#*=} ;;
    *) fail "unknown argument $argument" ;;
  esac
done
for required in release_dir version platform address hmcsim world cmake; do
  [ -n "${!required}" ] || fail "missing argument --${required//_/-}"
done

provider_type=${address##*/}
zip_name="terraform-provider-${provider_type}_${version}_${platform}.zip"
sums_name="terraform-provider-${provider_type}_${version}_SHA256SUMS"
manifest_name="terraform-provider-${provider_type}_${version}_manifest.json"
executable_name="terraform-provider-${provider_type}_v${version}"

# A release that was never installed is not known to work, so a missing Terraform fails.
terraform_bin=$(command -v terraform || true)
[ -n "$terraform_bin" ] || fail "terraform is not on PATH; the release tests need Terraform 1.6 or later"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-release.XXXXXX")
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Starts the simulated console on a free loopback port and sets the HMC_ variables the
# provider reads. Partitions start and stop in 200 ms so that power actions end quickly.
# Waiting reads the console's first line through a FIFO: it returns once the console
# listens, or at once when it exits before that.
start_hmcsim() {
  head -c 18 /dev/urandom | base64 >"$work/password"
  chmod 600 "$work/password"
  mkfifo "$work/sim.fifo"
  "$hmcsim" --listen 127.0.0.1:0 --world "$world" --user hscroot \
    --password-file "$work/password" --host-key "$work/host_key" \
    --activation-ms 200 --shutdown-ms 200 >"$work/sim.fifo" 2>"$work/sim.err" &
  sim_pid=$!
  local line=""
  exec 3<"$work/sim.fifo"
  IFS= read -r -t 60 -u 3 line || true
  exec 3<&-
  case "$line" in
    "listening on "*) ;;
    *) fail "vantrel-hmcsim did not start: ${line:-no output}; $(cat "$work/sim.err")" ;;
  esac
  local port=${line##*:}
  echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" >"$work/known_hosts"
  hmc_env=(HMC_HOST=127.0.0.1 "HMC_PORT=$port" HMC_USERNAME=hscroot
           "HMC_PASSWORD=$(cat "$work/password")" "HMC_KNOWN_HOSTS_FILE=$work/known_hosts")
}

# Puts the release zip into a filesystem mirror (the packed layout) and writes a CLI
# configuration that installs the provider from there and nothing from anywhere else.
install_mirror() {
  [ -f "$release_dir/$zip_name" ] || fail "$release_dir/$zip_name is missing (build the target release)"
  mkdir -p "$work/mirror/$address" "$work/home" "$work/plugin-cache"
  cp "$release_dir/$zip_name" "$work/mirror/$address/"
  cat >"$work/terraform.rc" <<RC
provider_installation {
  filesystem_mirror {
    path    = "$work/mirror"
    include = ["$address"]
  }
}
RC
}

# Runs terraform in directory $1 with the rest as its arguments, with exactly the variables
# below: nothing of the caller's environment (another CLI configuration, TF_LOG, HMC_
# settings, proxies) changes what Terraform or the provider does. The variables are set by
# `export` in a subshell rather than passed to env(1), so that the console's password is on
# no command line.
clean_terraform() (
  local dir=$1 path=$PATH tmp=${TMPDIR:-/tmp} name
  shift
  for name in $(compgen -e); do
    unset "$name" 2>/dev/null || true
  done
  export PATH="$path" HOME="$work/home" TMPDIR="$tmp" TF_IN_AUTOMATION=1 CHECKPOINT_DISABLE=1 \
    TF_CLI_CONFIG_FILE="$work/terraform.rc" TF_DATA_DIR="$work/tf-data" \
    TF_PLUGIN_CACHE_DIR="$work/plugin-cache"
  [ ${#hmc_env[@]} -eq 0 ] || export "${hmc_env[@]}"
  exec "$terraform_bin" "-chdir=$dir" "$@"
)

# clean_terraform with its output in $work/last.log; a failure shows it and fails the test.
run_terraform() {
  if ! clean_terraform "$@" >"$work/last.log" 2>&1; then
    cat "$work/last.log" >&2
    fail "terraform ${*:2} failed in $1"
  fi
}

# Terraform's h1: hash of a package directory (the Go modules dirhash): the SHA-256 of the
# sorted lines "SHA256-HEX  RELATIVE/PATH" of its files, in base64.
h1_hash() {
  local digest
  digest=$(cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | while IFS= read -r file; do
    printf '%s  %s\n' "$(sha256sum "$file" | cut -d' ' -f1)" "$file"
  done | sha256sum | cut -d' ' -f1)
  printf 'h1:%s\n' "$(printf '%b' "$(printf '%s' "$digest" | sed 's/../\\x&/g')" | base64 -w0)"
}
