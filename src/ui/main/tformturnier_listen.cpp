// The main window's pages without a tab (player list, participant list, tournament information,
// result-upload settings), the match search of the left bar and the switches of the menu "Online".

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "db/tpostgresqldatenbank.h"
#include "model/tdaten.h"
#include "ui/main/listen/tergebnisuploadseite.h"
#include "ui/main/listen/tonlinemenue.h"
#include "ui/main/listen/tspielerlisteseite.h"
#include "ui/main/listen/tspielersuche.h"
#include "ui/main/listen/tteilnehmerlisteseite.h"
#include "ui/main/listen/tturnierinfoseite.h"
#include "ui/main/tformladenprogrammstart.h"
#include "ui/main/tformturnier.h"
#include "ui_tformturnier.h"
#include "utility/textkatalog.h"

namespace {

// The object name is the lookup key for the rest of the window: MenueEinrichten searches the
// window's children by name and creates an item only when it finds none. The parent owns the
// action, so it has to be the window or something below it for that search to succeed.
QAction* NeuerEintrag(QObject* aEltern, const char* aName, const QString& aText)
{
    auto* eintrag = new QAction(aText, aEltern);
    eintrag->setObjectName(QString::fromLatin1(aName));
    return eintrag;
}

} // namespace

// Creates the four pages first, then the actions that open them, because the handlers use the page
// pointers without a check. The player list and participant list methods further down rely on this
// setup in the same way.
void TFormTurnier::ListenseitenEinrichten()
{
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    FSpielerliste = new TSpielerlisteSeite;
    FTeilnehmerliste = new TTeilnehmerlisteSeite;
    FTurnierinfo = new TTurnierinfoSeite;
    FErgebnisUpload = new TErgebnisUploadSeite;
    // addTab takes ownership of the page and returns its index, which goes straight into
    // setTabVisible. The page stays in the tab widget while its tab is hidden, so SeiteNachVorn
    // can still select it by pointer.
    for (QWidget* seite : std::initializer_list<QWidget*>{FSpielerliste, FTeilnehmerliste, FTurnierinfo, FErgebnisUpload})
        seiten->setTabVisible(seiten->addTab(seite, seite->objectName()), false);

    // "Spielerliste" under "Einstellungen", the two tournament pages under "Turnier".
    QAction* spielerliste = NeuerEintrag(this, "MenuItemSpielerliste", QStringLiteral("Spielerliste"));
    spielerliste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // insertAction places the item before the action it is given, here the one that stands for the
    // language submenu.
    FUi->MenuItemEinstellungen->insertAction(FUi->MenuItemSprache->menuAction(), spielerliste);
    // The list is filled before the page comes forward, so the user does not see it empty first.
    connect(spielerliste, &QAction::triggered, this, [this] {
        FSpielerliste->FuelleBeiBedarf();
        SeiteNachVorn(FSpielerliste);
    });
    QAction* turnierinfo = NeuerEintrag(this, "MenuItemTurnierinfo", QStringLiteral("Turnierinfo"));
    QAction* teilnehmerliste = NeuerEintrag(this, "MenuItemTeilnehmerliste", QStringLiteral("Teilnehmerliste"));
    teilnehmerliste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // Both items are inserted before the same action, so the order of the two calls is the order
    // in the menu: tournament information, then participant list.
    FUi->MenuItemTurnier->insertAction(FUi->MenuItemDisziplinen->menuAction(), turnierinfo);
    FUi->MenuItemTurnier->insertAction(FUi->MenuItemDisziplinen->menuAction(), teilnehmerliste);
    connect(turnierinfo, &QAction::triggered, this, [this] {
        FTurnierinfo->MenuItemTurnierinfoClick();
        SeiteNachVorn(FTurnierinfo);
    });
    // The row count is the only sign of a first visit, so a grid without rows is filled again on
    // the next click.
    connect(teilnehmerliste, &QAction::triggered, this, [this] {
        // The first time with the tournament shown; later the page keeps its sort and filter.
        if (FTeilnehmerliste->Grid()->model()->rowCount() == 0)
            FTeilnehmerliste->Fuelle();
        SeiteNachVorn(FTeilnehmerliste);
    });
    // The message is translated when it is shown, so it follows the menu language of that moment
    // and not the one at setup.
    connect(FTeilnehmerliste, &TTeilnehmerlisteSeite::ExportFehlgeschlagen, this,
            [this](const QString& aFehler) {
                QMessageBox::critical(this, QStringLiteral("Quib"), MeldungUebersetzen(aFehler, FMenueUebersetzer.Sprache()));
            });

    // "Online": the upload settings and the live ticker before the offline switch.
    QAction* einstellungen = NeuerEintrag(this, "MenuItemOnlineeinstellungen", QStringLiteral("Einstellungen Trevanto"));
    QAction* liveticker = NeuerEintrag(this, "MenuItemLiveticker", QStringLiteral("Liveticker"));
    FUi->MenuItemOnline->insertAction(N3, einstellungen);
    FUi->MenuItemOnline->insertAction(N3, liveticker);
    // The page decides whether it may be opened; when the call returns false, the current page
    // stays in front.
    connect(einstellungen, &QAction::triggered, this, [this] {
        if (FErgebnisUpload->MenuItemOnlineeinstellungenClick())
            SeiteNachVorn(FErgebnisUpload);
    });
    FOnlineMenue = new TOnlineMenue(liveticker, FUi->MenuItemDatenbankOffline, this);
    // The connection test reuses the program-start dialog in a different mode. exec() blocks until
    // the dialog closes, so it can live on the stack.
    FOnlineMenue->SetVerbindungTesten([this] {
        TFormLadenProgrammstart start(this, FOptionen.StartDienste);
        start.Init(TFormLadenProgrammstart::ModusVerbindungstest);
        start.SetSchliessPause(FOptionen.StartfensterPauseMs);
        start.exec();
    });
    // No database object at all counts as not open, the same as one that is not connected.
    FOnlineMenue->SetVerbindungOffen([] {
        TPostgreSQLDatenbank* db = GDatenbank();
        return db && db->IsConnected();
    });
    // The label must carry exactly what DatenbankstatusText returns: MenueTexteAnwenden finds the
    // state again by comparing the label with those texts.
    connect(FOnlineMenue, &TOnlineMenue::DatenbankStatus, this, [this](TDatenbankStatus aStatus) {
        FUi->LblStatusDatenbank->setText(DatenbankstatusText(aStatus, FMenueUebersetzer.Sprache()));
    });

    // The match search on top of the left bar's fixed roll-outs. The overview's table panels
    // it scrolls to come with the overview.
    FSpielerSuche = new TSpielerSuche(FUi->PnlEinstellungenPermanent);
    // The search goes to the end of the panel's layout, so that layout must already exist here.
    FUi->PnlEinstellungenPermanent->layout()->addWidget(FSpielerSuche);
}

// Works for pages with a hidden tab as well as for the overview; the widget must already be a page
// of this tab widget.
void TFormTurnier::SeiteNachVorn(QWidget* aSeite)
{
    FUi->PageControlDisziplinen->setCurrentWidget(aSeite);
}

void TFormTurnier::HinzufuegenSpielerZuTeilnehmerliste(TSpieler* aSpieler)
{
    FTeilnehmerliste->HinzufuegenSpielerZuTeilnehmerliste(aSpieler);
}

// The registration dialog reaches this through the SpielerAusTeilnehmerliste hook set in
// MeldungenEinrichten.
void TFormTurnier::EntferneSpielerAusTeilnehmerliste(TSpieler* aSpieler)
{
    FTeilnehmerliste->EntferneSpielerAusTeilnehmerliste(aSpieler);
}
