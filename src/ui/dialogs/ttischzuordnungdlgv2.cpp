/*
 * Shows the tournament's tables as a grid of check boxes and passes presses on to the assignment
 * functions of the engine. A rebuild runs in one direction: TexteAnwenden sets the texts and calls
 * BaueSpalten, which calls FuelleZeilen, which ends in Anpassen. FSpalten and FTische translate a
 * grid column and row back into a round and a table, so both have to match what the grid shows.
 * After a press or an added table the rows are filled again from the data instead of single cells
 * being corrected.
 */
#include "ui/dialogs/ttischzuordnungdlgv2.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIntValidator>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/dialogs/formtexte.h"
#include "ui/main/basis/schriften.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// A cell's flag, drawn as a centred check box.
constexpr int HakenRolle = Qt::UserRole + 1;
// Header cells are drawn raised.
constexpr int KopfRolle = Qt::UserRole + 2;
// The inactive-caption colour of inactive tables.
const QColor FarbeInaktiv(191, 205, 219);

// Paints header cells, flag cells and plain text cells differently, chosen by the roles an item
// carries. KopfRolle is tested first; a cell with neither role goes to the standard painting.
class TZellenDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        if (aIndex.data(KopfRolle).toBool()) {
            const QRect r = aOption.rect;
            aPainter->fillRect(r, Qt::white);
            aPainter->setPen(Qt::black);
            // drawRect with a pen one pixel wide reaches one pixel further right and down than the
            // rectangle's size, hence the -1.
            aPainter->drawRect(r.adjusted(0, 0, -1, -1));
            // In a cell 100 pixels wide the black frame takes columns 0 and 99 and the button
            // colour 1 to 97. The white of the first fill stays visible in column 98, and likewise
            // at the bottom, which makes the cell look raised.
            aPainter->fillRect(r.adjusted(1, 1, -2, -2), aOption.palette.button());
            aPainter->setPen(aOption.palette.buttonText().color());
            aPainter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, aIndex.data(Qt::DisplayRole).toString());
            return;
        }
        const QVariant haken = aIndex.data(HakenRolle);
        // A flag that is false is still a valid value and gets an empty box. Only a cell where the
        // role was never set counts as text.
        if (!haken.isValid()) {
            QStyledItemDelegate::paint(aPainter, aOption, aIndex);
            return;
        }
        aPainter->fillRect(aOption.rect, aIndex.data(Qt::BackgroundRole).value<QBrush>());
        QStyleOptionButton box;
        const QWidget* widget = aOption.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        // Only the size of this rectangle is used; the position comes from the centre of the cell
        // below.
        const QRect indikator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
        box.rect = QRect(aOption.rect.center() - QPoint(indikator.width() / 2, indikator.height() / 2), indikator.size());
        box.state = QStyle::State_Enabled | (haken.toBool() ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, aPainter, widget);
    }
};

// The item is enabled but neither selectable nor editable, so the check boxes change only by way
// of GridTischeMouseDown. The grid takes ownership once setItem is called.
QTableWidgetItem* Zelle(const QString& aText = QString())
{
    auto* item = new QTableWidgetItem(aText);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

TTischzuordnungDlgV2::TTischzuordnungDlgV2(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TTischzuordnungDlgV2>())
    , FUebersetzer(TischzuordnungKontext, FormSprache())
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window, true);
    QTableWidget* grid = ui->GridTische;
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setItemDelegate(new TZellenDelegate(grid));
    grid->setFont(schriften::Sans(9));
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 8);
    // Return in the start box confirms the number, not the dialog.
    for (QPushButton* knopf : {ui->BtnAddTable, ui->BtnWeiter}) {
        knopf->setAutoDefault(false);
        knopf->setDefault(false);
    }
    ui->CBxTischtyp->addItems(TischtypNamen());
    ui->CBxTischtyp->setCurrentIndex(0);
    // The pattern also accepts an empty box. QLineEdit holds editingFinished back while the
    // validator finds the text unacceptable, so leaving an emptied box still reaches
    // EdtStartTischnummerExit.
    ui->EdtStartTischnummer->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    connect(grid, &QTableWidget::cellPressed, this, &TTischzuordnungDlgV2::GridTischeMouseDown);
    connect(ui->BtnAddTable, &QPushButton::clicked, this, &TTischzuordnungDlgV2::BtnAddTableClick);
    connect(ui->EdtStartTischnummer, &QLineEdit::editingFinished, this, &TTischzuordnungDlgV2::EdtStartTischnummerExit);
    connect(ui->BtnWeiter, &QPushButton::clicked, this, &TTischzuordnungDlgV2::BtnWeiterClick);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TTischzuordnungDlgV2::SetSprache);
    TexteAnwenden();
}

