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
        if (!SendeAktuelle())
            return;
    }
    // A post waits on this thread: actions that come meanwhile are appended behind.
    while (!FAusstehend.empty() && !FEnde) {
        FAktuell = std::move(FAusstehend.front());
        FAusstehend.pop_front();
        if (log->isDebug())
            log->debug(Modul(), QStringLiteral("Timer1: Aktion ") + FAktuell->Beschreibung() + QStringLiteral(" ausführen."),
                       NXLCAT_RUNNING);
        if (!SendeAktuelle())
            return;
    }
}

bool TAktionsSender::SendeAktuelle()
{
    const TDatenbankAktion& aktion = *FAktuell;
    if (!AktionAusfuehren(aktion)) {
        Logger()->error(Modul(), QStringLiteral("Timer1: Aktion ") + aktion.Beschreibung() + QStringLiteral(" fehlgeschlagen."),
                        NXLCAT_RUNNING);
        Antworte(AntwortFehler, QStringLiteral("Aktion ") + aktion.Beschreibung() + QStringLiteral(" wurde NICHT gesendet!"));
        return false;
    }
    if (TNxLogger* log = Logger(); log->isDebug())
        log->debug(Modul(), QStringLiteral("Timer1: Aktion ") + aktion.Beschreibung() + QStringLiteral(" ausgeführt."),
                   NXLCAT_RUNNING);
    ++FAbgeschlossen;
    FAktuell.reset();
    return true;
}

bool TAktionsSender::Poste(const TDatenbankAktion& aAktion, const QString& aUrl,
                           const QList<std::pair<QByteArray, QByteArray>>& aKopf, const QByteArray& aRumpf,
                           const QString& aAntwortText, const QString& aErfolgText)
{
    ++FPacketnummer;
    QNetworkRequest anfrage{QUrl(aUrl)};
    anfrage.setTransferTimeout(FZeitlimitMs);
    for (const auto& [name, wert] : aKopf)
        anfrage.setRawHeader(name, wert);
    const THttpAntwort antwort = HttpAnfrage(*FNetz, anfrage, "POST", aRumpf);
    TNxLogger* log = Logger();
    if (!antwort.Ok()) {
        log->error(Modul(), QStringLiteral("Fehler beim Senden (Post)"), NXLCAT_RUNNING);
        log->error(Modul(), antwort.Fehler, NXLCAT_RUNNING);
        if (antwort.Status >= 400) {
            log->error(Modul(), QString::fromUtf8(antwort.Rumpf), NXLCAT_RUNNING);
            log->error(Modul(), QStringLiteral("FehlerCode: %1").arg(antwort.Status), NXLCAT_RUNNING);
        }
        Antworte(AntwortInfo, aAntwortText + antwort.Fehler);
        return false;
    }
    Antworte(AntwortInfo, aAntwortText + QString::fromUtf8(antwort.Rumpf));
    if (log->isDebug())
        log->debug(Modul(), aErfolgText + aAktion.Beschreibung() + QStringLiteral(" erfolgreich gesendet."), NXLCAT_RUNNING);
    return true;
}
