#pragma once

// Disciplines played through the match controller into a running or a finished state (Swiss,
// groups, Monster-DYP, single and double knock-out), and the restore path of their snapshots:
// the tournament is reloaded from its state file and the discipline's full form is read back
// into the new discipline.

#include <QByteArray>
#include <QDateTime>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engines/tdoubleko.h"
#include "engines/tgruppenspiele.h"
#include "engines/tkorunde.h"
#include "engines/tmonsterdypvorrunde.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tsingleko.h"
#include "engines/xmlrunden.h"
#include "gruppenmdypfixture.h"
#include "model/tspieler.h"
#include "model/xmlfunktionen.h"

class XMLRundenTest : public GruppenMDYPTest
{
protected:
    void TearDown() override
    {
        // Brackets and rounds own matches that the tournament lists refer to.
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            if (TDisziplin* d = Turnier().Disziplin(slot)) {
                for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id)
                    d->SetKORunde(id, nullptr);
            }
        }
        GruppenMDYPTest::TearDown();
    }

    // ---- Building ------------------------------------------------------------------------

    TDisziplin* Disziplin(int aSlot, const QString& aKurz, int aSystem, bool aEinzel = false)
    {
        TDisziplin* d = NeueDisziplin(aSlot, aKurz, aEinzel);
        d->SetBezeichnungLang(aKurz + QStringLiteral(" lang"));
        d->SetRundenSystem(aSystem);
        d->SetVorzeitigesLosen(false);
        d->SetMaxRunden(3);
        return d;
    }
    // aAnzahl teams of two players each; the second one is seeded (its random value counts
    // one more when asked for).
    std::vector<TTeam*> Paare(TDisziplin* aDisziplin, int aAnzahl)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            TSpieler* erster = Spieler(++FSpielerNr);
            TSpieler* zweiter = Spieler(++FSpielerNr);
            TTeam* team = NeuesTeam(aDisziplin, erster, zweiter);
            team->SetTeamnr(i + 1);
            team->SetAngemeldet(true);
            if (i == 1)
                team->SetGesetzt(true);
            teams.push_back(team);
        }
        return teams;
    }
    // Tables with numbers from 10 on, assigned to round kind aRundenart of the discipline.
    void Tische(TDisziplin* aDisziplin, int aAnzahl, int aRundenart)
    {
        for (int i = 0; i < aAnzahl; ++i) {
            auto tisch = std::make_unique<TTisch>(10 + static_cast<int>(FDaten->TischListe().size()));
            tisch->SetAktiv(true);
            TTisch* t = FDaten->AddTisch(std::move(tisch));
            t->SetZuordnung(aDisziplin->ID(), aRundenart, true);
        }
        FTisch->SetZuordnung(aDisziplin->ID(), aRundenart, true);
    }
    // Started, but the match controller does not fill tables by itself after each result: the
    // scenarios start every match themselves.
    void Starten(TDisziplin* aDisziplin)
    {
        aDisziplin->SetGestartet(true);
        FController->SetSpielStarter(aDisziplin->ID(), nullptr);
    }
    TTisch* FreierTisch() const
    {
        for (const auto& tisch : FDaten->TischListe()) {
            if (!tisch->Belegt())
                return tisch.get();
        }
        return nullptr;
    }

    // Finishes the running preliminary match with a result for team aGewinner.
    void VorrundeBeenden(TSpiel* aSpiel, int aGewinner)
    {
        aSpiel->SetGewinner(aGewinner);
        aSpiel->SetSaetze({{1, aGewinner == 1 ? TSatzErgebnis(5, 3) : TSatzErgebnis(4, 5)}, {2, TSatzErgebnis(5, 1)}});
        FController->VorrundenSpielBeenden(aSpiel);
    }
    // Re-calls a running match twice (the times carry milliseconds) and calls it.
    void Wiederaufrufen(TSpiel* aSpiel)
    {
        aSpiel->SpielAufrufen(true);
        aSpiel->SpielWiederaufrufen(1, 2);
        aSpiel->SetWiederaufrufZeitpunkt(1, QDateTime(QDate(2022, 7, 5), QTime(10, 1, 2, 345)));
        aSpiel->SpielWiederaufrufen(2, -1);
        aSpiel->SetWiederaufrufZeitpunkt(2, QDateTime(QDate(2022, 7, 5), QTime(10, 4, 5, 678)));
    }

    // ---- Knock-out play ------------------------------------------------------------------

    template <class TArt>
    TKORunde* StarteKO(TDisziplin* aDisziplin, std::vector<TTeam*> aTeams, int aStart = 1, int aID = TKORunde::Profi)
    {
        auto runde = std::make_unique<TArt>();
        TKORunde* ko = runde.get();
        aDisziplin->SetKORunde(aID, std::move(runde));
        ko->SetSpielModusGR(FDaten->SpielModi().Spielmodus(1));
        const auto ergebnis = ko->Init(aID, std::move(aTeams), aStart, aDisziplin, true);
        EXPECT_TRUE(ergebnis.has_value());
        return ko;
    }
    // Plays up to aAnzahl waiting matches of the bracket (the first in the list first); the
    // team with the lower id wins.
    void SpieleKO(TKORunde* aRunde, int aAnzahl = 1000)
    {
        for (int n = 0; n < aAnzahl && !aRunde->SpieleOffen().empty(); ++n) {
            TSpiel* spiel = aRunde->SpieleOffen().front();
            if (FController->EndrundenSpielStarten(spiel, nullptr, aRunde)) {
                auto& offen = aRunde->SpieleOffen();
                offen.erase(std::remove(offen.begin(), offen.end(), spiel), offen.end());
                aRunde->SpieleAktuell().push_back(spiel);
            }
            if (spiel->Beendet())
                continue;
            const int gewinner = spiel->Team1()->TeamID() < spiel->Team2()->TeamID() ? 1 : 2;
            spiel->SetGewinner(gewinner);
            spiel->SetSaetze({{1, gewinner == 1 ? TSatzErgebnis(5, 2) : TSatzErgebnis(3, 5)}});
            FController->EndrundenSpielBeenden(spiel);
        }
    }
    // Starts the first waiting match of the bracket on a free table.
    TSpiel* StarteKOSpiel(TKORunde* aRunde)
    {
        TSpiel* spiel = aRunde->SpieleOffen().front();
        if (FController->EndrundenSpielStarten(spiel, FreierTisch(), aRunde)) {
            auto& offen = aRunde->SpieleOffen();
            offen.erase(std::remove(offen.begin(), offen.end(), spiel), offen.end());
            aRunde->SpieleAktuell().push_back(spiel);
        }
        return spiel;
    }

