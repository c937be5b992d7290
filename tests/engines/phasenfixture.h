/*
 * Drives whole tournament phases without a user interface and lets a test read back what they
 * caused. A test first calls Disziplin(), which makes the new discipline the current one; Teams(),
 * Spielerteams(), VorrundenBeenden(), Snapshots() and Tische() without slots then work on it
 * through FDisziplin, which is null before that. SpieleAus() repeatedly collects the running
 * matches and finishes the first through the controller. The bus and the recording views share one
 * call log, so results come from the bus posts, that log and the snapshot files on disk.
 */
#pragma once

// A running tournament played through the real match controller, scheduler and dispatcher:
// disciplines with recording views, seeded teams and tables, the stronger side winning every
// match, and what the play produced (actions, journal lines, snapshots, background posts).

#include <QDir>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "support/recordingports.h"
#include "turnierfixture.h"

class PhasenTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the steps below already use FDaten and Turnier().
        TurnierDisziplinTest::SetUp();
        SetWorkerBus(&FBus);
        FDaten->SetMitDatenbank(true);
        FDaten->SetHauptfenster(&FHauptfenster);
        FDaten->SetRueckfrage(&FRueckfrage);
        TBackupController::Create()->SetTurnier(&Turnier());
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
        Turnier().SetName(QStringLiteral("Cup"));
        Turnier().SetOrt(QStringLiteral("Ort"));
        Turnier().SetTurnierstart(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        Turnier().SetBackupVerz();
    }
    void TearDown() override
    {
        // Goes through the slots rather than FDisziplin, since a test may have set up several
        // disciplines. The brackets own their matches and are dropped while the tournament still
        // exists.
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            if (TDisziplin* disziplin = Turnier().Disziplin(slot)) {
                for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id)
                    disziplin->SetKORunde(id, nullptr);
                // FFrames owns the views, so the discipline has to let go of its raw pointer.
                disziplin->SetFrame(nullptr);
            }
        }
        // Create() can have been called more than once, so Free() is repeated until the global
        // controller is gone.
        while (TTurnierController* controller = GTurnierController())
            controller->Free();
        // The main window and prompt recorders are members of the fixture; FDaten keeps no pointer
        // to them when the base tears down.
        FDaten->SetHauptfenster(nullptr);
        FDaten->SetRueckfrage(nullptr);
        Uebersichten().clear();
        TurnierDisziplinTest::TearDown();
    }

    TDisziplin* Disziplin(int aSlot, const QString& aBezeichnung, int aRundenSystem, bool aEinzel = false)
    {
        // A second call moves FDisziplin on: teams added afterwards belong to the newer
        // discipline, while the earlier one stays in its slot.
        FDisziplin = NeueDisziplin(aSlot, aBezeichnung, aEinzel);
        FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        FDisziplin->SetRundenSystem(aRundenSystem);
        FDisziplin->SetBackupVerz();
        FHauptfenster.RollOuts[aSlot] = &FRollOut;
        // A reference into the map, so the assignment below stores the view there. The map keeps
        // ownership and the discipline gets only the raw pointer.
        auto& frame = FFrames[aSlot];
        frame = std::make_unique<RecordingFrame>(QStringLiteral("Frame"), FProtokoll, FDisziplin);
        FDisziplin->SetFrame(frame.get());
        FDisziplin->SetGestartet(true);
        return FDisziplin;
    }

    std::vector<TTeam*> Teams(int aAnzahl)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            TTeam* team = NeuesTeam(FDisziplin);
            team->SetAngemeldet(true);
            teams.push_back(team);
        }
        return teams;
    }

    // aAnzahl players, each with his own entry in the discipline (Monster-DYP and DYP).
    std::vector<TTeam*> Spielerteams(int aAnzahl)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            // Ids continue from the size of the player list: with 4 players present the next is 5,
            // named S5, N5 and V5. A lower id also means a stronger player in drawn pairs, see
            // Staerke().
            const int nr = static_cast<int>(FDaten->SpielerListe().size()) + 1;
            TSpieler* spieler = NeuerSpieler(nr, QStringLiteral("S%1").arg(nr));
            spieler->SetNachname(QStringLiteral("N%1").arg(nr));
            spieler->SetVorname(QStringLiteral("V%1").arg(nr));
            TTeam* team = NeuesTeam(FDisziplin, spieler);
            team->SetAngemeldet(true);
            teams.push_back(team);
        }
        return teams;
    }

    // aAnzahl active tables, assigned to every round kind of the disciplines in the slots
    // aSlots (by default the current discipline's).
    void Tische(int aAnzahl, const std::vector<int>& aSlots = {})
    {
        // An empty list stands for the current discipline only, so Disziplin() must have run by
        // then.
        const std::vector<int> disziplinen = aSlots.empty() ? std::vector<int>{FDisziplin->ID()} : aSlots;
        for (int i = 0; i < aAnzahl; ++i) {
            auto tisch = std::make_unique<TTisch>(static_cast<int>(FDaten->TischListe().size()) + 1);
            tisch->SetAktiv(true);
            for (const int slot : disziplinen) {
                for (int art = 0; art < TTisch::AnzahlRundenarten; ++art)
                    tisch->SetZuordnung(slot, art, true);
            }
            // The table is fully set up before this, as tisch is empty after the move.
            FDaten->AddTisch(std::move(tisch));
        }
    }

    // The stronger side wins: the lower team id, for drawn pairs the lower player id.
    static int Staerke(const TTeam* aTeam)
    {
        // Players 7 and 3 give 3, players 4 and 5 give 4, so the first pair wins. An entry with
        // fewer than two players falls back to its team id.
        if (aTeam->Spieler1() && aTeam->Spieler2())
            return static_cast<int>(std::min(aTeam->Spieler1()->ID(), aTeam->Spieler2()->ID()));
        return aTeam->TeamID();
    }

    // The running matches of every discipline of the tournament.
    std::vector<TSpiel*> LaufendeSpiele()
    {
        std::vector<TSpiel*> spiele;
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* disziplin = Turnier().Disziplin(slot);
            if (!disziplin)
                continue;
            for (const auto& eintrag : disziplin->Vorrunden())
                spiele.insert(spiele.end(), eintrag.second->SpieleAktuell().begin(),
                              eintrag.second->SpieleAktuell().end());
            // The next round counts only while Vorrunde() does not yet know its number; otherwise
            // its matches would be listed twice.
            if (const TVorrunde* naechste = disziplin->NaechsteRunde();
                naechste && !disziplin->Vorrunde(naechste->Rundennummer()))
                spiele.insert(spiele.end(), naechste->SpieleAktuell().begin(), naechste->SpieleAktuell().end());
            for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
                if (const TKORunde* runde = disziplin->KORunde(id))
                    spiele.insert(spiele.end(), runde->SpieleAktuell().begin(), runde->SpieleAktuell().end());
            }
        }
        return spiele;
    }

    // Finishes aSpiel through the match controller, as the match panel does.
    void Beende(TSpiel* aSpiel)
    {
        // Winner and set must agree: strengths 3 and 4 give winner 1 with 5:3, the reverse gives
        // winner 2 with 3:5. Equal strengths would go to side 2. Both teams must be set.
        const bool eins = Staerke(aSpiel->Team1()) < Staerke(aSpiel->Team2());
        aSpiel->SetGewinner(eins ? 1 : 2);
        aSpiel->SetSaetze(eins ? TSaetze{{1, {5, 3}}} : TSaetze{{1, {3, 5}}});
        switch (aSpiel->SpielTyp()) {
        case TSpiel::TypGruppe:
            FController->GruppenSpielBeenden(aSpiel);
            break;
        case TSpiel::TypMonsterDYP:
            FController->MonsterDYPSpielBeenden(aSpiel);
            break;
        case TSpiel::TypKO:
            ASSERT_TRUE(FController->EndrundenSpielBeenden(aSpiel));
            break;
        default:
            FController->VorrundenSpielBeenden(aSpiel);
            break;
        }
    }

    // Finishes running matches one at a time until none runs; returns how many.
    int SpieleAus()
    {
        int beendet = 0;
        // The list is collected anew after every result, because finishing a match changes the
        // running lists and can bring new matches into them.
        for (std::vector<TSpiel*> laufend = LaufendeSpiele(); !laufend.empty(); laufend = LaufendeSpiele()) {
            Beende(laufend.front());
            // Stops endless play: 2000 matches are accepted, the 2001st records a failure and
            // leaves the loop, and 2001 is returned.
            if (++beendet > 2000) {
                ADD_FAILURE() << "Spiele enden nicht";
                break;
            }
        }
        return beendet;
    }

    // The control panel's step into the knock-out phase.
    void VorrundenBeenden()
    {
        FDisziplin->SetVorrundeBeendet(true);
        // EndPlatzierungen() returns a reference, so the assignment writes the current placings
        // into the discipline itself.
        FDisziplin->EndPlatzierungen() = FDisziplin->Platzierungen();
    }

    std::vector<int> Aktionen() const
    {
        return FBus.DatenbankAktionen();
    }
    int Anzahl(int aAktion) const
    {
        const std::vector<int> a = Aktionen();
        return static_cast<int>(std::count(a.begin(), a.end(), aAktion));
    }
    // The status types of the journal lines, in order.
    std::vector<int> Journal() const
    {
        std::vector<int> typen;
        for (const auto& post : FBus.Posts) {
            if (post.Task == WorkerTaskStatus && post.Nachricht == NachrichtStatuszeile)
                typen.push_back(post.Wert.toString().split(QStringLiteral("###")).value(1).toInt());
        }
        return typen;
    }
    int JournalAnzahl(int aTyp) const
    {
        const std::vector<int> j = Journal();
        return static_cast<int>(std::count(j.begin(), j.end(), aTyp));
    }
    // Counts the posts to the background worker that carry this message number.
    int Hintergrund(int aNachricht) const
    {
        return static_cast<int>(std::count_if(FBus.Posts.begin(), FBus.Posts.end(), [&](const auto& aPost) {
            return aPost.Task == WorkerTaskBackground && aPost.Nachricht == aNachricht;
        }));
    }
    // The descriptions of the discipline's snapshots, in the order they were written.
    QStringList Snapshots() const
    {
        QStringList beschreibungen;
        const QDir ordner(FDisziplin->BackupVerz());
        // Sorted by file name, so the order of writing holds only as far as the names follow it.
        for (const QString& name : ordner.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            pugi::xml_document dokument;
            const QByteArray pfad = ordner.filePath(name).toLocal8Bit();
            // A file that cannot be parsed is left out, whereas one without the node or attribute
            // adds an empty description.
            if (!dokument.load_file(pfad.constData()))
                continue;
            const pugi::xml_node aktion = dokument.document_element().child("Aktion");
            beschreibungen.append(QString::fromUtf8(aktion.attribute("Beschreibung").value()));
        }
        return beschreibungen;
    }
    // The recorded calls of one view ("Frame.", "Hauptfenster." ...), in order.
    QStringList Aufrufe(const QString& aAnsicht) const
    {
        QStringList aufrufe;
        for (const QString& eintrag : FProtokoll.Eintraege()) {
            // A prefix match; the dot in "Frame." keeps out views whose names merely begin the
            // same way. Views of all slots log as "Frame", so calls of several disciplines appear
            // mixed.
            if (eintrag.startsWith(aAnsicht))
                aufrufe.append(eintrag);
        }
        return aufrufe;
    }
    // Compares whole log entries, so aAufruf must be the full recorded text, not just a prefix as
    // in Aufrufe().
    int Aufrufanzahl(const QString& aAufruf) const { return static_cast<int>(FProtokoll.Eintraege().count(aAufruf)); }
    QStringList Fragen() const
    {
        QStringList fragen;
        for (const QString& eintrag : FProtokoll.Eintraege()) {
            if (eintrag.startsWith(QStringLiteral("Rueckfrage.Bestaetigen(")))
                fragen.append(eintrag);
        }
        return fragen;
    }

    // Declared before the recorders, which take it in their constructors: members are built in
    // this order and destroyed in reverse, so the log outlives them.
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    RecordingHauptfenster FHauptfenster{QStringLiteral("Hauptfenster"), FProtokoll};
    RecordingRollOut FRollOut{QStringLiteral("RollOut"), FProtokoll};
    RecordingRueckfrage FRueckfrage{QStringLiteral("Rueckfrage"), FProtokoll, TRueckfrageAntwort::Ja};
    std::map<int, std::unique_ptr<RecordingFrame>> FFrames;
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
};
