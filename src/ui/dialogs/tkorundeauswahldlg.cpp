/*
 * Lets the user divide the ranking into up to three knock-out brackets, each taking its teams from
 * those the brackets above have left, and gathers the answer in F. Stufe ties a level to its
 * widgets and to its count in F, so the other methods can loop over the levels. ZustandAnwenden
 * derives what is enabled, and Neuberechnen passes the remaining teams down. Init has to run
 * before the dialog is used, as changes of the counts are ignored until then. The buttons set the
 * flags in F that tell continue, no knock-out and cancel apart.
 */
#include "ui/dialogs/tkorundeauswahldlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

#include "ui/dialogs/formtexte.h"
#include "ui_tkorundeauswahldlg.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// These values also index the arrays below and bound the loops, so they have to stay 0 to 2 in the
// order of the brackets.
constexpr int Profi = 0;
constexpr int Amateur = 1;
constexpr int Rookie = 2;
// The amateur and newcomer lists' first text.
constexpr int ListeVorgabe = 32;

} // namespace

TKORundeAuswahlDlg::TKORundeAuswahlDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TKORundeAuswahlDlg>())
    , FUebersetzer(QStringLiteral("KORundeAuswahlDlg"), FormSprache())
{
    ui->setupUi(this);
    for (int stufe = Profi; stufe <= Rookie; ++stufe) {
        const TStufe s = Stufe(stufe);
        // clicked comes from the user's action and not from setChecked, so Init can set the boxes
        // without starting a recalculation.
        connect(s.Box, &QCheckBox::clicked, this, [this, stufe] {
            ZustandAnwenden();
            if (stufe != Profi)
                Neuberechnen(stufe);
        });
        // The system decides whether a third-place match can be chosen, so the enabled states are
        // derived anew.
        connect(s.System, &QComboBox::currentIndexChanged, this, [this] { ZustandAnwenden(); });
        connect(s.Teams, &QComboBox::currentTextChanged, this, [this, stufe] { AnzahlGeaendert(stufe); });
    }
    connect(ui->BtnWeiter, &QPushButton::clicked, this, &TKORundeAuswahlDlg::BtnWeiterClick);
    connect(ui->BtnOhneKORunde, &QPushButton::clicked, this, &TKORundeAuswahlDlg::BtnOhneKORundeClick);
    connect(ui->BtnAbbrechen, &QPushButton::clicked, this, &TKORundeAuswahlDlg::BtnAbbrechenClick);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TKORundeAuswahlDlg::SetSprache);
    TexteAnwenden();
}

TKORundeAuswahlDlg::~TKORundeAuswahlDlg() = default;

// Zahl points into the member F, so writing through it changes the answer itself. The pointers
// stay valid when Init assigns a new value to F.
TKORundeAuswahlDlg::TStufe TKORundeAuswahlDlg::Stufe(int aStufe)
{
    switch (aStufe) {
    case Profi:
        return {ui->CheckBoxProfiKO, ui->ComboBoxProfiKOSystem, ui->ComboBoxProfiKOTeams, ui->LblProfiKOTeams,
                ui->CheckBoxProfiSpielPlatz3, &F.ProfiKOTeams};
    case Amateur:
        return {ui->CheckBoxAmateurKO, ui->ComboBoxAmateurKOSystem, ui->ComboBoxAmateurKOTeams, ui->LblAmateurKOTeams,
                ui->CheckBoxAmateurSpielPlatz3, &F.AmateurKOTeams};
    default:
        return {ui->CheckBoxRookieKO, ui->ComboBoxRookieKOSystem, ui->ComboBoxRookieKOTeams, ui->LblRookieKOTeams,
                ui->CheckBoxRookieSpielPlatz3, &F.RookieKOTeams};
    }
}

