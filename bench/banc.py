#!/usr/bin/python3
"""Times qmb2kel against the floor of the job and against cutting the buttons by hand.

banc.py BUILD: BUILD is a built tree (bin/qmb2kel, bin/fabrique-menu). Menus, scratch folders and the
results (resultats.md) go to BUILD/bench, and those of a whole run into bench/README.md. BENCH_RAPIDE=1
makes a short run. The figures are reported,
never checked against a limit: the benchmark informs, it does not gate.
"""

import json
import os
import platform
import shlex
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

RAPIDE = os.environ.get("BENCH_RAPIDE") == "1"
TAILLES = [(640, 480), (1920, 1080)] if RAPIDE else [(640, 480), (1920, 1080), (3840, 2160)]
BOUTONS = [1, 101] if RAPIDE else [1, 10, 101]
EXECUTIONS = 3 if RAPIDE else 7
# 101 buttons on 1920x1080 covering this share of the picture together: the work follows what is cut.
COUVERTURES = [5, 50] if RAPIDE else [5, 20, 50]
# Peak memory by picture size, 101 buttons, then three buttons each the size of a 3840x2160 picture, and
# one menu of the largest pictures fabrique-menu draws: (buttons, width, height, buttons the picture's size).
MEMOIRE = [(101, 3840, 2160, False), (101, 7680, 4320, False), (3, 3840, 2160, True), (1, 8000, 6000, False)] \
    if RAPIDE else [(101, 640, 480, False), (101, 1920, 1080, False), (101, 3840, 2160, False),
                    (101, 7680, 4320, False), (3, 3840, 2160, True), (1, 8000, 6000, False)]
# By hand, one convert per bitmap decodes a whole picture each time: only the first bitmaps are timed,
# the rest is extrapolated linearly (every bitmap costs the same decoding).
BITMAPS_A_LA_MAIN = 6 if RAPIDE else 12
MUSIQUE = 4 << 20
# Debian's ImageMagick, whatever other convert comes first on PATH.
CONVERT = "/usr/bin/convert"

ETATS = [("Main.jpg", "normal"), ("Hover.jpg", "survol"), ("Clic.jpg", "clc")]


def executer(commande, **options):
    resultat = subprocess.run(commande, **options)
    if resultat.returncode != 0:
        sys.exit(f"banc : échec de {shlex.join(commande)}\n{resultat.stderr or ''}")
    return resultat


