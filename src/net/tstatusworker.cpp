#include "net/tstatusworker.h"

#include <QHash>

#include "model/ports/iworkerbus.h"
#include "model/tdatendateien.h"
#include "model/zeilenwerte.h"
#include "net/tstatusjournal.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

TStatusWorker::TStatusWorker(std::shared_ptr<TStatusjournal> aJournal, QObject* aParent)
    : TWorkerTask(QString(WorkerTaskStatus), aParent), FJournal(std::move(aJournal))
{
}

TStatusWorker::~TStatusWorker() = default;

void TStatusWorker::Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext)
{
    switch (aNachricht) {
    case NachrichtStatuszeile:
        if (aWert.canConvert<QString>()) {
            OMStatusMessage(aWert.toString(), aKontext);
            return;
        }
        break;
    case NachrichtTischeSpeichern:
        if (aWert.canConvert<TTischSnapshot>()) {
            OMSaveTischeAsXML(aWert.value<TTischSnapshot>(), aKontext);
            return;
        }
        break;
    default:
        break;
    }
    NichtVerstanden(aNachricht, aWert);
}

void TStatusWorker::OMStatusMessage(const QString& aZeile, const TNachrichtKontext& aKontext)
{
    statusMessage = aZeile;
    Journalisieren(aZeile, aKontext);
}

void TStatusWorker::OMSaveTischeAsXML(const TTischSnapshot& aSnapshot, const TNachrichtKontext& aKontext)
{
    // The replies speak the language the message was posted in, as the main window's do.
    const auto text = [&aKontext](const char* aID) {
        return TTextKatalog::Text(QStringLiteral("FormTurnier"), QString::fromLatin1(aID), aKontext.Sprache);
    };
    Antworte(AntwortInfo, text("TischzuordnungSpeichern"));
    const tl::expected<void, QString> geschrieben = SchreibeTischSnapshot(aSnapshot);
    if (!geschrieben) {
        // No file, so no journal line announces one.
        Antworte(AntwortFehler, text("TischzuordnungNichtGespeichert") + geschrieben.error());
        return;
    }
    // Behind every line handled before, as the journal's order requires.
    Journalisieren(aSnapshot.Statuszeile, aKontext);
    Antworte(AntwortErfolg, text("IDS_16"));
}

void TStatusWorker::Journalisieren(const QString& aZeile, const TNachrichtKontext& aKontext)
{
    if (!aKontext.Statusdatei.isEmpty())
        FLetzteStatusdatei = aKontext.Statusdatei;
    FZiel = aKontext.Ziel;
    if (aZeile.isEmpty()) {
        TNxLogger* log = getDefaultLogger();
        if (log->isDebug())
            log->debug(Modul(), QStringLiteral("Leere Statuszeile wird nicht geschrieben"), NXLCAT_RUNNING);
        return;
    }
    FUngeschrieben.push_back(
        TZeile{aZeile, aKontext.Statusdatei, QDateTime::currentDateTime(), aKontext.Weiterleiten, false});
    SchreibeUngeschriebene();
}

void TStatusWorker::SchreibeUngeschriebene()
{
    // Journal -> why its first waiting line failed in this pass.
    QHash<QString, QString> gesperrt;
    for (auto it = FUngeschrieben.begin(); it != FUngeschrieben.end();) {
        TZeile& zeile = *it;
        if (zeile.Datei.isEmpty())
            zeile.Datei = FLetzteStatusdatei;
        QString grund;
        if (const auto g = gesperrt.constFind(zeile.Datei); g != gesperrt.cend()) {
            grund = g.value();
        } else if (tl::expected<void, QString> geschrieben = FJournal->Anhaengen(zeile.Datei, zeile.Text, zeile.Zeit);
                   !geschrieben) {
            grund = geschrieben.error();
            gesperrt.insert(zeile.Datei, grund);
        } else {
            // In the journal first, then echoed and queued.
            Antworte(AntwortStatuszeile, zeile.Text);
            if (zeile.Weiterleiten)
                AusstehendeNachrichten.push_back(zeile.Text);
            it = FUngeschrieben.erase(it);
            continue;
        }
        if (!zeile.Gemeldet) {
            zeile.Gemeldet = true;
            const QString text =
                QStringLiteral("Statuszeile nicht im Journal gespeichert, sie wird nachgeholt (%1): %2").arg(grund, zeile.Text);
            getDefaultLogger()->error(Modul(), text, NXLCAT_RUNNING);
            Antworte(AntwortFehler, text);
        }
        ++it;
    }
}

void TStatusWorker::Timer1()
{
    SchreibeUngeschriebene();
    // The answer is not looked at: a line whose send failed is not tried again.
    while (!AusstehendeNachrichten.empty()) {
        const QString text = std::move(AusstehendeNachrichten.front());
        AusstehendeNachrichten.pop_front();
        (void)NachrichtSenden(FZiel, text);
    }
}

void TStatusWorker::Aufraeumen()
{
    SchreibeUngeschriebene();
    for (const TZeile& zeile : FUngeschrieben) {
        getDefaultLogger()->error(
            Modul(),
            QStringLiteral("Statuszeile beim Beenden nicht im Journal %1 gespeichert: %2###%3")
                .arg(zeile.Datei, ZeitZuZeilentext(zeile.Zeit), zeile.Text),
            NXLCAT_SHUTDOWN);
    }
    FUngeschrieben.clear();
    FJournal->Schliessen();
}

#include "moc_tstatusworker.cpp"