void TKORundeAuswahlDlg::Init(TDisziplin* aDiszi, bool aMultitable)
{
    FInitialisiert = false;
    FDisziplin = aDiszi;
    FMultiTable = aMultitable;
    F = TKOAuswahl{};
    FTeamsAnzahl = aDiszi ? TeamsOhneFreilos(*aDiszi) : 0;
    // A double knock-out is not offered for two teams or fewer. The test of count() keeps a
    // repeated Init from removing the last entry.
    if (FTeamsAnzahl <= 2 && ui->ComboBoxProfiKOSystem->count() > 1)
        ui->ComboBoxProfiKOSystem->removeItem(KOSystemDoppel);
    F.ProfiKOTeams = ProfiKOVorgabe(FTeamsAnzahl);
    for (int stufe = Profi; stufe <= Rookie; ++stufe) {
        const TStufe s = Stufe(stufe);
        const QSignalBlocker sperre(s.Teams);
        s.Box->setChecked(stufe == Profi);
        s.System->setCurrentIndex(KOSystemEinfach);
        s.Platz3->setChecked(true);
        QStringList eintraege;
        for (int i = 0; i < s.Teams->count(); ++i)
            eintraege.push_back(s.Teams->itemText(i));
        // The professional list starts at the preset for the team count, the other two at 32.
        s.Teams->setCurrentIndex(KOListenIndex(stufe == Profi ? F.ProfiKOTeams : ListeVorgabe, eintraege));
    }
    // Has to come before Neuberechnen, which reads the enabled states of the boxes. Called with
    // Profi, that method leaves the professional count as set above and displays it.
    ZustandAnwenden();
    Neuberechnen(Profi);
    FInitialisiert = true;
    TexteAnwenden();
}

void TKORundeAuswahlDlg::ZustandAnwenden()
{
    // Each level needs the one above it. If the professional box is unticked, all three levels are
    // off even with the amateur box still ticked; that tick is kept and counts again once the
    // professional box is ticked.
    const bool profi = ui->CheckBoxProfiKO->isChecked();
    ui->CheckBoxAmateurKO->setEnabled(profi);
    const bool amateur = profi && ui->CheckBoxAmateurKO->isChecked();
    ui->CheckBoxRookieKO->setEnabled(amateur);
    const bool rookie = amateur && ui->CheckBoxRookieKO->isChecked();
    const bool an[3] = {profi, amateur, rookie};
    for (int stufe = Profi; stufe <= Rookie; ++stufe) {
        const TStufe s = Stufe(stufe);
        s.System->setEnabled(an[stufe]);
        s.Teams->setEnabled(an[stufe]);
        s.Platz3->setEnabled(an[stufe] && s.System->currentIndex() == KOSystemEinfach);
    }
    ui->BtnWeiter->setEnabled(profi);
}

void TKORundeAuswahlDlg::ZeigeAnzahl(int aStufe)
{
    const TStufe s = Stufe(aStufe);
    s.Anzahl->setText(QString::number(*s.Zahl));
}

void TKORundeAuswahlDlg::Neuberechnen(int aAb)
{
    const bool an[3] = {true, ui->CheckBoxAmateurKO->isEnabled() && ui->CheckBoxAmateurKO->isChecked(),
                        ui->CheckBoxRookieKO->isEnabled() && ui->CheckBoxRookieKO->isChecked()};
    // The professional count is set by Init and AnzahlGeaendert, so the loop begins at amateur at
    // the earliest. It has to run downwards, because the newcomer's rest depends on the amateur
    // count just calculated. With 40 teams and 16 professionals, 24 are left for amateurs; if they
    // take all 24, the newcomers get 0.
    for (int stufe = std::max(aAb, Amateur); stufe <= Rookie; ++stufe) {
        const TStufe s = Stufe(stufe);
        const int vorher = stufe == Amateur ? F.ProfiKOTeams : F.ProfiKOTeams + F.AmateurKOTeams;
        const int rest = std::max(FTeamsAnzahl - vorher, 0);
        // A level that is off takes no teams. Otherwise an unreadable text keeps the previous
        // count, which is still cut to what is left.
        if (!an[stufe])
            *s.Zahl = 0;
        else
            *s.Zahl = std::min(KOAnzahlAusText(s.Teams->currentText(), *s.Zahl, rest).value_or(*s.Zahl), rest);
    }
    for (int stufe = Profi; stufe <= Rookie; ++stufe)
        ZeigeAnzahl(stufe);
    ui->LblAusgeschiedeneTeams->setText(
        QString::number(FTeamsAnzahl - F.ProfiKOTeams - F.AmateurKOTeams - F.RookieKOTeams));
}

