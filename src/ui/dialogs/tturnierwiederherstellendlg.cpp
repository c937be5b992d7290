/*
 * Drives a two-page dialog that restores a tournament from its backup. Init() fills the first
 * page, and BtnTurnierLadenClick() then serves both pages: on the first it loads the chosen folder
 * through TurnierVersionenLaden(), on the second it runs one of two loaders. An empty FEintraege
 * selects the plain load, a filled one the restore from the journal. FAbgebrochen stays true until
 * a loader has run through, and only then does the button close the dialog with accept(). Init()
 * has to run before the dialog is shown, because the constructor leaves both lists empty.
 */
#include "ui/dialogs/tturnierwiederherstellendlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "ui/dialogs/formtexte.h"
#include "ui_tturnierwiederherstellendlg.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/textkatalog.h"

namespace {

// Gives both lists the same look and read-only, single-row selection. It has to run before
// anything is connected to a list's selection model, because setModel() installs a new one.
void RichteListeEin(QTableView* aListe, QStandardItemModel* aModell)
{
    aListe->setModel(aModell);
    aListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    aListe->setSelectionMode(QAbstractItemView::SingleSelection);
    aListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    aListe->verticalHeader()->setVisible(false);
    aListe->verticalHeader()->setDefaultSectionSize(aListe->fontMetrics().height() + 6);
    aListe->horizontalHeader()->setStretchLastSection(true);
    aListe->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    aListe->setShowGrid(false);
}

} // namespace

TTurnierWiederherstellenDlg::TTurnierWiederherstellenDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TTurnierWiederherstellenDlg>())
    , FUebersetzer(TurnierWiederherstellenKontext, FormSprache())
{
    ui->setupUi(this);
    // Its own task-bar button, as the other set-up dialogs.
    setWindowFlag(Qt::Window, true);
    // Both models belong to the dialog as their parent, so the raw pointers need no delete.
    FTurniere = new QStandardItemModel(0, 2, this);
    FVersionen = new QStandardItemModel(0, 2, this);
    RichteListeEin(ui->ListTurniere, FTurniere);
    RichteListeEin(ui->ListVersionen, FVersionen);
    // An entry's last word ("gestartet", "aufgerufen", "beendet") tells entries of one match
    // apart: a long entry wraps onto further lines of its row instead of being cut.
    ui->ListVersionen->setWordWrap(true);
    ui->ListVersionen->setTextElideMode(Qt::ElideNone);
    // Replaces the fixed row height from RichteListeEin() for this list, since a wrapped entry
    // needs a taller row.
    ui->ListVersionen->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The default way to show a failure, until SetMeldung() replaces it. The title is read at the
    // time of the call, so it follows a change of language.
    FMeldung = [this](const QString& aText) { QMessageBox::warning(this, windowTitle(), aText); };
    connect(ui->BtnTurnierLaden, &QPushButton::clicked, this, &TTurnierWiederherstellenDlg::BtnTurnierLadenClick);
    connect(ui->BtnAbbrechen, &QPushButton::clicked, this, &TTurnierWiederherstellenDlg::BtnAbbrechenClick);
    connect(ui->RadioButtonLetzterStand, &QRadioButton::toggled, this, &TTurnierWiederherstellenDlg::AuswahlGeaendert);
    connect(ui->ListVersionen->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TTurnierWiederherstellenDlg::AuswahlGeaendert);
    // A double click on a folder takes the same path as the button and so opens the version page.
    connect(ui->ListTurniere, &QTableView::doubleClicked, this, &TTurnierWiederherstellenDlg::BtnTurnierLadenClick);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TTurnierWiederherstellenDlg::SetSprache);
    TexteAnwenden();
}

// Defined here, where the Ui class is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TTurnierWiederherstellenDlg::~TTurnierWiederherstellenDlg() = default;

void TTurnierWiederherstellenDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TTurnierWiederherstellenDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    setWindowTitle(FUebersetzer.GetTextOrDefault(QStringLiteral("Caption")));
    FTurniere->setHorizontalHeaderLabels(
        {FUebersetzer.GetTextOrDefault(QStringLiteral("Datum")), FUebersetzer.GetTextOrDefault(QStringLiteral("Turnier"))});
    FVersionen->setHorizontalHeaderLabels(
        {FUebersetzer.GetTextOrDefault(QStringLiteral("Zeit")), FUebersetzer.GetTextOrDefault(QStringLiteral("Aktion"))});
}

