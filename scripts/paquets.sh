# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the other scripts: installs the Debian packages not installed
# yet, through sudo when not root, updating the package lists first.
installe_paquets() {
  local manquants=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
  done
  [ ${#manquants[@]} -eq 0 ] && return 0
  echo "Installation des paquets Debian : ${manquants[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${manquants[@]}"
}

# Generates the locale named (as "fr_FR.UTF-8") when the system lacks it,
# through sudo when not root; needs the package locales.
genere_locale() {
  local nom=$1 normal
  normal=$(printf '%s' "$1" | sed 's/\.UTF-8$/.utf8/')
  locale -a 2>/dev/null | grep -x "$normal" >/dev/null && return 0
  echo "Génération de la locale $nom"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if grep -q "^# *$nom UTF-8" /etc/locale.gen; then
    "${sudo[@]}" sed -i "s/^# *\($nom UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$nom UTF-8" /etc/locale.gen; then
    echo "$nom UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen
}
