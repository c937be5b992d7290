/*
 * Lays out a knock-out bracket as a table of cells and paints it. Columns repeat in threes: table
 * number, team name, gap. ErstelleKOPlan sizes and clears the model, then writes names, tables and
 * titles; the other grid methods change single cells in place and repaint. The delegate reads the
 * cells straight from the model and asks each match for its state while painting, so a called or
 * finished match changes its look with a plain repaint. Cells hold bare pointers to matches and
 * tables, which must stay alive for as long as the plan shows them.
 */
#include "ui/main/frame/tkoplangrid.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

#include "engines/tkorunde.h"
#include "model/idstext.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "ui/main/basis/schriften.h"
#include "utility/nxfunktionsspur.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/textkatalog.h"

namespace {

const QString kModulTkoplangrid = QStringLiteral("TKOPlanGrid");

const QColor kWeiss(255, 255, 255);
const QColor kSchwarz(0, 0, 0);
const QColor kGrau(128, 128, 128);
const QColor kGelb(255, 255, 0);
const QColor kHulkGruen(0, 205, 0);

// The colour of a match that waits on its table to be called.
QColor Wartefarbe()
{
    const TDaten* daten = Daten();
    // Without tournament data the colour is yellow, because the condition covers both the null
    // check and the setting.
    return daten && daten->Einstellungen().HulkModus() ? kHulkGruen : kGelb;
}

// An open slot has no team yet and gives an empty text; EntferneErgebnis relies on this when it
// compares names.
QString Kurzname(const TTeam* aTeam)
{
    return aTeam ? aTeam->Teamname() : QString();
}

} // namespace

// ---- Model -------------------------------------------------------------------------------------

void TKOPlanModell::Neu(int aZeilen, int aSpalten, TKoepfe aKoepfe)
{
    beginResetModel();
    FZeilen = std::max(aZeilen, 0);
    FSpalten = std::max(aSpalten, 0);
    FKoepfe = std::move(aKoepfe);
    // The cells lie row by row in one vector. Assigning fresh ones drops all match and table
    // pointers of the former plan and invalidates every cell pointer handed out before. It stands
    // between the begin and end of the reset so that views never read sizes and cells that
    // disagree.
    FZellen.assign(static_cast<std::size_t>(FZeilen) * static_cast<std::size_t>(FSpalten), TKOPlanZelle());
    endResetModel();
}

const TKOPlanZelle* TKOPlanModell::Zelle(int aZeile, int aSpalte) const
{
    // Callers ask for neighbours such as row - 1 without checking the edge themselves, so a
    // position outside the plan must give nullptr. With 8 columns, row 2, column 3 is entry 2 * 8
    // + 3 = 19.
    if (aZeile < 0 || aZeile >= FZeilen || aSpalte < 0 || aSpalte >= FSpalten)
        return nullptr;
    return &FZellen[static_cast<std::size_t>(aZeile) * static_cast<std::size_t>(FSpalten)
                    + static_cast<std::size_t>(aSpalte)];
}

TKOPlanZelle* TKOPlanModell::Zelle(int aZeile, int aSpalte)
{
    return const_cast<TKOPlanZelle*>(static_cast<const TKOPlanModell*>(this)->Zelle(aZeile, aSpalte));
}

// Nothing stored changes here: titles are kept as a kind and headers in several languages, so
// views only need to ask again. The guards keep an empty plan from announcing a range that ends at
// -1.
void TKOPlanModell::SpracheGeaendert()
{
    if (FSpalten > 0)
        emit headerDataChanged(Qt::Horizontal, 0, FSpalten - 1);
    if (FZeilen > 0 && FSpalten > 0)
        emit dataChanged(index(0, 0), index(FZeilen - 1, FSpalten - 1), {Qt::DisplayRole});
}

// Writing through the non-const Zelle tells no view anything, so whoever changes a cell calls this
// afterwards.
void TKOPlanModell::Geaendert(int aZeile, int aSpalte)
{
    const QModelIndex i = index(aZeile, aSpalte);
    emit dataChanged(i, i);
}

QString TKOPlanModell::Anzeigetext(const TKOPlanZelle& aZelle)
{
    // Titles are looked up at display time instead of being stored as text, which lets them follow
    // the language without rebuilding the plan.
    switch (aZelle.Titel) {
    case TKOPlanZelle::TTitel::Finale:
        return IdsText(QStringLiteral("IDS_374"));
    case TKOPlanZelle::TTitel::Platz3:
        return IdsText(QStringLiteral("IDS_376"));
    default:
        return aZelle.Text;
    }
}

