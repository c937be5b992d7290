/*
 * Runs one panel through a re-call. PanelCreate builds every row up front, shows the first and
 * catches up with what the match already holds. FTag is the number the button offers, FZeilen the
 * rows the panel has room for. TestNaechsterWiederaufruf, called from outside, arms the button; a
 * click records the re-call through the controller on the data owner or sends a line on a client,
 * and SetNaechstenWiederaufruf then shows the rows, moves the offer on and disarms the button.
 * WiederaufrufBeenden and WiederaufrufZuruecksetzen both finish in Schliessen, which sets
 * FGeschlossen so that later clicks and closing calls do nothing.
 */
#include "ui/display/twiederaufrufpanel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "engines/tturniercontroller.h"
#include "model/ausstehendeaktionen.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "ui/display/uebersichtregeln.h"
#include "ui/main/basis/farben.h"
#include "ui/main/basis/schriften.h"
#include "utility/textkatalog.h"

namespace regeln = uebersichtregeln;

namespace {

// Top of both buttons while the panel shows one row; Wachsen counts its offsets from here.
constexpr int KnopfTop = 48;

QString WiederaufrufPanelText(const char* aID, int aSprache)
{
    return TTextKatalog::Text(QStringLiteral("Wiederaufruf"), QString::fromLatin1(aID), static_cast<TSprache>(aSprache));
}

// The pixel size replaces the point size, so the text keeps fitting the fixed label geometry
// whatever the screen's resolution.
QFont Schrift(bool aFett)
{
    QFont schrift = schriften::Sans(8, aFett);
    schrift.setPixelSize(11);
    return schrift;
}

} // namespace

TWiederaufrufPanel::TWiederaufrufPanel(QWidget* aOwner, TSpiel* aSpiel, TTeam* aTeam, int aTischnr)
    : QFrame(aOwner)
    , FSpiel(aSpiel)
    , FTeam(aTeam)
    , FTischnummer(aTischnr)
    , FUhr([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("WiederaufrufPanel"));
    setFrameShape(QFrame::StyledPanel);
    // The hint colour set by Hinterlegen goes into the Window role, which is painted only with
    // this switched on.
    setAutoFillBackground(true);
    QFont schrift = schriften::Sans(10);
    schrift.setPixelSize(13);
    setFont(schrift);
    setFixedSize(regeln::WiederaufrufPanelBreite, regeln::WiederaufrufPanelHoehe);
    // Comes last because for a rebuilt view PanelCreate calls Wachsen, which replaces the one-row
    // height set just above.
    PanelCreate();
}

// Without loaded data the language falls back to 1.
int TWiederaufrufPanel::Sprache()
{
    const TDaten* daten = Daten();
    return daten ? daten->Sprache() : 1;
}

bool TWiederaufrufPanel::Datenbesitzer()
{
    return TDaten::HaeltDaten();
}