void TKORundeAuswahlDlg::AnzahlGeaendert(int aStufe)
{
    if (!FInitialisiert)
        return;
    const TStufe s = Stufe(aStufe);
    // Teams already taken by the brackets above: with 16 professionals and 8 amateurs, 24 of 40
    // are gone and a newcomer bracket can have 16.
    const int vorher = aStufe == Profi ? 0 : aStufe == Amateur ? F.ProfiKOTeams : F.ProfiKOTeams + F.AmateurKOTeams;
    const auto anzahl = KOAnzahlAusText(s.Teams->currentText(), *s.Zahl, FTeamsAnzahl - vorher);
    if (!anzahl) {
        // Not a number: the list shows the count it had.
        const QSignalBlocker sperre(s.Teams);
        // With signals blocked, as the new text would otherwise call this method again.
        s.Teams->setEditText(QString::number(*s.Zahl));
        return;
    }
    // Stored here because the recalculation leaves this level out; the lower levels read their own
    // text again there.
    if (aStufe == Profi)
        F.ProfiKOTeams = *anzahl;
    Neuberechnen(aStufe == Profi ? Amateur : aStufe);
}

void TKORundeAuswahlDlg::BtnWeiterClick()
{
    F.Abgebrochen = false;
    F.KORunde = true;
    // A tick in a disabled box does not count, nor does a bracket without teams.
    const auto gewaehlt = [](const TStufe& aStufe) {
        return aStufe.Box->isEnabled() && aStufe.Box->isChecked() && *aStufe.Zahl > 0;
    };
    // The three arrays follow the order of the levels, so that one index reaches the fields of the
    // same bracket.
    bool* gewaehltFelder[3] = {&F.ProfiKO, &F.AmateurKO, &F.RookieKO};
    int* systeme[3] = {&F.ProfiKOSystem, &F.AmateurKOSystem, &F.RookieKOSystem};
    bool* platz3[3] = {&F.ProfiSpielPlatz3, &F.AmateurSpielPlatz3, &F.RookieSpielPlatz3};
    for (int stufe = Profi; stufe <= Rookie; ++stufe) {
        const TStufe s = Stufe(stufe);
        *gewaehltFelder[stufe] = gewaehlt(s);
        *systeme[stufe] = s.System->currentIndex();
        // A tick the double knock-out greys out does not count.
        *platz3[stufe] = s.Platz3->isChecked() && s.Platz3->isEnabled();
    }
    // No bracket with teams remains, so the answer counts as cancelled although the dialog closes
    // with accept(). Callers have to ask Abgebrochen() and not rely on the dialog's return code.
    if (!F.ProfiKO && !F.AmateurKO && !F.RookieKO)
        F.Abgebrochen = true;
    accept();
}

void TKORundeAuswahlDlg::BtnOhneKORundeClick()
{
    // Going on without a knock-out round is a valid answer, told apart from a cancel by these two
    // flags.
    F.Abgebrochen = false;
    F.KORunde = false;
    accept();
}

void TKORundeAuswahlDlg::BtnAbbrechenClick()
{
    F.Abgebrochen = true;
    reject();
}

void TKORundeAuswahlDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TKORundeAuswahlDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    for (QComboBox* liste : {ui->ComboBoxProfiKOSystem, ui->ComboBoxAmateurKOSystem, ui->ComboBoxRookieKOSystem})
        KOSystemTexteAn(*liste, FUebersetzer);
}

#include "moc_tkorundeauswahldlg.cpp"
