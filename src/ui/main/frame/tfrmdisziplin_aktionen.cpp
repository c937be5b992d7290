// The director's actions on the team, top-seed, settings and statistics pages of a discipline
// frame: the team popup, the grid ticks, the top seeds, late registration, the team list, the
// result files and their upload, the warning times and the searches. The changes to the
// tournament are made only on the data owner; a multi-user client mirrors them.

#include "ui/main/frame/tfrmdisziplin.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <array>
#include <exception>

#include "engines/frameaktionen.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "engines/uploadwert.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/iworkerbus.h"
#include "model/spielerlisten.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/main/frame/frametabelle.h"
#include "ui/main/frame/tkoplangrid.h"
#include "ui_tfrmdisziplin.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "ui/main/basis/dateidialog.h"

namespace {

// Wires the actions of a discipline's page and carries them out. AktionenEinrichten builds the two
// popups and connects buttons, edits, warning-time controls and page changes; eventFilter turns
// raw clicks and keys into the grid handlers. Each handler resolves a grid row through the
// matching FZeilen vector, so these vectors must stay in step with the rows shown. The team popup
// is prepared first and leaves its target in FAktTeam, which the menu items then read. Most
// changes end in a redraw, and those that belong in the tournament file also in SpeichereTurnier;
// seed changes are gathered in FTopSeedsChanged and saved when the page is left.
const QString kModulTfrmdisziplinAktionen = QStringLiteral("TFrmDisziplin");

// The name part of the warning-time controls of round kind aRundenart and level aStufe.
QString WarnzeitName(int aRundenart, int aStufe)
{
    // The order is the round kind itself: 0 preliminary, then the three brackets. Kind 1 with
    // level 2 gives "ProfiKOStufe2", to which the callers put the control's prefix.
    static const std::array<QString, 4> arten{QStringLiteral("Vorrunde"), QStringLiteral("ProfiKO"),
                                              QStringLiteral("AmateurKO"), QStringLiteral("RookieKO")};
    // The kind indexes the array directly, so a caller must keep it between 0 and 3.
    return arten[static_cast<std::size_t>(aRundenart)] + QStringLiteral("Stufe") + QString::number(aStufe);
}

// The name serves as object name and as first caption; UebersetzeMenues or the popup's preparation
// later replaces the caption only.
QAction* NeuerEintrag(QMenu& aMenue, const QString& aName, bool aHaken = false)
{
    QAction* eintrag = aMenue.addAction(aName);
    eintrag->setObjectName(aName);
    eintrag->setCheckable(aHaken);
    return eintrag;
}

// Shows a message with nothing but an OK button, so the answer is discarded. Without data or
// without a query port the message is dropped silently.
void Melde(const QString& aText)
{
    const TDaten* daten = Daten();
    if (IRueckfragePort* rueckfrage = daten ? daten->Rueckfrage() : nullptr)
        (void)rueckfrage->Bestaetigen(aText, TRueckfrageKnoepfe::Ok);
}

// The team of the grid row of aIndex, nullptr outside the rows.
TTeam* TeamInZeile(const std::vector<TTeam*>& aZeilen, const QModelIndex& aIndex)
{
    // An index outside the cells is invalid, which also covers negative rows. The size check
    // covers a row for which the vector has no team.
    if (!aIndex.isValid() || aIndex.row() >= static_cast<int>(aZeilen.size()))
        return nullptr;
    return aZeilen[static_cast<std::size_t>(aIndex.row())];
}

// Failures of the file operations end here and the action goes on; without a default logger they
// pass unrecorded.
void LogFehler(const QString& aText)
{
    if (TNxLogger* logger = getDefaultLogger())
        logger->error(kModulTfrmdisziplinAktionen, aText, NXLCAT_NONE);
}

// The result files of the discipline's knock-out levels.
void SpeichereKORunden(TDisziplin& aDisziplin)
{
    // Runs through the ids from Profi to Rookie, which must be consecutive. A level without a
    // round is skipped, and a failed file is logged without keeping the next levels from being
    // written.
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        if (TKORunde* runde = aDisziplin.KORunde(id)) {
            if (const auto gespeichert = aDisziplin.SaveKORundeAsXML(*runde); !gespeichert)
                LogFehler(gespeichert.error());
        }
    }
}

} // namespace

// ---- Set-up ------------------------------------------------------------------------------------

