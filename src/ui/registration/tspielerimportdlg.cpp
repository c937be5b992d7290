/*
 * Loads the player register on a thread, shows it and the import conflicts in two grids, and runs
 * file imports, conflict settlements and takeovers of temporary players as further jobs. Init
 * leads to StarteLaden and its answer to RegisterGeladen, which sets FImport and the two models;
 * until then the actions that need them do nothing. A job is framed by BeginneArbeit and
 * BeendeArbeit, which lock the lists, because thread and window share FImport. Its answer updates
 * FImport first and the models after it. ArbeitAbbrechen drops an open answer before the dialog
 * closes or dies.
 */
#include "ui/registration/tspielerimportdlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <array>

#include "db/tfortschrittuebergabe.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tspielerimport.h"
#include "model/spielerdatei.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/registration/spielerlistenmodelle.h"
#include "ui_tspielerimportdlg.h"
#include "utility/nxlogging.h"
#include "utility/ttextuebersetzer.h"
#include "ui/main/basis/dateidialog.h"
#include "utility/textkatalog.h"

namespace {

const QString kKontextTspielerimportdlg = QStringLiteral("TSpielerImportDlg");
const QString kModulTspielerimportdlg = QStringLiteral("TSpielerImportDlg");
// Means "no date" in the panel, since a QDateEdit cannot be empty: ZeigeWert puts it in for an
// invalid date and DateiwerteAusPanel turns it back into one.
const QDate kKeinDatumTspielerimportdlg(1900, 1, 1);

// The object-name part of each conflict row, in row order.
const std::array<const char*, AnzahlKonfliktFelder> kFeldnamen = {
    "Nachname",     "Vorname",         "Spielernummer", "Lizenznummer", "NTVBNummer",    "Geschlecht",
    "Kategorie",    "Verein",          "Vereinssitz",   "Organisation", "Mitgliedsstatus", "Geburtsjahr",
    "Geburtsdatum", "Nationalitaet",   "NationKurz",    "ErstellDatum", "DBTimestamp",
};
// Rows whose two boxes exclude each other.
constexpr int kGepaarteZeilen = KonfliktOrganisation + 1;

// The category lists read "Herren", "Damen", "Junioren", "Senioren".
int KategorieIndex(int aKategorie)
{
    // Categories 3 and 4 swap places in the list, so the index is not simply the category minus
    // one: 4 gives 2, and 3 gives 3. An unknown category gives -1, which ZeigeWert takes as "leave
    // the list alone".
    switch (aKategorie) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 3:
        return 3;
    default:
        return -1;
    }
}

int KategorieAusIndex(int aIndex)
{
    // The inverse of KategorieIndex and to be changed together with it: index 2 gives 4 again. An
    // index of -1, a list without a choice, gives category 0.
    static constexpr int kategorien[] = {1, 2, 4, 3};
    return aIndex >= 0 && aIndex < 4 ? kategorien[aIndex] : 0;
}

QString ZeitText(const QDateTime& aZeit)
{
    return aZeit.isValid() ? aZeit.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
}

// A value widget of the panel shows a player's field.
void ZeigeWert(QWidget* aWidget, const TSpieler& s, int aFeld)
{
    // The widget's kind decides how the value is shown, and aFeld which value it is. A null widget
    // fails all three casts and is passed over.
    if (auto* liste = qobject_cast<QComboBox*>(aWidget)) {
        // Status 1 to 5 becomes entry 0 to 4, so status 3 selects entry 2; DateiwerteAusPanel adds
        // the 1 back.
        int index = -1;
        if (aFeld == KonfliktGeschlecht)
            index = s.Geschlecht() ? 0 : 1;
        else if (aFeld == KonfliktKategorie)
            index = KategorieIndex(s.Kategorie());
        else if (aFeld == KonfliktMitgliedsstatus && s.Mitgliedsstatus() >= 1 && s.Mitgliedsstatus() <= 5)
            index = s.Mitgliedsstatus() - 1;
        // A code outside the list leaves it as it was.
        if (index >= 0)
            liste->setCurrentIndex(index);
        return;
    }
    if (auto* datum = qobject_cast<QDateEdit*>(aWidget)) {
        datum->setDate(s.Geburtsdatum().isValid() ? s.Geburtsdatum() : kKeinDatumTspielerimportdlg);
        return;
    }
    auto* feld = qobject_cast<QLineEdit*>(aWidget);
    if (!feld)
        return;
    switch (aFeld) {
    case KonfliktNachname:
        feld->setText(s.Nachname());
        break;
    case KonfliktVorname:
        feld->setText(s.Vorname());
        break;
    case KonfliktSpielernummer:
        feld->setText(s.Spielernummer());
        break;
    case KonfliktLizenznummer:
        feld->setText(s.Lizenznummer());
        break;
    case KonfliktNTVBNummer:
        feld->setText(s.NTVBNummer());
        break;
    case KonfliktVerein:
        feld->setText(s.Verein());
        break;
    case KonfliktVereinssitz:
        feld->setText(s.Vereinssitz());
        break;
    case KonfliktOrganisation:
        feld->setText(s.Organisation());
        break;
    case KonfliktGeburtsjahr:
        feld->setText(QString::number(s.Geburtsjahr()));
        break;
    case KonfliktNationalitaet:
        feld->setText(s.Nationalitaet());
        break;
    case KonfliktNationKurz:
        feld->setText(s.NationKurz());
        break;
    case KonfliktErstellDatum:
        feld->setText(ZeitText(s.ErstellDatum()));
        break;
    case KonfliktDBTimestamp:
        feld->setText(ZeitText(s.DBTimestamp()));
        break;
    default:
        break;
    }
}

