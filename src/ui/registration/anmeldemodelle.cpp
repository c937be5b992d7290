/*
 * Supplies the registration tables with their content: a sortable player list, a team grid whose
 * columns depend on slot and mode, and a list of pre-registered teams. The models keep their rows
 * in FZeilen; data() fetches the row's object through Zeile() and derives text, tick, colour and
 * font from it at each call, so nothing derived is stored here. Captions go through FTexte by id,
 * while settings and the current tournament come from the global Daten(), which is tested for null
 * first. Changes to FZeilen stand between the matching begin and end calls of Qt's model, which
 * keeps attached views in step.
 */
#include "ui/registration/anmeldemodelle.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QLocale>

#include <algorithm>
#include <array>

#include "engines/tdisziplin.h"
#include "model/spielerlisten.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/main/basis/farben.h"
#include "utility/ttextuebersetzer.h"

namespace {

// The player list's rows by licence: A and B plain, C light grey, none grey; C and none italic.
TZeilenstil LizenzZeilenstil(const TSpieler& aSpieler)
{
    // Upper-casing lets a licence entered as "c" count as "C".
    const QString lizenz = aSpieler.Lizenz().toUpper();
    if (lizenz == QLatin1String("C"))
        return {0xF7F7F7, true};
    if (lizenz == QLatin1String("A") || lizenz == QLatin1String("B"))
        return {0xFFFFFF, false};
    // An empty licence and any text other than A, B or C end here alike.
    return {0xE0E0E0, true};
}

QString TeamName(const TTeam& aTeam)
{
    // The two blanks only indent the name in its cell. A team of group 2 reads "  Name (Grp 2)";
    // any group value other than 1 or 2 adds nothing.
    QString name = QStringLiteral("  ") + AnmeldeTeamname(aTeam);
    if (aTeam.DYPGruppe() == 1 || aTeam.DYPGruppe() == 2)
        name += QStringLiteral(" (Grp %1)").arg(aTeam.DYPGruppe());
    return name;
}

} // namespace

bool AnmeldeNamensteil(int aSpalte)
{
    // Without a data hub every name part counts as switched off.
    const TDaten* daten = Daten();
    return daten && daten->Einstellungen().AnzeigeTeams(OrtAnmeldung, aSpalte);
}

QString AnmeldeTeamname(const TTeam& aTeam)
{
    // The settings' columns 0 to 3 switch the parts of the name. They are read at each call, so a
    // changed setting shows with the next repaint.
    return aTeam.GetTeamBezeichnung(AnmeldeNamensteil(0), AnmeldeNamensteil(1), AnmeldeNamensteil(2),
                                    AnmeldeNamensteil(3), true, false);
}

QString MultitableTischtyp(int aTischtyp)
{
    static const std::array<const char*, 5> namen = {"Leonhart", "Ullrich", "Lettner", "Tornado", "Bonzini"};
    // Types count from 1 and the array from 0: type 1 gives "Leonhart", type 5 "Bonzini", while 0
    // or 6 gives "-".
    return aTischtyp >= 1 && aTischtyp <= 5 ? QString::fromLatin1(namen[static_cast<std::size_t>(aTischtyp - 1)])
                                            : QStringLiteral("-");
}

QString Geldbetrag(double aBetrag)
{
    // The locale is fixed to German, whatever the program's language: 1234.5 becomes "1.234,50".
    return QLocale(QLocale::German).toString(aBetrag, 'f', 2);
}

void SetzeSpaltenbreite(QHeaderView& aKopf, int aSpalte, int aBreite)
{
    // The header's own size hint is the lower limit, so a long translated caption is not cut off:
    // with a wish of 50 and a hint of 72 the column gets 72.
    aKopf.resizeSection(aSpalte, std::max(aBreite, aKopf.sectionSizeHint(aSpalte)));
}

// ---- Player list -----------------------------------------------------------------------------

TSpielerAuswahlModell::TSpielerAuswahlModell(const TTextUebersetzer& aTexte, const anmeldung::TSpielerFilter& aFilter,
                                             QObject* aParent)
    : TZeilenModell(aParent), FTexte(aTexte), FFilter(aFilter)
{
}