void TFrmDisziplin::AktionenEinrichten()
{
    // The default choice is a save dialog. SetDateiwahl replaces it, but only when called after
    // this set-up, which would otherwise overwrite the caller's function.
    FDateiwahl = [this](const QString& aVorschlag) {
        return DateiSpeichern(this, DateidialogText("TeilnehmerlisteExportieren"), aVorschlag, DateidialogText("CSVDateien"));
    };

    // Menus and actions are children of the frame or of its menus, so Qt deletes them and the
    // members are plain pointers.
    FPopupMenuTeam = new QMenu(this);
    FPopupMenuTeam->setObjectName(QStringLiteral("PopupMenuTeam"));
    FMenuItemTeamAbgereist = NeuerEintrag(*FPopupMenuTeam, QStringLiteral("MenuItemTeamAbgereist"), true);
    FMenuItemTeamMarkieren = NeuerEintrag(*FPopupMenuTeam, QStringLiteral("MenuItemTeamMarkieren"), true);
    // The separator is kept in a member because it must vanish together with the replacement items
    // below it.
    FN1 = FPopupMenuTeam->addSeparator();
    FN1->setObjectName(QStringLiteral("N1"));
    FMenuItemSpieler1Ersetzen = NeuerEintrag(*FPopupMenuTeam, QStringLiteral("MenuItemSpieler1Ersetzen"));
    FMenuItemSpieler2Ersetzen = NeuerEintrag(*FPopupMenuTeam, QStringLiteral("MenuItemSpieler2Ersetzen"));
    connect(FMenuItemTeamMarkieren, &QAction::triggered, this, &TFrmDisziplin::MenuItemTeamMarkierenClick);
    connect(FMenuItemTeamAbgereist, &QAction::triggered, this, &TFrmDisziplin::MenuItemTeamAbgereistClick);
    connect(FMenuItemSpieler1Ersetzen, &QAction::triggered, this, &TFrmDisziplin::MenuItemSpieler1ErsetzenClick);
    connect(FMenuItemSpieler2Ersetzen, &QAction::triggered, this, &TFrmDisziplin::MenuItemSpieler2ErsetzenClick);
    ui->GridTeams->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in coordinates of the grid's viewport, as indexAt and mapToGlobal need
    // it. The menu opens only when its preparation found a team and left it something to offer.
    connect(ui->GridTeams, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPunkt) {
        if (PopupMenuTeamPopup(aPunkt))
            FPopupMenuTeam->popup(ui->GridTeams->viewport()->mapToGlobal(aPunkt));
    });

    FPopupMenuKORunde = new QMenu(this);
    FPopupMenuKORunde->setObjectName(QStringLiteral("PopupMenuKORunde"));
    FMenuItemErgebnisAendern = NeuerEintrag(*FPopupMenuKORunde, QStringLiteral("MenuItemErgebnisAendern"));
    FMenuItemSpielNeuStarten = NeuerEintrag(*FPopupMenuKORunde, QStringLiteral("MenuItemSpielNeuStarten"));
    connect(FMenuItemErgebnisAendern, &QAction::triggered, this, &TFrmDisziplin::MenuItemErgebnisAendernClick);
    connect(FMenuItemSpielNeuStarten, &QAction::triggered, this, &TFrmDisziplin::MenuItemSpielNeuStartenClick);
    // One popup serves all three brackets. The id and the grid are captured by value, so each
    // connection keeps its own level after the loop has moved on.
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        TKOPlanGrid* grid = KOGrid(id);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, id, grid](const QPoint& aPunkt) {
            if (PopupMenuKORundePopup(id, aPunkt))
                FPopupMenuKORunde->popup(grid->viewport()->mapToGlobal(aPunkt));
        });
        connect(grid, &QAbstractItemView::doubleClicked, this,
                [this, id](const QModelIndex& aIndex) { GridKODblClick(id, aIndex); });
    }

    // Mouse presses in an item view reach its viewport, not the view itself, hence the filter on
    // the viewports.
    for (QTableView* grid : {ui->GridTeams, ui->GridTeamsTopSeeds, ui->GridTopSeeds})
        grid->viewport()->installEventFilter(this);
    // Key presses go to the view that has the focus, so this grid needs a second filter on itself.
    ui->GridTopSeeds->installEventFilter(this);

    connect(ui->BtnTeamNachmelden, &QPushButton::clicked, this, &TFrmDisziplin::BtnTeamNachmeldenClick);
    connect(ui->BtnTeamlisteExportieren, &QPushButton::clicked, this, &TFrmDisziplin::BtnTeamlisteExportierenClick);
    connect(ui->BtnErgebnisseErstellen, &QPushButton::clicked, this, &TFrmDisziplin::BtnErgebnisseErstellenClick);
    connect(ui->BtnErgebnisUpload, &QPushButton::clicked, this, &TFrmDisziplin::BtnErgebnisUploadClick);
    connect(ui->BtnAktualisieren, &QPushButton::clicked, this, &TFrmDisziplin::BtnAktualisierenClick);
    connect(ui->BtnTabelleBerechnen, &QPushButton::clicked, this, [this] {
        if (FDisziplin)
            UpdateTabelle();
    });
    connect(ui->EditSuchen, &QLineEdit::textChanged, this, &TFrmDisziplin::EditSuchenChange);
    connect(ui->EditSuchenTopSeeds, &QLineEdit::textChanged, this, &TFrmDisziplin::EditSuchenTopSeedsChange);

    // Four round kinds with two levels each; a control the form lacks is left out. The check box
    // reports clicked, which setChecked does not emit, whereas valueChanged of the spin box also
    // fires when code sets a new value.
    for (int k = 0; k < 4; ++k) {
        for (int stufe = 1; stufe <= 2; ++stufe) {
            if (auto* box = WarnzeitBox(k, stufe))
                connect(box, &QCheckBox::clicked, this, [this, k, stufe] { WarnzeitCheckBoxClick(k, stufe); });
            if (auto* upDown = WarnzeitUpDown(k, stufe))
                connect(upDown, &QSpinBox::valueChanged, this, [this, k, stufe] { WarnzeitEditChange(k, stufe); });
        }
    }

    // Entering and leaving pages: the top seeds are saved when their page is left.
    FVorigeSeite = ui->PageControl->currentWidget();
    // The signal tells only which page is current now, so FVorigeSeite remembers the one before.
    // It is updated last because both comparisons need the old page; leaving is handled before
    // entering, so pending seeds are saved first.
    connect(ui->PageControl, &QTabWidget::currentChanged, this, [this] {
        QWidget* neu = ui->PageControl->currentWidget();
        if (FVorigeSeite == ui->TabSheetTopSeeds && neu != ui->TabSheetTopSeeds)
            TabSheetTopSeedsExit();
        if (neu == ui->TabSheetTopSeeds && FVorigeSeite != ui->TabSheetTopSeeds)
            TabSheetTopSeedsEnter();
        if (neu == ui->TabSheetEinstellungen)
            TabSheetEinstellungenShow();
        FVorigeSeite = neu;
    });
    UebersetzeMenues();
}