// Column widths: fixed ones, and five flexible ones that share what is left (at least 150).
void Spaltenbreiten(QTableView* aView, int aFest, int aIDBreite)
{
    const int breite = aView->viewport()->width();
    // -1 marks the five flexible columns, hence the division by 5 below, and column 0 takes
    // aIDBreite instead of its 0. The other widths add up to 1180; with the ID column of 70 that
    // is 1250, and the caller's aFest of 1270 lies 20 above it. A width changed here therefore
    // needs aFest changed in SetzeSpaltenbreiten too.
    static constexpr int fest[AnzahlRegisterSpalten] = {0, -1, -1, 80, 80, 80, 60, 60, -1, -1,
                                                        -1, 80, 70, 80, 120, 60, 110, 60, 120, 120};
    // A fixed column is at least as wide as its title in the current language and font
    // ("Velmo-Nummer", "Geschlecht" were cut at both ends); the flexible ones give up that room.
    const QHeaderView* kopf = aView->horizontalHeader();
    std::array<int, AnzahlRegisterSpalten> breiten{};
    // Collects by how much titles widen the fixed columns: a column of 80 with a title needing 95
    // adds 15.
    int mehr = 0;
    for (int spalte = 0; spalte < AnzahlRegisterSpalten; ++spalte) {
        const int vorgabe = spalte == 0 ? aIDBreite : fest[spalte];
        if (vorgabe < 0)
            continue;
        breiten[static_cast<std::size_t>(spalte)] = std::max(vorgabe, kopf->sectionSizeHint(spalte));
        mehr += breiten[static_cast<std::size_t>(spalte)] - vorgabe;
    }
    // With a viewport of 2200, aFest 1270 and 30 extra, 900 are left and each flexible column gets
    // 180. At 1600 it would be 60, so 150 applies and the grid becomes wider than its viewport.
    const int flexibel = std::max(150, (breite - aFest - mehr) / 5);
    for (int spalte = 0; spalte < AnzahlRegisterSpalten; ++spalte) {
        const int vorgabe = spalte == 0 ? aIDBreite : fest[spalte];
        aView->setColumnWidth(spalte, vorgabe < 0 ? std::max(flexibel, kopf->sectionSizeHint(spalte))
                                                  : breiten[static_cast<std::size_t>(spalte)]);
    }
}

} // namespace