TTischzuordnungDlgV2::~TTischzuordnungDlgV2() = default;

// Prepares the dialog for one showing. FLaufendesTurnier has to be set before TexteAnwenden, which
// picks the button's text by it and also reads the tables anew.
void TTischzuordnungDlgV2::Init(bool aLaufend)
{
    FLaufendesTurnier = aLaufend;
    FAbgebrochen = true;
    FNeuerTisch = false;
    TexteAnwenden();
    // The next free number, so that "Hinzufügen" right away never gives a number twice.
    const QSignalBlocker sperre(ui->EdtStartTischnummer);
    ui->EdtStartTischnummer->setText(QString::number(PruefeStartTischnummer(ui->EdtStartTischnummer->text())));
}

// Grid row 2 is index 0 of FTische. Rows 0 and 1 give a negative index and, like a row past the
// last table, nullptr.
TTisch* TTischzuordnungDlgV2::TischInZeile(int aZeile) const
{
    const int index = aZeile - ErsteTischzeile;
    return index >= 0 && index < static_cast<int>(FTische.size()) ? FTische[static_cast<std::size_t>(index)] : nullptr;
}

void TTischzuordnungDlgV2::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TTischzuordnungDlgV2::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    setWindowTitle(FUebersetzer.GetTextOrDefault(QStringLiteral("Caption")));
    // Comes after WendeFormtexteAn, so that the form's own text for the button does not replace
    // this one.
    if (FLaufendesTurnier)
        ui->BtnWeiter->setText(FUebersetzer.GetTextOrDefault(QStringLiteral("Schliessen")));
    BaueSpalten();
}

// The captions depend on the language and the columns on the tournament, so both are worked out
// anew here. Without a tournament an empty one supplies the columns.
void TTischzuordnungDlgV2::BaueSpalten()
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (turnier) {
        FSpalten = BaueTischzuordnungSpalten(*turnier, FUebersetzer.Sprache());
    } else {
        TTurnier leer;
        FSpalten = BaueTischzuordnungSpalten(leer, FUebersetzer.Sprache());
    }
    QTableWidget* grid = ui->GridTische;
    // The merged header cells belong to the previous set of columns and could cover the wrong ones
    // after a change.
    grid->clearSpans();
    grid->setColumnCount(static_cast<int>(FSpalten.Breiten.size()));
    // A caption wider than its column in this language and font widens the column: the
    // header is painted on one line and must not touch the cell borders.
    const QFontMetrics masse(grid->font());
    const int luft = 2 * masse.horizontalAdvance(QLatin1Char('x'));
    for (int spalte = 0; spalte < grid->columnCount(); ++spalte) {
        // With an "x" of 6 pixels luft is 12. A caption of 60 pixels then needs 72: a column
        // planned at 50 grows to 72, one planned at 90 keeps its width.
        const int text = masse.horizontalAdvance(FSpalten.Spalten[static_cast<std::size_t>(spalte)].Spaltenname) + luft;
        grid->setColumnWidth(spalte, std::max(FSpalten.Breiten[static_cast<std::size_t>(spalte)], text));
    }
    FuelleZeilen();
}

