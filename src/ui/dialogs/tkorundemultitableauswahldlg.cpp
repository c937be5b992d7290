/*
 * Lets the user set, for each table type, how many teams reach the knock-out round. FTypen is the
 * shared state: Init fills it from the tournament, ComboBoxTeamanzahlChange keeps its qualifier
 * counts in step with the lists, and Auswahl builds the answer from it. Table types count from 1,
 * and the arrays are indexed by them directly, so entry 0 is not used here. The buttons set the
 * flags and then close the dialog.
 */
#include "ui/dialogs/tkorundemultitableauswahldlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/dialogs/formtexte.h"
#include "ui_tkorundemultitableauswahldlg.h"
#include "utility/tdatamoduletranslation.h"

TKORundeMultitableAuswahlDlg::TKORundeMultitableAuswahlDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TKORundeMultitableAuswahlDlg>())
    , FUebersetzer(QStringLiteral("KORundeMultitableAuswahlDlg"), FormSprache())
{
    ui->setupUi(this);
    for (int typ = 1; typ <= AnzahlTischtypen; ++typ)
        connect(Liste(typ), &QComboBox::currentTextChanged, this, [this, typ] { ComboBoxTeamanzahlChange(typ); });
    connect(ui->BtnWeiter, &QPushButton::clicked, this, [this] {
        FAbgebrochen = false;
        FKORunde = true;
        // The system is taken over on this path alone; the other two buttons leave FKOSystem as it
        // was.
        FKOSystem = ui->ComboBoxKOSystem->currentIndex();
        accept();
    });
    connect(ui->BtnOhneKORunde, &QPushButton::clicked, this, [this] {
        FAbgebrochen = false;
        FKORunde = false;
        accept();
    });
    connect(ui->BtnAbbrechen, &QPushButton::clicked, this, [this] {
        FAbgebrochen = true;
        reject();
    });
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TKORundeMultitableAuswahlDlg::SetSprache);
    TexteAnwenden();
}

TKORundeMultitableAuswahlDlg::~TKORundeMultitableAuswahlDlg() = default;

// aTischtyp has to lie between 1 and the number of lists, as the index is not checked. A further
// table type needs a new entry both here and in Ausgeschieden.
QComboBox* TKORundeMultitableAuswahlDlg::Liste(int aTischtyp) const
{
    QComboBox* const listen[] = {ui->ComboBoxTeamanzahl1, ui->ComboBoxTeamanzahl2, ui->ComboBoxTeamanzahl3,
                                 ui->ComboBoxTeamanzahl4, ui->ComboBoxTeamanzahl5};
    return listen[aTischtyp - 1];
}

QLabel* TKORundeMultitableAuswahlDlg::Ausgeschieden(int aTischtyp) const
{
    QLabel* const labels[] = {ui->LblAusgeschieden1, ui->LblAusgeschieden2, ui->LblAusgeschieden3,
                              ui->LblAusgeschieden4, ui->LblAusgeschieden5};
    return labels[aTischtyp - 1];
}

void TKORundeMultitableAuswahlDlg::Init(TDisziplin* aDiszi)
{
    FDisziplin = aDiszi;
    // Cancelled is the starting state, because Escape or closing the window ends the dialog
    // without passing through the cancel button's handler.
    FAbgebrochen = true;
    FKORunde = true;
    FTypen = {};
    const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    if (aDiszi && turnier)
        FTypen = MultitableTypen(*turnier, *aDiszi);
    FTeamAnzahlGes = 0;
    for (int typ = 1; typ <= AnzahlTischtypen; ++typ)
        FTeamAnzahlGes += FTypen[static_cast<std::size_t>(typ)].Teams;
    // Selected before the double system may be removed, so the removal does not hit the current
    // entry.
    ui->ComboBoxKOSystem->setCurrentIndex(KOSystemEinfach);
    if (FTeamAnzahlGes <= 2 && ui->ComboBoxKOSystem->count() > 1)
        ui->ComboBoxKOSystem->removeItem(KOSystemDoppel);
    for (int typ = 1; typ <= AnzahlTischtypen; ++typ) {
        const TMultitableTyp& eintrag = FTypen[static_cast<std::size_t>(typ)];
        QComboBox* liste = Liste(typ);
        // Clearing and refilling the list changes its text several times. Unblocked, each change
        // would reach ComboBoxTeamanzahlChange and could overwrite the qualifier count that is
        // shown below.
        const QSignalBlocker sperre(liste);
        liste->clear();
        liste->addItems(MultitableListe(eintrag.Teams));
        liste->setEditText(QString::number(eintrag.Quali));
        // A negative ID means that this table type has no discipline, so there is nothing to
        // choose.
        liste->setEnabled(eintrag.DisziplinID >= 0);
        Ausgeschieden(typ)->setText(QString::number(eintrag.Teams - eintrag.Quali));
    }
    TexteAnwenden();
}

void TKORundeMultitableAuswahlDlg::ComboBoxTeamanzahlChange(int aTischtyp)
{
    TMultitableTyp& eintrag = FTypen[static_cast<std::size_t>(aTischtyp)];
    QComboBox* liste = Liste(aTischtyp);
    const QString text = liste->currentText();
    const auto anzahl = MultitableAnzahlAusText(text, eintrag.Teams);
    // Comparing the texts also catches numbers written differently: "08" read as 8 is replaced by
    // "8". Blanks around the number are accepted.
    if (!anzahl || QString::number(*anzahl) != text.trimmed()) {
        // Not a number, or out of range: the list shows what counts.
        const QSignalBlocker sperre(liste);
        // Without a readable number the last valid count returns. Signals are blocked because
        // setting the text would call this method again.
        liste->setEditText(QString::number(anzahl.value_or(eintrag.Quali)));
    }
    // An unreadable input leaves the count untouched, so the label below goes on showing the teams
    // left out by the last valid one: 12 teams with 8 qualified give 4.
    if (anzahl)
        eintrag.Quali = *anzahl;
    Ausgeschieden(aTischtyp)->setText(QString::number(eintrag.Teams - eintrag.Quali));
}

// Put together anew on each call from the current state. The counts are filled in after a cancel
// too, so the caller has to look at Abgebrochen first.
TKOMultitableAuswahl TKORundeMultitableAuswahlDlg::Auswahl() const
{
    TKOMultitableAuswahl auswahl;
    auswahl.Abgebrochen = FAbgebrochen;
    auswahl.KORunde = FKORunde;
    auswahl.KOSystem = FKOSystem;
    for (int typ = 1; typ <= AnzahlTischtypen; ++typ)
        auswahl.QualiTeams[static_cast<std::size_t>(typ)] = FTypen[static_cast<std::size_t>(typ)].Quali;
    return auswahl;
}

int TKORundeMultitableAuswahlDlg::GetAnzahlQualifizierteTeams(int aTischtyp) const
{
    return Auswahl().GetAnzahlQualifizierteTeams(aTischtyp);
}

int TKORundeMultitableAuswahlDlg::GetDisziplinIDTischtyp(int aTischtyp) const
{
    // Out of range gives -1, which a caller can treat like a table type without a discipline,
    // whose ID is negative as well.
    if (aTischtyp < 1 || aTischtyp > AnzahlTischtypen)
        return -1;
    return FTypen[static_cast<std::size_t>(aTischtyp)].DisziplinID;
}

void TKORundeMultitableAuswahlDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TKORundeMultitableAuswahlDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    KOSystemTexteAn(*ui->ComboBoxKOSystem, FUebersetzer);
}

#include "moc_tkorundemultitableauswahldlg.cpp"