public:
    // ---- Scenarios (public: the round-trip table names them) ------------------------------

    // Swiss round 2 of 3 under way: finished, running (called and re-called) and waiting
    // matches, a bye, round 3 pre-created.
    TDisziplin* SchweizerLaufend()
    {
        TDisziplin* d = SchweizerGelost(7);
        auto* runde = static_cast<TSchweizerVorrunde*>(d->AktRunde());
        SchweizerRundeSpielen(d, runde);
        runde = SchweizerRundeBeginnen(d);
        runde->ErstelleRunde();
        d->StarteSpiele(QString(), false);
        VorrundeBeenden(runde->SpieleAktuell().front(), 2);
        d->StarteSpiele(QString(), false);
        Wiederaufrufen(runde->SpieleAktuell().front());
        return d;
    }
    // Three Swiss rounds played, the preliminaries over, a single knock-out of the best four
    // played to the end.
    TDisziplin* SchweizerBeendet()
    {
        TDisziplin* d = SchweizerGelost(6);
        auto* runde = static_cast<TSchweizerVorrunde*>(d->AktRunde());
        SchweizerRundeSpielen(d, runde);
        for (int nr = 2; nr <= 3; ++nr) {
            runde = SchweizerRundeBeginnen(d);
            runde->ErstelleRunde();
            SchweizerRundeSpielen(d, runde);
        }
        d->SetVorrundeBeendet(true);
        std::vector<TTeam*> beste(d->Teams().begin(), d->Teams().begin() + 4);
        SpieleKO(StarteKO<TSingleKO>(d, beste));
        return d;
    }
    // A group of five (a bye every round) half played, one match running.
    TDisziplin* GruppenLaufend()
    {
        TDisziplin* d = Disziplin(13, QStringLiteral("B1"), TDisziplin::SystemGruppen);
        TGruppenspiele* gruppe = Gruppe(d, 5);
        int gewinner = 1;
        for (int i = 0; i < 5; ++i) {
            Spiele(gruppe->SpieleOffen().front(), gruppe, gewinner, {{1, TSatzErgebnis(5, 4)}});
            gewinner = 3 - gewinner;
        }
        TSpiel* laufend = gruppe->SpieleOffen().front();
        gruppe->VerschiebeSpiel(laufend, TVorrunde::TSpielliste::Aktuell);
        FController->VorrundenSpielStarten(laufend, FTisch, gruppe);
        return d;
    }
    // A group of four played out, then a double knock-out of all four to the end.
    TDisziplin* GruppenBeendet()
    {
        TDisziplin* d = Disziplin(13, QStringLiteral("B1"), TDisziplin::SystemGruppen);
        TGruppenspiele* gruppe = Gruppe(d, 4);
        while (!gruppe->SpieleOffen().empty())
            Spiele(gruppe->SpieleOffen().front(), gruppe, 0, {{1, TSatzErgebnis(5, 5)}});
        gruppe->VorrundeBeenden();
        d->SetVorrundeBeendet(true);
        SpieleKO(StarteKO<TDoubleKO>(d, d->Teams()));
        return d;
    }
    // Monster-DYP: round 1 played, round 2 current with one match running, round 3 drawn as
    // the next round.
    TDisziplin* MonsterDYPLaufend()
    {
        TDisziplin* d = MonsterDYPDisziplin(10);
        TMonsterDYPVorrunde* r1 = MonsterDYPRunde(d, 1, true);
        while (!r1->SpieleOffen().empty())
            Spiele(r1->SpieleOffen().front(), r1, 1, {{1, TSatzErgebnis(5, 2)}, {2, TSatzErgebnis(5, 3)}});
        TMonsterDYPVorrunde* r2 = MonsterDYPRunde(d, 2, true);
        Spiele(r2->SpieleOffen().front(), r2, 2, {{1, TSatzErgebnis(1, 5)}});
        TSpiel* laufend = r2->SpieleOffen().front();
        r2->VerschiebeSpiel(laufend, TVorrunde::TSpielliste::Aktuell);
        FController->MonsterDYPSpielStarten(laufend, FTisch, r2);
        TMonsterDYPVorrunde* r3 = MonsterDYPRunde(d, 3, false);
        d->SetNaechsteRundeAusListe(r3);
        return d;
    }
    // Monster-DYP: two rounds played, then a bracket of drawn pairs played to the end.
    TDisziplin* MonsterDYPBeendet()
    {
        TDisziplin* d = MonsterDYPDisziplin(9);
        for (int nr = 1; nr <= 2; ++nr) {
            TMonsterDYPVorrunde* runde = MonsterDYPRunde(d, nr, true);
            int gewinner = 0;
            while (!runde->SpieleOffen().empty()) {
                Spiele(runde->SpieleOffen().front(), runde, gewinner, {{1, TSatzErgebnis(4, 4)}});
                gewinner = (gewinner + 1) % 3;
            }
        }
        d->SetVorrundeBeendet(true);
        auto ko = std::make_unique<TSingleKO>();
        TKORunde* zeiger = ko.get();
        d->SetKORunde(TKORunde::Profi, std::move(ko));
        zeiger->SetMonsterDYP(true);
        zeiger->SetSpielModusGR(FDaten->SpielModi().Spielmodus(1));
        std::vector<TTeam*> paare;
        const std::vector<TTeam*>& spieler = d->Teams();
        for (int i = 0; i < 4; ++i) {
            auto team = std::make_unique<TTeam>(-1, d->ID());
            team->SetSpieler1(spieler[static_cast<std::size_t>(2 * i)]->Spieler1());
            team->SetSpieler2(spieler[static_cast<std::size_t>(2 * i + 1)]->Spieler1());
            team->SetKategorie(7);
            team->SetAngemeldet(true);
            team->SetBezahlt(true);
            team->SetTeamnr(i + 1);
            team->SetVorrundenPlatzierung(i + 1);
            TTeam* paar = d->AddMDYPKOTeam(std::move(team));
            paar->Spieler1()->AddTeam(paar, d, true);
            paar->Spieler2()->AddTeam(paar, d, true);
            paare.push_back(paar);
        }
        EXPECT_TRUE(zeiger->Init(TKORunde::Profi, paare, 1, d, true).has_value());
        SpieleKO(zeiger);
        return d;
    }
    // A single knock-out of six (two byes) in its first round: matches played, one running on
    // a table and re-called, one waiting.
    TDisziplin* SingleKOLaufend()
    {
        TDisziplin* d = Disziplin(1, QStringLiteral("OE"), TDisziplin::SystemSingleKO, true);
        Paare(d, 6);
        Tische(d, 1, 1);
        Starten(d);
        d->SetVorrundeBeendet(true);
        TKORunde* ko = StarteKO<TSingleKO>(d, d->Teams());
        SpieleKO(ko, 1);
        Wiederaufrufen(StarteKOSpiel(ko));
        return d;
    }
    // A double knock-out of five as amateur bracket under way: the losers' side has begun.
    TDisziplin* DoubleKOLaufend()
    {
        TDisziplin* d = Disziplin(2, QStringLiteral("HD"), TDisziplin::SystemDoppelKO);
        Paare(d, 5);
        Tische(d, 1, 2);
        Starten(d);
        d->SetVorrundeBeendet(true);
        TKORunde* ko = StarteKO<TDoubleKO>(d, d->Teams(), 1, TKORunde::Amateur);
        SpieleKO(ko, 4);
        StarteKOSpiel(ko);
        return d;
    }

