#!/usr/bin/env bash
# scripts/setup against a stand-in package database: which packages it counts as installed and
# what it asks apt-get to install. dpkg, dpkg-query, apt-get and id are stand-ins on PATH (the
# machine's own packages are never touched); dpkg-query answers as the real one does on a
# machine with a second architecture: a name without one lists every architecture's copy.
# Usage: setup_test.sh path/to/scripts/setup
set -euo pipefail
setup=$(realpath "$1")

work=$(mktemp -d "${TMPDIR:-/tmp}/setup-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/tmp"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cat >"$work/bin/dpkg" <<'EOF'
#!/usr/bin/env bash
[[ "$1" == --print-architecture ]] && echo amd64
EOF
# One line per installed copy in $WORLD: name architecture status (three words).
cat >"$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
format='${Package}\n'
names=()
for arg; do
  case $arg in
    -W) ;;
    -f=*) format=${arg#-f=} ;;
    *) names+=("$arg") ;;
  esac
done
code=0
for query in "${names[@]}"; do
  name=${query%%:*}
  wanted=; [[ "$query" == *:* ]] && wanted=${query#*:}
  found=0
  while read -r package architecture s1 s2 s3; do
    [[ "$package" == "$name" && (-z "$wanted" || "$architecture" == "$wanted") ]] || continue
    found=1
    line=${format//'${Package}'/$package}
    line=${line//'${Architecture}'/$architecture}
    line=${line//'${Status}'/"$s1 $s2 $s3"}
    printf '%b' "$line"
  done <"$WORLD"
  ((found)) || { echo "dpkg-query: no packages found matching $query" >&2; code=1; }
done
exit $code
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$CALLS"
EOF
cat >"$work/bin/id" <<'EOF'
#!/usr/bin/env bash
echo 0
EOF
chmod +x "$work/bin/"*

# The package list of the script under test, and the arm64 twins scripts/test-arm64 installs.
mapfile -t packages < <(sed -n '/^packages=(/,/^)/p' "$setup" | sed -e 's/#.*//' -e 's/packages=(//' -e 's/)//' |
  tr ' ' '\n' | grep -v '^$')
[[ ${#packages[@]} -gt 20 ]] || fail "read only ${#packages[@]} package names from $setup"
twins=(libsqlite3-dev libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev
  libgif-dev libgtest-dev libgmock-dev libcpp-httplib-dev)

# world PACKAGE_TO_CHANGE LINE...: every package installed natively with its arm64 twin; the
# first argument's own lines are replaced by the lines given.
world() {
  local changed=$1 package twin line
  shift
  : >"$work/world"
  for package in "${packages[@]}"; do
    [[ "$package" == "$changed" ]] && continue
    local architecture=amd64
    [[ "$package" == fonts-* ]] && architecture=all
    echo "$package $architecture install ok installed" >>"$work/world"
  done
  for twin in "${twins[@]}"; do
    [[ "$twin" == "$changed" ]] || echo "$twin arm64 install ok installed" >>"$work/world"
  done
  for line; do echo "$line" >>"$work/world"; done
}

# run CASE: runs the script; the exit code in $code, what it printed in $output and the
# apt-get calls in $calls.
run() {
  : >"$work/calls"
  code=0
  output=$(PATH="$work/bin:$PATH" WORLD="$work/world" CALLS="$work/calls" TMPDIR="$work/tmp" bash "$setup" 2>&1) ||
    code=$?
  calls=$(cat "$work/calls")
  [[ -z "$(ls -A "$work/tmp")" ]] || fail "$1: the script left $(ls -A "$work/tmp") in its temporary folder"
}

world none
run "every package there, some with arm64 twins"
[[ $code -eq 0 && -z "$output" && -z "$calls" ]] ||
  fail "every package there, some with arm64 twins: exit $code, printed '$output', apt-get '$calls'"

cases=(
  "libpng-dev|libpng-dev arm64 install ok installed|only the arm64 twin installed"
  "libsqlite3-dev||not installed at all"
  "cmake|cmake amd64 deinstall ok config-files|removed, its settings kept"
  "fonts-dejavu-core|fonts-dejavu-core all deinstall ok config-files|an all-architecture package removed"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r package line what <<<"$entry"
  world "$package" ${line:+"$line"}
  run "$what"
  [[ $code -eq 0 && "$calls" == "update -qq"$'\n'"install -y -qq --no-install-recommends $package" ]] ||
    fail "$package $what: exit $code, printed '$output', apt-get '$calls' (only $package should be installed)"
done

# A failed install says so and shows the end of the log.
world libpng-dev
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
[[ "$1" == update ]] && exit 0
echo "E: Unable to locate package $*"
exit 100
EOF
run "a failed install"
[[ $code -ne 0 && "$output" == *"failed"*"Unable to locate package"* ]] ||
  fail "a failed install: exit $code, printed '$output'"

if [[ $failures -gt 0 ]]; then
  echo "setup_test: $failures failed" >&2
  exit 1
fi
echo "setup_test: passed"
