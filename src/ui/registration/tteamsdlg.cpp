#include "ui/registration/tteamsdlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "db/tpostgresqldatenbank.h"
#include "engines/tdisziplin.h"
#include "model/spielerabgleich.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/registration/anmeldemodelle.h"
#include "ui/registration/tspielerbearbeitendlg.h"
#include "ui/registration/tspieleredit.h"
#include "ui_tteamsdlg.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/ttextuebersetzer.h"

using namespace anmeldung;

namespace {

const QString kKontextTteamsdlg = QStringLiteral("TTeamsDlg");
const QString kModulTteamsdlg = QStringLiteral("TTeamsDlg");
const char* const kTag = "Tag";

TNxLogger* Log()
{
    return getDefaultLogger();
}

TTurnier* Turnier()
{
    return Daten() ? Daten()->Turnier() : nullptr;
}

// Every grid of the dialog: low rows without row headers.
void RichteZeilenEin(QTableView* aGrid)
{
    aGrid->verticalHeader()->hide();
    aGrid->verticalHeader()->setDefaultSectionSize(20);
}

QTableView* NeuesGrid(QWidget* aEltern)
{
    auto* grid = new QTableView(aEltern);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RichteZeilenEin(grid);
    grid->horizontalHeader()->setStretchLastSection(false);
    // A narrow list scrolls sideways to its last columns smoothly, past a wide team column.
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return grid;
}

// The team column takes what the others leave, they keep the widths of their kind; on a narrow
// list it keeps room for a name and the list scrolls sideways to the other columns.
void TeamSpaltenBreiten(QTableView* aGrid, const TTeamGridModell& aModell)
{
    QHeaderView* kopf = aGrid->horizontalHeader();
    const auto& spalten = aModell.Spalten();
    const std::vector<int> breiten = TeamGridBreiten(spalten, aGrid->viewport()->width());
    int andere = 0;
    int team = -1;
    for (int i = 0; i < static_cast<int>(spalten.size()); ++i) {
        const TTeamSpalte spalte = spalten[static_cast<std::size_t>(i)];
        int breite = breiten[static_cast<std::size_t>(i)];
        // The time needs more room in the program's font than the widths were made for.
        if (spalte == TTeamSpalte::Anmeldezeit)
            breite = std::max(breite, aGrid->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 12);
        if (spalte == TTeamSpalte::Team) {
            team = i;
        } else {
            SetzeSpaltenbreite(*kopf, i, breite);
            andere += kopf->sectionSize(i);
        }
    }
    if (team < 0)
        return;
    const int mindestens = aGrid->fontMetrics().horizontalAdvance(QStringLiteral("  Mustermann, M. / Musterfrau, E."));
    kopf->setSectionResizeMode(team, QHeaderView::Interactive);
    kopf->resizeSection(team, std::max(aGrid->viewport()->width() - andere, mindestens));
}

} // namespace

