# Shared by scripts/run and scripts/test. Sourced, not run.

# One compiler builds everything that runs the app's code: the program, the benches and the tests
# (CONTRIBUTING.md says why). Named on every configure, so that a tree made with another compiler
# is made again with this one.
COMPILER=clang++-14
BUILD_PACKAGES=(clang-14 cmake ninja-build pkg-config qt6-base-dev qt6-websockets-dev qt6-svg-dev
  qt6-httpserver-dev qcoro-qt6-dev qtkeychain-qt6-dev libqrencode-dev nlohmann-json3-dev libssl-dev libpng-dev libgl-dev
  libxkbcommon-dev mold libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev)
RUNTIME_PACKAGES=(xvfb xauth fontconfig fonts-dejavu-core dbus-daemon dbus-bin gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good libsecret-1-0 gnome-keyring trayer qt6-qpa-plugins)
WIN_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64)
# The sanitizers' runtimes with libFuzzer, and the symbolizer: the sanitized test tree and the fuzz
# targets (scripts/test).
FUZZ_PACKAGES=(libclang-rt-14-dev llvm-14)

# Installs only what is missing, so a ready machine skips apt entirely.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# A private runtime folder, as Qt wants one.
make_runtime_dir() {
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/kestrova-runtime.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
}

# Starts Xvfb on a free display and exports DISPLAY. Sets XVFB_PID.
start_xvfb() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  local tries=0
  while [ ! -s "$fd_file" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  DISPLAY=":$(head -n1 "$fd_file")"
  export DISPLAY
  rm -f "$fd_file"
}

# Inside a private D-Bus session: an unlocked keyring that lives in a throw-away folder.
start_keyring() {
  XDG_DATA_HOME=$(mktemp -d /tmp/kestrova-data.XXXXXX)
  export XDG_DATA_HOME
  local output
  output=$(echo -n "kestrova-throwaway" | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null || true)
  # The daemon prints the variables that its clients need.
  if [ -n "$output" ]; then
    eval "export $output"
  fi
}
