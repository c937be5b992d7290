/*
 * Feeds two player grids and supplies the cell editors and the lock-box drawing for them. Both
 * models build cell text with RegisterZellText and share the helpers for alignment, titles and row
 * look. An edit runs from the editor delegate through setData into FImport.AendereSpieler, whose
 * result decides between a repaint and SchreibFehler; lock toggles take the same route through
 * SperreUmschalten. The conflict model keeps no rows of its own and reads FImport.Konflikte() on
 * each call. Each model's FGesperrt flag makes it report zero rows, and its row access then
 * returns null.
 */
#include "ui/registration/spielerlistenmodelle.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QPainter>

#include "db/tspielerimport.h"
#include "model/tspieler.h"
#include "utility/ttextuebersetzer.h"

namespace {

// The day a date picker shows for "no date" (shown as "-").
const QDate kKeinDatum(1900, 1, 1);

bool IstLinksbuendig(int aSpalte)
{
    return aSpalte == RegSpalteNachname || aSpalte == RegSpalteVorname || aSpalte == RegSpalteVerein
           || aSpalte == RegSpalteVereinssitz || aSpalte == RegSpalteOrganisation;
}

QVariant Ausrichtung(int aSpalte)
{
    return QVariant::fromValue(Qt::AlignVCenter | (IstLinksbuendig(aSpalte) ? Qt::AlignLeft : Qt::AlignHCenter));
}

// Gives the lock flag for the two lock columns and an invalid QVariant elsewhere. TSperrDelegate
// relies on the difference: a valid false still draws an empty box, an invalid value draws none.
QVariant Sperre(const TSpieler& aSpieler, int aSpalte)
{
    if (aSpalte == RegSpalteBearbeitungGesperrt)
        return aSpieler.BearbeitungGesperrt();
    if (aSpalte == RegSpalteGesperrt)
        return aSpieler.Gesperrt();
    return {};
}

QVariant Titel(const TTextUebersetzer& aTexte, int aSektion, Qt::Orientation aRichtung, int aRolle)
{
    if (aRichtung != Qt::Horizontal || aRolle != Qt::DisplayRole)
        return {};
    // The text key is built from the section number, so section 3 looks up "Spalte3". Renumbering
    // the columns therefore moves the titles too.
    return aTexte.GetTextOrDefault(QStringLiteral("Spalte%1").arg(aSektion));
}

// What both grids show of a row's look.
QVariant Aussehen(int aStatus, int aRolle)
{
    if (aRolle == Qt::BackgroundRole)
        return StatusHintergrund(aStatus);
    // The row backgrounds are fixed light colours, so the text is fixed to black as well instead
    // of following the palette, which may have light text.
    if (aRolle == Qt::ForegroundRole)
        return QColor(Qt::black);
    if (aRolle == Qt::FontRole && StatusKursiv(aStatus)) {
        QFont schrift;
        schrift.setItalic(true);
        return schrift;
    }
    return {};
}

} // namespace

QColor StatusHintergrund(int aMitgliedsstatus)
{
    // A status without a case of its own, 1 and 4 included, falls through to white, so an
    // unexpected number still gives a readable row.
    switch (aMitgliedsstatus) {
    case 2:
        return QColor(0xF7, 0xF7, 0xF7);
    case 3:
    case 5:
        return QColor(0xE0, 0xE0, 0xE0);
    default:
        return QColor(Qt::white);
    }
}

bool StatusKursiv(int aMitgliedsstatus)
{
    // The same three statuses that StatusHintergrund paints grey; a new grey status has to be
    // added in both functions.
    return aMitgliedsstatus == 2 || aMitgliedsstatus == 3 || aMitgliedsstatus == 5;
}

// ---- Register list --------------------------------------------------------------------------

TSpielerRegisterModell::TSpielerRegisterModell(TSpielerImport& aImport, const TTextUebersetzer& aTexte, QObject* aParent)
    : QAbstractTableModel(aParent), FImport(aImport), FTexte(aTexte)
{
}

void TSpielerRegisterModell::SetGesperrt(bool aGesperrt)
{
    // The flag changes rowCount(), so it is switched inside a reset and the views drop their old
    // indexes. Unlocking does not reload FListe: the rows held before come back until Neuaufbau is
    // called.
    beginResetModel();
    FGesperrt = aGesperrt;
    endResetModel();
}

