#include "engines/twiederherstellung_client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPoint>

#include <algorithm>
#include <array>

#include <pugixml.hpp>

#include "engines/ansichtshilfen.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung_ablauf.h"
#include "engines/twiederherstellung_auswahl.h"
#include "engines/vorrundenende.h"
#include "engines/xmlrunden.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/imultiuserclientport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/xmlfunktionen.h"
#include "model/zeilenwerte.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/unitutility.h"

namespace {

const QString kModulTwiederherstellungClient = QStringLiteral("TFormTurnier");
constexpr int AnzahlSlotsTwiederherstellungClient = TTurnier::AnzahlDisziplinen;

void InfoTwiederherstellungClient(const QString& aText)
{
    if (TNxLogger* log = getDefaultLogger(); log && log->isInfo())
        log->info(kModulTwiederherstellungClient, aText, NXLCAT_RUNNING);
}

void WarnungTwiederherstellungClient(const QString& aText)
{
    if (TNxLogger* log = getDefaultLogger())
        log->warn(kModulTwiederherstellungClient, aText, NXLCAT_RUNNING);
}

QString MitSchraegstrichTwiederherstellungClient(const QString& aVerz)
{
    QString verz = QDir::fromNativeSeparators(aVerz);
    if (!verz.isEmpty() && !verz.endsWith(QLatin1Char('/')))
        verz += QLatin1Char('/');
    return verz;
}

// The time each step took, logged as the step ends.
class TSchrittUhr
{
public:
    TSchrittUhr() { FUhr.start(); }
    void Ende(const QString& aSchritt)
    {
        InfoTwiederherstellungClient(aSchritt + QString::number(static_cast<double>(FUhr.elapsed()) / 1000.0, 'f', 2)
             + QStringLiteral(" Sekunden."));
        FUhr.restart();
    }

private:
    QElapsedTimer FUhr;
};

// The wait cursor and the tooltip while the rebuild runs, and the overview held still; all
// restored on every way out.
class TLadeanzeige
{
public:
    explicit TLadeanzeige(TDaten& aDaten) : FDaten(aDaten), FFenster(aDaten.Hauptfenster())
    {
        if (FFenster) {
            FFenster->SetSanduhr(true);
            FFenster->ShowToolTip(QPoint(-1, -1), QStringLiteral("Lade Turnierstatus"));
        }
    }
    ~TLadeanzeige()
    {
        if (Daten() == &FDaten)
            FDaten.SetFlagUpdateSpieleUebersicht(true);
        if (FFenster) {
            FFenster->SetSanduhr(false);
            FFenster->HideToolTip();
        }
    }
    TLadeanzeige(const TLadeanzeige&) = delete;
    TLadeanzeige& operator=(const TLadeanzeige&) = delete;

private:
    TDaten& FDaten;
    IHauptfensterPort* FFenster;
};

IMultiuserClientPort* ClientPort(const TDaten& aDaten)
{
    IHauptfensterPort* fenster = aDaten.Hauptfenster();
    return fenster ? fenster->MultiuserClient() : nullptr;
}

// The discipline snapshots the download left, by file name: every "*.xml" in a folder of the
// client folder other than "Tische".
QHash<QString, QString> Snapshotdateien(const QString& aVerz)
{
    QHash<QString, QString> dateien;
    for (const QString& ordner : GetDateiListe(aVerz, QStringLiteral("*.*"), true, false, false)) {
        if (ordner.compare(QLatin1String("Tische"), Qt::CaseInsensitive) == 0)
            continue;
        for (const QString& pfad : GetDateiListe(aVerz + ordner, QStringLiteral("*.xml"), false, true, true))
            dateien.insert(QFileInfo(pfad).fileName(), QDir::fromNativeSeparators(pfad));
    }
    return dateien;
}

// The control panel of a started discipline read from its snapshot, and the late registration
// while a Swiss discipline's first round runs.
void PanelNachSnapshot(const TTurnier& aTurnier, TDisziplin& aDisziplin, IHauptfensterPort* aFenster)
{
    const TRollOutPhase phase = PhaseNachWiederherstellung(aTurnier, aDisziplin);
    if (IDisziplinRollOutPort* rollOut = aFenster ? aFenster->GetRollOut(aDisziplin.ID()) : nullptr)
        SetzePhase(*rollOut, phase);
    IDisziplinFramePort* frame = aDisziplin.Frame();
    if (!frame || aDisziplin.VorrundeBeendet() || aDisziplin.Beendet())
        return;
    if (NachmeldungOffen(aDisziplin, phase))
        frame->ZeigeEingabeMitNachmeldung();
    else if (aDisziplin.RundenSystem() == TDisziplin::SystemSchweizer)
        frame->SetBtnTeamNachmeldenVisible(false);
}

} // namespace