void TSpielerAuswahlModell::Sortiere(int aSpalte, bool aAufsteigend)
{
    if (FZeilen.empty())
        return;
    // Sorting moves the rows' objects without telling which went where, so the whole model is
    // reset. Views drop their selection and current row with it; a caller that needs them has to
    // restore them afterwards.
    beginResetModel();
    anmeldung::SortiereSpieler(FZeilen, aSpalte, aAufsteigend);
    endResetModel();
}

int TSpielerAuswahlModell::columnCount(const QModelIndex& aParent) const
{
    // The table is flat: a cell as parent has no columns of its own.
    return aParent.isValid() ? 0 : anmeldung::AnzahlSpielerSpalten;
}

QVariant TSpielerAuswahlModell::data(const QModelIndex& aIndex, int aRolle) const
{
    const TSpieler* s = Zeile(aIndex.row());
    if (!s)
        return {};
    switch (aRolle) {
    case Qt::DisplayRole:
        switch (aIndex.column()) {
        case 0:
            return s->Spielernummer();
        case 1:
            return QLatin1Char(' ') + s->Nachname();
        case 2:
            return QLatin1Char(' ') + s->Vorname();
        case 3:
            return s->Geschlecht() ? QStringLiteral("M") : QStringLiteral("W");
        case 4: {
            // The index is the category itself, so entry 0 is only a filler and is never read. The
            // ids are not in numeric order: category 3 takes IDS_349 and category 4 IDS_348. Other
            // categories leave the cell empty.
            static const std::array<const char*, 5> ids = {nullptr, "IDS_346", "IDS_347", "IDS_349", "IDS_348"};
            const int k = s->Kategorie();
            return k >= 1 && k <= 4 ? FTexte.GetTextOrDefault(QString::fromLatin1(ids[static_cast<std::size_t>(k)])) : QString();
        }
        case 5:
            return QLatin1Char(' ') + s->Verein();
        case 6:
            return anmeldung::LizenzText(*s, FFilter);
        case 7:
            return QLatin1Char(' ') + s->GetDisziplinenStr();
        default:
            return {};
        }
    case Qt::TextAlignmentRole: {
        const int spalte = aIndex.column();
        const bool mitte = spalte == 0 || spalte == 3 || spalte == 4 || spalte == 6;
        return QVariant::fromValue(Qt::AlignVCenter | (mitte ? Qt::AlignHCenter : Qt::AlignLeft));
    }
    case Qt::BackgroundRole:
        return farben::AusTColor(LizenzZeilenstil(*s).Hintergrund);
    case Qt::ForegroundRole:
        // The row backgrounds are fixed light colours, so the text colour is fixed too; a dark
        // palette's light text would be hard to read on them.
        return QColor(Qt::black);
    case Qt::FontRole:
        if (LizenzZeilenstil(*s).Kursiv) {
            QFont schrift;
            schrift.setItalic(true);
            return schrift;
        }
        // No font at all leaves the view's own font in force.
        return {};
    default:
        return {};
    }
}

QVariant TSpielerAuswahlModell::headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const
{
    if (aRichtung != Qt::Horizontal || aRolle != Qt::DisplayRole)
        return QAbstractTableModel::headerData(aSektion, aRichtung, aRolle);
    // Each id heads the column of the same index in data(), so a column moved there must move here
    // as well.
    static const std::array<const char*, anmeldung::AnzahlSpielerSpalten> ids = {
        "IDS_14", "IDS_27", "IDS_28", "IDS_29", "IDS_30", "IDS_31", "IDS_33", "IDS_32"};
    return aSektion >= 0 && aSektion < anmeldung::AnzahlSpielerSpalten
               ? FTexte.GetTextOrDefault(QString::fromLatin1(ids[static_cast<std::size_t>(aSektion)]))
               : QVariant();
}

// ---- Team grids ------------------------------------------------------------------------------

TTeamGridModell::TTeamGridModell(const TTextUebersetzer& aTexte, int aSlot, bool aVoranmeldung, bool aMultitable,
                                 QObject* aParent)
    : TZeilenModell(aParent), FTexte(aTexte), FSlot(aSlot),
      FSpalten(anmeldung::TeamGridSpalten(aSlot, aVoranmeldung, aMultitable))
{
}

