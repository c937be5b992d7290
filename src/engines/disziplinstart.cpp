/*
 * Starts a discipline of the running tournament as a knock-out, group, Swiss or drawn-partner
 * event and splits the categories of a common preliminary into disciplines of their own.
 * DisziplinStarten runs the checks and hands over to one start routine per system, which sets the
 * state flags, sends a database action, creates the matches and refreshes the views. A Swiss start
 * of a common preliminary first runs KategorieDisziplinAufteilen for the four categories. The
 * final this can create is later seeded by Setzliste through the team ids stored while splitting.
 * The tournament, main window and prompts come from the data hub, and the caller's view takes part
 * through optional hooks.
 */
#include "engines/disziplinstart.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

#include "engines/ansichtshilfen.h"
#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/iuebersichtport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

namespace {

using namespace ansichtshilfen;

const QString kModulDisziplinstart = QStringLiteral("DisziplinStart");
const QString kKontext = QStringLiteral("DisziplinStart");

// The open disciplines a category's teams join in the parallel final.
constexpr int SlotOffenDoppel = 0;
// Slot 1 takes the singles categories and slot 0 the doubles categories;
// KategorieDisziplinAufteilen picks between them by the category's kind.
constexpr int SlotOffenEinzel = 1;
// A discipline with this category counts as a common preliminary even when it lies outside the GD
// and GE slots.
constexpr int KategorieGemeinsam = 5;

// Looks a text up in the language set in the hub, or in German while there is no hub. The setting
// is clamped before the cast, so 0 is read as 1 and 7 as 4 and the enum gets a number from 1 to 4.
QString Text(const char* aID)
{
    TSprache sprache = TSprache::Deutsch;
    if (const TDaten* daten = Daten())
        sprache = static_cast<TSprache>(std::clamp(daten->Sprache(), 1, 4));
    return TTextKatalog::Text(kKontext, QString::fromLatin1(aID), sprache);
}

// The caller has already built the text when this runs, so the level check saves the logging call
// but not the string work.
void Debug(const QString& aText)
{
    if (TNxLogger* logger = getDefaultLogger(); logger && logger->isDebug())
        logger->debug(kModulDisziplinstart, aText, NXLCAT_NONE);
}

// Sends an action to the backup controller; without a controller the action is dropped and the
// caller is not told.
void Aktion(const TDatenbankAktion& aAktion)
{
    if (TBackupController* dispatcher = GBackupController())
        dispatcher->AktionAusfuehren(aAktion);
}

int GemeinsameVorrundeSlot(bool aEinzel)
{
    return aEinzel ? TDisziplin::SlotGE : TDisziplin::SlotGD;
}

// Next team number in aZiel: one more than its teams, or the count itself when its bye team is
// among them (the bye team keeps the last number).
int NaechsteTeamnr(const TDisziplin& aZiel)
{
    // With 8 teams and no bye team the next number is 9. With 7 teams plus the bye team the list
    // also holds 8 entries, but the result is 8. A bye team that exists without being in the list
    // does not lower the number.
    const auto anzahl = static_cast<int>(aZiel.Teams().size());
    const TTeam* freilos = aZiel.TeamFreilos();
    const bool mitFreilos = freilos && std::find(aZiel.Teams().begin(), aZiel.Teams().end(), freilos) != aZiel.Teams().end();
    return mitFreilos ? anzahl : anzahl + 1;
}

// Writes two log lines and changes no list: the caller must already have put the team into both
// the team list and the standings of aZiel.
void TeamAngefuegt(const TTeam& aTeam, const TDisziplin& aZiel)
{
    Debug(QStringLiteral("Team ") + aTeam.Teamname() + QStringLiteral(" zur Teamliste im ") + aZiel.Bezeichnung()
          + QStringLiteral(" hinzugefügt."));
    Debug(QStringLiteral("Team ") + aTeam.Teamname() + QStringLiteral(" zur Platzierungsliste im ")
          + aZiel.Bezeichnung() + QStringLiteral(" hinzugefügt."));
}

// Enters the team with its players under aDisziplin. The second player is skipped in a singles
// discipline, and an empty player place is allowed.
void SpielerMelden(TTeam* aTeam, const TDisziplin& aDisziplin)
{
    if (aTeam->Spieler1())
        aTeam->Spieler1()->AddTeam(aTeam, &aDisziplin, false);
    if (!aDisziplin.Einzel() && aTeam->Spieler2())
        aTeam->Spieler2()->AddTeam(aTeam, &aDisziplin, false);
}

// Removes the team from both players' entries for aSlot. Unlike SpielerMelden it does not ask
// whether the discipline is singles, so a second player is released whenever there is one.
void SpielerAbmelden(const TTeam* aTeam, int aSlot)
{
    if (aTeam->Spieler1())
        aTeam->Spieler1()->RemoveTeam(aSlot, aTeam);
    if (aTeam->Spieler2())
        aTeam->Spieler2()->RemoveTeam(aSlot, aTeam);
}

// Moves every team of aQuelle into aZiel (first team first), with category aKategorie.
// aGemeinsam: the common preliminary that lets the teams go as well (own preliminary).
void TeamsVerschieben(TDisziplin& aQuelle, TDisziplin& aZiel, int aKategorie, TDisziplin* aGemeinsam)
{
    // The loop has no counter: it relies on TakeTeam removing the front team from the list of
    // aQuelle in each pass.
    while (!aQuelle.Teams().empty()) {
        TTeam* team = aQuelle.Teams().front();
        team->SetDisziplinID(aZiel.ID());
        team->SetKategorie(aKategorie);
        // Must come before the team is added to aZiel, or it would count itself. A target with 5
        // teams gives the first arrival 6 and the next one 7.
        team->SetTeamnr(NaechsteTeamnr(aZiel));
        // TakeTeam hands over ownership when aQuelle owns the team. An empty result means that
        // aQuelle merely listed it, and then aZiel lists it as a foreign team too, so the real
        // owner stays the same.
        std::unique_ptr<TTeam> eigen = aQuelle.TakeTeam(team);
        if (eigen)
            aZiel.AddTeam(std::move(eigen));
        else
            aZiel.AddFremdesTeam(team);
        aZiel.Platzierungen().push_back(team);
        TeamAngefuegt(*team, aZiel);
        SpielerMelden(team, aZiel);
        // The old slot has to come from aQuelle, because the team itself already carries the id of
        // aZiel.
        SpielerAbmelden(team, aQuelle.ID());
        // The returned pointer is discarded at once, so aGemeinsam must list the team without
        // owning it: the team is still needed for the action below.
        if (aGemeinsam)
            (void)aGemeinsam->TakeTeam(team);
        // Sent last, when slot, category and team number have their new values.
        Aktion(TDatenbankAktion(team, AKTION_TEAM_AKTUALISIEREN));
    }
}

// A discipline for a category of a common preliminary, in slot aSlot, told to the database.
TDisziplin* NeueKategorieDisziplin(TTurnier& aTurnier, const TDisziplin& aVorlage, int aSlot, int aKategorie,
                                   bool aZusatz)
{
    // Kind and names are taken over from the template, while the state flags start out cleared.
    // Teams are not copied; the caller fills the new discipline.
    auto neu = std::make_unique<TDisziplin>();
    neu->SetEinzel(aVorlage.Einzel());
    neu->SetDYP(false);
    neu->SetKategorie(aKategorie);
    neu->SetBeendet(false);
    neu->SetBezeichnung(aVorlage.Bezeichnung());
    neu->SetBezeichnungLang(aVorlage.BezeichnungLang());
    neu->SetID(aSlot);
    neu->SetMonsterDYP(false);
    neu->SetNachtraeglich(false);
    neu->SetTurnierID(static_cast<int>(aTurnier.ID()));
    // Marks an additional final played beside the common preliminary. Setzliste and
    // StartBestaetigt both decide by this flag.
    neu->SetZusatzDisziplinGV(aZusatz);
    // The plain pointer is taken before the move, since neu is empty once the tournament owns the
    // discipline.
    TDisziplin* disziplin = neu.get();
    aTurnier.SetDisziplin(aSlot, std::move(neu));
    Aktion(TDatenbankAktion(disziplin, AKTION_DISZIPLIN_ERSTELLEN));
    disziplin->SetBackupVerz();
    return disziplin;
}

// Hides the category discipline from the database's view and frees it.
void KategorieEntfernen(TTurnier& aTurnier, TDisziplin& aKategorie, const TDisziplinStartAnsicht& aAnsicht)
{
    // The action and the hook both receive the discipline, so they must run before
    // RemoveDisziplin. The caller may not use aKategorie after this function.
    Aktion(TDatenbankAktion(&aKategorie, AKTION_DISZIPLIN_AUSBLENDEN));
    Rufe(aAnsicht.DisziplinEntfernen, &aKategorie);
    (void)aTurnier.RemoveDisziplin(aKategorie.ID());
}

// The seeding of a knock-out start: the standings in order, or for an additional final the
// common preliminary's standings, then the teams it does not rank in registration order.
void Setzliste(TDisziplin& aDisziplin)
{
    // The final standings are rebuilt from nothing, so a repeated call leaves no duplicates in
    // them.
    aDisziplin.EndPlatzierungen().clear();
    // An ordinary discipline keeps the order of its standings, and the teams are numbered from 1
    // in that order.
    if (!aDisziplin.ZusatzDisziplinGV()) {
        int platz = 1;
        for (TTeam* team : aDisziplin.Platzierungen()) {
            team->SetPlatzierung(platz++);
            aDisziplin.EndPlatzierungen().push_back(team);
        }
        return;
    }
    // An additional final drops its own order here, because the common preliminary decides the
    // seeding.
    aDisziplin.Platzierungen().clear();
    int zaehler = 1;
    // Both passes below use this one counter and fill both lists, so the places run on without a
    // gap from ranked to unranked teams.
    auto aufnehmen = [&](TTeam* aTeam) {
        aTeam->SetPlatzierung(zaehler++);
        aDisziplin.Platzierungen().push_back(aTeam);
        aDisziplin.EndPlatzierungen().push_back(aTeam);
    };
    const TTurnier* turnier = Turnier();
    if (const TDisziplin* gemeinsam = turnier ? turnier->Disziplin(GemeinsameVorrundeSlot(aDisziplin.Einzel())) : nullptr) {
        for (const TTeam* vorne : gemeinsam->Platzierungen()) {
            for (TTeam* team : aDisziplin.Teams()) {
                // TeamID_GV holds the id of the team this one was copied from. If the common
                // standings are 41, 17, 30 and this final holds the copies of 30 and 41, the copy
                // of 41 is seeded first and the copy of 30 second.
                if (team->TeamID_GV() == vorne->TeamID())
                    aufnehmen(team);
            }
        }
    }
    // Takes in the teams without a counterpart in the common standings. When there is no common
    // preliminary at all, this pass seeds every team in list order.
    if (aDisziplin.Platzierungen().size() < aDisziplin.Teams().size()) {
        for (TTeam* team : aDisziplin.Teams()) {
            const auto& liste = aDisziplin.Platzierungen();
            if (std::find(liste.begin(), liste.end(), team) == liste.end())
                aufnehmen(team);
        }
    }
}

// Runs a knock-out without a preliminary: state and tables first, then seeding, round, snapshot,
// message to the clients and the start of the matches.
void KOStarten(TDisziplin& aDisziplin, bool aDoppelKO, const TDisziplinStartAnsicht& aAnsicht)
{
    aDisziplin.SetGestartet(true);
    aDisziplin.SetBackupVerz();
    // There are no preliminary rounds to play here, so they are marked as ended from the outset.
    aDisziplin.SetVorrundeBeendet(true);
    if (IDisziplinFramePort* frame = aDisziplin.Frame()) {
        frame->UpdateTabelle();
        frame->SetTabSheetStatistikenVisible(false);
    }
    if (TDaten* daten = Daten()) {
        // Every table of the hub is opened to this discipline's professional round before its
        // matches are started further down.
        for (const auto& tisch : daten->TischListe())
            tisch->SetZuordnung(aDisziplin.ID(), TKORunde::Profi + 1, true);
        (void)daten->SaveTischeAsXML(aDisziplin.Bezeichnung() + IdsText(QStringLiteral("IDS_118")));
    }
    // Must run before the teams are counted, because it refills the standings of an additional
    // final.
    Setzliste(aDisziplin);
    const auto anzahl = static_cast<int>(aDisziplin.Platzierungen().size());
    if (aDoppelKO) {
        Aktion(TDatenbankAktion(&aDisziplin, AKTION_START_DOPPEL_KO));
        aDisziplin.SetRundenSystem(TDisziplin::SystemDoppelKO);
        aDisziplin.StarteProfiKO(1, 1, anzahl, false);
    } else {
        Aktion(TDatenbankAktion(&aDisziplin, AKTION_START_SINGLE_KO));
        aDisziplin.SetRundenSystem(TDisziplin::SystemSingleKO);
        aDisziplin.StarteProfiKO(1, 0, anzahl, true);
    }
    Rufe(aAnsicht.Konfigurieren, &aDisziplin, false);
    aDisziplin.ErstelleEndPlatzierungen();
    TabellenUebersichten();
    (void)aDisziplin.SaveStatusAsXML(aDisziplin.Bezeichnung() + IdsText(QStringLiteral("IDS_120")), false);
    // The message names the current backup file, so it follows the saving of the status.
    KORundeErstelltMelden(aDisziplin);
    // The matches start after the round has been saved and announced; without a professional round
    // there is nothing to start.
    if (TKORunde* profi = aDisziplin.ProfiKO())
        profi->StarteSpiele(QString(), false);
    UebersichtAnpassen();
    if (IHauptfensterPort* fenster = Hauptfenster())
        fenster->UpdateSpieleUebersicht();
    aDisziplin.SetBtnVorrundenBeendenEnabled(false);
    Rufe(aAnsicht.PhaseSetzen, TStartPhase::KORundeLaeuft);
}

void GruppenStarten(TDisziplin& aDisziplin, const TDisziplinStartAnsicht& aAnsicht)
{
    // The view is configured before the discipline counts as started, whereas KOStarten calls the
    // same hook after its round exists.
    Rufe(aAnsicht.Konfigurieren, &aDisziplin, true);
    aDisziplin.SetGestartet(true);
    aDisziplin.SetRundenSystem(TDisziplin::SystemGruppen);
    aDisziplin.SetBackupVerz();
    UebersichtAnpassen();
    if (IDisziplinFramePort* frame = aDisziplin.Frame())
        frame->SetTabSheetStatistikenVisible(false);
    // The start action goes out before the group matches are created.
    Aktion(TDatenbankAktion(&aDisziplin, AKTION_START_GRUPPENSPIELE));
    aDisziplin.ErstelleGruppenspiele();
    TabellenUebersichten();
    Rufe(aAnsicht.PhaseSetzen, TStartPhase::GruppenLaeuft);
}

// Splits the categories first when this is a common preliminary, then starts the first round.
// aRunden has already been checked by DisziplinStarten and is at least 1.
void SchweizerSystemStarten(TDisziplin& aDisziplin, int aRunden, const TDisziplinStartAnsicht& aAnsicht)
{
    TTurnier* turnier = Turnier();
    const bool gemeinsam = IstGemeinsameVorrunde(aDisziplin);
    if (gemeinsam && turnier) {
        TKategorieModi modi;
        // This value has no case of its own in KategorieDisziplinAufteilen, so without the hook
        // the categories stay as they are.
        modi.fill(ModusNichtVorhanden);
        if (aAnsicht.GemeinsameVorrundeEinstellen)
            modi = aAnsicht.GemeinsameVorrundeEinstellen(&aDisziplin);
        // Modes and slots are paired by index, so the hook has to return its modes in the order of
        // KategorieSlots.
        const auto kategorien = KategorieSlots(aDisziplin.Einzel());
        for (int i = 0; i < AnzahlKategorien; ++i)
            KategorieDisziplinAufteilen(kategorien[i].Slot, modi[i], kategorien[i].Kategorie, aAnsicht);
        (void)Daten()->SaveAsXML();
    }
    Rufe(aAnsicht.Konfigurieren, &aDisziplin, true);
    if (gemeinsam && turnier
        && (aDisziplin.Einzel() ? turnier->GemeinsameVorrundeEinzel() : turnier->GemeinsameVorrundeDoppel())) {
        const int eigenerSlot = GemeinsameVorrundeSlot(aDisziplin.Einzel());
        // Once the common preliminary runs, the other disciplines of the same kind stop showing
        // their registration info. Singles do not affect doubles, and the common slot itself is
        // left out.
        for (int slot = 0; slot <= TDisziplin::SlotGE; ++slot) {
            TDisziplin* andere = turnier->Disziplin(slot);
            if (andere && slot != eigenerSlot && andere->Einzel() == aDisziplin.Einzel())
                andere->SetZeigeMeldungenInfo(false);
        }
    }
    aDisziplin.SetGestartet(true);
    aDisziplin.SetRundenSystem(TDisziplin::SystemSchweizer);
    aDisziplin.SetBackupVerz();
    // The round limit is set before the first round is created.
    aDisziplin.SetMaxRunden(aRunden);
    UebersichtAnpassen();
    Aktion(TDatenbankAktion(&aDisziplin, AKTION_START_SCHWEIZER_SYSTEM));
    aDisziplin.ErstelleErsteRunde();
    if (IDisziplinFramePort* frame = aDisziplin.Frame()) {
        frame->UpdateTeams();
        frame->UpdateEndplatzierungen();
    }
    TabellenUebersichten();
    if (IHauptfensterPort* fenster = Hauptfenster())
        fenster->EdtSchriftgroesseSpieleChange();
    Rufe(aAnsicht.SchriftgroesseTabellen);
    Rufe(aAnsicht.PhaseSetzen, TStartPhase::Laeuft);
}

} // namespace

