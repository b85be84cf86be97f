"""Passerel's window as a screen reader reads it through AT-SPI: every button, text box and list has a
name of its own that says what it is for, none "..."; the banner's pictures are named; the focus is in the
file box named. Prints the window as it is heard.
Usage: arbre_accessible.py NAME_OF_THE_BOX_WITH_THE_FOCUS"""

import sys
import time

import pyatspi

CONTROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST,
             pyatspi.ROLE_COMBO_BOX}
ATTENDUS = ["Chemin du fichier QMB à ouvrir avec KEL", "Choisir le fichier QMB à ouvrir avec KEL…",
            "Chemin du fichier QMB à convertir", "Choisir le fichier QMB à convertir…", "Répertoire de sortie",
            "Choisir le répertoire de sortie…", "Nom du projet", "Lecteurs", "Dossiers", "Menu QMB",
            "Projet KEL"]


def etiquettes(objet):
    noms = []
    for relation in objet.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            noms += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return " ".join(noms)


def nom_dit(objet):
    """A drop-down list is said by its label, its own name being its current item, as screen readers
    take it; the others by their name, or by their label when they have none."""
    if objet.getRole() == pyatspi.ROLE_COMBO_BOX:
        return etiquettes(objet)
    return objet.name or etiquettes(objet)


def application():
    for _ in range(400):
        bureau = pyatspi.Registry.getDesktop(0)
        for i in range(bureau.childCount):
            app = bureau.getChildAtIndex(i)
            if app is not None and app.name == "passerel" and app.childCount > 0:
                return app
        time.sleep(0.05)
    sys.exit("passerel n'apparaît pas sur le bus d'accessibilité")


def collecter(objet, profondeur, vus):
    """Every object under the window, with its depth, its name as heard and whether it has the focus. The
    lines of a list (drives, folders) are its content, not controls."""
    vus.append((objet, profondeur, nom_dit(objet), objet.getState().contains(pyatspi.STATE_FOCUSED)))
    if objet.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX):
        for i in range(objet.childCount):
            enfant = objet.getChildAtIndex(i)
            if enfant is not None and enfant.getRole() == pyatspi.ROLE_LIST:
                collecter(enfant, profondeur + 1, vus)
        return
    for i in range(objet.childCount):
        enfant = objet.getChildAtIndex(i)
        if enfant is not None:
            collecter(enfant, profondeur + 1, vus)


def main():
    attendu_focus = sys.argv[1]
    fenetre = application()
    # The focus lands once the window is active: read again until it is somewhere.
    for _ in range(200):
        vus = []
        collecter(fenetre, 0, vus)
        if any(focus for *_, focus in vus):
            break
        time.sleep(0.05)
    for objet, profondeur, nom, focus in vus:
        description = f" — {objet.description}" if objet.description else ""
        print("  " * profondeur + f"{objet.getRoleName()} « {nom} »{description}" + (" [focus]" if focus else ""))

    erreurs = []
    noms = [nom for objet, _, nom, _ in vus if objet.getRole() in CONTROLES]
    for objet, _, nom, _ in vus:
        if objet.getRole() not in CONTROLES:
            continue
        if len(nom) < 4 or nom == "...":
            erreurs.append(f"{objet.getRoleName()} sans nom qui dise à quoi il sert : « {nom} »")
        elif noms.count(nom) > 1:
            erreurs.append(f"{objet.getRoleName()} au nom d'un autre : « {nom} »")
    images = [nom for objet, _, nom, _ in vus if objet.getRole() == pyatspi.ROLE_IMAGE]
    if len(images) != 2 or not all(images):
        erreurs.append(f"images du bandeau : {images}")
    for attendu in ATTENDUS:
        if attendu not in noms + images:
            erreurs.append(f"« {attendu} » manque")
    focus = [nom for _, _, nom, a_le_focus in vus if a_le_focus]
    if focus != [attendu_focus]:
        erreurs.append(f"le focus est sur {focus}, attendu sur « {attendu_focus} »")
    for erreur in erreurs:
        print("ÉCHEC :", erreur)
    sys.exit(1 if erreurs else 0)


if __name__ == "__main__":
    main()