void TTeamGridModell::HaengeAn(TTeam* aTeam)
{
    // The row count before the insertion is the new row's index: with three rows the team becomes
    // row 3. It must be announced before FZeilen grows.
    const int zeile = rowCount();
    beginInsertRows(QModelIndex(), zeile, zeile);
    FZeilen.push_back(aTeam);
    endInsertRows();
}

bool TTeamGridModell::Entferne(const TTeam* aTeam)
{
    // The search compares pointers, not team numbers or names. A team that is not in the grid
    // changes nothing and signals nothing.
    const auto it = std::find(FZeilen.begin(), FZeilen.end(), aTeam);
    if (it == FZeilen.end())
        return false;
    // The row is worked out before the erase, which invalidates the iterator. Only the pointer
    // leaves the list; the team itself is not deleted.
    const int zeile = static_cast<int>(it - FZeilen.begin());
    beginRemoveRows(QModelIndex(), zeile, zeile);
    FZeilen.erase(it);
    endRemoveRows();
    return true;
}

int TTeamGridModell::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : static_cast<int>(FSpalten.size());
}

QVariant TTeamGridModell::data(const QModelIndex& aIndex, int aRolle) const
{
    const TTeam* team = Zeile(aIndex.row());
    if (!team || aIndex.column() >= columnCount())
        return {};
    const TTeamSpalte spalte = FSpalten[static_cast<std::size_t>(aIndex.column())];
    // Yes/no columns answer the check state alone; for the display role they return nothing, so no
    // "true" or "false" appears beside the box.
    const auto flag = [aRolle](bool aWert) -> QVariant {
        return aRolle == Qt::CheckStateRole ? QVariant(aWert ? Qt::Checked : Qt::Unchecked) : QVariant();
    };
    // Alignment is answered ahead of the switch, because the yes/no columns return from it for
    // every role and would lose their centring.
    if (aRolle == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (spalte == TTeamSpalte::Team ? Qt::AlignLeft : Qt::AlignHCenter));
    switch (spalte) {
    case TTeamSpalte::Angemeldet:
        return flag(team->Angemeldet());
    case TTeamSpalte::Bezahlt:
        return flag(team->Bezahlt());
    case TTeamSpalte::Gesetzt:
        return flag(team->Gesetzt());
    default:
        break;
    }
    if (aRolle != Qt::DisplayRole)
        return {};
    switch (spalte) {
    case TTeamSpalte::Teamnr:
        return team->Teamnr();
    case TTeamSpalte::Team:
        return TeamName(*team);
    case TTeamSpalte::Startgeld: {
        // The fee is worked out from the current tournament; without one the cell stays empty.
        const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
        return turnier ? Geldbetrag(anmeldung::TeamStartgeld(*turnier, *team)) : QString();
    }
    case TTeamSpalte::Anmeldezeit:
        return team->Zeitpunkt_Anmeldung().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    case TTeamSpalte::Tischtyp:
        return MultitableTischtyp(team->Tischtyp());
    default:
        return {};
    }
}

QVariant TTeamGridModell::headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const
{
    if (aRichtung != Qt::Horizontal || aRolle != Qt::DisplayRole || aSektion < 0 || aSektion >= columnCount())
        return QAbstractTableModel::headerData(aSektion, aRichtung, aRolle);
    const auto text = [this](const char* aID) { return FTexte.GetTextOrDefault(QString::fromLatin1(aID)); };
    switch (FSpalten[static_cast<std::size_t>(aSektion)]) {
    case TTeamSpalte::Teamnr:
        // In SlotDY, a grid of five columns with Angemeldet as the fourth takes IDS_14, which also
        // heads the player list's first column. The size is tested before FSpalten[3] is read.
        return text(FSlot == anmeldung::SlotDY && FSpalten.size() == 5 && FSpalten[3] == TTeamSpalte::Angemeldet ? "IDS_14"
                                                                                                                  : "IDS_16");
    case TTeamSpalte::Team:
        return text(FSlot == anmeldung::SlotDY && FSpalten[3] == TTeamSpalte::Angemeldet ? "IDS_15" : "IDS_17");
    case TTeamSpalte::Startgeld:
        return text("IDS_19");
    case TTeamSpalte::Angemeldet:
        return text("IDS_20");
    case TTeamSpalte::Anmeldezeit:
        return text("IDS_32");
    case TTeamSpalte::Bezahlt:
        return text("IDS_21");
    case TTeamSpalte::Gesetzt:
        return text("IDS_18");
    case TTeamSpalte::Tischtyp:
        return QStringLiteral("Tischtyp");
    }
    return {};
}