// Pairs each category with its slot: the doubles slot is one below the singles slot, so category 3
// is slot 9 in singles and slot 8 in doubles. The slots are not ascending, because category 3 lies
// behind category 4. Callers depend on this order by index.
std::array<TKategorieSlot, AnzahlKategorien> KategorieSlots(bool aEinzel)
{
    if (aEinzel)
        return {{{3, 1}, {5, 2}, {9, 3}, {7, 4}}};
    return {{{2, 1}, {4, 2}, {8, 3}, {6, 4}}};
}

// The two fixed slots or the category alone are enough, so a common preliminary may also sit in
// another slot.
bool IstGemeinsameVorrunde(const TDisziplin& aDisziplin)
{
    return aDisziplin.ID() == TDisziplin::SlotGD || aDisziplin.ID() == TDisziplin::SlotGE
        || aDisziplin.Kategorie() == KategorieGemeinsam;
}

bool NurSchweizerSystem(const TDisziplin& aDisziplin)
{
    return IstGemeinsameVorrunde(aDisziplin);
}

// Gives the modes offered for a category and the preselected one. Without teams the only choice is
// removal. Otherwise the same three modes are offered and the size sets the default: 1 to 4 teams
// the parallel final, 5 to 12 the separate final, 13 or more their own rounds.
TKategorieAuswahl KategorieAuswahl(int aAnzahlTeams)
{
    if (aAnzahlTeams <= 0)
        return {{ModusEntfernen}, ModusEntfernen};
    const std::vector<int> drei{ModusParallelEndrunde, ModusSeparateEndrunde, ModusEigeneRunden};
    if (aAnzahlTeams <= 4)
        return {drei, ModusParallelEndrunde};
    if (aAnzahlTeams <= 12)
        return {drei, ModusSeparateEndrunde};
    return {drei, ModusEigeneRunden};
}

