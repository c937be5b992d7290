// The registration dialog's work on registered and pre-registered teams: removal, the team
// context menu with the player exchange and the name display, the in-place flags, the
// pre-registration list, the registrations on the information screens and the import of
// registration lists.

#include "ui/registration/tteamsdlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMoveEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <array>
#include <optional>

#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "engines/tdisziplin.h"
#include "model/meldungsdatei.h"
#include "model/spielerlisten.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tvoranmeldungsabgleich.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/registration/anmeldemodelle.h"
#include "ui/registration/tmeldungendlg.h"
#include "ui/registration/tspielerbearbeitendlg.h"
#include "ui_tteamsdlg.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"
#include "ui/main/basis/dateidialog.h"
#include "ui/main/basis/meldungsbox.h"
#include "ui/main/basis/widgethilfen.h"

using namespace anmeldung;

namespace {

const QString kModulTteamsdlgMeldungen = QStringLiteral("TTeamsDlg");

// Asked anew at each use rather than kept, because the data and its tournament may be exchanged or
// gone. The result is null without data, so callers check it before they touch the model.
TTurnier* TurnierTteamsdlgMeldungen()
{
    return Daten() ? Daten()->Turnier() : nullptr;
}

// Writes only when a default logger exists and has tracing switched on; without a logger the text
// is dropped.
void Trace(const QString& aText)
{
    if (TNxLogger* log = getDefaultLogger(); log && log->isTrace())
        log->trace(kModulTteamsdlgMeldungen, aText, NXLCAT_NONE);
}

// A missing player yields "N.N.", so the menu texts can name the empty place of a pair without a
// null check of their own.
QString VollerName(const TSpieler* aSpieler)
{
    return aSpieler ? aSpieler->Vorname() + QLatin1Char(' ') + aSpieler->Nachname() : QStringLiteral("N.N.");
}

// A waiting list's tab names its kind and how many wait ("Einzel (3)"); gives the tab's index.
int WartelistenReiter(Ui::TTeamsDlg& aUi, bool aEinzel, int aAnzahl)
{
    // The tab is looked up by its page, not by a fixed number, so the order of the two tabs in the
    // form may change.
    const int index = aUi.PageControlWarteliste->indexOf(aEinzel ? aUi.TabSheetWartelisteEinzel : aUi.TabSheetWartelisteDoppel);
    aUi.PageControlWarteliste->setTabText(index, (aEinzel ? QStringLiteral("Einzel (%1)") : QStringLiteral("Doppel (%1)")).arg(aAnzahl));
    return index;
}

} // namespace

// ---- Shared steps ----------------------------------------------------------------------------

QString TTeamsDlg::Boxtitel() const
{
    // The boxes keep the dialog's own title: a wait's countdown in it would stand still there.
    return FTitelOhneWarten.isEmpty() ? windowTitle() : FTitelOhneWarten;
}

// FRueckfrage, when set, answers in place of the box. Only Yes counts as consent; a box that ends
// with another result means no. Callers that wait here must expect state to change before the
// answer comes, as SchliessenWartenTakt and MenuItemOnlineAbgleichenClick do.
bool TTeamsDlg::Rueckfrage(const QString& aText)
{
    if (FRueckfrage)
        return FRueckfrage(aText);
    return ZeigeMeldungsbox(this, QMessageBox::Question, Boxtitel(), aText, QMessageBox::Yes | QMessageBox::No, FTexte->Sprache())
           == QMessageBox::Yes;
}

// FMeldung, when set, takes the text instead of the box. The box's result is dropped, since Ok is
// its only button.
void TTeamsDlg::Melde(const QString& aText)
{
    if (FMeldung)
        FMeldung(aText);
    else
        (void)ZeigeMeldungsbox(this, QMessageBox::Information, Boxtitel(), aText, QMessageBox::Ok, FTexte->Sprache());
}

// Null is accepted and ignored, so callers can pass both players of a team even if it has one. The
// connected callback replaces the direct change of the tournament's list; the two never run
// together.
void TTeamsDlg::InTeilnehmerliste(TSpieler* aSpieler)
{
    TTurnier* turnier = TurnierTteamsdlgMeldungen();
    if (!aSpieler || !turnier)
        return;
    if (FAnbindung.SpielerZurTeilnehmerliste)
        FAnbindung.SpielerZurTeilnehmerliste(aSpieler);
    else
        NimmInTeilnehmerlisteAuf(*turnier, aSpieler);
}

// Counterpart of InTeilnehmerliste with the same rules: null is ignored, and the callback takes
// precedence over the direct removal.
void TTeamsDlg::AusTeilnehmerliste(TSpieler* aSpieler)
{
    TTurnier* turnier = TurnierTteamsdlgMeldungen();
    if (!aSpieler || !turnier)
        return;
    if (FAnbindung.SpielerAusTeilnehmerliste)
        FAnbindung.SpielerAusTeilnehmerliste(aSpieler);
    else
        EntferneAusTeilnehmerliste(*turnier, aSpieler);
}

// Called after the model and the views have been changed, because it may save at once. The flag is
// set in both cases, so a change made with immediate saving switched off is still known as
// unsaved.
void TTeamsDlg::Geaendert()
{
    FTeamsChanged = true;
    if (FUi->CheckBoxSofortSpeichern->isChecked())
        Speichern();
}

// The count for the tab comes from the caller, who got it from the registration, while
// WartelistenTitel counts the rows of the models. The tab is made visible here because it may
// still be hidden before the first team waits.
void TTeamsDlg::ZeigeWarteliste(bool aEinzel, TTeam* aTeam, int aAnzahl)
{
    FUi->PnlWarteliste->show();
    (aEinzel ? FWartelisteEinzel : FWartelisteDoppel)->HaengeAn(aTeam);
    const int index = WartelistenReiter(*FUi, aEinzel, aAnzahl);
    FUi->PageControlWarteliste->setTabVisible(index, true);
    FUi->PageControlWarteliste->setCurrentIndex(index);
    (aEinzel ? FUi->GridWartelisteEinzel : FUi->GridWartelisteDoppel)->scrollToBottom();
}

// Recounts both lists from the rows shown, for changes that can touch either of them, such as a
// team that moves up after a removal.
void TTeamsDlg::WartelistenTitel()
{
    WartelistenReiter(*FUi, true, FWartelisteEinzel->rowCount());
    WartelistenReiter(*FUi, false, FWartelisteDoppel->rowCount());
}

// Shows a team that the model has already registered: in a waiting list or in the grid of its
// discipline, never in both. Callers that enter several teams or have more to do pass aSpeichern
// as false and call Geaendert once at the end, so an import of 40 teams does not save 40 times.
void TTeamsDlg::TeamEingetragen(TTeam* aTeam, bool aWarteliste, int aWartelisteAnzahl, bool aSpeichern)
{
    const int slot = aTeam->DisziplinID();
    if (aWarteliste) {
        ZeigeWarteliste(aTeam->Einzel(), aTeam, aWartelisteAnzahl);
    } else if (TTeamGridModell* modell = TeamModell(slot)) {
        modell->HaengeAn(aTeam);
        TeamGrid(slot)->scrollToBottom();
    }
    if (FAnbindung.MeldungenAktualisieren)
        FAnbindung.MeldungenAktualisieren();
    ReiterTitel(slot);
    // The grid must sit directly on its tab page: its parent widget is what the tab control is
    // told to show.
    if (QTableView* grid = TeamGrid(slot))
        FUi->PageControlTeamlisten->setCurrentWidget(grid->parentWidget());
    if (aSpeichern)
        Geaendert();
}