void TFrmDisziplin::UebersetzeMenues()
{
    // A translation may come before the menus exist; AktionenEinrichten calls this again once they
    // do. The two replacement items are missing here since their captions contain a player's name
    // and are set when the popup is prepared.
    if (!FPopupMenuTeam)
        return;
    FMenuItemTeamMarkieren->setText(Text("MenuItemTeamMarkieren"));
    FMenuItemTeamAbgereist->setText(Text("MenuItemTeamAbgereist"));
    FMenuItemSpielNeuStarten->setText(Text("MenuItemSpielNeuStarten"));
    FMenuItemErgebnisAendern->setText(Text("IDS_20"));
}

bool TFrmDisziplin::Datenbesitzer() const
{
    return TDaten::HaeltDaten();
}

void TFrmDisziplin::SpeichereTurnier() const
{
    // A failed save is logged and not shown to the user; the change in memory stays.
    if (TDaten* daten = Daten()) {
        if (const auto gespeichert = daten->SaveAsXML(); !gespeichert)
            LogFehler(QStringLiteral("Turnierdatei nicht gespeichert: ") + gespeichert.error());
    }
}

void TFrmDisziplin::PosteStatuszeile(const QString& aZeile) const
{
    // The line travels over the worker bus instead of being written to a widget here. Without a
    // bus it is lost, and the action that posted it is unaffected.
    if (IWorkerBus* bus = WorkerBus())
        bus->Post(WorkerTaskStatus, NachrichtStatuszeile, aZeile);
}

bool TFrmDisziplin::eventFilter(QObject* aObjekt, QEvent* aEreignis)
{
    if (aEreignis->type() == QEvent::MouseButtonPress) {
        const auto* maus = static_cast<QMouseEvent*>(aEreignis);
        if (maus->button() == Qt::LeftButton) {
            // The event was delivered to a viewport, so its position already has the origin that
            // indexAt expects.
            const QPoint punkt = maus->position().toPoint();
            if (aObjekt == ui->GridTeams->viewport())
                GridTeamsMouseDown(ui->GridTeams->indexAt(punkt));
            else if (aObjekt == ui->GridTeamsTopSeeds->viewport())
                GridTeamsTopSeedsMouseDown(ui->GridTeamsTopSeeds->indexAt(punkt));
            else if (aObjekt == ui->GridTopSeeds->viewport())
                GridTopSeedsMouseDown(ui->GridTopSeeds->indexAt(punkt));
        }
    } else if (aEreignis->type() == QEvent::KeyPress && aObjekt == ui->GridTopSeeds) {
        const auto* taste = static_cast<QKeyEvent*>(aEreignis);
        // A key the top seeds have used is swallowed, so the table does not handle it a second
        // time. Mouse presses fall through to the base call and still select the cell.
        if (GridTopSeedsKeyDown(taste->key(), taste->modifiers()))
            return true;
    }
    return QWidget::eventFilter(aObjekt, aEreignis);
}