// Collects the modes in which a match cannot end in a draw, in the order of aModi, skipping empty
// entries. The pointers are those of aModi and are not copies.
std::vector<TSpielmodus*> UnentschiedenfreieModi(const TSpielModi& aModi)
{
    std::vector<TSpielmodus*> modi;
    for (int i = 0; i < aModi.Count(); ++i) {
        TSpielmodus* modus = aModi.Spielmodus(i);
        if (modus && !modus->UnentschiedenMoeglich())
            modi.push_back(modus);
    }
    return modi;
}

// Picks the default from the draw-free modes: the second one for the professional round and the
// first one otherwise. With a single mode both get that one, and with none the result is null,
// which the caller has to handle.
TSpielmodus* KOModusVorgabe(const std::vector<TSpielmodus*>& aUnentschiedenfrei, bool aProfi)
{
    if (aUnentschiedenfrei.empty())
        return nullptr;
    if (aProfi && aUnentschiedenfrei.size() >= 2)
        return aUnentschiedenfrei[1];
    return aUnentschiedenfrei.front();
}

// Accepts a whole number from 1 upwards with blanks around it: " 7 " gives 7, while "0", "-2",
// "7.5" and an empty text give the default result without a number.
TRundenanzahl RundenanzahlAusText(const QString& aText)
{
    bool ok = false;
    const int anzahl = aText.trimmed().toInt(&ok);
    if (!ok || anzahl < 1)
        return {};
    return {true, anzahl};
}