TTeamsDlg::TTeamsDlg(QWidget* aParent) : QDialog(aParent), FUi(std::make_unique<Ui::TTeamsDlg>())
{
    FUi->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    const TSprache sprache = Daten() ? static_cast<TSprache>(Daten()->Sprache()) : TSprache::Deutsch;
    FTexte = std::make_unique<TTextUebersetzer>(kKontextTteamsdlg, sprache);
    BaueMenue();

    FSpielerModell = new TSpielerAuswahlModell(*FTexte, FFilter, this);
    FUi->GridSpieler->setModel(FSpielerModell);
    RichteZeilenEin(FUi->GridSpieler);
    for (auto [spalte, breite] : std::vector<std::pair<int, int>>{{0, 60}, {1, 100}, {2, 100}, {3, 40}, {4, 70}, {6, 60}, {7, 80}})
        SetzeSpaltenbreite(*FUi->GridSpieler->horizontalHeader(), spalte, breite);
    FUi->GridSpieler->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    connect(FUi->GridSpieler, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { GridSpielerDblClick(i.row()); });
    connect(FUi->GridSpieler->horizontalHeader(), &QHeaderView::sectionClicked, this, &TTeamsDlg::GridSpielerKopfKlick);

    FWartelisteEinzel = new TTeamGridModell(*FTexte, -1, true, false, this);
    FWartelisteDoppel = new TTeamGridModell(*FTexte, -1, true, false, this);
    for (auto [grid, modell] : {std::pair{FUi->GridWartelisteEinzel, FWartelisteEinzel}, std::pair{FUi->GridWartelisteDoppel, FWartelisteDoppel}}) {
        grid->setModel(modell);
        RichteZeilenEin(grid);
        TeamSpaltenBreiten(grid, *modell);
        RichteTeamGridEin(grid);
    }

    for (int slot = 0; slot < 2; ++slot) {
        for (int i = 0; i < AnzahlKnoepfe; ++i) {
            auto* knopf = findChild<QPushButton*>(QStringLiteral("BtnAnmeldenEinzelSp%1_%2").arg(slot + 1).arg(i + 1));
            FEinzelKnoepfe[static_cast<std::size_t>(slot)][static_cast<std::size_t>(i)] = knopf;
            connect(knopf, &QPushButton::clicked, this, [this, knopf] { BtnAnmeldenClick(knopf); });
        }
    }
    for (int i = 0; i < AnzahlKnoepfe; ++i) {
        auto* knopf = findChild<QPushButton*>(QStringLiteral("BtnAnmeldenDoppel%1").arg(i + 1));
        FPaarKnoepfe[static_cast<std::size_t>(i)] = knopf;
        connect(knopf, &QPushButton::clicked, this, [this, knopf] { BtnAnmeldenClick(knopf); });
    }
    int tag = 0;
    for (QRadioButton* typ : {FUi->RadioLeonhart, FUi->RadioUllrich, FUi->RadioLettner, FUi->RadioTornado, FUi->RadioBonzini})
        typ->setProperty(kTag, ++tag);

    connect(FUi->EdtSpielernr1, &QLineEdit::textChanged, this, [this] { EdtSpielernrChange(1); });
    connect(FUi->EdtSpielernr2, &QLineEdit::textChanged, this, [this] { EdtSpielernrChange(2); });
    connect(FUi->EdtSuchenNr, &QLineEdit::textChanged, this, &TTeamsDlg::SuchenChange);
    connect(FUi->EdtSuchenVorname, &QLineEdit::textChanged, this, &TTeamsDlg::SuchenChange);
    connect(FUi->EdtSuchenName, &QLineEdit::textChanged, this, &TTeamsDlg::EdtSuchenNameChange);
    for (QRadioButton* r : {FUi->RadioAlle, FUi->RadioHerren, FUi->RadioDamen, FUi->RadioJedesAlter, FUi->RadioJunioren, FUi->RadioSenioren})
        connect(r, &QRadioButton::toggled, this, [this](bool aAn) {
            if (aAn)
                SuchenChange();
        });
    for (QCheckBox* c : {FUi->CheckBoxLizenzA, FUi->CheckBoxLizenzB, FUi->CheckBoxLizenzC, FUi->CheckBoxOhneLizenz,
                         FUi->CheckBoxAngemeldeteTeamsAusblenden})
        connect(c, &QCheckBox::toggled, this, &TTeamsDlg::SuchenChange);
    connect(FUi->BtnZuruecksetzen, &QPushButton::clicked, this, &TTeamsDlg::BtnZuruecksetzenClick);
    connect(FUi->BtnNeu, &QPushButton::clicked, this, &TTeamsDlg::BtnNeuClick);
    connect(FUi->BtnReset, &QPushButton::clicked, this, &TTeamsDlg::BtnResetClick);
    connect(FUi->BtnWeiter, &QPushButton::clicked, this, &TTeamsDlg::BtnWeiterClick);
    connect(FUi->BtnInfofenster, &QPushButton::clicked, this, &TTeamsDlg::BtnInfofensterClick);
    connect(FUi->CheckBoxGanzerBildschirm, &QCheckBox::toggled, this, [this](bool aAn) {
        if (Daten())
            Daten()->SetNurMeldungenAnzeigen(aAn);
        if (FAnbindung.NurMeldungen)
            FAnbindung.NurMeldungen(aAn, FDisziplinID);
    });
    connect(FUi->EdtSchriftgroesseMeldungen, &QSpinBox::valueChanged, this, &TTeamsDlg::EdtSchriftgroesseMeldungenChange);
    connect(FUi->BtnVoranmeldungenLaden, &QPushButton::clicked, this, &TTeamsDlg::BtnVoranmeldungenLadenClick);
    connect(FUi->BtnTeamAnmelden, &QPushButton::clicked, this, &TTeamsDlg::BtnTeamAnmeldenClick);
    FVoranmeldungModell = new TVoranmeldungModell(*FTexte, false, this);
    FUi->GridVoranmeldungen->setModel(FVoranmeldungModell);
    // The team lists and the pre-registration panel share a splitter, which docks the panel by
    // the lists' width (PnlTeamlistenResize).
    {
        auto* spalte = static_cast<QBoxLayout*>(FUi->PnlTeamlisten->layout());
        FSplitterVoranmeldungen = new QSplitter(Qt::Vertical, FUi->PnlTeamlisten);
        FSplitterVoranmeldungen->setObjectName(QStringLiteral("SplitterVoranmeldungen"));
        FSplitterVoranmeldungen->setChildrenCollapsible(false);
        spalte->insertWidget(spalte->indexOf(FUi->SplitterTeams), FSplitterVoranmeldungen, 1);
        FSplitterVoranmeldungen->addWidget(FUi->SplitterTeams);
        FSplitterVoranmeldungen->addWidget(FUi->PnlVoranmeldungen);
        FGriffbreite = FSplitterVoranmeldungen->handleWidth();
        // The panel keeps its place when the rows below the lists change their height.
        FSplitterVoranmeldungen->installEventFilter(this);
    }
    RichteZeilenEin(FUi->GridVoranmeldungen);
    FUi->GridVoranmeldungen->viewport()->setMouseTracking(true);
    FUi->GridVoranmeldungen->viewport()->installEventFilter(this);
    connect(FUi->GridVoranmeldungen, &QTableView::clicked, this, [this](const QModelIndex& aIndex) {
        if (aIndex.column() == FVoranmeldungModell->AktionsSpalte())
            GridVoranmeldungenMouseDown(aIndex.row());
    });
    BaueKontextmenues();
    BaueMannschaftspanel();

    // Clicks on a slot's box or its labels choose the slot; "x" empties it; Up, Down and
    // Enter in the name searches move through and choose from the player list.
    for (QWidget* w : {static_cast<QWidget*>(FUi->GBxSpieler1), static_cast<QWidget*>(FUi->GBxSpieler2), static_cast<QWidget*>(FUi->LblX_1),
                       static_cast<QWidget*>(FUi->LblX_2), static_cast<QWidget*>(FUi->EdtSuchenName), static_cast<QWidget*>(FUi->EdtSuchenVorname),
                       static_cast<QWidget*>(FUi->LblTischtyp), static_cast<QWidget*>(FUi->LblLizenz)})
        w->installEventFilter(this);
    // The controls of the information screens follow the width of the team lists, in rows.
    FUi->PnlInfofenster->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FUi->PnlInfofenster->installEventFilter(this);
    // Entering a number or search edit flags it; the first click into it then selects its text.
    for (QLineEdit* feld : {FUi->EdtSpielernr1, FUi->EdtSpielernr2, FUi->EdtSuchenNr, FUi->EdtSuchenName, FUi->EdtSuchenVorname})
        feld->installEventFilter(this);
    for (QGroupBox* box : {FUi->GBxSpieler1, FUi->GBxSpieler2})
        for (QLabel* l : box->findChildren<QLabel*>())
            l->installEventFilter(this);
    // A slot's box widens with the number of its buttons, and its name and status change with
    // the player: the number box and the buttons stay where the director clicked them last
    // time. The captions keep their width, the buttons take what the box gains, name and status
    // take the width their column has (a long name ends in "…"), and the status keeps room for
    // two lines, so that the box below does not move either.
    const struct {
        QGridLayout* Raster;
        std::array<QLabel*, 3> Titel;
        QLabel* Status;
    } slotboxen[] = {{FUi->LayoutSpieler1, {FUi->LblSpielernr1, FUi->LblNameTitel1, FUi->LblStatusTitel1}, FUi->LblStatus1},
                     {FUi->LayoutSpieler2, {FUi->LblSpielernr2, FUi->LblNameTitel2, FUi->LblStatusTitel2}, FUi->LblStatus2}};
    for (const auto& box : slotboxen) {
        for (QLabel* titel : box.Titel)
            titel->setSizePolicy(QSizePolicy::Fixed, titel->sizePolicy().verticalPolicy());
        QSizePolicy breite = box.Status->sizePolicy();
        breite.setHorizontalPolicy(QSizePolicy::Ignored);
        box.Status->setSizePolicy(breite);
        box.Status->setMinimumHeight(2 * box.Status->fontMetrics().lineSpacing());
        box.Status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        box.Titel[2]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        box.Raster->setColumnStretch(3, 1);
    }

    // The switch of the central database for actions: only the data owner, every change logged.
    auto* schalter = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), this);
    schalter->setContext(Qt::WindowShortcut);
    connect(schalter, &QShortcut::activated, this, [] {
        if (TDaten* daten = Daten())
            DatenbankAktivUmschalten(*daten);
    });

    FSpielerEditor = [this](TSpieler& aSpieler) {
        TSpielerBearbeitenDlg editor(this);
        editor.Init(&aSpieler, true);
        editor.exec();
        return !editor.Abgebrochen();
    };
    // A number typed into a slot and Enter register nobody: only a registration button does,
    // each for its own discipline.
    EnterNurAufFokusknopf(*this);
    SetSprache(sprache);
    // The language menu switches an open dialog too.
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TTeamsDlg::SetSprache);
}

TTeamsDlg::~TTeamsDlg()
{
    // The filter reads the views; a view being destroyed still sends events to it.
    for (QObject* kind : findChildren<QObject*>())
        kind->removeEventFilter(this);
    // The views ask their models for header texts while they go; they go while the texts exist.
    delete FUi->PnlMain;
    delete FUi->PnlTeamlisten;
}