int TKOPlanModell::rowCount(const QModelIndex& aParent) const
{
    // A table model has no children: a valid parent must report zero rows, or views would take the
    // cells for a tree.
    return aParent.isValid() ? 0 : FZeilen;
}

int TKOPlanModell::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : FSpalten;
}

QVariant TKOPlanModell::data(const QModelIndex& aIndex, int aRolle) const
{
    const TKOPlanZelle* zelle = Zelle(aIndex.row(), aIndex.column());
    if (!zelle)
        return {};
    if (aRolle == Qt::DisplayRole)
        return Anzeigetext(*zelle);
    return {};
}

QVariant TKOPlanModell::headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const
{
    if (aRolle != Qt::DisplayRole)
        return {};
    if (aRichtung == Qt::Horizontal) {
        // The headers of the language the plan's titles show (German where one is missing).
        auto koepfe = FKoepfe.find(static_cast<int>(IdsSprache()));
        if (koepfe == FKoepfe.end())
            koepfe = FKoepfe.find(static_cast<int>(TSprache::Deutsch));
        if (koepfe == FKoepfe.end())
            return QString();
        // A column beyond the stored list gets an empty header instead of an access past its end.
        return aSektion >= 0 && aSektion < koepfe->second.size() ? koepfe->second[aSektion] : QString();
    }
    return aSektion + 1;
}

// ---- Painting ----------------------------------------------------------------------------------

TKOPlanDelegate::TKOPlanDelegate(const TKOPlanModell& aModell, QObject* aParent)
    : QStyledItemDelegate(aParent), FModell(aModell)
{
}

void TKOPlanDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    const int zeile = aIndex.row();
    const int spalte = aIndex.column();
    const TKOPlanZelle* zelle = FModell.Zelle(zeile, spalte);
    if (!zelle)
        return;
    // The cell painters change font, pen and clipping; save and restore keep that from leaking
    // into the next cell.
    aPainter->save();
    aPainter->fillRect(aOption.rect, kSchwarz);
    // Column 0, 3, 6 and so on show tables, column 1, 4, 7 names. The remaining third is the gap
    // and keeps just the black background.
    if (spalte % 3 == 0)
        MaleTischzelle(*aPainter, aOption.rect, zeile, spalte);
    else if (spalte % 3 == 1)
        MaleNamenszelle(*aPainter, aOption.rect, *zelle);
    aPainter->restore();
}

// The row and column must lie inside the plan, since the cell is dereferenced unchecked; paint has
// tested this. The match comes from the name cell to the right, as a table cell stores only its
// table. With a match but no table an empty grey box is drawn, with neither the cell stays black.
void TKOPlanDelegate::MaleTischzelle(QPainter& aPainter, const QRect& aRect, int aZeile, int aSpalte) const
{
    const TKOPlanZelle& zelle = *FModell.Zelle(aZeile, aSpalte);
    const TKOPlanZelle* rechts = FModell.Zelle(aZeile, aSpalte + 1);
    const TSpiel* spiel = rechts ? rechts->Spiel : nullptr;
    if (!zelle.Tisch && !spiel)
        return;
    // The box covers both rows of a match that sits on one table.
    QRect box = aRect;
    if (zelle.Tisch) {
        const TKOPlanZelle* oben = FModell.Zelle(aZeile - 1, aSpalte);
        const TKOPlanZelle* unten = FModell.Zelle(aZeile + 1, aSpalte);
        // The lower cell stretches the box upwards, the upper one downwards, so both compute the
        // same box. With rows 20 high and cells at 40 and 60, each gets the area from 40 to 79.
        if (oben && oben->Tisch == zelle.Tisch)
            box.setTop(aRect.top() - aRect.height());
        else if (unten && unten->Tisch == zelle.Tisch)
            box.setBottom(aRect.bottom() + aRect.height());
    }
    // The box may reach into the neighbouring row, which clipping would cut off. Both cells draw
    // the whole box, so the black background of the one painted later does not leave half of it
    // missing.
    aPainter.setClipping(false);
    aPainter.fillRect(box, kSchwarz);
    aPainter.fillRect(box.adjusted(1, 1, -1, -1), kGrau);
    if (!zelle.Tisch)
        return;
    QFont schrift = schriften::Sans(16);
    aPainter.setFont(schrift);
    aPainter.setPen(spiel && spiel->Aufgerufen() ? kWeiss : Wartefarbe());
    aPainter.drawText(box, Qt::AlignCenter, QString::number(zelle.Tisch->Tischnummer()));
}

