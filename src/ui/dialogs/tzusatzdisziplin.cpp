/*
 * Builds the tab page for one additional discipline and turns its widgets back into values. A null
 * FDisziplin means a new discipline: its fields are open, and each change of the code runs a check
 * that enables or disables the rest. The page of an existing discipline shows its data with the
 * inputs disabled. The click handlers keep doubles, singles and team competition exclusive and
 * adapt the categories to them. Werte() collects the result, and FVater supplies the translator
 * and the codes to compare with, and is told of changes.
 */
#include "ui/dialogs/tzusatzdisziplin.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "ui/dialogs/kuerzeleingabe.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/main/basis/schriften.h"
#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

namespace {

// The category Werte() reports for a team competition. It has no radio button of its own.
constexpr int KategorieTeamwettbewerb = 9;

// Buttons with the same parent exclude each other in Qt, so passing the group box is what makes
// the categories a single choice.
QRadioButton* Radio(QWidget* aEltern, const char* aName)
{
    auto* knopf = new QRadioButton(aEltern);
    knopf->setObjectName(QString::fromLatin1(aName));
    return knopf;
}

} // namespace

// FVater is used without a null check and has to outlive the page's calls to it; aDisziplin may be
// null. Uebersetzen() sets texts on the widgets, so they have to be created first.
TZusatzDisziplin::TZusatzDisziplin(QTabWidget* aSeiten, TNeuesTurnierDlgV2* aVater, TDisziplin* aDisziplin)
    : QWidget(aSeiten)
    , FSeiten(aSeiten)
    , FVater(aVater)
    , FDisziplin(aDisziplin)
{
    setObjectName(QStringLiteral("PnlZusatzDisziplinTab"));
    ErstelleSteuerelemente();
    Uebersetzen();
}

TZusatzDisziplin::~TZusatzDisziplin() = default;