// Null for a null grid, for one without a model and for one with a model of another kind.
TTeamGridModell* TTeamsDlg::ModellVon(const QTableView* aGrid) const
{
    return aGrid ? qobject_cast<TTeamGridModell*>(aGrid->model()) : nullptr;
}

// ---- Team grids ------------------------------------------------------------------------------

void TTeamsDlg::RichteTeamGridEin(QTableView* aGrid)
{
    // The mark on the grid itself makes a second call harmless. Without it each signal would be
    // connected twice, and one double click would ask twice about the removal.
    if (aGrid->property("TeamGridEingerichtet").toBool())
        return;
    aGrid->setProperty("TeamGridEingerichtet", true);
    aGrid->viewport()->setProperty("TeamGridSicht", true);
    // An item view receives its mouse events on the viewport, so the filter has to be installed
    // there and not on the grid.
    aGrid->viewport()->installEventFilter(this);
    aGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(aGrid, &QTableView::customContextMenuRequested, this, [this, aGrid](const QPoint& aPunkt) {
        const QModelIndex index = aGrid->indexAt(aPunkt);
        // The menu is prepared before it is shown. popup() returns at once, so the chosen team has
        // to outlast this call in FSelectedTeam until an entry is triggered. A click beside the
        // rows passes row -1.
        PopupMenuTeamlistePopup(aGrid, index.isValid() ? index.row() : -1);
        FPopupMenuTeamliste->popup(aGrid->viewport()->mapToGlobal(aPunkt));
    });
    connect(aGrid, &QTableView::doubleClicked, this, [this, aGrid](const QModelIndex& aIndex) {
        TTeamGridModell* modell = ModellVon(aGrid);
        TTeam* team = modell ? modell->Zeile(aIndex.row()) : nullptr;
        if (!team)
            return;
        // The question names the team in the same form the grid uses: the first three parts follow
        // the display settings for first name, player number and shortened first name.
        const QString name =
            team->GetTeamBezeichnung(AnmeldeNamensteil(0), AnmeldeNamensteil(1), AnmeldeNamensteil(2), false, false, false);
        if (Rueckfrage(Text("IDS_179") + name + Text("IDS_337")))
            TeamEntfernen(team);
    });
}

// A left click on a flag column toggles that flag in place. Columns for which FlagUmschalten
// reports no change leave the views and the saved state untouched.
void TTeamsDlg::GridTeamsMouseDown(QTableView* aGrid, int aZeile, int aSpalte, Qt::MouseButton aKnopf)
{
    if (AnmeldungGesperrt())
        return;
    // The right button opens the context menu; it changes no flag.
    if (aKnopf != Qt::LeftButton)
        return;
    TTeamGridModell* modell = ModellVon(aGrid);
    TTeam* team = modell ? modell->Zeile(aZeile) : nullptr;
    // The column is checked before it is cast to an unsigned index; a click beside the columns
    // gives -1, which would become a huge number.
    if (!team || aSpalte < 0 || aSpalte >= static_cast<int>(modell->Spalten().size()))
        return;
    if (!FlagUmschalten(*team, modell->Spalten()[static_cast<std::size_t>(aSpalte)]))
        return;
    modell->Aktualisiere();
    Geaendert();
}

// ---- Context menus ---------------------------------------------------------------------------

void TTeamsDlg::BaueKontextmenues()
{
    // Entries created with an empty text get it when the menu opens, because it names the team or
    // player under the mouse. The object names are more than labels: the popup methods find the
    // entries by them and use the result without a null check, so a renamed entry must be renamed
    // there too.
    FPopupMenuTeamliste = new QMenu(this);
    FPopupMenuTeamliste->setObjectName(QStringLiteral("PopupMenuTeamliste"));
    const auto eintrag = [this](const char* aName, const QString& aText) {
        QAction* a = FPopupMenuTeamliste->addAction(aText);
        a->setObjectName(QString::fromLatin1(aName));
        return a;
    };
    connect(eintrag("MenuItemTeamEntfernen", QString()), &QAction::triggered, this, [this] {
        // The pointer is copied and the member cleared first, because the removal may end the
        // team's life and no later action may find it there.
        TTeam* team = FSelectedTeam;
        FSelectedTeam = nullptr;
        if (team)
            TeamEntfernen(team);
    });
    FPopupMenuTeamliste->addSeparator()->setObjectName(QStringLiteral("N1"));
    // The first number is the place in the team, the second the dialog's player slot.
    // MenuItemErsetzeSpieler2_1 therefore puts the player of slot 1 into the second place of the
    // team.
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 2; ++j)
            connect(eintrag(QStringLiteral("MenuItemErsetzeSpieler%1_%2").arg(k).arg(j).toLatin1().constData(), QString()),
                    &QAction::triggered, this, [this, k, j] { ErsetzeSpieler(k, j); });
    FPopupMenuTeamliste->addSeparator()->setObjectName(QStringLiteral("N2"));
    // The number is the column of the display setting, not the position in the menu: the order
    // here is 3, 1, 0, 2. The array of texts below runs parallel to this one by index, so an entry
    // moved here must be moved there as well.
    const std::array<std::pair<const char*, int>, 4> anzeige = {{{"MenuItemLizenzAnzeigen", 3},
                                                                 {"MenuItemSpielernummerAnzeigen", 1},
                                                                 {"MenuItemVornameAnzeigen", 0},
                                                                 {"MenuItemVornameAbkuerzen", 2}}};
    const std::array<const char*, 4> texte = {"Velmo-Lizenz anzeigen", "Spielernummer anzeigen", "Vorname anzeigen",
                                              "Vorname abkürzen"};
    for (std::size_t i = 0; i < anzeige.size(); ++i) {
        QAction* a = eintrag(anzeige[i].first, QString::fromUtf8(texte[i]));
        a->setCheckable(true);
        const int spalte = anzeige[i].second;
        connect(a, &QAction::triggered, this, [this, spalte] { Namensanzeige(spalte); });
    }
    QAction* bearbeiten = eintrag("MenuItemTeamBearbeiten", QStringLiteral("Team bearbeiten"));
    // Hidden until PopupMenuTeamlistePopup finds a team with Mannschaft() under the mouse; the
    // action checks the same condition again when it runs.
    bearbeiten->setVisible(false);
    connect(bearbeiten, &QAction::triggered, this, [this] {
        if (FSelectedTeam && FSelectedTeam->Mannschaft())
            MannschaftBearbeiten(FSelectedTeam);
    });

    FPopupMenuSpielerliste = new QMenu(this);
    FPopupMenuSpielerliste->setObjectName(QStringLiteral("PopupMenuSpielerliste"));
    QAction* spieler = FPopupMenuSpielerliste->addAction(QString());
    spieler->setObjectName(QStringLiteral("MenuItemSpielerBearbeiten"));
    connect(spieler, &QAction::triggered, this, [this] {
        TSpieler* s = FSelectedSpieler;
        if (!s)
            return;
        TSpielerBearbeitenDlg editor(this);
        editor.Init(s, false);
        editor.exec();
        // The choice is valid for one use of the menu only. The list is refreshed however the
        // editor was closed.
        FSelectedSpieler = nullptr;
        FSpielerModell->Aktualisiere();
    });
    FUi->GridSpieler->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FUi->GridSpieler, &QTableView::customContextMenuRequested, this, [this](const QPoint& aPunkt) {
        const QModelIndex index = FUi->GridSpieler->indexAt(aPunkt);
        PopupMenuSpielerlistePopup(index.isValid() ? index.row() : -1);
        FPopupMenuSpielerliste->popup(FUi->GridSpieler->viewport()->mapToGlobal(aPunkt));
    });

    // "Anzeigeeinstellungen" in the context menu of "Anmeldungen anzeigen".
    FMenuInfofenster = new QMenu(this);
    FMenuInfofenster->setObjectName(QStringLiteral("PopupMenuInfofenster"));
    QAction* einstellungen = FMenuInfofenster->addAction(QStringLiteral("Anzeigeeinstellungen"));
    einstellungen->setObjectName(QStringLiteral("MenuItemAnzeigeeinstellungen"));
    connect(einstellungen, &QAction::triggered, this, &TTeamsDlg::MenuItemAnzeigeeinstellungenClick);
    FUi->BtnInfofenster->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FUi->BtnInfofenster, &QPushButton::customContextMenuRequested, this,
            [this](const QPoint& aPunkt) { FMenuInfofenster->popup(FUi->BtnInfofenster->mapToGlobal(aPunkt)); });
}

