/*
 * Shows the participants of the running tournament and keeps that list and the grid in step.
 * Adding and removing change the tournament first and then the single grid row, while filling and
 * searching replace all rows from the tournament. Sorting touches only the grid's order, never the
 * tournament's list. The export writes the rows held by the model. Each operation fetches the
 * tournament anew, so the page holds no pointer to it.
 */
#include "ui/main/listen/tteilnehmerlisteseite.h"

#include <algorithm>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableView>

#include "model/spielerlisten.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tturnier.h"
#include "ui/dialogs/formtexte.h"
#include "ui/main/listen/tspielergridmodell.h"
#include "ui/main/listen/tspielerkontextmenue.h"
#include "ui/main/listen/tspielerlisteseite.h"
#include "ui_tteilnehmerlisteseite.h"
#include "utility/nxlogging.h"
#include "utility/ttextuebersetzer.h"
#include "ui/main/basis/dateidialog.h"

namespace {

// nullptr without a data hub as well as without a tournament, so callers need one check only.
TTurnier* LaufendesTurnierTteilnehmerlisteseite()
{
    TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

} // namespace

TTeilnehmerlisteSeite::TTeilnehmerlisteSeite(QWidget* aParent)
    : QWidget(aParent), FUi(std::make_unique<Ui::TTeilnehmerlisteSeite>()),
      FModell(new TSpielerGridModell(TSpielerGridModell::TArt::Teilnehmerliste, this))
{
    FUi->setupUi(this);
    RichteGridEin(*FUi->GridTeilnehmer, *FModell);
    FKontextmenue = new TSpielerKontextmenue(*FUi->GridTeilnehmer, *FModell, this);
    // The default choice of file, a save dialog; SetDateiwahl replaces it.
    FDateiwahl = [this](const QString& aVorschlag) {
        return DateiSpeichern(this, DateidialogText("TeilnehmerlisteExportieren"), aVorschlag, DateidialogText("CSVDateien"));
    };
    connect(FUi->GridTeilnehmer->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TTeilnehmerlisteSeite::GridTeilnehmerMouseDown);
    connect(FUi->EditSuchen, &QLineEdit::textChanged, this, &TTeilnehmerlisteSeite::EditSuchenChange);
    connect(FUi->BtnTeilnehmerlisteExportieren, &QPushButton::clicked, this,
            &TTeilnehmerlisteSeite::BtnTeilnehmerlisteExportierenClick);
    // Comes last because it also sets column widths, which needs the grid with its model attached.
    WendeTexteAn();
}

TTeilnehmerlisteSeite::~TTeilnehmerlisteSeite() = default;

QTableView* TTeilnehmerlisteSeite::Grid() const
{
    return FUi->GridTeilnehmer;
}

void TTeilnehmerlisteSeite::WendeTexteAn()
{
    const TTextUebersetzer texte(QStringLiteral("Spielerlisten"), FormSprache());
    WendeFormtexteAn(*this, texte);
    // Before the widths, since these depend on the header texts of the new language.
    FModell->SetSprache(FormSprache());
    SetzeSpaltenbreiten(*FUi->GridTeilnehmer, true);
}

void TTeilnehmerlisteSeite::Fuelle()
{
    const TTurnier* turnier = LaufendesTurnierTteilnehmerlisteseite();
    FModell->SetSpieler(turnier ? FiltereTeilnehmer(turnier->Teilnehmer(), QString()) : std::vector<TSpieler*>{});
    SetzeSpaltenbreiten(*FUi->GridTeilnehmer, true);
}

void TTeilnehmerlisteSeite::HinzufuegenSpielerZuTeilnehmerliste(TSpieler* aSpieler)
{
    TTurnier* turnier = LaufendesTurnierTteilnehmerlisteseite();
    if (!turnier || !aSpieler)
        return;
    const QString nummer = aSpieler->Spielernummer();
    for (const TTeilnehmer& teilnehmer : turnier->Teilnehmer()) {
        // Participants are told apart by number, ignoring letter case: with "ab12" in the list,
        // "AB12" is not added, and the grid stays as it is.
        if (teilnehmer.Spielernummer.compare(nummer, Qt::CaseInsensitive) == 0)
            return;
    }
    turnier->AddTeilnehmer(nummer, aSpieler);
    // The text is put together only when debug logging is on.
    if (TNxLogger* log = getDefaultLogger(); log && log->isDebug())
        log->debug(QStringLiteral("FormTurnier"),
                   QStringLiteral("Spieler ") + aSpieler->GetName(true, true, false, false, false)
                       + QStringLiteral(" zur Teilnehmerliste hinzugefügt"),
                   NXLCAT_NONE);
    // Appended below the other rows without sorting again.
    FModell->HaengeAn(aSpieler);
}

void TTeilnehmerlisteSeite::EntferneSpielerAusTeilnehmerliste(TSpieler* aSpieler)
{
    TTurnier* turnier = LaufendesTurnierTteilnehmerlisteseite();
    if (!turnier || !aSpieler)
        return;
    // A copy: the entry is erased from it and the shortened list is then handed back whole through
    // SetTeilnehmer.
    std::vector<TTeilnehmer> liste = turnier->Teilnehmer();
    const auto it = std::find_if(liste.begin(), liste.end(), [aSpieler](const TTeilnehmer& aTeilnehmer) {
        return aTeilnehmer.Spielernummer.compare(aSpieler->Spielernummer(), Qt::CaseInsensitive) == 0;
    });
    if (it == liste.end())
        return;
    liste.erase(it);
    turnier->SetTeilnehmer(std::move(liste));
    // The tournament's entry was found by number, the grid row is found by pointer. There may be
    // no row, for instance when the search text has filtered the player out; then only the
    // tournament changes.
    const int zeile = FModell->ZeileVon(aSpieler);
    if (zeile >= 0)
        FModell->LoescheGridZeile(zeile);
}

void TTeilnehmerlisteSeite::GridTeilnehmerMouseDown(int aSpalte)
{
    // The row number does not sort.
    if (aSpalte < 1)
        return;
    // The direction must be worked out before the new column is stored, or every click would count
    // as a repeated one. Clicking 3, 3, 5 gives ascending, descending, ascending.
    FTeilnehmerAufsteigend = aSpalte == FTeilnehmerSortCol ? !FTeilnehmerAufsteigend : true;
    FTeilnehmerSortCol = aSpalte;
    FModell->SortiereGridNachSpielerfeld(aSpalte, FTeilnehmerAufsteigend);
    // The first column depends on a row's position, not on its player, so it is read again after
    // the move.
    FModell->Neuzeichnen();
}

void TTeilnehmerlisteSeite::EditSuchenChange(const QString& aText)
{
    const TTurnier* turnier = LaufendesTurnierTteilnehmerlisteseite();
    // Filters the tournament's full list, not the rows shown, so deleting a letter can bring rows
    // back.
    FModell->SetSpieler(turnier ? FiltereTeilnehmer(turnier->Teilnehmer(), aText) : std::vector<TSpieler*>{});
}

void TTeilnehmerlisteSeite::BtnTeilnehmerlisteExportierenClick()
{
    const TTurnier* turnier = LaufendesTurnierTteilnehmerlisteseite();
    // Calling an empty std::function would throw, and SetDateiwahl accepts one.
    if (!turnier || !FDateiwahl)
        return;
    const QString datei = FDateiwahl(TeilnehmerlisteDateiname(*turnier));
    if (datei.isEmpty())
        return;
    // The rows as the grid shows them now: its sort and its filter apply.
    const auto geschrieben = SchreibeCSVDatei(datei, TeilnehmerlisteZeilen(FModell->Spieler()));
    // The error is read only after a failed write; a successful export gives no signal.
    if (!geschrieben)
        emit ExportFehlgeschlagen(geschrieben.error());
}

void TTeilnehmerlisteSeite::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    // The club column takes the width the others leave, so each resize works the widths out again.
    SetzeSpaltenbreiten(*FUi->GridTeilnehmer, true);
}

#include "moc_tteilnehmerlisteseite.cpp"