void TTeamsDlg::BaueMenue()
{
    auto* leiste = new QMenuBar(this);
    leiste->setObjectName(QStringLiteral("MainMenu"));
    layout()->setMenuBar(leiste);
    FMenuDatei = leiste->addMenu(QStringLiteral("Datei"));
    FMenuDatei->setObjectName(QStringLiteral("MenuItemDatei"));
    FMenuDatei->addAction(QStringLiteral("Beenden"))->setObjectName(QStringLiteral("MenuItemBeenden"));
    FMenuImport = leiste->addMenu(QStringLiteral("Import"));
    FMenuImport->setObjectName(QStringLiteral("MenuItemImport"));
    FMenuBildschirme = leiste->addAction(QStringLiteral("Bildschirme"));
    FMenuBildschirme->setObjectName(QStringLiteral("MenuItemBildschirme"));
    connect(FMenuBildschirme, &QAction::triggered, this, [this] {
        if (FAnbindung.BildschirmeOeffnen)
            FAnbindung.BildschirmeOeffnen();
    });
    FMenuLiveticker = leiste->addMenu(QStringLiteral("Liveticker"));
    FMenuLiveticker->setObjectName(QStringLiteral("MenuItemLiveticker"));
    QAction* importieren = FMenuImport->addAction(QStringLiteral("Meldungen importieren (Trevanto)"));
    importieren->setObjectName(QStringLiteral("MenuItemMeldungenImportierenTrevanto"));
    connect(importieren, &QAction::triggered, this, &TTeamsDlg::MenuItemMeldungenImportierenClick);
    QAction* abgleichen = FMenuLiveticker->addAction(QStringLiteral("Onlineliste abgleichen"));
    abgleichen->setObjectName(QStringLiteral("MenuItemOnlineAbgleichen"));
    connect(abgleichen, &QAction::triggered, this, &TTeamsDlg::MenuItemOnlineAbgleichenClick);
    for (QMenu* m : {FMenuDatei, FMenuImport, FMenuLiveticker})
        m->menuAction()->setVisible(false);
}

void TTeamsDlg::SetSprache(TSprache aSprache)
{
    FTexte->SetSprache(aSprache);
    const QString weiter = FUi->BtnWeiter->text();
    WendeFormtexteAn(this, *FTexte);
    FUi->CheckBoxSofortSpeichern->setToolTip(
        QStringList{Text("IDS_3"), Text("IDS_4"), Text("IDS_5"), Text("IDS_6")}.join(QLatin1Char('\n')));
    FUi->CheckBoxAngemeldeteTeamsAusblenden->setToolTip(Text("CheckBoxAngemeldeteTeamsAusblenden.Hint"));
    // The texts' widths decide how many rows the controls of the information screens take.
    OrdneInfofensterAn();
    if (FDisziplinID != -1 || FVoranmeldung || FSpielertausch || FNachmeldung)
        FUi->BtnWeiter->setText(weiter);
    // Pre-registering names its list and its button in the language now set.
    if (FVoranmeldung) {
        FUi->BtnWeiter->setText(Text("Speichern"));
        FUi->LblTeamsHeadline->setText(Text("Voranmeldungen"));
    }
    emit FSpielerModell->headerDataChanged(Qt::Horizontal, 0, AnzahlSpielerSpalten - 1);
    for (int s = 0; s < 2; ++s)
        StatusText(s + 1);
}

QString TTeamsDlg::Text(const char* aID) const
{
    return FTexte->GetTextOrDefault(QString::fromLatin1(aID));
}

anmeldung::TAnmeldeModus TTeamsDlg::Modus() const
{
    return {FDisziplinID, FNachmeldung, FVoranmeldung};
}

QPushButton* TTeamsDlg::EinzelKnopf(int aSpielerSlot, int aNummer) const
{
    return FEinzelKnoepfe[static_cast<std::size_t>(aSpielerSlot - 1)][static_cast<std::size_t>(aNummer - 1)];
}

QPushButton* TTeamsDlg::PaarKnopf(int aNummer) const
{
    return FPaarKnoepfe[static_cast<std::size_t>(aNummer - 1)];
}

QTableView* TTeamsDlg::TeamGrid(int aSlot) const
{
    const auto it = FGrids.find(aSlot);
    return it == FGrids.end() ? nullptr : it->second;
}

TTeamGridModell* TTeamsDlg::TeamModell(int aSlot) const
{
    QTableView* grid = TeamGrid(aSlot);
    return grid ? static_cast<TTeamGridModell*>(grid->model()) : nullptr;
}

// ---- Opening ---------------------------------------------------------------------------------

void TTeamsDlg::FilterVorgabe(int aSlot)
{
    // Men's, women's, junior and senior slots, each pair a doubles and a singles slot.
    static constexpr std::array<int, 10> kategorien = {0, 0, 1, 1, 2, 2, 4, 4, 3, 3};
    if (aSlot >= 2 && aSlot <= 9)
        FilterNachKategorie(kategorien[static_cast<std::size_t>(aSlot)]);
}

void TTeamsDlg::FilterNachKategorie(int aKategorie)
{
    // The category's button is checked and its group locked.
    const struct {
        int Kategorie;
        QRadioButton* Radio;
        QWidget* Gruppe;
        const char* Log;
    } vorgaben[] = {{1, FUi->RadioHerren, FUi->PnlGeschlecht, "Nur Herren"},
                    {2, FUi->RadioDamen, FUi->PnlGeschlecht, "Nur Damen"},
                    {4, FUi->RadioJunioren, FUi->PnlAlter, "Nur Junioren"},
                    {3, FUi->RadioSenioren, FUi->PnlAlter, "Nur Senioren"}};
    for (const auto& v : vorgaben) {
        if (v.Kategorie != aKategorie)
            continue;
        v.Radio->setChecked(true);
        for (QRadioButton* r : v.Gruppe->findChildren<QRadioButton*>())
            r->setEnabled(false);
        if (Log() && Log()->isDebug())
            Log()->debug(kModulTteamsdlg, QString::fromLatin1(v.Log), NXLCAT_NONE);
    }
}

void TTeamsDlg::BaueReiter(bool aVorstart, int aDiszi)
{
    TTurnier* turnier = Turnier();
    if (!turnier)
        return;
    FDisziplinen = BerechneReiter(*turnier, aDiszi, aVorstart, FNachtraeglich);
    const TDisziplin* ziel = aDiszi >= 0 ? turnier->Disziplin(aDiszi) : nullptr;
    if (FMultiTable && ziel && !ziel->Gestartet() && ziel->Kategorie() == 5) {
        for (QRadioButton* r : FUi->PnlMultitable->findChildren<QRadioButton*>()) {
            const bool passt = r->property(kTag).toInt() == ziel->Tischtyp();
            r->setEnabled(passt);
            r->setChecked(passt);
        }
    }
    std::vector<TTeam*> wartendEinzel;
    std::vector<TTeam*> wartendDoppel;
    for (int s = 0; s < AnzahlSlots; ++s) {
        if (!FDisziplinen[static_cast<std::size_t>(s)])
            continue;
        TDisziplin* d = turnier->Disziplin(s);
        if (aDiszi != -1)
            FilterVorgabe(aDiszi);
        auto* seite = new QWidget;
        seite->setObjectName(QStringLiteral("TabSheet") + d->Bezeichnung());
        auto* layout = new QVBoxLayout(seite);
        layout->setContentsMargins(0, 0, 0, 0);
        QTableView* grid = NeuesGrid(seite);
        grid->setObjectName(QStringLiteral("Grid") + d->Bezeichnung() + QStringLiteral("Teams"));
        layout->addWidget(grid);
        auto* modell = new TTeamGridModell(*FTexte, s, FVoranmeldung, FMultiTable, grid);
        grid->setModel(modell);
        TeamSpaltenBreiten(grid, *modell);
        FGrids[s] = grid;
        FUi->PageControlTeamlisten->addTab(seite, d->Bezeichnung() + QStringLiteral(" (0)"));
        FNurEinzel = FNurEinzel && d->Einzel();
        FNurDoppel = FNurDoppel && !d->Einzel();
        std::vector<TTeam*> teams;
        for (TTeam* team : d->Teams()) {
            if (FVoranmeldung && AufWarteliste(*turnier, *team))
                (d->Einzel() ? wartendEinzel : wartendDoppel).push_back(team);
            else
                teams.push_back(team);
        }
        modell->SetTeams(std::move(teams));
        RichteTeamGridEin(grid);
        ReiterTitel(s);
    }
    if (FVoranmeldung) {
        FWartelisteEinzel->SetTeams(std::move(wartendEinzel));
        FWartelisteDoppel->SetTeams(std::move(wartendDoppel));
        FUi->PnlWarteliste->setVisible(FWartelisteEinzel->rowCount() > 0 || FWartelisteDoppel->rowCount() > 0);
    }
}

