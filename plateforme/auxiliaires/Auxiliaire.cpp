#include "Auxiliaire.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// An address inside this library, for dladdr.
void repere() {}

} // namespace

QString cheminAuxiliaire(const QString &nom)
{
    Dl_info info = {};
    if (::dladdr(reinterpret_cast<void *>(&repere), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath() + u'/' + nom;
}
