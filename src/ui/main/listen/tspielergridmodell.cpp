/*
 * Feeds a table view from one vector of player pointers, for either of the two grids. Cell and
 * header requests branch on FArt to a set of helper functions or header texts, and no cell text is
 * kept here. Each change of the vector is wrapped in the matching model signals (reset, insert,
 * remove or layout change), so an attached view stays in step with it. The model does not delete
 * players, so a pointer must stay valid for as long as it is in the vector.
 */
#include "ui/main/listen/tspielergridmodell.h"

#include <QFont>

#include <algorithm>

#include "model/spielerlisten.h"
#include "model/tspieler.h"
#include "ui/main/basis/farben.h"

namespace {

// The header identifiers of the two grids' columns; an empty one is the same text in every
// language.
const char* const KopfSpieler[] = {"IDS_2", "IDS_3", "IDS_4", "ITSF-Nummer", "IDS_5", "Geboren", "IDS_6", "IDS_7", "Status", "IDS_8"};
// Has one more heading in front and no "Status", so the columns between are shifted by one:
// "Geboren" is 5 above and 6 here. headerData indexes both arrays up to AnzahlListenSpalten - 1,
// so they must not be shorter than that.
const char* const KopfTeilnehmer[] = {"IDS_1", "IDS_2", "IDS_3", "IDS_4", "ITSF-Nummer", "IDS_5", "Geboren", "IDS_6", "IDS_7", "IDS_8"};

} // namespace

TSpielerGridModell::TSpielerGridModell(TArt aArt, QObject* aParent) : QAbstractTableModel(aParent), FArt(aArt) {}

int TSpielerGridModell::rowCount(const QModelIndex& aParent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return aParent.isValid() ? 0 : static_cast<int>(FSpieler.size());
}

int TSpielerGridModell::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : AnzahlListenSpalten;
}