void TTeamsDlg::ReiterTitel(int aSlot)
{
    TTurnier* turnier = Turnier();
    QTableView* grid = TeamGrid(aSlot);
    const TDisziplin* d = turnier ? turnier->Disziplin(aSlot) : nullptr;
    if (!grid || !d)
        return;
    const int anzahl = FVoranmeldung ? d->GetTeamanzahlOhneWarteliste() : static_cast<int>(d->Teams().size());
    const int index = FUi->PageControlTeamlisten->indexOf(grid->parentWidget());
    FUi->PageControlTeamlisten->setTabText(index, d->Bezeichnung() + QStringLiteral(" (%1)").arg(anzahl));
}

void TTeamsDlg::Init(bool aVorstart, bool aVoranmeldungen, int aDiszi)
{
    TTurnier* turnier = Turnier();
    FDisziplinID = aDiszi;
    FTeamsChanged = false;
    FNachmeldung = false;
    FNachgemeldetesTeam.reset();
    FNurEinzel = true;
    FNurDoppel = true;
    FVoranmeldung = aVoranmeldungen;
    FMultiTable = turnier && turnier->MultiTableTurnier();
    FMannschaftswettbewerb = turnier && Daten() && Daten()->Einstellungen().MannschaftsWettbewerb()
                                 ? MannschaftswettbewerbSlot(*turnier)
                                 : -1;
    FUi->BtnTeamAnmelden->setVisible(FMannschaftswettbewerb != -1);
    if (FMultiTable) {
        delete FVoranmeldungModell;
        FVoranmeldungModell = new TVoranmeldungModell(*FTexte, true, this);
        FUi->GridVoranmeldungen->setModel(FVoranmeldungModell);
    }

    TWartelistenReiter wartelisten;
    if (FVoranmeldung) {
        FUi->BtnWeiter->setText(Text("Speichern"));
        FMenuDatei->menuAction()->setVisible(true);
        // A menu shows once it has items (the file import and the online comparison are
        // added with their own work).
        FMenuImport->menuAction()->setVisible(!FMenuImport->actions().isEmpty());
        FMenuBildschirme->setVisible(false);
        const TDaten* daten = Daten();
        FMenuLiveticker->menuAction()->setVisible(!FMenuLiveticker->actions().isEmpty() && daten && daten->MitDatenbank()
                                                  && daten->DatenbankAktiv() && turnier && turnier->Liveturnier());
        FUi->LblTeamsHeadline->setText(Text("Voranmeldungen"));
        FUi->PnlWarteliste->hide();
        if (turnier)
            wartelisten = NummeriereVoranmeldungen(*turnier);
    } else {
        FMenuBildschirme->setVisible(true);
    }
    // The pre-registration list belongs to registration; pre-registering has none.
    FUi->PnlVoranmeldungenLaden->setVisible(!FVoranmeldung);
    FUi->PnlVoranmeldungen->hide();
    FVoranmeldungen.clear();
    FVoranmeldungModell->SetTeams({});
    FUi->PnlNurMeldungen->hide();
    FUi->PnlInfofenster->hide();
    FUi->PnlMultitable->setVisible(FMultiTable);
    FUi->PnlLizenz->show();
    WaehleSlot(1);

    BaueReiter(aVorstart, aDiszi);
    const int einzel = FUi->PageControlWarteliste->indexOf(FUi->TabSheetWartelisteEinzel);
    const int doppel = FUi->PageControlWarteliste->indexOf(FUi->TabSheetWartelisteDoppel);
    FUi->PageControlWarteliste->setTabVisible(einzel, wartelisten.Einzel && !FNurDoppel);
    FUi->PageControlWarteliste->setTabVisible(doppel, wartelisten.Doppel && !FNurEinzel);

    FUi->GBxSpieler1->setFixedWidth(GruppenBreite(0));
    FUi->GBxSpieler2->setFixedWidth(GruppenBreite(0));
    FUi->GBxSpieler2->setVisible(!FNurEinzel);
    FUi->PnlDoppel->setVisible(!FNurEinzel);
    if (FUi->PageControlTeamlisten->count() > 0)
        FUi->PageControlTeamlisten->setCurrentIndex(0);

    if (aDiszi == -1) {
        for (QRadioButton* r : FUi->PnlGeschlecht->findChildren<QRadioButton*>())
            r->setEnabled(true);
        for (QRadioButton* r : FUi->PnlAlter->findChildren<QRadioButton*>())
            r->setEnabled(true);
    } else {
        FUi->BtnWeiter->setText(Text("IDS_23"));
    }
    SuchenChange();
    CheckTeam();

    if (!FVoranmeldung && Daten()) {
        const bool sichtbar = FAnbindung.InfofensterSichtbar && FAnbindung.InfofensterSichtbar();
        if (aDiszi == -1) {
            FUi->PnlInfofenster->show();
            FUi->BtnInfofenster->setText(Text(sichtbar ? "IDS_34" : "IDS_35"));
            const QSignalBlocker still(FUi->EdtSchriftgroesseMeldungen);
            FUi->EdtSchriftgroesseMeldungen->setValue(Daten()->InfoSchriftgrTab());
            Daten()->SetNurMeldungenAnzeigen(true);
        } else {
            Daten()->SetNurMeldungenAnzeigen(false);
            const QSignalBlocker still(FUi->CheckBoxGanzerBildschirm);
            FUi->CheckBoxGanzerBildschirm->setChecked(false);
            FUi->PnlNurMeldungen->setVisible(sichtbar);
            FUi->BtnInfofenster->setText(Text(sichtbar ? "IDS_34" : "IDS_35"));
        }
    }
    FUi->BtnNeu->setEnabled(!(Daten() && Daten()->TestDatenbank()));
    if (!FVoranmeldung && turnier && Daten() && !turnier->VoranmeldungDatei().isEmpty())
        LadeVoranmeldungen(Daten()->VoranmeldungenVerz() + turnier->VoranmeldungDatei());
}