void TSpielerRegisterModell::Neuaufbau()
{
    // A call during the lock is dropped, not queued, so the caller has to unlock first and then
    // rebuild.
    if (FGesperrt)
        return;
    FListe.SetSpieler(FImport.Register().NachID());
    // Applies the current filter to the new players and does the model reset that tells the views.
    Filtere();
}

void TSpielerRegisterModell::Filtere()
{
    if (FGesperrt)
        return;
    // Filtering can change both the number and the order of rows, hence a full reset, which also
    // clears the views' selection and current cell.
    beginResetModel();
    FListe.Filtere();
    endResetModel();
}

void TSpielerRegisterModell::TitelKlick(int aSpalte)
{
    if (FGesperrt)
        return;
    beginResetModel();
    FListe.TitelKlick(aSpalte);
    endResetModel();
}

void TSpielerRegisterModell::SpielerGeaendert()
{
    // Without rows the lower corner would be index(-1, ...), which is invalid, so an empty or
    // locked list emits nothing.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TSpielerRegisterModell::SperreUmschalten(const QModelIndex& aIndex)
{
    TSpieler* spieler = Spieler(aIndex.row());
    const int spalte = aIndex.column();
    // Clicks can land on any cell; a missing row, which includes the locked state, and any column
    // other than the two locks are ignored.
    if (!spieler || (spalte != RegSpalteBearbeitungGesperrt && spalte != RegSpalteGesperrt))
        return;
    // The change is handed over as a function, so AendereSpieler runs it and reports how the write
    // went. The lambda negates the flag of the player it is given and returns true because a
    // toggle always changes something.
    const auto ergebnis = FImport.AendereSpieler(*spieler, [spalte](TSpieler& s) {
        if (spalte == RegSpalteBearbeitungGesperrt)
            s.SetBearbeitungGesperrt(!s.BearbeitungGesperrt());
        else
            s.SetGesperrt(!s.Gesperrt());
        return true;
    });
    if (ergebnis == TSchreibErgebnis::Fehlgeschlagen)
        emit SchreibFehler(spieler->GetName(true, false, false, false, false));
    // Repaints the whole row whatever the result, so the box shows the flag the player really has,
    // also after a failed write.
    emit dataChanged(index(aIndex.row(), 0), index(aIndex.row(), columnCount() - 1));
}

int TSpielerRegisterModell::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() || FGesperrt ? 0 : static_cast<int>(FListe.Anzahl());
}

int TSpielerRegisterModell::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : AnzahlRegisterSpalten;
}

QVariant TSpielerRegisterModell::data(const QModelIndex& aIndex, int aRolle) const
{
    // Spieler() returns null for an index without a row and while locked, so no player is touched
    // in either case.
    const TSpieler* s = Spieler(aIndex.row());
    if (!s)
        return {};
    const int spalte = aIndex.column();
    switch (aRolle) {
    case Qt::DisplayRole:
        // The lock columns have no text; their state goes out through SperrRolle and is drawn by
        // TSperrDelegate.
        return spalte == RegSpalteBearbeitungGesperrt || spalte == RegSpalteGesperrt ? QVariant()
                                                                                      : QVariant(RegisterZellText(*s, spalte));
    case Qt::EditRole:
        // The birth date is handed to the editor as a date and not as the cell's text, so the date
        // picker needs no parsing.
        if (spalte == RegSpalteGeburtsdatum)
            return s->Geburtsdatum();
        return RegisterZellText(*s, spalte);
    case Qt::TextAlignmentRole:
        return Ausrichtung(spalte);
    case SperrRolle:
        return Sperre(*s, spalte);
    default:
        return Aussehen(s->Mitgliedsstatus(), aRolle);
    }
}

QVariant TSpielerRegisterModell::headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const
{
    return Titel(FTexte, aSektion, aRichtung, aRolle);
}

