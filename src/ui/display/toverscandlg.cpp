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
    StepEnabled erlaubt = StepNone;
    if (value() > 0)
        erlaubt |= StepDownEnabled;
    if (value() < PfeilMaximum)
        erlaubt |= StepUpEnabled;
    return erlaubt;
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

TOverscanDlg::~TOverscanDlg() = default;

void TOverscanDlg::Init(int aMonitor)
{
    FMonitor = aMonitor;
    // The dialog shows the settings' margins, which may be those last set for another screen.
    if (const TDaten* daten = Daten()) {
        const TEinstellungen& e = daten->Einstellungen();
        for (const auto& [edit, wert] : {std::pair{ui->LEditLeft, e.OffsetLeft()}, std::pair{ui->LEditRight, e.OffsetRight()},
                                         std::pair{ui->LEditTop, e.OffsetTop()}, std::pair{ui->LEditBottom, e.OffsetBottom()}}) {
            const QSignalBlocker still(edit);
            edit->setValue(wert);
        }
    }
    FFormUebersicht = nullptr;
    FMonitorEinstellungen = nullptr;
    for (IUebersichtPort* port : Uebersichten()) {
        if (port && port->MonitorID() == aMonitor) {
            FFormUebersicht = dynamic_cast<TFormUebersicht*>(port);
            break;
        }
    }
    if (FFormUebersicht)
        FMonitorEinstellungen = &FFormUebersicht->MonitorEinstellungen();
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
    switch (aKante) {
    case TKante::Links: {
        const int wert = monitorregeln::Rand(ui->LEditLeft->text(), m.OffsetLeft());
        m.SetOffsetLeft(wert);
        e.SetOffsetLeft(wert);
        break;
    }
    case TKante::Rechts: {
        const int wert = monitorregeln::Rand(ui->LEditRight->text(), m.OffsetRight());
        m.SetOffsetRight(wert);
        e.SetOffsetRight(wert);
        break;
    }
    case TKante::Oben: {
        const int wert = monitorregeln::Rand(ui->LEditTop->text(), m.OffsetTop());
        m.SetOffsetTop(wert);
        e.SetOffsetTop(wert);
        break;
    }
    case TKante::Unten: {
        const int wert = monitorregeln::Rand(ui->LEditBottom->text(), m.OffsetBottom());
        m.SetOffsetBottom(wert);
        e.SetOffsetBottom(wert);
        break;
    }
    }
    // The screen's content moves at once.
    FFormUebersicht->Steuerelemente()->PnlSizeable->layout()->setContentsMargins(m.OffsetLeft(), m.OffsetTop(),
                                                                                 m.OffsetRight(), m.OffsetBottom());
    if (const auto gespeichert = e.SpeichereEinstellungen(); !gespeichert) {
        if (TNxLogger* log = getDefaultLogger())
            log->error(QStringLiteral("OverscanDlg"), gespeichert.error(), NXLCAT_NONE);
    }
}

void TOverscanDlg::BtnSchliessenClick()
{
    accept();
}