// Creates the widgets, fills them from the discipline and lays them out. The handlers are
// connected only after the initial state is set.
void TZusatzDisziplin::ErstelleSteuerelemente()
{
    const TDisziplin* d = FDisziplin;
    const bool neu = d == nullptr;

    EditDisziplinBezKurz = new QLineEdit(this);
    EditDisziplinBezKurz->setObjectName(QStringLiteral("EditDisziplinBezKurz"));
    // A discipline's code shows whole, as it names its folder; a new one is typed to the limit.
    if (neu)
        KuerzelEingabe(*EditDisziplinBezKurz, true);
    // Wide enough for three characters whatever the labels beside it take (the German ones are
    // long), and the long name keeps room to be read.
    EditDisziplinBezKurz->setFixedWidth(60);
    EditDisziplinBezKurz->setText(d ? d->Bezeichnung() : QString());
    EditDisziplinBezKurz->setEnabled(neu);
    EditDisziplinBezLang = new QLineEdit(this);
    EditDisziplinBezLang->setObjectName(QStringLiteral("EditDisziplinBezLang"));
    EditDisziplinBezLang->setMinimumWidth(150);
    EditDisziplinBezLang->setText(d ? d->BezeichnungLang() : QString());
    EditDisziplinBezLang->setEnabled(neu);
    LblDisziplinBezKurz = new QLabel(this);
    LblDisziplinBezLang = new QLabel(this);
    LblHinweisDisziplinBez = new QLabel(this);
    LblHinweisDisziplinBez->setFont(schriften::Sans(8));

    GroupBoxZusatzdisziplinKategorie = new QGroupBox(this);
    GroupBoxZusatzdisziplinKategorie->setObjectName(QStringLiteral("GroupBoxZusatzdisziplinKategorie"));
    RadioButtonZusatzdisziplinOffen = Radio(GroupBoxZusatzdisziplinKategorie, "RadioButtonZusatzdisziplinOffen");
    RadioButtonZusatzdisziplinHerren = Radio(GroupBoxZusatzdisziplinKategorie, "RadioButtonZusatzdisziplinHerren");
    RadioButtonZusatzdisziplinDamen = Radio(GroupBoxZusatzdisziplinKategorie, "RadioButtonZusatzdisziplinDamen");
    RadioButtonZusatzdisziplinJunioren = Radio(GroupBoxZusatzdisziplinKategorie, "RadioButtonZusatzdisziplinJunioren");
    RadioButtonZusatzdisziplinSenioren = Radio(GroupBoxZusatzdisziplinKategorie, "RadioButtonZusatzdisziplinSenioren");
    RadioButtonZusatzdisziplinDYP = Radio(GroupBoxZusatzdisziplinKategorie, "RadioButtonZusatzdisziplinDYP");
    RadioButtonZusatzdisziplinMixed = Radio(GroupBoxZusatzdisziplinKategorie, "RadioButtonZusatzdisziplinMixed");
    // The numbers do not follow the order of the buttons: 3 is Senioren and 4 is Junioren. 6 and 7
    // share the DYP button, for which Werte() returns 6. A number without a button, such as 9,
    // leaves all of them unchecked. Werte() holds the reverse mapping, so a new category has to be
    // added in both places.
    const int kategorie = d ? d->Kategorie() : 0;
    RadioButtonZusatzdisziplinOffen->setChecked(neu || kategorie == 0);
    RadioButtonZusatzdisziplinHerren->setChecked(kategorie == 1 && !neu);
    RadioButtonZusatzdisziplinDamen->setChecked(kategorie == 2 && !neu);
    RadioButtonZusatzdisziplinJunioren->setChecked(kategorie == 4 && !neu);
    RadioButtonZusatzdisziplinSenioren->setChecked(kategorie == 3 && !neu);
    RadioButtonZusatzdisziplinDYP->setChecked(!neu && (kategorie == 6 || kategorie == 7));
    RadioButtonZusatzdisziplinMixed->setChecked(!neu && kategorie == 8);
    // DYP and Mixed are not offered for singles. A new discipline starts as doubles and therefore
    // shows them.
    const bool einzel = d && d->Einzel();
    RadioButtonZusatzdisziplinDYP->setVisible(!einzel);
    RadioButtonZusatzdisziplinMixed->setVisible(!einzel);
    auto* kategorien = new QGridLayout(GroupBoxZusatzdisziplinKategorie);
    const QRadioButton* reihenfolge[] = {RadioButtonZusatzdisziplinOffen, RadioButtonZusatzdisziplinHerren,
                                         RadioButtonZusatzdisziplinDamen, RadioButtonZusatzdisziplinJunioren,
                                         RadioButtonZusatzdisziplinSenioren, RadioButtonZusatzdisziplinDYP,
                                         RadioButtonZusatzdisziplinMixed};
    // Four buttons to a row: index 5, the DYP button, lands in row 1, column 1.
    for (int i = 0; i < 7; ++i)
        kategorien->addWidget(const_cast<QRadioButton*>(reihenfolge[i]), i / 4, i % 4);

    const bool team = d && d->TeamWettbewerb();
    CheckBoxZusatzdisziplinDoppel = new QCheckBox(this);
    CheckBoxZusatzdisziplinDoppel->setObjectName(QStringLiteral("CheckBoxZusatzdisziplinDoppel"));
    // A new discipline starts as doubles. For an existing one a team competition rules out both
    // boxes, and otherwise Einzel() decides between them.
    CheckBoxZusatzdisziplinDoppel->setChecked(neu || (!team && !einzel));
    CheckBoxZusatzdisziplinEinzel = new QCheckBox(this);
    CheckBoxZusatzdisziplinEinzel->setObjectName(QStringLiteral("CheckBoxZusatzdisziplinEinzel"));
    CheckBoxZusatzdisziplinEinzel->setChecked(!neu && !team && einzel);
    const TDaten* daten = Daten();
    const bool mannschaften = daten && daten->Einstellungen().MannschaftsWettbewerb();
    // The team box exists only if the tournament allows team competitions and none is counted yet,
    // or if this discipline is the one. Otherwise the pointer stays null, so shared code has to
    // test it; the box's own click handler is connected only here.
    if (mannschaften && (FVater->AnzahlMannschaftswettbewerbe() == 0 || team)) {
        CheckBoxZusatzdisziplinTeamwettbewerb = new QCheckBox(this);
        CheckBoxZusatzdisziplinTeamwettbewerb->setObjectName(QStringLiteral("CheckBoxZusatzdisziplinTeamwettbewerb"));
        CheckBoxZusatzdisziplinTeamwettbewerb->setChecked(team);
        connect(CheckBoxZusatzdisziplinTeamwettbewerb, &QCheckBox::clicked, this,
                &TZusatzDisziplin::CheckBoxZusatzdisziplinTeamwettbewerbClick);
    }
    // A team competition has a fixed category, so there is nothing to choose.
    GroupBoxZusatzdisziplinKategorie->setVisible(!team);
    // Every radio button and box follows the code check; the state set above stays.
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxZusatzdisziplinDoppel, CheckBoxZusatzdisziplinEinzel,
                                                      CheckBoxZusatzdisziplinTeamwettbewerb, GroupBoxZusatzdisziplinKategorie}) {
        // The list contains a null pointer if the team box was not created.
        if (w)
            w->setEnabled(neu);
    }
    // Uses clicked, not toggled: setChecked() does not emit clicked, so the handlers can set each
    // other's boxes without calling one another.
    connect(CheckBoxZusatzdisziplinDoppel, &QCheckBox::clicked, this, &TZusatzDisziplin::CheckBoxZusatzdisziplinDoppelClick);
    connect(CheckBoxZusatzdisziplinEinzel, &QCheckBox::clicked, this, &TZusatzDisziplin::CheckBoxZusatzdisziplinEinzelClick);

    // Names on the left, categories to their right, the kind of discipline below. The closing
    // stretch keeps it all at the top of the page.
    auto* layout = new QVBoxLayout(this);
    auto* bezeichnung = new QGridLayout();
    bezeichnung->addWidget(LblDisziplinBezKurz, 0, 0);
    bezeichnung->addWidget(EditDisziplinBezKurz, 0, 1);
    bezeichnung->addWidget(LblDisziplinBezLang, 1, 0);
    bezeichnung->addWidget(EditDisziplinBezLang, 1, 1);
    bezeichnung->addWidget(LblHinweisDisziplinBez, 2, 0, 1, 2);
    auto* art = new QHBoxLayout();
    art->addWidget(CheckBoxZusatzdisziplinDoppel);
    art->addWidget(CheckBoxZusatzdisziplinEinzel);
    if (CheckBoxZusatzdisziplinTeamwettbewerb)
        art->addWidget(CheckBoxZusatzdisziplinTeamwettbewerb);
    art->addStretch();
    auto* zeile = new QHBoxLayout();
    zeile->addLayout(bezeichnung);
    zeile->addWidget(GroupBoxZusatzdisziplinKategorie);
    layout->addLayout(zeile);
    layout->addLayout(art);
    layout->addStretch();

    // Connected last, so that filling in the code above does not run the check, which would change
    // the enabled state just set.
    connect(EditDisziplinBezKurz, &QLineEdit::textChanged, this, &TZusatzDisziplin::EditDisziplinBezKurzChange);
}