// Brings every entry in line with the row under the mouse and leaves the grid and the team in
// FMenuGrid and FSelectedTeam for the actions. It must run before the menu is shown, since the
// actions themselves carry no team.
void TTeamsDlg::PopupMenuTeamlistePopup(QTableView* aGrid, int aZeile)
{
    FMenuGrid = aGrid;
    const auto item = [this](const QString& aName) { return FPopupMenuTeamliste->findChild<QAction*>(aName); };
    QAction* entfernen = item(QStringLiteral("MenuItemTeamEntfernen"));
    QAction* bearbeiten = item(QStringLiteral("MenuItemTeamBearbeiten"));
    QAction* n2 = item(QStringLiteral("N2"));
    std::array<QAction*, 4> ersetze{};
    // Counts places and slots in one loop: i = 0 to 3 gives 1_1, 1_2, 2_1 and 2_2. The loop that
    // fills the entries below uses the same arithmetic, so the array positions match.
    for (int i = 0; i < 4; ++i)
        ersetze[static_cast<std::size_t>(i)] = item(QStringLiteral("MenuItemErsetzeSpieler%1_%2").arg(i / 2 + 1).arg(i % 2 + 1));
    const std::array<std::pair<const char*, int>, 4> anzeige = {{{"MenuItemVornameAnzeigen", 0},
                                                                 {"MenuItemSpielernummerAnzeigen", 1},
                                                                 {"MenuItemVornameAbkuerzen", 2},
                                                                 {"MenuItemLizenzAnzeigen", 3}}};
    TTeamGridModell* modell = ModellVon(aGrid);
    TTeam* team = aZeile >= 0 && modell ? modell->Zeile(aZeile) : nullptr;
    // Beside the rows there is no team to act on. Of the named entries only the display switch for
    // column 3 is left alone, as it is also the one that stays for a team with Mannschaft().
    // Clearing FSelectedTeam keeps a team from an earlier popup from being acted on.
    if (aZeile < 0) {
        for (QAction* a : ersetze)
            a->setVisible(false);
        n2->setVisible(false);
        bearbeiten->setVisible(false);
        entfernen->setVisible(false);
        for (const auto& [name, spalte] : anzeige)
            if (spalte != 3)
                item(QString::fromLatin1(name))->setVisible(false);
        FSelectedTeam = nullptr;
        return;
    }
    if (aGrid && modell)
        aGrid->setCurrentIndex(modell->index(aZeile, 0));

    // Remembers whether at least one exchange is on offer; otherwise the separator N2 would stand
    // without entries before it.
    bool einErsatz = false;
    for (int i = 0; i < 4; ++i) {
        const int k = i / 2 + 1;
        const int j = i % 2 + 1;
        QAction* a = ersetze[static_cast<std::size_t>(i)];
        TSpieler* teamSpieler = team ? (k == 1 ? team->Spieler1() : team->Spieler2()) : nullptr;
        TSpieler* slotSpieler = FSpieler[static_cast<std::size_t>(j - 1)];
        // A pair without partner names its empty place "N.N.".
        const bool vorhanden = teamSpieler || (k == 2 && team && !team->Einzel());
        // An exchange needs a player in the dialog's slot and a place in the team to put him.
        // Teams with Mannschaft() are edited through their own entry instead. With only slot 1
        // filled, a complete pair thus offers 1_1 and 2_1.
        const bool zeigen = team && !team->Mannschaft() && vorhanden && slotSpieler;
        a->setVisible(zeigen);
        if (zeigen)
            a->setText(Text("ErsetzeDurch").arg(VollerName(teamSpieler), VollerName(slotSpieler)));
        einErsatz = einErsatz || zeigen;
    }
    n2->setVisible(einErsatz);

    const bool mannschaft = team && team->Mannschaft();
    bearbeiten->setVisible(mannschaft);
    if (mannschaft)
        bearbeiten->setText(Text("IDS_310") + QLatin1Char(' ') + Text("IDS_324") + team->Mannschaftsname() + QLatin1Char('"'));
    for (const auto& [name, spalte] : anzeige) {
        QAction* a = item(QString::fromLatin1(name));
        a->setVisible(!mannschaft || spalte == 3);
        const QSignalBlocker still(a);
        // The mark is read from the stored setting at each opening. Namensanzeige toggles that
        // setting, so it is the source and the entry's own checked state only its image.
        a->setChecked(AnmeldeNamensteil(spalte));
    }
    entfernen->setVisible(team != nullptr);
    if (team)
        entfernen->setText(Text("TeamEntfernenMenue").arg(AnmeldeTeamname(*team)));
    // Set on each path through this method, also to null, so the actions never see the team of an
    // earlier row.
    FSelectedTeam = team;
}

void TTeamsDlg::PopupMenuSpielerlistePopup(int aZeile)
{
    QAction* bearbeiten = FPopupMenuSpielerliste->findChild<QAction*>(QStringLiteral("MenuItemSpielerBearbeiten"));
    // Row -1, from a click beside the players, is passed on unchecked: Zeile has to answer it with
    // null, which then hides the entry.
    TSpieler* spieler = FSpielerModell->Zeile(aZeile);
    bearbeiten->setVisible(spieler != nullptr);
    if (spieler) {
        FUi->GridSpieler->setCurrentIndex(FSpielerModell->index(aZeile, 0));
        bearbeiten->setText(Text("IDS_320") + VollerName(spieler) + Text("IDS_321"));
    }
    FSelectedSpieler = spieler;
}

