#include "db/tdatenbankauftrag.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "utility/nxlogging.h"
#include "utility/nxlogschreiber.h"

void TDatenbankAuftrag::StarteThread(const QString& aName, std::function<void()> aArbeit)
{
    QThread* thread = QThread::create([arbeit = std::move(aArbeit)] {
        NxLogAbsturzStapel();
        arbeit();
    });
    thread->setObjectName(aName);
    // The thread frees itself when the work has returned; the program does not wait for it.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TDatenbankAuftrag::Zustellen(std::function<void()> aAntwort)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(aAntwort), Qt::QueuedConnection);
}

QString TDatenbankAuftrag::Gescheitert(const QString& aName, const std::exception_ptr& aFehler)
{
    QString text;
    try {
        std::rethrow_exception(aFehler);
    } catch (const std::exception& e) {
        text = aName + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        text = aName + QStringLiteral(": Unbekannter Fehler");
    }
    getDefaultLogger()->error(QStringLiteral("TDatenbankAuftrag"), text, NXLCAT_NONE);
    return text;
}