// Sets the texts only, so it can run again after a change of language without touching entries or
// choices. The language comes from FVater's translator.
void TZusatzDisziplin::Uebersetzen()
{
    const TTextUebersetzer& t = FVater->Uebersetzer();
    const auto text = [&t](const char* aID) { return t.GetTextOrDefault(QString::fromLatin1(aID)); };
    LblDisziplinBezKurz->setText(text("IDS_45") + Doppelpunkt(t.Sprache()));
    LblDisziplinBezLang->setText(text("IDS_46") + Doppelpunkt(t.Sprache()));
    LblHinweisDisziplinBez->setText(text("IDS_49") + QLatin1Char('.'));
    CheckBoxZusatzdisziplinDoppel->setText(text("IDS_47"));
    CheckBoxZusatzdisziplinEinzel->setText(text("IDS_48"));
    if (CheckBoxZusatzdisziplinTeamwettbewerb)
        CheckBoxZusatzdisziplinTeamwettbewerb->setText(text("IDS_58"));
    GroupBoxZusatzdisziplinKategorie->setTitle(text("IDS_50"));
    RadioButtonZusatzdisziplinOffen->setText(text("IDS_51"));
    RadioButtonZusatzdisziplinHerren->setText(text("IDS_52"));
    RadioButtonZusatzdisziplinDamen->setText(text("IDS_53"));
    RadioButtonZusatzdisziplinJunioren->setText(text("IDS_54"));
    RadioButtonZusatzdisziplinSenioren->setText(text("IDS_55"));
    RadioButtonZusatzdisziplinDYP->setText(text("IDS_25"));
    RadioButtonZusatzdisziplinMixed->setText(text("IDS_57"));
}

