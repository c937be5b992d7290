/*
 * Takes actions in as messages and sends them from Timer1, one at a time and in the order they
 * came. Nachricht appends to FAusstehend; Timer1 moves the front into FAktuell, and SendeAktuelle
 * hands it to the derived class's AktionAusfuehren, which calls Poste for its posts. Poste leaves
 * its verdict in FAbgelehnt and FVoruebergehend, from which SendeAktuelle chooses between putting
 * the action aside and keeping it for the next tick. Init has to run before the first Poste,
 * because it creates FNetz.
 */
#include "net/taktionssender.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QUrl>

#include "net/onlinehttp.h"
#include "utility/nxlogging.h"
#include "utility/textzeilendatei.h"
#include "utility/unitutility.h"

TAktionsSender::TAktionsSender(QString aTask, int aNachricht, QString aNachrichtName, QString aUnzustellbar,
                               QObject* aParent)
    : TWorkerTask(std::move(aTask), aParent)
    , FNachricht(aNachricht)
    , FNachrichtName(std::move(aNachrichtName))
    , FUnzustellbarDatei(std::move(aUnzustellbar))
{
}

// Defined here because the header only forward-declares QNetworkAccessManager, and the unique_ptr
// needs the complete type to delete it.
TAktionsSender::~TAktionsSender() = default;

void TAktionsSender::Init()
{
    // A network manager may be used only on the thread it lives in, so Init has to run on the
    // thread that later posts.
    FNetz = std::make_unique<QNetworkAccessManager>();
    FNetz->setCookieJar(new QNetworkCookieJar(FNetz.get()));
    FNetz->setProxy(QNetworkProxy::NoProxy);
}

// Only sets a flag, which Timer1 tests before it takes the next action off the queue; a post
// already waiting is not cut short by it.
void TAktionsSender::Aufraeumen()
{
    // Queued and pending actions go with the task.
    FEnde = true;
}

void TAktionsSender::Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext)
{
    if (aNachricht != FNachricht || !aWert.canConvert<TDatenbankAktion>()) {
        NichtVerstanden(aNachricht, aWert);
        return;
    }
    // LegeZurSeite runs on a later tick without a context of its own, so the folder is kept from
    // the latest message.
    FBackupVerz = aKontext.BackupVerz;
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
        // With A pending and B and C queued, another failure of A ends the tick here and leaves B
        // and C untouched.
        if (!SendeAktuelle())
            return;
    }
    // A post waits on this thread: actions that come meanwhile are appended behind.
    while (!FAusstehend.empty() && !FEnde) {
        // Moved out first, so that appends during the post do not touch the action being sent.
        // Ausstehend still counts it: of two queued, one waits and one is current.
        FAktuell = std::move(FAusstehend.front());
        FAusstehend.pop_front();
        if (log->isDebug())
            log->debug(Modul(), QStringLiteral("Timer1: Aktion ") + FAktuell->Beschreibung() + QStringLiteral(" ausführen."),
                       NXLCAT_RUNNING);
        if (!SendeAktuelle())
            return;
    }
}

// The result says whether the queue may go on, not whether the action was sent: one put aside
// gives true as well.
bool TAktionsSender::SendeAktuelle()
{
    const TDatenbankAktion& aktion = *FAktuell;
    // Poste only sets these flags, so they gather over all posts of one action and must start
    // clear.
    FAbgelehnt = false;
    FVoruebergehend = false;
    const bool gesendet = AktionAusfuehren(aktion);
    // A 404 alone puts the action aside. A 404 on one post and a time-out on another set both
    // flags, and the action stays pending, as does one that failed without any post.
    if (!gesendet && FAbgelehnt && !FVoruebergehend) {
        // Sending it again would only be refused again, and everything behind it would wait.
        LegeZurSeite(aktion);
        // aktion refers into FAktuell, so the reset has to come after its last use.
        FAktuell.reset();
        return true;
    }
    if (!gesendet) {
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

void TAktionsSender::LegeZurSeite(const TDatenbankAktion& aAktion)
{
    ++FUnzustellbar;
    const QString text = QStringLiteral("Timer1: Aktion %1 vom Dienst abgelehnt (%2) und nach %3 verschoben.")
                             .arg(aAktion.Beschreibung(), FAblehnung, FUnzustellbarDatei);
    Logger()->error(Modul(), text, NXLCAT_RUNNING);
    Antworte(AntwortFehler, QStringLiteral("Aktion ") + aAktion.Beschreibung()
                                + QStringLiteral(" wurde vom Dienst abgelehnt und nicht gesendet (") + FAblehnung
                                + QStringLiteral(")."));
    // Without a backup folder the log and the reply are the only trace of the action.
    if (FBackupVerz.isEmpty())
        return;
    QDir().mkpath(FBackupVerz);
    const QString pfad = QDir(FBackupVerz).filePath(FUnzustellbarDatei);
    const auto geschrieben = HaengeZeileAn(pfad, EntferneZeilenumbrueche(aAktion.AsString()));
    if (!geschrieben)
        Logger()->error(Modul(), geschrieben.error(), NXLCAT_RUNNING);
}

bool TAktionsSender::Poste(const TDatenbankAktion& aAktion, const QString& aUrl,
                           const QList<std::pair<QByteArray, QByteArray>>& aKopf, const QByteArray& aRumpf,
                           const QString& aAntwortText, const QString& aErfolgText)
{
    // Counts attempts: a first post that fails is number 1, its repeat number 2.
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
        // A client error says the service will never take this post; 408 and 429 ask to wait.
        if (antwort.Status >= 400 && antwort.Status < 500 && antwort.Status != 408 && antwort.Status != 429) {
            FAbgelehnt = true;
            // When several posts of one action are refused, the last reason is the one
            // LegeZurSeite reports.
            FAblehnung = antwort.StatusZeile();
        } else {
            FVoruebergehend = true;
        }
        return false;
    }
    Antworte(AntwortInfo, aAntwortText + QString::fromUtf8(antwort.Rumpf));
    if (log->isDebug())
        log->debug(Modul(), aErfolgText + aAktion.Beschreibung() + QStringLiteral(" erfolgreich gesendet."), NXLCAT_RUNNING);
    return true;
}

#include "moc_taktionssender.cpp"
