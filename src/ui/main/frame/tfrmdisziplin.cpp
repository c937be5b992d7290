/*
 * Fills and refreshes the view of one discipline: standings, next round, team list, top seeds,
 * final placings, knock-out brackets and round statistics. Init binds a discipline; after that the
 * update methods collect pointers to its objects in row vectors and tell the matching table model
 * how many there are. The models fetch their cells through lambdas installed during construction,
 * which index those vectors without a range check, so a vector and its model's row count must
 * change together. Headings and some cell contents depend on the round system and on whether play
 * has started, and both sides have to test the same conditions. Counters and the estimated end of
 * the preliminary go to the main window through a roll-out port that is looked up on each call.
 */
#include "ui/main/frame/tfrmdisziplin.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTime>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engines/frameaktionen.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/trundenstatistik.h"
#include "engines/tvorrunde.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/vergleicher.h"
#include "ui/main/frame/frametabelle.h"
#include "ui/main/frame/tkoplangrid.h"
#include "ui_tfrmdisziplin.h"
#include "utility/nxfunktionsspur.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/zahlentext.h"

namespace {

const QString kModulTfrmdisziplin = QStringLiteral("TFrmDisziplin");

// Display places of the team names (TEinstellungen::AnzeigeTeams).
constexpr int kOrtAnmeldung = 3;
constexpr int kOrtTabelle = 4;

// The module's language, else the one the settings name (a frame may exist before the module).
TSprache SpracheMitEinstellung()
{
    if (const TDataModuleTranslation* modul = DataModuleTranslation())
        return modul->Sprache();
    const TDaten* daten = Daten();
    const int sprache = daten ? daten->Sprache() : 1;
    // Numbers outside 1 to 4 are not cast: a stored 0 or 5 gives Deutsch. Without a TDaten object
    // the number is taken as 1.
    return sprache >= 1 && sprache <= 4 ? static_cast<TSprache>(sprache) : TSprache::Deutsch;
}

// Null while there is no TDaten. The callers here test the pointer and then behave as if the
// option they ask for were switched off.
const TEinstellungen* Einstellungen()
{
    const TDaten* daten = Daten();
    return daten ? &daten->Einstellungen() : nullptr;
}

// In Delphi's notation the pattern demands one digit before the decimal separator and allows one
// after it, so 3 stays 3 and a half keeps its leading zero.
QString Zahl1(double aWert)
{
    return FormatFloatDelphi(u"#0.#", aWert);
}

// A null date-time has no valid time, for which Qt returns an empty string; the caller's suffix
// would then stand alone.
QString Uhrzeit(const QDateTime& aZeit)
{
    return aZeit.time().toString(QStringLiteral("hh:mm"));
}

// The team won what it played to the end: the final of a knock-out bracket (whose first placing
// only its winner takes), or the first place of a discipline without one. Its placing is fixed
// like that of a team that is out, but it was never eliminated.
bool EndrundensiegerTfrmdisziplin(const TDisziplin& aDisziplin, const TTeam& aTeam)
{
    if (!aTeam.Ausgeschieden())
        return false;
    // Remembers whether any of the three brackets exists, because that decides which rule names
    // the winner. With a bracket, the team must hold the bracket's first placing: if one starts at
    // placing 1 and another at 17, the teams placed 1 and 17 both count as winners.
    bool mitKO = false;
    for (int id = 0; id < 3; ++id) {
        if (const TKORunde* runde = aDisziplin.KORunde(id)) {
            mitKO = true;
            if (aTeam.Platzierung() == runde->StartPlatzierung())
                return true;
        }
    }
    // Placing 1 is enough only without brackets. Where there are some, the loop has already
    // compared the team with each bracket's first placing and found no match.
    return !mitKO && aTeam.Platzierung() == 1;
}

// A duration in seconds as the time of day of that many seconds.
QString Dauer(int aSekunden)
{
    // Negative durations are raised to 0 first, as addSecs would otherwise wrap back into the
    // previous day. Seconds are cut off, not rounded: 5459 gives "01:30 h".
    return QTime(0, 0).addSecs(std::max(aSekunden, 0)).toString(QStringLiteral("hh:mm")) + QStringLiteral(" h");
}

// The form of the roll-out counters: 3 running and 5 open games become "3 / 5", and tables are
// given as free / occupied.
QString Paar(int aA, int aB)
{
    return QString::number(aA) + QStringLiteral(" / ") + QString::number(aB);
}

// Active tables assigned to round kinds aRundenarten of discipline aDiszID (a table of several
// of them once): free and occupied.
std::pair<int, int> Tische(int aDiszID, const std::vector<int>& aRundenarten)
{
    const TDaten* daten = Daten();
    if (!daten)
        return {0, 0};
    // Free comes first in the pair. The callers unpack it by position, so exchanging the two
    // members would swap the displayed numbers without any compile error.
    const TTischBelegung belegung = TischBelegung(daten->TischListe(), aDiszID, aRundenarten);
    return {belegung.Frei, belegung.Belegt};
}

// A grid shows aQuelle: the row objects are taken over and the model told their number.
template <class T>
void Fuelle(std::vector<T*>& aZeilen, TFrameTabelle& aModell, const std::vector<T*>& aQuelle)
{
    // The vector is filled before the model learns the new count, because a model that is told of
    // more rows may ask for cells at once and the lambdas index this vector. Just the pointers are
    // copied; the objects keep their owner and must outlive the rows.
    aZeilen = aQuelle;
    aModell.SetZeilen(static_cast<int>(aZeilen.size()));
}

} // namespace