TSpielerImportDlg::TSpielerImportDlg(QWidget* aParent)
    : QDialog(aParent), FUi(std::make_unique<Ui::TSpielerImportDlg>())
{
    FUi->setupUi(this);
    const TSprache sprache = Daten() ? static_cast<TSprache>(Daten()->Sprache()) : TSprache::Deutsch;
    FTexte = std::make_unique<TTextUebersetzer>(kKontextTspielerimportdlg, sprache);
    // The log comes first because loading writes its lines there while the lists are still empty.
    FUi->PageControl->setCurrentWidget(FUi->TabLog);

    // Widgets are found by object name, a prefix plus the kFeldnamen entry: row "Verein" has
    // CBxDBVerein, CBxDateiVerein and EditDateiVerein. The names in the form and in the table have
    // to agree, as ZeigeKonflikt relies on every row being filled.
    for (int i = 0; i < AnzahlKonfliktFelder; ++i) {
        const QString name = QString::fromLatin1(kFeldnamen[static_cast<std::size_t>(i)]);
        FCBxDB[static_cast<std::size_t>(i)] = findChild<QCheckBox*>(QStringLiteral("CBxDB") + name);
        FCBxDatei[static_cast<std::size_t>(i)] = findChild<QCheckBox*>(QStringLiteral("CBxDatei") + name);
        QWidget* wert = findChild<QWidget*>(QStringLiteral("EditDatei") + name);
        if (!wert)
            wert = findChild<QWidget*>(QStringLiteral("ComboDatei") + name);
        if (!wert)
            wert = findChild<QWidget*>(QStringLiteral("DTPDatei") + name);
        FWertDatei[static_cast<std::size_t>(i)] = wert;
    }
    // The "-" is shown just when the date equals the minimum, so both settings are needed for the
    // empty date to appear.
    for (QDateEdit* datum : {FUi->DTPDBGeburtsdatum, FUi->DTPDateiGeburtsdatum}) {
        datum->setMinimumDate(kKeinDatumTspielerimportdlg);
        datum->setSpecialValueText(QStringLiteral("-"));
    }
    // The register side is for display only.
    for (QWidget* w : {static_cast<QWidget*>(FUi->ComboDBGeschlecht), static_cast<QWidget*>(FUi->ComboDBKategorie),
                       static_cast<QWidget*>(FUi->ComboDBMitgliedsstatus), static_cast<QWidget*>(FUi->DTPDBGeburtsdatum)})
        w->setEnabled(false);
    VerbindeKonfliktpanel();
    LeereKonfliktpanel();
    // Enter in the filter or a file box would otherwise press the first button of the form ("...").
    EnterNurAufFokusknopf(*this);

    connect(FUi->BtnSpielerdateiAuswaehlen, &QPushButton::clicked, this, [this] { DateiAuswaehlen(FUi->EditSpielerdatei); });
    connect(FUi->BtnSpielerdateiAuswaehlenNTVB, &QPushButton::clicked, this,
            [this] { DateiAuswaehlen(FUi->EditSpielerdateiNTVB); });
    connect(FUi->BtnSpielerdateiAuswaehlenSTF, &QPushButton::clicked, this,
            [this] { DateiAuswaehlen(FUi->EditSpielerdateiSTF); });
    connect(FUi->BtnSpielerdateiImportieren, &QPushButton::clicked, this,
            [this] { DateiImportieren(TSpielerdateiArt::Velmo, FUi->EditSpielerdatei); });
    connect(FUi->BtnSpielerdateiImportierenNTVB, &QPushButton::clicked, this,
            [this] { DateiImportieren(TSpielerdateiArt::NTVB, FUi->EditSpielerdateiNTVB); });
    connect(FUi->BtnSpielerdateiImportierenSTF, &QPushButton::clicked, this,
            [this] { DateiImportieren(TSpielerdateiArt::STF, FUi->EditSpielerdateiSTF); });
    connect(FUi->BtnKonfliktSpeichern, &QPushButton::clicked, this, &TSpielerImportDlg::BtnKonfliktSpeichernClick);

    QTableView* liste = FUi->GridSpielerliste;
    liste->verticalHeader()->hide();
    liste->setSelectionBehavior(QAbstractItemView::SelectItems);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // A view does not own its delegates, so each gets the view as its parent to be deleted with
    // it. A column's own delegate takes precedence over this general one.
    liste->setItemDelegate(new TRegisterEditorDelegate(liste));
    liste->setItemDelegateForColumn(RegSpalteBearbeitungGesperrt, new TSperrDelegate(liste));
    liste->setItemDelegateForColumn(RegSpalteGesperrt, new TSperrDelegate(liste));
    liste->horizontalHeader()->setSectionsClickable(true);
    liste->horizontalHeader()->setSortIndicatorShown(true);
    liste->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the grid's resizing and fit the columns to it.
    liste->installEventFilter(this);
    connect(liste, &QTableView::customContextMenuRequested, this, &TSpielerImportDlg::PopupMenuSpielerliste);

    QTableView* konflikte = FUi->GridKonflikte;
    konflikte->verticalHeader()->hide();
    konflikte->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    konflikte->verticalHeader()->setDefaultSectionSize(30);
    konflikte->horizontalHeader()->setFixedHeight(24);
    konflikte->setSelectionBehavior(QAbstractItemView::SelectRows);
    konflikte->setSelectionMode(QAbstractItemView::SingleSelection);
    konflikte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    konflikte->setWordWrap(true);
    konflikte->setItemDelegateForColumn(RegSpalteBearbeitungGesperrt, new TSperrDelegate(konflikte));
    konflikte->setItemDelegateForColumn(RegSpalteGesperrt, new TSperrDelegate(konflikte));
    konflikte->installEventFilter(this);
    connect(konflikte, &QTableView::clicked, this, [this] { GridKonflikteClick(); });

    UebersetzeTexte();
}

TSpielerImportDlg::~TSpielerImportDlg()
{
    // Comes first so that no answer of the thread can reach a half-destroyed dialog.
    ArbeitAbbrechen();
    // The children go first, while the texts and the import their models read still exist: the
    // base class would destroy them only after these members, and hiding a grid asks its model
    // for the header titles.
    FUi->GridSpielerliste->removeEventFilter(this);
    // While the grids are being destroyed their events must not reach eventFilter, which works
    // with both of them.
    FUi->GridKonflikte->removeEventFilter(this);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // The models are children of the dialog but no widgets, so the line above leaves them; they
    // refer to *FImport and *FTexte and have to go before those members.
    delete FRegisterModell;
    delete FKonfliktModell;
}

void TSpielerImportDlg::Init()
{
    // With a central database object the hub's connection check only reads its state here;
    // without one, creating it connects, and that is left to the thread.
    const bool verbinden = !GDatenbank();
    // Runs on the window's thread, so its lines go straight to the log instead of through
    // TFortschrittUebergabe.
    if (!verbinden && Daten())
        Daten()->InitDB([this](const QString& aZeile) { MemoZeile(aZeile); });
    StarteLaden(nullptr, verbinden);
}

// A given import is used as it is, without connecting; null starts nothing.
void TSpielerImportDlg::Init(std::unique_ptr<TSpielerImport> aImport)
{
    if (aImport)
        StarteLaden(std::move(aImport), false);
}

