# The Debian packages that building, testing and running need: the one list,
# sourced by scripts/run.sh, scripts/test.sh and scripts/sanitize.sh (and so
# by the CI, which runs scripts/test.sh).
VYR_PACKAGES=(cmake ninja-build ccache g++ pkg-config qt6-base-dev qt6-translations-l10n libsqlite3-dev
              libxlsxwriter-dev libfontconfig-dev libgtest-dev python3 python3-openpyxl poppler-utils fonts-noto-cjk
              xvfb xauth locales)

# Installs the packages of the list that are not installed (apt-get, through
# sudo unless run as root). Nothing happens when all are there, or on a
# system without dpkg (then the build says what it misses).
vyr_install_missing_packages() {
  command -v dpkg-query >/dev/null 2>&1 || return 0
  local missing=() p
  for p in "${VYR_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing the missing packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tests check the decimal point under a comma-decimal locale: generates
# de_DE.UTF-8 when it is missing (the locale data come with "locales").
vyr_ensure_test_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  command -v localedef >/dev/null 2>&1 || return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Generating the locale de_DE.UTF-8 for the tests" >&2
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
}
