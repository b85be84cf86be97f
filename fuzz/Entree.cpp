// One libFuzzer program per target, the target named by CIBLE at build time.

#include "Cibles.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Pictures need a GUI application; its own arguments keep libFuzzer's away from Qt.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "fuzz";
    static char *argv[] = {nom, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const Cible *const cible = trouverCible(QStringLiteral(CIBLE));
    cible->executer(QByteArray::fromRawData(reinterpret_cast<const char *>(donnees), qsizetype(taille)));
    return 0;
}
