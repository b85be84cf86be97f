#!/usr/bin/python3
"""verifier-inclusions.py RACINE: the folders of RACINE/plateforme include one another as a tree, never in a
loop, so that each platform service can be read, and moved, with only what lies below it."""

import os
import re
import sys

racine = os.path.join(sys.argv[1], "plateforme")
arcs = {}
for dossier, _, fichiers in os.walk(racine):
    ici = os.path.relpath(dossier, racine).split(os.sep)[0]
    for fichier in fichiers:
        if not fichier.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(dossier, fichier), encoding="utf-8") as source:
            for inclus in re.findall(r'^#include "([^"/]+)/', source.read(), re.M):
                if inclus != ici:
                    arcs.setdefault(ici, set()).add(inclus)

etat = {}


def parcourir(dossier, chemin):
    etat[dossier] = "en cours"
    for suivant in sorted(arcs.get(dossier, ())):
        if etat.get(suivant) == "en cours":
            boucle = chemin[chemin.index(suivant):] + [dossier, suivant]
            print("ÉCHEC : boucle d'inclusions dans plateforme/ : " + " -> ".join(boucle), file=sys.stderr)
            sys.exit(1)
        if suivant not in etat:
            parcourir(suivant, chemin + [dossier])
    etat[dossier] = "fait"


for dossier in sorted(arcs):
    if dossier not in etat:
        parcourir(dossier, [])