// Sets up what does not depend on a discipline: pages, models, grids and connections. The handlers
// of the category buttons and of the page change can run before Init has supplied a discipline,
// which is why they test FDisziplin. The current time is read through FUhr, so the statistics
// depend on that function and not directly on the system clock.
TFrmDisziplin::TFrmDisziplin(QWidget* aParent)
    : QWidget(aParent)
    , ui(std::make_unique<Ui::TFrmDisziplin>())
    , FUebersetzer(Kontext(), SpracheMitEinstellung())
    , FUhr([] { return QDateTime::currentDateTime(); })
{
    ui->setupUi(this);
    // The edits of the up-downs carry the names the texts and tests look for.
    const auto benenneEdit = [](QSpinBox* aUpDown, const QString& aName) {
        if (QLineEdit* edit = aUpDown->findChild<QLineEdit*>())
            edit->setObjectName(aName);
    };
    benenneEdit(ui->UpDownRundenanzahl, QStringLiteral("EdtRundenanzahl"));
    for (QSpinBox* upDown : findChildren<QSpinBox*>()) {
        QString name = upDown->objectName();
        if (name.startsWith(QStringLiteral("UpDownWarnzeit"))) {
            // The edit takes over the rest of its spin box's name: UpDownWarnzeitX yields
            // EditWarnzeitX. Being read-only, it refuses typed digits, while the value can still
            // be stepped with the arrows.
            benenneEdit(upDown, name.replace(QStringLiteral("UpDown"), QStringLiteral("Edit")));
            if (QLineEdit* edit = upDown->findChild<QLineEdit*>())
                edit->setReadOnly(true);
        }
    }
    // The position in both arrays is the bracket id, the same one KOGrid uses as index and
    // KOTabSheet translates into a page. A changed order here would put a grid on another
    // bracket's page.
    const std::array<QWidget*, 3> koTabs{ui->TabSheetProfiKO, ui->TabSheetAmateurKO, ui->TabSheetNeulingeKO};
    const std::array<QString, 3> koNamen{QStringLiteral("GridProfiKO"), QStringLiteral("GridAmateurKO"),
                                         QStringLiteral("GridRookieKO")};
    for (int id = 0; id < 3; ++id) {
        // The tab page is the grid's parent and deletes it; FKOGrids merely keeps a pointer for
        // access by id.
        auto* grid = new TKOPlanGrid(TKOPlanGrid::TEinsatz::Frame, koTabs[static_cast<std::size_t>(id)]);
        grid->setObjectName(koNamen[static_cast<std::size_t>(id)]);
        koTabs[static_cast<std::size_t>(id)]->layout()->addWidget(grid);
        FKOGrids[static_cast<std::size_t>(id)] = grid;
        // Drawing a bracket shows its tab and makes it the active page.
        connect(grid, &TKOPlanGrid::PlanErstellt, this, [this, id] {
            QWidget* tab = KOTabSheet(id);
            ui->PageControl->setTabVisible(ui->PageControl->indexOf(tab), true);
            ui->PageControl->setCurrentWidget(tab);
        });
    }
    BaueGrids();
    for (QRadioButton* knopf : {ui->RadioButtonAlle, ui->RadioButtonHerren, ui->RadioButtonDamen,
                                ui->RadioButtonSenioren, ui->RadioButtonJunioren, ui->RadioButtonOffen}) {
        // Choosing another button makes two of them send toggled, the old one with false and the
        // new one with true. Reacting to true alone rebuilds the standings once per choice.
        connect(knopf, &QRadioButton::toggled, this, [this](bool aAn) {
            if (aAn && FDisziplin)
                UpdateTabelle();
        });
    }
    // The statistics are worked out when their page is opened, so switching to any other page
    // costs nothing.
    connect(ui->PageControl, &QTabWidget::currentChanged, this, [this] {
        if (ui->PageControl->currentWidget() == ui->TabSheetStatistiken && FDisziplin)
            TabSheetStatistikenShow();
    });
    ui->PageControlVorrunden->setTabVisible(ui->PageControlVorrunden->indexOf(ui->TabSheetVorrunde1), false);
    // The bracket pages stay hidden until their grid reports a drawn plan through PlanErstellt,
    // handled above.
    for (QWidget* tab : {ui->TabSheetProfiKO, ui->TabSheetAmateurKO, ui->TabSheetNeulingeKO, ui->TabSheetIntern})
        ui->PageControl->setTabVisible(ui->PageControl->indexOf(tab), false);
    ui->BtnTeamNachmelden->hide();
    ui->LblTopSeedsHinweis->setToolTip(ui->LblTopSeedsHinweis->text());
    AktionenEinrichten();
}

// Defaulted here and not in the class, because the unique_ptr needs the complete Ui::TFrmDisziplin
// to delete it, and that type is known through the include in this file.
TFrmDisziplin::~TFrmDisziplin() = default;

QTabWidget* TFrmDisziplin::PageControl() const
{
    return ui->PageControl;
}

QTabWidget* TFrmDisziplin::PageControlVorrunden() const
{
    return ui->PageControlVorrunden;
}

void TFrmDisziplin::SetTabelleSichtbar(bool aSichtbar)
{
    // One switch for two pages in different tab controls: the standings among the preliminary
    // rounds and the final placings on the outer control.
    ui->PageControlVorrunden->setTabVisible(ui->PageControlVorrunden->indexOf(ui->TabSheetTabelle), aSichtbar);
    ui->PageControl->setTabVisible(ui->PageControl->indexOf(ui->TabSheetEndplatzierungen), aSichtbar);
}

IVorrundenAnsichtPort* TFrmDisziplin::TabSheetCreate(TVorrunde& aRunde)
{
    // An explicitly set factory goes first; otherwise the parent passed to Init is asked whether
    // it implements the interface. The comparison with this matters because the frame offers the
    // same method: if it were its own factory, the call would recurse without end. The result may
    // be null, so users of a round's view have to test it.
    IVorrundenAnsichtFabrikPort* fabrik = FRundenTabFabrik ? FRundenTabFabrik
                                                           : dynamic_cast<IVorrundenAnsichtFabrikPort*>(FVater);
    return fabrik && fabrik != this ? fabrik->TabSheetCreate(aRunde) : nullptr;
}

TKOPlanGrid* TFrmDisziplin::KOGrid(int aKORundenID) const
{
    // Ids outside 0 to 2 give null instead of reading past the array, so a caller may pass -1 for
    // "no bracket".
    return aKORundenID >= 0 && aKORundenID < 3 ? FKOGrids[static_cast<std::size_t>(aKORundenID)] : nullptr;
}

IKOPlanPort* TFrmDisziplin::KOPlan(int aKORundenID)
{
    return KOGrid(aKORundenID);
}

QWidget* TFrmDisziplin::KOTabSheet(int aKORundenID) const
{
    switch (aKORundenID) {
    case TKORunde::Profi:
        return ui->TabSheetProfiKO;
    case TKORunde::Amateur:
        return ui->TabSheetAmateurKO;
    case TKORunde::Rookie:
        return ui->TabSheetNeulingeKO;
    default:
        return nullptr;
    }
}

IDisziplinRollOutPort* TFrmDisziplin::RollOut() const
{
    // Fetched anew on each call and not stored, so no pointer is left over when the main window
    // changes. Null without data, main window or discipline; the update methods then leave the
    // roll-out alone.
    const TDaten* daten = Daten();
    IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr;
    return fenster && FDisziplin ? fenster->GetRollOut(FDisziplin->ID()) : nullptr;
}

QString TFrmDisziplin::Text(const char* aID) const
{
    return FUebersetzer.GetTextOrDefault(QString::fromLatin1(aID));
}

// Returns a complete cell. A lambda that assigns it replaces everything set on its cell before, so
// further attributes such as silver or italics must be set after this call.
TFrameZelle TFrmDisziplin::NamensZelle(const TTeam& aTeam, int aOrt, bool aMitDisziplin) const
{
    TFrameZelle zelle;
    zelle.Text = TeamName(aTeam, aOrt, aMitDisziplin);
    zelle.Links = true;
    return zelle;
}

