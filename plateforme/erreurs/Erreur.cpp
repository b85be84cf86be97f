/*
 * Builds the exception that carries a failure's number and text, and turns whatever exception is
 * in flight into one.
 */
#include "Erreur.h"

#include <new>
#include <system_error>

Erreur::Erreur(Echec echec, const QString &detail)
    : Erreur(static_cast<int>(echec),
             detail.isEmpty() ? descriptionDe(echec) : descriptionDe(echec) + QLatin1Char(' ') + detail)
{
}

// The UTF-8 copy is made here because what() returns a bare pointer: it points into m_what and
// dies with this object.
Erreur::Erreur(int numero, const QString &description)
    : m_numero(numero), m_description(description), m_what(description.toUtf8())
{
}

QString Erreur::enLigne() const
{
    // Both values go through one arg() call, so a "%1" inside the description is left as it is.
    return QStringLiteral("Erreur n°%1 : %2").arg(QString::number(m_numero), m_description);
}

const char *Erreur::what() const noexcept
{
    return m_what.constData();
}

Erreur erreurEnCours()
{
    try {
        // Rethrows the current exception to sort it by type; with none in flight this ends the
        // program. std::exception comes after its derived types, which it would otherwise hide.
        throw;
    } catch (const Erreur &erreur) {
        return erreur;
    } catch (const std::bad_alloc &) {
        return Erreur(Echec::MemoireInsuffisante);
    } catch (const std::system_error &erreur) {
        return Erreur(Echec::RessourceRefusee, QString::fromLocal8Bit(erreur.code().message()) + u'.');
    } catch (const std::exception &erreur) {
        return Erreur(Echec::ErreurInterne, QString::fromLocal8Bit(erreur.what()));
    } catch (...) {
        return Erreur(Echec::ErreurInterne);
    }
}
