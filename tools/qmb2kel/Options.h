#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// What a call of qmb2kel asks, read once from its arguments.
struct Options
{
    enum class Mode
    {
        Convertir,
        Verifier,
        Apercu,
        Aide,
        Version,
    };

    Mode mode = Mode::Convertir;
    // The menus, or folders of menus with -r; without -o, the single menu and its project folder.
    QStringList arguments;
    QString parent; // -o, empty when not given
    QString png;    // --apercu or --vignette; "-" for standard output
    // --vignette: the menu as it shows, for file managers; --apercu adds each button's frame and number.
    bool vignette = false;
    int taille = 0;  // --taille: the preview fits within taille × taille pixels; 0 keeps the picture's size
    QString rapport; // --rapport, empty when not given
    bool forcer = false;
    bool silencieux = false;
    bool recursif = false;
    bool nul = false; // -0: each project path ends with a NUL byte instead of a line feed
    int taches = 1;
    int ppp = 96;

    // A batch: -o, or --verifier, where each argument is a menu (or with -r, a folder of menus).
    bool lot() const { return mode == Mode::Verifier || !parent.isEmpty(); }
};

// A call that cannot be run as written: what is wrong, in one line.
class UsageIncorrect : public std::runtime_error
{
public:
    explicit UsageIncorrect(const QString &raison) : std::runtime_error("usage"), m_raison(raison) {}
    const QString &raison() const noexcept { return m_raison; }

private:
    QString m_raison;
};

// GNU style: short options may be grouped (-fq) or take their value attached (-j2, -oPARENT), long ones
// as --nom=VALEUR or --nom VALEUR; "--" ends the options. Throws UsageIncorrect.
Options lireOptions(const QStringList &arguments, int processeurs);

// The whole help, in French, no line wider than 80 columns.
QString texteAide(int processeurs);
