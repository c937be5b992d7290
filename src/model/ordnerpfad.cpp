#include "model/ordnerpfad.h"

#include <QDir>
#include <QFileInfo>

#include "utility/nxlogging.h"
#include "utility/unitutility.h"

QString NameImOrdner(const QString& aBasis, const QString& aName)
{
    const QString name = BereinigeDateiname(aName);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    QString basis = QDir::fromNativeSeparators(aBasis);
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    const QString pfad = basis + name;
    // The rule removes both separators; this guards the rule itself.
    if (QDir::cleanPath(QFileInfo(pfad).path()) != QDir::cleanPath(basis))
        return {};
    return pfad;
}

bool OrdnerAnlegen(const QString& aOrdner, const QString& aModul)
{
    if (aOrdner.isEmpty())
        return false;
    if (QFileInfo(aOrdner).isDir() || QDir().mkpath(aOrdner))
        return true;
    if (TNxLogger* logger = getDefaultLogger())
        logger->warn(aModul, QStringLiteral("Verzeichnis ") + aOrdner + QStringLiteral(" kann nicht angelegt werden"),
                     NXLCAT_NONE);
    return false;
}