// Resets the result and reads the folders again. Without a data hub the list is simply empty.
void TTurnierWiederherstellenDlg::Init()
{
    FAbgebrochen = true;
    FAuswahl.reset();
    const TDaten* daten = Daten();
    FOrdner = daten ? LeseTurnierOrdner(daten->BackupVerz()) : std::vector<TTurnierOrdner>{};
    // removeRows() keeps the column headers that TexteAnwenden() set; clear() would drop them as
    // well.
    FTurniere->removeRows(0, FTurniere->rowCount());
    for (const TTurnierOrdner& ordner : FOrdner) {
        auto* datum = new QStandardItem(ordner.Verzeichnis.Turnierdatum().toString(QStringLiteral("dd.MM.yyyy")));
        auto* name = new QStandardItem(ordner.Verzeichnis.Turniername());
        FTurniere->appendRow({datum, name});
    }
    // The sample has one digit more than a date such as 01.02.2024, which leaves a little room at
    // the edge.
    ui->ListTurniere->setColumnWidth(0, ui->ListTurniere->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")));
    if (!FOrdner.empty())
        ui->ListTurniere->selectRow(0);
    ui->PageControl->setCurrentWidget(ui->TabSheetTurnier);
}

bool TTurnierWiederherstellenDlg::AufVersionsseite() const
{
    return ui->PageControl->currentWidget() == ui->TabSheetVersion;
}

// Keeps the load button in step with the version page: it is enabled for the last state, or once a
// journal entry is selected. On the first page the button is left as it is.
void TTurnierWiederherstellenDlg::AuswahlGeaendert()
{
    if (!AufVersionsseite())
        return;
    const bool letzter = ui->RadioButtonLetzterStand->isChecked();
    ui->ListVersionen->setEnabled(!letzter);
    ui->BtnTurnierLaden->setEnabled(letzter || ui->ListVersionen->selectionModel()->hasSelection());
}

void TTurnierWiederherstellenDlg::BtnTurnierLadenClick()
{
    if (!AufVersionsseite()) {
        TurnierVersionenLaden();
        return;
    }
    // TurnierVersionenLaden() leaves FEintraege empty if the journal is absent, and also if it
    // could not be read.
    if (FEintraege.empty())
        AltesTurnierLaden();
    else
        LaufendesTurnierLaden();
    // A loader that gave up leaves FAbgebrochen true, so the dialog stays open for another choice.
    if (!FAbgebrochen)
        accept();
}

void TTurnierWiederherstellenDlg::BtnAbbrechenClick()
{
    reject();
}

// Loads the chosen folder's tournament into the data hub, reads its journal and opens the version
// page. Each early return leaves the first page in front.
void TTurnierWiederherstellenDlg::TurnierVersionenLaden()
{
    TDaten* daten = Daten();
    const QModelIndexList gewaehlt = ui->ListTurniere->selectionModel()->selectedRows();
    if (!daten || gewaehlt.isEmpty())
        return;
    // Init() adds one row per folder in the order of FOrdner, so the row number is also the index.
    FOrdnername = FOrdner[static_cast<std::size_t>(gewaehlt.front().row())].Ordnername;
    // The parts are joined without a separator, so BackupVerz() has to end with one. The
    // tournament file lies beside its folder: root "b/" and folder "x" give "b/x.xml".
    FPfad = daten->BackupVerz() + FOrdnername;
    const QString xml = FPfad + QStringLiteral(".xml");
    // Without its tournament file the folder cannot be restored: the page stays.
    if (!QFileInfo::exists(xml))
        return;
    daten->SetXMLDatei(xml);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto geladen = daten->LadeTurnierdateiAusDatei(xml);
    QApplication::restoreOverrideCursor();
    // Two failures are told apart: the load reported an error, or it succeeded but left no
    // tournament.
    if (!geladen || !daten->Turnier()) {
        FMeldung(geladen ? FUebersetzer.GetTextOrDefault(QStringLiteral("KeinTurnier"))
                         : MeldungUebersetzen(geladen.error(), FUebersetzer.Sprache()));
        return;
    }
    TTurnier* turnier = daten->Turnier();
    // The journal's name is derived from the tournament's start, so it is known only after the
    // load.
    FStatusfile = turnier->BackupVerz() + StatusdateiName(turnier->Turnierstart());
    turnier->SetAktStatusDatei(FStatusfile);
    // Entries of a folder opened earlier must not remain, or a folder without a journal would be
    // restored from them.
    FEintraege.clear();
    if (QFileInfo::exists(FStatusfile)) {
        if (auto eintraege = LeseJournalEintraege(FStatusfile))
            FEintraege = std::move(*eintraege);
        else
            getDefaultLogger()->warn(QStringLiteral("TTurnierWiederherstellenDlg"), eintraege.error(), NXLCAT_NONE);
    }
    FVersionszeilen.clear();
    FVersionen->removeRows(0, FVersionen->rowCount());
    // FVersionszeilen maps a row to its journal index, as skipped entries shift the rows. If the
    // indices come as 4, 3, 2, 1, 0 and entry 3 is skipped, row 1 stands for index 2.
    for (const qsizetype index : NeuesteZuerst(FEintraege)) {
        const TTurnierFortschritt& eintrag = FEintraege[static_cast<std::size_t>(index)];
        if (!InVersionsliste(eintrag))
            continue;
        FVersionszeilen.push_back(index);
        FVersionen->appendRow({new QStandardItem(eintrag.Zeitpunkt().toString(QStringLiteral("HH:mm:ss"))),
                               new QStandardItem(eintrag.Aktion())});
    }
    ui->ListVersionen->setColumnWidth(0, ui->ListVersionen->fontMetrics().horizontalAdvance(QStringLiteral("00:00:0000")));
    ui->PageControl->setCurrentWidget(ui->TabSheetVersion);
    ui->RadioButtonLetzterStand->setChecked(true);
    // Called directly because setChecked() emits no toggled signal if the button was already
    // checked. The page has to be switched before, or AuswahlGeaendert() returns at once.
    AuswahlGeaendert();
}

void TTurnierWiederherstellenDlg::AltesTurnierLaden()
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    // The path that TurnierVersionenLaden() stored is copied before the tournament is discarded,
    // as the callback needs it afterwards.
    const QString xml = daten->XMLDatei();
    TurnierVerwerfen(*daten);
    daten->ClearTische();
    hide();
    if (FAltesTurnierLaden)
        FAltesTurnierLaden(xml);
    FAbgebrochen = false;
}

