#include "ui/main/programmblock.h"

#include "utility/nxlogschreiber.h"
#include "utility/startlog.h"

TQuibAnwendung::TQuibAnwendung(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQuibAnwendung::notify(QObject* aEmpfaenger, QEvent* aEreignis)
{
    try {
        return QApplication::notify(aEmpfaenger, aEreignis);
    } catch (const std::exception& fehler) {
        ProgrammblockFehler(fehler);
        FFehlerende = true;
        // The settings and state files are whatever was written before.
        QCoreApplication::exit(1);
    }
    return false;
}

void ProgrammblockFehler(const std::exception& aFehler)
{
    const QString modul = QString::fromLatin1(ProgrammblockModul);
    SchreibeStartLog(modul, 2, QStringLiteral("Fehler"), 0);
    SchreibeStartLog(modul, 2, QString::fromLocal8Bit(aFehler.what()), 0);
    // What led up to the failure is in the log files before the program ends.
    (void)NxLogLeeren(2000);
}
