/*
 * Edits one player in place. Init copies his values into the fields with signals blocked and picks
 * new or edit mode through FNeuerSpieler; from then on changed fields lead to Pruefe, whose
 * mode-specific check renews the category text and decides whether saving is enabled.
 * BtnSpeichernClick writes the fields back to the same object, so until then the player is
 * untouched. Init has to run before the dialog is shown, since without FSpieler saving does
 * nothing.
 */
#include "ui/registration/tspielerbearbeitendlg.h"

#include <QDate>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "engines/anmelderegeln.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tspielerbearbeitendlg.h"
#include "utility/ttextuebersetzer.h"

namespace {

const QString kKontext = QStringLiteral("TSpielerBearbeitenDlg");

void Kursiv(QWidget* aWidget, bool aKursiv)
{
    QFont schrift = aWidget->font();
    schrift.setItalic(aKursiv);
    aWidget->setFont(schrift);
}

} // namespace

TSpielerBearbeitenDlg::TSpielerBearbeitenDlg(QWidget* aParent)
    : QDialog(aParent), FUi(std::make_unique<Ui::TSpielerBearbeitenDlg>())
{
    FUi->setupUi(this);
    const TSprache sprache = Daten() ? static_cast<TSprache>(Daten()->Sprache()) : TSprache::Deutsch;
    FTexte = std::make_unique<TTextUebersetzer>(kKontext, sprache);
    // An empty text matches too, so a cleared year field is accepted and GeburtsjahrFeld has to
    // supply a fallback.
    const auto ziffern = QRegularExpression(QStringLiteral("[0-9]*"));
    FUi->EdtQuibID->setValidator(new QRegularExpressionValidator(ziffern, this));
    FUi->EdtGeburtsjahr->setValidator(new QRegularExpressionValidator(ziffern, this));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(FUi->BtnSpeichern, &QPushButton::clicked, this, &TSpielerBearbeitenDlg::BtnSpeichernClick);
    connect(FUi->BtnAbbrechen, &QPushButton::clicked, this, &TSpielerBearbeitenDlg::BtnAbbrechenClick);
    connect(FUi->DTPGeburtsdatum, &QDateEdit::dateChanged, this, &TSpielerBearbeitenDlg::DTPGeburtsdatumChange);
    for (QLineEdit* feld : {FUi->EdtSpielernummer, FUi->EdtVorname, FUi->EdtNachname, FUi->EdtVerein, FUi->EdtVereinssitz,
                            FUi->EdtOrganisation, FUi->EdtITSFNummer, FUi->EdtGeburtsjahr})
        connect(feld, &QLineEdit::textChanged, this, &TSpielerBearbeitenDlg::Pruefe);
    connect(FUi->RadioMann, &QRadioButton::toggled, this, &TSpielerBearbeitenDlg::Pruefe);
    SetSprache(sprache);
}

// Defined here because the header only forward-declares the types that its unique_ptr members
// delete.
TSpielerBearbeitenDlg::~TSpielerBearbeitenDlg() = default;

void TSpielerBearbeitenDlg::SetSprache(TSprache aSprache)
{
    FTexte->SetSprache(aSprache);
    WendeFormtexteAn(this, *FTexte);
    if (FNeuerSpieler)
        setWindowTitle(FTexte->GetTextOrDefault(QStringLiteral("NeuerSpieler")));
    if (!FUi->LblKategorieWert->text().isEmpty())
        ZeigeKategorie();
}

void TSpielerBearbeitenDlg::SetzeFeld(QLineEdit* aFeld, const QString& aWert, bool aNurLesen)
{
    // Without the blocker each setText would run Pruefe while Init has filled only part of the
    // form.
    const QSignalBlocker still(aFeld);
    aFeld->setText(aWert);
    aFeld->setReadOnly(aNurLesen);
    Kursiv(aFeld, aNurLesen);
}