// True as soon as one existing discipline has not started. Empty slots are skipped, so a
// tournament without disciplines gives false.
bool AnmeldungenSichtbar(const TTurnier& aTurnier)
{
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (const TDisziplin* disziplin = aTurnier.Disziplin(slot); disziplin && !disziplin->Gestartet())
            return true;
    }
    return false;
}

// Not the opposite of AnmeldungenSichtbar: with one discipline started and another waiting, that
// one is true and this one false. A tournament without disciplines gives true here.
bool KeineDisziplinGestartet(const TTurnier& aTurnier)
{
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (const TDisziplin* disziplin = aTurnier.Disziplin(slot); disziplin && disziplin->Gestartet())
            return false;
    }
    return true;
}

// The path of the backup file is cut to its name, as the local folder means nothing on another PC.
// A file form "OD" and a backup "C:/x/r1.xml" give "OD\r1.xml".
void KORundeErstelltMelden(const TDisziplin& aDisziplin)
{
    // The server hands the snapshot to the clients; the bus drops it while no server runs. The
    // snapshot lies in the folder named after the code's file form.
    if (IWorkerBus* bus = WorkerBus())
        bus->Post(WorkerTaskMultiuser, NachrichtKORundeErstellt,
                  aDisziplin.DateiBezeichnung() + QLatin1Char('\\') + QFileInfo(aDisziplin.AktBackupDatei()).fileName());
}