tl::expected<TClientWiederherstellungsBericht, QString> ClientWiederherstellung(const QString& aClientVerz)
{
    TDaten* daten = Daten();
    if (!daten)
        return tl::make_unexpected(QStringLiteral("Keine Turnierdaten"));
    TNxLogger* log = getDefaultLogger();
    if (log && log->isTrace())
        log->trace(kModulTwiederherstellungClient, QStringLiteral("Funktion StarteClientWiederherstellung wird gestartet."), NXLCAT_RUNNING);
    TClientWiederherstellungsBericht bericht;
    const QString verz = MitSchraegstrichTwiederherstellungClient(aClientVerz);

    // 1. The tournament file; without one there is nothing to build.
    TSchrittUhr uhr;
    const QStringList turnierdateien = GetDateiListe(verz, QStringLiteral("*.xml"), false, true, true);
    if (turnierdateien.isEmpty()) {
        InfoTwiederherstellungClient(QStringLiteral("Kein Turnierstatus in %1").arg(verz));
        return bericht;
    }
    const QString turnierdatei = QDir::fromNativeSeparators(turnierdateien.first());
    daten->SetXMLDatei(turnierdatei);
    const TLadeanzeige anzeige(*daten);
    IHauptfensterPort* fenster = daten->Hauptfenster();
    IMultiuserClientPort* client = ClientPort(*daten);

    // 2. The journal, and the snapshots it names that the download brought: the replay of each
    //    discipline starts behind the last of its snapshot entries whose file is here.
    std::vector<TTurnierFortschritt> eintraege;
    if (const QStringList journale = GetDateiListe(verz, QStringLiteral("*.sav"), false, true, true); !journale.isEmpty()) {
        auto gelesen = LeseJournalEintraege(QDir::fromNativeSeparators(journale.first()));
        if (gelesen)
            eintraege = std::move(*gelesen);
        else
            WarnungTwiederherstellungClient(gelesen.error());
    }
    const QHash<QString, QString> snapshots = Snapshotdateien(verz);
    std::erase_if(eintraege, [&](const TTurnierFortschritt& aEintrag) {
        return aEintrag.Statustyp() == STATUS_BACKUPDATEI && !snapshots.contains(aEintrag.BackupDatei());
    });
    const std::array<qsizetype, AnzahlSlotsTwiederherstellungClient> snapshotEintrag = LetzteSnapshotEintraege(eintraege);
    uhr.Ende(QStringLiteral("Zeit Statusdatei lesen: "));

    // 3. to 6. The tournament, its views and tables; then each discipline's snapshot and the
    //    entries after it.
    const auto nachDemLaden = [&](TTurnier& aTurnier) {
        uhr.Ende(QStringLiteral("Zeit Wiederherstellen Turnier.xml: "));
        if (client)
            client->TurnierAnzeigen();
        if (fenster)
            fenster->UebersichtAnpassen();
        if (const QStringList tische = GetDateiListe(verz + QStringLiteral("Tische"), QStringLiteral("*.xml"), false, true, true);
            !tische.isEmpty()) {
            if (const auto geladen = LadeTischSnapshot(QDir::fromNativeSeparators(tische.first())); !geladen)
                WarnungTwiederherstellungClient(geladen.error());
        }
        uhr.Ende(QStringLiteral("Zeit Tischstatus wiederherstellen: "));
        daten->SetFlagUpdateSpieleUebersicht(false);
        for (int slot = 0; slot < AnzahlSlotsTwiederherstellungClient; ++slot) {
            TDisziplin* disziplin = aTurnier.Disziplin(slot);
            if (!disziplin)
                continue;
            disziplin->SetBackupVerz();
            if (snapshotEintrag[static_cast<std::size_t>(slot)] >= 0 && !disziplin->Frame() && client)
                client->DisziplinAnzeigen(disziplin);
        }
    };
    const auto snapshotPfad = [&](const TDisziplin& aDisziplin, const QString& aDatei) {
        return snapshots.value(aDatei, verz + aDisziplin.DateiBezeichnung() + QLatin1Char('/') + aDatei);
    };
    auto wiederholt =
        TWiederherstellung::TurnierWiederherstellen(turnierdatei, eintraege, TWiederherstellung::BisEnde, snapshotPfad, nachDemLaden);
    if (!wiederholt)
        return tl::make_unexpected(wiederholt.error());
    bericht.Turnier = true;
    bericht.Wiederholung = std::move(*wiederholt);
    TTurnier* turnier = daten->Turnier();

    // The control panels of the disciplines read from a snapshot; a draw of the draw-your-partner
    // teams after the snapshot.
    for (int slot = 0; slot < AnzahlSlotsTwiederherstellungClient; ++slot) {
        TDisziplin* disziplin = turnier->Disziplin(slot);
        const qsizetype ab = snapshotEintrag[static_cast<std::size_t>(slot)];
        if (!disziplin || ab < 0)
            continue;
        ++bericht.Snapshots;
        if (disziplin->Gestartet())
            PanelNachSnapshot(*turnier, *disziplin, fenster);
        const bool gelost = std::any_of(eintraege.begin() + ab, eintraege.end(), [slot](const TTurnierFortschritt& e) {
            return e.Statustyp() == STATUS_DYP_GELOST && e.DisziplinID() == slot;
        });
        if (IDisziplinRollOutPort* rollOut = fenster ? fenster->GetRollOut(slot) : nullptr; rollOut && gelost)
            rollOut->SetDYPGelost();
    }
    uhr.Ende(QStringLiteral("Zeit Disziplinen wiederherstellen: "));

    // 7. Common preliminaries: an ended one hands its teams again to the disciplines it fed,
    //    as the restore does; a running one shows its standings and the registrations of those
    //    disciplines go.
    (void)GemeinsameVorrundenWiederherstellen(*turnier);
    for (const int slot : {TDisziplin::SlotGE, TDisziplin::SlotGD}) {
        const TDisziplin* gemeinsam = turnier->Disziplin(slot);
        if (gemeinsam && gemeinsam->Gestartet() && !gemeinsam->VorrundeBeendet())
            MeldungenDerGespeistenAusblenden(*turnier, slot);
    }
    uhr.Ende(QStringLiteral("Zeit Tabellen und Platzierungen für Gemeinsame Vorrunden updaten: "));

    // 8. The views once, with the overview free again.
    for (int slot = 0; slot < AnzahlSlotsTwiederherstellungClient; ++slot) {
        TDisziplin* disziplin = turnier->Disziplin(slot);
        if (disziplin && disziplin->Gestartet() && !disziplin->Beendet())
            disziplin->UpdateAnsichtAfterXML();
    }
    daten->SetFlagUpdateSpieleUebersicht(true);
    if (fenster) {
        fenster->UebersichtAnpassen();
        fenster->UpdateSpieleUebersicht();
    }
    ansichtshilfen::TabellenUebersichten();
    uhr.Ende(QStringLiteral("Zeit Rest: "));
    return bericht;
}