void TKOPlanDelegate::MaleNamenszelle(QPainter& aPainter, const QRect& aRect, const TKOPlanZelle& aZelle) const
{
    // Titles come before the match test because a title cell needs no match to be drawn.
    if (aZelle.Art == TKOPlanZelle::TArt::Titel) {
        aPainter.setFont(schriften::Sans(8));
        aPainter.setPen(kWeiss);
        aPainter.drawText(aRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, TKOPlanModell::Anzeigetext(aZelle));
        return;
    }
    const TSpiel* spiel = aZelle.Spiel;
    if (!spiel)
        return;
    aPainter.fillRect(aRect, kGrau);
    aPainter.fillRect(aRect.adjusted(1, 1, -1, -1), kSchwarz);
    QFont schrift = schriften::Sans(8);
    if (spiel->Beendet()) {
        // Winner 2 strikes out slot 1 and winner 1 strikes out slot 2; any other value strikes out
        // neither name.
        const bool verlierer = (spiel->Gewinner() == 2 && aZelle.Slot == 1) || (spiel->Gewinner() == 1 && aZelle.Slot == 2);
        schrift.setStrikeOut(verlierer);
        aPainter.setPen(kGrau);
    } else {
        // The waiting colour needs a table and a match not yet called; a match without a table is
        // white like a called one.
        aPainter.setPen(spiel->Aufgerufen() || !spiel->Tisch() ? kWeiss : Wartefarbe());
    }
    aPainter.setFont(schrift);
    aPainter.drawText(aRect.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, aZelle.Text);
}

TKOPlanKopf::TKOPlanKopf(QWidget* aParent) : QHeaderView(Qt::Horizontal, aParent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    // Lets the narrow columns keep their set width instead of being widened to the style's
    // minimum.
    setMinimumSectionSize(1);
    setFixedHeight(TKOPlanGrid::Zeilenhoehe);
    setHighlightSections(false);
    setSectionsClickable(false);
}

void TKOPlanKopf::paintSection(QPainter* aPainter, const QRect& aRect, int aSektion) const
{
    aPainter->save();
    aPainter->fillRect(aRect, kGrau);
    aPainter->setPen(kWeiss);
    aPainter->setFont(font());
    aPainter->drawText(aRect, Qt::AlignCenter, model() ? model()->headerData(aSektion, Qt::Horizontal).toString()
                                                       : QString());
    aPainter->restore();
}

// ---- The grid ----------------------------------------------------------------------------------

TKOPlanGrid::TKOPlanGrid(TEinsatz aEinsatz, QWidget* aParent)
    : QTableView(aParent), FEinsatz(aEinsatz), FModell(this), FDelegate(FModell, this)
{
    QFont schrift = schriften::Sans(10);
    // The pixel size replaces the point size from the line above. This font also measures the
    // column widths, while the delegate paints the names with its own Sans(8).
    schrift.setPixelSize(13);
    setFont(schrift);
    setHorizontalHeader(new TKOPlanKopf(this));
    setModel(&FModell);
    // The view does not take ownership of a delegate or a model; both are members of the grid and
    // go with it.
    setItemDelegate(&FDelegate);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setPalette([this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, kSchwarz);
        palette.setColor(QPalette::Window, kSchwarz);
        palette.setColor(QPalette::Text, kWeiss);
        return palette;
    }());
    setAutoFillBackground(true);
    // A plan lives as long as its bracket: its round names follow each change of language.
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TKOPlanGrid::SpracheGeaendert);
}

void TKOPlanGrid::SpracheGeaendert()
{
    FModell.SpracheGeaendert();
    // The title IDS_376 counts towards the column width and its length depends on the language, so
    // the frame measures again.
    if (FEinsatz == TEinsatz::Frame)
        SetzeSpaltenbreiten();
    horizontalHeader()->viewport()->update();
    viewport()->update();
}

void TKOPlanGrid::SetzeSpaltenbreiten()
{
    const int breitester =
        std::max(FBreitesterName, QFontMetrics(font()).horizontalAdvance(IdsText(QStringLiteral("IDS_376"))));
    // The extra 6 pixels cover the margins of 3 left and 2 right that MaleNamenszelle leaves. A
    // widest text of 94 gives a name column of 100.
    for (int s = 0; s < FModell.Spalten(); ++s)
        setColumnWidth(s, s % 3 == 0 ? BreiteTischspalte : (s % 3 == 1 ? breitester + 6 : BreiteAbstand));
}

