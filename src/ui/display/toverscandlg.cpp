/*
 * Lets the user set a screen's four overscan margins with spin boxes whose arrows stop at 0 and
 * 400. Init has to run first: it loads the margins into the edits and finds the screen on the
 * monitor. After that a change in an edit ends in RandGeaendert, which writes the margin to the
 * screen's settings and the program's settings, moves the screen's content and saves the file.
 * Without a screen on the monitor, edits change nothing.
 */
#include "ui/display/toverscandlg.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tmonitoreinstellungen.h"
#include "ui/display/monitorregeln.h"
#include "ui/display/tformuebersicht.h"
#include "ui_tformuebersicht.h"
#include "ui_toverscandlg.h"
#include "utility/nxlogging.h"

// The upper bound is the larger of 400 and the present value, so a typed 500 stays 500 on an
// upward step instead of dropping to 400, while ten steps of 1 from 395 end at 400.
void TRandSpinBox::stepBy(int aSchritte)
{
    const int ziel = value() + aSchritte * singleStep();
    if (aSchritte > 0)
        setValue(std::min(ziel, std::max(PfeilMaximum, value())));
    else
        setValue(std::max(ziel, 0));
}

QAbstractSpinBox::StepEnabled TRandSpinBox::stepEnabled() const
{
    // At 0 the down arrow is off, from 400 on the up arrow; a typed 500 can therefore still be
    // stepped down.
    StepEnabled erlaubt = StepNone;
    if (value() > 0)
        erlaubt |= StepDownEnabled;
    if (value() < PfeilMaximum)
        erlaubt |= StepUpEnabled;
    return erlaubt;
}

TFormUebersicht* BildschirmAufMonitor(int aMonitorID)
{
    for (IUebersichtPort* port : Uebersichten()) {
        if (port && port->MonitorID() == aMonitorID)
            return dynamic_cast<TFormUebersicht*>(port);
    }
    return nullptr;
}

TOverscanDlg::TOverscanDlg(QWidget* aParent) : QDialog(aParent), ui(std::make_unique<Ui::TOverscanDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->LEditLeft, &QSpinBox::valueChanged, this, &TOverscanDlg::LEditLeftChange);
    connect(ui->LEditRight, &QSpinBox::valueChanged, this, &TOverscanDlg::LEditRightChange);
    connect(ui->LEditTop, &QSpinBox::valueChanged, this, &TOverscanDlg::LEditTopChange);
    connect(ui->LEditBottom, &QSpinBox::valueChanged, this, &TOverscanDlg::LEditBottomChange);
    connect(ui->BtnSchliessen, &QPushButton::clicked, this, &TOverscanDlg::BtnSchliessenClick);
}

// Defined here because destroying the unique_ptr needs the complete Ui::TOverscanDlg, which the
// header merely declares.
TOverscanDlg::~TOverscanDlg() = default;

void TOverscanDlg::Init(int aMonitor)
{
    FMonitor = aMonitor;
    // The dialog shows the settings' margins, which may be those last set for another screen.
    if (const TDaten* daten = Daten()) {
        const TEinstellungen& e = daten->Einstellungen();
        for (const auto& [edit, wert] : {std::pair{ui->LEditLeft, e.OffsetLeft()}, std::pair{ui->LEditRight, e.OffsetRight()},
                                         std::pair{ui->LEditTop, e.OffsetTop()}, std::pair{ui->LEditBottom, e.OffsetBottom()}}) {
            // Without the blocker, setValue would emit valueChanged and RandGeaendert would write
            // these values to the screen of an earlier Init and save the file.
            const QSignalBlocker still(edit);
            edit->setValue(wert);
        }
    }
    FFormUebersicht = BildschirmAufMonitor(aMonitor);
    // Both pointers are set together, so RandGeaendert tests the screen alone before it
    // dereferences the settings.
    FMonitorEinstellungen = FFormUebersicht ? &FFormUebersicht->MonitorEinstellungen() : nullptr;
}

void TOverscanDlg::LEditLeftChange()
{
    RandGeaendert(TKante::Links);
}

void TOverscanDlg::LEditRightChange()
{
    RandGeaendert(TKante::Rechts);
}

void TOverscanDlg::LEditTopChange()
{
    RandGeaendert(TKante::Oben);
}

void TOverscanDlg::LEditBottomChange()
{
    RandGeaendert(TKante::Unten);
}

void TOverscanDlg::RandGeaendert(TKante aKante)
{
    TDaten* daten = Daten();
    if (!FFormUebersicht || !daten)
        return;
    TMonitorEinstellungen& m = *FMonitorEinstellungen;
    TEinstellungen& e = daten->Einstellungen();
    // Per edge: its edit, the screen's margin and the settings' margin.
    struct TRand {
        QSpinBox* Edit;
        int (TMonitorEinstellungen::*Lesen)() const;
        void (TMonitorEinstellungen::*Setzen)(int);
        void (TEinstellungen::*Speichern)(int);
    };
    // Member pointers let one body serve all four edges; the bottom edge is the return after the
    // switch, so the lambda returns a value on each path.
    const TRand rand = [&]() -> TRand {
        switch (aKante) {
        case TKante::Links: return {ui->LEditLeft, &TMonitorEinstellungen::OffsetLeft, &TMonitorEinstellungen::SetOffsetLeft, &TEinstellungen::SetOffsetLeft};
        case TKante::Rechts: return {ui->LEditRight, &TMonitorEinstellungen::OffsetRight, &TMonitorEinstellungen::SetOffsetRight, &TEinstellungen::SetOffsetRight};
        case TKante::Oben: return {ui->LEditTop, &TMonitorEinstellungen::OffsetTop, &TMonitorEinstellungen::SetOffsetTop, &TEinstellungen::SetOffsetTop};
        case TKante::Unten: break;
        }
        return {ui->LEditBottom, &TMonitorEinstellungen::OffsetBottom, &TMonitorEinstellungen::SetOffsetBottom, &TEinstellungen::SetOffsetBottom};
    }();
    const int wert = monitorregeln::Rand(rand.Edit->text(), (m.*rand.Lesen)());
    (m.*rand.Setzen)(wert);
    (e.*rand.Speichern)(wert);
    // The screen's content moves at once.
    FFormUebersicht->Steuerelemente()->PnlSizeable->layout()->setContentsMargins(m.OffsetLeft(), m.OffsetTop(),
                                                                                 m.OffsetRight(), m.OffsetBottom());
    // A failed save is logged if there is a logger; the margin stays in effect on the screen and
    // in memory.
    if (const auto gespeichert = e.SpeichereEinstellungen(); !gespeichert) {
        if (TNxLogger* log = getDefaultLogger())
            log->error(QStringLiteral("OverscanDlg"), gespeichert.error(), NXLCAT_NONE);
    }
}

void TOverscanDlg::BtnSchliessenClick()
{
    accept();
}

#include "moc_toverscandlg.cpp"
