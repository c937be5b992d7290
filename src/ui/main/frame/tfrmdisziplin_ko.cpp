// Results in the knock-out brackets of a discipline frame: a called match's result by double-
// click, and a finished result changed or taken back through the bracket popup or a double-click.
// Every correction runs through the match controller, so the follow-up matches, the placings,
// the actions and the result file stay consistent. Data owner only.

#include "ui/main/frame/tfrmdisziplin.h"

#include <QAction>
#include <QMenu>

#include "engines/ergebniseingabemodell.h"
#include "engines/frameaktionen.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iergebnisport.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "ui/main/frame/tkoplangrid.h"
#include "utility/nxfunktionsspur.h"

namespace {

const QString kModulTfrmdisziplinKo = QStringLiteral("TFrmDisziplin");

IRueckfragePort* Rueckfrage()
{
    const TDaten* daten = Daten();
    return daten ? daten->Rueckfrage() : nullptr;
}

// The match of a name cell of a plan, else nullptr.
TSpiel* SpielDerZelle(const TKOPlanGrid* aGrid, const QModelIndex& aIndex, QString* aText = nullptr,
                      int* aSlot = nullptr)
{
    if (!aGrid || !aIndex.isValid())
        return nullptr;
    const TKOPlanZelle* zelle = aGrid->Modell().Zelle(aIndex.row(), aIndex.column());
    if (!zelle || zelle->Art != TKOPlanZelle::TArt::Name || !zelle->Spiel)
        return nullptr;
    if (aText)
        *aText = zelle->Text;
    if (aSlot)
        *aSlot = zelle->Slot;
    // The plan shows matches it does not own; the frame acts on them through the controller.
    return const_cast<TSpiel*>(zelle->Spiel);
}

} // namespace

bool TFrmDisziplin::PopupMenuKORundePopup(int aKORundenID, const QPoint& aPunkt)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinKo, QStringLiteral("PopupMenuKORundePopup"));
    const auto zeige = [](QAction* aEintrag, bool aSichtbar, bool aAktiv) {
        aEintrag->setVisible(aSichtbar);
        aEintrag->setEnabled(aAktiv);
    };
    if (!Datenbesitzer()) {
        zeige(FMenuItemErgebnisAendern, false, false);
        zeige(FMenuItemSpielNeuStarten, false, false);
        return false;
    }
    const TKOPlanGrid* grid = KOGrid(aKORundenID);
    if (!grid)
        return false;
    const QModelIndex index = grid->indexAt(aPunkt);
    if (!index.isValid())
        return false;
    FAktSpiel = SpielDerZelle(grid, index);
    switch (frameaktionen::KOMenue(FAktSpiel)) {
    case frameaktionen::TKOMenue::Verborgen:
        zeige(FMenuItemErgebnisAendern, false, false);
        zeige(FMenuItemSpielNeuStarten, false, false);
        return false;
    case frameaktionen::TKOMenue::NichtMoeglich:
        FMenuItemErgebnisAendern->setText(Text("IDS_21"));
        zeige(FMenuItemErgebnisAendern, true, false);
        zeige(FMenuItemSpielNeuStarten, false, false);
        return true;
    case frameaktionen::TKOMenue::Moeglich:
        FMenuItemErgebnisAendern->setText(Text("IDS_20"));
        zeige(FMenuItemErgebnisAendern, true, true);
        zeige(FMenuItemSpielNeuStarten, true, true);
        return true;
    }
    return false;
}

void TFrmDisziplin::MenuItemErgebnisAendernClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinKo, QStringLiteral("MenuItemErgebnisAendernClick"));
    ErgebnisAendern(FAktSpiel);
}

bool TFrmDisziplin::ErgebnisAendernDialog(TSpiel& aSpiel, int& aGewinner, TSaetze& aSaetze) const
{
    const TDaten* daten = Daten();
    IErgebnisPort* dialoge = daten ? daten->ErgebnisDialoge() : nullptr;
    if (!dialoge)
        return false;
    if (FDisziplin->ErgebnisEingabe()) {
        TErgebnisEingabe eingabe = dialoge->ErgebnisEingeben(aSpiel, true);
        if (eingabe.Abgebrochen || !eingabe.Geaendert)
            return false;
        aGewinner = eingabe.Gewinner;
        aSaetze = std::move(eingabe.Saetze);
        return true;
    }
    const TGewinnerAuswahl auswahl = dialoge->GewinnerAendern(aSpiel);
    if (!auswahl.Geaendert)
        return false;
    aGewinner = auswahl.Gewinner;
    // The plain result of the new winner: the old sets would contradict it.
    aSaetze = TTurnierController::StandardSaetze(aSpiel.SpielTyp(), auswahl.Gewinner);
    return true;
}