void TSpielerBearbeitenDlg::Init(TSpieler* aSpieler, bool aNeu)
{
    if (!aSpieler) {
        // Replaces and deletes an object made by an earlier call, so a pointer got from Spieler()
        // lasts until the next Init without a player, or the dialog's end.
        FEigener = std::make_unique<TSpieler>();
        aSpieler = FEigener.get();
        aNeu = true;
    }
    FSpieler = aSpieler;
    FNeuerSpieler = aNeu;
    FAbgebrochen = true;
    const TSpieler& s = *aSpieler;
    // The blockers last until Init returns: setting the date must not write its year into the year
    // field, which is filled by a rule of its own below.
    const QSignalBlocker stillMann(FUi->RadioMann);
    const QSignalBlocker stillDatum(FUi->DTPGeburtsdatum);
    (s.Geschlecht() ? FUi->RadioMann : FUi->RadioFrau)->setChecked(true);

    if (aNeu) {
        setWindowTitle(FTexte->GetTextOrDefault(QStringLiteral("NeuerSpieler")));
        SetzeFeld(FUi->EdtSpielernummer, s.Spielernummer(), true);
        SetzeFeld(FUi->EdtVorname, s.Vorname(), false);
        SetzeFeld(FUi->EdtNachname, s.Nachname(), false);
        SetzeFeld(FUi->EdtITSFNummer, s.Lizenznummer(), false);
        SetzeFeld(FUi->EdtVerein, s.Verein(), false);
        SetzeFeld(FUi->EdtVereinssitz, QString(), false);
        SetzeFeld(FUi->EdtOrganisation, QString(), false);
        // A valid date wins, then 1 January of a known birth year, then of 1980. With no date and
        // the year 1995 the picker gets 1 January 1995 and the year field "1995".
        const QDate datum = s.Geburtsdatum().isValid() ? s.Geburtsdatum() : QDate(s.Geburtsjahr() > 0 ? s.Geburtsjahr() : 1980, 1, 1);
        FUi->DTPGeburtsdatum->setDate(datum);
        SetzeFeld(FUi->EdtGeburtsjahr, QString::number(datum.year()).rightJustified(4, QLatin1Char('0')), false);
        FUi->MemoHinweis->hide();
        FUi->GBxDisziplinen->hide();
        CheckNeuenSpieler();
        return;
    }

    setWindowTitle(FTexte->GetTextOrDefault(QStringLiteral("TSpielerBearbeitenDlg")));
    // Pads to at least five digits: 42 becomes "00042", while a longer ID keeps all its digits.
    SetzeFeld(FUi->EdtQuibID, QStringLiteral("%1").arg(s.ID(), 5, 10, QLatin1Char('0')), true);
    SetzeFeld(FUi->EdtSpielernummer, s.Spielernummer(), true);
    const bool frei = s.Temporaer();
    SetzeFeld(FUi->EdtVorname, s.Vorname(), !frei);
    SetzeFeld(FUi->EdtNachname, s.Nachname(), !frei);
    // A register player's value is locked only once it is filled in; a gap, or mere spaces, stays
    // editable so that it can be completed.
    const auto gesperrt = [frei](const QString& aWert) { return !frei && !aWert.trimmed().isEmpty(); };
    SetzeFeld(FUi->EdtITSFNummer, s.Lizenznummer(), gesperrt(s.Lizenznummer()));
    SetzeFeld(FUi->EdtVerein, s.Verein(), gesperrt(s.Verein()));
    SetzeFeld(FUi->EdtVereinssitz, s.Vereinssitz(), gesperrt(s.Vereinssitz()));
    SetzeFeld(FUi->EdtOrganisation, s.Organisation(), gesperrt(s.Organisation()));
    // A birth year of 0 shows as an empty field, which CheckEingaben reads back as 0; the
    // untouched field therefore counts as no change.
    SetzeFeld(FUi->EdtGeburtsjahr, s.Geburtsjahr() == 0 ? QString() : QString::number(s.Geburtsjahr()), false);
    if (s.Geburtsdatum().isValid())
        FUi->DTPGeburtsdatum->setDate(s.Geburtsdatum());
    else if (s.Geburtsjahr() > 0)
        FUi->DTPGeburtsdatum->setDate(QDate(s.Geburtsjahr(), 1, 1));
    if (s.Geburtsdatum().isValid()) {
        // Only the picker, in the birth year's place.
        FUi->LblGeburtsjahr->hide();
        FUi->EdtGeburtsjahr->hide();
        int zeile = 0, spalte = 0, hoehe = 0, breite = 0;
        // A hidden widget keeps its layout cell, so the row of the year field can still be looked
        // up; addWidget then takes the picker out of its old cell.
        FUi->LayoutFelder->getItemPosition(FUi->LayoutFelder->indexOf(FUi->EdtGeburtsjahr), &zeile, &spalte, &hoehe, &breite);
        FUi->LayoutFelder->addWidget(FUi->LblGeburtsdatum, zeile, 0);
        FUi->LayoutFelder->addWidget(FUi->DTPGeburtsdatum, zeile, 1);
    }
    FUi->RadioMann->setEnabled(frei);
    FUi->RadioFrau->setEnabled(frei);
    FUi->MemoHinweis->show();

    // The disciplines he has a team in, in slot order; eleven lines at most.
    const std::array<QLabel*, 11> zeilen = {FUi->LblDisziplin1, FUi->LblDisziplin2, FUi->LblDisziplin3, FUi->LblDisziplin4,
                                            FUi->LblDisziplin5, FUi->LblDisziplin6, FUi->LblDisziplin7, FUi->LblDisziplin8,
                                            FUi->LblDisziplin9, FUi->LblDisziplin10, FUi->LblDisziplin11};
    std::size_t zeile = 0;
    for (const TTeam* team : s.Teams()) {
        if (!team || zeile >= zeilen.size())
            continue;
        // A pair discipline gets the partner's first and last name in brackets; without a partner
        // the discipline's name stands alone.
        QString text = team->GetDisziplinBezeichnung(Daten() ? Daten()->Sprache() : 1);
        if (!team->Einzel()) {
            if (const TSpieler* partner = team->GetTeamPartner(&s))
                text += QStringLiteral(" (") + partner->Vorname() + QLatin1Char(' ') + partner->Nachname() + QLatin1Char(')');
        }
        zeilen[zeile++]->setText(text);
    }
    CheckEingaben();
}