// Trades the player in slot aSlot for the one in place aTeamSpieler of the selected team; both
// count from 1. The replaced player takes the free slot, so the same menu can undo the exchange.
void TTeamsDlg::ErsetzeSpieler(int aTeamSpieler, int aSlot)
{
    if (AnmeldungGesperrt())
        return;
    TTurnier* turnier = TurnierTteamsdlgMeldungen();
    TSpieler* neu = FSpieler[static_cast<std::size_t>(aSlot - 1)];
    if (!FSelectedTeam || !turnier || !neu)
        return;
    TTeam* team = FSelectedTeam;
    const TTauschErgebnis ergebnis = ErsetzeTeamSpieler(*turnier, *team, aTeamSpieler, neu);
    // Only this refusal is explained to the director. Every other result except Getauscht ends
    // without a message and without a change to the dialog.
    if (ergebnis.Status == TTauschStatus::BereitsGemeldet) {
        Melde(Text("BereitsGemeldetErsetzen").arg(VollerName(neu), team->GetDisziplinBezeichnung()));
        return;
    }
    if (ergebnis.Status != TTauschStatus::Getauscht)
        return;
    InTeilnehmerliste(neu);
    QLineEdit* nummer = aSlot == 1 ? FUi->EdtSpielernr1 : FUi->EdtSpielernr2;
    if (ergebnis.Frueherer) {
        // The replaced player leaves the participants only if the exchange reports that he has no
        // discipline left; one who still plays elsewhere must stay in the list.
        if (ergebnis.FruehererOhneDisziplin)
            AusTeilnehmerliste(ergebnis.Frueherer);
        // The slot logic shows him and rebuilds the buttons.
        nummer->setText(ergebnis.Frueherer->Spielernummer());
    } else {
        // Nobody comes back ("N.N." was replaced): the slot is empty, and so is its number edit,
        // which would otherwise name a player who now plays in the team.
        {
            const QSignalBlocker still(nummer);
            nummer->clear();
        }
        // With its signals blocked the edit starts no slot logic, so the slot is emptied and the
        // buttons are checked by hand.
        LeereSlot(aSlot);
        CheckTeam();
    }
    // FMenuGrid is the grid the menu was opened on. Only the contents of a row have changed, so a
    // refresh is enough and no row is added or removed.
    if (TTeamGridModell* modell = ModellVon(FMenuGrid))
        modell->Aktualisiere();
    if (FAnbindung.MeldungenAktualisieren)
        FAnbindung.MeldungenAktualisieren();
    FSpielerModell->Aktualisiere();
    // Without the flag the creator would not save an exchange that was not saved at once.
    Geaendert();
}

// ---- Removal ---------------------------------------------------------------------------------

void TTeamsDlg::TeamEntfernen(TTeam* aTeam)
{
    // Repeated here although some callers come from a menu or a question: the lock may have set in
    // while either was open.
    if (AnmeldungGesperrt())
        return;
    TTurnier* turnier = TurnierTteamsdlgMeldungen();
    if (!turnier || !aTeam)
        return;
    // Read now, because the team may no longer exist once the model has removed it, and the tab
    // title is renewed afterwards.
    const int slot = aTeam->DisziplinID();
    // The views let go of the team before it goes.
    for (const auto& [s, grid] : FGrids)
        static_cast<TTeamGridModell*>(grid->model())->Entferne(aTeam);
    // Each view is asked to drop the team, without first working out which one shows it.
    FWartelisteEinzel->Entferne(aTeam);
    FWartelisteDoppel->Entferne(aTeam);
    if (FSelectedTeam == aTeam)
        FSelectedTeam = nullptr;
    // The model function decides which players leave the participants. It reports them through the
    // callback, so that AusTeilnehmerliste can pass them on to the connected window.
    const TEntfernErgebnis ergebnis =
        anmeldung::TeamEntfernen(*turnier, aTeam, FVoranmeldung, FDisziplinen, [this](TSpieler* s) { AusTeilnehmerliste(s); });
    if (ergebnis.Entfernt) {
        ReiterTitel(slot);
        // Either slot may hold a player of the removed team, whose status has just changed, so
        // both texts are renewed before CheckTeam looks at the buttons.
        StatusText(1);
        StatusText(2);
        CheckTeam();
        if (FAnbindung.MeldungenAktualisieren)
            FAnbindung.MeldungenAktualisieren();
        FSpielerModell->Aktualisiere();
        FVoranmeldungModell->Aktualisiere();
        Geaendert();
    }
    if (FVoranmeldung) {
        // A team of the waiting list may have moved up into the field.
        SuchenChange();
        // A team that moves up changes the counts of a grid and of a waiting list, so the titles
        // of all of them are rebuilt, not just that of the removed team's discipline.
        for (const auto& [s, grid] : FGrids)
            ReiterTitel(s);
        WartelistenTitel();
    }
}

// ---- Pre-registrations -----------------------------------------------------------------------

void TTeamsDlg::BtnVoranmeldungenLadenClick()
{
    // The file comes from FVoranmeldungsdateiWahl when that is set, otherwise from the file
    // dialog, which starts in the folder for pre-registrations. An empty name means cancelled and
    // loads nothing.
    QString datei;
    if (FVoranmeldungsdateiWahl) {
        datei = FVoranmeldungsdateiWahl();
    } else {
        datei = DateiOeffnen(this, DateidialogText("VoranmeldungenLaden"),
                                             Daten() ? Daten()->VoranmeldungenVerz() : QString());
    }
    if (!datei.isEmpty())
        LadeVoranmeldungen(datei);
}

// Replaces the whole pre-registration list with the contents of a file. If the file is missing,
// cannot be opened or cannot be parsed, the present list stays as it is; the last two cases are
// logged as warnings, with no box.
void TTeamsDlg::LadeVoranmeldungen(const QString& aDatei)
{
    TTurnier* turnier = TurnierTteamsdlgMeldungen();
    QFile datei(aDatei);
    if (!turnier || !datei.exists())
        return;
    if (!datei.open(QIODevice::ReadOnly)) {
        if (TNxLogger* log = getDefaultLogger())
            log->warn(kModulTteamsdlgMeldungen, QStringLiteral("Voranmeldungen nicht lesbar: ") + aDatei, NXLCAT_NONE);
        return;
    }
    auto teams = LiesVoranmeldungsteams(datei.readAll(), *turnier, FDisziplinen);
    if (!teams) {
        if (TNxLogger* log = getDefaultLogger())
            log->warn(kModulTteamsdlgMeldungen, QStringLiteral("Voranmeldungen übersprungen: ") + teams.error(), NXLCAT_NONE);
        return;
    }
    // The assignment destroys the teams of the former list, while the model still holds plain
    // pointers to them. The filter must therefore run directly afterwards and give the model the
    // new pointers.
    FVoranmeldungen = std::move(*teams);
    FilterVoranmeldungen();
    // An empty list leaves the panels as they are, so the loading panel stays in reach for another
    // file. The filter has already emptied the grid by then.
    if (FVoranmeldungen.empty())
        return;
    FUi->PnlVoranmeldungenLaden->hide();
    FUi->PnlVoranmeldungen->show();
    // The newly shown panel is laid out at once; otherwise the sizes read in PnlTeamlistenResize
    // would still be those from before.
    FUi->PnlTeamlisten->layout()->activate();
    PnlTeamlistenResize();
}

void TTeamsDlg::resizeEvent(QResizeEvent* aEreignis)
{
    QDialog::resizeEvent(aEreignis);
    // The layouts have placed the children by now.
    PnlTeamlistenResize();
}

void TTeamsDlg::showEvent(QShowEvent* aEreignis)
{
    QDialog::showEvent(aEreignis);
    // Only the first showing fits the dialog to the screen. Its size at that moment is kept as the
    // wished size, so that a later fitting starts from it and not from a size already cut down.
    if (!FEingepasst) {
        FEingepasst = true;
        FGewuenschteGroesse = size();
        PasseInBildschirm();
    }
}