QString TFrmDisziplin::TeamName(const TTeam& aTeam, int aOrt, bool aMitDisziplin) const
{
    const TEinstellungen* e = Einstellungen();
    const auto flag = [e](int aOrtNr, int aSpalte) { return e && e->AnzeigeTeams(aOrtNr, aSpalte); };
    // aOrt selects the display options for columns 0 to 2, but column 3 is read from kOrtAnmeldung
    // whatever the place. The two leading blanks are the indent in the grid; TeamSuchname cuts off
    // exactly two characters, so both must change together.
    QString name = QStringLiteral("  ")
                   + aTeam.GetTeamBezeichnung(flag(aOrt, 0), flag(aOrt, 1), flag(aOrt, 2), flag(kOrtAnmeldung, 3),
                                              false, false);
    // Without a discipline the id becomes -1, which is meant to match neither slot, and the name
    // stays without the bracketed suffix.
    const int id = FDisziplin ? FDisziplin->ID() : -1;
    if (aMitDisziplin && (id == TDisziplin::SlotGD || id == TDisziplin::SlotGE))
        name += QStringLiteral(" (") + aTeam.GetDisziplinBezeichnung(0) + QLatin1Char(')');
    return name;
}

// The suffix in brackets is left out, so a search text does not match the discipline's
// designation. The display options apply here too: what the grid hides from a name cannot be
// searched for.
QString TFrmDisziplin::TeamSuchname(const TTeam& aTeam) const
{
    // The designation the team grid shows, without its indent.
    return TeamName(aTeam, kOrtAnmeldung, false).mid(2);
}

// Needs a discipline; the pointer is not tested here. Decides whether UpdateTabelle filters by the
// team's category and whether the standings add a category placing, so these stay in step with the
// category panel shown by Init.
bool TFrmDisziplin::MitKategorien() const
{
    const int id = FDisziplin->ID();
    return id == TDisziplin::SlotGD || id == TDisziplin::SlotGE || FDisziplin->Kategorie() == 5;
}

// ---- Grids -------------------------------------------------------------------------------------

