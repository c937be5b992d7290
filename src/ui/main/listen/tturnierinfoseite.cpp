/*
 * Fills the page from the running tournament and keeps the fee totals in step with the amounts
 * typed in. The menu click recounts the participants, writes counts and rates into the widgets and
 * then computes the totals; a later edit of a rate reaches the same computation through the
 * signals connected in the constructor. Both paths ask Daten() for the tournament anew and return
 * without one, which leaves the shown values as they are. New texts and new sizes touch only the
 * arrangement of the two group boxes.
 */
#include "ui/main/listen/tturnierinfoseite.h"

#include <QBoxLayout>

#include "model/spielerlisten.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/dialogs/formtexte.h"
#include "ui_tturnierinfoseite.h"
#include "utility/ttextuebersetzer.h"

TTurnierinfoSeite::TTurnierinfoSeite(QWidget* aParent) : QWidget(aParent), FUi(std::make_unique<Ui::TTurnierinfoSeite>())
{
    // Creates the child widgets, so it has to run before findChildren and before any use of the
    // FUi members.
    FUi->setupUi(this);
    // Amounts as the program writes them everywhere: two decimals with ",".
    for (QDoubleSpinBox* edit : findChildren<QDoubleSpinBox*>())
        edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Only the four rates are connected. The total fields are written by BerechneSummen itself, so
    // their changes start no further computation.
    for (QDoubleSpinBox* edit : {FUi->EditStandard, FUi->EditJunioren, FUi->EditNichtGemeldet, FUi->EditNichtGemeldetJunioren})
        connect(edit, &QDoubleSpinBox::valueChanged, this, &TTurnierinfoSeite::BerechneSummen);
    // rowCount() is one past the last used row index: the stretch goes to an empty row below,
    // which takes up the spare height.
    for (QGridLayout* raster : {FUi->LayoutZahlen, FUi->LayoutStartgeld})
        raster->setRowStretch(raster->rowCount(), 1);
    WendeTexteAn();
}

TTurnierinfoSeite::~TTurnierinfoSeite() = default;

void TTurnierinfoSeite::WendeTexteAn()
{
    const TTextUebersetzer texte(QStringLiteral("Turnierinfo"), FormSprache());
    WendeFormtexteAn(*this, texte);
    // Must follow the texts: other captions give the boxes other minimum widths.
    OrdneKaestenAn();
}

void TTurnierinfoSeite::resizeEvent(QResizeEvent* aEreignis)
{
    QWidget::resizeEvent(aEreignis);
    OrdneKaestenAn();
}

void TTurnierinfoSeite::OrdneKaestenAn()
{
    auto* reihe = qobject_cast<QBoxLayout*>(layout());
    if (!reihe)
        return;
    const QMargins rand = reihe->contentsMargins();
    // The width both boxes need side by side. With margins of 9 and 9, boxes of 300 and 250 and a
    // spacing of 6 that is 574: a page 574 wide places them side by side, one of 573 stacks them.
    // std::max keeps a negative spacing from lowering the sum.
    const int nebeneinander = rand.left() + FUi->GroupBoxTeilnehmerzahlen->minimumSizeHint().width()
                            + std::max(0, reihe->spacing()) + FUi->GroupBoxStartgeld->minimumSizeHint().width() + rand.right();
    const QBoxLayout::Direction richtung = width() >= nebeneinander ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // This runs on each resize; the direction is set only when it differs, so the layout is not
    // invalidated for nothing.
    if (reihe->direction() != richtung)
        reihe->setDirection(richtung);
}

void TTurnierinfoSeite::MenuItemTurnierinfoClick()
{
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return;
    // The array below copies the counts as plain ints, so the recount has to come first.
    turnier->BerechneTeilnehmerzahlen();
    const std::pair<QLabel*, int> zahlen[] = {
        {FUi->LblTeilnehmerzahlInsgesamt, turnier->TeilnehmerGesamt()},
        {FUi->LblTeilnehmerzahlAktiv, turnier->TeilnehmerAktiv()},
        {FUi->LblTeilnehmerzahlPassiv, turnier->TeilnehmerPassiv()},
        {FUi->LblTeilnehmerzahlAusgetreten, turnier->TeilnehmerAusgetreten()},
        {FUi->LblTeilnehmerzahlITSFonly, turnier->TeilnehmerITSFOnly()},
        {FUi->LblTeilnehmerzahlHobbyspieler, turnier->TeilnehmerHobbyspieler()},
        {FUi->LblTeilnehmerzahlDamen, turnier->TeilnehmerDamen()},
        {FUi->LblTeilnehmerzahlHerren, turnier->TeilnehmerHerren()},
        {FUi->LblTeilnehmerzahlJunioren, turnier->TeilnehmerJunioren()},
        {FUi->LblTeilnehmerzahlSenioren, turnier->TeilnehmerSenioren()},
    };
    for (const auto& [label, zahl] : zahlen)
        label->setText(QString::number(zahl));
    const TStartgeldSaetze saetze = StartgeldSaetze(*turnier);
    // Unblocked, each setValue that changes a rate would run BerechneSummen on a mix of new and
    // old rates. The blockers last to the end of the method, hence the explicit call after the
    // four values.
    const QSignalBlocker b1(FUi->EditStandard);
    const QSignalBlocker b2(FUi->EditJunioren);
    const QSignalBlocker b3(FUi->EditNichtGemeldet);
    const QSignalBlocker b4(FUi->EditNichtGemeldetJunioren);
    FUi->EditStandard->setValue(saetze.Standard);
    FUi->EditJunioren->setValue(saetze.Junioren);
    FUi->EditNichtGemeldet->setValue(saetze.NichtGemeldet);
    FUi->EditNichtGemeldetJunioren->setValue(saetze.NichtGemeldetJunioren);
    BerechneSummen();
}

void TTurnierinfoSeite::BerechneSummen()
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return;
    // The rates come from the edit fields, not from the tournament, so typed amounts count at
    // once.
    const TStartgeldRechnung r = BerechneStartgelder(
        *turnier, {FUi->EditStandard->value(), FUi->EditJunioren->value(), FUi->EditNichtGemeldet->value(),
                   FUi->EditNichtGemeldetJunioren->value()});
    FUi->LblAnzahlStandard->setText(QString::number(r.AnzahlStandard));
    FUi->LblAnzahlJunioren->setText(QString::number(r.AnzahlJunioren));
    FUi->LblAnzahlNichtGemeldet->setText(QString::number(r.AnzahlNichtGemeldet));
    FUi->LblAnzahlNichtGemeldetJunioren->setText(QString::number(r.AnzahlNichtGemeldetJunioren));
    FUi->EditStandardGesamt->setValue(r.StandardGesamt);
    FUi->EditJuniorenGesamt->setValue(r.JuniorenGesamt);
    FUi->EditNichtGemeldetGesamt->setValue(r.NichtGemeldetGesamt);
    FUi->EditNichtGemeldetJuniorenGesamt->setValue(r.NichtGemeldetJuniorenGesamt);
    FUi->EditGesamt->setValue(r.Gesamt);
}

#include "moc_tturnierinfoseite.cpp"