// ---- Team popup --------------------------------------------------------------------------------

bool TFrmDisziplin::PopupMenuTeamPopup(const QPoint& aPunkt)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("PopupMenuTeamPopup"));
    // The hit cell is resolved before anything is changed: with no team there, the items and
    // FAktTeam stay as they were.
    TTeam* team = TeamInZeile(FZeilenTeams, ui->GridTeams->indexAt(aPunkt));
    if (!FDisziplin || !team)
        return false;
    // Set before the Monster-DYP test, so AktTeam names the clicked team even when no menu opens.
    FAktTeam = team;
    if (FDisziplin->MonsterDYP()) {
        // The drawn teams of a Monster-DYP change every round: neither departure, marking nor
        // a replacement applies to them.
        for (QAction* eintrag : {FMenuItemTeamAbgereist, FMenuItemTeamMarkieren, FN1, FMenuItemSpieler1Ersetzen,
                                 FMenuItemSpieler2Ersetzen})
            eintrag->setVisible(false);
        if (TNxLogger* logger = getDefaultLogger(); logger && logger->isTrace())
            logger->trace(kModulTfrmdisziplinAktionen, QStringLiteral("Funktion PopupMenuTeamPopup wird abgebrochen."), NXLCAT_NONE);
        return false;
    }
    // Where departure is locked the item is both hidden and disabled; the tick below is still set
    // from the team.
    const bool abreise = !frameaktionen::AbreiseGesperrt(*FDisziplin);
    FMenuItemTeamAbgereist->setVisible(abreise);
    FMenuItemTeamAbgereist->setEnabled(abreise);
    FMenuItemTeamMarkieren->setVisible(true);
    FMenuItemTeamAbgereist->setChecked(team->Abgereist());
    FMenuItemTeamMarkieren->setChecked(team->Markiert());
    const TSpieler* spieler1 = team->Spieler1();
    const TSpieler* spieler2 = team->Spieler2();
    // The items follow the occupied slots: a team with one player shows only the first replacement
    // item, a team with no player neither item nor separator.
    FN1->setVisible(spieler1 != nullptr);
    FMenuItemSpieler1Ersetzen->setVisible(spieler1 != nullptr);
    // The second item needs both players, so it cannot appear alone.
    FMenuItemSpieler2Ersetzen->setVisible(spieler1 && spieler2);
    const auto titel = [this](const TSpieler* aSpieler) {
        return Text("IDS_16") + QLatin1Char(' ') + TSpieler::GetName(aSpieler, true, false, false, false, false);
    };
    // The captions are rebuilt at each opening because they carry the name of the player who would
    // be replaced.
    if (spieler1)
        FMenuItemSpieler1Ersetzen->setText(titel(spieler1));
    if (spieler2)
        FMenuItemSpieler2Ersetzen->setText(titel(spieler2));
    if (!Datenbesitzer()) {
        // A client marks for itself; everything else is the data owner's.
        for (QAction* eintrag : {FMenuItemTeamAbgereist, FN1, FMenuItemSpieler1Ersetzen, FMenuItemSpieler2Ersetzen})
            eintrag->setVisible(false);
    }
    return true;
}

void TFrmDisziplin::MenuItemTeamMarkierenClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("MenuItemTeamMarkierenClick"));
    // FAktTeam comes from the last successful preparation of the popup; before the first one there
    // is no target.
    if (!FAktTeam)
        return;
    // The new state is the opposite of the team's own, not the tick of the action. The controller
    // takes the current match along; without a controller the mark is set on the team alone. There
    // is no owner check, as a client may mark too.
    if (TTurnierController* controller = GTurnierController())
        controller->TeamMarkieren(FAktTeam, FAktTeam->AktSpiel(), !FAktTeam->Markiert());
    else
        FAktTeam->SetMarkiert(!FAktTeam->Markiert());
}

void TFrmDisziplin::MenuItemTeamAbgereistClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("MenuItemTeamAbgereistClick"));
    TTurnierController* controller = GTurnierController();
    // Unlike marking, departure has no fallback without the controller and is refused on a client,
    // even if the slot is called without the popup.
    if (!FAktTeam || !controller || !Datenbesitzer())
        return;
    controller->TeamAbgereist(FAktTeam, FAktTeam->AktSpiel(), !FAktTeam->Abgereist());
    FTeams->Aktualisieren();
}