// Asks the director before an additional final starts while its common preliminary is still
// running, because the seeding is read from those standings at the start. Other disciplines pass
// without a question. DisziplinStarten does not call this, so the caller has to ask first.
bool StartBestaetigt(const TDisziplin& aDisziplin)
{
    if (!aDisziplin.ZusatzDisziplinGV())
        return true;
    const TTurnier* turnier = Turnier();
    const TDisziplin* gemeinsam = turnier ? turnier->Disziplin(GemeinsameVorrundeSlot(aDisziplin.Einzel())) : nullptr;
    // A missing or finished common preliminary can no longer change the seeding, so no question is
    // needed.
    if (!gemeinsam || gemeinsam->Beendet())
        return true;
    IRueckfragePort* rueckfrage = Daten() ? Daten()->Rueckfrage() : nullptr;
    // Without a prompt port nobody can agree, so the start counts as not confirmed.
    return rueckfrage
        && rueckfrage->Bestaetigen(Text("GemeinsameVorrundeLaeuft"), TRueckfrageKnoepfe::JaNein) == TRueckfrageAntwort::Ja;
}

// Returns false when the start is refused; the checks all come before the first change to the
// discipline. On success the registration view is told whether any discipline is still open.
bool DisziplinStarten(TDisziplin& aDisziplin, TStartSystem aSystem, const QString& aRundenText,
                      const TDisziplinStartAnsicht& aAnsicht)
{
    if (NurSchweizerSystem(aDisziplin) && aSystem != TStartSystem::SchweizerSystem)
        return false;
    // A start whose matches could not all have ids is refused before anything changes.
    const int teams = static_cast<int>(aDisziplin.Teams().size());
    // The number of match ids to ask for. Six teams in groups give 18, which covers the 15
    // pairings of all against all. Seven teams in the Swiss system give 4, enough for the first
    // round. Eight teams in a knock-out give 18.
    const int spiele = aSystem == TStartSystem::Gruppenspiele    ? teams * teams / 2
                       : aSystem == TStartSystem::SchweizerSystem ? (teams + 1) / 2
                                                                 : 2 * teams + 2;
    if (!aDisziplin.IDsFuer(spiele, 2))
        return false;
    switch (aSystem) {
    case TStartSystem::SingleKO:
    case TStartSystem::DoppelKO:
        KOStarten(aDisziplin, aSystem == TStartSystem::DoppelKO, aAnsicht);
        break;
    case TStartSystem::Gruppenspiele:
        GruppenStarten(aDisziplin, aAnsicht);
        break;
    case TStartSystem::SchweizerSystem: {
        // Checked before anything changes: a refused text leaves the discipline as it was.
        const TRundenanzahl runden = RundenanzahlAusText(aRundenText);
        if (!runden.Gueltig) {
            Meldung(Text("RundenanzahlUngueltig").arg(aRundenText));
            return false;
        }
        SchweizerSystemStarten(aDisziplin, runden.Anzahl, aAnsicht);
        break;
    }
    }
    // Evaluated after the start, so the discipline just started no longer counts as open.
    if (const TTurnier* turnier = Turnier())
        Rufe(aAnsicht.AnmeldungenAnzeigen, AnmeldungenSichtbar(*turnier));
    return true;
}

