#pragma once

#include "TableOptions.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

// A call that cannot be run as written: what is wrong, in one line.
class UsageIncorrect : public std::runtime_error
{
public:
    explicit UsageIncorrect(const QString &raison) : std::runtime_error("usage"), m_raison(raison) {}
    const QString &raison() const noexcept { return m_raison; }

private:
    QString m_raison;
};

struct OptionLue
{
    const DefinitionOption *definition;
    QString nom; // as the messages name it back: "-j", or the long name in full
    QString valeur;
};

struct LigneLue
{
    std::vector<OptionLue> options; // in the order written
    QStringList operandes;
};

// The arguments after the program's name, cut as getopt_long cuts them: options anywhere among the
// operands, short ones grouped (-fq) or with their value attached (-j2, -oPARENT), long ones as
// --nom=VALEUR or --nom VALEUR and shortened to any prefix that names one option alone (--vers); "--" ends
// the options and "-" is an operand. Throws UsageIncorrect.
LigneLue decouperLigne(const QStringList &arguments);
