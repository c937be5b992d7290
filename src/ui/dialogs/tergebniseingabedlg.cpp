/*
 * Enters the goals of a match set by set, with one column per set and one combo box per team.
 * FModell holds the state: Init builds it from the match, AnpassenSpielModus creates boxes to fit
 * it, ComboBoxChange passes each choice to it and Anzeigen redraws the controls from it. The
 * buttons and their keys share handlers that fill FErgebnis before closing. FSpiel points to the
 * caller's match, which must live as long as the dialog uses it.
 */
#include "ui/dialogs/tergebniseingabedlg.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "model/tspiel.h"
#include "model/tteam.h"
#include "ui/dialogs/formtexte.h"
#include "ui/dialogs/ui_tergebniseingabedlg.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"

namespace {

QString Teamname(const TTeam* aTeam)
{
    return aTeam ? aTeam->Teamname() : QString();
}

} // namespace

// Gives an empty name for a missing team. The dialog for changing the winner uses it too, so both
// show teams alike.
QString ErgebnisTeamname(const TTeam* aTeam)
{
    return aTeam ? aTeam->GetTeamBezeichnung(true, false, true, false, false, false) : QString();
}

TErgebnisEingabeDlg::TErgebnisEingabeDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TErgebnisEingabeDlg>())
    , FUebersetzer(ErgebnisEingabeKontext, FormSprache())
{
    ui->setupUi(this);
    connect(ui->BtnSpeichern, &QPushButton::clicked, this, &TErgebnisEingabeDlg::BtnSpeichernClick);
    connect(ui->BtnZwischenergebnis, &QPushButton::clicked, this, &TErgebnisEingabeDlg::BtnZwischenergebnisClick);
    connect(ui->BtnAbbrechen, &QPushButton::clicked, this, &TErgebnisEingabeDlg::BtnAbbrechenClick);
    QFont fett = ui->LblUeberschrift->font();
    fett.setBold(true);
    ui->LblUeberschrift->setFont(fett);
    ui->LblErgebnis->setFont(fett);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TErgebnisEingabeDlg::SetSprache);
    TexteAnwenden();
}

TErgebnisEingabeDlg::~TErgebnisEingabeDlg() = default;

QString TErgebnisEingabeDlg::Text(const char* aID) const
{
    return FUebersetzer.GetTextOrDefault(QLatin1String(aID));
}

QComboBox* TErgebnisEingabeDlg::ComboBox(int aSpalte, int aTeam) const
{
    // Columns and teams count from 1, the storage from 0: column 1, team 2 is FComboBoxen[0][1].
    // Anything outside gives nullptr.
    if (aSpalte < 1 || aSpalte > static_cast<int>(FComboBoxen.size()) || (aTeam != 1 && aTeam != 2))
        return nullptr;
    return FComboBoxen[static_cast<std::size_t>(aSpalte - 1)][static_cast<std::size_t>(aTeam - 1)];
}

void TErgebnisEingabeDlg::Init(const TSpiel& aSpiel, bool aAendern)
{
    FSpiel = &aSpiel;
    FAendern = aAendern;
    // Preset as cancelled, because the window's close button ends the dialog without running
    // BtnAbbrechenClick.
    FErgebnis = TErgebnisEingabeModell::Abbrechen();
    const TErgebnisEingabeRahmen rahmen = ErgebnisEingabeRahmen(aSpiel);
    if (rahmen.DoubleKOFinale) {
        if (TNxLogger* logger = getDefaultLogger())
            logger->debug(QStringLiteral("TErgebnisEingabeDlg"), QStringLiteral("Finalspiel Doppel-KO"), NXLCAT_NONE);
    }
    // Must be replaced before the boxes are built, as it supplies their number and their highest
    // goals.
    FModell = TErgebnisEingabeModell(rahmen, aSpiel.Saetze(), aSpiel.Gewinner(), aAendern);
    ui->LblTeam1->setText(ErgebnisTeamname(aSpiel.Team1()));
    ui->LblTeam2->setText(ErgebnisTeamname(aSpiel.Team2()));
    // Changing a result stores no intermediate one.
    ui->BtnZwischenergebnis->setVisible(!aAendern);
    // Must precede TexteAnwenden, which ends in Anzeigen and expects a box for every column of the
    // model.
    AnpassenSpielModus();
    // Shows the model as well: its result line is one of the texts.
    TexteAnwenden();
    // The number of set columns decides the width.
    adjustSize();
    // There is no first box when the model has no columns.
    if (QComboBox* erste = ComboBox(1, 1))
        erste->setFocus();
}