void StarteClientWiederherstellung()
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    const auto bericht = ClientWiederherstellung(daten->ClientVerz());
    if (!bericht)
        getDefaultLogger()->error(kModulTwiederherstellungClient, QStringLiteral("Client-Wiederherstellung: ") + bericht.error(), NXLCAT_RUNNING);
    if (IMultiuserClientPort* client = ClientPort(*daten))
        client->ClientWiederhergestellt(bericht && bericht->Turnier, bericht ? QString() : bericht.error());
}

// ---- Knock-out rounds of a pushed snapshot -------------------------------------------------------

tl::expected<void, QString> RemoteKORundeErstellen(const QString& aDatei)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTwiederherstellungClient, QStringLiteral("RemoteKORundeErstellen"));
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return tl::make_unexpected(QStringLiteral("Kein Turnier"));
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(QStringLiteral("Datei %1 nicht vorhanden").arg(aDatei));
    pugi::xml_document dokument;
    const auto wurzel = LeseXMLWurzel(dokument, datei.readAll());
    if (!wurzel)
        return tl::make_unexpected(QStringLiteral("Datei %1: %2").arg(aDatei, wurzel.error()));
    const pugi::xml_node element = wurzel->child("Disziplin");
    const int slot = element ? element.attribute("ID").as_int(-1) : -1;
    TDisziplin* disziplin = slot >= 0 && slot < AnzahlSlotsTwiederherstellungClient ? turnier->Disziplin(slot) : nullptr;
    if (!disziplin)
        return tl::make_unexpected(QStringLiteral("Datei %1 nennt keine Disziplin des Turniers").arg(aDatei));

    // A discipline that starts with its brackets has the brackets' system, as on the owner.
    const bool ohneVorrunde = disziplin->Vorrunden().empty();
    if (const QString system = QString::fromUtf8(element.child("Profirunde").attribute("System").value());
        ohneVorrunde && !system.isEmpty())
        disziplin->SetRundenSystem(system == QLatin1String("DoubleKO") ? TDisziplin::SystemDoppelKO
                                                                        : TDisziplin::SystemSingleKO);
    disziplin->SetGestartet(true);
    disziplin->SetVorrundeBeendet(true);
    (void)disziplin->TakeNaechsteRunde();

    static const char* const kRunden[] = {"Profirunde", "Amateurrunde", "Rookierunde"};
    TTurnierController* controller = GTurnierController();
    QStringList fehler;
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        const pugi::xml_node runde = element.child(kRunden[id]);
        if (!runde)
            continue;
        if (disziplin->KORunde(id)) {
            InfoTwiederherstellungClient(QStringLiteral("%1 der Disziplin %2 besteht schon").arg(QLatin1String(kRunden[id]), disziplin->Bezeichnung()));
            continue;
        }
        TLeseKontext kontext;
        kontext.Modus = TLeseModus::Status;
        kontext.Turnier = turnier;
        const auto gelesen = LeseKORundeXML(runde.child("KORunde"), QString::fromUtf8(runde.attribute("System").value()),
                                            *disziplin, kontext);
        if (!gelesen) {
            fehler.append(gelesen.error());
            continue;
        }
        TKORunde* ko = *gelesen;
        if (controller) {
            for (TSpiel* spiel : std::vector<TSpiel*>(ko->SpieleAktuell()))
                controller->EndrundenSpielAnzeigen(spiel, true);
            for (TSpiel* spiel : std::vector<TSpiel*>(ko->SpieleOffen()))
                controller->EndrundenSpielAnzeigen(spiel, true);
        }
        ko->ErstelleKORunde();
    }

    // The final placings: everyone in standings order, those beyond the brackets out.
    std::size_t imKO = 0;
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        if (const TKORunde* ko = disziplin->KORunde(id))
            imKO += ko->Teams().size();
    }
    // Without preliminaries the owner ranked the teams by their standings (the tie-break values
    // the file brought) before it seeded them: the same ranking here gives the same placings.
    if (ohneVorrunde)
        disziplin->ErstellePlatzierungen();
    disziplin->EndPlatzierungen().clear();
    const std::vector<TTeam*> platzierungen = disziplin->Platzierungen();
    for (std::size_t i = 0; i < platzierungen.size(); ++i) {
        TTeam* team = platzierungen[i];
        const int platz = static_cast<int>(i) + 1;
        team->SetPlatzierung(platz);
        team->SetEndPlatzierungMin(platz);
        team->SetEndPlatzierungMax(platz);
        disziplin->EndPlatzierungen().push_back(team);
        if (i >= imKO)
            team->SetAusgeschieden(true);
    }
    // A bracket's team stands at the placing of the round it plays next (what it gets when it
    // loses there), as the owner's bracket gave it when it was built: the entry placing of the
    // one match of the bracket it has still to play.
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        const TKORunde* ko = disziplin->KORunde(id);
        for (int runde = 0; ko && runde < ko->Rundenanzahl(); ++runde) {
            for (const TSpiel* spiel : ko->GetRunde(runde)) {
                if (!spiel || spiel->Beendet())
                    continue;
                const bool platz3Spiel = !ko->DoppelKO() && runde == ko->Rundenanzahl() - 1 && !spiel->Finale();
                ko->SetzeEintrittsPlatzierung(spiel->Team1(), runde, platz3Spiel);
                ko->SetzeEintrittsPlatzierung(spiel->Team2(), runde, platz3Spiel);
            }
        }
    }
    disziplin->ErstelleEndPlatzierungen();
    ansichtshilfen::TabellenUebersichten();

    // The tables of the brackets; tables this client does not have are passed over.
    static const char* const kTische[] = {"TischeProfiKO", "TischeAmateurKO", "TischeRookieKO"};
    for (int art = 1; art <= 3; ++art) {
        for (const pugi::xml_node& kind : element.child(kTische[art - 1]).children()) {
            bool ok = false;
            const int nummer = QString::fromUtf8(kind.child_value()).trimmed().toInt(&ok);
            if (TTisch* tisch = ok ? daten->GetTischByNummer(nummer) : nullptr)
                tisch->SetZuordnung(slot, art, true);
        }
    }

    if (IHauptfensterPort* fenster = daten->Hauptfenster()) {
        // The discipline's phase and its tables' assignments decide which table rows the
        // overview shows and where: laid out again as a pushed Swiss start does, so that the
        // matches the owner starts next (as lines) land in shown rows at the owner's places.
        fenster->UebersichtAnpassen();
        fenster->UpdateSpieleUebersicht();
        if (IDisziplinRollOutPort* rollOut = fenster->GetRollOut(slot))
            rollOut->SetKORundeLaeuft();
    }
    for (IMonitorTabellenPort* tabellen : disziplin->Monitore()) {
        if (tabellen)
            tabellen->TabelleResize();
    }
    if (IDisziplinFramePort* frame = disziplin->Frame())
        frame->UpdateRollOutEndrunde();
    if (!fehler.isEmpty())
        return tl::make_unexpected(fehler.join(QLatin1Char('\n')));
    return {};
}