void TFrmDisziplin::BaueGrids()
{
    // Shared setup of the grids. Sections are fixed in both directions, which leaves the column
    // widths to SetzeSpaltenbreiten alone, and the horizontal scroll bar is off because one column
    // normally takes up the remaining width. The delegate is a child of its grid and is deleted
    // with it.
    const auto richte = [](QTableView* aGrid, TFrameTabelle* aModell, bool aZeilenauswahl = true) {
        aGrid->setModel(aModell);
        aGrid->setItemDelegate(new TFrameDelegate(aGrid));
        aGrid->verticalHeader()->hide();
        aGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        aGrid->verticalHeader()->setDefaultSectionSize(22);
        aGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        aGrid->setSelectionBehavior(aZeilenauswahl ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        aGrid->setSelectionMode(QAbstractItemView::SingleSelection);
        aGrid->horizontalHeader()->setHighlightSections(false);
        aGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        aGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    };
    // The number is the model's column count. It has to equal the length of the heading list and
    // of the width list set for the same grid: FTeams has 4 columns, 4 headings and 4 widths. The
    // frame owns the models as their parent.
    FTabelle = new TFrameTabelle(6, this);
    FNaechsteRunde = new TFrameTabelle(6, this);
    FTeams = new TFrameTabelle(4, this);
    FTeamsTopSeeds = new TFrameTabelle(3, this);
    FTopSeeds = new TFrameTabelle(3, this);
    FEndplatzierungen = new TFrameTabelle(4, this);
    FStatistiken = new TFrameTabelle(7, this);
    richte(ui->GridTabelle, FTabelle);
    richte(ui->GridTabelleNaechsteRunde, FNaechsteRunde);
    richte(ui->GridTeams, FTeams);
    richte(ui->GridTeamsTopSeeds, FTeamsTopSeeds);
    richte(ui->GridTopSeeds, FTopSeeds);
    richte(ui->GridEndplatzierungen, FEndplatzierungen);
    richte(ui->GridStatistiken, FStatistiken);
    ui->LayoutTopSeeds->setStretch(0, 1);
    ui->LayoutTopSeeds->setStretch(1, 1);

    // The lambdas run whenever a view wants a cell and read the object at that moment, not a
    // stored text. They rely on FDisziplin being set and on the row lying within the vector, which
    // holds as long as rows are announced from the vector's size.
    FTabelle->SetZellen([this](int aZeile, int aSpalte) {
        TFrameZelle z;
        const TTeam& t = *FZeilenTabelle[static_cast<std::size_t>(aZeile)];
        const bool ts = t.IsTopSeed();
        const int system = FDisziplin->RundenSystem();
        switch (aSpalte) {
        case 0:
            if (ts) {
                z.Text = QStringLiteral("TS") + QString::number(t.TopSeed());
            } else {
                // Top seeds at the head of the list carry their own TS number and are not counted
                // as places. With two of them, row index 2 shows 2 + 1 - 2 = 1.
                z.Text = QString::number(aZeile + 1 - static_cast<int>(FDisziplin->TopSeedTeams().size()));
                // The placing within the category follows in brackets, as in "5 (2)". It appears
                // while all teams are listed, where the two numbers can differ; -1 means the team
                // has none.
                if (t.PlatzierungKategorie() != -1 && MitKategorien() && ui->RadioButtonAlle->isChecked())
                    z.Text += QStringLiteral(" (") + QString::number(t.PlatzierungKategorie()) + QLatin1Char(')');
            }
            break;
        case 1:
            z = NamensZelle(t, kOrtTabelle);
            break;
        case 2:
            z.Text = ts ? QString() : QString::number(t.Spiele());
            break;
        case 3:
            z.Text = ts ? QString() : Zahl1(t.Punkte());
            break;
        case 4:
            // The last two columns change their content with the round system and must match the
            // headings from SetzeKoepfeTabelle. Swiss shows the two Buchholz values, groups show
            // pairs such as 6:2, Monster-DYP shows its factor and average. For another system the
            // cells stay empty.
            if (system == TDisziplin::SystemSchweizer)
                z.Text = ts ? QString() : Zahl1(t.Buchholz1());
            else if (system == TDisziplin::SystemGruppen)
                z.Text = QString::number(t.SaetzePlus()) + QLatin1Char(':') + QString::number(t.SaetzeMinus());
            else if (system == TDisziplin::SystemMonsterDYP)
                z.Text = FormatFloatDelphi(u"#0.000", t.Gluecksfaktor());
            break;
        default:
            if (system == TDisziplin::SystemSchweizer)
                z.Text = ts ? QString() : Zahl1(t.Buchholz2());
            else if (system == TDisziplin::SystemGruppen)
                z.Text = QString::number(t.TorePlus()) + QLatin1Char(':') + QString::number(t.ToreMinus());
            else if (system == TDisziplin::SystemMonsterDYP)
                z.Text = FormatFloatDelphi(u"#0.00", t.FairerDurchschnitt());
            break;
        }
        return z;
    });
    FNaechsteRunde->SetZellen([this](int aZeile, int aSpalte) {
        TFrameZelle z;
        const TTeam& t = *FZeilenNaechsteRunde[static_cast<std::size_t>(aZeile)];
        // Two cases are enough here, split exactly as in SetzeKoepfeNaechsteRunde: Monster-DYP
        // with its own values, everything else with the Buchholz pair.
        const bool mdyp = FDisziplin->RundenSystem() == TDisziplin::SystemMonsterDYP;
        switch (aSpalte) {
        case 0:
            z.Text = QString::number(aZeile + 1);
            break;
        case 1:
            z = NamensZelle(t, kOrtTabelle);
            break;
        case 2:
            z.Text = QString::number(t.Spiele());
            break;
        case 3:
            z.Text = Zahl1(t.Punkte());
            break;
        case 4:
            z.Text = mdyp ? FormatFloatDelphi(u"#0.000", t.Gluecksfaktor()) : Zahl1(t.Buchholz1());
            break;
        default:
            z.Text = mdyp ? FormatFloatDelphi(u"#0.00", t.FairerDurchschnitt()) : Zahl1(t.Buchholz2());
            break;
        }
        return z;
    });
    FTeams->SetZellen([this](int aZeile, int aSpalte) {
        TFrameZelle z;
        const TTeam& t = *FZeilenTeams[static_cast<std::size_t>(aZeile)];
        switch (aSpalte) {
        case 0:
            z.Text = QString::number(t.Teamnr());
            break;
        case 1:
            z = NamensZelle(t, kOrtAnmeldung);
            break;
        case 2: {
            // The flag a click on the column toggles.
            const bool anmeldung = !FDisziplin->Gestartet() || FDisziplin->MonsterDYP();
            // The condition is the one SetzeKoepfeTeams uses for the heading; if one changes, the
            // other must follow. A started discipline ticks departed teams, but a started
            // Monster-DYP keeps showing who is registered.
            z.Haken = (anmeldung ? t.Angemeldet() : t.Abgereist()) ? 1 : 0;
            break;
        }
        default:
            z.Haken = t.Bezahlt() ? 1 : 0;
            break;
        }
        return z;
    });
    FTeamsTopSeeds->SetZellen([this](int aZeile, int aSpalte) {
        TFrameZelle z;
        const TTeam& t = *FZeilenTeamsTopSeeds[static_cast<std::size_t>(aZeile)];
        if (aSpalte == 0) {
            z.Text = QString::number(t.Teamnr());
        } else if (aSpalte == 1) {
            z = NamensZelle(t, kOrtAnmeldung);
        } else {
            z.Haken = t.IsTopSeed() ? 1 : 0;
        }
        return z;
    });
    FTopSeeds->SetZellen([this](int aZeile, int aSpalte) {
        TFrameZelle z;
        const TTeam& t = *FZeilenTopSeeds[static_cast<std::size_t>(aZeile)];
        if (aSpalte == 0) {
            z.Text = QString::number(t.TopSeed());
        } else if (aSpalte == 1) {
            z = NamensZelle(t, kOrtAnmeldung, false);
        } else if (!FDisziplin->Gestartet()) {
            // The text stands in the third column until the discipline starts; afterwards the
            // column is empty.
            z.Text = Text("IDS_24");
        }
        return z;
    });
    FEndplatzierungen->SetZellen([this](int aZeile, int aSpalte) {
        TFrameZelle z;
        const TTeam& t = *FZeilenEndplatzierungen[static_cast<std::size_t>(aZeile)];
        const TEinstellungen* e = Einstellungen();
        switch (aSpalte) {
        case 0:
            z.Text = t.EndrundenPlatzierung(e && e->PlatzierungenFortlaufend());
            break;
        case 1:
            z = NamensZelle(t, kOrtAnmeldung);
            break;
        case 2:
            z.Text = QString::number(t.VorrundenPlatzierung()) + QStringLiteral(". ");
            break;
        default:
            // A winner also reports Ausgeschieden, so the flag alone would tick the team that won.
            // It therefore gets no tick, though its row is still drawn on silver by the lines
            // below.
            z.Haken = t.Ausgeschieden() && !(FDisziplin && EndrundensiegerTfrmdisziplin(*FDisziplin, t)) ? 1 : 0;
            break;
        }
        // A team that is out on silver, one still in the brackets in italics.
        z.Silber = t.Ausgeschieden();
        // Set after the switch on purpose: the name column assigns a whole new cell, which would
        // wipe out attributes set earlier.
        z.Kursiv = !t.Ausgeschieden();
        return z;
    });
    FStatistiken->SetZellen([this](int aZeile, int aSpalte) {
        TFrameZelle z;
        // The row is a plain pointer to a statistics object the discipline holds.
        // BerechneStatistik collects these pointers again after a calculation that feeds this
        // grid.
        const TRundenStatistik& r = *FZeilenStatistiken[static_cast<std::size_t>(aZeile)];
        const QString uhr = Text("Uhr");
        switch (aSpalte) {
        case 0:
            z.Text = QStringLiteral(" ") + r.Runde();
            z.Links = true;
            z.Kursiv = r.GeplanteRunde();
            break;
        case 1:
            z.Text = Uhrzeit(r.Startzeit()) + uhr;
            // Italics mark times that are not final. A start time counts as such while the round
            // is merely planned or has no games yet.
            z.Kursiv = r.GeplanteRunde() || r.AnzahlSpiele() == 0;
            break;
        case 2:
            z.Kursiv = r.GeplanteRunde() || !r.Beendet() || !r.HatStopzeit();
            // Without a stop time the start time is shown in its place, and the line above has
            // already set italics for that case: a round begun at 14:10 shows 14:10 in italics as
            // its end.
            z.Text = (r.HatStopzeit() ? Uhrzeit(r.Stopzeit()) : Uhrzeit(r.Startzeit())) + uhr;
            break;
        case 3:
            z.Text = Dauer(r.Rundendauer());
            break;
        case 4:
            z.Text = QString::number(r.AnzahlSpiele());
            break;
        case 5:
            z.Text = Dauer(r.Durchschnitt());
            break;
        default:
            z.Text = QString::number(r.MaxTische());
            break;
        }
        return z;
    });
}

void TFrmDisziplin::SetzeKoepfeTabelle()
{
    switch (FDisziplin->RundenSystem()) {
    case TDisziplin::SystemSchweizer:
        FTabelle->SetKoepfe({Text("IDS_7"), Text("IDS_9"), Text("IDS_31"), Text("IDS_37"), Text("IDS_38"),
                             Text("IDS_39")});
        // The entry at index 1 is not a width but the amount taken off the grid's usable width.
        // The other columns need 60 + 60 + 60 + 45 + 45 = 270, so 275 leaves 5 pixels spare, and a
        // usable width of 800 gives the name column 525. Changing a fixed width means adjusting
        // this entry as well.
        SetzeSpaltenbreiten(*ui->GridTabelle, {60, 275, 60, 60, 45, 45}, 1);
        break;
    case TDisziplin::SystemGruppen:
        FTabelle->SetKoepfe({Text("IDS_7"), Text("IDS_9"), Text("IDS_31"), Text("IDS_43"), Text("IDS_44"),
                             Text("IDS_45")});
        SetzeSpaltenbreiten(*ui->GridTabelle, {60, 275, 60, 60, 45, 45}, 1);
        break;
    case TDisziplin::SystemMonsterDYP:
        FTabelle->SetKoepfe({Text("IDS_7"), Text("IDS_4"), Text("IDS_31"), Text("IDS_43"), Text("IDS_50"),
                             Text("IDS_51")});
        // The last two columns are wider here, so the fixed ones add up to 5 x 60 = 300 and the
        // deduction grows to 305.
        SetzeSpaltenbreiten(*ui->GridTabelle, {60, 305, 60, 60, 60, 60}, 1);
        break;
    default:
        // A discipline played only as knock-out keeps what it had.
        break;
    }
}

void TFrmDisziplin::SetzeKoepfeNaechsteRunde()
{
    if (FDisziplin->RundenSystem() == TDisziplin::SystemMonsterDYP) {
        FNaechsteRunde->SetKoepfe({Text("IDS_7"), Text("IDS_4"), Text("IDS_31"), Text("IDS_43"), Text("IDS_50"),
                                   Text("IDS_51")});
        SetzeSpaltenbreiten(*ui->GridTabelleNaechsteRunde, {60, 305, 60, 60, 60, 60}, 1);
    } else {
        FNaechsteRunde->SetKoepfe({Text("IDS_7"), Text("IDS_9"), Text("IDS_31"), Text("IDS_37"), Text("IDS_38"),
                                   Text("IDS_39")});
        SetzeSpaltenbreiten(*ui->GridTabelleNaechsteRunde, {60, 275, 60, 60, 45, 45}, 1);
    }
}

void TFrmDisziplin::SetzeKoepfeTeams()
{
    // The draw-your-partner discipline has its own headings for number and name, and the page
    // title follows them. UebersetzeSteuerelemente may set that title from the page's object name,
    // so this method has to run after it, as it does in Init and Translate.
    const bool dyp = FDisziplin->ID() == TDisziplin::SlotDY;
    // Column 2 names the flag its ticks show: registration before the start, departure after.
    const bool anmeldung = !FDisziplin->Gestartet() || FDisziplin->MonsterDYP();
    FTeams->SetKoepfe({dyp ? Text("IDS_3") : Text("IDS_8"), dyp ? Text("IDS_4") : Text("IDS_9"),
                       anmeldung ? Text("IDS_5") : Text("IDS_52"), Text("IDS_6")});
    SetzeSpaltenbreiten(*ui->GridTeams, {75, 227, 75, 75}, 1);
    ui->PageControl->setTabText(ui->PageControl->indexOf(ui->TabSheetTeams), dyp ? Text("IDS_4") : Text("IDS_12"));
}

void TFrmDisziplin::SetzeKoepfeEndplatzierungen()
{
    FEndplatzierungen->SetKoepfe({Text("IDS_7"), FDisziplin->ID() == TDisziplin::SlotDY ? Text("IDS_4") : Text("IDS_9"),
                                  Text("IDS_10"), Text("IDS_11")});
    // Same reckoning as in the other grids: 100 + 150 + 100 = 350 for the fixed columns, plus 2
    // pixels spare.
    SetzeSpaltenbreiten(*ui->GridEndplatzierungen, {100, 352, 150, 100}, 1);
}

void TFrmDisziplin::SetzeKoepfeStatistik()
{
    FStatistiken->SetKoepfe({Text("IDS_27"), Text("IDS_28"), Text("IDS_29"), Text("IDS_30"), Text("IDS_31"),
                             Text("IDS_32"), Text("IDS_33")});
}

// ---- Init --------------------------------------------------------------------------------------

void TFrmDisziplin::Init(QWidget* aVater, TDisziplin* aDisziplin)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("Init"));
    FVater = aVater;
    FDisziplin = aDisziplin;
    // Language and control texts come before the null test, so a frame without a discipline is
    // still labelled. The headings set further down also read their texts through this translator
    // and need the language by then.
    FUebersetzer.SetSprache(SpracheMitEinstellung());
    UebersetzeSteuerelemente();
    if (!FDisziplin)
        return;
    const TEinstellungen* e = Einstellungen();
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    const int id = FDisziplin->ID();

    UpdateTeams();
    // Takes the placings as they stand; they are worked out anew in UpdateTabelle, not here.
    Fuelle(FZeilenTabelle, *FTabelle, FDisziplin->Platzierungen());
    SetzeKoepfeTabelle();
    // To begin with, the grid lists the teams in the discipline's own order.
    // UpdateEndplatzierungen later replaces them with the list of final placings.
    Fuelle(FZeilenEndplatzierungen, *FEndplatzierungen, FDisziplin->Teams());
    SetzeKoepfeEndplatzierungen();
    SetzeKoepfeNaechsteRunde();
    SetzeKoepfeStatistik();
    // The index -1 names no column, so all seven keep the given widths and none follows the grid.
    SetzeSpaltenbreiten(*ui->GridStatistiken, {70, 90, 90, 80, 70, 80, 90}, -1);

    // Top seeds: not for a discipline that plays its preliminary in a common one, not for the
    // draw-your-partner discipline and not for the drawn categories.
    const bool gemeinsam = turnier && id < TDisziplin::ErsterFreierSlot
                           && ((FDisziplin->Einzel() && turnier->GemeinsameVorrundeEinzel())
                               || (!FDisziplin->Einzel() && turnier->GemeinsameVorrundeDoppel()));
    // gemeinsam holds for ids below ErsterFreierSlot whose kind matches the tournament's setting:
    // if just the doubles share a preliminary, a singles discipline keeps its top seeds page.
    const bool ohneTopSeeds =
        gemeinsam || id == TDisziplin::SlotDY || FDisziplin->Kategorie() == 6 || FDisziplin->Kategorie() == 7;
    ui->PageControl->setTabVisible(ui->PageControl->indexOf(ui->TabSheetTopSeeds), !ohneTopSeeds);
    if (!ohneTopSeeds) {
        FTeamsTopSeeds->SetKoepfe({Text("IDS_8"), Text("IDS_9"), Text("IDS_13")});
        Fuelle(FZeilenTeamsTopSeeds, *FTeamsTopSeeds, FDisziplin->Teams());
        SetzeSpaltenbreiten(*ui->GridTeamsTopSeeds, {100, 202, 100}, 1);
        UpdateTopSeeds();
        FTopSeeds->SetKoepfe({Text("IDS_14"), Text("IDS_9"), QString()});
        SetzeSpaltenbreiten(*ui->GridTopSeeds, {100, 202, 100}, 1);
    }

    InitWarnzeiten();
    // Monster-DYP gets the category panel although MitKategorien may be false for it;
    // UpdateTabelle then filters by the team's first player instead of the team's category.
    ui->PnlKategorien->setVisible(MitKategorien() || (id == TDisziplin::SlotDY && FDisziplin->MonsterDYP()));
    ui->PageControl->setCurrentWidget(ui->TabSheetTeams);
    ui->PageControlVorrunden->setCurrentWidget(ui->TabSheetTabelle);
    if (e && e->LandsknechtModus())
        ui->RadioButtonHerren->setText(Text("RadioButtonHerrenLandsknecht"));
    SetzeEingabesperre();
}

