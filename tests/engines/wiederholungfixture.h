#pragma once

// A running tournament that can be built twice in exactly the same way: once to play it live
// and record the journal lines the dispatcher posts, once more to replay that journal onto the
// same starting state. The state of both is compared as text: every match, team, round list,
// bracket placing, table and the tournament's lists.

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tmonsterdypvorrunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung.h"
#include "engines/xmlrunden.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"
#include "support/turnierablauf.h"
#include "utility/programmpfad.h"

// Lines compared one by one, so a failure names the first objects that differ.
inline void ErwarteGleich(const QStringList& aLive, const QStringList& aWiederholt)
{
    ASSERT_EQ(aLive.size(), aWiederholt.size()) << "live:\n"
                                                << aLive.join(QLatin1Char('\n')).toStdString() << "\nwiederholt:\n"
                                                << aWiederholt.join(QLatin1Char('\n')).toStdString();
    int fehler = 0;
    for (qsizetype i = 0; i < aLive.size() && fehler < 10; ++i) {
        if (aLive[i] != aWiederholt[i]) {
            ADD_FAILURE() << "live:       " << aLive[i].toStdString() << "\nwiederholt: " << aWiederholt[i].toStdString();
            ++fehler;
        }
    }
}
inline void ErwarteGleich(const QString& aLive, const QString& aWiederholt)
{
    ErwarteGleich(aLive.split(QLatin1Char('\n')), aWiederholt.split(QLatin1Char('\n')));
}

class WiederholungTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FOrdner.isValid());
        Aufbauen();
    }
    void TearDown() override { Abbauen(); }

    // A fresh data hub with an empty tournament, its dispatcher and match controller, the
    // recording bus and the dialog fakes; id counters and random draws start over.
    void Aufbauen()
    {
        SetzeProgrammVerzeichnis(FOrdner.path());
        SetzeDomaenenGlobaleZurueck();
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FDaten->SetRueckfrage(&FRueckfrage);
        FDaten->SetErgebnisDialoge(&FErgebnis);
        FBus.Posts.clear();
        FSpielerNr = 0;
        SetWorkerBus(&FBus);
        TBackupController::Create()->SetTurnier(&Turnier());
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
    }
    void Abbauen()
    {
        TurniersteuerungAbbauen();
        SetzeDomaenenGlobaleZurueck();
        SetzeProgrammVerzeichnis(QString());
        FDaten = nullptr;
        FController = nullptr;
    }
    // Builds everything anew, as before the live run.
    void NeuAufbauen()
    {
        Abbauen();
        Aufbauen();
    }

    TTurnier& Turnier() { return *FDaten->Turnier(); }

    TDisziplin* NeueDisziplin(int aSlot, const QString& aBezeichnung, int aRundenSystem, bool aEinzel = false)
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aSlot);
        disziplin->SetBezeichnung(aBezeichnung);
        // The long name of its slot, as a new tournament gives it.
        disziplin->Translate();
        disziplin->SetEinzel(aEinzel);
        disziplin->SetRundenSystem(aRundenSystem);
        TDisziplin* zeiger = disziplin.get();
        Turnier().SetDisziplin(aSlot, std::move(disziplin));
        return zeiger;
    }
    TSpieler* Spieler(int aNr)
    {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(aNr);
        spieler->SetSpielernummer(QStringLiteral("S%1").arg(aNr));
        spieler->SetNachname(QStringLiteral("N%1").arg(aNr));
        spieler->SetVorname(QStringLiteral("V%1").arg(aNr));
        return FDaten->AddSpieler(std::move(spieler));
    }
    TTeam* NeuesTeam(TDisziplin* aDisziplin, TSpieler* aSpieler1, TSpieler* aSpieler2 = nullptr)
    {
        auto team = std::make_unique<TTeam>(-1, aDisziplin->ID());
        team->SetEinzel(aDisziplin->Einzel());
        team->SetSpieler1(aSpieler1);
        team->SetSpieler2(aSpieler2);
        team->SetTeamnr(static_cast<int>(aDisziplin->Teams().size()) + 1);
        TTeam* zeiger = aDisziplin->AddTeam(std::move(team));
        for (TSpieler* spieler : {aSpieler1, aSpieler2}) {
            if (spieler)
                spieler->AddTeam(zeiger, aDisziplin, false);
        }
        return zeiger;
    }
    std::vector<TTeam*> Teams(TDisziplin* aDisziplin, int aAnzahl, bool aDoppel = true)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            const int nr = 2 * FSpielerNr;
            ++FSpielerNr;
            teams.push_back(NeuesTeam(aDisziplin, Spieler(nr + 1), aDoppel ? Spieler(nr + 2) : nullptr));
        }
        return teams;
    }
    // aAnzahl tables for round kind aRundenart of the discipline in aSlot.
    std::vector<TTisch*> Tische(int aAnzahl, int aSlot, int aRundenart)
    {
        std::vector<TTisch*> tische;
        for (int i = 0; i < aAnzahl; ++i) {
            auto tisch = std::make_unique<TTisch>(static_cast<int>(FDaten->TischListe().size()) + 1);
            tisch->SetAktiv(true);
            tisch->SetZuordnung(aSlot, aRundenart, true);
            tische.push_back(FDaten->AddTisch(std::move(tisch)));
        }
        return tische;
    }

    // ---- Journal -------------------------------------------------------------------------

    // The journal lines posted since the last Clear, in order.
    QStringList Journal() const
    {
        QStringList zeilen;
        for (const auto& post : FBus.Posts) {
            if (post.Task == WorkerTaskStatus && post.Nachricht == NachrichtStatuszeile)
                zeilen.append(post.Wert.toString());
        }
        return zeilen;
    }
    static std::vector<TTurnierFortschritt> Eintraege(const QStringList& aJournal)
    {
        QStringList mitZeit;
        for (const QString& zeile : aJournal)
            mitZeit.append(QStringLiteral("01.06.2024 10:00:00.000###") + zeile);
        return JournalEintraege(mitZeit);
    }
    static std::set<int> Typen(const QStringList& aJournal)
    {
        std::set<int> typen;
        for (const QString& zeile : aJournal)
            typen.insert(zeile.section(QStringLiteral("###"), 1, 1).toInt());
        return typen;
    }

    // ---- State as text -------------------------------------------------------------------

    static QString Ids(const std::vector<TSpiel*>& aSpiele)
    {
        QStringList ids;
        for (const TSpiel* spiel : aSpiele)
            ids.append(QString::number(spiel->SpielID()));
        return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    static QString Id(const TTeam* aTeam) { return aTeam ? QString::number(aTeam->TeamID()) : QStringLiteral("-"); }
    static QString Id(const TSpiel* aSpiel) { return aSpiel ? QString::number(aSpiel->SpielID()) : QStringLiteral("-"); }
    // Without times: a multi-user client takes the times of its own replay.
    bool FOhneZeiten = false;
    QString Zeit(const QDateTime& aZeit) const
    {
        if (FOhneZeiten)
            return aZeit.isValid() ? QStringLiteral("~") : QStringLiteral("-");
        return aZeit.isValid() ? aZeit.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz")) : QStringLiteral("-");
    }

    // What a discipline snapshot does not carry: the re-calls of a match, the sets of a bye
    // (the snapshot reads its derived "1:0" as a set), the order in which a team's matches
    // ended, a player's Monster-DYP game result older than a result change (a snapshot
    // takes it from the match), a team's current match and opponent outside a running match, and a
    // bye settled when its bracket was drawn among a team's finished matches. The comparisons after a restore from snapshots leave them out.
    bool FOhneSnapshotLuecken = false;

    QString SpielText(const TSpiel& aSpiel) const
    {
        // A bye settled by its start is booked in one step: only its stop time is on record.
        const bool freilos = IstVorrundenFreilos(aSpiel);
        QStringList saetze;
        for (const auto& [nr, satz] : aSpiel.Saetze())
            saetze.append(QStringLiteral("%1=%2:%3").arg(nr).arg(satz.ToreTeam1()).arg(satz.ToreTeam2()));
        if (FOhneSnapshotLuecken && aSpiel.IsFreilosSpiel())
            saetze.clear();
        QStringList wiederaufrufe;
        for (const QDateTime& zeit : aSpiel.WiederaufrufZeitpunkte())
            wiederaufrufe.append(Zeit(zeit));
        QString wiederaufruf = QStringLiteral("%1/%2/%3/%4[%5]%6")
                                   .arg(aSpiel.Wiederaufruf())
                                   .arg(aSpiel.WiederaufrufTeamNr())
                                   .arg(aSpiel.WiederaufrufAnzahl())
                                   .arg(aSpiel.WiederaufrufBeendet())
                                   .arg(wiederaufrufe.join(QLatin1Char(',')), Zeit(aSpiel.WiederaufrufBeendetZeitpunkt()));
        if (FOhneSnapshotLuecken)
            wiederaufruf = QStringLiteral("?");
        return QStringLiteral("Spiel %1 %2-%3 nr%4 r%5 g%6 a%7 b%8 w%9 s[%10] t%11/%12 x%13 st%14 af%15 sp%16 "
                              "wa%17 %18/%19 %20")
            .arg(aSpiel.SpielID())
            .arg(Id(aSpiel.Team1()), Id(aSpiel.Team2()))
            .arg(aSpiel.Spielnummer())
            .arg(aSpiel.Rundennummer())
            .arg(aSpiel.Gestartet())
            .arg(aSpiel.Aufgerufen())
            .arg(aSpiel.Beendet())
            .arg(aSpiel.Gewinner())
            .arg(saetze.join(QLatin1Char(',')))
            .arg(aSpiel.Tisch() ? aSpiel.Tisch()->Tischnummer() : 0)
            .arg(freilos ? 0 : aSpiel.TischNummer())
            .arg(aSpiel.Gesperrt())
            .arg(freilos ? QStringLiteral("*") : Zeit(aSpiel.Startzeit()))
            .arg(freilos ? QStringLiteral("*") : Zeit(aSpiel.Aufrufzeit()))
            .arg(Zeit(aSpiel.Stopzeit()))
            .arg(wiederaufruf)
            .arg(Id(aSpiel.SpielGewinner()), Id(aSpiel.SpielVerlierer()))
            .arg(aSpiel.Bezeichnung());
    }

    QString TeamText(const TTeam& aTeam) const
    {
        QStringList ergebnisse;
        for (int r = 0; r < static_cast<int>(aTeam.Ergebnisse().size()); ++r) {
            if (aTeam.Ergebnis(r) != TTeam::NichtGespielt)
                ergebnisse.append(QStringLiteral("%1:%2").arg(r).arg(aTeam.Ergebnis(r)));
        }
        std::vector<TBeendetesSpiel> beendeteSpiele = aTeam.BeendeteSpiele();
        // A snapshot lists a team's finished matches by round, not in the order they ended.
        if (FOhneSnapshotLuecken)
            std::stable_sort(beendeteSpiele.begin(), beendeteSpiele.end(),
                             [](const TBeendetesSpiel& a, const TBeendetesSpiel& b) { return a.Runde < b.Runde; });
        QStringList beendete;
        for (const TBeendetesSpiel& b : beendeteSpiele) {
            if (!FOhneSnapshotLuecken || !b.Spiel || !b.Spiel->IsFreilosSpiel())
                beendete.append(QStringLiteral("%1:%2").arg(b.Runde).arg(Id(b.Spiel)));
        }
        // The current match and opponent a snapshot gives a team differ from live play's for
        // waiting and finished matches (live play keeps a finished knock-out match, a snapshot
        // names the waiting one); only a running match is compared then.
        const TSpiel* aktSpiel = aTeam.AktSpiel();
        const TTeam* aktGegner = aTeam.AktGegner();
        if (FOhneSnapshotLuecken) {
            if (aktSpiel && (!aktSpiel->Gestartet() || aktSpiel->Beendet()))
                aktSpiel = nullptr;
            aktGegner = nullptr;
        }
        QStringList gegner;
        for (const TGegnerEintrag& g : aTeam.Gegner())
            gegner.append(QStringLiteral("%1:%2").arg(g.Runde).arg(Id(g.Gegner)));
        QStringList mdyp;
        for (const TMonsterDYPSpiel& m : aTeam.MDYPSpiele())
            mdyp.append(QStringLiteral("%1:%2").arg(m.Runde()).arg(FOhneSnapshotLuecken ? 0 : m.Ergebnis()));
        return QStringLiteral("Team %1 sp%2 sg%3 akt%4 gg%5 e[%6] b[%7] g[%8] m[%9] ab%10 an%11 ge%12 pl%13 "
                              "aus%14 vr%15")
            .arg(aTeam.TeamID())
            .arg(aTeam.Spiele())
            .arg(aTeam.SpieltGerade())
            .arg(Id(aktSpiel), Id(aktGegner))
            .arg(ergebnisse.join(QLatin1Char(',')), beendete.join(QLatin1Char(',')), gegner.join(QLatin1Char(',')),
                 mdyp.join(QLatin1Char(',')))
            .arg(aTeam.Abgereist())
            .arg(aTeam.Angemeldet())
            .arg(aTeam.Gesperrt())
            .arg(aTeam.Platzierung())
            .arg(aTeam.Ausgeschieden())
            .arg(aTeam.Verliererrunde());
    }

    static QString RundenText(const TVorrunde& aRunde)
    {
        QStringList teams;
        for (const TTeam* team : aRunde.Teams())
            teams.append(Id(team));
        return QStringLiteral("Runde %1 g%2 b%3 v%4 teams[%5] o%6 a%7 e%8")
            .arg(aRunde.Rundennummer())
            .arg(aRunde.Gestartet())
            .arg(aRunde.Beendet())
            .arg(aRunde.TeamsVollstaendig())
            .arg(teams.join(QLatin1Char(',')))
            .arg(Ids(aRunde.SpieleOffen()), Ids(aRunde.SpieleAktuell()), Ids(aRunde.SpieleBeendet()));
    }

    // Everything the replay has to rebuild, one line per object.
    QStringList Zustand()
    {
        QStringList zeilen;
        TTurnier& turnier = Turnier();
        zeilen.append(QStringLiteral("Turnier o%1 a%2 n%3")
                          .arg(Ids(turnier.SpieleOffen()), Ids(turnier.SpieleAktuell()),
                               Ids(turnier.NichtAufgerufeneSpiele())));
        for (const auto& tisch : FDaten->TischListe())
            zeilen.append(QStringLiteral("Tisch %1 b%2 s%3 d%4")
                              .arg(tisch->Tischnummer())
                              .arg(tisch->Belegt())
                              .arg(Id(tisch->Spiel()))
                              .arg(tisch->DisziplinID()));
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* disziplin = turnier.Disziplin(slot);
            if (!disziplin)
                continue;
            zeilen.append(QStringLiteral("Disziplin %1 b%2").arg(slot).arg(disziplin->Beendet()));
            std::vector<const TSpiel*> spiele;
            std::vector<const TTeam*> teams(disziplin->Teams().begin(), disziplin->Teams().end());
            std::vector<const TVorrunde*> runden;
            for (const auto& [nr, runde] : disziplin->Vorrunden())
                runden.push_back(runde.get());
            if (disziplin->NaechsteRunde()
                && std::find(runden.begin(), runden.end(), disziplin->NaechsteRunde()) == runden.end())
                runden.push_back(disziplin->NaechsteRunde());
            for (const TVorrunde* runde : runden) {
                zeilen.append(RundenText(*runde));
                for (const auto& spiel : runde->SpieleGesamt())
                    spiele.push_back(spiel.get());
            }
            for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
                const TKORunde* runde = disziplin->KORunde(id);
                if (!runde)
                    continue;
                std::vector<TKOPlatzierungsEintrag> eintraege = runde->Platzierungen();
                std::stable_sort(eintraege.begin(), eintraege.end(),
                                 [](const auto& a, const auto& b) { return a.Platz < b.Platz; });
                QStringList platzierungen;
                for (const TKOPlatzierungsEintrag& e : eintraege)
                    platzierungen.append(QStringLiteral("%1:%2").arg(e.Platz).arg(Id(e.Team)));
                zeilen.append(QStringLiteral("KO %1 b%2 o%3 a%4 e%5 p[%6]")
                                  .arg(id)
                                  .arg(runde->Beendet())
                                  .arg(Ids(runde->SpieleOffen()), Ids(runde->SpieleAktuell()),
                                       Ids(runde->SpieleBeendet()), platzierungen.join(QLatin1Char(','))));
                for (const auto& spiel : runde->SpieleGesamt())
                    spiele.push_back(spiel.get());
            }
            for (const TSpiel* spiel : spiele) {
                zeilen.append(SpielText(*spiel));
                for (const TTeam* team : {spiel->Team1(), spiel->Team2()}) {
                    if (team && std::find(teams.begin(), teams.end(), team) == teams.end())
                        teams.push_back(team);
                }
            }
            for (const TTeam* team : teams)
                zeilen.append(TeamText(*team));
        }
        return zeilen;
    }

    // A preliminary match settled as a bye when it was started: the table it was started on
    // and its start and call times are not journalled (the bye line carries its stop time).
    static bool IstVorrundenFreilos(const TSpiel& aSpiel)
    {
        if (aSpiel.IsKOSpiel())
            return false;
        const auto weg = [](const TTeam* aTeam) { return aTeam && aTeam->Abgereist() && aTeam->AbgereistFreilos(); };
        return aSpiel.IsFreilosSpiel() || weg(aSpiel.Team1()) || weg(aSpiel.Team2());
    }

    // A bracket's placing list is sorted in place when an export reads it; the replay requests
    // no export, so the lists are compared in placing order.
    static void SortierePlatzierungen(QStringList& aZeilen)
    {
        const QLatin1String anfang("<Platzierung ");
        for (qsizetype i = 0; i < aZeilen.size();) {
            if (!aZeilen[i].trimmed().startsWith(anfang)) {
                ++i;
                continue;
            }
            qsizetype ende = i;
            while (ende < aZeilen.size() && aZeilen[ende].trimmed().startsWith(anfang))
                ++ende;
            const auto platz = [](const QString& aZeile) { return aZeile.section(QLatin1Char('"'), 1, 1).toInt(); };
            std::stable_sort(aZeilen.begin() + i, aZeilen.begin() + ende,
                             [&](const QString& a, const QString& b) { return platz(a) < platz(b); });
            i = ende;
        }
    }

    // The discipline as its full-form element writes it (settings, teams with their results,
    // rounds, brackets and matches), with what the journal does not carry left out: the table
    // and the start and call times of a preliminary bye, and the order of placing lists.
    QString DisziplinXML(int aSlot)
    {
        const TDisziplin& disziplin = *Turnier().Disziplin(aSlot);
        pugi::xml_document dokument;
        pugi::xml_node wurzel = NeuesXMLDokument(dokument);
        GetAsXML(wurzel, disziplin, true, FDaten->TischListe(), XMLMitOstrabel(), SchreibeRundenXML);
        std::set<int> freilose;
        const auto sammle = [&](const auto& aSpiele) {
            for (const auto& spiel : aSpiele) {
                if (IstVorrundenFreilos(*spiel))
                    freilose.insert(spiel->SpielID());
            }
        };
        for (const auto& [nr, runde] : disziplin.Vorrunden())
            sammle(runde->SpieleGesamt());
        if (disziplin.NaechsteRunde())
            sammle(disziplin.NaechsteRunde()->SpieleGesamt());
        QStringList zeilen = QString::fromUtf8(XMLDokumentAlsText(dokument)).split(QLatin1Char('\n'));
        static const QRegularExpression spielID(QStringLiteral("<Spiel SpielID=\"(\\d+)\""));
        static const QRegularExpression ohneJournal(QStringLiteral("(TischNummer|Startzeit|Aufrufzeit)=\"[^\"]*\""));
        for (QString& zeile : zeilen) {
            const QRegularExpressionMatch treffer = spielID.match(zeile);
            if (treffer.hasMatch() && freilose.count(treffer.captured(1).toInt()))
                zeile.replace(ohneJournal, QStringLiteral("\\1=\"*\""));
        }
        SortierePlatzierungen(zeilen);
        return zeilen.join(QLatin1Char('\n'));
    }

    QTemporaryDir FOrdner;
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    RecordingRueckfrage FRueckfrage{QStringLiteral("Rueckfrage"), FProtokoll, TRueckfrageAntwort::Ok};
    RecordingErgebnisPort FErgebnis{QStringLiteral("Ergebnis"), FProtokoll};
    TDaten* FDaten = nullptr;
    TTurnierController* FController = nullptr;
    int FSpielerNr = 0;
};