// The check, the tab title and the values of a new discipline all use this trimmed form, so they
// cannot differ by surrounding blanks.
QString TZusatzDisziplin::Code() const
{
    return EditDisziplinBezKurz->text().trimmed();
}

// Checks the code after each change. A rejected code disables the other inputs, while the code
// field itself stays open so that it can be corrected.
void TZusatzDisziplin::EditDisziplinBezKurzChange()
{
    const QString code = Code();
    const bool erlaubt = ZusatzCodeErlaubt(code, FVater->Vergleichsturnier(), FDisziplin, FVater->AndereTabCodes(this));
    // A rejected code leaves the last accepted title on the tab: if "A" was accepted and "AB" is
    // not, the tab still reads "A".
    if (erlaubt && FSeiten) {
        const int index = FSeiten->indexOf(this);
        // indexOf() returns -1 as long as the page has not been added to the tab widget.
        if (index >= 0)
            FSeiten->setTabText(index, code);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EditDisziplinBezLang, CheckBoxZusatzdisziplinDoppel,
                                                      CheckBoxZusatzdisziplinEinzel, CheckBoxZusatzdisziplinTeamwettbewerb,
                                                      GroupBoxZusatzdisziplinKategorie}) {
        if (w)
            w->setEnabled(erlaubt);
    }
    // Set before FVater is told, so that a call of Werte() from there already returns the new
    // result.
    FPossible = erlaubt;
    FVater->UpdateZusatzdisziplinenText();
}

// Shows the categories that suit the current choice of doubles or singles. It reads the doubles
// box, so that box has to be set before the call.
void TZusatzDisziplin::KategorienAnpassen()
{
    GroupBoxZusatzdisziplinKategorie->setVisible(true);
    const bool doppel = CheckBoxZusatzdisziplinDoppel->isChecked();
    RadioButtonZusatzdisziplinDYP->setVisible(doppel);
    RadioButtonZusatzdisziplinMixed->setVisible(doppel);
    // A hidden button must not stay checked, or Werte() would report category 6 or 8 for singles.
    // Checking Offen unchecks the other one through the group.
    if (!doppel && (RadioButtonZusatzdisziplinDYP->isChecked() || RadioButtonZusatzdisziplinMixed->isChecked()))
        RadioButtonZusatzdisziplinOffen->setChecked(true);
}

// Doubles and singles are opposites here: unticking one ticks the other, so a click never leaves
// both empty. Only ticking has to clear the team box, because doubles cannot be ticked while the
// team box is.
void TZusatzDisziplin::CheckBoxZusatzdisziplinDoppelClick()
{
    CheckBoxZusatzdisziplinEinzel->setChecked(!CheckBoxZusatzdisziplinDoppel->isChecked());
    if (CheckBoxZusatzdisziplinDoppel->isChecked() && CheckBoxZusatzdisziplinTeamwettbewerb)
        CheckBoxZusatzdisziplinTeamwettbewerb->setChecked(false);
    KategorienAnpassen();
}

