# Sourced by the top-level scripts: installs the Debian packages the build needs, only when absent.

TAVREL_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev
  povray povray-includes fonts-povray qt6-image-formats-plugins
  clang libclang-rt-14-dev llvm lld clang-format
  qt6-base-dev libqt6opengl6-dev qt6-svg-dev xvfb xauth locales xdotool openbox x11-utils
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libqscintilla2-qt6-dev zlib1g-dev libdeflate-dev libpng-dev jq
  libacl1-dev libattr1-dev libxcb1-dev
  libx11-dev libxext-dev libxcomposite-dev libxdamage-dev x11-apps python3
  # Qt's GUI module looks for it at every configure, and says so on each of its 20 targets.
  libxkbcommon-dev
)

tavrel_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ccache keyed on paths relative to the source root, so clones in other folders share the cache.
tavrel_ccache_env() {
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
}