void TErgebnisEingabeDlg::AnpassenSpielModus()
{
    // Deleting a box also takes it out of the layout and its parent. The list is emptied right
    // after, so no dangling pointers remain.
    for (const auto& paar : FComboBoxen) {
        for (QComboBox* box : paar)
            delete box;
    }
    FComboBoxen.clear();
    // Sets won with two-digit goals need wider boxes: 10 gives a width of 58, 9 gives 52.
    const bool breit = FModell.Rahmen().Modus.ToreSatzgewinn() > 9;
    for (int spalte = 1; spalte <= FModell.Spalten(); ++spalte) {
        std::array<QComboBox*, 2> paar{};
        for (int team = 1; team <= 2; ++team) {
            auto* box = new QComboBox(ui->PnlSaetze);
            box->setObjectName(QStringLiteral("ComboBoxSatz%1Team%2").arg(spalte).arg(team));
            // Entries run from 0 upwards, so the index equals the goals: a maximum of 7 makes
            // eight entries. ComboBoxChange and Anzeigen both depend on this.
            for (int tore = 0; tore <= FModell.MaxTore(spalte); ++tore)
                box->addItem(QString::number(tore));
            box->setMinimumWidth(breit ? 58 : 52);
            // The focused box gets key presses before the dialog does, so the shortcuts have to be
            // caught there.
            box->installEventFilter(this);
            // Connected only after filling, because the first entry added makes index 0 current
            // and would already report a change.
            connect(box, &QComboBox::currentIndexChanged, this,
                    [this, spalte, team](int aIndex) { ComboBoxChange(spalte, team, aIndex); });
            // Team 1 goes into row 0 and team 2 into row 1. Grid column 0 gets no box, since the
            // sets start at 1.
            ui->GridSaetze->addWidget(box, team - 1, spalte);
            paar[static_cast<std::size_t>(team - 1)] = box;
        }
        FComboBoxen.push_back(paar);
    }
}

void TErgebnisEingabeDlg::Anzeigen()
{
    for (int spalte = 1; spalte <= FModell.Spalten(); ++spalte) {
        for (int team = 1; team <= 2; ++team) {
            QComboBox* box = ComboBox(spalte, team);
            // Without the blocker, setting the index would call ComboBoxChange, which writes to
            // the model and calls Anzeigen again in the middle of this loop.
            const QSignalBlocker sperre(box);
            box->setCurrentIndex(FModell.Tore(spalte, team));
            box->setEnabled(FModell.SpalteAktiv(spalte));
        }
    }
    // Any value other than 0, 1 or 2 means there is no result to show, and the line is cleared.
    switch (FModell.Gewinner()) {
    case 1:
    case 2:
        ui->LblErgebnis->setText(Text("Gewinner") + QLatin1Char(' ')
                                 + (FModell.Gewinner() == 1 ? ui->LblTeam1->text() : ui->LblTeam2->text()));
        break;
    case 0:
        ui->LblErgebnis->setText(Text("Unentschieden"));
        break;
    default:
        ui->LblErgebnis->clear();
        break;
    }
    ui->BtnSpeichern->setEnabled(FModell.BestaetigenAktiv());
}

void TErgebnisEingabeDlg::ComboBoxChange(int aSpalte, int aTeam, int aTore)
{
    // Ctrl counts if it was down at the last key press in a box or is down now, which also covers
    // the mouse. It turns the last argument of SetTore to false.
    const bool strg = FStrgTaste || QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    // The remembered key applies to one change only.
    FStrgTaste = false;
    FModell.SetTore(aSpalte, aTeam, aTore, !strg);
    // Redraws everything, not just the changed box, because the model decides the active columns,
    // the winner and the save button.
    Anzeigen();
}

