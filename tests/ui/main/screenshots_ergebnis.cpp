// Screenshots of the two result dialogs for a preliminary match of a doubles discipline: the
// set-by-set entry half filled in, and the winner change of a finished match.

#include "screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QString>

#include <cstdio>
#include <memory>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/dialogs/tergebnisaenderndlg.h"
#include "ui/dialogs/tergebniseingabedlg.h"

namespace {

// Adds a doubles team with two new players, who get the IDs aID and aID + 1, so callers must leave
// two numbers per team: 9001 is followed by 9003. The discipline owns the team, the data hub the
// players.
TTeam* Team(TDisziplin& aDisziplin, qint64 aID, const QString& aName1, const QString& aName2)
{
    TDaten* daten = Daten();
    TTeam* team = aDisziplin.AddTeam(std::make_unique<TTeam>(-1, aDisziplin.ID()));
    int nr = 0;
    for (const QString& name : {aName1, aName2}) {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(aID + nr++);
        // The name is split at its first space: "Anna Muster" gives "Anna" and "Muster", and
        // anything after a further space stays in the surname.
        spieler->SetVorname(name.section(QLatin1Char(' '), 0, 0));
        spieler->SetNachname(name.section(QLatin1Char(' '), 1));
        TSpieler* zeiger = daten->AddSpieler(std::move(spieler));
        zeiger->AddTeam(team, &aDisziplin, false);
        // nr was already raised when the ID was set, so 1 means the first player.
        if (nr == 1)
            team->SetSpieler1(zeiger);
        else
            team->SetSpieler2(zeiger);
    }
    return team;
}

} // namespace

bool ErgebnisDialogeFotografieren(const QString& aZiel)
{
    TDaten* daten = Daten();
    if (!daten)
        return false;
    if (!daten->Turnier())
        daten->SetTurnier(std::make_unique<TTurnier>());
    auto eigene = std::make_unique<TDisziplin>();
    eigene->SetID(0);
    eigene->SetBezeichnung(QStringLiteral("OD"));
    eigene->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    // Taken before the move, which leaves eigene empty.
    TDisziplin* disziplin = eigene.get();
    daten->Turnier()->SetDisziplin(0, std::move(eigene));
    // Handed on by address, so it has to outlive the discipline's use of it: it lasts until the
    // function returns, after slot 0 has been emptied.
    TSpielmodus modus(2, QStringLiteral("2 Gewinnsätze bis 5"), 3, 5, true, 8, false);
    disziplin->SetSpielModusVorrunde(&modus);

    TSpiel spiel;
    spiel.SetSpielID(17);
    spiel.SetSpielTyp(TSpiel::TypVorrunde);
    spiel.SetDisziplinID(0);
    spiel.SetRundennummer(3);
    spiel.SetSpielnummer(12);
    spiel.SetTeam1(Team(*disziplin, 9001, QStringLiteral("Anna Muster"), QStringLiteral("Bernd Meier")));
    spiel.SetTeam2(Team(*disziplin, 9003, QStringLiteral("Clara Huber"), QStringLiteral("Dirk Schulz")));

    bool ok = true;
    {
        TErgebnisEingabeDlg eingabe;
        eingabe.Init(spiel, false);
        // Chosen by list index: 5 to 3 in the first set, 4 to 5 in the second. In the third only
        // side 1 is filled in, which leaves the entry unfinished.
        eingabe.ComboBox(1, 1)->setCurrentIndex(5);
        eingabe.ComboBox(1, 2)->setCurrentIndex(3);
        eingabe.ComboBox(2, 2)->setCurrentIndex(5);
        eingabe.ComboBox(2, 1)->setCurrentIndex(4);
        eingabe.ComboBox(3, 1)->setCurrentIndex(8);
        ok = Speichere(eingabe, aZiel + QStringLiteral("/ergebniseingabe.png")) && ok;
    }
    // Set only after the entry dialog is gone, so that one shows an open match and the next a
    // finished one.
    spiel.SetGewinner(1);
    {
        TErgebnisAendernDlg aendern;
        aendern.Init(spiel);
        ok = Speichere(aendern, aZiel + QStringLiteral("/ergebnisaendern.png")) && ok;
    }
    // Emptied last, because the match points to teams that belong to this discipline and both
    // dialogs worked on that match.
    daten->Turnier()->SetDisziplin(0, nullptr);
    return ok;
}