def mediane(commande, travail, preparation, executions, echauffement=1):
    """Median wall time and mean processor time (user + system), in seconds, of `commande`, run by
    hyperfine without a shell in between."""
    rapport = travail / "hyperfine.json"
    executer(["hyperfine", "--shell=none", "--style=none", "--warmup", str(echauffement),
              "--runs", str(executions), "--prepare", shlex.join(preparation),
              "--export-json", str(rapport), shlex.join(commande)],
             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    resultat = json.loads(rapport.read_text())["results"][0]
    return resultat["median"], resultat["user"] + resultat["system"]


def pic_memoire_ko(construction, commande):
    """Peak resident memory of one run, in KiB: its whole process tree (qmb2kel and its unpacking helper
    together), each process's resident memory summed, then each page counted once (None where the kernel
    hides physical frames, to all but root), and its largest process alone."""
    sortie = executer([str(construction / "bench" / "pic-memoire")] + commande, stdout=subprocess.DEVNULL,
                      stderr=subprocess.PIPE, text=True)
    somme, unique, seul = map(int, sortie.stderr.strip().splitlines()[-1].split())
    return somme, (unique if unique >= 0 else None), seul


def fabriquer(construction, dossier, boutons, largeur, hauteur, couverture=0):
    """The menu, made once and kept: the largest take a while to draw."""
    fabrique = construction / "bin" / "fabrique-menu"
    suffixe = f"-{couverture}pc" if couverture else ""
    menu = dossier / f"menu-{boutons}b-{largeur}x{hauteur}{suffixe}.qmb"
    if not menu.exists() or menu.stat().st_mtime < fabrique.stat().st_mtime:
        options = ["--couverture", str(couverture)] if couverture else []
        executer([str(fabrique), "--boutons", str(boutons), "--taille", f"{largeur}x{hauteur}",
                  "--musique", str(MUSIQUE), "--titre", "Banc", *options, str(menu)], stdout=subprocess.DEVNULL)
    return menu


def aux_bords(construction, dossier, boutons, largeur, hauteur):
    """A menu whose buttons each take the whole picture: fabrique-menu's, with Btn.ini rewritten."""
    source = fabriquer(construction, dossier, boutons, largeur, hauteur)
    menu = dossier / f"menu-{boutons}b-{largeur}x{hauteur}-pleins.qmb"
    if menu.exists() and menu.stat().st_mtime >= source.stat().st_mtime:
        return menu
    paquet = dossier / "pleins"
    shutil.rmtree(paquet, ignore_errors=True)
    paquet.mkdir()
    executer(["bsdtar", "-xf", str(source), "-C", str(paquet)])
    valeurs = {"PosX": 0, "PosY": 0, "Width": largeur, "Height": hauteur}
    btn_ini = paquet / "Btn.ini"
    lignes = btn_ini.read_bytes().split(b"\r\n")
    for i, ligne in enumerate(lignes):
        cle = ligne.partition(b"=")[0].decode("cp1252")
        if cle in valeurs:
            lignes[i] = f"{cle}={valeurs[cle]}".encode("cp1252")
    btn_ini.write_bytes(b"\r\n".join(lignes))
    executer(["bsdtar", "--format", "zip", "-cf", str(menu), "-C", str(paquet),
              *sorted(p.name for p in paquet.iterdir())])
    shutil.rmtree(paquet)
    return menu


def boutons_du_menu(btn_ini):
    """(PosX, PosY, Width, Height) of each button, in the order of Btn.ini."""
    valeurs = []
    for ligne in btn_ini.read_text(encoding="cp1252").splitlines():
        cle, _, valeur = ligne.partition("=")
        if cle in ("PosX", "PosY", "Width", "Height"):
            valeurs.append(int(valeur))
    return [tuple(valeurs[i:i + 4]) for i in range(0, len(valeurs), 4)]


def plancher(construction, travail, menu, tailles, durable=False):
    """The floor's script: unpack, decode each state picture whole once, write as many files and bytes
    as we do from memory in one process; durable, then make them durable as qmb2kel does."""
    paquet, copie = travail / "paquet", travail / "plancher"
    script = travail / "plancher.sh"
    lignes = [f"mkdir -p {paquet} {copie}", f"bsdtar -xf {shlex.quote(str(menu))} -C {paquet}"]
    lignes += [f"djpeg -outfile /dev/null {paquet}/{image}" for image, _ in ETATS]
    lignes.append(shlex.join([str(construction / "bench" / "ecrire-fichiers")] +
                             (["--durable"] if durable else []) + [str(copie)] + [str(t) for t in tailles]))
    script.write_text("set -e\n" + "\n".join(lignes) + "\n")
    return ["sh", str(script)], ["rm", "-rf", str(paquet), str(copie)]


def ours_et_plancher(construction, travail, menu, executions):
    """Ours and the floor side by side, peak memory, and what we wrote."""
    qmb2kel = str(construction / "bin" / "qmb2kel")
    sortie = travail / "sortie"
    ours, processeur = mediane([qmb2kel, str(menu), str(sortie)], travail, ["rm", "-rf", str(sortie)],
                               executions)
    shutil.rmtree(sortie, ignore_errors=True)
    memoire, unique, seul = pic_memoire_ko(construction, [qmb2kel, str(menu), str(sortie)])
    tailles = [f.stat().st_size for f in sorted(sortie.iterdir())]
    commande, vider = plancher(construction, travail, menu, tailles)
    floor, _ = mediane(commande, travail, vider, executions)
    commande, vider = plancher(construction, travail, menu, tailles, durable=True)
    durable, _ = mediane(commande, travail, vider, executions)
    return {"ours": ours, "processeur": processeur, "floor": floor, "durable": durable,
            "memoire": memoire / 1024, "seul": seul / 1024,
            "unique": None if unique is None else unique / 1024, "fichiers": len(tailles), "octets": sum(tailles)}


def mesurer(construction, travail, menu):
    m = ours_et_plancher(construction, travail, menu, EXECUTIONS)
    paquet = travail / "paquet"
    shutil.rmtree(paquet, ignore_errors=True)
    paquet.mkdir()
    executer(["bsdtar", "-xf", str(menu), "-C", str(paquet)])

    # By hand: one convert per bitmap, as a user's script would, on the pictures already unpacked.
    boutons = boutons_du_menu(paquet / "Btn.ini")
    commandes = [[CONVERT, str(paquet / image), "-crop", f"{l}x{h}+{x}+{y}", "+repage",
                  f"BMP3:{travail}/main/Bouton{n}_{suffixe}.bmp"]
                 for n, (x, y, l, h) in enumerate(boutons) for image, suffixe in ETATS]
    chronometres = commandes[:BITMAPS_A_LA_MAIN]
    main = travail / "a-la-main.sh"
    main.write_text("set -e\n" + f"mkdir -p {travail}/main\n" +
                    "\n".join(shlex.join(c) for c in chronometres) + "\n")
    a_la_main, _ = mediane(["sh", str(main)], travail, ["rm", "-rf", str(travail / "main")], 3, 0)
    a_la_main *= len(commandes) / len(chronometres)
    return {**m, "main": a_la_main, "extrapole": len(commandes) > len(chronometres)}


PICS = "Peak, tree: pages once / summed; largest process (MiB)"


def pics(m):
    unique = "—" if m["unique"] is None else f"{m['unique']:.1f}"
    return f"{unique} / {m['memoire']:.1f}; {m['seul']:.1f}"


def tableau(entetes, lignes):
    texte = ["| " + " | ".join(entetes) + " |", "|" + "---|" * len(entetes)]
    texte += ["| " + " | ".join(ligne) + " |" for ligne in lignes]
    return "\n".join(texte)


def rapport_suite(couvertures, memoires):
    """The menus that cover more or less of the picture, and peak memory by picture size."""
    lignes = [[f"{pc} %", f"{m['fichiers']} / {m['octets'] / 2**20:.1f} MiB", f"{m['ours']:.3f}",
               f"{m['floor']:.3f}", f"{m['ours'] / m['floor']:.2f}", f"{m['ours'] / m['durable']:.2f}",
               pics(m)]
              for pc, m in couvertures.items()]
    texte = ["", tableau(["101 buttons on 1920x1080 covering", "Output files / bytes", "Ours (s)", "Floor (s)",
                          "Ours / floor", "Ours / durable floor", PICS], lignes), ""]
    lignes = []
    for (boutons, largeur, hauteur, pleins), m in memoires.items():
        images = 3 * largeur * hauteur * 4 / 2**20
        lignes.append([f"{boutons} × {largeur}x{hauteur}" + (", each the whole picture" if pleins else ""), f"{m['fichiers']} / {m['octets'] / 2**20:.1f} MiB",
                       f"{m['ours']:.3f}", f"{m['floor']:.3f}", f"{m['ours'] / m['floor']:.2f}",
                       f"{m['ours'] / m['durable']:.2f}", pics(m), f"{images:.0f}"])
    texte.append(tableau(["Menu (buttons × pictures)", "Output files / bytes", "Ours (s)", "Floor (s)",
                          "Ours / floor", "Ours / durable floor", PICS, "3 pictures decoded whole (MiB)"],
                         lignes))
    return "\n".join(texte) + "\n"


def rapport(mesures):
    lignes = []
    for (boutons, largeur, hauteur), m in mesures.items():
        lignes.append([f"{boutons} × {largeur}x{hauteur}", f"{m['fichiers']} / {m['octets'] / 2**20:.1f} MiB",
                       f"{m['ours']:.3f}", f"{m['floor']:.3f}", f"{m['durable']:.3f}",
                       f"{m['main']:.1f}" + (" *" if m["extrapole"] else ""),
                       f"{m['ours'] / m['floor']:.2f}", f"{m['ours'] / m['durable']:.2f}",
                       f"{m['main'] / m['ours']:.0f}", pics(m)])
    texte = [tableau(["Menu (buttons × pictures)", "Output files / bytes", "Ours (s)", "Floor (s)",
                      "Durable floor (s)", "By hand (s)", "Ours / floor", "Ours / durable floor",
                      "By hand / ours", PICS], lignes),
             "", f"Medians of {EXECUTIONS} runs. * By hand: the first {BITMAPS_A_LA_MAIN} bitmaps timed, "
                 "extrapolated linearly to all of them.", ""]

    # fabrique-menu makes the buttons of a small menu larger: the cost of a step is given per button
    # and per MiB of bitmaps, since both grow; processor time too, which other loads on the machine
    # disturb less than wall time.
    croissance = []
    for largeur, hauteur in TAILLES:
        m = [mesures[(b, largeur, hauteur)] for b in BOUTONS]
        pas = list(zip(zip(BOUTONS, m), zip(BOUTONS[1:], m[1:])))
        par_bouton = [(mb["ours"] - ma["ours"]) / (b - a) * 1000 for (a, ma), (b, mb) in pas]
        processeur = [(mb["processeur"] - ma["processeur"]) / (b - a) * 1000 for (a, ma), (b, mb) in pas]
        par_mio = [(mb["ours"] - ma["ours"]) / max((mb["octets"] - ma["octets"]) / 2**20, 1e-9) * 1000
                   for (_, ma), (_, mb) in pas]
        croissance.append([f"{largeur}x{hauteur}", " / ".join(f"{x['ours']:.3f}" for x in m),
                           " / ".join(f"{x:.2f}" for x in par_bouton),
                           " / ".join(f"{x['processeur']:.3f}" for x in m),
                           " / ".join(f"{x:.2f}" for x in processeur),
                           " / ".join(f"{x['octets'] / 2**20:.1f}" for x in m),
                           " / ".join(f"{x:.0f}" for x in par_mio)])
    comptes = " / ".join(map(str, BOUTONS))
    texte += [tableau(["Pictures", f"Ours for {comptes} buttons (s)", "ms per extra button, each step",
                       f"Processor time for {comptes} buttons (s)", "Processor ms per extra button",
                       f"Output MiB for {comptes} buttons", "ms per extra output MiB, each step"],
                      croissance), ""]

    petite = TAILLES[0]
    taille = []
    for boutons in BOUTONS:
        base = mesures[(boutons, *petite)]["ours"]
        taille.append([str(boutons)] + [f"{mesures[(boutons, l, h)]['ours'] / base:.2f} "
                                        f"(pixels × {l * h / (petite[0] * petite[1]):.2f})"
                                        for l, h in TAILLES[1:]])
    texte.append(tableau(["Buttons"] + [f"Ours, {l}x{h} / {petite[0]}x{petite[1]}" for l, h in TAILLES[1:]],
                         taille))
    return "\n".join(texte) + "\n"


# bench/README.md holds the figures of the last run between these two lines, written by the run itself so
# that no figure is ever copied by hand.
DEBUT_MESURES = "<!-- Mesures de make bench : début -->"
FIN_MESURES = "<!-- Mesures de make bench : fin -->"


def ecrire_dans_readme(texte):
    readme = Path(__file__).resolve().parent / "README.md"
    ancien = readme.read_text()
    debut, fin = ancien.find(DEBUT_MESURES), ancien.find(FIN_MESURES)
    if debut < 0 or fin < debut:
        print(f"{readme} : marques des mesures introuvables, rien n'y est écrit", file=sys.stderr)
        return
    machine = f"{platform.system()} {platform.release()}, {os.cpu_count()} processors"
    nouveau = (ancien[:debut + len(DEBUT_MESURES)] + f"\n\n{machine}. " + texte.rstrip() + "\n\n"
               + ancien[fin:])
    readme.write_text(nouveau)
    print(f"Mesures écrites dans {readme}", file=sys.stderr)


def main():
    construction = Path(sys.argv[1]).resolve()
    travail = construction / "bench"
    menus = travail / "menus"
    menus.mkdir(parents=True, exist_ok=True)
    for outil in ("ecrire-fichiers", "pic-memoire"):
        executer(["c++", "-O2", "-std=c++20", "-pthread", "-o", str(travail / outil),
                  str(Path(__file__).resolve().parent / f"{outil}.cpp")])
    # Others' work on the machine moves every figure: the load is reported with them.
    charge_avant = os.getloadavg()[0]
    # qmb2kel unpacks into the temporary folder: the same file system as the floor's, and no one else's.
    for nom in ("tmp", "runtime"):
        (travail / nom).mkdir(mode=0o700, exist_ok=True)
    os.environ.update(TMPDIR=str(travail / "tmp"), XDG_RUNTIME_DIR=str(travail / "runtime"),
                      QT_QPA_PLATFORM="offscreen")

    mesures = {}
    for largeur, hauteur in TAILLES:
        for boutons in BOUTONS:
            menu = fabriquer(construction, menus, boutons, largeur, hauteur)
            print(f"… {boutons} boutons, {largeur}x{hauteur}", file=sys.stderr, flush=True)
            mesures[(boutons, largeur, hauteur)] = mesurer(construction, travail, menu)
    couvertures = {}
    for pc in COUVERTURES:
        menu = fabriquer(construction, menus, 101, 1920, 1080, pc)
        print(f"… 101 boutons, 1920x1080, {pc} %", file=sys.stderr, flush=True)
        couvertures[pc] = ours_et_plancher(construction, travail, menu, EXECUTIONS)
    memoires = {}
    for boutons, largeur, hauteur, pleins in MEMOIRE:
        menu = (aux_bords if pleins else fabriquer)(construction, menus, boutons, largeur, hauteur)
        print(f"… {boutons} boutons, {largeur}x{hauteur}", file=sys.stderr, flush=True)
        memoires[(boutons, largeur, hauteur, pleins)] = ours_et_plancher(construction, travail, menu, 3)
    charge = f"Load average (1 minute) at the start and at the end: {charge_avant:.1f} / {os.getloadavg()[0]:.1f}.\n\n"
    texte = charge + rapport(mesures) + rapport_suite(couvertures, memoires)
    (travail / "resultats.md").write_text(texte)
    print(texte)
    # A short run measures fewer menus: bench/README.md keeps the figures of the last whole one.
    if not RAPIDE:
        ecrire_dans_readme(texte)


if __name__ == "__main__":
    main()