void TFrmDisziplin::InitWarnzeiten()
{
    const TDaten* daten = Daten();
    // Four values of k with two warning levels each. A pair whose controls are not found, or any
    // pair while there is no data, is passed over and keeps what it shows.
    for (int k = 0; k < 4; ++k) {
        for (int stufe = 1; stufe <= 2; ++stufe) {
            auto* upDown = WarnzeitUpDown(k, stufe);
            auto* box = WarnzeitBox(k, stufe);
            if (!upDown || !box || !daten)
                continue;
            // A negative value is a warning that is switched off; the stored value stays as it is.
            const int wert = stufe == 1 ? daten->GetWarnZeit1(FDisziplin->ID(), k) : daten->GetWarnZeit2(FDisziplin->ID(), k);
            // Filling in the controls must not look like an entry by the user, so their signals
            // are held back until the end of this pass. A stored -15 shows 15 with the box
            // unticked, 15 shows the same number ticked, and 0 counts as switched off.
            const QSignalBlocker sperreUpDown(upDown);
            const QSignalBlocker sperreBox(box);
            upDown->setValue(std::abs(wert));
            box->setChecked(wert > 0);
        }
        // Runs after both levels of k have been filled, and is called directly because the blocked
        // signals reached no handler.
        WarnzeitFreigabe(k);
    }
}