Qt::ItemFlags TSpielerRegisterModell::flags(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return Qt::NoItemFlags;
    // Cells that cannot be edited stay enabled but cannot be selected.
    if (!IstBearbeitbareRegisterSpalte(aIndex.column()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TSpielerRegisterModell::setData(const QModelIndex& aIndex, const QVariant& aWert, int aRolle)
{
    TSpieler* spieler = Spieler(aIndex.row());
    if (!spieler || aRolle != Qt::EditRole || !IstBearbeitbareRegisterSpalte(aIndex.column()))
        return false;
    const int spalte = aIndex.column();
    const auto ergebnis =
        FImport.AendereSpieler(*spieler, [spalte, &aWert](TSpieler& s) { return SetzeRegisterZelle(s, spalte, aWert); });
    if (ergebnis == TSchreibErgebnis::Fehlgeschlagen) {
        emit SchreibFehler(spieler->GetName(true, false, false, false, false));
        return false;
    }
    // Only a real write repaints the row and returns true. Any other outcome that is not a failure
    // returns false silently, without SchreibFehler.
    if (ergebnis == TSchreibErgebnis::Geschrieben)
        emit dataChanged(index(aIndex.row(), 0), index(aIndex.row(), columnCount() - 1));
    return ergebnis == TSchreibErgebnis::Geschrieben;
}

// ---- Conflict list --------------------------------------------------------------------------

TKonfliktModell::TKonfliktModell(TSpielerImport& aImport, const TTextUebersetzer& aTexte, QObject* aParent)
    : QAbstractTableModel(aParent), FImport(aImport), FTexte(aTexte)
{
}

void TKonfliktModell::SetGesperrt(bool aGesperrt)
{
    beginResetModel();
    FGesperrt = aGesperrt;
    endResetModel();
}

void TKonfliktModell::Neuaufbau()
{
    // The rows are read live from FImport, so there is nothing to copy; the empty reset only makes
    // the views ask again for count and contents.
    beginResetModel();
    endResetModel();
}

const TUpdateKonflikt* TKonfliktModell::Konflikt(int aZeile) const
{
    if (FGesperrt)
        return nullptr;
    const auto& konflikte = FImport.Konflikte();
    if (aZeile < 0 || aZeile >= static_cast<int>(konflikte.size()))
        return nullptr;
    // The conflict stays owned by the list in FImport. The pointer is for immediate use and must
    // not be kept across a change to that list.
    return konflikte[static_cast<std::size_t>(aZeile)].get();
}

int TKonfliktModell::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() || FGesperrt ? 0 : static_cast<int>(FImport.Konflikte().size());
}

int TKonfliktModell::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : AnzahlRegisterSpalten;
}

QVariant TKonfliktModell::data(const QModelIndex& aIndex, int aRolle) const
{
    const TUpdateKonflikt* k = Konflikt(aIndex.row());
    // A conflict is shown only when both its players are present; otherwise its cells stay blank.
    if (!k || !k->spieler_db || !k->spieler_datei)
        return {};
    const TSpieler& db = *k->spieler_db;
    const TSpieler& datei = *k->spieler_datei;
    const int spalte = aIndex.column();
    // The register's own columns: id, nationality, country code and the two locks.
    const bool nurRegister = spalte == RegSpalteID || spalte == RegSpalteNationalitaet || spalte == RegSpalteNationKurz
                             || spalte == RegSpalteBearbeitungGesperrt || spalte == RegSpalteGesperrt;
    const QString dbText = RegisterZellText(db, spalte);
    const QString dateiText = RegisterZellText(datei, spalte);
    // Compares the displayed texts, not the raw values. "Kiel" in the register and "Berlin" in the
    // file give "Kiel", a line break and "Berlin" in one cell; the register's own columns never
    // count as different and show the register text alone.
    const bool verschieden = !nurRegister && dbText != dateiText;
    switch (aRolle) {
    case Qt::DisplayRole:
        if (spalte == RegSpalteBearbeitungGesperrt || spalte == RegSpalteGesperrt)
            return {};
        return verschieden ? dbText + QLatin1Char('\n') + dateiText : dbText;
    case Qt::ForegroundRole:
        // Differing creation dates and database timestamps are still shown as two lines, but in
        // black, so they do not stand out as conflicts.
        if (verschieden && spalte != RegSpalteErstellDatum && spalte != RegSpalteDBTimestamp)
            return QColor(Qt::red);
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return Ausrichtung(spalte);
    case SperrRolle:
        return Sperre(db, spalte);
    default:
        // Background and italics follow the file's membership status, whereas the lock boxes above
        // come from the register player.
        return Aussehen(datei.Mitgliedsstatus(), aRolle);
    }
}

QVariant TKonfliktModell::headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const
{
    return Titel(FTexte, aSektion, aRichtung, aRolle);
}

// ---- Delegates --------------------------------------------------------------------------------

void TSperrDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    // The base class paints first, so background and selection lie under the box.
    QStyledItemDelegate::paint(aPainter, aOption, aIndex);
    const QVariant wert = aIndex.data(SperrRolle);
    if (!wert.isValid())
        return;
    // A 12-pixel box, its top-left corner 6 pixels left of and above the cell's centre.
    const QPoint mitte = aOption.rect.center();
    // With the centre at (50, 20) the box covers 44 to 55 across and 14 to 25 down. The cross of a
    // set lock is inset by 3 pixels and runs from (47, 17) to (52, 22) and from (52, 17) to (47,
    // 22).
    const QRect kasten(mitte.x() - 6, mitte.y() - 6, 12, 12);
    aPainter->save();
    aPainter->setRenderHint(QPainter::Antialiasing, true);
    aPainter->setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    aPainter->setBrush(wert.toBool() ? QColor(0xCC, 0x00, 0x00) : QColor(Qt::white));
    aPainter->drawRect(kasten);
    if (wert.toBool()) {
        aPainter->setPen(QPen(Qt::white, 2));
        aPainter->drawLine(kasten.topLeft() + QPoint(3, 3), kasten.bottomRight() - QPoint(3, 3));
        aPainter->drawLine(kasten.topRight() + QPoint(-3, 3), kasten.bottomLeft() + QPoint(3, -3));
    }
    aPainter->restore();
}