// Text that is empty or too large for an int yields aErsatz; an entered 0 is a number and is
// returned as such.
int TSpielerBearbeitenDlg::GeburtsjahrFeld(int aErsatz) const
{
    bool ok = false;
    const int jahr = FUi->EdtGeburtsjahr->text().trimmed().toInt(&ok);
    return ok ? jahr : aErsatz;
}

// Counts calendar years only: born 1990 gives 34 throughout 2024, whatever the birthday. An
// unreadable field falls back on the stored year, and a category outside 1 to 4 empties the label.
void TSpielerBearbeitenDlg::ZeigeKategorie()
{
    const int alter = QDate::currentDate().year() - GeburtsjahrFeld(FSpieler ? FSpieler->Geburtsjahr() : 0);
    const int kategorie = anmeldung::KategorieNachAlter(alter, FUi->RadioMann->isChecked());
    // The register keeps the German word; the dialog names the category in its language.
    FUi->LblKategorieWert->setText(kategorie >= 1 && kategorie <= 4
                                       ? FTexte->GetTextOrDefault(QStringLiteral("Kategorie%1").arg(kategorie))
                                       : QString());
}

void TSpielerBearbeitenDlg::Pruefe()
{
    if (FNeuerSpieler)
        CheckNeuenSpieler();
    else
        CheckEingaben();
}

void TSpielerBearbeitenDlg::CheckNeuenSpieler()
{
    ZeigeKategorie();
    FUi->BtnSpeichern->setEnabled(!FUi->EdtVorname->text().trimmed().isEmpty()
                                  && !FUi->EdtNachname->text().trimmed().isEmpty());
}