protected:
    // A Swiss discipline "OD" of aTeams teams on two tables, started: its first round drawn
    // and current, round 2 waiting as the next one.
    TDisziplin* SchweizerGelost(int aTeams)
    {
        TDisziplin* d = Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
        Paare(d, aTeams);
        Tische(d, 1, TTisch::RundenartVorrunde);
        TSchweizerVorrunde* runde = SchweizerRunde(d, 1, true);
        NaechsteSchweizerRunde(d, 2);
        Starten(d);
        runde->ErstelleErsteRunde();
        return d;
    }

    // ---- Snapshot and restore ------------------------------------------------------------

    // The full form of a discipline, as a snapshot carries it under "root".
    QByteArray Vollform(const TDisziplin& aDisziplin) const
    {
        pugi::xml_document dokument;
        GetAsXML(NeuesXMLDokument(dokument), aDisziplin, true, FDaten->TischListe(), XMLMitOstrabel());
        return XMLDokumentAlsText(dokument);
    }
    // Reloads the tournament from its state file (new disciplines, teams and tables, as a
    // restore does) and points the controllers and the fixture at the new objects.
    void TurnierNeuLaden()
    {
        const QByteArray datei = FDaten->GetTurnierdateiXML();
        const auto geladen = FDaten->LadeTurnierdatei(datei);
        ASSERT_TRUE(geladen) << geladen.error().toStdString();
        FController->SetTurnier(&Turnier());
        GBackupController()->SetTurnier(&Turnier());
        FTisch = FDaten->TischListe().front().get();
    }
    // Reads aVollform in status mode into the discipline of aSlot.
    tl::expected<void, QString> LeseVollform(int aSlot, const QByteArray& aVollform,
                                             const QDateTime& aZeitpunkt = QDateTime::currentDateTime())
    {
        pugi::xml_document dokument;
        const pugi::xml_parse_result ok = dokument.load_buffer(aVollform.constData(), static_cast<size_t>(aVollform.size()));
        if (!ok)
            return tl::make_unexpected(QString::fromUtf8(ok.description()));
        return LeseDisziplinElement(aSlot, dokument.document_element().child("Disziplin"), aZeitpunkt);
    }
    tl::expected<void, QString> LeseDisziplinElement(int aSlot, const pugi::xml_node& aElement,
                                                     const QDateTime& aZeitpunkt = QDateTime::currentDateTime())
    {
        TLeseKontext kontext;
        kontext.Modus = TLeseModus::Status;
        kontext.Turnier = &Turnier();
        return LeseDisziplinStatusXML(aElement, *Turnier().Disziplin(aSlot), kontext, aZeitpunkt);
    }
    // The standings as the round ends leave them, so that a restore (which recomputes them)
    // finds the same.
    static void Stand(TDisziplin* aDisziplin)
    {
        SetzeStandVorPlatzierungen(*aDisziplin);
        if (aDisziplin->VorrundeBeendet())
            aDisziplin->ErstelleEndPlatzierungen();
    }

    int FSpielerNr = 0;

    TSchweizerVorrunde* SchweizerRunde(TDisziplin* aDisziplin, int aNr, bool aErste)
    {
        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->Init(aNr, aErste, aDisziplin);
        runde->SetTeamListe(aDisziplin->Teams());
        auto* zeiger = static_cast<TSchweizerVorrunde*>(aDisziplin->AddVorrunde(aNr, std::move(runde)));
        aDisziplin->SetAktRunde(zeiger);
        return zeiger;
    }
    static void NaechsteSchweizerRunde(TDisziplin* aDisziplin, int aNr)
    {
        auto naechste = std::make_unique<TSchweizerVorrunde>();
        naechste->Init(aNr, false, aDisziplin);
        aDisziplin->SetNaechsteRunde(std::move(naechste));
    }
    static TSchweizerVorrunde* SchweizerRundeBeginnen(TDisziplin* aDisziplin)
    {
        for (TTeam* team : aDisziplin->Teams())
            team->BerechnePunkte();
        for (TTeam* team : aDisziplin->Teams())
            team->BerechneBuchholz_1();
        std::unique_ptr<TVorrunde> runde = aDisziplin->TakeNaechsteRunde();
        const int nr = runde->Rundennummer();
        auto* zeiger = static_cast<TSchweizerVorrunde*>(aDisziplin->AddVorrunde(nr, std::move(runde)));
        aDisziplin->SetAktRunde(zeiger);
        zeiger->SetGestartet(true);
        if (nr < aDisziplin->MaxRunden())
            NaechsteSchweizerRunde(aDisziplin, nr + 1);
        return zeiger;
    }
    void SchweizerRundeSpielen(TDisziplin* aDisziplin, TVorrunde* aRunde)
    {
        int gewinner = 1;
        for (int schritt = 0; schritt < 50 && !(aRunde->SpieleOffen().empty() && aRunde->SpieleAktuell().empty());
             ++schritt) {
            aDisziplin->StarteSpiele(QString(), false);
            if (!aRunde->SpieleAktuell().empty()) {
                VorrundeBeenden(aRunde->SpieleAktuell().front(), gewinner);
                gewinner = 3 - gewinner;
            }
        }
        ASSERT_TRUE(aRunde->SpieleOffen().empty() && aRunde->SpieleAktuell().empty());
    }
    TGruppenspiele* Gruppe(TDisziplin* aDisziplin, int aTeams)
    {
        Paare(aDisziplin, aTeams);
        auto runde = std::make_unique<TGruppenspiele>();
        runde->Init(1, true, aDisziplin);
        runde->SetTeamListe(aDisziplin->Teams());
        auto* gruppe = static_cast<TGruppenspiele*>(aDisziplin->AddVorrunde(1, std::move(runde)));
        aDisziplin->SetAktRunde(gruppe);
        Starten(aDisziplin);
        gruppe->SetGestartet(true);
        gruppe->ErstelleGruppenspiele();
        return gruppe;
    }
    TDisziplin* MonsterDYPDisziplin(int aSpieler)
    {
        TDisziplin* d = Disziplin(TDisziplin::SlotDY, QStringLiteral("DY"), TDisziplin::SystemMonsterDYP, true);
        d->SetMonsterDYP(true);
        for (int i = 0; i < aSpieler; ++i) {
            TTeam* team = NeuesTeam(d, Spieler(++FSpielerNr));
            team->SetEinzel(true);
            team->SetAngemeldet(true);
        }
        Starten(d);
        return d;
    }
    TMonsterDYPVorrunde* MonsterDYPRunde(TDisziplin* aDisziplin, int aNr, bool aAktuell)
    {
        auto runde = std::make_unique<TMonsterDYPVorrunde>();
        runde->Init(aNr, aNr == 1, aDisziplin);
        runde->SetTeamListe(aDisziplin->Teams());
        runde->SetGestartet(true);
        auto* zeiger = static_cast<TMonsterDYPVorrunde*>(aDisziplin->AddVorrunde(aNr, std::move(runde)));
        if (aAktuell)
            aDisziplin->SetAktRunde(zeiger);
        zeiger->ErstelleRunde();
        return zeiger;
    }
};
