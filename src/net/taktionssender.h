#pragma once

// The send cycle shared by the streaming-service and the app workers: actions received from the
// dispatcher wait in a queue; every tick sends them in order, one at a time. An action whose
// post failed stays pending and is sent again on the next tick before anything newer, so
// nothing is lost or reordered while the service cannot be reached. Whether the service was
// reached is decided by the post itself.

#include <QByteArray>
#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "model/tdatenbankaktion.h"
#include "net/tworkertask.h"

class QNetworkAccessManager;
class TNxLogger;

class TAktionsSender : public TWorkerTask
{
    Q_OBJECT

public:
    // aNachricht: the message number that carries an action; aNachrichtName its name in the log.
    TAktionsSender(QString aTask, int aNachricht, QString aNachrichtName, QObject* aParent = nullptr);
    ~TAktionsSender() override;

    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) override;

    // The bound of each post (transfer time-out).
    void SetZeitlimitMs(int aMs) { FZeitlimitMs = aMs; }
    [[nodiscard]] std::size_t Ausstehend() const { return FAusstehend.size() + (FAktuell ? 1 : 0); }
    [[nodiscard]] int Abgeschlossen() const { return FAbgeschlossen; }
    [[nodiscard]] int Packetnummer() const { return FPacketnummer; }

protected:
    // The post's outcome: whether it went through and the answer's text (the reason when not).
    struct TPost {
        bool Ok = false;
        QString Antwort;
    };

    void Init() override;
    void Timer1() override;
    void Aufraeumen() override;
    // Sends one action; true when every post it needed went through. Other actions send nothing.
    [[nodiscard]] virtual bool AktionAusfuehren(const TDatenbankAktion& aAktion) = 0;
    [[nodiscard]] virtual TNxLogger* Logger() const = 0;
    // Posts aRumpf to aUrl with aKopf (header name, value) and logs a failure.
    [[nodiscard]] TPost Post(const QString& aUrl, const QList<std::pair<QByteArray, QByteArray>>& aKopf,
                             const QByteArray& aRumpf);

    int FPacketnummer = 0;

private:
    void Gesendet(const TDatenbankAktion& aAktion);
    void NichtGesendet(const TDatenbankAktion& aAktion);

    int FNachricht;
    QString FNachrichtName;
    int FZeitlimitMs = 30000;
    std::unique_ptr<QNetworkAccessManager> FNetz;
    std::deque<TDatenbankAktion> FAusstehend;
    std::optional<TDatenbankAktion> FAktuell;
    int FAbgeschlossen = 0;
    bool FEnde = false;
};
