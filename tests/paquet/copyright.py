#!/usr/bin/python3
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks a package's machine-readable copyright file (DEP-5):
copyright.py COPYRIGHT INSTALLED-FILE...
It parses strictly, every License of a Files paragraph has its text (in the
paragraph or in a License paragraph of its own), every installed file falls
under a Files paragraph with a copyright, and the files given by --licence
FILE=LICENCE fall under that licence."""
import argparse
import sys

from debian import copyright as dep5


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("copyright")
    arguments.add_argument("fichiers", nargs="+")
    arguments.add_argument("--licence", action="append", default=[])
    options = arguments.parse_args()

    fautes = []
    with open(options.copyright, encoding="utf-8") as f:
        try:
            fichier = dep5.Copyright(f, strict=True)
        except (dep5.Error, ValueError) as erreur:
            print(f"ÉCHEC : {options.copyright} ne se lit pas en DEP-5 : {erreur}", file=sys.stderr)
            return 1
    if not fichier.header.known_format():
        fautes.append(f"format inconnu : {fichier.header.format}")

    textes = {p.license.synopsis for p in fichier.all_license_paragraphs()}
    for paragraphe in fichier.all_files_paragraphs():
        licence = paragraphe.license
        if not paragraphe.copyright:
            fautes.append(f"« {' '.join(paragraphe.files)} » sans Copyright")
        if not licence.text and licence.synopsis not in textes:
            fautes.append(f"licence « {licence.synopsis} » sans texte")

    for chemin in options.fichiers:
        chemin = chemin.lstrip("./")
        if not fichier.find_files_paragraph(chemin):
            fautes.append(f"{chemin} n'est couvert par aucun paragraphe Files")
    for attendu in options.licence:
        chemin, _, licence = attendu.partition("=")
        paragraphe = fichier.find_files_paragraph(chemin.lstrip("./"))
        trouvee = paragraphe.license.synopsis if paragraphe else None
        if trouvee != licence:
            fautes.append(f"{chemin} : licence {trouvee}, {licence} attendue")

    for faute in fautes:
        print(f"ÉCHEC : {options.copyright} : {faute}", file=sys.stderr)
    if not fautes:
        print(f"{options.copyright} : DEP-5 lu, {len(options.fichiers)} fichiers couverts")
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