void TWiederaufrufPanel::PanelCreate()
{
    LblTischnummer = new QLabel(this);
    LblTischnummer->setObjectName(QStringLiteral("LblTischnummer"));
    LblTischnummer->setGeometry(16, 8, 50, 13);
    LblTischnummer->setFont(Schrift(true));
    LblTeamname = new QLabel(FTeam ? FTeam->Teamname() : QString(), this);
    LblTeamname->setObjectName(QStringLiteral("LblTeamname"));
    LblTeamname->setGeometry(80, 8, 193, 13);
    LblTeamname->setFont(Schrift(true));

    BtnWiederaufrufBeenden = new QPushButton(this);
    BtnWiederaufrufBeenden->setObjectName(QStringLiteral("BtnWiederaufrufBeenden"));
    BtnWiederaufrufBeenden->setGeometry(16, KnopfTop, 138, 25);
    connect(BtnWiederaufrufBeenden, &QPushButton::clicked, this, &TWiederaufrufPanel::BtnWiederaufrufBeendenClick);
    BtnWiederaufruf = new QPushButton(this);
    BtnWiederaufruf->setObjectName(QStringLiteral("BtnWiederaufruf"));
    BtnWiederaufruf->setGeometry(160, KnopfTop, 115, 25);
    // The captions fit their buttons in the program's font at the labels' size.
    BtnWiederaufrufBeenden->setFont(Schrift(false));
    BtnWiederaufruf->setFont(Schrift(false));
    connect(BtnWiederaufruf, &QPushButton::clicked, this, &TWiederaufrufPanel::BtnWiederaufrufClick);
    // The panel's first row stands for re-call 1, so the first offer is number 2. The button stays
    // disabled until TestNaechsterWiederaufruf finds it due.
    SetzeKnopf(2);
    BtnWiederaufruf->setEnabled(false);

    for (int n = 1; n <= TSpiel::MaxWiederaufrufe; ++n) {
        const int top = 27 + regeln::WiederaufrufZeile * (n - 1);
        // A reference to the array slot, so that the new label lands in the member that Translate
        // and ZeigeZeile use.
        auto*& zeile = LblWiederaufruf[static_cast<std::size_t>(n - 1)];
        zeile = new QLabel(this);
        zeile->setObjectName(QStringLiteral("LblWiederaufruf%1").arg(n));
        zeile->setGeometry(24, top, 100, 13);
        zeile->setFont(Schrift(false));
        auto*& zeit = LblWiederaufrufZeitpunkt[static_cast<std::size_t>(n - 1)];
        zeit = new QLabel(this);
        zeit->setObjectName(QStringLiteral("LblWiederaufruf%1Zeitpunkt").arg(n));
        zeit->setGeometry(173, top, 100, 13);
        zeit->setFont(Schrift(false));
        zeit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        zeile->setVisible(n == 1);
        zeit->setVisible(n == 1);
    }
    Translate();
    ZeigeZeile(1);
    // A rebuilt view: every re-call the match holds gets its row.
    for (int n = 2; n <= TSpiel::MaxWiederaufrufe; ++n) {
        // ZeigeZeile and Wachsen go together for each re-call found. A match holding re-calls 1 to
        // 3 ends with three rows, FZeilen 3 and the button offering 4; with the last one present,
        // FTag stays at the maximum.
        if (!FSpiel || !FSpiel->WiederaufrufZeitpunkt(n).isValid())
            continue;
        ZeigeZeile(n);
        if (n < TSpiel::MaxWiederaufrufe)
            SetzeKnopf(n + 1);
        else
            FTag = n;
        Wachsen();
    }
    if (FSpiel && FSpiel->WiederaufrufZeitpunkt(TSpiel::MaxWiederaufrufe).isValid())
        BtnWiederaufruf->setEnabled(false);
}

// Hidden rows are filled too. The button's caption is built from FTag, so a language change keeps
// the number on offer.
void TWiederaufrufPanel::Translate()
{
    const int sprache = Sprache();
    LblTischnummer->setText(WiederaufrufPanelText("Tisch", sprache).arg(FTischnummer));
    BtnWiederaufrufBeenden->setText(WiederaufrufPanelText("BtnWiederaufrufBeenden", sprache));
    BtnWiederaufruf->setText(TTurnierController::WiederaufrufText(sprache, FTag));
    for (int n = 1; n <= TSpiel::MaxWiederaufrufe; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        LblWiederaufruf[i]->setText(TTurnierController::WiederaufrufText(sprache, n));
        LblWiederaufrufZeitpunkt[i]->setText(
            FSpiel ? TTurnierController::WiederaufrufUhrzeit(sprache, FSpiel->WiederaufrufZeitpunkt(n)) : QString());
    }
}

// The time is read from the match at this moment, so it must be recorded there before the row is
// shown.
void TWiederaufrufPanel::ZeigeZeile(int aNr)
{
    const auto i = static_cast<std::size_t>(aNr - 1);
    const int sprache = Sprache();
    LblWiederaufruf[i]->setText(TTurnierController::WiederaufrufText(sprache, aNr));
    LblWiederaufrufZeitpunkt[i]->setText(
        FSpiel ? TTurnierController::WiederaufrufUhrzeit(sprache, FSpiel->WiederaufrufZeitpunkt(aNr)) : QString());
    LblWiederaufruf[i]->show();
    LblWiederaufrufZeitpunkt[i]->show();
}