QVariant TSpielerGridModell::data(const QModelIndex& aIndex, int aRolle) const
{
    // An invalid index has row -1, for which SpielerInZeile gives nullptr and the view gets an
    // empty value.
    const TSpieler* spieler = SpielerInZeile(aIndex.row());
    if (!spieler)
        return {};
    const int spalte = aIndex.column();
    const bool teilnehmer = FArt == TArt::Teilnehmerliste;
    // Needed by two roles: the display text takes its leading blank from it, the alignment role
    // its flag.
    const TZellenAusrichtung ausrichtung =
        teilnehmer ? TeilnehmerlisteAusrichtung(spalte) : SpielerlisteAusrichtung(spalte);
    switch (aRolle) {
    case Qt::DisplayRole: {
        // Rows count from 0 but are passed from 1, so the top row is number 1 whatever the sort.
        const QString text = teilnehmer ? TeilnehmerlisteZelle(*spieler, aIndex.row() + 1, spalte, FSprache)
                                        : SpielerlisteZelle(*spieler, spalte);
        // Left-aligned texts keep a blank from the grid line.
        return ausrichtung == TZellenAusrichtung::Links ? QLatin1Char(' ') + text : text;
    }
    case Qt::TextAlignmentRole: {
        const Qt::Alignment waagerecht = ausrichtung == TZellenAusrichtung::Links  ? Qt::AlignLeft
                                         : ausrichtung == TZellenAusrichtung::Rechts ? Qt::AlignRight
                                                                                   : Qt::AlignHCenter;
        return QVariant::fromValue(waagerecht | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        // The row style is asked for in the register only; participants are white throughout.
        return farben::AusTColor(teilnehmer ? 0xFFFFFF : SpielerlisteZeilenstil(spieler).Hintergrund);
    case Qt::ForegroundRole:
        // Fixed like the backgrounds: a palette with light text would be hard to read on white.
        return QColor(Qt::black);
    case Qt::FontRole:
        if (!teilnehmer && SpielerlisteZeilenstil(spieler).Kursiv) {
            QFont schrift;
            schrift.setItalic(true);
            return schrift;
        }
        return {};
    default:
        return {};
    }
}

QVariant TSpielerGridModell::headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const
{
    // Also guards the array access below, as aSektion is used there as the index.
    if (aRichtung != Qt::Horizontal || aSektion < 0 || aSektion >= AnzahlListenSpalten)
        return QAbstractTableModel::headerData(aSektion, aRichtung, aRolle);
    if (aRolle == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (aRolle != Qt::DisplayRole)
        return {};
    const QString id = QString::fromLatin1(FArt == TArt::Teilnehmerliste ? KopfTeilnehmer[aSektion] : KopfSpieler[aSektion]);
    // Only "IDS_" entries go through the catalogue: "IDS_4" is looked up, "Status" is shown as it
    // stands.
    return id.startsWith(QLatin1String("IDS_")) ? TTextKatalog::Text(QStringLiteral("Spielerlisten"), id, FSprache) : id;
}

void TSpielerGridModell::SetSprache(TSprache aSprache)
{
    // Set before the signals, because a view may read headers and cells again as soon as they
    // arrive. The participant cells depend on the language too, hence the repaint.
    FSprache = aSprache;
    emit headerDataChanged(Qt::Horizontal, 0, AnzahlListenSpalten - 1);
    Neuzeichnen();
}

void TSpielerGridModell::SetSpieler(std::vector<TSpieler*> aSpieler)
{
    beginResetModel();
    // The swap must lie between begin and end of the reset; views then drop their selection and
    // old indexes.
    FSpieler = std::move(aSpieler);
    endResetModel();
}

TSpieler* TSpielerGridModell::SpielerInZeile(int aZeile) const
{
    return aZeile >= 0 && aZeile < rowCount() ? FSpieler[static_cast<std::size_t>(aZeile)] : nullptr;
}

int TSpielerGridModell::ZeileVon(const TSpieler* aSpieler) const
{
    // Compares pointers, not player numbers: another object with the same number is not found.
    const auto it = std::find(FSpieler.begin(), FSpieler.end(), aSpieler);
    return it == FSpieler.end() ? -1 : static_cast<int>(it - FSpieler.begin());
}

void TSpielerGridModell::HaengeAn(TSpieler* aSpieler)
{
    // First and last new row are both the old row count: with 3 rows the new one is row 3. It must
    // be announced before the vector grows.
    beginInsertRows({}, rowCount(), rowCount());
    FSpieler.push_back(aSpieler);
    endInsertRows();
}

void TSpielerGridModell::LoescheGridZeile(int aZeile)
{
    if (aZeile < 0 || aZeile >= rowCount())
        return;
    beginRemoveRows({}, aZeile, aZeile);
    FSpieler.erase(FSpieler.begin() + aZeile);
    endRemoveRows();
    // The participant grid numbers its rows: those below have moved up.
    Neuzeichnen();
}

void TSpielerGridModell::SortiereGridNachSpielerfeld(int aFeld, bool aAufsteigend)
{
    // A copy is sorted, so the rows stay unchanged until Neu swaps them in between its two
    // signals.
    std::vector<TSpieler*> spieler = FSpieler;
    SortiereNachSpielerfeld(spieler, aFeld, aAufsteigend);
    Neu(std::move(spieler));
}

void TSpielerGridModell::SortiereStringGridSpieler(int aSpalte, bool aAufsteigend)
{
    std::vector<TSpieler*> spieler = FSpieler;
    SortiereSpielerliste(spieler, aSpalte, aAufsteigend);
    Neu(std::move(spieler));
}

void TSpielerGridModell::Neuzeichnen()
{
    // An empty grid has no last row to name as the corner of the changed range.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, AnzahlListenSpalten - 1));
}

void TSpielerGridModell::Neu(std::vector<TSpieler*> aSpieler)
{
    // For the same players in another order only: a layout change does not tell views of added or
    // removed rows.
    emit layoutAboutToBeChanged();
    FSpieler = std::move(aSpieler);
    emit layoutChanged();
}

#include "moc_tspielergridmodell.cpp"