// The mirror image of the doubles handler. Ticking singles also moves a DYP or Mixed choice to
// Offen through KategorienAnpassen().
void TZusatzDisziplin::CheckBoxZusatzdisziplinEinzelClick()
{
    CheckBoxZusatzdisziplinDoppel->setChecked(!CheckBoxZusatzdisziplinEinzel->isChecked());
    if (CheckBoxZusatzdisziplinEinzel->isChecked() && CheckBoxZusatzdisziplinTeamwettbewerb)
        CheckBoxZusatzdisziplinTeamwettbewerb->setChecked(false);
    KategorienAnpassen();
}

// Ticking the team box clears doubles and singles and hides the categories; unticking it goes back
// to doubles.
void TZusatzDisziplin::CheckBoxZusatzdisziplinTeamwettbewerbClick()
{
    const bool team = CheckBoxZusatzdisziplinTeamwettbewerb->isChecked();
    if (team) {
        CheckBoxZusatzdisziplinEinzel->setChecked(false);
        CheckBoxZusatzdisziplinDoppel->setChecked(false);
        GroupBoxZusatzdisziplinKategorie->setVisible(false);
    } else {
        // Has to come before KategorienAnpassen(), which would otherwise hide DYP and Mixed as for
        // singles.
        CheckBoxZusatzdisziplinDoppel->setChecked(true);
        KategorienAnpassen();
    }
    // An existing discipline takes the change at once, not only when the values are collected.
    if (FDisziplin)
        FDisziplin->SetTeamWettbewerb(team);
    // The count is set to 1 or 0, not added up, since one team competition is the limit. Pages
    // created later leave out their team box while it is 1, unless their own discipline is the
    // team competition.
    FVater->SetAnzahlMannschaftswettbewerbe(team ? 1 : 0);
}

// Reads the page's current state without changing anything. A null Disziplin in the result marks a
// new discipline, and Possible carries the result of the code check.
TZusatzDisziplinWerte TZusatzDisziplin::Werte() const
{
    TZusatzDisziplinWerte werte;
    werte.Disziplin = FDisziplin;
    werte.Possible = FPossible;
    // The code as the check took it: blanks, tabs or line separators around it would name
    // another folder than the discipline's snapshots lie in. A discipline's own code as it is.
    werte.Kurz = FDisziplin ? FDisziplin->Bezeichnung() : Code();
    werte.Lang = EditDisziplinBezLang->text();
    werte.Einzel = CheckBoxZusatzdisziplinEinzel->isChecked();
    werte.Mannschaft = CheckBoxZusatzdisziplinTeamwettbewerb && CheckBoxZusatzdisziplinTeamwettbewerb->isChecked();
    // The reverse of the assignment in ErstelleSteuerelemente(). The buttons exclude each other,
    // so the loop can stop at the first checked one; with none checked, Kategorie keeps its
    // default.
    const std::pair<const QRadioButton*, int> kategorien[] = {
        {RadioButtonZusatzdisziplinOffen, 0},    {RadioButtonZusatzdisziplinHerren, 1},
        {RadioButtonZusatzdisziplinDamen, 2},    {RadioButtonZusatzdisziplinJunioren, 4},
        {RadioButtonZusatzdisziplinSenioren, 3}, {RadioButtonZusatzdisziplinDYP, 6},
        {RadioButtonZusatzdisziplinMixed, 8}};
    for (const auto& [knopf, kategorie] : kategorien) {
        if (knopf->isChecked()) {
            werte.Kategorie = kategorie;
            break;
        }
    }
    // Comes after the loop because the hidden group keeps its choice: if Herren was checked and
    // the team box then ticked, the loop yields 1 and this line makes it 9.
    if (werte.Mannschaft)
        werte.Kategorie = KategorieTeamwettbewerb;
    return werte;
}

#include "moc_tzusatzdisziplin.cpp"