void TTeamsDlg::InitNachmeldung(int aDiszi)
{
    TTurnier* turnier = Turnier();
    FDisziplinID = aDiszi;
    FMenuLiveticker->menuAction()->setVisible(false);
    FMultiTable = turnier && turnier->MultiTableTurnier();
    FUi->PnlMultitable->setVisible(FMultiTable);
    FUi->PnlLizenz->show();
    FTeamsChanged = false;
    const TDisziplin* d = turnier ? turnier->Disziplin(aDiszi) : nullptr;
    if (d)
        FNurEinzel = d->Einzel() || (aDiszi == SlotDY && d->MonsterDYP());
    WaehleSlot(1);
    FNachmeldung = true;
    FNachgemeldetesTeam.reset();
    FUi->PnlTeamlisten->hide();
    resize(637, height());
    if (aDiszi >= 2 && aDiszi <= 9)
        FilterVorgabe(aDiszi);
    FUi->GBxSpieler1->setFixedWidth(GruppenBreite(0));
    FUi->GBxSpieler2->setFixedWidth(GruppenBreite(0));
    FUi->GBxSpieler2->setVisible(!FNurEinzel);
    FUi->PnlDoppel->setVisible(!FNurEinzel);
    if (aDiszi != -1)
        FUi->BtnWeiter->setText(Text("IDS_23"));
    SuchenChange();
    CheckTeam();
}

void TTeamsDlg::InitSpielertausch(TSpieler* aOrgSpieler, int aDiszi)
{
    TTurnier* turnier = Turnier();
    FDisziplinID = aDiszi;
    FSpieler[1] = aOrgSpieler;
    FMultiTable = turnier && turnier->MultiTableTurnier();
    FUi->PnlMultitable->setVisible(FMultiTable);
    FUi->PnlLizenz->show();
    FTeamsChanged = false;
    const TDisziplin* d = turnier ? turnier->Disziplin(aDiszi) : nullptr;
    if (d)
        FNurEinzel = true;
    WaehleSlot(1);
    FSpielertausch = true;
    FNeuerSpieler = nullptr;
    FUi->PnlTeamlisten->hide();
    resize(637, height());
    FMenuBildschirme->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{FUi->BtnZuruecksetzen, FUi->LblStartgeld, FUi->EditStandard,
                                                      FUi->CheckBoxBezahlt, FUi->CheckBoxSofortSpeichern})
        w->hide();
    if (aOrgSpieler)
        setWindowTitle(Text("SpielerAustauschen").arg(aOrgSpieler->Vorname() + QLatin1Char(' ') + aOrgSpieler->Nachname()));
    FilterNachKategorie(d ? d->Kategorie() : 0);
    FUi->GBxSpieler1->setFixedWidth(GruppenBreite(0));
    FUi->GBxSpieler2->hide();
    FUi->PnlDoppel->hide();
    FUi->BtnWeiter->setText(Text("TauschAbbrechen"));
    SuchenChange();
    for (auto& reihe : FEinzelKnoepfe)
        for (QPushButton* k : reihe)
            k->hide();
}

// ---- Slots -----------------------------------------------------------------------------------

void TTeamsDlg::StatusText(int aSlot)
{
    QLabel* status = aSlot == 1 ? FUi->LblStatus1 : FUi->LblStatus2;
    const TSpieler* s = FSpieler[static_cast<std::size_t>(aSlot - 1)];
    if (!s) {
        status->setText(Text("IDS_170"));
        return;
    }
    const QString disziplinen = s->GetDisziplinenStr();
    status->setText(disziplinen.isEmpty() ? Text("IDS_170") : Text("IDS_171") + QLatin1Char(' ') + disziplinen);
}

void TTeamsDlg::SetzeSlot(int aSlot, TSpieler* aSpieler, bool aNummerSetzen)
{
    FSpieler[static_cast<std::size_t>(aSlot - 1)] = aSpieler;
    QLineEdit* nummer = aSlot == 1 ? FUi->EdtSpielernr1 : FUi->EdtSpielernr2;
    if (aNummerSetzen) {
        const QSignalBlocker still(nummer);
        nummer->setText(aSpieler->Spielernummer());
    }
    (aSlot == 1 ? FUi->LblName1 : FUi->LblName2)->setText(aSpieler->Vorname() + QLatin1Char(' ') + aSpieler->Nachname());
    StatusText(aSlot);
    FUi->EdtSuchenNr->clear();
    (aSlot == 1 ? FUi->LblX_1 : FUi->LblX_2)->show();
}

void TTeamsDlg::LeereSlot(int aSlot)
{
    FSpieler[static_cast<std::size_t>(aSlot - 1)] = nullptr;
    (aSlot == 1 ? FUi->LblName1 : FUi->LblName2)->clear();
    (aSlot == 1 ? FUi->LblStatus1 : FUi->LblStatus2)->clear();
    (aSlot == 1 ? FUi->LblX_1 : FUi->LblX_2)->hide();
}

void TTeamsDlg::WaehleSlot(int aSlot)
{
    FSelected = aSlot;
    const auto fett = [](QGroupBox* aBox, bool aFett) {
        QFont schrift = aBox->font();
        schrift.setBold(aFett);
        aBox->setFont(schrift);
        for (QWidget* kind : aBox->findChildren<QWidget*>()) {
            QFont normal = kind->font();
            normal.setBold(false);
            kind->setFont(normal);
        }
    };
    fett(FUi->GBxSpieler1, aSlot == 1);
    fett(FUi->GBxSpieler2, aSlot == 2);
}

void TTeamsDlg::EdtSpielernrChange(int aSlot)
{
    QLineEdit* nummer = aSlot == 1 ? FUi->EdtSpielernr1 : FUi->EdtSpielernr2;
    FUi->EdtSuchenNr->setText(nummer->text());
    LeereSlot(aSlot);
    const QString text = nummer->text().trimmed();
    if (!text.isEmpty() && Daten()) {
        TSpieler* spieler = Daten()->GetSpielerBySpielerNr(text.toLower());
        if (spieler && spieler != FSpieler[static_cast<std::size_t>(2 - aSlot)])
            SetzeSlot(aSlot, spieler, false);
    }
    if (!FSpielertausch)
        CheckTeam();
}

void TTeamsDlg::LblXClick(int aSlot)
{
    (aSlot == 1 ? FUi->EdtSpielernr1 : FUi->EdtSpielernr2)->clear();
    (aSlot == 1 ? FUi->LblX_1 : FUi->LblX_2)->hide();
    WaehleSlot(aSlot);
    if (!FSpielertausch)
        CheckTeam();
}

void TTeamsDlg::BtnZuruecksetzenClick()
{
    FUi->EdtSpielernr1->clear();
    FUi->EdtSpielernr2->clear();
    WaehleSlot(1);
    FUi->BtnZuruecksetzen->setEnabled(false);
    CheckTeam();
}