void TFrmDisziplin::SetzeEingabesperre()
{
    // A client only mirrors the data owner: registration, departure, payment, top seeds and
    // knock-out results are changed there.
    const bool gesperrt = !Datenbesitzer();
    // The leading colons are required: inside the class the name finds the member function without
    // parameters, which hides the free function from frametabelle.h.
    for (QTableView* grid : {ui->GridTopSeeds, ui->GridTeamsTopSeeds})
        ::SetzeEingabesperre(*grid, gesperrt);
    // A client may still mark a team for itself through the team popup.
    ::SetzeEingabesperre(*ui->GridTeams, gesperrt, true);
    for (TKOPlanGrid* grid : FKOGrids)
        ::SetzeEingabesperre(*grid, gesperrt);
}

// A control's object name serves as its text id, so renaming a control in the form also changes
// which text it receives. Where the lookup returns nothing, the present text stays. Warning boxes
// and minute labels are exceptions that share texts between several controls.
void TFrmDisziplin::UebersetzeSteuerelemente()
{
    const auto text = [this](const QString& aID) { return FUebersetzer.GetTextOrDefault(aID); };
    for (QTabWidget* reiter : {ui->PageControl, ui->PageControlVorrunden}) {
        for (int i = 0; i < reiter->count(); ++i) {
            const QString t = text(reiter->widget(i)->objectName());
            if (!t.isEmpty())
                reiter->setTabText(i, t);
        }
    }
    for (QAbstractButton* knopf : findChildren<QAbstractButton*>()) {
        const QString name = knopf->objectName();
        // The warning boxes are told apart by the last character of their name: a 1 selects the
        // text for the first warning, anything else the one for the second.
        if (name.startsWith(QStringLiteral("CheckBox")))
            knopf->setText(text(name.endsWith(QLatin1Char('1')) ? QStringLiteral("Warnung1") : QStringLiteral("Warnung2")));
        else if (const QString t = text(name); !t.isEmpty())
            knopf->setText(t);
    }
    for (QLabel* label : findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.startsWith(QStringLiteral("LblMinuten")))
            label->setText(text(QStringLiteral("Minuten")));
        else if (const QString t = text(name); !t.isEmpty())
            label->setText(t);
    }
    for (QGroupBox* gruppe : findChildren<QGroupBox*>()) {
        if (const QString t = text(gruppe->objectName()); !t.isEmpty())
            gruppe->setTitle(t);
    }
    // The tool tip is a copy of the label's text and does not follow it by itself, so it is
    // renewed after the labels have been translated.
    ui->LblTopSeedsHinweis->setToolTip(ui->LblTopSeedsHinweis->text());
    UebersetzeMenues();
    const TEinstellungen* e = Einstellungen();
    // Must come after the loop over the buttons, which has just given this one its ordinary text.
    if (e && e->LandsknechtModus())
        ui->RadioButtonHerren->setText(text(QStringLiteral("RadioButtonHerrenLandsknecht")));
}

// ---- Update operations -------------------------------------------------------------------------

void TFrmDisziplin::UpdateTabelle()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("UpdateTabelle"));
    if (!FDisziplin)
        return;
    // The teams grid's tick column turns from registration to departure with the start.
    SetzeKoepfeTeams();
    // Works out the placings before the list is read below; without this call the grid would show
    // the order of the previous calculation.
    FDisziplin->ErstellePlatzierungen();
    const std::vector<TTeam*>& platzierungen = FDisziplin->Platzierungen();
    FZeilenTabelle.clear();
    const bool mdyp = FDisziplin->ID() == TDisziplin::SlotDY && FDisziplin->MonsterDYP();
    if (!ui->RadioButtonAlle->isChecked() && !MitKategorien() && !mdyp) {
        // This discipline has no categories: back to all teams.
        const QSignalBlocker sperre(ui->RadioButtonAlle);
        ui->RadioButtonAlle->setChecked(true);
    }
    if (ui->RadioButtonAlle->isChecked()) {
        FZeilenTabelle = platzierungen;
    } else if (MitKategorien()) {
        // RadioButtonOffen has no branch and therefore keeps 0, so it lists the teams whose
        // category is 0.
        int kategorie = 0;
        if (ui->RadioButtonHerren->isChecked()) {
            const TEinstellungen* e = Einstellungen();
            // In Landsknecht mode the same button, which then also has another label, selects
            // category 8 in place of 1.
            kategorie = e && e->LandsknechtModus() ? 8 : 1;
        } else if (ui->RadioButtonDamen->isChecked()) {
            kategorie = 2;
        } else if (ui->RadioButtonJunioren->isChecked()) {
            kategorie = 4;
        } else if (ui->RadioButtonSenioren->isChecked()) {
            kategorie = 3;
        }
        for (TTeam* team : platzierungen) {
            if (team->Kategorie() == kategorie)
                FZeilenTabelle.push_back(team);
        }
    } else {
        // The draw-your-partner discipline as Monster-DYP filters by its players.
        for (TTeam* team : platzierungen) {
            // The first player alone decides. A team without one fails the four filters that look
            // at the player, whereas RadioButtonOffen lets all teams through, including those.
            const TSpieler* spieler = team->Spieler1();
            bool passt = ui->RadioButtonOffen->isChecked();
            if (ui->RadioButtonHerren->isChecked())
                passt = spieler && spieler->Geschlecht();
            else if (ui->RadioButtonDamen->isChecked())
                passt = spieler && !spieler->Geschlecht();
            else if (ui->RadioButtonJunioren->isChecked())
                passt = spieler && spieler->Kategorie() == 4;
            else if (ui->RadioButtonSenioren->isChecked())
                passt = spieler && spieler->Kategorie() == 3;
            if (passt)
                FZeilenTabelle.push_back(team);
        }
    }
    // Comes after all filter branches, so the model gets the final number of rows, which can be 0.
    FTabelle->SetZeilen(static_cast<int>(FZeilenTabelle.size()));
    SetzeKoepfeTabelle();
}