void TTeamsDlg::moveEvent(QMoveEvent* aEreignis)
{
    // A move is an occasion on which the real window frame may have become known;
    // RahmenBekanntGeworden decides whether that calls for another fitting.
    QDialog::moveEvent(aEreignis);
    RahmenBekanntGeworden();
}

void TTeamsDlg::RahmenBekanntGeworden()
{
    // Only a frame that differs from the one the last fitting used: a director who moves the
    // dialog partly off the screen keeps it there.
    if (!FEingepasst || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const std::optional<QMargins> rahmen = FRahmenAbfrage ? FRahmenAbfrage() : BekannterRahmen(*this);
    // An empty FGepassterRahmen, left by a fitting with an estimated frame, differs from every
    // known frame, so the first real one leads to a new fitting. PasseInBildschirm stores the
    // frame before it moves the window, so the move events it causes find the two equal and end
    // here.
    if (rahmen && rahmen != FGepassterRahmen)
        PasseInBildschirm();
}

void TTeamsDlg::PasseInBildschirm()
{
    // An X11 window manager frames the window only after it is shown: until then the fitting
    // keeps room for a frame, and fits again to the real one (RahmenBekanntGeworden).
    FGepassterRahmen = FRahmenAbfrage ? FRahmenAbfrage() : BekannterRahmen(*this);
    const QMargins rahmen = FGepassterRahmen.value_or(GeschaetzterRahmen(*this));
    // The rectangle describes the inside of the window: a frame at (100, 50) with margins of 4 on
    // the left and 30 on top gives an inside that starts at (104, 80).
    InBildschirmEinpassen(*this, QRect(frameGeometry().topLeft() + QPoint(rahmen.left(), rahmen.top()), FGewuenschteGroesse),
                          FGepassterRahmen);
}

// Arranges three controls in as few rows as the panel's width allows, without changing their
// order. With 300 pixels, a spacing of 6 and widths of 150, 120 and 80, the first two need 276 and
// share row 0; the third would need 362 and starts row 1.
void TTeamsDlg::OrdneInfofensterAn()
{
    auto* spalte = qobject_cast<QVBoxLayout*>(FUi->PnlInfofenster->layout());
    if (!spalte)
        return;
    const std::array<QWidget*, 3> teile = {FUi->BtnInfofenster, FUi->CheckBoxZweiterMonitor, FUi->PnlSchriftgroesseMeldungen};
    // A negative spacing means that the layout has no fixed value of its own. The style's
    // horizontal one is then used, because the sum below runs along a row.
    int abstand = spalte->spacing();
    if (abstand < 0)
        abstand = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const QMargins rand = spalte->contentsMargins();
    const int breite = FUi->PnlInfofenster->width() - rand.left() - rand.right();
    // The button, the screen box and the font size, each on the row before as long as it fits.
    std::vector<int> zeilen;
    int belegt = 0;
    int breitestes = 0;
    for (QWidget* teil : teile) {
        // The size hint is used and not the present width, which depends on the arrangement that
        // is only now being worked out.
        const int b = teil->sizeHint().width();
        breitestes = std::max(breitestes, b);
        if (zeilen.empty()) {
            zeilen.push_back(0);
            belegt = b;
        } else if (belegt + abstand + b > breite) {
            zeilen.push_back(zeilen.back() + 1);
            belegt = b;
        } else {
            zeilen.push_back(zeilen.back());
            belegt += abstand + b;
        }
    }
    // The panel may shrink until each control has a row to itself, but not below the widest one.
    // This is set before the early return, so it also follows a hint that changed without changing
    // the rows.
    FUi->PnlInfofenster->setMinimumWidth(breitestes + rand.left() + rand.right());
    // Most size changes leave the rows as they were; the layouts are then not touched, which also
    // keeps a resize from starting the next rebuild.
    if (zeilen == FInfofensterZeilen)
        return;
    FInfofensterZeilen = zeilen;
    // takeAt hands over ownership, so each item is deleted here, those inside a row before the
    // row. Deleting a layout item does not delete its widget: the three controls live on and are
    // put into new rows below.
    while (QLayoutItem* zeile = spalte->takeAt(0)) {
        if (QLayout* reihe = zeile->layout())
            while (QLayoutItem* eintrag = reihe->takeAt(0))
                delete eintrag;
        delete zeile;
    }
    QHBoxLayout* reihe = nullptr;
    for (std::size_t i = 0; i < teile.size(); ++i) {
        // The first control always opens a row, since none exists yet; later ones do so where the
        // row number changes. The stretch at the end of each row keeps the controls to the left.
        if (!reihe || (i > 0 && zeilen[i] != zeilen[i - 1])) {
            if (reihe)
                reihe->addStretch();
            reihe = new QHBoxLayout;
            spalte->addLayout(reihe);
        }
        reihe->addWidget(teile[i]);
    }
    reihe->addStretch();
}

void TTeamsDlg::PnlTeamlistenResize()
{
    // A resize can arrive before the splitter has been created; there is nothing to arrange then.
    if (!FSplitterVoranmeldungen)
        return;
    const int breite = FUi->PnlTeamlisten->width();
    // Narrow team lists: the panel at the bottom, 170 pixels high, below a splitter the director
    // can drag; wide ones: the panel on the right at a width that grows with the lists, with
    // no splitter.
    const bool unten = breite < 1000;
    FSplitterVoranmeldungen->setOrientation(unten ? Qt::Vertical : Qt::Horizontal);
    FSplitterVoranmeldungen->setHandleWidth(unten ? FGriffbreite : 0);
    // Handle 1 is the one between the two panes. It is switched off in the wide layout, where the
    // width of the panel is calculated and must not be dragged.
    if (QSplitterHandle* griff = FSplitterVoranmeldungen->handle(1))
        griff->setEnabled(unten);
    // isVisibleTo asks whether the panel would show together with its parent, so the sizes are
    // also set while the dialog itself is not on the screen yet.
    if (FUi->PnlVoranmeldungen->isVisibleTo(FUi->PnlTeamlisten)) {
        if (unten) {
            const int hoehe = 170;
            // The lists get what the panel and the handle leave over: at a height of 700 with a
            // handle of 6 that is 524 above and 170 below. The lower limit of 0 covers a splitter
            // that is still smaller than the panel.
            FSplitterVoranmeldungen->setSizes(
                {std::max(0, FSplitterVoranmeldungen->height() - FSplitterVoranmeldungen->handleWidth() - hoehe), hoehe});
        } else {
            // The panel gets 456 pixels plus half of the width beyond 992: 460 at a width of 1000
            // and 660 at 1400. The integer division drops an odd pixel.
            const int rechts = (breite - 992) / 2 + 456;
            FSplitterVoranmeldungen->setSizes({std::max(0, FSplitterVoranmeldungen->width() - rechts), rechts});
        }
    }
    // The columns: number 60, the team takes the rest, discipline 60, table type 75 (multitable
    // only) and the action 60.
    QHeaderView* kopf = FUi->GridVoranmeldungen->horizontalHeader();
    for (int i = 0; i < FVoranmeldungModell->columnCount(); ++i) {
        // Column 3 is the table type only if the model has that column; otherwise the action has
        // moved up to this place and gets 60 like the rest. Column 1 is skipped because it
        // stretches.
        if (i != 1)
            SetzeSpaltenbreite(*kopf, i, i == 3 && i != FVoranmeldungModell->AktionsSpalte() ? 75 : 60);
    }
    kopf->setSectionResizeMode(1, QHeaderView::Stretch);
}

// Builds the visible list anew from FVoranmeldungen, which stays the owner; the model gets plain
// pointers only. It has to run again after each change to the owner list, the search filter or the
// checkbox.
void TTeamsDlg::FilterVoranmeldungen()
{
    const bool ausblenden = FUi->CheckBoxAngemeldeteTeamsAusblenden->isChecked();
    std::vector<TTeam*> liste;
    for (const auto& team : FVoranmeldungen) {
        if (ausblenden && SpielerBereitsGemeldet(*team))
            continue;
        if (SpielerPasstZuSuche(*team, FFilter))
            liste.push_back(team.get());
    }
    SortiereGridNachTeamname(liste, true);
    FVoranmeldungModell->SetTeams(std::move(liste));
}

void TTeamsDlg::GridVoranmeldungenMouseDown(int aZeile)
{
    if (AnmeldungGesperrt())
        return;
    TTeam* team = FVoranmeldungModell->Zeile(aZeile);
    if (!team)
        return;
    // An entry that is not available is only taken out of the view by the click. It stays in
    // FVoranmeldungen, from which the next filtering builds the list again.
    if (!FVoranmeldungModell->Verfuegbar(aZeile)) {
        FVoranmeldungModell->LoescheZeile(aZeile);
        return;
    }
    // Complete teams are registered at once: singles, and pairs that have both players. The row
    // goes first, because the registration hands the team over to the tournament.
    if (team->Einzel() || team->Spieler2()) {
        FVoranmeldungModell->LoescheZeile(aZeile);
        TeamAnmeldenVoranmeldung(team);
        return;
    }
    // A pair that has no partner yet: its player waits in slot 1 for the partner.
    FUi->EdtSpielernr1->setText(team->Spieler1()->Spielernummer());
    if (!FNurEinzel)
        WaehleSlot(2);
}

void TTeamsDlg::TeamAnmeldenVoranmeldung(TTeam* aTeam)
{
    if (AnmeldungGesperrt())
        return;
    TTurnier* turnier = TurnierTteamsdlgMeldungen();
    // The view knows the team only by its plain pointer, so the owning entry is searched for here.
    // A team that is no longer in the list is not registered.
    const auto eintrag = std::find_if(FVoranmeldungen.begin(), FVoranmeldungen.end(),
                                      [aTeam](const std::unique_ptr<TTeam>& t) { return t.get() == aTeam; });
    // Refused before the entry leaves the list: it stays on offer.
    if (!turnier || eintrag == FVoranmeldungen.end() || !TTeam::NeueIDsFreiSonstMelden(1))
        return;
    // Ownership is taken out before the entry is erased, otherwise the erase would destroy the
    // team. It then passes to the model function, and from there on only the pointer that function
    // returns may be used.
    std::unique_ptr<TTeam> besitz = std::move(*eintrag);
    FVoranmeldungen.erase(eintrag);
    TTeam* team = anmeldung::TeamAnmeldenVoranmeldung(*turnier, std::move(besitz), FUi->CheckBoxBezahlt->isChecked());
    if (!team)
        return;
    // The second player of a single is null, which InTeilnehmerliste ignores.
    for (TSpieler* s : {team->Spieler1(), team->Spieler2()})
        InTeilnehmerliste(s);
    TeamEingetragen(team, false, 0, false);
    for (int slot = 1; slot <= 2; ++slot) {
        const TSpieler* s = FSpieler[static_cast<std::size_t>(slot - 1)];
        if (s && (s == team->Spieler1() || s == team->Spieler2())) {
            StatusText(slot);
            break;
        }
    }
    FSpielerModell->Aktualisiere();
    FVoranmeldungModell->Aktualisiere();
    Geaendert();
}

void TTeamsDlg::MenuItemOnlineAbgleichenClick()
{
    // A sync needs data, a tournament and an active database, and only one may run at a time. If
    // one of these is missing the click does nothing, without a message.
    const TDaten* daten = Daten();
    if (!daten || !TurnierTteamsdlgMeldungen() || !daten->MitDatenbank() || !daten->DatenbankAktiv()
        || OnlineAbgleichLaeuft())
        return;
    if (!Rueckfrage(Text("OnlineVoranmeldungenPruefen")))
        return;
    // Everything is read again after the question: the tournament may have changed meanwhile,
    // and another dialog may have started a sync.
    TTurnier* turnier = TurnierTteamsdlgMeldungen();
    if (!turnier || !GDatenbank())
        return;
    // Starte returns an error text, empty when the sync has started. The result itself comes later
    // through OnlineAbgleichStand; until then ZeigeAbgleich locks the registration and shows the
    // wait.
    if (const QString fehler = AbgleichLauf().Starte(*turnier, FVoranmeldung); !fehler.isEmpty()) {
        Melde(Text("OnlineAbgleichFehler").arg(fehler));
        return;
    }
    ZeigeAbgleich();
}

// A sync supplied through the connection takes precedence over the dialog's own, which is created
// on first need and told at once where to show its progress. The dialog keeps ownership of its own
// one only.
TVoranmeldungsabgleichLauf& TTeamsDlg::AbgleichLauf()
{
    if (FAnbindung.Abgleich)
        return *FAnbindung.Abgleich;
    if (!FEigenerAbgleich) {
        FEigenerAbgleich = std::make_unique<TVoranmeldungsabgleichLauf>();
        ZeigtAbgleich(*FEigenerAbgleich);
    }
    return *FEigenerAbgleich;
}

bool TTeamsDlg::OnlineAbgleichLaeuft() const
{
    // Looks at the existing sync directly: AbgleichLauf() would create one just to answer the
    // question. No sync at all counts as not running.
    const TVoranmeldungsabgleichLauf* lauf = FAnbindung.Abgleich ? FAnbindung.Abgleich : FEigenerAbgleich.get();
    return lauf && lauf->Laeuft();
}

void TTeamsDlg::SetAnbindung(TAnbindung aAnbindung)
{
    // The dialog signs off from the former sync before the connection is replaced; afterwards its
    // pointer would be lost and that sync would go on reporting here.
    if (FAnbindung.Abgleich)
        FAnbindung.Abgleich->Abmelden(this);
    FAnbindung = std::move(aAnbindung);
    // The sync shows what it does in the registration dialog open now.
    if (FAnbindung.Abgleich)
        ZeigtAbgleich(*FAnbindung.Abgleich);
    // The newly connected sync may already be running, so the lock and the wait are brought up to
    // date at once.
    ZeigeAbgleich();
}

// The dialog's address is the key of the subscription; SetAnbindung signs off with the same one.
void TTeamsDlg::ZeigtAbgleich(TVoranmeldungsabgleichLauf& aLauf)
{
    aLauf.SetAnzeige(this, [this](const TVoranmeldungsabgleichLauf::TStand& aStand) { OnlineAbgleichStand(aStand); });
}

// Receives both interim and final states of the sync. Changes are marked and the lists searched
// again for each of them, but only a final state lifts the lock, shows its message and lets a
// waiting close go on.
void TTeamsDlg::OnlineAbgleichStand(const TVoranmeldungsabgleichLauf::TStand& aStand)
{
    if (aStand.Geaendert)
        Geaendert();
    SuchenChange();
    if (!aStand.Zwischenstand) {
        ZeigeAbgleich();
        if (!aStand.Text.isEmpty())
            Melde(aStand.Text);
        // The close that waited for the sync goes on, unless the director is being asked about
        // it right now: the answer's return closes then.
        if (FSchliessenErgebnis && !FSchliessenFrage && !OnlineAbgleichLaeuft())
            done(*FSchliessenErgebnis);
    }
}

// Puts off a close while a sync runs: the wished result is kept, and a clock with one tick per
// second counts down the time limit. OnlineAbgleichStand completes the close when the sync ends
// earlier.
void TTeamsDlg::SchliessenNachAbgleich(int aErgebnis)
{
    // A second request to close during the wait only replaces the result. The countdown goes on
    // and is not started over, so repeated clicks cannot prolong the wait.
    const bool schonWartend = FSchliessenErgebnis.has_value();
    FSchliessenErgebnis = aErgebnis;
    if (schonWartend)
        return;
    FSchliessenRest = AbgleichFrist();
    if (!FSchliessenUhr) {
        FSchliessenUhr = new QTimer(this);
        FSchliessenUhr->setInterval(1000);
        connect(FSchliessenUhr, &QTimer::timeout, this, &TTeamsDlg::SchliessenWartenTakt);
    }
    FSchliessenUhr->start();
    FUi->BtnWeiter->setEnabled(false);
    if (TNxLogger* log = getDefaultLogger())
        log->info(kModulTteamsdlgMeldungen, QStringLiteral("Voranmeldungen: Schließen wartet auf den Abgleich."), NXLCAT_NONE);
    ZeigeWarten();
}

int TTeamsDlg::AbgleichFrist() const
{
    if (FAbgleichFrist > 0)
        return FAbgleichFrist;
    // Rounds the server's limit up to whole seconds: 2500 ms gives 3499 / 1000 = 3. The minimum of
    // 1 keeps a limit of 0 from producing an empty countdown. A positive FAbgleichFrist overrides
    // both.
    return std::max(1, (TSQLDatenbankModul::ServerFristMs() + 999) / 1000);
}

void TTeamsDlg::SchliessenWartenTakt()
{
    // A tick may still arrive when the close is settled or while the question is open; it then
    // only stops the clock.
    if (!FSchliessenErgebnis || FSchliessenFrage) {
        FSchliessenUhr->stop();
        return;
    }
    // Counts down before it compares: a limit of 3 shows 2 and 1 at the first two ticks, and the
    // third one asks the director.
    if (--FSchliessenRest > 0) {
        ZeigeWarten();
        return;
    }
    FSchliessenUhr->stop();
    // Set before the question opens. The sync may end while the box is open, and the flag then
    // keeps OnlineAbgleichStand from closing the dialog underneath it. ZeigeWarten follows so that
    // the row shows the question instead of the countdown.
    FSchliessenFrage = true;
    ZeigeWarten();
    const bool weiterWarten = Rueckfrage(Text("AbgleichFristAbgelaufen"));
    FSchliessenFrage = false;
    if (!FSchliessenErgebnis)
        return;
    // Waiting on makes sense only while the sync still runs. If it ended during the question, the
    // dialog closes even if the answer was to wait. Otherwise a full time limit starts again.
    if (OnlineAbgleichLaeuft() && weiterWarten) {
        FSchliessenRest = AbgleichFrist();
        FSchliessenUhr->start();
        ZeigeWarten();
        return;
    }
    // The sync ended while the director was asked (its message is shown), or the director
    // closes without its answer: the question said that a later sync brings it.
    if (TNxLogger* log = getDefaultLogger(); log && OnlineAbgleichLaeuft())
        log->warn(kModulTteamsdlgMeldungen, QStringLiteral("Voranmeldungen: ohne das Ergebnis des laufenden Abgleichs geschlossen."),
                  NXLCAT_NONE);
    // Tells the closing that it must not wait for the sync again. The flag holds for this one call
    // of done() only.
    FOhneAbgleichSchliessen = true;
    FUi->BtnWeiter->setEnabled(true);
    done(*FSchliessenErgebnis);
    FOhneAbgleichSchliessen = false;
}

// Called whenever a sync may have started or ended. It derives everything from the present state,
// so an extra call does no harm.
void TTeamsDlg::ZeigeAbgleich()
{
    if (QAction* aktion = findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen")))
        aktion->setEnabled(!OnlineAbgleichLaeuft());
    SperreAnmeldung();
    ZeigeWarten();
}

void TTeamsDlg::SperreAnmeldung()
{
    // The containers, not the buttons: the rules enable and disable each button on their own.
    const bool frei = !AnmeldungGesperrt();
    // Some of these widgets may not exist in every form of the dialog, hence the null check. The
    // element type is spelled out because the pointers are of different classes and no common type
    // could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{FUi->GBxSpieler1, FUi->GBxSpieler2, FUi->PnlDoppel,
                                                      FUi->SplitterTeams, FUi->PnlVoranmeldungen,
                                                      FUi->BtnTeamAnmelden, FPnlTeamnameldung})
        if (w)
            w->setEnabled(frei);
    if (FMenuImport)
        FMenuImport->menuAction()->setEnabled(frei);
}