void TKOPlanGrid::ErstelleKOPlan(const TKORunde& aRunde)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTkoplangrid, QStringLiteral("ErstelleKOPlan"));
    // The monitor has no height limit; the frame offers the whole rows that fit its current
    // height, so the result depends on the grid's size at the time of the call.
    const int verfuegbar = FEinsatz == TEinsatz::Monitor ? INT_MAX : std::max(height(), 0) / Zeilenhoehe;
    FHoehe = TKORunde::PlanHoehe(aRunde.TeamanzahlTurnier(), verfuegbar);
    const int runden = aRunde.Rundenanzahl();
    const int spalten = std::max(aRunde.PlanSpaltenanzahl(), 0);
    // The round names in every language, so that the plan follows a change of language.
    TKOPlanModell::TKoepfe koepfe;
    for (const TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        QStringList& texte = koepfe[static_cast<int>(sprache)];
        // Just the name columns carry a round name: column 4 gives 4 % 3 = 1 and round 4 / 3 = 1,
        // counted from 0. The others get an empty entry so that list position and column stay
        // equal.
        for (int s = 0; s < spalten; ++s)
            texte.append(s % 3 == 1 ? aRunde.RundenUeberschrift(s / 3, static_cast<int>(sprache)) : QString());
    }
    // Must come before any name is written, since it sets the size and empties all cells.
    FModell.Neu(FHoehe, spalten, std::move(koepfe));

    const QFontMetrics metrik(font());
    int breitester = 0;
    for (int d = 0; d < runden; ++d) {
        for (const TSpiel* spiel : aRunde.GetRunde(d)) {
            // The names go in before ZeigeTisch, which finds its rows through the match stored in
            // the name cells.
            for (int slot = 1; slot <= 2; ++slot)
                SetzeName(aRunde, *spiel, slot);
            // The column width rests on first-round names; names written later by ZeigeTeam or
            // UpdateGrid do not change it.
            if (d == 0) {
                for (const TTeam* team : {spiel->Team1(), spiel->Team2()})
                    breitester = std::max(breitester, metrik.horizontalAdvance(Kurzname(team)));
            }
            // A match that runs on a table (after loading) shows it at once.
            if (spiel->Tisch() && spiel->Gestartet() && !spiel->Beendet())
                ZeigeTisch(aRunde, *spiel);
        }
    }
    // The single knock-out names its final and its match for third place.
    if (!aRunde.DoppelKO() && runden > 0) {
        // Both titles are placed from the middle of the plan: with 16 rows o is 7, the final's
        // title goes to row 6 and the one for third place to row 10. A row outside the plan yields
        // no cell and the title is left out.
        const int o = (FHoehe - 2) / 2;
        const int spalte = TKORunde::PlanSpalte(runden - 1);
        if (TKOPlanZelle* finale = FModell.Zelle(o - 1, spalte)) {
            finale->Art = TKOPlanZelle::TArt::Titel;
            finale->Titel = TKOPlanZelle::TTitel::Finale;
        }
        if (aRunde.GetRunde(runden - 1).size() > 1) {
            if (TKOPlanZelle* platz3 = FModell.Zelle(o + 3, spalte)) {
                platz3->Art = TKOPlanZelle::TArt::Titel;
                platz3->Titel = TKOPlanZelle::TTitel::Platz3;
            }
        }
    }
    FBreitesterName = breitester;
    SetzeSpaltenbreiten();
    if (FEinsatz == TEinsatz::Monitor)
        setFixedHeight((FHoehe + 1) * Zeilenhoehe);
    viewport()->update();
    emit PlanErstellt();
}

void TKOPlanGrid::SetzeName(const TKORunde& aRunde, const TSpiel& aSpiel, int aSlot)
{
    // PlanZeile gives a row one higher than the model's index, which starts at 0.
    const int zeile = aRunde.PlanZeile(FHoehe, aSpiel, aSlot) - 1;
    const int spalte = TKORunde::PlanSpalte(aSpiel.Rundennummer());
    TKOPlanZelle* zelle = FModell.Zelle(zeile, spalte);
    if (!zelle)
        return;
    zelle->Art = TKOPlanZelle::TArt::Name;
    zelle->Titel = TKOPlanZelle::TTitel::Keiner;
    // The cell keeps the address of the caller's match, and painting reads the match through it.
    // Match and slot stay in the cell even when the name is still empty, so clicks and later
    // updates find it.
    zelle->Spiel = &aSpiel;
    zelle->Slot = aSlot;
    zelle->Text = Kurzname(aSlot == 1 ? aSpiel.Team1() : aSpiel.Team2());
    FModell.Geaendert(zeile, spalte);
}