void TTeamsDlg::GridSpielerDblClick(int aZeile)
{
    TSpieler* spieler = FSpielerModell->Zeile(aZeile);
    if (!spieler) {
        if (Log())
            Log()->warn(kModulTteamsdlg, QStringLiteral("In dieser Zeile ist kein Spieler-Objekt vorhanden."), NXLCAT_NONE);
        return;
    }
    if (Daten())
        spieler = SpielerFuerAuswahl(*Daten(), spieler);
    if (FPnlTeamnameldung->isVisible()) {
        MitgliedGewaehlt(spieler);
        return;
    }
    if (FSpielertausch && spieler->Disziplinen(FDisziplinID)) {
        if (Log())
            Log()->warn(kModulTteamsdlg, QStringLiteral("Ausgewählter Spieler bereits für die Disziplin gemeldet."), NXLCAT_NONE);
        return;
    }
    const int slot = FSelected;
    if (spieler != FSpieler[static_cast<std::size_t>(2 - slot)]) {
        SetzeSlot(slot, spieler, true);
        if (slot == 1 && !FNurEinzel)
            WaehleSlot(2);
    }
    if (FSpielertausch) {
        if (FSpieler[0])
            FUi->BtnWeiter->setText(Text("SpielerTauschen"));
        return;
    }
    CheckTeam();
}

// ---- Buttons ---------------------------------------------------------------------------------

void TTeamsDlg::CheckTeam()
{
    TTurnier* turnier = Turnier();
    const TKnopfTexte texte{Text("IDS_83") + QLatin1Char(' '), Text("IDS_308") + QLatin1Char(' '), Text("IDS_309")};
    const auto zeige = [](QPushButton* aKnopf, const TAnmeldeKnopf& aWas) {
        aKnopf->setVisible(aWas.Sichtbar);
        aKnopf->setEnabled(aWas.Sichtbar);
        aKnopf->setText(aWas.Text);
        aKnopf->setProperty(kTag, aWas.Tag);
    };
    const bool leer = !FSpieler[0] && !FSpieler[1];
    FUi->BtnZuruecksetzen->setEnabled(!leer);
    for (int slot = 0; slot < 2; ++slot) {
        TKnopfReihe reihe;
        if (turnier && FSpieler[static_cast<std::size_t>(slot)])
            reihe = EinzelKnoepfe(*turnier, *FSpieler[static_cast<std::size_t>(slot)], Modus(), slot == 0, texte);
        for (int i = 0; i < AnzahlKnoepfe; ++i)
            zeige(FEinzelKnoepfe[static_cast<std::size_t>(slot)][static_cast<std::size_t>(i)], reihe[static_cast<std::size_t>(i)]);
        QGroupBox* box = slot == 0 ? FUi->GBxSpieler1 : FUi->GBxSpieler2;
        box->setFixedWidth(GruppenBreite(AnzahlSichtbar(reihe)));
    }
    TKnopfReihe paar;
    if (turnier && !leer)
        paar = PaarKnoepfe(*turnier, FSpieler[0], FSpieler[1], Modus(), FDisziplinen, texte);
    for (int i = 0; i < AnzahlKnoepfe; ++i)
        zeige(FPaarKnoepfe[static_cast<std::size_t>(i)], paar[static_cast<std::size_t>(i)]);
    FUi->EditStandard->setText(Geldbetrag(turnier ? BerechneStartgeld(*turnier, FSpieler[0], FSpieler[1]) : 0.0));
}

int TTeamsDlg::GewaehlterTischtyp() const
{
    for (QRadioButton* r : FUi->PnlMultitable->findChildren<QRadioButton*>())
        if (r->isChecked())
            return r->property(kTag).toInt();
    return 0;
}

bool TTeamsDlg::IrgendeinKnopfAktiv() const
{
    for (const auto& reihe : FEinzelKnoepfe)
        for (const QPushButton* k : reihe)
            if (k->isEnabled())
                return true;
    for (const QPushButton* k : FPaarKnoepfe)
        if (k->isEnabled())
            return true;
    return false;
}

void TTeamsDlg::BtnAnmeldenClick(QPushButton* aKnopf)
{
    if (AnmeldungGesperrt())
        return;
    TTurnier* turnier = Turnier();
    if (!turnier)
        return;
    const int tag = aKnopf->property(kTag).toInt();
    int spielerSlot = 0;
    for (int s = 0; s < 2; ++s)
        for (QPushButton* k : FEinzelKnoepfe[static_cast<std::size_t>(s)])
            if (k == aKnopf)
                spielerSlot = s + 1;

    TAnmeldeAuftrag auftrag;
    auftrag.Tag = tag;
    auftrag.SpielerSlot = spielerSlot;
    auftrag.Spieler1 = FSpieler[0];
    auftrag.Spieler2 = FSpieler[1];
    auftrag.Tischtyp = FMultiTable ? GewaehlterTischtyp() : 0;
    auftrag.Bezahlt = FUi->CheckBoxBezahlt->isChecked();
    auftrag.Modus = Modus();
    TAnmeldeErgebnis ergebnis = TeamAnmelden(*turnier, auftrag);
    TTeam* team = ergebnis.Team ? ergebnis.Team : ergebnis.Nachgemeldet.get();
    if (!team)
        return;

    // The participant list: the main window's grid follows when it is there.
    if (!FVoranmeldung) {
        for (TSpieler* s : {team->Spieler1(), team->Spieler2()})
            InTeilnehmerliste(s);
    }
    if (FNachmeldung) {
        FNachgemeldetesTeam = std::move(ergebnis.Nachgemeldet);
        accept();
        return;
    }

    TeamEingetragen(team, ergebnis.Warteliste, ergebnis.WartelisteAnzahl);
    aKnopf->setEnabled(false);
    if (tag >= TagGruppe1 && spielerSlot > 0)
        for (QPushButton* k : FEinzelKnoepfe[static_cast<std::size_t>(spielerSlot - 1)])
            if (k->property(kTag).toInt() >= TagGruppe1)
                k->setEnabled(false);
    if (ergebnis.Sperre != TKnopfSperre::Keine) {
        const bool paar = spielerSlot == 0;
        const auto& reihe = paar ? FPaarKnoepfe : FEinzelKnoepfe[static_cast<std::size_t>(spielerSlot - 1)];
        for (QPushButton* k : reihe)
            if (k->isVisible() && !KnopfBleibtAktiv(ergebnis.Sperre, paar, k->property(kTag).toInt()))
                k->setEnabled(false);
    }
    if (tag >= TagGruppe1)
        CheckTeam();

    if (IrgendeinKnopfAktiv()) {
        StatusText(1);
        StatusText(2);
    } else {
        FUi->EdtSpielernr1->clear();
        FUi->EdtSpielernr2->clear();
        WaehleSlot(1);
        FUi->EdtSuchenNr->clear();
        FUi->EdtSuchenName->clear();
        FUi->EdtSuchenVorname->clear();
    }
    FSpielerModell->Aktualisiere();
}

bool TTeamsDlg::SofortSpeichern() const
{
    return FUi->CheckBoxSofortSpeichern->isChecked();
}

void TTeamsDlg::Speichern()
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    const tl::expected<void, QString> ergebnis = FVoranmeldung ? daten->SaveVoranmeldungAsXML() : daten->SaveAsXML();
    if (!ergebnis && Log())
        Log()->error(kModulTteamsdlg, QStringLiteral("Anmeldungen konnten nicht gespeichert werden: ") + ergebnis.error(), NXLCAT_NONE);
}