// Height and buttons move by the same row step: at three rows the buttons sit two steps below
// KnopfTop. The cap keeps FZeilen within the existing rows.
void TWiederaufrufPanel::Wachsen()
{
    FZeilen = std::min(FZeilen + 1, TSpiel::MaxWiederaufrufe);
    setFixedHeight(regeln::WiederaufrufHoehe(FZeilen));
    const int top = KnopfTop + regeln::WiederaufrufZeile * (FZeilen - 1);
    BtnWiederaufrufBeenden->move(BtnWiederaufrufBeenden->x(), top);
    BtnWiederaufruf->move(BtnWiederaufruf->x(), top);
}

// Changes the number and its caption together, but leaves the enabled state to the caller.
void TWiederaufrufPanel::SetzeKnopf(int aTag)
{
    FTag = aTag;
    BtnWiederaufruf->setText(TTurnierController::WiederaufrufText(Sprache(), aTag));
}

void TWiederaufrufPanel::Hinterlegen(bool aFaellig)
{
    if (!aFaellig) {
        // An empty palette drops the panel's own colour, so it takes the inherited one again.
        setPalette(QPalette());
        return;
    }
    const TDaten* daten = Daten();
    const bool hulk = daten && daten->Einstellungen().HulkModus();
    QPalette farben = palette();
    farben.setColor(QPalette::Window, farben::AusTColor(regeln::WiederaufrufHinweisfarbe(hulk)));
    setPalette(farben);
}

bool TWiederaufrufPanel::TestNaechsterWiederaufruf()
{
    // After the sixth re-call nothing more is offered.
    if (!FSpiel || FSpiel->WiederaufrufZeitpunkt(TSpiel::MaxWiederaufrufe).isValid())
        return false;
    // FTag - 1 is the re-call made last, so the wait runs from there: with 4 on offer, the time of
    // re-call 3 counts. An already enabled button makes the rule answer false, so a standing offer
    // is not reported at every poll.
    if (!regeln::NaechsterWiederaufrufFaellig(FTag, BtnWiederaufruf->isEnabled(), FSpiel->WiederaufrufZeitpunkt(FTag - 1),
                                              FUhr()))
        return false;
    BtnWiederaufruf->setEnabled(true);
    Hinterlegen(true);
    // To the top of the re-call list.
    if (auto* liste = parentWidget() ? qobject_cast<QBoxLayout*>(parentWidget()->layout()) : nullptr) {
        liste->removeWidget(this);
        liste->insertWidget(0, this);
    } else {
        // An owner without a box layout places its children by hand, so only the vertical position
        // changes.
        move(x(), 0);
    }
    raise();
    return true;
}

void TWiederaufrufPanel::BtnWiederaufrufClick()
{
    if (!FSpiel || FGeschlossen)
        return;
    // Fixed before the controller is called, so that recording and advancing use the same number
    // even if FTag changes in between.
    const int t = FTag;
    // The sixth click records the sixth re-call like the first five, on both roles.
    if (Datenbesitzer()) {
        TTurnierController* controller = GTurnierController();
        if (!controller)
            return;
        // Knockout matches are recorded by the Endrunden calls, the others by the Vorrunden calls;
        // ending and resetting choose the same way.
        if (FSpiel->IsKOSpiel())
            controller->EndrundenSpielWiederaufruf(FSpiel, t, -1);
        else
            controller->VorrundenSpielWiederaufruf(FSpiel, t, -1);
        SetNaechstenWiederaufruf(t);
    } else {
        // Time and count go into the client's own match first, because SendeWiederaufrufAktion
        // reads them back from it to build the line.
        FSpiel->SetWiederaufrufZeitpunkt(t, FUhr());
        FSpiel->SetWiederaufrufAnzahl(t);
        SendeWiederaufrufAktion();
        // The data owner's broadcast advances the panel; until then no second click.
        BtnWiederaufruf->setEnabled(false);
    }
}

// aAufrufnr is the re-call just made, not the one to offer next. With 3, rows 2 and 3 are shown,
// the panel grows to three rows and the button offers 4; with the maximum, FTag stays there.
// Growing runs up to a target instead of by one step, so a repeated call with the same number adds
// no height, and a skipped number is caught up.
void TWiederaufrufPanel::SetNaechstenWiederaufruf(int aAufrufnr)
{
    if (FGeschlossen)
        return;
    const int n = std::clamp(aAufrufnr, 2, TSpiel::MaxWiederaufrufe);
    FTag = n;
    for (int k = 2; k <= n; ++k)
        ZeigeZeile(k);
    while (FZeilen < n)
        Wachsen();
    if (FTag < TSpiel::MaxWiederaufrufe)
        SetzeKnopf(FTag + 1);
    Hinterlegen(false);
    // The new offer has its own waiting time, so the button and the colour go back until the next
    // poll finds it due.
    BtnWiederaufruf->setEnabled(false);
    if (const TDaten* daten = Daten(); daten && daten->Hauptfenster())
        daten->Hauptfenster()->UpdateWiederaufrufe(false);
}