void TFrmDisziplin::MenuItemSpieler1ErsetzenClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("MenuItemSpieler1ErsetzenClick"));
    SpielerErsetzen(1);
}

void TFrmDisziplin::MenuItemSpieler2ErsetzenClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("MenuItemSpieler2ErsetzenClick"));
    SpielerErsetzen(2);
}

// Shared by both replacement items; aSlot 1 means the first player, any other value the second.
void TFrmDisziplin::SpielerErsetzen(int aSlot)
{
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    // All conditions are tested before the dialog opens, so the user is not asked for a player who
    // could not be entered.
    if (!FAktTeam || !turnier || !Datenbesitzer() || !FTeamsDialoge.Spielertausch)
        return;
    TSpieler* alt = aSlot == 1 ? FAktTeam->Spieler1() : FAktTeam->Spieler2();
    if (!alt)
        return;
    // The dialog gets the present player and the team's discipline; nullptr means that nobody was
    // chosen.
    TSpieler* neu = FTeamsDialoge.Spielertausch(alt, FAktTeam->DisziplinID());
    // The posting and the redraw depend on the exchange having succeeded, since the choice alone
    // does not change the team.
    if (neu && frameaktionen::SpielerErsetzen(*turnier, *FAktTeam, aSlot, neu)) {
        // The central database learns the team's new player; the journal and the clients do not.
        if (IWorkerBus* bus = WorkerBus(); bus && daten->MitDatenbank())
            bus->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(FAktTeam, AKTION_TEAM_AKTUALISIEREN)));
        UpdateTeams();
    }
    // Reached after the dialog whether or not a replacement took place; only a missing
    // prerequisite or an empty slot returns earlier.
    SpeichereTurnier();
}

// ---- Team grid ---------------------------------------------------------------------------------

void TFrmDisziplin::GridTeamsMouseDown(const QModelIndex& aIndex)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("GridTeamsMouseDown"));
    TTeam* team = TeamInZeile(FZeilenTeams, aIndex);
    if (!FDisziplin || !Datenbesitzer() || !team)
        return;
    // Column 2 has two meanings: depending on the state of the discipline a click toggles
    // registration or departure, or does nothing. Column 3 toggles the payment, and other columns
    // leave without a redraw.
    if (aIndex.column() == 2) {
        switch (frameaktionen::TeamKlickSpalte2(*FDisziplin)) {
        case frameaktionen::TTeamKlick::Anmeldung:
            PosteStatuszeile(frameaktionen::AnmeldungUmschalten(*team));
            break;
        case frameaktionen::TTeamKlick::Abreise:
            PosteStatuszeile(frameaktionen::AbreiseUmschalten(*team));
            break;
        case frameaktionen::TTeamKlick::Nichts:
            return;
        }
    } else if (aIndex.column() == 3) {
        team->SetBezahlt(!team->Bezahlt());
        // The payment is recorded in the tournament file only: written at once.
        SpeichereTurnier();
    } else {
        return;
    }
    FTeams->Aktualisieren();
}

// ---- Top seeds ---------------------------------------------------------------------------------

void TFrmDisziplin::UpdateTopSeeds()
{
    // Works on its own list of the seeds, ordered by seed number so that row 0 holds the lowest.
    // The stable sort keeps teams with equal numbers in their former order.
    std::vector<TTeam*> topSeeds = FDisziplin->TopSeedTeams();
    std::stable_sort(topSeeds.begin(), topSeeds.end(),
                     [](const TTeam* a, const TTeam* b) { return a->TopSeed() < b->TopSeed(); });
    // The vector is exchanged before the row count is set, so a row the grid then asks for already
    // has its team.
    FZeilenTopSeeds = std::move(topSeeds);
    FTopSeeds->SetZeilen(static_cast<int>(FZeilenTopSeeds.size()));
}

void TFrmDisziplin::GridTeamsTopSeedsMouseDown(const QModelIndex& aIndex)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("GridTeamsTopSeedsMouseDown"));
    // Seeds can be added or removed only until the discipline starts, and only by the data owner.
    if (!FDisziplin || !Datenbesitzer() || FDisziplin->Gestartet() || !aIndex.isValid())
        return;
    TTeam* team = TeamInZeile(FZeilenTeamsTopSeeds, aIndex);
    if (team && aIndex.column() == 2) {
        // The same click adds or removes: the team's present state decides. Both ways change the
        // seed list, so the right-hand rows are built anew and the page is marked for saving.
        if (team->IsTopSeed())
            FDisziplin->RemoveTopSeed(team);
        else
            FDisziplin->AddTopSeed(team);
        FTopSeedsChanged = true;
        UpdateTopSeeds();
    }
    FTeamsTopSeeds->Aktualisieren();
}