// Rebuilds cursor, title and row from the state flags at each call, including each tick of the
// countdown. Several waits can run at the same time, and each adds its own text.
void TTeamsDlg::ZeigeWarten()
{
    QStringList wartend;
    if (OnlineAbgleichLaeuft())
        wartend << Text("OnlineAbgleichLaeuft");
    if (FNeuerSpielerLaeuft)
        wartend << Text("NeuerSpielerLaeuft");
    // While the director is asked whether to wait on, no countdown runs: the row says so.
    if (FSchliessenErgebnis)
        wartend << (FSchliessenFrage ? Text("SchliessenNachAbgleichFrage") : Text("SchliessenNachAbgleich").arg(FSchliessenRest));
    if (wartend.isEmpty()) {
        unsetCursor();
        // The saved title is both the text to restore and the sign that a wait is shown. Clearing
        // it makes the next wait save the title anew and lets Boxtitel use the window's title
        // again.
        if (!FTitelOhneWarten.isEmpty())
            setWindowTitle(FTitelOhneWarten);
        FTitelOhneWarten.clear();
        if (FWartehinweis)
            FWartehinweis->hide();
        return;
    }
    // Saved only at the start of a wait. Taken at every tick, it would already contain the last
    // countdown, and the title would grow by one text per second.
    if (FTitelOhneWarten.isEmpty())
        FTitelOhneWarten = windowTitle();
    setCursor(Qt::BusyCursor);
    setWindowTitle(FTitelOhneWarten + QStringLiteral(" - ") + wartend.join(QStringLiteral(" - ")));
    // The title is not always in sight (a full-screen dialog, no window frame): the wait also
    // shows in a row of its own above the player list, which every mode of the dialog shows.
    if (!FWartehinweis) {
        FWartehinweis = new QWidget(FUi->PnlSpielerliste);
        FWartehinweis->setObjectName(QStringLiteral("PnlWarten"));
        auto* zeile = new QHBoxLayout(FWartehinweis);
        zeile->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(FWartehinweis);
        text->setObjectName(QStringLiteral("LblWarten"));
        // A long wait breaks into lines rather than cut its countdown.
        text->setWordWrap(true);
        auto* balken = new QProgressBar(FWartehinweis);
        // Equal limits of 0 turn the bar into a moving busy display without a percentage, since
        // the length of the wait is not known.
        balken->setRange(0, 0);
        balken->setTextVisible(false);
        balken->setFixedSize(80, text->fontMetrics().height());
        zeile->addWidget(text, 1);
        zeile->addWidget(balken, 0, Qt::AlignTop);
        FUi->LayoutSpielerliste->insertWidget(0, FWartehinweis);
    }
    // Each wait on a line of its own: side by side they outgrow the row on a laptop's screen.
    FWartehinweis->findChild<QLabel*>(QStringLiteral("LblWarten"))->setText(wartend.join(QLatin1Char('\n')));
    FWartehinweis->show();
}