void TTeamsDlg::BtnNeuClick()
{
    TDaten* daten = Daten();
    if (!daten || FNeuerSpielerLaeuft)
        return;
    TNeuerSpielerWahl wahl;
    wahl.Vorname = FUi->EdtSuchenVorname->text();
    wahl.Nachname = FUi->EdtSuchenName->text();
    wahl.Damen = FUi->RadioDamen->isChecked();
    wahl.Junioren = FUi->RadioJunioren->isChecked();
    wahl.Senioren = FUi->RadioSenioren->isChecked();
    // The prepared player is released when the editor is cancelled.
    std::unique_ptr<TSpieler> neu = NeuerSpielerVorgabe(wahl, daten->GetNeueSpielernummer());
    if (!FSpielerEditor || !FSpielerEditor(*neu))
        return;
    // The editor's window served events meanwhile: the hub is read again.
    daten = Daten();
    if (!daten || FNeuerSpielerLaeuft)
        return;
    if (!daten->NeuenSpielerVorbereiten(*neu)) {
        NeuerSpielerAngelegt(daten->NeuenSpielerUebernehmen(std::move(neu), false, -1, QString()), true);
        return;
    }
    // The central database creates the player on a thread of its own, with a copy: a host gone
    // silent holds that thread until the client's bound, never this window. The player joins
    // the hub only with the answer, so that nothing uses his id before it is final, and the
    // answer reaches the hub even when this dialog has closed meanwhile (otherwise the player
    // would be created centrally a second time by the next register update).
    auto offen = std::make_shared<std::unique_ptr<TSpieler>>(std::move(neu));
    auto kopie = std::make_shared<TSpieler>();
    KopiereRegisterfelder(**offen, *kopie);
    kopie->SetOnline((*offen)->Online());
    FNeuerSpielerLaeuft = true;
    FUi->BtnNeu->setEnabled(false);
    ZeigeWarten();
    struct TAnlage {
        bool Angelegt = false;
        qint64 ID = -1;
        QString Spielernummer;
        // The call failed (its exception's text): the player stays local, and the reason is told.
        QString Fehler;
    };
    QPointer<TTeamsDlg> dialog(this);
    TDatenbankAuftrag::Ausfuehren<TAnlage>(
        QStringLiteral("NeuerSpieler"), QCoreApplication::instance(),
        [kopie] {
            TAnlage anlage;
            if (TPostgreSQLDatenbank* datenbank = GDatenbank()) {
                anlage.Angelegt = datenbank->SpielerAnlegen(*kopie);
                anlage.ID = kopie->ID();
                anlage.Spielernummer = kopie->Spielernummer();
            }
            return anlage;
        },
        [dialog, offen](TAnlage aAnlage) {
            TDaten* jetzt = Daten();
            TSpieler* spieler =
                jetzt ? jetzt->NeuenSpielerUebernehmen(std::move(*offen), aAnlage.Angelegt, aAnlage.ID, aAnlage.Spielernummer)
                      : nullptr;
            if (dialog)
                dialog->NeuerSpielerAngelegt(spieler, aAnlage.Angelegt, aAnlage.Fehler);
        });
}

void TTeamsDlg::NeuerSpielerAngelegt(TSpieler* aSpieler, bool aZentral, const QString& aFehler)
{
    if (FNeuerSpielerLaeuft) {
        FNeuerSpielerLaeuft = false;
        FUi->BtnNeu->setEnabled(!(Daten() && Daten()->TestDatenbank()));
        ZeigeWarten();
    }
    // A dialog closed meanwhile shows nothing more.
    if (!aSpieler || !isVisible())
        return;
    FUi->EdtSuchenNr->clear();
    FUi->EdtSuchenVorname->setText(aSpieler->Vorname());
    FUi->EdtSuchenName->setText(aSpieler->Nachname());
    SuchenChange();
    if (!aZentral) {
        QString text = Text("NeuerSpielerNurLokal").arg(aSpieler->GetName(true, false, false, false, false));
        if (!aFehler.isEmpty())
            text += QLatin1Char('\n') + aFehler;
        Melde(text);
    }
}

void TTeamsDlg::BtnWeiterClick()
{
    if (FSpielertausch)
        FNeuerSpieler = FSpieler[0];
    else if (Daten())
        Daten()->SetNurMeldungenAnzeigen(false);
    accept();
}

void TTeamsDlg::done(int aErgebnis)
{
    if (FVoranmeldung && OnlineAbgleichLaeuft() && !FOhneAbgleichSchliessen) {
        SchliessenNachAbgleich(aErgebnis);
        return;
    }
    if (FSchliessenUhr)
        FSchliessenUhr->stop();
    FSchliessenErgebnis.reset();
    // A sync still under way goes on; its end reaches the tournament, no longer this dialog.
    if (FAnbindung.Abgleich)
        FAnbindung.Abgleich->Abmelden(this);
    QDialog::done(aErgebnis);
    if (FAnbindung.Geschlossen)
        FAnbindung.Geschlossen();
}

void TTeamsDlg::BtnInfofensterClick()
{
    const bool zeigen = FUi->BtnInfofenster->text() == Text("IDS_35");
    FUi->CheckBoxZweiterMonitor->setEnabled(!zeigen);
    if (FAnbindung.InfofensterZeigen)
        FAnbindung.InfofensterZeigen(zeigen, FUi->CheckBoxZweiterMonitor->isChecked());
    FUi->BtnInfofenster->setText(Text(zeigen ? "IDS_34" : "IDS_35"));
    if (zeigen)
        EdtSchriftgroesseMeldungenChange();
}

// ---- Search ----------------------------------------------------------------------------------

void TTeamsDlg::SuchenChange()
{
    TDaten* daten = Daten();
    TTurnier* turnier = Turnier();
    if (!daten)
        return;
    FFilter.Nummer = FUi->EdtSuchenNr->text();
    FFilter.Name = FUi->EdtSuchenName->text();
    FFilter.Vorname = FUi->EdtSuchenVorname->text();
    FFilter.Geschlecht = FUi->RadioHerren->isChecked() ? 1 : (FUi->RadioDamen->isChecked() ? 2 : 0);
    FFilter.Alter = FUi->RadioJunioren->isChecked() ? 4 : (FUi->RadioSenioren->isChecked() ? 3 : 0);
    FFilter.LizenzA = FUi->CheckBoxLizenzA->isChecked();
    FFilter.LizenzB = FUi->CheckBoxLizenzB->isChecked();
    FFilter.LizenzC = FUi->CheckBoxLizenzC->isChecked();
    FFilter.OhneLizenz = FUi->CheckBoxOhneLizenz->isChecked();

    if (!FNachmeldung && !FSpielertausch && turnier) {
        const TDisziplin* ziel = FDisziplinID >= 0 ? turnier->Disziplin(FDisziplinID) : nullptr;
        const bool kategorie5 = ziel && ziel->Kategorie() == 5;
        const bool nurTischtyp = FMultiTable && ziel;
        std::vector<TTeam*> wartend;
        for (const auto& [slot, grid] : FGrids) {
            const TDisziplin* d = turnier->Disziplin(slot);
            if (!d || slot == SlotGD || slot == SlotGE || d->Kategorie() == 5)
                continue;
            if (!(FDisziplinID == -1 || FDisziplinID == slot || kategorie5))
                continue;
            std::vector<TTeam*> teams;
            for (TTeam* team : d->Teams()) {
                if (!SpielerPasstZuSuche(*team, FFilter))
                    continue;
                if (nurTischtyp && team->Tischtyp() != ziel->Tischtyp())
                    continue;
                if (FVoranmeldung && AufWarteliste(*turnier, *team))
                    wartend.push_back(team);
                else
                    teams.push_back(team);
            }
            static_cast<TTeamGridModell*>(grid->model())->SetTeams(std::move(teams));
        }
        if (FVoranmeldung && FUi->PnlWarteliste->isVisibleTo(this)) {
            std::vector<TTeam*> einzel;
            std::vector<TTeam*> doppel;
            for (TTeam* team : wartend)
                (team->Einzel() ? einzel : doppel).push_back(team);
            FWartelisteEinzel->SetTeams(std::move(einzel));
            FWartelisteDoppel->SetTeams(std::move(doppel));
        }
    }
    ZeigeSpielerliste(FFilter);
    FilterVoranmeldungen();
}