void TFrmDisziplin::UpdateTeams()
{
    // The search compares with TeamSuchname, so a change of the display options can alter which
    // teams remain. The headings are renewed too, because the meaning of the tick column depends
    // on the discipline's state.
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("UpdateTeams"));
    if (!FDisziplin)
        return;
    // The search of EditSuchen stays applied.
    Fuelle(FZeilenTeams, *FTeams,
           frameaktionen::SucheTeams(FDisziplin->Teams(), ui->EditSuchen->text(),
                                     [this](const TTeam& aTeam) { return TeamSuchname(aTeam); }));
    SetzeKoepfeTeams();
}

void TFrmDisziplin::UpdateEndplatzierungen()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("UpdateEndplatzierungen"));
    if (!FDisziplin)
        return;
    Fuelle(FZeilenEndplatzierungen, *FEndplatzierungen, FDisziplin->EndPlatzierungen());
}

void TFrmDisziplin::UpdateTabelleNaechsteRunde()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("UpdateTabelleNaechsteRunde"));
    const TVorrunde* naechste = FDisziplin ? FDisziplin->NaechsteRunde() : nullptr;
    // With no next round the grid and both labels keep their last content; nothing is cleared
    // here.
    if (!naechste)
        return;
    const int nummer = naechste->Rundennummer();
    FZeilenNaechsteRunde.clear();
    for (TTeam* team : naechste->Teams()) {
        // An opponent entry with this round's number means the team is already paired for it. In
        // round 6, entries from rounds 1 to 5 do not count.
        const bool hatGegner = std::any_of(team->Gegner().begin(), team->Gegner().end(),
                                           [nummer](const TGegnerEintrag& g) { return g.Runde == nummer; });
        // What remains are the teams that could still be given a game: not playing, not blocked,
        // not yet paired, not departed and not locked. LblTeamanzahl shows the number of exactly
        // these.
        if (!team->SpieltGerade() && !team->IsBlockiert(nullptr) && !hatGegner && !team->Abgereist()
            && !team->Gesperrt())
            FZeilenNaechsteRunde.push_back(team);
    }
    // A stable sort keeps teams that compare equal in the order the round lists them, so they do
    // not change places from one refresh to the next.
    std::stable_sort(FZeilenNaechsteRunde.begin(), FZeilenNaechsteRunde.end(), TeamsNachPunktenVor());
    ui->LblTeamanzahl->setText(QString::number(FZeilenNaechsteRunde.size()));
    // The value grows by 0.4 per round from 0 in round 1: round 6 gives 5 x 0.4 = 2.0.
    ui->LblMaxDiff->setText(FloatZuText((nummer - 1) * 0.4, 1));
    FNaechsteRunde->SetZeilen(static_cast<int>(FZeilenNaechsteRunde.size()));
    SetzeKoepfeNaechsteRunde();
}

void TFrmDisziplin::UpdateRollOut(bool aStatistik)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("UpdateRollOut"));
    IDisziplinRollOutPort* rollOut = RollOut();
    if (!rollOut || !FDisziplin)
        return;
    int laufend = 0;
    int offen = 0;
    const TVorrunde* akt = FDisziplin->AktRunde();
    const TVorrunde* naechste = FDisziplin->NaechsteRunde();
    // The games of the next round are added to those of the current one. Without a current round
    // both counters stay 0 and the round number in the roll-out is not touched.
    if (akt) {
        laufend = static_cast<int>(akt->SpieleAktuell().size());
        offen = static_cast<int>(akt->SpieleOffen().size());
        if (naechste) {
            laufend += static_cast<int>(naechste->SpieleAktuell().size());
            offen += static_cast<int>(naechste->SpieleOffen().size());
        }
        QString runde = QString::number(akt->Rundennummer());
        // The next round is named as soon as it has games: with round 5 running and round 6
        // already drawn, the label reads "5 / 6".
        if (naechste && !naechste->SpieleGesamt().empty())
            runde += QStringLiteral(" / ") + QString::number(naechste->Rundennummer());
        rollOut->SetLblAktuelleRundennummer(runde);
    }
    const auto [frei, belegt] = Tische(FDisziplin->ID(), {TTisch::RundenartVorrunde});
    rollOut->SetLblAnzahlSpiele(Paar(laufend, offen));
    rollOut->SetLblTischeanzahl2(Paar(frei, belegt));

    const TEinstellungen* e = Einstellungen();
    const auto& vorrunden = FDisziplin->Vorrunden();
    // An estimate needs the statistics option, a Swiss system, the caller's consent through
    // aStatistik and at least one finished game in the first preliminary round. The tests for null
    // and for an empty list stand before the accesses they protect.
    const bool schaetzen = e && e->Statistiken() && FDisziplin->RundenSystem() == TDisziplin::SystemSchweizer
                           && aStatistik && !vorrunden.empty() && !vorrunden.front().second->SpieleBeendet().empty();
    if (!schaetzen) {
        // Replaces an earlier estimate with an empty text, so that no outdated end time is left
        // standing.
        rollOut->SetLblVorrundenEnde(QString(), false);
        return;
    }
    // The counters are already written at this point, so a failing calculation costs just the end
    // time. The error is logged and does not reach the caller. On success BerechneStatistik also
    // refills the statistics grid.
    try {
        const QDateTime ende = BerechneStatistik(rollOut->UpDownRundenPosition());
        if (ende.isValid())
            rollOut->SetLblVorrundenEnde(Text("VorrundeBeendetCa") + Uhrzeit(ende) + Text("Uhr"), true);
        else
            rollOut->SetLblVorrundenEnde(QString(), false);
    } catch (const std::exception& fehler) {
        getDefaultLogger()->error(kModulTfrmdisziplin, QString::fromUtf8(fehler.what()), NXLCAT_CALCULATING, &fehler);
    }
}