// Carries out the mode chosen for one category of a common preliminary. The separate final has no
// case here: like an unknown mode it leaves the category with its slot and teams for a later
// start.
void KategorieDisziplinAufteilen(int aDisziplinID, int aModus, int aKategorie, const TDisziplinStartAnsicht& aAnsicht)
{
    TTurnier* turnier = Turnier();
    TDisziplin* kategorie = turnier ? turnier->Disziplin(aDisziplinID) : nullptr;
    if (!kategorie)
        return;
    switch (aModus) {
    case ModusEntfernen:
        // The discipline is hidden in the database but keeps its slot in the tournament, whereas
        // the two splitting modes free it through KategorieEntfernen.
        Aktion(TDatenbankAktion(kategorie, AKTION_DISZIPLIN_AUSBLENDEN));
        return;
    case ModusParallelEndrunde: {
        TDisziplin* offen = turnier->Disziplin(kategorie->Einzel() ? SlotOffenEinzel : SlotOffenDoppel);
        if (!offen) {
            // Its teams would have nowhere to go: the category stays as it is.
            Meldung(Text("OffeneDisziplinFehlt").arg(kategorie->Bezeichnung()));
            return;
        }
        // Slot and team ids are both secured before anything is created, so a refusal leaves no
        // half-filled final behind.
        const int slot = turnier->GetNextFreeDisziplinID();
        // Its teams are copies under new ids: without ids for all, the category stays.
        if (slot < 0 || !TTeam::NeueIDsFreiSonstMelden(static_cast<int>(kategorie->Teams().size())))
            return;
        TDisziplin* neu = NeueKategorieDisziplin(*turnier, *kategorie, slot, aKategorie, true);
        // The copies must be made before TeamsVerschieben below, which empties this team list.
        // Each team then exists twice: the copy plays the additional final and the original joins
        // the open discipline.
        for (const TTeam* alt : kategorie->Teams()) {
            auto kopie = std::make_unique<TTeam>(-1, slot);
            kopie->SetSpieler1(alt->Spieler1());
            kopie->SetSpieler2(alt->Spieler2());
            kopie->SetEinzel(alt->Einzel());
            kopie->SetKategorie(alt->Kategorie());
            kopie->SetVorangemeldet(alt->Vorangemeldet());
            kopie->SetBezahlt(alt->Bezahlt());
            kopie->SetTischtyp(alt->Tischtyp());
            // The copy keeps its old number; the original gets a new one when it moves to the open
            // discipline.
            kopie->SetTeamnr(alt->Teamnr());
            kopie->SetZeitpunkt_Anmeldung(alt->Zeitpunkt_Anmeldung());
            kopie->SetAngemeldet(true);
            // This link lets Setzliste find the place of the original in the common standings.
            kopie->SetTeamID_GV(alt->TeamID());
            // The new discipline owns the copy from here on; the plain pointer serves the
            // following entries.
            TTeam* team = neu->AddTeam(std::move(kopie));
            SpielerMelden(team, *neu);
            neu->Platzierungen().push_back(team);
            Debug(QStringLiteral("Team ") + team->Teamname() + QStringLiteral(" mit TeamNr ")
                  + QString::number(team->Teamnr()) + QStringLiteral(" erzeugt."));
            TeamAngefuegt(*team, *neu);
            Aktion(TDatenbankAktion(team, AKTION_TEAM_ANMELDEN));
        }
        Rufe(aAnsicht.ZusatzDisziplinAnzeigen, neu);
        // Category 0 replaces the old one, and without a common preliminary as last argument the
        // teams go on playing in it.
        TeamsVerschieben(*kategorie, *offen, 0, nullptr);
        KategorieEntfernen(*turnier, *kategorie, aAnsicht);
        return;
    }
    // The teams leave the common preliminary and play rounds of their own. They are moved and not
    // copied, so no new team ids are needed, and the new discipline is not marked as an additional
    // final.
    case ModusEigeneRunden: {
        const int slot = turnier->GetNextFreeDisziplinID();
        if (slot < 0)
            return;
        TDisziplin* neu = NeueKategorieDisziplin(*turnier, *kategorie, slot, aKategorie, false);
        TDisziplin* gemeinsam = turnier->Disziplin(GemeinsameVorrundeSlot(kategorie->Einzel()));
        // Empties the category before it is freed below, so that its teams outlive it.
        TeamsVerschieben(*kategorie, *neu, aKategorie, gemeinsam);
        Rufe(aAnsicht.ZusatzDisziplinAnzeigen, neu);
        KategorieEntfernen(*turnier, *kategorie, aAnsicht);
        return;
    }
    default:
        return;
    }
}

