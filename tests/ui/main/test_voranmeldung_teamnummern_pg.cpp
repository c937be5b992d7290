// A pre-registration and the tournaments made from it register their teams in one central
// tournament, whose rows are keyed by the team id. Whatever one of them registers after a program
// end, when the counter starts afresh, stands beside what the others registered: no team of
// either is lost or overwritten there, and none is sent twice.

#include "voranmeldungzentral.h"

namespace {

using namespace hauptfenstertest;
using voranmeldungzentral::VoranmeldungZentral;

// What the director does after the event made from the pre-registration, in a new run.
enum class TDanach {
    // "Voranmeldungen bearbeiten" of the pre-registration, one team more, "Speichern".
    Bearbeiten,
    // "Neues Turnier" from the pre-registration again, under a name of its own, a team of its own.
    ZweitesTurnier,
};

struct TeamnummernFall {
    const char* Name;
    TDanach Danach;
};

void PrintTo(const TeamnummernFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

// Every question answered "Ja"; the texts kept.
struct TJaAufFragen : IRueckfragePort {
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe) override
    {
        Texte << aText;
        return TRueckfrageAntwort::Ja;
    }
    QStringList Texte;
};

class VoranmeldungTeamnummernPg : public VoranmeldungZentral, public ::testing::WithParamInterface<TeamnummernFall>
{
};

// Three runs of the program on one folder, the server answering each: "Neue Voranmeldungen"
// (live ticker, player 0 pre-registered); "Neues Turnier" from it (player 1 registered at the
// venue); then the case's step with player 2. The pre-registration's central tournament holds
// the teams of players 0, 1 and 2, each once under an id of its own, and each was registered
// once.
TEST_P(VoranmeldungTeamnummernPg, JedesTeamStehtEinmalImGemeinsamenZentralenTurnier)
{
    const TeamnummernFall fall = GetParam();
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("Teampokal ") + kennung;
    const QString zweiterName = QStringLiteral("Teampokal Finale ") + kennung;
    enum class TKette { Voranmeldung, Turnier, Bearbeiten, ZweitesTurnier };
    TJaAufFragen fragen;
    TKette kette = TKette::Voranmeldung;
    int lauf = 0;
    bool fertig = false;
    const auto dialoge = [&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            if (fSpieler.empty()) {
                // A start of the program: the register's players, as the director's register has them.
                Daten()->SetRueckfrage(&fragen);
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8890001, QStringLiteral("31"), QStringLiteral("Nummer"));
            }
            if (fertig) {
                // Back at the start screen after the run's pre-registration chain.
                Oeffnen();
                Abarbeiten();
                Klick(start->ui->BtnBeenden);
                return;
            }
            fertig = true;
            if (lauf == 0) {
                kette = TKette::Voranmeldung;
                Klick(start->ui->BtnNeueVoranmeldungen);
            } else if (lauf == 1 || fall.Danach == TDanach::ZweitesTurnier) {
                kette = lauf == 1 ? TKette::Turnier : TKette::ZweitesTurnier;
                Klick(start->ui->BtnChallenger);
            } else {
                kette = TKette::Bearbeiten;
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
            }
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            if (kette == TKette::Voranmeldung) {
                TurnierdialogAusfuellen(*turnier, name, true);
                return;
            }
            if (kette == TKette::Bearbeiten) {
                Klick(turnier->ui->BtnWeiter);
                return;
            }
            ASSERT_NO_FATAL_FAILURE(VoranmeldungWaehlen(*turnier, name));
            if (kette == TKette::ZweitesTurnier)
                turnier->ui->CBxName->setEditText(zweiterName);
            if (!turnier->ui->CheckBoxOeffentlich->isChecked())
                Klick(turnier->ui->CheckBoxOeffentlich);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            TischeBestaetigen(*tische);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            const bool amOrt = kette == TKette::Turnier || kette == TKette::ZweitesTurnier;
            Registrieren(*teams, lauf, 1, amOrt ? QStringLiteral("Anmelden OE") : QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    };
    for (; lauf < 3; ++lauf) {
        fertig = false;
        Starten(dialoge);
        if (HasFatalFailure())
            return;
        const bool turnierGezeigt = kette == TKette::Turnier || kette == TKette::ZweitesTurnier;
        ASSERT_EQ(fFenster->Beenden(), !turnierGezeigt) << "run " << lauf;
        if (turnierGezeigt) {
            ASSERT_NE(Daten()->Turnier(), nullptr);
            Oeffnen();
            Abarbeiten();
        }
        if (lauf == 2)
            break;
        // The program ended: what the next run would not know is forgotten, its folder stays.
        Daten()->SetRueckfrage(nullptr);
        fFenster.reset();
        SetzeDomaenenGlobaleZurueck();
        fSpieler.clear();
        fZu->store(true);
    }

    Daten()->SetRueckfrage(nullptr);
    const std::map<QString, qint64> dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    const qint64 id = dateien.begin()->second;
    ASSERT_GT(id, 0) << "the pre-registration's central id";
    const QString muster = QStringLiteral("%") + kennung;
    EXPECT_EQ(Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername LIKE ?"), {muster}), QVariantList{id})
        << "one central tournament for the pre-registration and its events";
    std::vector<qint64> spieler;
    for (const QVariant& s : Teamspieler(id))
        spieler.push_back(s.toLongLong());
    std::sort(spieler.begin(), spieler.end());
    EXPECT_EQ(spieler, (std::vector<qint64>{8890001, 8890002, 8890003})) << "the teams of the central tournament";
    EXPECT_EQ(Spalte(QStringLiteral("SELECT count(DISTINCT teamid) FROM teams WHERE turnierid = ?"), {id}).value(0).toLongLong(),
              static_cast<qint64>(spieler.size()))
        << "each team under an id of its own";
    EXPECT_EQ(Spalte(QStringLiteral("SELECT argumente->>'_spieler1_id' FROM aufrufprotokoll WHERE funktion = 'team_anmelden' "
                                    "AND (argumente->>'_turnierid')::bigint = ? GROUP BY 1 HAVING count(*) > 1"),
                     {id}),
              QVariantList{})
        << "a team registered twice";
    EXPECT_TRUE(NichtsBeiseite());
}

INSTANTIATE_TEST_SUITE_P(Faelle, VoranmeldungTeamnummernPg,
                         ::testing::Values(TeamnummernFall{"VoranmeldungBearbeitet", TDanach::Bearbeiten},
                                           TeamnummernFall{"ZweitesTurnierUnterEigenemNamen", TDanach::ZweitesTurnier}),
                         [](const ::testing::TestParamInfo<TeamnummernFall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