void TFrmDisziplin::GridTopSeedsMouseDown(const QModelIndex& aIndex)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("GridTopSeedsMouseDown"));
    TTeam* team = TeamInZeile(FZeilenTopSeeds, aIndex);
    if (!FDisziplin || !Datenbesitzer() || FDisziplin->Gestartet() || !team || aIndex.column() != 2)
        return;
    FDisziplin->RemoveTopSeed(team);
    UpdateTopSeeds();
    FTopSeedsChanged = true;
    // The removed team also appears in the list of all teams, whose tick must go out as well.
    FTeamsTopSeeds->Aktualisieren();
}

bool TFrmDisziplin::GridTopSeedsKeyDown(int aTaste, Qt::KeyboardModifiers aModifier)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("GridTopSeedsKeyDown"));
    // Looser than the mouse handlers: once the discipline has started, seeds can still be moved
    // until the preliminaries are finished. With ProfiKO set, moving is refused altogether.
    if (!FDisziplin || !Datenbesitzer() || (FDisziplin->Gestartet() && FDisziplin->VorrundeBeendet())
        || FDisziplin->ProfiKO())
        return false;
    const QModelIndex aktuell = ui->GridTopSeeds->currentIndex();
    // The seed to move is the one in the current cell, looked up before the rows are rebuilt.
    TTeam* team = TeamInZeile(FZeilenTopSeeds, aktuell);
    // Only the keypad's plus and minus move a seed.
    if (!team || !(aModifier & Qt::KeypadModifier) || (aTaste != Qt::Key_Plus && aTaste != Qt::Key_Minus))
        return false;
    const bool hoch = aTaste == Qt::Key_Plus;
    // Zero stands for no possible move. The key still counts as handled then, so true is returned
    // without marking a change.
    const int ziel = frameaktionen::TopSeedZiel(team->TopSeed(), static_cast<int>(FDisziplin->TopSeedTeams().size()), hoch);
    if (ziel == 0)
        return true;
    FDisziplin->MoveTopSeed(team, ziel);
    UpdateTopSeeds();
    // The selection follows the moved team, so that repeated presses carry it on. Plus raises it:
    // from row 2 it goes to row 1, while minus takes it to row 3. This must come after
    // UpdateTopSeeds, which rebuilds the rows.
    ui->GridTopSeeds->setCurrentIndex(FTopSeeds->index(aktuell.row() + (hoch ? -1 : 1), aktuell.column()));
    FTeamsTopSeeds->Aktualisieren();
    FTopSeedsChanged = true;
    return true;
}

void TFrmDisziplin::TabSheetTopSeedsEnter()
{
    // Each visit starts without pending changes, so leaving the page writes the file only for what
    // was changed during that visit.
    FTopSeedsChanged = false;
}

void TFrmDisziplin::TabSheetTopSeedsExit()
{
    // Any number of clicks and moves on the page costs one save.
    if (FTopSeedsChanged)
        SpeichereTurnier();
    FTopSeedsChanged = false;
}

// ---- Late registration -------------------------------------------------------------------------