void TFrmDisziplin::UpdateRollOutEndrunde()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("UpdateRollOutEndrunde"));
    IDisziplinRollOutPort* rollOut = RollOut();
    if (!rollOut || !FDisziplin)
        return;
    int laufend = 0;
    int offen = 0;
    std::vector<int> arten;
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        const TKORunde* runde = FDisziplin->KORunde(id);
        if (!runde)
            continue;
        // The round kind of a bracket's tables is its id plus one; the same sum is used for the
        // single bracket below and, collected in arten, for the total.
        arten.push_back(id + 1);
        const int l = static_cast<int>(runde->SpieleAktuell().size());
        const int o = static_cast<int>(runde->SpieleOffen().size());
        // Table numbers are not summed over the brackets as the games are. A free table assigned
        // to two brackets counts as 1 in each pair but must count once in the total, which is why
        // that is asked for separately.
        const auto [f, b] = Tische(FDisziplin->ID(), {id + 1});
        rollOut->SetKOZaehler(id, Paar(l, o), Paar(f, b));
        laufend += l;
        offen += o;
    }
    // Without any bracket the two labels are left alone, since UpdateRollOut writes the same ones
    // with the figures of the preliminary.
    if (!arten.empty()) {
        // A table that serves several levels is one table of the discipline.
        const auto [frei, belegt] = Tische(FDisziplin->ID(), arten);
        rollOut->SetLblAnzahlSpiele(Paar(laufend, offen));
        rollOut->SetLblTischeanzahl2(Paar(frei, belegt));
    }
}

void TFrmDisziplin::EnableVorrundenBeenden(bool aEnable)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("EnableVorrundenBeenden"));
    // The discipline keeps the state the round-end checks read and mirrors it onto the panel.
    if (FDisziplin)
        FDisziplin->SetBtnVorrundenBeendenEnabled(aEnable);
}

void TFrmDisziplin::ShowNeueRunde(bool aEnable)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("ShowNeueRunde"));
    if (IDisziplinRollOutPort* rollOut = RollOut())
        rollOut->BtnNeueRundeAnzeigen(aEnable);
}

void TFrmDisziplin::Translate()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("Translate"));
    FUebersetzer.SetSprache(SpracheMitEinstellung());
    UebersetzeSteuerelemente();
    // The headings below depend on the round system and the kind of discipline, so without one
    // there is nothing more to translate.
    if (!FDisziplin)
        return;
    SetzeKoepfeTeams();
    SetzeKoepfeEndplatzierungen();
    SetzeKoepfeStatistik();
    SetzeKoepfeTabelle();
    SetzeKoepfeNaechsteRunde();
    // Bracket titles follow the language by themselves; repaint them.
    for (TKOPlanGrid* grid : FKOGrids)
        grid->viewport()->update();
}

void TFrmDisziplin::ZeigeEingabeMitNachmeldung()
{
    ui->PnlEingabe->show();
    // The constructor hid this button separately, so showing the panel alone would not bring it
    // back.
    ui->BtnTeamNachmelden->show();
}

void TFrmDisziplin::SetBtnTeamNachmeldenVisible(bool aVisible)
{
    ui->BtnTeamNachmelden->setVisible(aVisible);
}

void TFrmDisziplin::SetTabSheetStatistikenVisible(bool aVisible)
{
    ui->PageControl->setTabVisible(ui->PageControl->indexOf(ui->TabSheetStatistiken), aVisible);
}

void TFrmDisziplin::UpdateRundenansicht()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("UpdateRundenansicht"));
    QWidget* tab = ui->PageControlVorrunden->currentWidget();
    if (!FDisziplin || !tab || tab == ui->TabSheetTabelle)
        return;
    bool ok = false;
    // The number of the round is kept in the page's dynamic property "Tag". A page without it
    // yields no valid number and is skipped.
    const int nummer = tab->property("Tag").toInt(&ok);
    if (!ok)
        return;
    TVorrunde* runde = FDisziplin->Vorrunde(nummer);
    // The next round may not be among the discipline's regular rounds yet, so its number is
    // compared separately when the first lookup finds nothing.
    if (!runde && FDisziplin->NaechsteRunde() && FDisziplin->NaechsteRunde()->Rundennummer() == nummer)
        runde = FDisziplin->NaechsteRunde();
    // A round can lack a view, because TabSheetCreate returns null when there is no factory.
    if (runde && runde->Ansicht())
        runde->Ansicht()->ScrollBoxSpieleResize();
}

// ---- Statistics --------------------------------------------------------------------------------

QDateTime TFrmDisziplin::BerechneStatistik(int aRundenanzahl)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("BerechneStatistik"));
    const TEinstellungen* e = Einstellungen();
    // With the statistics option off, the end time is still calculated and returned, but the grid
    // is not filled. Without a discipline the result is an invalid date-time, which callers have
    // to test with isValid.
    if (!FDisziplin || !e || !e->Statistiken())
        return FDisziplin ? FDisziplin->BerechneVorrundenStatistik(aRundenanzahl, FUhr()) : QDateTime();
    const QDateTime ende = FDisziplin->BerechneVorrundenStatistik(aRundenanzahl, FUhr());
    // The calculation comes first and the rows are taken from its result afterwards. They are
    // plain pointers obtained from the discipline's smart pointers, so the old ones are dropped
    // and not reused.
    FZeilenStatistiken.clear();
    for (const auto& statistik : FDisziplin->VorrundenStatistiken())
        FZeilenStatistiken.push_back(statistik.get());
    FStatistiken->SetZeilen(static_cast<int>(FZeilenStatistiken.size()));
    return ende;
}

void TFrmDisziplin::TabSheetStatistikenShow()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTfrmdisziplin, QStringLiteral("TabSheetStatistikenShow"));
    // Emptied up front, so the grid shows no rows of an earlier calculation if the conditions
    // below do not hold or the calculation throws. The method uses FDisziplin without a test; the
    // page handler checks it before calling.
    FZeilenStatistiken.clear();
    FStatistiken->SetZeilen(0);
    SetzeKoepfeStatistik();
    ui->UpDownRundenanzahl->setValue(FDisziplin->MaxRunden());
    // Rows are produced just for a Swiss preliminary that is under way. The number of rounds is
    // read back from the spin box, so the calculation matches the displayed value even where the
    // box limits it to its range.
    if (FDisziplin->RundenSystem() == TDisziplin::SystemSchweizer && FDisziplin->Gestartet()
        && !FDisziplin->VorrundeBeendet()) {
        try {
            (void)BerechneStatistik(ui->UpDownRundenanzahl->value());
        } catch (const std::exception& fehler) {
            getDefaultLogger()->error(kModulTfrmdisziplin, QString::fromUtf8(fehler.what()), NXLCAT_CALCULATING, &fehler);
        }
    }
}

#include "moc_tfrmdisziplin.cpp"