// ---- Keys and buttons ------------------------------------------------------------------------

bool TErgebnisEingabeDlg::Taste(const QKeyEvent& aEvent)
{
    // True means the key is used up. That holds even when its button is disabled or hidden, so
    // Enter and Z never reach the combo box or the default handling.
    switch (aEvent.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ui->BtnSpeichern->isEnabled())
            BtnSpeichernClick();
        return true;
    case Qt::Key_Z:
        // The button is hidden while a result is being changed, and then Z does nothing.
        if (ui->BtnZwischenergebnis->isVisible() && ui->BtnZwischenergebnis->isEnabled())
            BtnZwischenergebnisClick();
        return true;
    case Qt::Key_Escape:
        // Handled here and not by QDialog, so that FErgebnis is set to cancelled as with the
        // button.
        BtnAbbrechenClick();
        return true;
    default:
        return false;
    }
}

void TErgebnisEingabeDlg::keyPressEvent(QKeyEvent* aEvent)
{
    // Reached when the focus is outside the boxes; the same shortcuts apply there.
    if (!Taste(*aEvent))
        QDialog::keyPressEvent(aEvent);
}

bool TErgebnisEingabeDlg::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(aObjekt)) {
        const auto* taste = static_cast<QKeyEvent*>(aEvent);
        if (Taste(*taste))
            return true;
        // Noted before the box handles the key, since the change it causes arrives in
        // ComboBoxChange straight afterwards. A later key without Ctrl clears it again.
        FStrgTaste = taste->modifiers().testFlag(Qt::ControlModifier);
    }
    return QDialog::eventFilter(aObjekt, aEvent);
}

void TErgebnisEingabeDlg::BtnSpeichernClick()
{
    // The argument separates the final result (false) from an intermediate one (true). FErgebnis
    // must be filled before accept, as the caller reads it once exec returns.
    FErgebnis = FModell.Bestaetigen(false);
    accept();
}

void TErgebnisEingabeDlg::BtnZwischenergebnisClick()
{
    FErgebnis = FModell.Bestaetigen(true);
    accept();
}

void TErgebnisEingabeDlg::BtnAbbrechenClick()
{
    FErgebnis = TErgebnisEingabeModell::Abbrechen();
    reject();
}

// ---- Texts -----------------------------------------------------------------------------------

void TErgebnisEingabeDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TErgebnisEingabeDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    // A match that already holds sets gets the title for changing, even if Init was called with
    // aAendern false.
    const bool aendern = FAendern || (FSpiel && !FSpiel->Saetze().empty());
    setWindowTitle(Text(aendern ? "CaptionAendern" : "Caption"));
    if (!FSpiel)
        return;
    const QString paarung = QStringLiteral(" (") + Teamname(FSpiel->Team1()) + QLatin1Char(' ') + Text("gegen")
                          + QLatin1Char(' ') + Teamname(FSpiel->Team2()) + QLatin1Char(')');
    // A knock-out match shows its own name before the pairing. A preliminary match is built from
    // round and number, for example "Vorrunde 3, Spiel 2 (A gegen B)" if the texts equal their
    // keys.
    if (FSpiel->IsKOSpiel()) {
        ui->LblUeberschrift->setText(FSpiel->Bezeichnung() + paarung);
    } else {
        ui->LblUeberschrift->setText(Text("Vorrunde") + QLatin1Char(' ') + QString::number(FSpiel->Rundennummer())
                                     + QStringLiteral(", ") + Text("Spiel") + QLatin1Char(' ')
                                     + QString::number(FSpiel->Spielnummer()) + paarung);
    }
    // The result line contains translated words, so it must be rebuilt after each language change.
    Anzeigen();
}

#include "moc_tergebniseingabedlg.cpp"