// ---- Name display and the information screens -----------------------------------------------

void TTeamsDlg::Namensanzeige(int aSpalte)
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    TEinstellungen& einstellungen = daten->Einstellungen();
    // Toggles the stored setting for the registration's display. The menu marks are read from it
    // the next time the menu opens.
    einstellungen.SetAnzeigeTeams(OrtAnmeldung, aSpalte, !einstellungen.AnzeigeTeams(OrtAnmeldung, aSpalte));
    AktualisiereTeamnamen();
    // The font size has not changed here; the call is the way to the information screens, which
    // show the same team names.
    EdtSchriftgroesseMeldungenChange();
}

void TTeamsDlg::AktualisiereTeamnamen()
{
    // The result of ModellVon is used unchecked, so FGrids may only hold grids whose model is a
    // TTeamGridModell. TeamEntfernen relies on the same rule with its cast.
    for (const auto& [s, grid] : FGrids)
        ModellVon(grid)->Aktualisiere();
    FWartelisteEinzel->Aktualisiere();
    FWartelisteDoppel->Aktualisiere();
    FVoranmeldungModell->Aktualisiere();
}

// Stores the font size and passes it on to the information screens. Only one of the two callbacks
// runs: the general refresh serves as a substitute when no callback for the font size is
// connected.
void TTeamsDlg::EdtSchriftgroesseMeldungenChange()
{
    if (TDaten* daten = Daten())
        daten->SetInfoSchriftgrTab(FUi->EdtSchriftgroesseMeldungen->value());
    if (FAnbindung.SchriftgroesseMeldungen)
        FAnbindung.SchriftgroesseMeldungen(FUi->EdtSchriftgroesseMeldungen->value(), FDisziplinID == -1);
    else if (FAnbindung.MeldungenAktualisieren)
        FAnbindung.MeldungenAktualisieren();
}