void TFrmDisziplin::BtnTeamNachmeldenClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("BtnTeamNachmeldenClick"));
    TDaten* daten = Daten();
    // On a client, or without a registration dialog, the button does nothing.
    if (!FDisziplin || !daten || !Datenbesitzer() || !FTeamsDialoge.Nachmeldung)
        return;
    std::unique_ptr<TTeam> neu = FTeamsDialoge.Nachmeldung(FDisziplin->ID());
    if (!neu)
        return;

    // A Monster-DYP takes the newcomer into the team list and the standings at once, without
    // adding him to a round; the draw uses him later. Other disciplines go on below with the
    // current round.
    if (FDisziplin->ID() == TDisziplin::SlotDY && FDisziplin->MonsterDYP()) {
        // The newcomer is given as many byes as the player who had the fewest, plus one, so that
        // the draw does not hand him the next ones at once.
        if (TSpieler* spieler = neu->Spieler1())
            spieler->SetMDYPFreilose(frameaktionen::MDYPFreiloseNachmeldung(FDisziplin->Teams()));
        neu->SetMDYPFreilosSperre(true);
        // Ownership passes to the discipline here; from now on only the returned pointer may be
        // used, as neu is empty.
        TTeam* team = FDisziplin->AddTeam(std::move(neu));
        if (TNxLogger* logger = getDefaultLogger(); logger && logger->isDebug()) {
            logger->debug(kModulTfrmdisziplinAktionen,
                          QStringLiteral("Team ") + team->GetTeamBezeichnung(true, true, false, false, false, false)
                              + QStringLiteral(" mit TeamID %1 zur Teamliste hinzugefügt.").arg(team->TeamID()),
                          NXLCAT_NONE);
            logger->debug(kModulTfrmdisziplinAktionen, QStringLiteral("Anzahl Teams in der Teamliste: %1").arg(FDisziplin->Teams().size()),
                          NXLCAT_NONE);
        }
        // The team must be in the placings before they are computed, or the new standings would
        // lack it. Monitors and grids are refreshed only afterwards, so they show the new order.
        FDisziplin->Platzierungen().push_back(team);
        FDisziplin->ErstellePlatzierungen();
        for (IMonitorTabellenPort* monitor : FDisziplin->Monitore()) {
            if (monitor)
                monitor->UpdateTabelle();
        }
        if (IHauptfensterPort* fenster = daten->Hauptfenster())
            fenster->EdtSchriftgroesseTabellenChange();
        UpdateTabelle();
        UpdateTeams();
        PosteStatuszeile(team->GetStatusStr(STATUS_TEAM_ANGEMELDET));
        SpeichereTurnier();
        return;
    }

    // Outside a Monster-DYP a late team is accepted only into a first round that takes it. It has
    // to belong to the discipline before the round can refer to it, so it is added first and taken
    // out again on refusal.
    TVorrunde* runde = FDisziplin->AktRunde();
    TTeam* team = FDisziplin->AddTeam(std::move(neu));
    if (runde && runde->ErsteRunde() && runde->AddTeamErsteRunde(team))
        return;
    // Refused: the team never plays; it leaves the discipline and its players again.
    LogFehler(QStringLiteral("Nachmeldung von Team %1 abgelehnt.").arg(team->TeamID()));
    // The players' references are removed while the team is still in the discipline; afterwards
    // team must not be used. A single player leaves the second slot null.
    for (TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
        if (spieler)
            spieler->RemoveTeam(team->DisziplinID(), team);
    }
    (void)FDisziplin->TakeTeam(team);
    // The user is told and the button hidden only when a first round turned the team down. In the
    // other cases the refusal stands in the log alone.
    if (runde && runde->ErsteRunde()) {
        Melde(Text("NachmeldenNichtMoeglich"));
        ui->BtnTeamNachmelden->hide();
    }
}

// ---- Team list ---------------------------------------------------------------------------------

void TFrmDisziplin::BtnTeamlisteExportierenClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("BtnTeamlisteExportierenClick"));
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    // There is no owner check, since the export changes nothing in the tournament and a client may
    // write its list too.
    if (!FDisziplin || !turnier || !FDateiwahl)
        return;
    const QString gewaehlt = FDateiwahl(frameaktionen::TeamlisteDateiname(*FDisziplin, *turnier));
    if (gewaehlt.isEmpty())
        return;
    // The rows as the grid shows them now: the search applies.
    const auto geschrieben = SchreibeCSVDatei(frameaktionen::MitCSVEndung(gewaehlt),
                                              frameaktionen::TeamlisteZeilen(FZeilenTeams, !FDisziplin->Einzel()));
    if (!geschrieben)
        LogFehler(geschrieben.error());
}

// ---- Result files and upload -------------------------------------------------------------------

void TFrmDisziplin::BtnErgebnisseErstellenClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("BtnErgebnisseErstellenClick"));
    // Result files are written only once the preliminaries are finished; a failed preliminary file
    // does not hold up those of the brackets.
    if (!FDisziplin || !Datenbesitzer() || !FDisziplin->VorrundeBeendet())
        return;
    if (const auto gespeichert = FDisziplin->SaveVorrundeAsXML(); !gespeichert)
        LogFehler(gespeichert.error());
    SpeichereKORunden(*FDisziplin);
}

void TFrmDisziplin::BtnErgebnisUploadClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("BtnErgebnisUploadClick"));
    if (!FDisziplin || !Datenbesitzer())
        return;
    // The bracket files are brought up to date before the upload is posted. While the
    // preliminaries are still running this step is left out, but the upload is posted all the
    // same.
    if (FDisziplin->VorrundeBeendet())
        SpeichereKORunden(*FDisziplin);
    PosteDisziplinUpload(*FDisziplin);
}

void TFrmDisziplin::TabSheetEinstellungenShow()
{
    const TDaten* daten = Daten();
    // Evaluated anew whenever the page is shown, so a changed upload setting takes effect at the
    // next visit.
    ui->BtnErgebnisUpload->setEnabled(daten && daten->UploadAktiv() && Datenbesitzer());
}

// ---- Statistics --------------------------------------------------------------------------------