void TTeamsDlg::ZeigeSpielerliste(const TSpielerFilter& aFilter)
{
    std::vector<TSpieler*> liste;
    if (TDaten* daten = Daten())
        for (const auto& [id, spieler] : daten->SpielerListe())
            if (SpielerPasst(*spieler, aFilter))
                liste.push_back(spieler.get());
    SortiereSpieler(liste, FSortColumn, FAufsteigend);
    // The number column shows the longest number of the list whole ("qb1000004711", not
    // "qb1000…"); it only widens, so that it does not jump while the director types a search.
    const QFontMetrics mass(FUi->GridSpieler->font());
    const TSpieler* laengste = nullptr;
    for (const TSpieler* spieler : liste) {
        if (!laengste || mass.horizontalAdvance(spieler->Spielernummer()) > mass.horizontalAdvance(laengste->Spielernummer()))
            laengste = spieler;
    }
    QHeaderView* kopf = FUi->GridSpieler->horizontalHeader();
    if (const int breite = laengste ? ZellenbreiteFuerText(*FUi->GridSpieler, laengste->Spielernummer()) : 0;
        breite > kopf->sectionSize(0))
        SetzeSpaltenbreite(*kopf, 0, breite);
    FSpielerModell->SetSpieler(std::move(liste));
}

void TTeamsDlg::EdtSuchenNameChange()
{
    QLineEdit* feld = FUi->EdtSuchenName;
    const QString text = feld->text();
    if (!text.trimmed().isEmpty() && text.at(0).toUpper() != text.at(0)) {
        const QSignalBlocker still(feld);
        feld->setText(text.at(0).toUpper() + text.mid(1));
        feld->setCursorPosition(static_cast<int>(feld->text().size()));
    }
    SuchenChange();
}

void TTeamsDlg::BtnResetClick()
{
    FUi->EdtSuchenNr->clear();
    FUi->EdtSuchenName->clear();
    FUi->EdtSuchenVorname->clear();
    if (FDisziplinID == -1) {
        FUi->RadioAlle->setChecked(true);
        FUi->RadioJedesAlter->setChecked(true);
    }
}

void TTeamsDlg::GridSpielerKopfKlick(int aSpalte)
{
    FAufsteigend = aSpalte == FSortColumn ? !FAufsteigend : true;
    FSortColumn = aSpalte;
    FSpielerModell->Sortiere(FSortColumn, FAufsteigend);
}

bool TTeamsDlg::eventFilter(QObject* aObjekt, QEvent* aEreignis)
{
    if (aEreignis->type() == QEvent::Resize) {
        if (auto* sicht = qobject_cast<QWidget*>(aObjekt); sicht && sicht->property("TeamGridSicht").toBool()) {
            auto* grid = static_cast<QTableView*>(sicht->parentWidget());
            if (const TTeamGridModell* modell = ModellVon(grid))
                TeamSpaltenBreiten(grid, *modell);
        } else if (aObjekt == FUi->PnlInfofenster) {
            OrdneInfofensterAn();
        } else if (aObjekt == FSplitterVoranmeldungen) {
            PnlTeamlistenResize();
        }
    }
    if (auto* sicht = qobject_cast<QWidget*>(aObjekt); sicht && sicht->property("TeamGridSicht").toBool()
                                                        && aEreignis->type() == QEvent::MouseButtonPress) {
        auto* grid = static_cast<QTableView*>(sicht->parentWidget());
        const auto* maus = static_cast<QMouseEvent*>(aEreignis);
        const QModelIndex index = grid->indexAt(maus->position().toPoint());
        if (index.isValid())
            GridTeamsMouseDown(grid, index.row(), index.column(), maus->button());
    }
    if (aObjekt == FUi->GridVoranmeldungen->viewport()) {
        if (aEreignis->type() == QEvent::MouseMove) {
            const auto* maus = static_cast<QMouseEvent*>(aEreignis);
            const QModelIndex index = FUi->GridVoranmeldungen->indexAt(maus->position().toPoint());
            const bool aktion = index.isValid() && index.column() == FVoranmeldungModell->AktionsSpalte();
            FUi->GridVoranmeldungen->viewport()->setCursor(aktion ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (aEreignis->type() == QEvent::Leave) {
            FUi->GridVoranmeldungen->viewport()->setCursor(Qt::ArrowCursor);
        }
    }
    if (auto* feld = qobject_cast<QLineEdit*>(aObjekt)) {
        static const char* const kBetreten = "Betreten";
        if (aEreignis->type() == QEvent::FocusIn) {
            feld->setProperty(kBetreten, true);
        } else if (aEreignis->type() == QEvent::MouseButtonRelease && feld->property(kBetreten).toBool()) {
            feld->setProperty(kBetreten, false);
            feld->selectAll();
        }
    }
    if (aEreignis->type() == QEvent::MouseButtonPress) {
        if (aObjekt == FUi->LblX_1 || aObjekt == FUi->LblX_2) {
            LblXClick(aObjekt == FUi->LblX_1 ? 1 : 2);
            return true;
        }
        const auto gehoertZu = [aObjekt](QGroupBox* aBox) {
            return aObjekt == aBox || (qobject_cast<QLabel*>(aObjekt) && static_cast<QWidget*>(aObjekt)->parentWidget() == aBox);
        };
        if (gehoertZu(FUi->GBxSpieler1))
            WaehleSlot(1);
        else if (gehoertZu(FUi->GBxSpieler2) || aObjekt == FUi->LblTischtyp || aObjekt == FUi->LblLizenz)
            WaehleSlot(2);
    } else if (aEreignis->type() == QEvent::KeyPress
               && (aObjekt == FUi->EdtSuchenName || aObjekt == FUi->EdtSuchenVorname || qobject_cast<TSpielerEdit*>(aObjekt))) {
        auto* taste = static_cast<QKeyEvent*>(aEreignis);
        QTableView* grid = FUi->GridSpieler;
        const int zeile = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
        const int anzahl = FSpielerModell->rowCount();
        if (taste->key() == Qt::Key_Up && zeile > 0) {
            grid->setCurrentIndex(FSpielerModell->index(zeile - 1, 0));
            return true;
        }
        if (taste->key() == Qt::Key_Down && zeile + 1 < anzahl) {
            grid->setCurrentIndex(FSpielerModell->index(zeile + 1, 0));
            return true;
        }
        if ((taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
            if (zeile >= 0) {
                GridSpielerDblClick(zeile);
                static_cast<QLineEdit*>(aObjekt)->selectAll();
            }
            return true;
        }
    }
    return QDialog::eventFilter(aObjekt, aEreignis);
}

#include "moc_tteamsdlg.cpp"
