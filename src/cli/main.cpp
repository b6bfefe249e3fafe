// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli: the digitizing engine without a window, for scripts and batch
// work.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/commandes.h"

namespace traject::cli {

const char* TexteAide() {
  return R"(Utilisation :
  traject-cli trace IMAGE X Y [--test] [--listing FICHIER] [--csv FICHIER]
                    [--etendu] [--tolerance N|auto]
  traject-cli trace-all IMAGE [--colour 0xBBGGRR] [--etendu] [--tolerance N|auto]
                    [--tout]
  traject-cli batch LISTE [--jobs N] [--shard K/N] [--etendu] [--tolerance N|auto]
  traject-cli demo PAGE FICHIER [--size LxH] [--visible LxH]
  traject-cli --help

trace   Numérise la trajectoire qui passe par le pixel (X, Y) de l'image IMAGE
        ou à côté, comme un clic dans la fenêtre de traject.
        IMAGE : bitmap Windows (.bmp) de 1, 4, 8, 16, 24 ou 32 bits, compressé
        ou non ; PNG et PPM sont aussi lus. L'image est convertie en 24 bits.
        La couleur suivie est la première couleur non noire du carré 3 x 3
        autour de (X, Y), lu colonne par colonne depuis l'ouest (NO, O, SO,
        N, Mi, S, NE, E, SE).
        Écrit sur la sortie standard un objet JSON :
          colour        couleur suivie, entier 0x00BBGGRR
          points        les points enregistrés, paires [x, y] dans l'ordre
          nb_points     leur nombre
          e1, e2        les deux extrémités [x, y] (-1 si non trouvée)
          point_debut   indice du premier point mesuré
          surface, perimetre  les deux mesures
          labels        texte des étiquettes de la fenêtre après la
                        numérisation (labNBPoints, labXE1, labYE1, labXE2,
                        labYE2, LblPoint0, LblPointN, LblSurface,
                        LblPerimetre, labInfos), avec "." comme séparateur
          messages      avec --test, chaque message du mode test, dans l'ordre
          listing       toutes les lignes du listing, en-têtes compris
          elapsed_us    durée de la numérisation seule, en microsecondes
          suivi         "exact" (les tables du 3 x 3) ou "etendu"
          branches      premier pixel [x, y] de chaque branche laissée par
                        le suivi étendu (vide avec le suivi exact)
          arret         null, ou {"x", "y", "raison"} : où et pourquoi le
                        suivi étendu a dû s'arrêter
        et, avec le suivi étendu, ce que la préparation du clic a trouvé :
          tolerance     la tolérance de couleur utilisée (celle choisie
                        par auto)
          fond          couleur du fond de l'image, entier 0x00BBGGRR
          epaisseur     épaisseur du trait en pixels (null sans trait)
          aminci        true si le trait, plus épais qu'un pixel, a été
                        suivi sur sa ligne médiane
          raccords      les trous franchis, [[x, y], [x, y]] de leur bord
                        atteint en premier à l'autre : une autre encre peinte
                        sur le trait, l'espace entre deux tirets ; les points
                        y suivent la droite entre les deux bords
  --test              mode test : relève les messages de diagnostic
  --listing FICHIER   écrit le listing comme "Trajectoire.txt"
                      (Windows-1252, CR LF après chaque ligne)
  --csv FICHIER       écrit les points en CSV (UTF-8, en-tête n,x,y) ; si
                      le fichier ne peut pas être écrit, le JSON est écrit
                      quand même et le code de sortie est 1
  --etendu            suivi étendu, pour les images réelles : le fond est
                      la couleur la plus répandue (pas toujours le noir),
                      la couleur suivie celle du pixel (X, Y) ou du trait
                      le plus proche à moins de 3 pixels ; le trait traverse
                      croisements, jonctions et pointes, une autre encre
                      peinte sur lui, les trous d'un trait en tirets et les
                      marqueurs, et un trait épais est suivi sur sa ligne
                      médiane ; "colour" est alors la couleur suivie ; sans
                      --tolerance, la tolérance est auto, qui vaut 0 sur un
                      dessin sur fond noir
  --tolerance N       tolérance de couleur du trait, entier de 0 à 255, ou
                      auto : choisie d'après les couleurs de l'image (le
                      fond, l'encre suivie, les encres et la grille près
                      d'elle) ; implique --etendu

trace-all
        Numérise toutes les trajectoires de IMAGE : chaque courbe 8-connexe
        de la couleur suivie (de toute couleur autre que le noir sans
        --colour), dans l'ordre de son premier pixel, de haut en bas puis de
        gauche à droite. Une courbe ouverte est suivie depuis sa première
        extrémité, une courbe fermée depuis son pixel le plus haut et le plus
        à gauche, comme un clic sur ce pixel. Tant qu'une courbe a des pixels
        non relevés (embranchements), un autre suivi part de sa première
        extrémité non relevée, ou de son premier pixel non relevé, et n'en
        garde que les tronçons neufs, chacun une trajectoire : un pixel
        n'appartient qu'à une trajectoire, sauf aux croisements, relevés une
        fois par passage.
        Avec --tolerance (images réelles : traits épais et lissés sur fond
        clair), chaque trait est pris depuis son premier pixel hors du fond,
        préparé comme un clic de trace --tolerance sans les pixels déjà
        pris par un autre trait, et chaque trajectoire de
        sa ligne médiane est numérisée ainsi en suivi étendu, dans les
        coordonnées de l'image ; une frange n'en donne pas d'autre. Les
        traits de moins de 9 pixels, les mélanges de deux encres (la plupart
        de leurs pixels touchent une encre d'une autre teinte) et les traits
        dont le fond est à la tolérance près de leur couleur sont écartés et
        comptés dans le bilan.
        À la tolérance auto (--etendu seul sur une image dont le fond n'est
        pas noir, ou --tolerance auto), seules les séries d'un graphique sont
        écrites, une trajectoire par courbe : le texte, les graduations, la
        grille, le cadre des axes et la légende sont mis à part et comptés
        dans le bilan.
        Écrit une ligne JSON par trajectoire, avec les premiers champs de
        trace (de colour à elapsed_us),
          depart        le pixel [x, y] d'où son suivi est parti
        puis ceux du suivi (suivi, branches, arret ; avec --etendu, aussi
        tolerance : 0, fond : 0, epaisseur : null, aminci : false ; avec
        --tolerance, ceux de trace --tolerance pour le trait, colour étant
        sa couleur suivie, puis raccords), avec --tout, ou à la tolérance
        auto sur une image réelle,
          genre         "serie", "texte", "grille", "axe" ou "legende"
        et un bilan sur la sortie d'erreur.
  --colour 0xBBGGRR   ne suit que cette couleur (ou son entier décimal) ;
                      avec --tolerance, les traits de couleur proche
  --etendu            chaque suivi est étendu : il traverse les croisements,
                      dont les pixels sont alors relevés une fois par
                      passage
  --tolerance N       numérise chaque trait d'une image réelle, à la
                      tolérance de couleur N (de 0 à 255, ou auto) ;
                      implique --etendu
  --tout              avec --etendu ou --tolerance, écrit aussi ce qui
                      n'est pas une série, chaque trajectoire avec son genre

batch   Exécute les lignes de LISTE, un fichier de lignes JSON (- : l'entrée
        standard), sur plusieurs fils :
          {"image": "a.bmp", "x": 10, "y": 20}  comme trace, avec au choix
                        "test": true, "listing": "FICHIER", "csv": "FICHIER",
                        "etendu": true et "tolerance": N ou "auto"
          {"image": "a.bmp", "all": true}       comme trace-all, avec au
                        choix "colour": "0xBBGGRR" ou son entier,
                        "etendu": true, "tolerance": N ou "auto" et
                        "tout": true
        Les lignes sont numérotées depuis 1 ; les lignes vides sont sautées.
        Écrit une ligne JSON par ligne, dans l'ordre de LISTE, qui commence
        par "line": son numéro, suivi des champs de trace, ou de
        "trajectoires": la liste des objets de trace-all. Une ligne en échec
        donne {"line": N, "erreur": "..."} et les autres continuent. Des
        lignes qui se suivent sur une même image ne la lisent qu'une fois.
        Sur un terminal, la sortie d'erreur montre la progression ; un bilan
        y est écrit à la fin.
  --jobs N            N fils de calcul (par défaut, un par cœur disponible)
  --shard K/N         ne garde que les lignes dont le numéro modulo N vaut K,
                      pour partager une liste entre N machines
  --etendu            suivi étendu pour toutes les lignes ("etendu": false
                      dans une ligne l'en retire)
  --tolerance N       tolérance pour toutes les lignes, qui implique --etendu
                      (celle d'une ligne l'emporte)

demo    Dessine une page de démonstration de traject et l'écrit en bitmap
        Windows 24 bits dans FICHIER. PAGE : accueil, exemples, pointes ou
        croisements.
  --size LxH          taille de l'image (par défaut 1240x700)
  --visible LxH       partie noire, la zone visible de la fenêtre, depuis
                      le coin en haut à gauche (par défaut toute l'image) ;
                      le reste est blanc

Codes de sortie :
  0  une numérisation a été faite (toutes avec trace-all, celles de chaque
     ligne avec batch), ou la page a été écrite
  1  fichier illisible comme image, ou LISTE illisible ; listing, CSV,
     page ou sortie standard impossible à écrire ; mémoire insuffisante
     (message en français sur la sortie d'erreur)
  2  arguments incorrects (utilisation sur la sortie d'erreur)
  3  aucune couleur autour du point : {"colour": null} ; avec --etendu,
     aucun trait près du point, et "arret" dit pourquoi
  4  batch : une ligne au moins a échoué
)";
}

int Usage(const std::string& pourquoi) {
  std::cerr << "traject-cli : " << pourquoi << "\n\n" << TexteAide();
  return SortieUsage;
}

}  // namespace traject::cli

int main(int argc, char** argv) {
  using namespace traject::cli;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << TexteAide();
    return SortieUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "aide") {
    std::cout << TexteAide();
    return SortieOk;
  }
  const std::string commande = args[0];
  args.erase(args.begin());
  try {
    if (commande == "trace") return CommandeTrace(args);
    if (commande == "trace-all") return CommandeToutes(args);
    if (commande == "batch") return CommandeLot(args);
    if (commande == "demo") return CommandeDemo(args);
  } catch (const std::bad_alloc&) {
    // A picture of a million specks, say: said plainly rather than aborted.
    std::cerr << "traject-cli : mémoire insuffisante pour finir la commande.\n";
    return SortieFichier;
  }
  return Usage("commande inconnue " + commande);
}