// Restores up to and including a journal index handed over as Bis. It expects a non-empty
// FEintraege, which BtnTurnierLadenClick() checks.
void TTurnierWiederherstellenDlg::LaufendesTurnierLaden()
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    qsizetype bis = LetzterStand(FEintraege);
    if (!ui->RadioButtonLetzterStand->isChecked()) {
        const QModelIndexList gewaehlt = ui->ListVersionen->selectionModel()->selectedRows();
        if (gewaehlt.isEmpty())
            return;
        // The selected row is turned back into an index of FEintraege; the row number itself would
        // pick another entry.
        bis = FVersionszeilen[static_cast<std::size_t>(gewaehlt.front().row())];
    }
    TWiederherstellungsAuftrag auftrag;
    auftrag.BackupVerz = daten->BackupVerz();
    auftrag.Ordnername = FOrdnername;
    auftrag.Journal = FStatusfile;
    auftrag.Eintraege = FEintraege;
    auftrag.Bis = bis;
    // Runs after the fields are filled, so the main window can add to a complete order.
    if (FAuftragErgaenzen)
        FAuftragErgaenzen(auftrag);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto ergebnis = LaufendesTurnierWiederherstellen(auftrag);
    QApplication::restoreOverrideCursor();
    if (!ergebnis) {
        FMeldung(MeldungUebersetzen(ergebnis.error(), FUebersetzer.Sprache()));
        return;
    }
    // Keeps a copy of the entry, so Auswahl() does not depend on FEintraege staying unchanged.
    FAuswahl = FEintraege[static_cast<std::size_t>(bis)];
    FAbgebrochen = false;
}

#include "moc_tturnierwiederherstellendlg.cpp"
