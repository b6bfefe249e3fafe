# SPDX-License-Identifier: GPL-3.0-or-later
"""One-pixel curves from real pictures, with their ground truth, for
build/bench/mesure_suivi --reel (format: tests/common/cas_suivi/reels.h).
The pictures are the samples that ship with Debian's python3-skimage, read
from its data folder (nothing is fetched).

- coins: a curve with 4-connected corners or 2 x 2 blocks and no
  junction: an object's contour (OpenCV, every diagonal step turned into
  an L at some rate, closed or a piece of it), an edge map's (Canny)
  junction-free curve, or one series of a plot drawn by matplotlib without
  antialiasing at under a pixel's width.
- croisements: a plot, two or three series crossing (intensity profiles of
  a sample's rows, smoothed, drawn by OpenCV as lines of one pixel, 8- or
  4-connected, or by matplotlib as above), or two contours laid over each
  other; each series and contour is a stroke of its own.
- embranchements: a skeleton of a thresholded sample (scikit-image's, or
  OpenCV's Zhang-Suen or Guo-Hall thinning), or an edge map's curve,
  holding a junction.

Every case is a small picture of its own. The seed picks thresholds,
rows, crops, corner rates; the same seed gives the same file with the same
Debian packages.

    courbes_reelles.py GRAINE FICHIER    writes the cases of that seed
"""
import os
import sys

import cv2
import matplotlib
import numpy as np
import skimage
from scipy import ndimage
from skimage import feature, filters, io, morphology, transform

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend)

DOSSIER = os.path.join(os.path.dirname(skimage.__file__), "data")
IMAGES = ["astronaut.png", "brick.png", "camera.png", "cell.png", "chelsea.png", "clock_motion.png",
          "coffee.png", "coins.png", "grass.png", "gravel.png", "horse.png", "hubble_deep_field.jpg",
          "ihc.png", "logo.png", "microaneurysms.png", "moon.png", "motorcycle_left.png", "page.png",
          "phantom.png", "retina.jpg", "rocket.jpg", "text.png"]
MARGE = 3
HUIT = np.ones((3, 3), dtype=int)


def gris(nom, taille):
    """The sample in grey, 0 to 1, its longer side taille pixels."""
    img = io.imread(os.path.join(DOSSIER, nom))
    if img.ndim == 3:
        img = img[..., :3].astype(float) @ [0.299, 0.587, 0.114] if img.shape[2] >= 3 else img[..., 0]
    img = np.asarray(img, dtype=float)
    img = (img - img.min()) / max(1e-9, img.max() - img.min())
    echelle = taille / max(img.shape)
    return transform.rescale(img, echelle, anti_aliasing=True, order=1)


def voisins(masque):
    """Per pixel, how many of its 8 neighbours are set."""
    return ndimage.convolve(masque.astype(int), HUIT, mode="constant") - masque.astype(int)


def sans_jonction(masque):
    """True when the pixels, thinned, hold no pixel with three neighbours:
    a plain curve, whatever its corners and 2 x 2 blocks."""
    mince = morphology.thin(masque)
    return mince.sum() >= 2 and not (voisins(mince)[mince] >= 3).any()


def a_des_coins(masque):
    """A pixel whose two neighbours touch each other, or a 2 x 2 block."""
    v = voisins(masque)
    bloc = masque[:-1, :-1] & masque[1:, :-1] & masque[:-1, 1:] & masque[1:, 1:]
    if bloc.any():
        return True
    for y, x in zip(*np.nonzero(masque & (v == 2))):
        q = [(y + dy, x + dx) for dy in (-1, 0, 1) for dx in (-1, 0, 1)
             if (dy or dx) and 0 <= y + dy < masque.shape[0] and 0 <= x + dx < masque.shape[1]
             and masque[y + dy, x + dx]]
        if len(q) == 2 and abs(q[0][0] - q[1][0]) <= 1 and abs(q[0][1] - q[1][1]) <= 1:
            return True
    return False


def recadre(traits):
    """The strokes moved to a MARGE pixel frame; the picture's size."""
    tous = np.concatenate([np.array(sorted(t)) for t in traits])
    y0, x0 = tous.min(axis=0)
    y1, x1 = tous.max(axis=0)
    deplaces = [{(y - y0 + MARGE, x - x0 + MARGE) for (y, x) in t} for t in traits]
    return deplaces, int(x1 - x0 + 2 * MARGE + 1), int(y1 - y0 + 2 * MARGE + 1)