// Rebuilds the rows below the current columns, so FSpalten and the column count have to be set
// before. Each cell gets a new item; setItem deletes the one it replaces.
void TTischzuordnungDlgV2::FuelleZeilen()
{
    QTableWidget* grid = ui->GridTische;
    // The pointers are borrowed from the list in TDaten, which stays the owner. They are collected
    // again on each fill, so a table just added gets its row.
    FTische.clear();
    if (const TDaten* daten = Daten()) {
        for (const auto& tisch : daten->TischListe())
            FTische.push_back(tisch.get());
    }
    grid->setRowCount(ErsteTischzeile + static_cast<int>(FTische.size()));
    for (int zeile = 0; zeile < ErsteTischzeile; ++zeile) {
        for (int spalte = 0; spalte < grid->columnCount(); ++spalte) {
            QTableWidgetItem* item = Zelle();
            item->setData(KopfRolle, true);
            grid->setItem(zeile, spalte, item);
        }
    }
    // Works on the items made in the loop above: item() returns nullptr for a cell that has none.
    for (const TTischeSpalte& kopf : FSpalten.Kopfzellen) {
        grid->item(kopf.ErsteZeile, kopf.ErsteSpalte)->setText(kopf.Spaltenname);
        // Qt refuses a span of a single cell with a warning, so only real merges are passed on.
        if (kopf.Spaltenhoehe > 1 || kopf.Spaltenbreite > 1)
            grid->setSpan(kopf.ErsteZeile, kopf.ErsteSpalte, kopf.Spaltenhoehe, kopf.Spaltenbreite);
    }
    for (int i = 0; i < static_cast<int>(FTische.size()); ++i) {
        const TTisch* tisch = FTische[static_cast<std::size_t>(i)];
        const int zeile = ErsteTischzeile + i;
        const QBrush hintergrund = tisch->Aktiv() ? QBrush(Qt::white) : QBrush(FarbeInaktiv);
        for (int spalte = 0; spalte < grid->columnCount(); ++spalte) {
            QTableWidgetItem* item = Zelle();
            item->setBackground(hintergrund);
            const TTischeSpalte& kopf = FSpalten.Spalten[static_cast<std::size_t>(spalte)];
            switch (spalte) {
            case SpalteTischnummer:
                item->setText(QString::number(tisch->Tischnummer()));
                item->setTextAlignment(Qt::AlignCenter);
                break;
            case SpalteTischtyp:
                item->setText(QStringLiteral("  ") + tisch->TischTyp());
                break;
            case SpalteAktiv:
                item->setData(HakenRolle, tisch->Aktiv());
                break;
            case SpalteKamera:
                item->setData(HakenRolle, tisch->BevorzugterTisch());
                break;
            default:
                // A column without a discipline shows an empty box; the test before && keeps the
                // null pointer from being followed.
                item->setData(HakenRolle, kopf.Disziplin && tisch->Zuordnung(kopf.Disziplin->ID(), kopf.Rundentyp));
                break;
            }
            grid->setItem(zeile, spalte, item);
        }
    }
    Anpassen();
}

// Fits the dialog to the grid's content, but not beyond the free area of the screen. It reads row
// heights and column widths, so it runs after the grid is filled.
void TTischzuordnungDlgV2::Anpassen()
{
    QTableWidget* grid = ui->GridTische;
    const int rahmen = 2 * grid->frameWidth();
    int breite = rahmen;
    for (int spalte = 0; spalte < grid->columnCount(); ++spalte)
        breite += grid->columnWidth(spalte) + (grid->showGrid() ? 1 : 0);
    int hoehe = rahmen;
    for (int zeile = 0; zeile < grid->rowCount(); ++zeile)
        hoehe += grid->rowHeight(zeile) + (grid->showGrid() ? 1 : 0);
    // Without any screen a fixed area of 1600 by 1000 serves as the limit.
    const QScreen* bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect arbeitsflaeche = bildschirm ? bildschirm->availableGeometry() : QRect(0, 0, 1600, 1000);
    const int rest = ui->PnlUnten->sizeHint().height() + 28;
    const int dialoghoehe = std::min(hoehe + rest, arbeitsflaeche.height());
    // The rows no longer fit, so the grid will scroll; the extra width keeps the scroll bar from
    // taking room from the columns.
    if (hoehe + rest > arbeitsflaeche.height())
        breite += grid->verticalScrollBar()->sizeHint().width();
    const int margins = layout() ? layout()->contentsMargins().left() + layout()->contentsMargins().right() : 0;
    const int dialogbreite = std::max(breite + margins, ui->PnlUnten->sizeHint().width() + margins);
    // With rows of 1100 pixels, a rest of 80 and 1040 available, the dialog becomes 1040 high and
    // the grid asks for 960. Asking for the full 1100 would push the dialog past the screen.
    grid->setMinimumHeight(std::min(hoehe, arbeitsflaeche.height() - rest));
    resize(std::min(dialogbreite, arbeitsflaeche.width()), dialoghoehe);
}