// Draws partners for the single entries. The division drops a remainder, so 9 entries ask for ids
// for 4 teams. Without enough ids the entries stay as they are and the phase does not change.
void DYPLosen(TDisziplin& aDisziplin, const TDisziplinStartAnsicht& aAnsicht)
{
    // Two players form one team; the draw replaces the single entries only when all can.
    if (!aDisziplin.IDsFuer(0, 0, static_cast<int>(aDisziplin.Teams().size()) / 2))
        return;
    aDisziplin.DYPTeamsLosen();
    Rufe(aAnsicht.PhaseSetzen, TStartPhase::DYPGelost);
}

void MonsterDYPStarten(TDisziplin& aDisziplin, const TDisziplinStartAnsicht& aAnsicht)
{
    const int spieler = static_cast<int>(aDisziplin.Teams().size());
    // For 12 players this asks for 12 match ids and 6 team ids, and a refusal comes before any
    // change.
    if (!aDisziplin.IDsFuer(spieler, 1, spieler / 2))
        return;
    // The play mode has to be set before the round is created; without a hub the discipline keeps
    // the mode it has.
    if (TDaten* daten = Daten())
        aDisziplin.SetSpielModusVorrunde(daten->SpielModi().Spielmodus(3));
    Rufe(aAnsicht.Konfigurieren, &aDisziplin, true);
    aDisziplin.SetGestartet(true);
    aDisziplin.SetBackupVerz();
    UebersichtAnpassen();
    aDisziplin.ErstelleMonsterDYPRunde();
    TabellenUebersichten();
    // Here the action follows the creation of the round, while the other starts send theirs before
    // it.
    Aktion(TDatenbankAktion(&aDisziplin, AKTION_START_MONSTERDYP));
    if (IDisziplinFramePort* frame = aDisziplin.Frame())
        frame->ZeigeEingabeMitNachmeldung();
    Rufe(aAnsicht.PhaseSetzen, TStartPhase::MonsterDYPLaeuft);
    if (const TTurnier* turnier = Turnier())
        Rufe(aAnsicht.AnmeldungenAnzeigen, AnmeldungenSichtbar(*turnier));
}