void TKOPlanGrid::ZeigeTeam(const TKORunde& aRunde, const TSpiel& aSpiel, int aSlot)
{
    SetzeName(aRunde, aSpiel, aSlot);
    viewport()->update();
}

// Searches by match instead of computing rows, so both name rows get the table and MaleTischzelle
// can join them into one box. A match without a table clears these cells.
void TKOPlanGrid::ZeigeTisch(const TKORunde& /*aRunde*/, const TSpiel& aSpiel)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTkoplangrid, QStringLiteral("ZeigeTisch"));
    for (int z = 0; z < FModell.Zeilen(); ++z) {
        // Starts at column 1 because the table belongs in the column to the left, which then
        // always exists.
        for (int s = 1; s < FModell.Spalten(); ++s) {
            const TKOPlanZelle* zelle = FModell.Zelle(z, s);
            if (zelle->Art != TKOPlanZelle::TArt::Name || zelle->Spiel != &aSpiel)
                continue;
            FModell.Zelle(z, s - 1)->Tisch = aSpiel.Tisch();
            FModell.Geaendert(z, s - 1);
        }
    }
    viewport()->update();
}

// Painting reads the number through the stored pointer, so a table must leave the plan before it
// is destroyed. Cells are compared by address, not by table number.
void TKOPlanGrid::EntferneTisch(const TKORunde& /*aRunde*/, const TTisch& aTisch)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTkoplangrid, QStringLiteral("EntferneTisch"));
    for (int z = 0; z < FModell.Zeilen(); ++z) {
        for (int s = 0; s < FModell.Spalten(); ++s) {
            TKOPlanZelle* zelle = FModell.Zelle(z, s);
            if (zelle->Tisch == &aTisch) {
                zelle->Tisch = nullptr;
                FModell.Geaendert(z, s);
            }
        }
    }
    viewport()->update();
}

// Clears names that no longer belong to the match, so its teams must already be updated when this
// is called. If the match showed A and B and now has only A, the names are "A" and empty: the cell
// with A stays, the one with B is cleared. The cell keeps its match and slot for the next name.
void TKOPlanGrid::EntferneErgebnis(const TKORunde& /*aRunde*/, const TSpiel& aSpiel)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTkoplangrid, QStringLiteral("EntferneErgebnis"));
    const QString name1 = Kurzname(aSpiel.Team1());
    const QString name2 = Kurzname(aSpiel.Team2());
    for (int z = 0; z < FModell.Zeilen(); ++z) {
        for (int s = 0; s < FModell.Spalten(); ++s) {
            TKOPlanZelle* zelle = FModell.Zelle(z, s);
            if (zelle->Spiel != &aSpiel || zelle->Art != TKOPlanZelle::TArt::Name)
                continue;
            if (zelle->Text != name1 && zelle->Text != name2) {
                zelle->Text.clear();
                FModell.Geaendert(z, s);
            }
        }
    }
    viewport()->update();
}

void TKOPlanGrid::UpdateGrid()
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulTkoplangrid, QStringLiteral("UpdateGrid"));
    for (int z = 0; z < FModell.Zeilen(); ++z) {
        for (int s = 1; s < FModell.Spalten(); ++s) {
            TKOPlanZelle* zelle = FModell.Zelle(z, s);
            if (zelle->Art != TKOPlanZelle::TArt::Name || !zelle->Spiel)
                continue;
            const TKOPlanZelle* oben = FModell.Zelle(z - 1, s);
            const TKOPlanZelle* unten = FModell.Zelle(z + 1, s);
            const TTeam* team = nullptr;
            // The slot is told from the neighbouring rows: the same match above means this is the
            // lower name, team 2; the same match below means team 1. A cell with neither, or whose
            // team is not set, keeps its text.
            if (oben && oben->Spiel == zelle->Spiel)
                team = zelle->Spiel->Team2();
            else if (unten && unten->Spiel == zelle->Spiel)
                team = zelle->Spiel->Team1();
            if (team) {
                zelle->Text = team->Teamname();
                FModell.Geaendert(z, s);
            }
        }
    }
    viewport()->update();
}

#include "moc_tkoplangrid.cpp"