void TTeamsDlg::MenuItemAnzeigeeinstellungenClick()
{
    if (!FAnbindung.AnzeigeeinstellungenOeffnen)
        return;
    const bool geaendert = FAnbindung.AnzeigeeinstellungenOeffnen();
    // The settings are saved whatever the dialog reports, while the displays below are renewed
    // only after a change. A failed save is logged and does not stop that refresh.
    if (TDaten* daten = Daten()) {
        if (const auto gespeichert = daten->Einstellungen().SpeichereEinstellungen(); !gespeichert)
            if (TNxLogger* log = getDefaultLogger())
                log->error(kModulTteamsdlgMeldungen, QStringLiteral("Einstellungen nicht gespeichert: ") + gespeichert.error(), NXLCAT_NONE);
    }
    if (!geaendert)
        return;
    EdtSchriftgroesseMeldungenChange();
    AktualisiereTeamnamen();
}

// ---- Registration-list import ----------------------------------------------------------------

void TTeamsDlg::MenuItemMeldungenImportierenClick()
{
    if (AnmeldungGesperrt())
        return;
    Trace(QStringLiteral("Funktion MenuItemMeldungenImportierenTrevantoClick wird gestartet."));
    // The order for the import comes either from FMeldungsabfrage, which fills it and returns
    // whether to go on, or from the dialog, whose values are read after it has closed.
    TMeldungsauftrag auftrag;
    bool importieren = false;
    if (FMeldungsabfrage) {
        importieren = FMeldungsabfrage(auftrag);
    } else {
        TMeldungenDlg dialog(this);
        dialog.exec();
        importieren = !dialog.Abgebrochen();
        auftrag.Dateiname = dialog.Filename();
        auftrag.DisziplinID = dialog.DisziplinID();
        auftrag.Doppel = dialog.Doppel();
    }
    if (importieren)
        ImportiereTeamliste(auftrag.Dateiname, auftrag.DisziplinID, auftrag.Doppel);
    Trace(QStringLiteral("Funktion MenuItemMeldungenImportierenTrevantoClick wird beendet."));
}

// Imports a list of singles or pairs into one discipline. A missing file or tournament ends the
// import silently, while a file that exists but cannot be opened is reported to the director.
void TTeamsDlg::ImportiereTeamliste(const QString& aDatei, int aDisziplinID, bool aDoppel)
{
    if (AnmeldungGesperrt())
        return;
    Trace(aDoppel ? QStringLiteral("Funktion ImportiereTeamlisteDoppel wird gestartet.")
                  : QStringLiteral("Funktion ImportiereTeamlisteEinzel wird gestartet."));
    TTurnier* turnier = TurnierTteamsdlgMeldungen();
    TDaten* daten = Daten();
    QFile datei(aDatei);
    if (!turnier || !daten || aDatei.isEmpty() || !datei.exists())
        return;
    if (!datei.open(QIODevice::ReadOnly)) {
        Melde(Text("DateiNichtLesbar").arg(aDatei));
        return;
    }
    const TMeldungsdatei liste = LeseMeldungsdatei(datei.readAll(), aDoppel);
    TImportErgebnis ergebnis =
        anmeldung::ImportiereTeamliste(*turnier, *daten, liste, aDisziplinID, aDoppel, FUi->CheckBoxBezahlt->isChecked(), Modus());
    // The model has already registered these teams; this loop only shows them. Teams and error
    // text are handled separately, so whatever was registered is shown and saved even if the
    // import also reports errors.
    for (const TAnmeldeErgebnis& eintrag : ergebnis.Teams) {
        // In pre-registration mode the players are not added to the participants; otherwise both
        // are passed on, and the missing second one of a single is ignored.
        if (!FVoranmeldung)
            for (TSpieler* s : {eintrag.Team->Spieler1(), eintrag.Team->Spieler2()})
                InTeilnehmerliste(s);
        TeamEingetragen(eintrag.Team, eintrag.Warteliste, eintrag.WartelisteAnzahl, false);
    }
    FSpielerModell->Aktualisiere();
    FVoranmeldungModell->Aktualisiere();
    // One save for the whole list, and none if no team was registered.
    if (!ergebnis.Teams.empty())
        Geaendert();
    // The message comes last, since its box waits for the director: by then the teams are already
    // shown and marked as changed.
    if (!ergebnis.Fehler.isEmpty())
        Melde(MeldungUebersetzen(ergebnis.Fehler, FTexte->Sprache()));
    Trace(aDoppel ? QStringLiteral("Funktion ImportiereTeamlisteDoppel wird beendet.")
                  : QStringLiteral("Funktion ImportiereTeamlisteEinzel wird beendet."));
}