// Refreshes the views and saves the tournament after the team dialog, but does nothing when no
// team was changed.
void NachTeamsDialog(bool aTeamsChanged)
{
    if (!aTeamsChanged)
        return;
    if (IHauptfensterPort* fenster = Hauptfenster())
        fenster->UpdateRollOuts();
    TTurnier* turnier = Turnier();
    if (!turnier)
        return;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        const TDisziplin* disziplin = turnier->Disziplin(slot);
        // A started discipline is left out of this refresh, as is one without a frame.
        if (disziplin && !disziplin->Gestartet() && disziplin->Frame()) {
            disziplin->Frame()->UpdateTeams();
            disziplin->Frame()->UpdateTabelle();
        }
    }
    (void)Daten()->SaveAsXML();
}

// The roll-outs are refreshed in any case; the rest applies to a running discipline.
void NachTischDialog(TDisziplin& aDisziplin)
{
    if (IHauptfensterPort* fenster = Hauptfenster())
        fenster->UpdateRollOuts();
    if (!aDisziplin.Gestartet())
        return;
    // The table assignment may have changed, so the discipline is asked again to start matches
    // before the overview is refreshed and the tables are saved.
    aDisziplin.StarteSpiele(QString(), true);
    UebersichtAnpassen();
    if (TDaten* daten = Daten())
        (void)daten->SaveTischeAsXML(IdsText(QStringLiteral("IDS_149")));
}