void TSpielerImportDlg::StarteLaden(std::shared_ptr<TSpielerImport> aImport, bool aVerbinden)
{
    // The connection and the register are read on a thread of their own: a central database
    // host gone silent holds that thread until the client's bound, never this window.
    BeginneArbeit();
    SetzeStatus(FTexte->GetTextOrDefault(QStringLiteral("RegisterLaedt")));
    auto fortschritt = std::make_shared<TFortschrittUebergabe>(this, this);
    struct TGeladen {
        std::shared_ptr<TSpielerImport> Import;
        bool Verweigert = false;
        // The load failed (its exception's text).
        QString Fehler;
    };
    // The first function runs on the thread and must touch no widget; the second takes its result
    // back in the window.
    FArbeit.Starte<TGeladen>(
        QStringLiteral("Spielerregister"), this,
        [import = std::move(aImport), aVerbinden, fortschritt]() mutable {
            TGeladen geladen;
            // Connects first, since the import and the state read below depend on the central
            // database object.
            if (aVerbinden) {
                if (TDaten* daten = Daten())
                    daten->InitDB([fortschritt](const QString& aZeile) { fortschritt->MemoZeile(aZeile); });
            }
            // An import handed in is kept. The one made here may be null, and then nothing is
            // loaded and the lists remain without models.
            if (!import)
                import = TSpielerImport::AufGDatenbank();
            if (import)
                import->LadeRegister(fortschritt.get());
            const TPostgreSQLDatenbank* datenbank = GDatenbank();
            geladen.Verweigert = !datenbank || datenbank->Unterbrochen() || datenbank->GetDBError();
            geladen.Import = std::move(import);
            return geladen;
        },
        [this](TGeladen aGeladen) {
            // Unlocks before anything else, so the window is usable after a failed load too.
            BeendeArbeit();
            if (!aGeladen.Fehler.isEmpty())
                ZeigeFehler(aGeladen.Fehler);
            // The empty lists then say nothing by themselves.
            if (aGeladen.Verweigert)
                MemoZeile(TPostgreSQLDatenbank::VerweigerungText);
            if (aGeladen.Import)
                RegisterGeladen(std::move(aGeladen.Import));
        });
}

