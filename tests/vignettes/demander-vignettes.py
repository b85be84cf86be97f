#!/usr/bin/python3
"""demander-vignettes.py SERVICE MENU CASSE

Asks SERVICE for the normal-size (128 px) thumbnails of the menu MENU and of the broken menu CASSE, as a
file manager does, and checks its answers: MENU's thumbnail lands in $XDG_CACHE_HOME/thumbnails/normal/,
CASSE gets a fail answer. SERVICE is one of:
  tumbler   the D-Bus service Thunar asks (org.freedesktop.thumbnails.Thumbnailer1), on the session bus;
  gnome, cinnamon, mate
            the thumbnail factory of GNOME Files, Nemo or Caja, through its GObject introspection.
Exits 77 when the service cannot be had here, 1 when an answer is wrong.
"""

import hashlib
import os
import sys

import gi

TAILLE = 128
TYPE = "application/x-qmb"
SAUTE = 77


def echec(message):
    print(f"ÉCHEC : {message}", file=sys.stderr)
    sys.exit(1)


def saute(message):
    print(f"sauté : {message}")
    sys.exit(SAUTE)


def charger(espace, version):
    try:
        gi.require_version(espace, version)
        return __import__("gi.repository", fromlist=[espace]).__dict__[espace]
    except (ImportError, ValueError) as erreur:
        saute(f"{espace} {version} n'est pas installé ({erreur})")


gi.require_version("Gio", "2.0")
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio, GLib  # noqa: E402


def uri(chemin):
    return Gio.File.new_for_path(chemin).get_uri()


def verifier_vignette(chemin_menu, vignette):
    """The thumbnail file of the freedesktop cache: a PNG fitted within 128 px, naming its menu."""
    attendue = os.path.join(GLib.get_user_cache_dir(), "thumbnails", "normal",
                            hashlib.md5(uri(chemin_menu).encode()).hexdigest() + ".png")
    if vignette is not None and os.path.realpath(vignette) != os.path.realpath(attendue):
        echec(f"la vignette est dans {vignette}, pas dans {attendue}")
    if not os.path.isfile(attendue):
        echec(f"aucune vignette dans {attendue}")
    image = GdkPixbuf.Pixbuf.new_from_file(attendue)
    if max(image.get_width(), image.get_height()) != TAILLE:
        echec(f"la vignette fait {image.get_width()} × {image.get_height()} pixels")
    if image.get_option("tEXt::Thumb::URI") != uri(chemin_menu):
        echec(f"la vignette nomme {image.get_option('tEXt::Thumb::URI')}")


def par_tumbler(menu, casse):
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        proxy = Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.NONE, None,
                                       "org.freedesktop.thumbnails.Thumbnailer1",
                                       "/org/freedesktop/thumbnails/Thumbnailer1",
                                       "org.freedesktop.thumbnails.Thumbnailer1")
    except GLib.Error as erreur:
        saute(f"pas de bus de session ({erreur.message})")
    boucle = GLib.MainLoop()
    prets, refuses = [], []

    def signal(_proxy, _emetteur, nom, parametres):
        valeurs = parametres.unpack()
        if nom == "Ready":
            prets.extend(valeurs[1])
        elif nom == "Error":
            refuses.extend(valeurs[1])
            print(f"tumbler refuse {valeurs[1]} : {valeurs[3]}")
        elif nom == "Finished":
            boucle.quit()

    proxy.connect("g-signal", signal)
    try:
        proxy.call_sync("Queue", GLib.Variant("(asasssu)", ([uri(menu), uri(casse)], [TYPE, TYPE],
                                                             "normal", "default", 0)),
                        Gio.DBusCallFlags.NONE, 60000, None)
    except GLib.Error as erreur:
        saute(f"tumbler ne répond pas ({erreur.message})")
    GLib.timeout_add_seconds(120, boucle.quit)
    boucle.run()
    if prets != [uri(menu)]:
        echec(f"tumbler a fait les vignettes de {prets}, pas de {uri(menu)}")
    if refuses != [uri(casse)]:
        echec(f"tumbler a refusé {refuses}, pas {uri(casse)}")
    verifier_vignette(menu, None)


def par_fabrique(bibliotheque, menu, casse):
    """As GNOME Files, Nemo and Caja do: the factory draws, the file manager saves what it drew or, for a
    file it cannot draw, leaves the fail marker the factory then finds."""
    Bureau = charger(*bibliotheque)
    fabrique = Bureau.DesktopThumbnailFactory.new(Bureau.DesktopThumbnailSize.NORMAL)
    for chemin in (menu, casse):
        date = int(os.stat(chemin).st_mtime)
        if not fabrique.can_thumbnail(uri(chemin), TYPE, date):
            echec(f"la fabrique ne sait pas faire de vignette de {chemin} ({TYPE})")
        try:
            image = fabrique.generate_thumbnail(uri(chemin), TYPE)
        except GLib.Error as erreur:
            print(f"{bibliotheque[0]} refuse {chemin} : {erreur.message}")
            image = None
        if chemin == casse:
            if image is not None:
                echec(f"la fabrique a dessiné le menu cassé {chemin}")
            fabrique.create_failed_thumbnail(uri(chemin), date)
            if not fabrique.has_valid_failed_thumbnail(uri(chemin), date):
                echec(f"pas de marque d'échec pour {chemin}")
            continue
        if image is None:
            echec(f"la fabrique n'a pas dessiné {chemin}")
        fabrique.save_thumbnail(image, uri(chemin), date)
        verifier_vignette(chemin, fabrique.lookup(uri(chemin), date))


FABRIQUES = {
    "gnome": ("GnomeDesktop", "3.0"),
    "cinnamon": ("CinnamonDesktop", "3.0"),
    "mate": ("MateDesktop", "2.0"),
}

if len(sys.argv) != 4 or sys.argv[1] not in ["tumbler", *FABRIQUES]:
    print(__doc__, file=sys.stderr)
    sys.exit(2)
service, bon, mauvais = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
if service == "tumbler":
    par_tumbler(bon, mauvais)
else:
    par_fabrique(FABRIQUES[service], bon, mauvais)
print(f"{service} : vignette de {bon}, échec pour {mauvais}")