void TFrmDisziplin::BtnAktualisierenClick()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplinAktionen, QStringLiteral("BtnAktualisierenClick"));
    const TEinstellungen* e = Daten() ? &Daten()->Einstellungen() : nullptr;
    if (!e || !e->Statistiken())
        Melde(Text("StatistikenDeaktiviert"));
    // Qt does not support exceptions that leave a slot and run through its event loop, so a failed
    // calculation ends here in the log.
    try {
        (void)BerechneStatistik(ui->UpDownRundenanzahl->value());
    } catch (const std::exception& fehler) {
        getDefaultLogger()->error(kModulTfrmdisziplinAktionen, QString::fromUtf8(fehler.what()), NXLCAT_CALCULATING, &fehler);
    }
}

// ---- Warning times -----------------------------------------------------------------------------

QCheckBox* TFrmDisziplin::WarnzeitBox(int aRundenart, int aStufe) const
{
    // Found by object name, so renaming a control in the form cuts its connection without a
    // compile error; the callers then get nullptr and skip it.
    return findChild<QCheckBox*>(QStringLiteral("CheckBox") + WarnzeitName(aRundenart, aStufe));
}

QSpinBox* TFrmDisziplin::WarnzeitUpDown(int aRundenart, int aStufe) const
{
    return findChild<QSpinBox*>(QStringLiteral("UpDownWarnzeit") + WarnzeitName(aRundenart, aStufe));
}

void TFrmDisziplin::WarnzeitFreigabe(int aRundenart)
{
    auto* box1 = WarnzeitBox(aRundenart, 1);
    auto* box2 = WarnzeitBox(aRundenart, 2);
    auto* upDown1 = WarnzeitUpDown(aRundenart, 1);
    auto* upDown2 = WarnzeitUpDown(aRundenart, 2);
    // Works only on a complete set of four controls; a round kind lacking one is left as it is.
    if (!box1 || !box2 || !upDown1 || !upDown2)
        return;
    // Level 2 depends on level 1. With box 1 cleared and box 2 ticked, box 2 is disabled but keeps
    // its tick, and both times are locked; ticking box 1 again brings level 2 back as it was.
    upDown1->setEnabled(box1->isChecked());
    box2->setEnabled(box1->isChecked());
    // Reads the enabled state of box 2, so it must follow the line that sets it.
    upDown2->setEnabled(box2->isEnabled() && box2->isChecked());
}

void TFrmDisziplin::WarnzeitCheckBoxClick(int aRundenart, int aStufe)
{
    // The tick is stored first, then the dependent controls are enabled or locked. Only the
    // clicked level is written: clearing level 1 leaves the stored tick of level 2 alone.
    WarnzeitEditChange(aRundenart, aStufe);
    WarnzeitFreigabe(aRundenart);
}

void TFrmDisziplin::WarnzeitEditChange(int aRundenart, int aStufe)
{
    TDaten* daten = Daten();
    // The range check comes before the controls are looked up, because the name is built by
    // indexing with the round kind.
    if (!daten || !FDisziplin || aRundenart < 0 || aRundenart > 3)
        return;
    auto* box = WarnzeitBox(aRundenart, aStufe);
    auto* upDown = WarnzeitUpDown(aRundenart, aStufe);
    if (!box || !upDown)
        return;
    const int id = FDisziplin->ID();
    const int gespeichert = aStufe == 1 ? daten->GetWarnZeit1(id, aRundenart) : daten->GetWarnZeit2(id, aRundenart);
    // The text is used without the spin box's prefix and suffix; the stored time goes along with
    // it into the evaluation.
    const int wert = frameaktionen::Warnzeitwert(upDown->cleanText(), gespeichert);
    // Time and tick are written together, so a change of either one passes on the current state of
    // the other as well.
    if (aStufe == 1)
        daten->SetWarnZeit1(id, aRundenart, wert, box->isChecked());
    else
        daten->SetWarnZeit2(id, aRundenart, wert, box->isChecked());
}

// ---- Search ------------------------------------------------------------------------------------

void TFrmDisziplin::EditSuchenChange()
{
    UpdateTeams();
}

void TFrmDisziplin::EditSuchenTopSeedsChange()
{
    // The edit can change before Init has bound a discipline; there are no teams to search then.
    if (!FDisziplin)
        return;
    // The hits replace the row vector before the grid learns its new length, so clicks in the
    // filtered list meet the team shown there.
    FZeilenTeamsTopSeeds = frameaktionen::SucheTeams(FDisziplin->Teams(), ui->EditSuchenTopSeeds->text(),
                                                     [this](const TTeam& aTeam) { return TeamSuchname(aTeam); });
    FTeamsTopSeeds->SetZeilen(static_cast<int>(FZeilenTeamsTopSeeds.size()));
}
