#include "db/tdatenbankauftrag.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void TDatenbankAuftrag::StarteThread(const QString& aName, std::function<void()> aArbeit)
{
    QThread* thread = QThread::create(std::move(aArbeit));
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
