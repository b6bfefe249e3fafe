#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ctest: the programs given (the digest test, the pages' tests) must pass
# under fontconfig settings unlike any machine's own, since the pages are
# drawn with the fonts the program carries:
#   toutes           every installed font, and those of the folders named in
#                    TRAJECT_POLICES_EN_PLUS (roots where font packages were
#                    unpacked with dpkg-deb -x, separated by ":");
#   sans-liberation  the same without Debian's fonts-liberation files, so
#                    that "Liberation Sans" is Liberation 2 or nothing.
# Both prefer serif faces for every face the pages name, give installed
# fonts the names "Arial", "Impact", "MS Sans Serif", "Small Fonts" and
# "Arial Narrow", and ask for antialiasing, the autohinter, slight hinting,
# subpixel order and synthetic bold. Under CI=true, Liberation 2, Noto and
# URW base 35 must be among the fonts (.ci/run installs them). With --cli,
# traject-cli's four pages must also come out byte for byte as they do
# under the machine's own settings (the welcome page has no digest).
#   autres_polices.sh DOSSIER [--cli TRAJECT_CLI] PROGRAMME...
set -euo pipefail
dossier=$1
shift
cli=""
if [ "${1:-}" = --cli ]; then
  cli=$2
  shift 2
fi
pages=(accueil exemples pointes croisements)
rm -rf "$dossier"
mkdir -p "$dossier"

dossiers_polices=(/usr/share/fonts /usr/local/share/fonts)
regles_paquets=()
IFS=: read -r -a racines <<<"${TRAJECT_POLICES_EN_PLUS:-}"
for racine in "${racines[@]}"; do
  [ -d "$racine/usr/share/fonts" ] && dossiers_polices+=("$racine/usr/share/fonts")
  # The packages' rules, as conf.d enables them (links to conf.avail that
  # point into / until the package is installed).
  for lien in "$racine"/etc/fonts/conf.d/*.conf; do
    [ -e "$lien" ] || [ -L "$lien" ] || continue
    nom=$(basename "$(readlink -f "$lien")")
    for regle in "$racine/usr/share/fontconfig/conf.avail/$nom" "$racine/etc/fonts/conf.avail/$nom"; do
      [ -f "$regle" ] && regles_paquets+=("$regle")
    done
  done
done

trouve() {
  local d
  for d in "${dossiers_polices[@]}"; do
    [ -n "$(find "$d" -path "*$1" -print -quit 2>/dev/null)" ] && return 0
  done
  return 1
}
manquantes=()
trouve liberation2/LiberationSans-Regular.ttf || manquantes+=(fonts-liberation2)
trouve /NotoSerif-Regular.ttf || manquantes+=(fonts-noto-core)
trouve /NimbusSans-Regular.otf || manquantes+=(fonts-urw-base35)
if [ ${#manquantes[@]} -gt 0 ]; then
  echo "polices absentes : ${manquantes[*]}"
  if [ "${CI:-}" = true ]; then
    echo "en intégration continue, .ci/run les installe"
    exit 1
  fi
fi

# Installed fonts given the names the pages and the window ask for: the
# first of each pair that exists takes the name.
renommees=("DejaVu Serif:Arial" "DejaVu Sans Mono:Impact" "Noto Serif:MS Sans Serif"
  "Nimbus Roman:Small Fonts" "Nimbus Mono PS:Arial Narrow")
preferees="<family>Noto Serif</family><family>Nimbus Roman</family><family>DejaVu Serif</family>"

ecrit_reglage() {
  local nom=$1 rejet=$2 d r paire
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for d in "${dossiers_polices[@]}"; do echo "  <dir>$d</dir>"; done
    echo "  <cachedir>$dossier/cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    for r in "${regles_paquets[@]}"; do echo "  <include ignore_missing=\"yes\">$r</include>"; done
    [ -n "$rejet" ] && echo "  <selectfont><rejectfont><glob>$rejet</glob></rejectfont></selectfont>"
    for paire in "${renommees[@]}"; do
      echo "  <match target=\"scan\"><test name=\"family\"><string>${paire%%:*}</string></test>"
      echo "    <edit name=\"family\" mode=\"prepend\"><string>${paire#*:}</string></edit></match>"
    done
    for f in "Liberation Sans" "Liberation Sans Narrow" Arial "Arial Narrow" Impact "MS Sans Serif" \
      "Small Fonts" "DejaVu Sans" sans-serif; do
      echo "  <alias binding=\"strong\"><family>$f</family><prefer>$preferees</prefer></alias>"
    done
    echo '  <match target="font">'
    echo '    <edit name="antialias" mode="assign"><bool>true</bool></edit>'
    echo '    <edit name="hinting" mode="assign"><bool>true</bool></edit>'
    echo '    <edit name="autohint" mode="assign"><bool>true</bool></edit>'
    echo '    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>'
    echo '    <edit name="rgba" mode="assign"><const>rgb</const></edit>'
    echo '    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>'
    echo '    <edit name="embolden" mode="assign"><bool>true</bool></edit>'
    echo '  </match>'
    echo '</fontconfig>'
  } >"$dossier/$nom.conf"
}
if [ -n "$cli" ]; then
  for page in "${pages[@]}"; do "$cli" demo "$page" "$dossier/machine-$page.bmp" 2>>"$dossier/cli.txt"; done
fi
ecrit_reglage toutes ""
ecrit_reglage sans-liberation "/usr/share/fonts/truetype/liberation/*"

echoues=()
for reglage in toutes sans-liberation; do
  export FONTCONFIG_FILE="$dossier/$reglage.conf"
  if command -v fc-match >/dev/null; then
    for f in "Liberation Sans" Arial; do
      echo "$reglage : « $f » donne $(fc-match -f '%{family[0]} (%{file})' "$f")"
    done
  fi
  for page in ${cli:+"${pages[@]}"}; do
    "$cli" demo "$page" "$dossier/$reglage-$page.bmp" 2>>"$dossier/cli.txt"
    cmp -s "$dossier/machine-$page.bmp" "$dossier/$reglage-$page.bmp" || echoues+=("page $page ($reglage)")
  done
  for programme in "$@"; do
    if ! "$programme" --gtest_brief=1 >"$dossier/$reglage-$(basename "$programme").txt" 2>&1; then
      cat "$dossier/$reglage-$(basename "$programme").txt"
      echoues+=("$(basename "$programme") ($reglage)")
    fi
  done
done
if [ ${#echoues[@]} -gt 0 ]; then
  echo "échecs sous d'autres polices : ${echoues[*]}"
  exit 1
fi
echo "réussis sous les réglages toutes et sans-liberation : $*"