def masque_de(pixels, h, w):
    m = np.zeros((h, w), dtype=bool)
    for (y, x) in pixels:
        m[y, x] = True
    return m


class Sortie:
    def __init__(self, chemin):
        self.f = open(chemin, "w", encoding="utf-8")
        self.f.write("# One-pixel curves from real pictures, written by bench/courbes_reelles.py\n")
        self.compte = {}

    def cas(self, genre, nom, traits):
        traits, w, h = recadre(traits)
        self.f.write(f"cas {genre} {w} {h} {nom}\n")
        for t in traits:
            self.f.write(f"trait {len(t)} " + " ".join(f"{x} {y}" for (y, x) in sorted(t)) + "\n")
        self.compte[genre] = self.compte.get(genre, 0) + 1


def contours(img, seuil, flou):
    """The objects' outlines, each as its chain of (y, x), 8-connected."""
    binaire = (filters.gaussian(img, flou) > seuil).astype(np.uint8)
    binaire = morphology.binary_opening(binaire, morphology.disk(1)).astype(np.uint8)
    cs, _ = cv2.findContours(binaire, cv2.RETR_LIST, cv2.CHAIN_APPROX_NONE)
    return [[(int(p[0][1]), int(p[0][0])) for p in c] for c in cs if 40 <= len(c) <= 1500]


def en_coins(chaine, taux, alea, fermee):
    """Each diagonal step turned into an L at rate taux, on either side."""
    r = []
    n = len(chaine)
    for i in range(n if fermee else n - 1):
        a, b = chaine[i], chaine[(i + 1) % n]
        r.append(a)
        if a[0] != b[0] and a[1] != b[1] and alea.random() < taux:
            r.append((a[0], b[1]) if alea.random() < 0.5 else (b[0], a[1]))
    if not fermee:
        r.append(chaine[-1])
    return r


def simple(pixels):
    traits, w, h = recadre([pixels])
    return sans_jonction(masque_de(traits[0], h, w))