// ---- Pre-registration list -------------------------------------------------------------------

TVoranmeldungModell::TVoranmeldungModell(const TTextUebersetzer& aTexte, bool aMultitable, QObject* aParent)
    : TZeilenModell(aParent), FTexte(aTexte), FMultitable(aMultitable)
{
}

void TVoranmeldungModell::LoescheZeile(int aZeile)
{
    // A row number without an entry ends here, before the views are told of a removal.
    if (!Zeile(aZeile))
        return;
    beginRemoveRows(QModelIndex(), aZeile, aZeile);
    FZeilen.erase(FZeilen.begin() + aZeile);
    endRemoveRows();
}

bool TVoranmeldungModell::Verfuegbar(int aZeile) const
{
    // Evaluated afresh at each call, since availability depends on the current tournament; without
    // a tournament no row is available.
    const TTeam* team = Zeile(aZeile);
    const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    return team && turnier && anmeldung::VoranmeldungVerfuegbar(*turnier, *team);
}

int TVoranmeldungModell::columnCount(const QModelIndex& aParent) const
{
    // The fifth column is the table type, present only with several table types in play.
    return aParent.isValid() ? 0 : (FMultitable ? 5 : 4);
}

QVariant TVoranmeldungModell::data(const QModelIndex& aIndex, int aRolle) const
{
    const TTeam* team = Zeile(aIndex.row());
    if (!team)
        return {};
    const int spalte = aIndex.column();
    const bool aktion = spalte == AktionsSpalte();
    const bool verfuegbar = Verfuegbar(aIndex.row());
    switch (aRolle) {
    case Qt::DisplayRole:
        // The number is the row's position, not the team's own number: when row 2 is deleted, the
        // entry shown as 4 becomes 3.
        if (spalte == 0)
            return aIndex.row() + 1;
        if (spalte == 1)
            return QStringLiteral("  ") + AnmeldeTeamname(*team);
        if (spalte == 2)
            return team->GetDisziplinBezeichnung();
        // An available team shows a tick box here and no text, an unavailable one the text of
        // IDS_332 and no box.
        if (aktion)
            return verfuegbar ? QVariant() : FTexte.GetTextOrDefault(QStringLiteral("IDS_332"));
        return MultitableTischtyp(team->Tischtyp());
    case Qt::CheckStateRole:
        // The box is always reported unticked: the model keeps no tick.
        return aktion && verfuegbar ? QVariant(Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (spalte == 1 ? Qt::AlignLeft : Qt::AlignHCenter));
    case Qt::BackgroundRole:
        return verfuegbar ? QColor(Qt::white) : QColor(0xBF, 0xCD, 0xDB);
    case Qt::ForegroundRole:
        return verfuegbar ? QColor(Qt::black) : QColor(0x43, 0x4E, 0x54);
    default:
        return {};
    }
}

QVariant TVoranmeldungModell::headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const
{
    if (aRichtung != Qt::Horizontal || aRolle != Qt::DisplayRole || aSektion < 0 || aSektion >= columnCount())
        return QAbstractTableModel::headerData(aSektion, aRichtung, aRolle);
    // Tested ahead of the switch, whose default would otherwise caption the action column
    // "Tischtyp".
    if (aSektion == AktionsSpalte())
        return FTexte.GetTextOrDefault(QStringLiteral("IDS_307"));
    switch (aSektion) {
    case 0:
        return FTexte.GetTextOrDefault(QStringLiteral("IDS_16"));
    case 1:
        return FTexte.GetTextOrDefault(QStringLiteral("IDS_17"));
    case 2:
        return FTexte.GetTextOrDefault(QStringLiteral("IDS_306"));
    default:
        return QStringLiteral("Tischtyp");
    }
}

#include "moc_anmeldemodelle.cpp"