// ---- Lines held during a state download ------------------------------------------------------

QStringList NichtImJournal(const QStringList& aGehalten, const QStringList& aJournal, qint64 aToleranzMs)
{
    if (aGehalten.isEmpty())
        return {};
    // The journal's lines by their status line without the time; each matches one pushed line.
    struct TJournalzeile {
        QDateTime Zeit;
        bool Vergeben = false;
    };
    const auto schluessel = [](const TStatuszeile& aZeile) {
        return QString::number(aZeile.DisziplinID()) + QLatin1Char('|') + QString::number(aZeile.Statustyp())
               + QLatin1Char('|') + QString::number(aZeile.Transaktionsnummer()) + QLatin1Char('|')
               + aZeile.Felder().join(QStringLiteral("###")) + QLatin1Char('|') + aZeile.Beschreibung();
    };
    QHash<QString, std::vector<TJournalzeile>> journal;
    for (const QString& zeile : aJournal) {
        if (const auto gelesen = TStatuszeile::AusZeileMitZeit(zeile))
            journal[schluessel(gelesen->Zeile)].push_back({gelesen->Zeit, false});
    }
    QStringList neu;
    for (const QString& zeile : aGehalten) {
        const auto gelesen = TStatuszeile::AusZeileMitZeit(zeile);
        if (!gelesen) {
            neu.append(zeile);
            continue;
        }
        bool enthalten = false;
        const auto it = journal.find(schluessel(gelesen->Zeile));
        if (it != journal.end()) {
            for (TJournalzeile& kandidat : *it) {
                if (!kandidat.Vergeben && std::abs(kandidat.Zeit.msecsTo(gelesen->Zeit)) <= aToleranzMs) {
                    kandidat.Vergeben = true;
                    enthalten = true;
                    break;
                }
            }
        }
        if (!enthalten)
            neu.append(zeile);
    }
    return neu;
}