void TWiederaufrufPanel::BtnWiederaufrufBeendenClick()
{
    if (!FSpiel || FGeschlossen)
        return;
    if (Datenbesitzer()) {
        WiederaufrufBeenden();
        return;
    }
    // A client only notes the end time, which the line then carries, and leaves the panel open;
    // closing it takes a call of WiederaufrufBeenden.
    FSpiel->SetWiederaufrufBeendetZeitpunkt(FUhr());
    SendeWiederaufrufBeendetAktion();
}

// Closes the panel even when there is no controller or match to record the end in. A second call
// returns before it reaches the controller.
void TWiederaufrufPanel::WiederaufrufBeenden()
{
    if (FGeschlossen)
        return;
    if (TTurnierController* controller = GTurnierController(); controller && FSpiel) {
        if (FSpiel->IsKOSpiel())
            controller->EndrundenSpielWiederaufrufBeenden(FSpiel);
        else
            controller->VorrundenSpielWiederaufrufBeenden(FSpiel);
    }
    Schliessen();
}

void TWiederaufrufPanel::WiederaufrufZuruecksetzen()
{
    if (FGeschlossen)
        return;
    if (TTurnierController* controller = GTurnierController(); controller && FSpiel) {
        if (FSpiel->IsKOSpiel())
            controller->EndrundenSpielWiederaufrufZuruecksetzen(FSpiel);
        else
            controller->VorrundenSpielWiederaufrufZuruecksetzen(FSpiel);
    }
    Schliessen();
}

void TWiederaufrufPanel::Schliessen()
{
    // Set before anything else, since the signal and the main window's update below may lead back
    // into this panel.
    FGeschlossen = true;
    hide();
    // The replay may have let go of the panel already.
    if (FSpiel && FSpiel->WiederaufrufPanel() == this)
        FSpiel->SetWiederaufrufPanel(nullptr);
    // Out of the re-call area now, so that its layout no longer counts the panel.
    setParent(nullptr);
    emit Geschlossen();
    // Deletion is deferred because this can run inside the clicked signal of the panel's own
    // button.
    deleteLater();
    if (const TDaten* daten = Daten(); daten && daten->Hauptfenster())
        daten->Hauptfenster()->UpdateWiederaufrufe(false);
}

void TWiederaufrufPanel::SendeWiederaufrufAktion()
{
    if (!FSpiel)
        return;
    // An invalid time is passed on as no value instead of as an invalid date.
    const QDateTime letzte = FSpiel->LetzterWiederaufrufZeitpunkt();
    Senden(TStatuszeile::Wiederaufruf(FSpiel->DisziplinID(), 0, FSpiel->GetID(), FSpiel->WiederaufrufTeamNr(),
                                      FSpiel->WiederaufrufAnzahl(),
                                      letzte.isValid() ? std::optional<QDateTime>(letzte) : std::nullopt,
                                      FSpiel->GetBezeichnung(STATUS_WIEDERAUFRUF)));
}

// The end time is read from the match, so it must be set there before this call.
void TWiederaufrufPanel::SendeWiederaufrufBeendetAktion()
{
    if (!FSpiel)
        return;
    Senden(TStatuszeile::WiederaufrufBeendet(FSpiel->DisziplinID(), 0, FSpiel->GetID(),
                                             FSpiel->WiederaufrufBeendetZeitpunkt(),
                                             FSpiel->GetBezeichnung(STATUS_WIEDERAUFRUF_BEENDET)));
}

void TWiederaufrufPanel::Senden(const TStatuszeile& aZeile)
{
    // Transaction 0: a client's line carries no transaction of its own; the data owner's
    // broadcast comes back with one.
    AktionAnDatenbesitzer(aZeile.MitZeit(FUhr()));
}

#include "moc_twiederaufrufpanel.cpp"
