#include "net/taktionssender.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QUrl>

#include "net/onlinehttp.h"
#include "utility/nxlogging.h"

TAktionsSender::TAktionsSender(QString aTask, int aNachricht, QString aNachrichtName, QObject* aParent)
    : TWorkerTask(std::move(aTask), aParent), FNachricht(aNachricht), FNachrichtName(std::move(aNachrichtName))
{
}

TAktionsSender::~TAktionsSender() = default;

void TAktionsSender::Init()
{
    FNetz = std::make_unique<QNetworkAccessManager>();
    FNetz->setCookieJar(new QNetworkCookieJar(FNetz.get()));
    FNetz->setProxy(QNetworkProxy::NoProxy);
}

void TAktionsSender::Aufraeumen()
{
    // Queued and pending actions go with the task.
    FEnde = true;
}

void TAktionsSender::Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext&)
{
    if (aNachricht != FNachricht || !aWert.canConvert<TDatenbankAktion>()) {
        NichtVerstanden(aNachricht, aWert);
        return;
    }
    FAusstehend.push_back(aWert.value<TDatenbankAktion>());
    const TDatenbankAktion& aktion = FAusstehend.back();
    Antworte(AntwortInfo, QStringLiteral("Neue Aktion empfangen: ") + aktion.Beschreibung());
    if (TNxLogger* log = Logger(); log->isDebug())
        log->debug(Modul(), FNachrichtName + QStringLiteral(": Neue Aktion (") + aktion.Beschreibung() + QStringLiteral(")"),
                   NXLCAT_RUNNING);
}

void TAktionsSender::Timer1()
{
    TNxLogger* log = Logger();
    if (log->isTrace())
        log->trace(Modul(), QStringLiteral("Timer1 wird ausgeführt."), NXLCAT_RUNNING);
    if (FAktuell) {
        if (log->isDebug())
            log->debug(Modul(), QStringLiteral("Timer1: Aktion ") + FAktuell->Beschreibung() + QStringLiteral(" wiederholen."),
                       NXLCAT_RUNNING);
        if (!AktionAusfuehren(*FAktuell)) {
            NichtGesendet(*FAktuell);
            return;
        }
        Gesendet(*FAktuell);
    }
    // A post waits on this thread: actions that come meanwhile are appended behind.
    while (!FAusstehend.empty() && !FEnde) {
        FAktuell = std::move(FAusstehend.front());
        FAusstehend.pop_front();
        if (log->isDebug())
            log->debug(Modul(), QStringLiteral("Timer1: Aktion ") + FAktuell->Beschreibung() + QStringLiteral(" ausführen."),
                       NXLCAT_RUNNING);
        if (!AktionAusfuehren(*FAktuell)) {
            NichtGesendet(*FAktuell);
            return;
        }
        Gesendet(*FAktuell);
    }
}

void TAktionsSender::Gesendet(const TDatenbankAktion& aAktion)
{
    if (TNxLogger* log = Logger(); log->isDebug())
        log->debug(Modul(), QStringLiteral("Timer1: Aktion ") + aAktion.Beschreibung() + QStringLiteral(" ausgeführt."),
                   NXLCAT_RUNNING);
    ++FAbgeschlossen;
    FAktuell.reset();
}

void TAktionsSender::NichtGesendet(const TDatenbankAktion& aAktion)
{
    // It stays pending and goes first on the next tick.
    Logger()->error(Modul(), QStringLiteral("Timer1: Aktion ") + aAktion.Beschreibung() + QStringLiteral(" fehlgeschlagen."),
                    NXLCAT_RUNNING);
    Antworte(AntwortFehler, QStringLiteral("Aktion ") + aAktion.Beschreibung() + QStringLiteral(" wurde NICHT gesendet!"));
}

TAktionsSender::TPost TAktionsSender::Post(const QString& aUrl, const QList<std::pair<QByteArray, QByteArray>>& aKopf,
                                           const QByteArray& aRumpf)
{
    QNetworkRequest anfrage{QUrl(aUrl)};
    anfrage.setTransferTimeout(FZeitlimitMs);
    for (const auto& [name, wert] : aKopf)
        anfrage.setRawHeader(name, wert);
    const THttpAntwort antwort = HttpAnfrage(*FNetz, anfrage, "POST", aRumpf);
    if (antwort.Ok())
        return TPost{true, QString::fromUtf8(antwort.Rumpf)};
    TNxLogger* log = Logger();
    log->error(Modul(), QStringLiteral("Fehler beim Senden (Post)"), NXLCAT_RUNNING);
    log->error(Modul(), antwort.Fehler, NXLCAT_RUNNING);
    if (antwort.Status >= 400) {
        log->error(Modul(), QString::fromUtf8(antwort.Rumpf), NXLCAT_RUNNING);
        log->error(Modul(), QStringLiteral("FehlerCode: %1").arg(antwort.Status), NXLCAT_RUNNING);
    }
    return TPost{false, antwort.Fehler};
}
