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
    case NachrichtStatusSpeichern:
        if (aWert.canConvert<TTischSnapshot>()) {
            OMSaveStatusAsXML(aWert.value<TTischSnapshot>(), aKontext);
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
    SchreibeUngeschriebene();
    const tl::expected<void, QString> geschrieben = SchreibeTischSnapshot(aSnapshot);
    if (!geschrieben) {
        // No file, so no journal line announces one.
        Antworte(AntwortFehler, text("TischzuordnungNichtGespeichert") + geschrieben.error());
        return;
    }
    // Behind every line handled before, as the journal's order requires: those are on disk
    // before the snapshot's line, and before a restore could find the snapshot.
    Journalisieren(aSnapshot.Statuszeile, aKontext);
    Antworte(AntwortErfolg, text("IDS_16"));
}

void TStatusWorker::OMSaveStatusAsXML(const TTischSnapshot& aSnapshot, const TNachrichtKontext& aKontext)
{
    const tl::expected<void, QString> geschrieben = SchreibeTischSnapshot(aSnapshot);
    if (!geschrieben) {
        // No file, so no journal line announces one.
        getDefaultLogger()->error(Modul(), QStringLiteral("Fehler beim speichern der Statusdatei ") + aSnapshot.Datei.Pfad,
                                  NXLCAT_NONE);
        Antworte(AntwortFehler, TTextKatalog::Text(QStringLiteral("FormTurnier"),
                                                   QStringLiteral("StatusdateiNichtGespeichert"), aKontext.Sprache)
                                    + geschrieben.error());
        return;
    }
    // Behind every line handled before, as the journal's order requires.
    Journalisieren(aSnapshot.Statuszeile, aKontext);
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
    // The line carries the time it was posted, not the time this thread came to it: a client
    // matches the lines pushed to it against the journal by that time.
    const qint64 zeit = aKontext.GepostetMs > 0 ? aKontext.GepostetMs : QDateTime::currentMSecsSinceEpoch();
    FUngeschrieben.push_back(TZeile{aZeile, aKontext.Statusdatei, zeit, aKontext.Weiterleiten, false});
    // Within a run of messages the lines wait for its end and go to the journal in one write.
    if (!ImStapel())
        SchreibeUngeschriebene();
}

void TStatusWorker::StapelEnde()
{
    if (!FUngeschrieben.empty())
        SchreibeUngeschriebene();
}

void TStatusWorker::SchreibeUngeschriebene()
{
    // Journal -> why its first waiting line failed in this pass.
    QHash<QString, QString> gesperrt;
    for (auto it = FUngeschrieben.begin(); it != FUngeschrieben.end();) {
        if (it->Datei.isEmpty())
            it->Datei = FLetzteStatusdatei;
        const QString datei = it->Datei;
        QString grund;
        if (const auto g = gesperrt.constFind(datei); g != gesperrt.cend()) {
            grund = g.value();
        } else {
            // The waiting lines of this journal from here on, in one write.
            FLauf.clear();
            for (auto ende = it; ende != FUngeschrieben.end(); ++ende) {
                if (ende->Datei.isEmpty())
                    ende->Datei = FLetzteStatusdatei;
                if (ende->Datei != datei)
                    break;
                FLauf.push_back(TStatusjournal::TZeile{ende->Text, ende->ZeitMs});
            }
            const TStatusjournal::TErgebnis ergebnis = FJournal->Anhaengen(datei, FLauf);
            FLauf.clear();
            const auto geschriebenBis = it + ergebnis.Geschrieben;
            // In the journal first, then echoed and queued.
            for (auto zeile = it; zeile != geschriebenBis; ++zeile) {
                Antworte(AntwortStatuszeile, zeile->Text);
                if (zeile->Weiterleiten)
                    AusstehendeNachrichten.push_back(zeile->Text);
            }
            it = FUngeschrieben.erase(it, geschriebenBis);
            if (!ergebnis.Fehler)
                continue;
            grund = *ergebnis.Fehler;
            gesperrt.insert(datei, grund);
        }
        TZeile& zeile = *it;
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
                .arg(zeile.Datei, ZeitZuZeilentext(QDateTime::fromMSecsSinceEpoch(zeile.ZeitMs)), zeile.Text),
            NXLCAT_SHUTDOWN);
    }
    FUngeschrieben.clear();
    FJournal->Schliessen();
}

#include "moc_tstatusworker.cpp"