QWidget* TRegisterEditorDelegate::createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption,
                                               const QModelIndex& aIndex) const
{
    switch (aIndex.column()) {
    case RegSpalteGeschlecht: {
        auto* liste = new QComboBox(aParent);
        liste->setObjectName(QStringLiteral("ComboBoxSpielerliste"));
        liste->addItems({GeschlechtText(true), GeschlechtText(false)});
        return liste;
    }
    case RegSpalteMitgliedsstatus: {
        auto* liste = new QComboBox(aParent);
        liste->setObjectName(QStringLiteral("ComboBoxSpielerliste"));
        liste->addItems(MitgliedsstatusTexte());
        return liste;
    }
    case RegSpalteGeburtsdatum: {
        auto* datum = new QDateEdit(aParent);
        datum->setObjectName(QStringLiteral("DTPSpielerliste"));
        datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        datum->setCalendarPopup(true);
        datum->setMinimumDate(kKeinDatum);
        // Qt shows the special text when the value equals the minimum, so kKeinDatum has to be the
        // minimum date for "-" to appear.
        datum->setSpecialValueText(QStringLiteral("-"));
        return datum;
    }
    default:
        return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    }
}

void TRegisterEditorDelegate::setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const
{
    if (auto* liste = qobject_cast<QComboBox*>(aEditor)) {
        // A text that is not in the list gives -1 and leaves the box without a selection;
        // setModelData then writes nothing, so closing the editor keeps the old value.
        liste->setCurrentIndex(liste->findText(aIndex.data(Qt::DisplayRole).toString()));
        return;
    }
    if (auto* datum = qobject_cast<QDateEdit*>(aEditor)) {
        const QDate wert = aIndex.data(Qt::EditRole).toDate();
        datum->setDate(wert.isValid() ? wert : kKeinDatum);
        return;
    }
    QStyledItemDelegate::setEditorData(aEditor, aIndex);
}

void TRegisterEditorDelegate::setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const
{
    if (auto* liste = qobject_cast<QComboBox*>(aEditor)) {
        if (liste->currentIndex() >= 0)
            aModel->setData(aIndex, liste->currentText(), Qt::EditRole);
        return;
    }
    if (auto* datum = qobject_cast<QDateEdit*>(aEditor)) {
        const QDate wert = datum->date() == kKeinDatum ? QDate() : datum->date();
        aModel->setData(aIndex, wert, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(aEditor, aModel, aIndex);
}

#include "moc_spielerlistenmodelle.cpp"