void TSpielerImportDlg::RegisterGeladen(std::shared_ptr<TSpielerImport> aImport)
{
    // Stored before the models are made, as they receive references to *FImport and *FTexte.
    FImport = std::move(aImport);
    FRegisterModell = new TSpielerRegisterModell(*FImport, *FTexte, this);
    FKonfliktModell = new TKonfliktModell(*FImport, *FTexte, this);
    FRegisterModell->Neuaufbau();
    FUi->GridSpielerliste->setModel(FRegisterModell);
    FUi->GridKonflikte->setModel(FKonfliktModell);
    FUi->GridSpielerliste->horizontalHeader()->setSortIndicator(FRegisterModell->Liste().SortColumn(), Qt::AscendingOrder);

    QTableView* liste = FUi->GridSpielerliste;
    // TitelKlick changes the sorting first; the arrow is then set from the result, so it shows
    // what the list really does.
    connect(liste->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, liste](int aSpalte) {
        FRegisterModell->TitelKlick(aSpalte);
        liste->horizontalHeader()->setSortIndicator(
            aSpalte, FRegisterModell->Liste().Aufsteigend() ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    // A single click toggles the two lock columns and opens the editor in three others; the
    // remaining columns follow the edit triggers set in the constructor.
    connect(liste, &QTableView::clicked, this, [this, liste](const QModelIndex& aIndex) {
        const int spalte = aIndex.column();
        if (spalte == RegSpalteBearbeitungGesperrt || spalte == RegSpalteGesperrt)
            FRegisterModell->SperreUmschalten(aIndex);
        else if (spalte == RegSpalteGeschlecht || spalte == RegSpalteMitgliedsstatus || spalte == RegSpalteGeburtsdatum)
            liste->edit(aIndex);
    });
    connect(FRegisterModell, &TSpielerRegisterModell::SchreibFehler, this, [this](const QString& aName) {
        ZeigeFehler(FTexte->GetTextOrDefault(QStringLiteral("FehlerSpielerliste")).arg(aName));
    });
    // The count is read after filtering, so the label gives the number of visible rows. The filter
    // text or status has to be changed before this is called.
    const auto filtere = [this] {
        FRegisterModell->Filtere();
        FUi->LblAnzahl->setText(FTexte->GetTextOrDefault(QStringLiteral("AnzahlSpieler")).arg(FRegisterModell->rowCount()));
    };
    connect(FUi->EditSpielerlisteFilter, &QLineEdit::textChanged, this, [this, filtere](const QString& aText) {
        FRegisterModell->Liste().SetFilterText(aText);
        filtere();
    });
    // The order is the status code: box n-1 switches status n, so CheckBoxITSF at index 3 stands
    // for status 4. Reordering would filter the wrong players.
    const std::array<QCheckBox*, 5> boxen = {FUi->CheckBoxAktiv, FUi->CheckBoxPassiv, FUi->CheckBoxAusgetreten,
                                             FUi->CheckBoxITSF, FUi->CheckBoxHobby};
    for (int status = 1; status <= 5; ++status) {
        connect(boxen[static_cast<std::size_t>(status - 1)], &QCheckBox::toggled, this, [this, filtere, status](bool aAn) {
            FRegisterModell->Liste().SetStatusSichtbar(status, aAn);
            filtere();
        });
    }
    // The filter field keeps room for a name; a long error in the status label takes what is
    // left instead of squeezing the field (the whole text is also in the log and the tooltip).
    FUi->EditSpielerlisteFilter->setMinimumWidth(20 * FUi->EditSpielerlisteFilter->fontMetrics().averageCharWidth());
    for (QLabel* status : {FUi->LblSpielerlisteStatus, FUi->LblKonfliktStatus})
        status->setSizePolicy(QSizePolicy::Ignored, status->sizePolicy().verticalPolicy());
    UebersetzeTexte();
    SetzeSpaltenbreiten();
}

void TSpielerImportDlg::SetSprache(TSprache aSprache)
{
    FTexte->SetSprache(aSprache);
    UebersetzeTexte();
}

void TSpielerImportDlg::UebersetzeTexte()
{
    WendeFormtexteAn(this, *FTexte);
    setWindowTitle(FTexte->GetTextOrDefault(QStringLiteral("Caption")));
    // Both models are made together in RegisterGeladen, so this check covers the conflict model as
    // well.
    if (FRegisterModell) {
        FUi->LblAnzahl->setText(FTexte->GetTextOrDefault(QStringLiteral("AnzahlSpieler")).arg(FRegisterModell->rowCount()));
        // Makes the headers ask their model for the titles again, now in the new language.
        emit FRegisterModell->headerDataChanged(Qt::Horizontal, 0, AnzahlRegisterSpalten - 1);
        emit FKonfliktModell->headerDataChanged(Qt::Horizontal, 0, AnzahlRegisterSpalten - 1);
        // Titles of another length need other widths.
        SetzeSpaltenbreiten();
    }
}

void TSpielerImportDlg::VerbindeKonfliktpanel()
{
    // The first rows' boxes exclude each other: a click on one sets the other to the opposite
    // (setChecked sends no click, so the other's own reaction stays out).
    for (int i = 0; i < kGepaarteZeilen; ++i) {
        // Naming the changed box as context ends the connection when that box is destroyed. Rows
        // past kGepaarteZeilen get no pairing; for them, as for the others, saving goes by the
        // file box alone.
        QCheckBox* db = FCBxDB[static_cast<std::size_t>(i)];
        QCheckBox* datei = FCBxDatei[static_cast<std::size_t>(i)];
        connect(db, &QCheckBox::clicked, datei, [datei](bool aAn) { datei->setChecked(!aAn); });
        connect(datei, &QCheckBox::clicked, db, [db](bool aAn) { db->setChecked(!aAn); });
    }
}

void TSpielerImportDlg::LeereKonfliktpanel()
{
    // The pointer refers to a conflict of FImport and must not be used once that is settled or the
    // conflicts are read anew; the save button is disabled along with it.
    FAktKonflikt = nullptr;
    FUi->BtnKonfliktSpeichern->setEnabled(false);
}

void TSpielerImportDlg::GridKonflikteClick()
{
    if (!FKonfliktModell)
        return;
    const TUpdateKonflikt* konflikt = FKonfliktModell->Konflikt(FUi->GridKonflikte->currentIndex().row());
    if (konflikt && konflikt->spieler_datei && konflikt->spieler_db)
        ZeigeKonflikt(konflikt);
}

void TSpielerImportDlg::ZeigeKonflikt(const TUpdateKonflikt* aKonflikt)
{
    FAktKonflikt = aKonflikt;
    const TSpieler& db = *aKonflikt->spieler_db;
    const TSpieler& datei = *aKonflikt->spieler_datei;
    const TKonfliktFeldStaende staende = VergleicheKonfliktFelder(db, datei);
    for (int i = 0; i < AnzahlKonfliktFelder; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const QString name = QString::fromLatin1(kFeldnamen[n]);
        QWidget* dbWert = findChild<QWidget*>(QStringLiteral("EditDB") + name);
        if (!dbWert)
            dbWert = findChild<QWidget*>(QStringLiteral("ComboDB") + name);
        if (!dbWert)
            dbWert = findChild<QWidget*>(QStringLiteral("DTPDB") + name);
        ZeigeWert(dbWert, db, i);
        ZeigeWert(FWertDatei[n], datei, i);

        QLabel* label = findChild<QLabel*>(QStringLiteral("Lbl") + name);
        QPalette farben = label->palette();
        // Equal rows get the dialog's colour back, since the label may still be red from the
        // conflict shown before.
        farben.setColor(QPalette::WindowText, staende[n].Verschieden ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        label->setPalette(farben);
        // Nothing is to be chosen in an equal row: the register's box stays ticked and locked, and
        // the hidden file box is off, so that saving does not count the row as taken from the
        // file.
        if (!staende[n].Verschieden) {
            FCBxDB[n]->setChecked(true);
            FCBxDB[n]->setEnabled(false);
            FCBxDatei[n]->setChecked(false);
            FCBxDatei[n]->hide();
            FWertDatei[n]->hide();
        } else {
            FCBxDatei[n]->show();
            FWertDatei[n]->show();
            FCBxDB[n]->setEnabled(true);
            // Both boxes are set by hand, because setChecked does not emit clicked and the pairing
            // stays silent.
            FCBxDatei[n]->setChecked(staende[n].DateiVorgeschlagen);
            FCBxDB[n]->setChecked(!staende[n].DateiVorgeschlagen);
        }
    }
    FUi->LblKonfliktStatus->clear();
    FUi->BtnKonfliktSpeichern->setEnabled(true);
}

// Reads the file side of the panel into a fresh player, so corrections typed there count. Hidden
// widgets of equal rows are read too, as ZeigeKonflikt has filled them. The creation time comes
// from the conflict's file player and not from its formatted text.
std::unique_ptr<TSpieler> TSpielerImportDlg::DateiwerteAusPanel() const
{
    auto s = std::make_unique<TSpieler>();
    s->SetNachname(FUi->EditDateiNachname->text());
    s->SetVorname(FUi->EditDateiVorname->text());
    s->SetSpielernummer(FUi->EditDateiSpielernummer->text());
    s->SetLizenznummer(FUi->EditDateiLizenznummer->text());
    s->SetNTVBNummer(FUi->EditDateiNTVBNummer->text());
    s->SetGeschlecht(FUi->ComboDateiGeschlecht->currentText() == QLatin1String("M"));
    s->SetKategorie(KategorieAusIndex(FUi->ComboDateiKategorie->currentIndex()));
    s->SetVerein(FUi->EditDateiVerein->text());
    s->SetVereinssitz(FUi->EditDateiVereinssitz->text());
    s->SetOrganisation(FUi->EditDateiOrganisation->text());
    // Reverses the shift of ZeigeWert: entry 2 gives status 3, and a list without a choice gives
    // 0.
    s->SetMitgliedsstatus(FUi->ComboDateiMitgliedsstatus->currentIndex() + 1);
    s->SetGeburtsjahr(GeburtsjahrAusText(FUi->EditDateiGeburtsjahr->text()));
    const QDate datum = FUi->DTPDateiGeburtsdatum->date();
    s->SetGeburtsdatum(datum == kKeinDatumTspielerimportdlg ? QDate() : datum);
    s->SetNationalitaet(FUi->EditDateiNationalitaet->text());
    s->SetNationKurz(FUi->EditDateiNationKurz->text());
    if (FAktKonflikt && FAktKonflikt->spieler_datei)
        s->SetErstellDatum(FAktKonflikt->spieler_datei->ErstellDatum());
    return s;
}

void TSpielerImportDlg::BtnKonfliktSpeichernClick()
{
    if (!FAktKonflikt || !FImport || ArbeitLaeuft())
        return;
    // True at a row takes the file's value, false keeps the register's.
    TKonfliktAuswahl auswahl{};
    for (int i = 0; i < AnzahlKonfliktFelder; ++i)
        auswahl[static_cast<std::size_t>(i)] = FCBxDatei[static_cast<std::size_t>(i)]->isChecked();
    const QString name = FAktKonflikt->spieler_db->GetName(true, false, false, false, false);
    const std::unique_ptr<TSpieler> werte = DateiwerteAusPanel();
    // The choices go into a copy; the register's player changes only after the database has
    // confirmed the write.
    std::shared_ptr<TSpieler> kopie = FImport->KonfliktKopie(FAktKonflikt, *werte, auswahl);
    if (!kopie)
        return;
    // The write waits for the central database on a thread of its own; the lists stay locked
    // until it is answered, so the conflict is still there to be settled.
    const TUpdateKonflikt* konflikt = FAktKonflikt;
    // One write: the bar keeps what the last import showed.
    BeginneArbeit(false);
    // The thread shares ownership of import and copy, so both outlive a dialog closed in the
    // meantime.
    FArbeit.Starte<bool>(
        QStringLiteral("Konflikt"), this, [import = FImport, kopie] { return import->Schreibe(*kopie); },
        [this, konflikt, kopie, name](bool aGeschrieben) {
            BeendeArbeit();
            if (!aGeschrieben) {
                // The conflict stays listed and current, so that it can be tried again.
                ZeigeFehler(FTexte->GetTextOrDefault(QStringLiteral("FehlerKonflikt")).arg(name));
                return;
            }
            FImport->KonfliktGeloest(konflikt, *kopie);
            // Read before Neuaufbau, which renews the rows and may lose the current one.
            const int zeile = FUi->GridKonflikte->currentIndex().row();
            LeereKonfliktpanel();
            FKonfliktModell->Neuaufbau();
            FRegisterModell->SpielerGeaendert();
            const int anzahl = FKonfliktModell->rowCount();
            if (anzahl > 0) {
                // The row after the settled one moves up to its place; at the end the clamp steps
                // back: row 4, the last of five, is settled, four are left, and row 3 becomes
                // current. Setting the index emits no clicked, so the panel is filled by the call
                // below.
                FUi->GridKonflikte->setCurrentIndex(FKonfliktModell->index(std::clamp(zeile, 0, anzahl - 1), 0));
                GridKonflikteClick();
            }
        });
}

void TSpielerImportDlg::DateiAuswaehlen(QLineEdit* aFeld)
{
    const QString start = Daten() ? Daten()->Einstellungen().PlayerFileVerz() : QString();
    // FDateiwahl, when set, replaces the file dialog and gets the same start folder.
    QString gewaehlt;
    if (FDateiwahl)
        gewaehlt = FDateiwahl(start);
    else
        gewaehlt = DateiOeffnen(this, FTexte->GetTextOrDefault(QStringLiteral("DateiWaehlen")), start);
    // A cancelled choice empties the field.
    aFeld->setText(gewaehlt);
}

void TSpielerImportDlg::DateiImportieren(TSpielerdateiArt aArt, QLineEdit* aFeld)
{
    const QString name = aFeld->text().trimmed();
    // Without a loaded register, during a job or for a name that is no existing file, the click
    // has no effect.
    if (!FImport || ArbeitLaeuft() || name.isEmpty() || !QFileInfo(name).isFile())
        return;
    // An earlier file's error says nothing about this one.
    LoescheFehler();
    // The import writes every player to the central database on a thread of its own; the lists
    // read nothing of the register meanwhile.
    BeginneArbeit();
    SetzeStatus(FTexte->GetTextOrDefault(QStringLiteral("DateiImportLaeuft")));
    FImportLaeuft = true;
    // Drops the current conflict now, because the conflicts may be different ones after the
    // import.
    LeereKonfliktpanel();
    // Disabling the grids is not enough: a disabled grid still paints and asks its model for data
    // while the thread changes the register.
    FRegisterModell->SetGesperrt(true);
    FKonfliktModell->SetGesperrt(true);
    // A fresh flag for each import, shared with the thread: it stays valid after the dialog is
    // gone, and an earlier import's stop request cannot end the new one.
    auto abbruch = std::make_shared<std::atomic<bool>>(false);
    FAbbruch = abbruch;
    auto fortschritt = std::make_shared<TFortschrittUebergabe>(this, this);
    using TErgebnis = tl::expected<TImportBilanz, QString>;
    FArbeit.Starte<TErgebnis>(
        QStringLiteral("Spielerimport"), this,
        [import = FImport, aArt, name, fortschritt, abbruch] {
            return import->Importiere(aArt, name, fortschritt.get(), abbruch.get());
        },
        [this](TErgebnis aErgebnis) {
            FImportLaeuft = false;
            BeendeArbeit();
            FRegisterModell->SetGesperrt(false);
            FKonfliktModell->SetGesperrt(false);
            if (!aErgebnis)
                ZeigeFehler(FTexte->GetTextOrDefault(QStringLiteral("FehlerDatei"))
                                .arg(MeldungUebersetzen(aErgebnis.error(), FTexte->Sprache())));
            // Done after an error too, since players may have been written before it.
            FKonfliktModell->Neuaufbau();
            FRegisterModell->Neuaufbau();
            FUi->LblAnzahl->setText(
                FTexte->GetTextOrDefault(QStringLiteral("AnzahlSpieler")).arg(FRegisterModell->rowCount()));
        });
}

void TSpielerImportDlg::BeginneArbeit(bool aBalken)
{
    // While the central database is asked, nothing else may be started.
    for (QWidget* w : {FUi->PnlDateien, FUi->TabSpielerliste, FUi->TabKonflikte})
        w->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // A range of 0 to 0 makes the bar run without a position until SetzeFortschritt gives it a
    // real range.
    if (aBalken)
        FUi->ProgressBar->setRange(0, 0);
}

void TSpielerImportDlg::BeendeArbeit()
{
    for (QWidget* w : {FUi->PnlDateien, FUi->TabSpielerliste, FUi->TabKonflikte})
        w->setEnabled(true);
    unsetCursor();
    // A bar still waiting for its first position shows no motion once the work is done.
    if (FUi->ProgressBar->maximum() == 0)
        FUi->ProgressBar->setRange(0, 1);
}

// Both done and the destructor call this, so it has to work twice and with nothing running. Only
// an import has a stop flag; a single write runs to its end and just its answer is dropped.
void TSpielerImportDlg::ArbeitAbbrechen()
{
    // A run still under way writes no further player and its answer is dropped.
    if (FAbbruch)
        FAbbruch->store(true);
    FArbeit.Verwerfen();
}

void TSpielerImportDlg::PopupMenuSpielerliste(const QPoint& aPunkt)
{
    QTableView* liste = FUi->GridSpielerliste;
    const QModelIndex index = liste->indexAt(aPunkt);
    if (!index.isValid() || !FRegisterModell)
        return;
    // The menu's action works on the current row, so the clicked row is made current first; the
    // column stays, or becomes 1 if none was current.
    liste->setCurrentIndex(FRegisterModell->index(index.row(), liste->currentIndex().column() >= 0 ? liste->currentIndex().column() : 1));
    TSpieler* spieler = FRegisterModell->Spieler(index.row());
    // Made at the first use and found again by its object name; later calls add no second
    // connection.
    auto* menu = findChild<QMenu*>(QStringLiteral("PopupMenuSpielerliste"));
    if (!menu) {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("PopupMenuSpielerliste"));
        QAction* uebernehmen = menu->addAction(QString());
        uebernehmen->setObjectName(QStringLiteral("MenuItemTempSpieler"));
        connect(uebernehmen, &QAction::triggered, this, [this, liste] {
            TSpieler* s = FRegisterModell->Spieler(liste->currentIndex().row());
            if (!s || !s->Temporaer() || ArbeitLaeuft())
                return;
            // The register is asked on a thread of its own with a copy; the lists stay locked
            // until it answers, so the player is still there to take the new id.
            std::shared_ptr<TSpieler> kopie = TSpielerImport::Kopie(*s);
            const QString name = s->GetName(true, false, false, false, false);
            BeginneArbeit(false);
            FArbeit.Starte<bool>(
                QStringLiteral("TempSpieler"), this,
                [import = FImport, kopie] { return import->SchreibeTemporaeren(*kopie); },
                [this, s, kopie, name](bool aUebernommen) {
                    BeendeArbeit();
                    if (!aUebernommen) {
                        ZeigeFehler(FTexte->GetTextOrDefault(QStringLiteral("FehlerUebernahme")).arg(name));
                        return;
                    }
                    FImport->TemporaererUebernommen(*s, *kopie);
                    FRegisterModell->SpielerGeaendert();
                });
        });
    }
    QAction* uebernehmen = menu->findChild<QAction*>(QStringLiteral("MenuItemTempSpieler"));
    // Set at each opening, so a change of language reaches the existing menu.
    uebernehmen->setText(FTexte->GetTextOrDefault(QStringLiteral("MenuItemTempSpieler")));
    uebernehmen->setVisible(spieler && spieler->Temporaer());
    // The menu has a single entry, so with that hidden there is nothing to open.
    if (uebernehmen->isVisible())
        menu->popup(liste->viewport()->mapToGlobal(aPunkt));
}

// Writes to the log tab and both status labels, so the error is seen on whichever tab is open.
void TSpielerImportDlg::ZeigeFehler(const QString& aText)
{
    getDefaultLogger()->error(kModulTspielerimportdlg, aText);
    MemoZeile(aText);
    for (QLabel* label : {FUi->LblSpielerlisteStatus, FUi->LblKonfliktStatus}) {
        QPalette farben = label->palette();
        farben.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(farben);
        label->setText(aText);
        label->setToolTip(aText);
    }
}

void TSpielerImportDlg::LoescheFehler()
{
    for (QLabel* label : {FUi->LblSpielerlisteStatus, FUi->LblKonfliktStatus}) {
        label->clear();
        label->setToolTip(QString());
    }
}

void TSpielerImportDlg::SetzeSpaltenbreiten()
{
    Spaltenbreiten(FUi->GridSpielerliste, 1270, 70);
    Spaltenbreiten(FUi->GridKonflikte, 1260, 60);
}

bool TSpielerImportDlg::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    // Only watches: the event is passed on, so the grid still does its own resizing.
    if (aEvent->type() == QEvent::Resize && (aObjekt == FUi->GridSpielerliste || aObjekt == FUi->GridKonflikte))
        SetzeSpaltenbreiten();
    return QDialog::eventFilter(aObjekt, aEvent);
}

void TSpielerImportDlg::done(int aErgebnis)
{
    // Closing while the central database is asked stops the import after the player being
    // written; the window takes no late answer.
    ArbeitAbbrechen();
    QDialog::done(aErgebnis);
}

void TSpielerImportDlg::SetzeStatus(const QString& aText)
{
    FUi->LblProgress->setText(MeldungUebersetzen(aText, FTexte->Sprache()));
}

void TSpielerImportDlg::MemoZeile(const QString& aZeile)
{
    FUi->MemoLog->appendPlainText(MeldungUebersetzen(aZeile, FTexte->Sprache()));
}

void TSpielerImportDlg::SetzeFortschritt(int aMinimum, int aMaximum, int aPosition)
{
    // The maximum is kept from falling below the minimum; 0 and -1 become 0 to 0. The range comes
    // first because setValue ignores a position outside it.
    FUi->ProgressBar->setRange(aMinimum, std::max(aMinimum, aMaximum));
    FUi->ProgressBar->setValue(aPosition);
}

void TSpielerImportDlg::Verarbeiten()
{
    // The window is served often enough to show progress, not after every single player.
    if (FLetzteVerarbeitung.isValid() && FLetzteVerarbeitung.elapsed() < 40)
        return;
    // Restarted before the events are served, so a nested call within them returns at once for the
    // next 40 ms. The first call finds the timer invalid and serves immediately.
    FLetzteVerarbeitung.start();
    QCoreApplication::processEvents();
}

#include "moc_tspielerimportdlg.cpp"