def coins_de_contours(sortie, alea, images, voulus):
    faits = 0
    for essai in range(40 * voulus):
        if faits >= voulus:
            return
        nom = images[alea.integers(len(images))]
        img = gris(nom, int(alea.integers(160, 400)))
        seuil, flou = float(alea.uniform(0.25, 0.75)), float(alea.uniform(0.5, 3))
        cs = contours(img, seuil, flou)
        if not cs:
            continue
        c = cs[alea.integers(len(cs))]
        fermee = alea.random() < 0.6
        if not fermee:
            debut = int(alea.integers(len(c)))
            longueur = int(alea.integers(len(c) // 4, 3 * len(c) // 4 + 1))
            c = [c[(debut + k) % len(c)] for k in range(longueur)]
        taux = float(alea.choice([0.3, 0.6, 1.0]))
        pixels = set(en_coins(c, taux, alea, fermee))
        if len(pixels) < 30 or not simple(pixels):
            continue
        traits, w, h = recadre([pixels])
        if not a_des_coins(masque_de(traits[0], h, w)):
            continue
        sortie.cas("coins", f"contour {nom} seuil {seuil:.2f} flou {flou:.1f} coins {taux:.0%}"
                   f"{'' if fermee else ' ouvert'}", [pixels])
        faits += 1


def bords(sortie, alea, images, coins_voulus, embranchements_voulus):
    """Canny's curves: without junction to corners, with one to branchings."""
    faits = {"coins": 0, "embranchements": 0}
    voulus = {"coins": coins_voulus, "embranchements": embranchements_voulus}
    for essai in range(40):
        if all(faits[g] >= voulus[g] for g in faits):
            return
        nom = images[alea.integers(len(images))]
        img = gris(nom, int(alea.integers(200, 400)))
        sigma = float(alea.uniform(1.5, 3.5))
        bord = feature.canny(img, sigma=sigma)
        etiquettes, n = ndimage.label(bord, structure=HUIT)
        ordre = alea.permutation(n) + 1
        for k in ordre:
            ys, xs = np.nonzero(etiquettes == k)
            if not 30 <= len(ys) <= 1500:
                continue
            pixels = set(zip(ys.tolist(), xs.tolist()))
            traits, w, h = recadre([pixels])
            m = masque_de(traits[0], h, w)
            genre = "coins" if sans_jonction(m) else "embranchements"
            if faits[genre] >= voulus[genre] or (genre == "coins" and not a_des_coins(m)):
                continue
            sortie.cas(genre, f"bords {nom} sigma {sigma:.1f}", [pixels])
            faits[genre] += 1


def squelettes(sortie, alea, images, voulus):
    faits = 0
    for essai in range(40 * voulus):
        if faits >= voulus:
            return
        nom = images[alea.integers(len(images))]
        img = gris(nom, int(alea.integers(160, 400)))
        seuil, flou = float(alea.uniform(0.25, 0.75)), float(alea.uniform(1, 3))
        binaire = filters.gaussian(img, flou) > seuil
        if alea.random() < 0.5:
            binaire = ~binaire
        binaire = morphology.remove_small_objects(binaire, 30)
        # Three ways of thinning, as tools make skeletons: scikit-image's,
        # and OpenCV's Zhang-Suen and Guo-Hall, which leave corners.
        methode = ["skeletonize", "Zhang-Suen", "Guo-Hall"][int(alea.integers(3))]
        if methode == "skeletonize":
            sq = morphology.skeletonize(binaire)
        else:
            sorte = cv2.ximgproc.THINNING_ZHANGSUEN if methode == "Zhang-Suen" else cv2.ximgproc.THINNING_GUOHALL
            sq = cv2.ximgproc.thinning(binaire.astype(np.uint8) * 255, thinningType=sorte) > 0
        etiquettes, n = ndimage.label(sq, structure=HUIT)
        if n == 0:
            continue
        for k in (alea.permutation(n) + 1)[:4]:
            ys, xs = np.nonzero(etiquettes == k)
            if not 30 <= len(ys) <= 2000:
                continue
            pixels = set(zip(ys.tolist(), xs.tolist()))
            traits, w, h = recadre([pixels])
            if sans_jonction(masque_de(traits[0], h, w)):
                continue
            sortie.cas("embranchements", f"squelette {methode} {nom} seuil {seuil:.2f} flou {flou:.1f}", [pixels])
            faits += 1
            if faits >= voulus:
                return


def pixels_ligne(points, w, h, type_ligne):
    toile = np.zeros((h, w), dtype=np.uint8)
    cv2.polylines(toile, [np.array(points, dtype=np.int32).reshape(-1, 1, 2)], False, 255, 1, type_ligne)
    ys, xs = np.nonzero(toile)
    return set(zip(ys.tolist(), xs.tolist()))


def se_touchent(a, b):
    return any((y + dy, x + dx) in b for (y, x) in a for dy in (-1, 0, 1) for dx in (-1, 0, 1))


def accepte_croisement(traits):
    """Each stroke a plain curve, each touching another, sharing little."""
    if any(len(t) < 30 or not simple(t) for t in traits):
        return False
    for i, t in enumerate(traits):
        autres = set().union(*[u for j, u in enumerate(traits) if j != i])
        if len(t & autres) > 0.05 * len(t) or not se_touchent(t, autres):
            return False
    return True


def courbes(sortie, alea, images, voulus):
    """Plots of intensity profiles of a sample's rows."""
    faits = 0
    for essai in range(40 * voulus):
        if faits >= voulus:
            return
        nom = images[alea.integers(len(images))]
        img = gris(nom, 400)
        w, h = int(alea.integers(150, 400)), int(alea.integers(100, 260))
        n = int(alea.choice([2, 2, 3]))
        pas = int(alea.choice([1, 2, 3, 5]))
        type_ligne = cv2.LINE_8 if alea.random() < 0.7 else cv2.LINE_4
        lissage = float(alea.uniform(1, 8))
        traits = []
        for _ in range(n):
            ligne = img[int(alea.integers(img.shape[0]))]
            profil = ndimage.gaussian_filter1d(np.interp(np.linspace(0, len(ligne) - 1, w), np.arange(len(ligne)),
                                                         ligne), lissage)
            xs = np.arange(0, w, pas)
            ys = (h - 1 - MARGE) - profil[xs] * (h - 1 - 2 * MARGE)
            traits.append(pixels_ligne(list(zip(xs.tolist(), np.rint(ys).astype(int).tolist())), w, h,
                                       type_ligne))
        if not accepte_croisement(traits):
            continue
        sortie.cas("croisements", f"courbes {nom} {n} séries pas {pas} lissage {lissage:.1f}"
                   f"{' 4-connexes' if type_ligne == cv2.LINE_4 else ''}", traits)
        faits += 1


def series_mpl(profils, w, h, largeur):
    """Each profile (0 to 1 over w columns) drawn alone by matplotlib in the
    same axes, without antialiasing: its pixels."""
    traits = []
    for profil in profils:
        fig = plt.figure(figsize=(w / 100, h / 100), dpi=100)
        ax = fig.add_axes([0, 0, 1, 1])
        ax.axis("off")
        ax.plot(np.arange(len(profil)), profil, lw=largeur * 72 / 100, antialiased=False, color="k")
        ax.set_xlim(-MARGE, len(profil) - 1 + MARGE)
        ax.set_ylim(-0.05, 1.05)
        fig.canvas.draw()
        m = np.asarray(fig.canvas.buffer_rgba())[..., 0] < 128
        plt.close(fig)
        ys, xs = np.nonzero(m)
        traits.append(set(zip(ys.tolist(), xs.tolist())))
    return traits


def courbes_mpl(sortie, alea, images, coins_voulus, croisements_voulus):
    """Plots of profiles drawn by matplotlib: one series alone to corners,
    several to crossings."""
    faits = {"coins": 0, "croisements": 0}
    voulus = {"coins": coins_voulus, "croisements": croisements_voulus}
    for essai in range(40 * (coins_voulus + croisements_voulus)):
        if all(faits[g] >= voulus[g] for g in faits):
            return
        genre = "coins" if faits["coins"] < voulus["coins"] else "croisements"
        nom = images[alea.integers(len(images))]
        img = gris(nom, 400)
        w, h = int(alea.integers(150, 400)), int(alea.integers(100, 260))
        n = 1 if genre == "coins" else int(alea.choice([2, 2, 3]))
        lissage, largeur = float(alea.uniform(1, 8)), float(alea.uniform(0.1, 0.5))
        profils = []
        for _ in range(n):
            ligne = img[int(alea.integers(img.shape[0]))]
            profils.append(ndimage.gaussian_filter1d(
                np.interp(np.linspace(0, len(ligne) - 1, w), np.arange(len(ligne)), ligne), lissage))
        traits = series_mpl(profils, w, h, largeur)
        if genre == "coins":
            t = traits[0]
            if len(t) < 30 or not simple(t):
                continue
            m, w2, h2 = recadre([t])
            if not a_des_coins(masque_de(m[0], h2, w2)):
                continue
        elif not accepte_croisement(traits):
            continue
        sortie.cas(genre, f"matplotlib {nom} {n} série{'s' if n > 1 else ''} lissage {lissage:.1f} "
                   f"trait {largeur:.2f} px", traits)
        faits[genre] += 1


def contours_croises(sortie, alea, images, voulus):
    """Two objects' outlines laid over each other."""
    faits = 0
    for essai in range(60 * voulus):
        if faits >= voulus:
            return
        choisis = []
        for _ in range(2):
            nom = images[alea.integers(len(images))]
            cs = contours(gris(nom, int(alea.integers(160, 400))), float(alea.uniform(0.25, 0.75)),
                          float(alea.uniform(1, 3)))
            if cs:
                choisis.append((nom, cs[alea.integers(len(cs))]))
        if len(choisis) < 2:
            continue
        (na, a), (nb, b) = choisis
        a, b = np.array(a), np.array(b)
        # The second's centre on a point of the first.
        cible = a[alea.integers(len(a))]
        b = b - b.mean(axis=0).astype(int) + cible
        traits = [set(map(tuple, a.tolist())), set(map(tuple, b.tolist()))]
        if min(min(y for y, _ in t) for t in traits) < 0 or min(min(x for _, x in t) for t in traits) < 0:
            decale = min(min(min(y for y, _ in t), min(x for _, x in t)) for t in traits)
            traits = [{(y - decale, x - decale) for (y, x) in t} for t in traits]
        if not accepte_croisement(traits):
            continue
        sortie.cas("croisements", f"contours {na} et {nb}", traits)
        faits += 1


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    graine = int(sys.argv[1])
    alea = np.random.default_rng(graine)
    sortie = Sortie(sys.argv[2])
    coins_de_contours(sortie, alea, IMAGES, 120)
    squelettes(sortie, alea, IMAGES, 120)
    bords(sortie, alea, IMAGES, 80, 60)
    courbes(sortie, alea, IMAGES, 50)
    courbes_mpl(sortie, alea, IMAGES, 60, 50)
    contours_croises(sortie, alea, IMAGES, 40)
    sortie.f.close()
    print(", ".join(f"{n} {g}" for g, n in sorted(sortie.compte.items())))


if __name__ == "__main__":
    main()
