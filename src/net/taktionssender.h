#pragma once

// The send cycle shared by the streaming-service and the app workers: actions received from the
// dispatcher wait in a queue; every tick sends them in order, one at a time. An action whose
// post failed stays pending and is sent again on the next tick before anything newer, so
// nothing is lost or reordered while the service cannot be reached. Whether the service was
// reached is decided by the post itself. An action the service refuses for good (a client error
// other than 408 and 429) would block the feed for ever: it is put aside in the worker's file of
// undeliverable actions in the tournament's backup folder, and the actions behind it go on.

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
    // aNachricht: the message number that carries an action; aNachrichtName its name in the log;
    // aUnzustellbar the name of the file of undeliverable actions.
    TAktionsSender(QString aTask, int aNachricht, QString aNachrichtName, QString aUnzustellbar,
                   QObject* aParent = nullptr);
    ~TAktionsSender() override;

    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) override;

    // The bound of each post (transfer time-out).
    void SetZeitlimitMs(int aMs) { FZeitlimitMs = aMs; }
    [[nodiscard]] std::size_t Ausstehend() const { return FAusstehend.size() + (FAktuell ? 1 : 0); }
    [[nodiscard]] int Abgeschlossen() const { return FAbgeschlossen; }
    [[nodiscard]] int Packetnummer() const { return FPacketnummer; }
    [[nodiscard]] int Unzustellbar() const { return FUnzustellbar; }
    [[nodiscard]] const QString& UnzustellbarDatei() const { return FUnzustellbarDatei; }

protected:
    void Init() override;
    void Timer1() override;
    void Aufraeumen() override;
    // Sends one action; true when every post it needed went through. Other actions send nothing.
    [[nodiscard]] virtual bool AktionAusfuehren(const TDatenbankAktion& aAktion) = 0;
    [[nodiscard]] virtual TNxLogger* Logger() const = 0;
    // Posts aRumpf for aAktion to aUrl with aKopf (header name, value) as the next packet and
    // replies aAntwortText with the answer (the reason when it failed). A failure is logged, a
    // success at debug level as aErfolgText with the action. True when the post went through.
    [[nodiscard]] bool Poste(const TDatenbankAktion& aAktion, const QString& aUrl,
                             const QList<std::pair<QByteArray, QByteArray>>& aKopf, const QByteArray& aRumpf,
                             const QString& aAntwortText, const QString& aErfolgText);

private:
    // Sends the current action; it stays current (and goes first on the next tick) when not.
    bool SendeAktuelle();
    // Puts the current action aside: logged, appended to the file of undeliverable actions.
    void LegeZurSeite(const TDatenbankAktion& aAktion);

    int FPacketnummer = 0;

    int FNachricht;
    QString FNachrichtName;
    int FZeitlimitMs = 30000;
    std::unique_ptr<QNetworkAccessManager> FNetz;
    std::deque<TDatenbankAktion> FAusstehend;
    std::optional<TDatenbankAktion> FAktuell;
    int FAbgeschlossen = 0;
    // A post of the current action was refused for good, and the reason.
    bool FAbgelehnt = false;
    // A post of it failed in a way that may pass (no connection, a server error, 408, 429).
    bool FVoruebergehend = false;
    QString FAblehnung;
    QString FUnzustellbarDatei;
    QString FBackupVerz;
    int FUnzustellbar = 0;
    bool FEnde = false;
};