void TFrmDisziplin::ErgebnisAendern(TSpiel* aSpiel)
{
    TTurnierController* controller = GTurnierController();
    IRueckfragePort* rueckfrage = Rueckfrage();
    if (!FDisziplin || !controller || !rueckfrage || !Datenbesitzer()
        || frameaktionen::KOMenue(aSpiel) != frameaktionen::TKOMenue::Moeglich)
        return;
    // The question and the dialog run event loops: results from other PCs arrive meanwhile, so
    // the match and its follow-up matches are checked again before the change is made.
    const TErgebnisStand vorher = ErgebnisStand(*aSpiel);
    if (rueckfrage->Bestaetigen(Text("IDS_18"), TRueckfrageKnoepfe::OkAbbrechen) != TRueckfrageAntwort::Ok)
        return;
    int gewinner = -1;
    TSaetze saetze;
    if (!ErgebnisAendernDialog(*aSpiel, gewinner, saetze) || !ErgebnisUnveraendert(*aSpiel, vorher))
        return;
    if (frameaktionen::KOMenue(aSpiel) != frameaktionen::TKOMenue::Moeglich) {
        MeldeErgebnisUeberholt(*aSpiel, ErgebnisUeberholtText("Folgespiel"));
        return;
    }
    (void)controller->EndrundenErgebnisAendern(aSpiel, gewinner, std::move(saetze),
                                               FDisziplin->Bezeichnung() + QStringLiteral(": ") + Text("IDS_0"));
}

void TFrmDisziplin::MenuItemSpielNeuStartenClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinKo, QStringLiteral("MenuItemSpielNeuStartenClick"));
    TSpiel* spiel = FAktSpiel;
    TTurnierController* controller = GTurnierController();
    if (!FDisziplin || !controller || !Datenbesitzer()
        || frameaktionen::KOMenue(spiel) != frameaktionen::TKOMenue::Moeglich)
        return;
    bool behalten = false;
    if (FDisziplin->ErgebnisEingabe()) {
        IRueckfragePort* rueckfrage = Rueckfrage();
        behalten = rueckfrage
                   && rueckfrage->Bestaetigen(Text("IDS_19"), TRueckfrageKnoepfe::JaNein) == TRueckfrageAntwort::Ja;
    }
    const QString text = FDisziplin->Bezeichnung() + QStringLiteral(": ") + spiel->Bezeichnung() + QStringLiteral(" (")
                         + spiel->Team1()->Teamname() + QLatin1Char(' ') + Text("IDS_1") + QLatin1Char(' ')
                         + spiel->Team2()->Teamname() + QStringLiteral(") ") + Text("IDS_2");
    if (controller->EndrundenSpielNeuStarten(spiel, behalten, text)) {
        if (TKOPlanGrid* grid = KOGrid(spiel->KORundenID()))
            grid->viewport()->update();
    }
}

void TFrmDisziplin::GridKODblClick(int aKORundenID, const QModelIndex& aIndex)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinKo, QStringLiteral("GridKODblClick"));
    QString zelltext;
    int slot = 0;
    TSpiel* spiel = SpielDerZelle(KOGrid(aKORundenID), aIndex, &zelltext, &slot);
    TTurnierController* controller = GTurnierController();
    if (!spiel || !spiel->Aufgerufen() || !FDisziplin || !controller || !Datenbesitzer())
        return;
    if (spiel->Beendet()) {
        // A finished result changes as through the popup: follow-up matches, placings, action
        // and result file follow.
        ErgebnisAendern(spiel);
        return;
    }
    if (!spiel->Tisch())
        return;
    if (FDisziplin->ErgebnisEingabe()) {
        if (LaufendesErgebnisAbfragen(*spiel, FZwischenergebnisAnzeige) == TErgebnisAbfrage::Beendet)
            (void)controller->SpielAusblendenUndBeenden(spiel);
        return;
    }
    // Results by winner only: the double-clicked name wins; a cell naming neither team enters
    // nothing.
    const int gewinner = frameaktionen::SchnellGewinner(*spiel, zelltext, slot);
    if (gewinner == 0)
        return;
    spiel->SetSaetze(TTurnierController::StandardSaetze(spiel->SpielTyp(), gewinner));
    spiel->SetGewinner(gewinner);
    (void)controller->SpielAusblendenUndBeenden(spiel);
}