// Decides by row and column what a press changes. In a table row it is the active flag, the camera
// flag or one round of that table; in header row 1 it is a round for all tables together. Other
// cells change nothing.
void TTischzuordnungDlgV2::GridTischeMouseDown(int aZeile, int aSpalte)
{
    const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    const bool multitable = turnier && turnier->MultiTableTurnier();
    if (aSpalte < 0 || aSpalte >= static_cast<int>(FSpalten.Spalten.size()))
        return;
    // The reference stays good to the end of the method, since FuelleZeilen reads FSpalten but
    // does not rebuild it.
    const TTischeSpalte& kopf = FSpalten.Spalten[static_cast<std::size_t>(aSpalte)];
    if (TTisch* tisch = TischInZeile(aZeile)) {
        if (aSpalte == SpalteAktiv) {
            AktivUmschalten(*tisch);
        } else if (aSpalte == SpalteKamera) {
            KameraUmschalten(*tisch);
        } else if (kopf.Disziplin) {
            ZelleUmschalten(*tisch, *kopf.Disziplin, kopf.Rundentyp, multitable);
        }
    } else if (aZeile == 1 && kopf.Disziplin && !FTische.empty()) {
        // The whole table list is handed over, so one press on the round's caption covers the full
        // column.
        SpalteUmschalten(FTische, *kopf.Disziplin, kopf.Rundentyp, multitable);
    }
    if (aSpalte == SpalteAktiv || aSpalte == SpalteKamera)
        ui->GridTische->setCurrentCell(aZeile, 0);
    FuelleZeilen();
}

void TTischzuordnungDlgV2::BtnAddTableClick()
{
    // Without a start number there is nothing to number the tables by.
    if (ui->EdtStartTischnummer->text().trimmed().isEmpty())
        return;
    // Checked here too: a click straight from the box does not leave it first, and a number in
    // use would give a table number twice.
    const int erste = PruefeStartTischnummer(ui->EdtStartTischnummer->text());
    const int anzahl = ui->EdtAnzahlTische->value();
    // Refused (no ids left for them): nothing changed, nothing to write.
    if (TischeHinzufuegen(anzahl, erste, ui->CBxTischtyp->currentIndex()).empty())
        return;
    {
        const QSignalBlocker sperre(ui->EdtStartTischnummer);
        // Moves on past the numbers just given: 3 tables from number 5 leave 8 in the box, ready
        // for the next click.
        ui->EdtStartTischnummer->setText(QString::number(erste + anzahl));
    }
    FNeuerTisch = true;
    // In a running tournament the new tables go to the file at once. Before the start the writing
    // is left to BtnWeiterClick.
    if (FLaufendesTurnier && Daten())
        (void)Daten()->SaveAsXML();
    FuelleZeilen();
}

// Replaces what was typed by the number PruefeStartTischnummer returns for it, the same check that
// Init and BtnAddTableClick apply.
void TTischzuordnungDlgV2::EdtStartTischnummerExit()
{
    const QSignalBlocker sperre(ui->EdtStartTischnummer);
    ui->EdtStartTischnummer->setText(QString::number(PruefeStartTischnummer(ui->EdtStartTischnummer->text())));
}

void TTischzuordnungDlgV2::BtnWeiterClick()
{
    // Before the start the file is written on each "Weiter"; in a running tournament only if
    // FNeuerTisch was set since Init.
    if ((!FLaufendesTurnier || FNeuerTisch) && Daten())
        (void)Daten()->SaveAsXML();
    FAbgebrochen = false;
    accept();
}

#include "moc_ttischzuordnungdlgv2.cpp"