void TSpielerBearbeitenDlg::CheckEingaben()
{
    ZeigeKategorie();
    if (!FSpieler)
        return;
    const TSpieler& s = *FSpieler;
    // Both sides are trimmed, so that added blanks alone do not enable saving.
    const auto anders = [](const QLineEdit* aFeld, const QString& aWert) { return aFeld->text().trimmed() != aWert.trimmed(); };
    const bool namen = !FUi->EdtVorname->text().trimmed().isEmpty() && !FUi->EdtNachname->text().trimmed().isEmpty();
    // The date takes part only if the player has a valid one; otherwise the picker's date was
    // never his and would pass for a change.
    const bool geaendert = anders(FUi->EdtSpielernummer, s.Spielernummer()) || anders(FUi->EdtVorname, s.Vorname())
                           || anders(FUi->EdtNachname, s.Nachname()) || anders(FUi->EdtVerein, s.Verein())
                           || anders(FUi->EdtVereinssitz, s.Vereinssitz()) || anders(FUi->EdtOrganisation, s.Organisation())
                           || anders(FUi->EdtITSFNummer, s.Lizenznummer()) || FUi->RadioMann->isChecked() != s.Geschlecht()
                           || GeburtsjahrFeld(0) != s.Geburtsjahr()
                           || (s.Geburtsdatum().isValid() && FUi->DTPGeburtsdatum->date() != s.Geburtsdatum());
    FUi->BtnSpeichern->setEnabled(namen && geaendert);
}

void TSpielerBearbeitenDlg::DTPGeburtsdatumChange()
{
    FUi->EdtGeburtsjahr->setText(QString::number(FUi->DTPGeburtsdatum->date().year()));
    ZeigeKategorie();
}

void TSpielerBearbeitenDlg::showEvent(QShowEvent* aEreignis)
{
    QDialog::showEvent(aEreignis);
    FUi->EdtVorname->setFocus();
}

void TSpielerBearbeitenDlg::BtnSpeichernClick()
{
    if (!FSpieler)
        return;
    TSpieler& s = *FSpieler;
    s.SetSpielernummer(FUi->EdtSpielernummer->text().trimmed());
    s.SetVorname(FUi->EdtVorname->text().trimmed());
    s.SetNachname(FUi->EdtNachname->text().trimmed());
    s.SetLizenznummer(FUi->EdtITSFNummer->text().trimmed());
    // Reads the licence just stored, already trimmed, so blanks alone do not give a new player
    // status 4.
    if (FNeuerSpieler && !s.Lizenznummer().isEmpty())
        s.SetMitgliedsstatus(4);
    s.SetVerein(FUi->EdtVerein->text().trimmed());
    s.SetVereinssitz(FUi->EdtVereinssitz->text().trimmed());
    s.SetOrganisation(FUi->EdtOrganisation->text().trimmed());
    // An empty year field is stored as 1980, the year Init also assumes for a new player.
    s.SetGeburtsjahr(GeburtsjahrFeld(1980));
    s.SetGeburtsdatum(FUi->DTPGeburtsdatum->date());
    s.SetGeschlecht(FUi->RadioMann->isChecked());
    // Year and gender have to be stored before this, as the category is worked out from the player
    // and not from the label.
    s.SetKategorie(anmeldung::KategorieNachAlter(QDate::currentDate().year() - s.Geburtsjahr(), s.Geschlecht()));
    s.SetAngepasst(!FNeuerSpieler);

    TDaten* daten = Daten();
    if (!FNeuerSpieler && daten && daten->MitDatenbank() && daten->DatenbankAktiv()) {
        if (IWorkerBus* bus = WorkerBus())
            bus->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(&s, AKTION_SPIELER_AKTUALISIEREN)));
    }
    FAbgebrochen = false;
    accept();
}

// Closing by Esc or the window's frame does not pass here; the true set by Init covers those ways.
void TSpielerBearbeitenDlg::BtnAbbrechenClick()
{
    FAbgebrochen = true;
    reject();
}

#include "moc_tspielerbearbeitendlg.cpp"
