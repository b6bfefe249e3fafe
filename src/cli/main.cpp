// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli: the digitizing engine without a window, for scripts and batch
// work.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/commandes.h"
#include "imageio/ecriture_fichier.h"

namespace traject::cli {

const char* TexteAide() {
  return R"(Utilisation :
  traject-cli trace IMAGE X Y [--test] [--listing FICHIER] [--csv FICHIER]
                    [--etendu] [--tolerance N|auto] [--repere FICHIER|auto]
                    [--pas-x DX | --points N] [--separateur ';']
                    [--sans-listing]
  traject-cli trace-all IMAGE [--colour 0xBBGGRR] [--etendu] [--tolerance N|auto]
                    [--tout] [--sans-listing]
  traject-cli batch LISTE [--jobs N] [--shard K/N] [--memoire TAILLE]
                    [--etendu] [--tolerance N|auto]
                    [--repere FICHIER|auto] [--pas-x DX | --points N]
                    [--sans-listing]
  traject-cli demo PAGE FICHIER [--size LxH] [--visible LxH]
  traject-cli --help
  traject-cli --version

trace   Numérise la trajectoire qui passe par le pixel (X, Y) de l'image IMAGE
        ou à côté, comme un clic dans la fenêtre de traject.
        IMAGE : bitmap Windows (.bmp) de 1, 4, 8, 16, 24 ou 32 bits, compressé
        (RLE4, RLE8) ou non ; PNG, PBM, PGM, PPM et JPEG (de base, étendu ou
        progressif, en couleur ou en gris) sont aussi lus. L'image est
        convertie en 24 bits.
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
                        y suivent la droite entre les deux bords ; en
                        dernier, après les données
        et, avec --repere, --pas-x ou --points, les données :
          donnees       les points en unités du tracé, paires [X, Y] (en
                        pixels sans repère ; sous-pixel sur un trait épais),
                        null si elles n'ont pu être données
          repere        le repère utilisé (source "fichier" ou "auto",
                        échelles, points et leurs résidus en pixels,
                        residu_max, coefficients), ou null
          surface_plan  la surface en unités du tracé (axes linéaires),
                        sinon null
          erreur        pourquoi il n'y a pas de données (code 5)
        Les pixels ont leur origine au centre du pixel en haut à gauche, x
        vers la droite, y vers le bas ; surface en pixels², perimetre en
        pixels.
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
  --repere FICHIER    calibre les axes par FICHIER (NOM.repere.json :
                      {"x": {"echelle": "lineaire"}, "y": {"echelle":
                      "log10"}, "points": [{"px": 80, "py": 420, "x": 0},
                      ...]}, deux graduations par axe ou trois points
                      connus) ; un fichier illisible, mal formé ou faux
                      (valeur <= 0 sur un axe log10, points alignés) :
                      code 2 et rien n'est écrit ; un point à plus de 2
                      pixels de l'ajustement : un avertissement le nomme
  --repere auto       trouve le cadre des axes, leurs graduations, et lit
                      leurs étiquettes (Tesseract) ; sinon dit pourquoi
                      (« aucun axe trouvé », « graduations illisibles »)
                      et le code de sortie est 5
  --pas-x DX          un point tous les DX le long de x (en décades sur un
                      axe log10, en pixels sans repère), interpolé sur la
                      courbe ; refusé (code 5) si la courbe n'est pas une
                      fonction de x
  --points N          N points également espacés le long de la courbe
  --separateur ';'    le CSV séparé par des points-virgules, décimales à
                      la virgule ; avec les données, le CSV a les colonnes
                      n,x,y,X,Y
  --sans-listing      sans le champ listing (les mêmes points en texte) ;
                      tous les autres octets sont les mêmes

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
        grille, le cadre des axes, la légende et les bras des marqueurs sont
        mis à part et comptés dans le bilan.
        Écrit une ligne JSON par trajectoire, avec les premiers champs de
        trace (de colour à elapsed_us),
          depart        le pixel [x, y] d'où son suivi est parti
        puis ceux du suivi (suivi, branches, arret ; avec --etendu, aussi
        tolerance : 0, fond : 0, epaisseur : null, aminci : false ; avec
        --tolerance, ceux de trace --tolerance pour le trait, colour étant
        sa couleur suivie, puis raccords), avec --tout, ou à la tolérance
        auto sur une image réelle,
          genre         "serie", "texte", "grille", "axe", "legende" ou
                        "marque" (bras et boucles des marqueurs, pointes
                        d'une série)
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
  --sans-listing      chaque objet sans son champ listing

batch   Exécute les lignes de LISTE, un fichier de lignes JSON (- : l'entrée
        standard), sur plusieurs fils :
          {"image": "a.bmp", "x": 10, "y": 20}  comme trace, avec au choix
                        "test": true, "listing": "FICHIER", "csv": "FICHIER",
                        "etendu": true, "tolerance": N ou "auto",
                        "repere": "FICHIER" ou "auto", "pas-x": DX,
                        "points": N, "separateur": ";" et "sans-listing": true
          {"image": "a.bmp", "all": true}       comme trace-all, avec au
                        choix "colour": "0xBBGGRR" ou son entier,
                        "etendu": true, "tolerance": N ou "auto",
                        "tout": true et "sans-listing": true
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
  --memoire TAILLE    la mémoire que les images en cours, le travail sur
                      elles et leurs sorties peuvent prendre ensemble : des
                      octets, ou un nombre suivi de K, M, G ou T (puissances
                      de 1024), comme 8G ou 500M ; par défaut les trois
                      quarts de la mémoire que le processus peut prendre.
                      Une ligne attend qu'il y ait la place ; une ligne qui
                      ne tiendrait pas seule échoue, avec la raison
        Si le système refuse des fils de calcul, batch continue avec ceux
        qu'il a, ou seul, et le dit sur la sortie d'erreur. Une ligne n'arrête
        jamais les autres ; si autre chose empêche de continuer, les sorties
        faites sont écrites et le code de sortie est 1.
  --etendu            suivi étendu pour toutes les lignes ("etendu": false
                      dans une ligne l'en retire)
  --tolerance N       tolérance pour toutes les lignes, qui implique --etendu
                      (celle d'une ligne l'emporte)
  --repere FICHIER    un repère pour toutes les lignes (celui d'une ligne
                      l'emporte) ; auto lit les axes de chaque image une
                      fois pour toutes ses lignes
  --pas-x DX, --points N  pour toutes les lignes
  --sans-listing      aucune ligne n'écrit son listing ("sans-listing":
                      false dans une ligne le remet)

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
  2  arguments incorrects (une ligne sur la sortie d'erreur dit pourquoi),
     dont un nom de fichier vide ou un point (X, Y) hors de l'image : le
     carré 3 x 3 autour de lui doit la toucher
  3  aucune couleur autour du point : {"colour": null} ; avec --etendu,
     aucun trait près du point, ou un trait qui ne donne aucun point, et
     "arret" dit pourquoi
  4  batch : une ligne au moins a échoué
  5  trace : les données en unités du tracé n'ont pu être données (aucun
     axe trouvé par --repere auto, courbe qui n'est pas une fonction de x
     pour --pas-x) ; "erreur" dit pourquoi
)";
}

int Usage(const std::string& pourquoi) {
  std::cerr << "traject-cli : " << pourquoi << ". Voir « traject-cli --help ».\n";
  return SortieUsage;
}

}  // namespace traject::cli

int main(int argc, char** argv) {
  using namespace traject::cli;
  traject::IgnoreLimiteTaille();
  // The last resort, for what escapes a thread: a French reason and exit 1,
  // never abort's 134.
  std::set_terminate([] {
    static const char texte[] = "traject-cli : erreur interne, la commande s'arrête.\n";
    (void)!::write(STDERR_FILENO, texte, sizeof texte - 1);
    std::_Exit(SortieFichier);
  });
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("commande manquante");
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "aide") {
    // A help that did not reach its file is no success either.
    errno = 0;
    if (std::fputs(TexteAide(), stdout) >= 0 && std::fflush(stdout) == 0) return SortieOk;
    std::cerr << MessageEchecSortie(errno != 0 ? errno : EIO) << "\n";
    return SortieFichier;
  }
  if (args[0] == "--version") {
    std::cout << "traject-cli " TRAJECT_VERSION "\n";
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
  } catch (...) {
    std::cerr << "traject-cli : erreur interne, la commande s'arrête.\n";
    return SortieFichier;
  }
  return Usage("commande inconnue « " + commande + " »");
}
