/*
 * Builds the standings, registrations, placings and knock-out plans of one discipline for one
 * information screen. A table panel is made on first request, in up to two copies, and its model
 * stores team pointers. Cells are computed a row at a time when they are asked for, through
 * callbacks into TMonitorTabellen, and kept while a fingerprint of the row stays the same. Filling
 * comes first; UpdateSchriftGr then measures the texts and sets the column widths, and a later
 * change of width runs the resize method for that kind of table. Row 0 of a model is its header
 * row.
 */
#include "ui/display/tmonitortabellen.h"

#include <QCollator>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <map>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/idstext.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/vergleicher.h"
#include "ui/display/infozeilen.h"
#include "ui/display/monitortabellenregeln.h"
#include "ui/display/tkoplanmonitor.h"
#include "ui/main/basis/farben.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/frame/tkoplangrid.h"
#include "utility/zahlentext.h"

using infostapel::TArt;
namespace mt = monitortabellen;

namespace {

// Display places of the team names (TEinstellungen::AnzeigeTeams).
constexpr int OrtAnmeldung = 3;
constexpr int OrtTabelle = 4;
constexpr int OrtPlatzierung = 5;
constexpr int KategorieTischtypVorrundeTmonitortabellen = 5;
// The room the table tag of a called match needs right of a name.
const QString TischReserve = QStringLiteral(" T88 ");

const QColor WeissTmonitortabellen(255, 255, 255);
const QColor SchwarzTmonitortabellen(0, 0, 0);
const QColor GrauTmonitortabellen(128, 128, 128);

// Null while there is no data object, so callers test the result and treat missing settings as
// switched off.
const TEinstellungen* Einstellungen()
{
    const TDaten* daten = Daten();
    return daten ? &daten->Einstellungen() : nullptr;
}

bool HulkModus()
{
    const TEinstellungen* e = Einstellungen();
    return e && e->HulkModus();
}

// At most one decimal place, and none for a whole number: 3 gives "3", while 2.5 keeps its 5.
QString Zahl1(double aWert)
{
    return FormatFloatDelphi(u"#0.#", aWert);
}

// The roles come in pairs because plain widgets use Window and WindowText, item views Base and
// Text. A plain QWidget does not fill its own background, so autoFillBackground is needed for the
// black to appear.
void Schwarzfaerben(QWidget* aWidget)
{
    QPalette palette = aWidget->palette();
    palette.setColor(QPalette::Window, SchwarzTmonitortabellen);
    palette.setColor(QPalette::Base, SchwarzTmonitortabellen);
    palette.setColor(QPalette::WindowText, WeissTmonitortabellen);
    palette.setColor(QPalette::Text, WeissTmonitortabellen);
    aWidget->setPalette(palette);
    aWidget->setAutoFillBackground(true);
}

TMonitorHeadline* NeueHeadline(QWidget* aParent)
{
    auto* label = new TMonitorHeadline(aParent);
    label->setObjectName(QStringLiteral("LblHeadline"));
    label->setAlignment(Qt::AlignCenter);
    Schwarzfaerben(label);
    return label;
}

// The headline font is two points larger than the table font, but its height is the row height of
// the table font. KOGridAnpassen deliberately differs and uses the larger size for both.
void SetzeHeadlineSchrift(QLabel& aLabel, int aSchriftgr)
{
    aLabel.setFont(schriften::Sans(aSchriftgr + 2));
    aLabel.setFixedHeight(infozeilen::Zeilenhoehe(aSchriftgr));
}

} // namespace

// ---- Model -------------------------------------------------------------------------------------

TMonitorTabellenModell::TMonitorTabellenModell(TZellen aZellen, QObject* aParent)
    : QAbstractTableModel(aParent), FZellen(std::move(aZellen))
{
}

// Sizes below 1 are raised to 1, so row 0 exists even without teams. The team pointers are
// dropped, so the caller has to set them again afterwards. The caches are resized inside the
// reset, before a view can ask for cells of the new size.
void TMonitorTabellenModell::Neu(int aZeilen, int aSpalten)
{
    beginResetModel();
    FZeilen = std::max(aZeilen, 1);
    FSpalten = std::max(aSpalten, 1);
    FTeams.assign(static_cast<std::size_t>(FZeilen) * static_cast<std::size_t>(FSpalten), nullptr);
    Verwerfen();
    endResetModel();
}

// Brings the row cache and the header cells to the current size. A column without a header text
// gets an empty grey header cell, and header texts beyond the last column are ignored, so a longer
// list of headers does no harm.
void TMonitorTabellenModell::Verwerfen()
{
    // The rows' cell vectors are kept for their next build; only their validity goes.
    for (TZeile& zeile : FZeilenCache)
        zeile.Gueltig = false;
    FZeilenCache.resize(static_cast<std::size_t>(FZeilen));
    FKopfzellen.assign(static_cast<std::size_t>(FSpalten), TMonitorZelle{});
    for (int s = 0; s < FSpalten; ++s) {
        TMonitorZelle& kopf = FKopfzellen[static_cast<std::size_t>(s)];
        kopf.Kopf = true;
        kopf.Hintergrund = GrauTmonitortabellen;
        if (s < FKoepfe.size())
            kopf.Text = FKoepfe[s];
    }
}

// Emits no signal. Callers use it right after Neu, whose reset makes the views read the model
// again. Positions outside the table are ignored, and dropping the row's validity makes Zelle
// build its cells with the new team.
void TMonitorTabellenModell::SetTeam(int aZeile, int aSpalte, const TTeam* aTeam)
{
    if (aZeile < 0 || aZeile >= FZeilen || aSpalte < 0 || aSpalte >= FSpalten)
        return;
    FTeams[static_cast<std::size_t>(aZeile) * static_cast<std::size_t>(FSpalten) + static_cast<std::size_t>(aSpalte)] =
        aTeam;
    FZeilenCache[static_cast<std::size_t>(aZeile)].Gueltig = false;
}

// Puts aTeams into column aSpalte from row 1 on. If the table changes its size, the model is
// reset. Otherwise the pointers are replaced in place and dataChanged is emitted just for runs of
// rows whose team or fingerprint differs from what was last shown, which keeps a refill without
// changes from repainting the table.
void TMonitorTabellenModell::Fuelle(const std::vector<TTeam*>& aTeams, int aSpalte, int aSpalten)
{
    const int zeilen = std::max(static_cast<int>(aTeams.size()) + 1, 1);
    if (zeilen != FZeilen || std::max(aSpalten, 1) != FSpalten || aSpalte < 0 || aSpalte >= FSpalten) {
        Neu(zeilen, aSpalten);
        for (std::size_t r = 0; r < aTeams.size(); ++r)
            SetTeam(static_cast<int>(r) + 1, aSpalte, aTeams[r]);
        return;
    }
    // The fingerprint of a row as last shown, against the one of its new team.
    std::vector<std::size_t> vorher(static_cast<std::size_t>(FZeilen), 0);
    // Both old states have to be taken before the pointers are replaced, as the loop below
    // compares them with the new ones.
    std::vector<const TTeam*> teamsVorher(static_cast<std::size_t>(FZeilen), nullptr);
    for (int z = 1; z < FZeilen; ++z) {
        vorher[static_cast<std::size_t>(z)] = FZeilenCache[static_cast<std::size_t>(z)].Gezeigt;
        teamsVorher[static_cast<std::size_t>(z)] = Team(z, aSpalte);
    }
    for (std::size_t r = 0; r < aTeams.size(); ++r)
        FTeams[(r + 1) * static_cast<std::size_t>(FSpalten) + static_cast<std::size_t>(aSpalte)] = aTeams[r];
    // Rows start at 1, so a positive value means an open run. If rows 2, 3 and 5 of a six-row
    // model changed, row 4 closes the run 2 to 3, and the call after the loop reports 5 to 5.
    int von = -1;
    const auto melde = [this, &von](int aBis) {
        if (von > 0)
            emit dataChanged(index(von, 0), index(aBis, FSpalten - 1));
        von = -1;
    };
    for (int z = 1; z < FZeilen; ++z) {
        TZeile& zeile = FZeilenCache[static_cast<std::size_t>(z)];
        const std::size_t stand = FStand ? FStand(*this, z) : 0;
        // Without a fingerprint function there is nothing to compare, so the row counts as
        // changed.
        const bool geaendert = teamsVorher[static_cast<std::size_t>(z)] != Team(z, aSpalte)
                               || vorher[static_cast<std::size_t>(z)] != stand || FStand == nullptr;
        // Cells are built again at the next request even for an unchanged row, since the
        // fingerprint does not cover the texts of the names.
        zeile.Gueltig = false;
        zeile.Gezeigt = stand;
        if (geaendert && von < 0)
            von = z;
        else if (!geaendert)
            melde(z - 1);
    }
    melde(FZeilen - 1);
}

const TTeam* TMonitorTabellenModell::Team(int aZeile, int aSpalte) const
{
    if (aZeile < 0 || aZeile >= FZeilen || aSpalte < 0 || aSpalte >= FSpalten)
        return nullptr;
    return FTeams[static_cast<std::size_t>(aZeile) * static_cast<std::size_t>(FSpalten)
                  + static_cast<std::size_t>(aSpalte)];
}

// Headers are copied into the header cells by Verwerfen, so setting them has to run through
// Aktualisieren to become visible.
void TMonitorTabellenModell::SetKoepfe(const QStringList& aKoepfe)
{
    FKoepfe = aKoepfe;
    Aktualisieren();
}

// Returns a reference into the caches, valid until the row is built again or the model changes its
// size. The fingerprint is worked out on each call, so a new score for the same team shows at the
// next paint without a refill. One stale cell rebuilds the whole row, after which its other
// columns come from the cache. Positions outside the table give the shared empty cell.
const TMonitorZelle& TMonitorTabellenModell::Zelle(int aZeile, int aSpalte) const
{
    if (aZeile < 0 || aZeile >= FZeilen || aSpalte < 0 || aSpalte >= FSpalten)
        return FLeer;
    if (aZeile == 0)
        return FKopfzellen[static_cast<std::size_t>(aSpalte)];
    TZeile& zeile = FZeilenCache[static_cast<std::size_t>(aZeile)];
    const std::size_t stand = FStand ? FStand(*this, aZeile) : 0;
    if (!zeile.Gueltig || zeile.Stand != stand) {
        zeile.Zellen.resize(static_cast<std::size_t>(FSpalten));
        for (int s = 0; s < FSpalten; ++s)
            zeile.Zellen[static_cast<std::size_t>(s)] = FZellen ? FZellen(*this, aZeile, s) : TMonitorZelle();
        zeile.Stand = stand;
        zeile.Gezeigt = stand;
        zeile.Gueltig = true;
        ++FGebaut;
    }
    return zeile.Zellen[static_cast<std::size_t>(aSpalte)];
}

// Discards the cached cells and announces the whole table as changed, keeping size and teams. It
// fits changes that touch every row, such as a new font or new headers; Fuelle is the finer way.
void TMonitorTabellenModell::Aktualisieren()
{
    Verwerfen();
    if (FZeilen > 0 && FSpalten > 0)
        emit dataChanged(index(0, 0), index(FZeilen - 1, FSpalten - 1));
}

int TMonitorTabellenModell::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : FZeilen;
}

int TMonitorTabellenModell::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : FSpalten;
}

// The delegate paints from Zelle and does not use these roles. The display text joins name and
// table tag with a bar. ZelleRolle encodes the position, so row 12, column 3 gives 12003, which is
// unique while there are fewer than 1000 columns.
QVariant TMonitorTabellenModell::data(const QModelIndex& aIndex, int aRolle) const
{
    if (!aIndex.isValid())
        return {};
    if (aRolle == Qt::DisplayRole) {
        const TMonitorZelle& zelle = Zelle(aIndex.row(), aIndex.column());
        return zelle.Rechts.isEmpty() ? zelle.Text : zelle.Text + QLatin1Char('|') + zelle.Rechts;
    }
    if (aRolle == ZelleRolle)
        return QVariant::fromValue(aIndex.row() * 1000 + aIndex.column());
    return {};
}

// ---- Painting ----------------------------------------------------------------------------------

namespace {

// One line of aText in aRect, vertically centred, horizontally as aWaagrecht says, clipped to
// the cell when it is wider; laid out once into aGesetzt and drawn from there while the text
// and the font stay.
void ZeichneText(QPainter& aPainter, const QRect& aRect, QStaticText& aGesetzt, const QString& aText,
                 Qt::Alignment aWaagrecht)
{
    if (aText.isEmpty())
        return;
    // Just an empty layout is filled, and neither a new text nor a new font is noticed here. The
    // layout therefore has to be replaced along with the text: rebuilding a row makes new cells,
    // KurzformFuer resets KurzGesetzt, and SetSchriftgroesse discards the rows after a change of
    // font.
    if (aGesetzt.text().isEmpty()) {
        QString zeile = aText;
        zeile.replace(QLatin1Char('\n'), QLatin1Char(' '));
        aGesetzt.setTextFormat(Qt::PlainText);
        aGesetzt.setPerformanceHint(QStaticText::AggressiveCaching);
        aGesetzt.setText(zeile);
        aGesetzt.prepare(QTransform(), aPainter.font());
    }
    // The position is worked out by hand because drawStaticText knows no alignment. In a cell
    // starting at 100 and 80 wide, a text 50 wide begins at 115 when centred and at 130 when
    // aligned right.
    const QSizeF groesse = aGesetzt.size();
    qreal x = aRect.left();
    if (aWaagrecht & Qt::AlignRight)
        x = aRect.left() + aRect.width() - groesse.width();
    else if (aWaagrecht & Qt::AlignHCenter)
        x = aRect.left() + (aRect.width() - groesse.width()) / 2;
    const qreal y = aRect.top() + (aRect.height() - groesse.height()) / 2;
    const bool zuBreit = groesse.width() > aRect.width() || groesse.height() > aRect.height();
    // Saving the painter and clipping cost time for each cell, so they are spent only on a text
    // that would leave its cell. Intersecting keeps the clip the view has already set.
    if (zuBreit) {
        aPainter.save();
        aPainter.setClipRect(aRect, Qt::IntersectClip);
    }
    aPainter.drawStaticText(QPointF(x, y), aGesetzt);
    if (zuBreit)
        aPainter.restore();
}

} // namespace

namespace {

// The form of a name that fits aBreite pixels: empty when the full text fits, else the first
// shorter form that does, else the names cut alike. Kept in the cell for that width.
QString KurzformFuer(const TMonitorZelle& aZelle, const QFont& aSchrift, int aBreite)
{
    // Width and font size in one key: 150 pixels at 12 points give 1500120. A repaint at the same
    // size finds the key unchanged and returns the stored form without measuring.
    const qint64 fuer = static_cast<qint64>(aBreite) * 10000 + static_cast<qint64>(aSchrift.pointSizeF() * 10);
    if (aZelle.KurzFuer == fuer)
        return aZelle.Kurz;
    aZelle.KurzFuer = fuer;
    // The old layout belongs to the previous short form; ZeichneText would go on drawing it if it
    // were kept.
    aZelle.KurzGesetzt = QStaticText();
    const QFontMetrics metrik(aSchrift);
    QString form;
    if (metrik.horizontalAdvance(aZelle.Text) > aBreite) {
        // The candidates stand in the order Namenszelle added them, from the mildest shortening to
        // the strongest, so the first that fits loses the least.
        for (const QString& kandidat : aZelle.Kurzformen) {
            if (metrik.horizontalAdvance(kandidat) <= aBreite) {
                form = kandidat;
                break;
            }
        }
        if (form.isEmpty() && !aZelle.Namen.isEmpty()) {
            // Each name keeps the same share of what is left; a shorter one gives the rest away.
            const QString trenner = QStringLiteral(" / ");
            // What is left for the names once the prefix, the suffix and the separators between
            // the names have taken their room. It can be negative in a narrow column; schneide
            // then counts it as 0.
            int namen = aBreite - metrik.horizontalAdvance(aZelle.Vorsatz) - metrik.horizontalAdvance(aZelle.Nachsatz)
                        - metrik.horizontalAdvance(trenner) * static_cast<int>(aZelle.Namen.size() - 1);
            std::vector<int> breiten;
            for (const QString& name : aZelle.Namen)
                breiten.push_back(metrik.horizontalAdvance(name));
            // Shares aNamen pixels among the names. With widths 40 and 120 and 130 pixels to
            // share, the even share is 65, so the first name keeps its 40; the 90 left over go to
            // the second, which is cut to that. The loop ends because each round either removes a
            // name or gives the rest out.
            const auto schneide = [&](int aNamen) {
                std::vector<int> anteil(breiten.size(), 0);
                int rest = std::max(0, aNamen);
                std::vector<std::size_t> offen(breiten.size());
                for (std::size_t i = 0; i < offen.size(); ++i)
                    offen[i] = i;
                while (!offen.empty()) {
                    const int teil = rest / static_cast<int>(offen.size());
                    const auto kurzer = std::find_if(offen.begin(), offen.end(), [&](std::size_t i) { return breiten[i] <= teil; });
                    if (kurzer == offen.end()) {
                        for (std::size_t i : offen)
                            anteil[i] = teil;
                        break;
                    }
                    anteil[*kurzer] = breiten[*kurzer];
                    rest -= breiten[*kurzer];
                    offen.erase(kurzer);
                }
                // A name given its whole width stays whole: its width was measured in whole pixels,
                // and cutting it to them would take its last letters for a fraction of one.
                QStringList geschnitten;
                for (std::size_t i = 0; i < breiten.size(); ++i) {
                    const QString& name = aZelle.Namen[static_cast<int>(i)];
                    geschnitten << (anteil[i] >= breiten[i] ? name : metrik.elidedText(name, Qt::ElideRight, anteil[i]));
                }
                return aZelle.Vorsatz + geschnitten.join(trenner) + aZelle.Nachsatz;
            };
            form = schneide(namen);
            // The parts measured one by one may come to a pixel or two less than the whole
            // line: the names give that much up.
            for (int versuch = 0; versuch < 3; ++versuch) {
                // Each round takes the measured excess off the room for the names and cuts again.
                // After three rounds the result is taken as it is; the check below still catches
                // one that is too wide.
                const int ueber = metrik.horizontalAdvance(form) - aBreite;
                if (ueber <= 0)
                    break;
                namen -= ueber;
                form = schneide(namen);
            }
        }
        // A column too narrow even for the names' first letters cuts the whole text at its end.
        const QString& gezeigt = form.isEmpty() ? aZelle.Text : form;
        if (metrik.horizontalAdvance(gezeigt) > aBreite) {
            // An empty result tells the caller that the full text fits. A column with no room even
            // for the ellipsis therefore has to yield a blank, or the full text would be drawn.
            form = metrik.elidedText(gezeigt, Qt::ElideRight, std::max(0, aBreite));
            // Not even the ellipsis fits: nothing is drawn.
            if (form.isEmpty())
                form = QStringLiteral(" ");
        }
    }
    aZelle.Kurz = form;
    return form;
}

// The width of a cell's table tag with the blank before it at aSchrift; 0 without a tag.
int ZellenTagBreite(const TMonitorZelle& aZelle, const QFont& aSchrift)
{
    if (aZelle.Rechts.isEmpty())
        return 0;
    // The tag is measured in fractions and rounded up, so that the room kept free for it is not
    // narrower than the tag itself.
    const QFontMetricsF metrik(aSchrift);
    return static_cast<int>(std::ceil(metrik.horizontalAdvance(aZelle.Rechts)))
           + QFontMetrics(aSchrift).horizontalAdvance(QLatin1Char(' '));
}

} // namespace

void TMonitorTabellenDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                                     const QModelIndex& aIndex) const
{
    const auto* modell = qobject_cast<const TMonitorTabellenModell*>(aIndex.model());
    if (!modell)
        return;
    // The reference stays valid through this method, since nothing in it rebuilds the row.
    const TMonitorZelle& zelle = modell->Zelle(aIndex.row(), aIndex.column());
    const QRect r = aOption.rect;
    aPainter->save();
    if (zelle.Kopf) {
        // A raised grey cell: grey top and left edge, black right and bottom edge.
        aPainter->fillRect(r, GrauTmonitortabellen);
        aPainter->fillRect(r.adjusted(1, 1, 0, 0), SchwarzTmonitortabellen);
        aPainter->fillRect(r.adjusted(1, 1, -1, -1), GrauTmonitortabellen);
    } else {
        aPainter->fillRect(r, zelle.Hintergrund);
    }
    aPainter->setFont(aOption.font);
    aPainter->setPen(zelle.Schrift);
    // The table tag at the right keeps its place; a name too long for the rest of a narrow
    // column is cut before the tag instead of running under it.
    if (!zelle.Rechts.isEmpty())
        ZeichneText(*aPainter, r, zelle.RechtsGesetzt, zelle.Rechts, Qt::AlignRight);
    const TForm form = Gezeigt(zelle, aPainter->font(), r.width());
    QRect links = r;
    links.setWidth(form.Breite);
    const Qt::Alignment waagrecht = zelle.Links ? Qt::AlignLeft : Qt::AlignHCenter;
    // The full text and the short form have separate stored layouts, so a column that changes
    // between both widths does not draw one with the layout of the other.
    if (form.Ganz)
        ZeichneText(*aPainter, links, zelle.TextGesetzt, zelle.Text, waagrecht);
    else
        ZeichneText(*aPainter, links, zelle.KurzGesetzt, form.Text, waagrecht);
    aPainter->restore();
}

// Decides what a cell shows in aBreite pixels. With 200 pixels, a tag of 30 and a blank of 5, the
// name gets 165. Cells with neither short forms nor names, such as numbers and headers, are not
// shortened; ZeichneText clips them if they are too wide. Ganz is true when the full text is to be
// drawn.
TMonitorTabellenDelegate::TForm TMonitorTabellenDelegate::Gezeigt(const TMonitorZelle& aZelle, const QFont& aSchrift,
                                                                  int aBreite)
{
    // A blank between a cut name and the tag.
    const int breite = std::max(0, aBreite - ZellenTagBreite(aZelle, aSchrift));
    const QString kurz =
        aZelle.Kurzformen.isEmpty() && aZelle.Namen.isEmpty() ? QString() : KurzformFuer(aZelle, aSchrift, breite);
    return {kurz.isEmpty() ? aZelle.Text : kurz, breite, kurz.isEmpty()};
}

// ---- Headline ----------------------------------------------------------------------------------

TMonitorHeadline::TMonitorHeadline(QWidget* aParent) : QLabel(aParent)
{
}

// Finds the largest font, stepping down one point at a time, in which the headline fits its width,
// and cuts the text with an ellipsis if even KleinsteSchrift is too large. The result is kept for
// the same width, text and font, as measuring at each repaint would repeat the whole search.
const TMonitorHeadline::TForm& TMonitorHeadline::Gezeigt() const
{
    const int breite = contentsRect().width();
    if (FFuerBreite == breite && FFuerText == text() && FFuerSchrift == font())
        return FForm;
    FFuerBreite = breite;
    FFuerText = text();
    FFuerSchrift = font();
    FForm = {text(), font()};
    if (QFontMetrics(font()).horizontalAdvance(text()) <= breite)
        return FForm;
    const int groesse = font().pointSize();
    // A headline whose font is already at or below the limit is not enlarged: the loop does not
    // run, and the text is cut in its own font.
    const int kleinste = std::min(groesse, KleinsteSchrift);
    for (int punkt = groesse - 1; punkt >= kleinste; --punkt) {
        FForm.Schrift.setPointSize(punkt);
        if (QFontMetrics(FForm.Schrift).horizontalAdvance(text()) <= breite)
            return FForm;
    }
    FForm.Text = QFontMetrics(FForm.Schrift).elidedText(text(), Qt::ElideRight, breite);
    return FForm;
}

// Replaces the painting of QLabel, which would draw the text in the label's own font and cut it
// off at the edge.
void TMonitorHeadline::paintEvent(QPaintEvent* /*aEvent*/)
{
    const TForm& form = Gezeigt();
    QPainter painter(this);
    painter.setFont(form.Schrift);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, form.Text);
}

// ---- Panel -------------------------------------------------------------------------------------

TMonitorTabellenPanel::TMonitorTabellenPanel(TMonitorTabellenModell::TZellen aZellen, QWidget* aParent)
    : QWidget(aParent)
    , FHeadline(NeueHeadline(this))
    , FGrid(new QTableView(this))
    , FModell(new TMonitorTabellenModell(std::move(aZellen), this))
{
    Schwarzfaerben(this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setModel(FModell);
    FGrid->setItemDelegate(new TMonitorTabellenDelegate(FGrid));
    // The views' own headers stay hidden because row 0 of the model serves as the header and so
    // scrolls along with the panel.
    FGrid->horizontalHeader()->hide();
    FGrid->verticalHeader()->hide();
    // The style's minimum section size would otherwise keep narrow columns and low rows from
    // taking the sizes set below 1 row or column width of the style.
    FGrid->horizontalHeader()->setMinimumSectionSize(1);
    FGrid->verticalHeader()->setMinimumSectionSize(1);
    FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FGrid->setShowGrid(false);
    FGrid->setFrameShape(QFrame::NoFrame);
    FGrid->setSelectionMode(QAbstractItemView::NoSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setFocusPolicy(Qt::NoFocus);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid shows and does not react: mouse events pass through it to the widget beneath, and
    // the scroll bars are off because the panel is made as high as its rows.
    FGrid->setAttribute(Qt::WA_TransparentForMouseEvents);
    Schwarzfaerben(FGrid);
    Schwarzfaerben(FGrid->viewport());
    setGeometry(0, 0, TMonitorTabellen::Startbreite, TMonitorTabellen::Starthoehe);
}

// Sets headline, grid font and row height for one font size. Rows are twice the font size high, so
// size 12 gives 24 pixels. The height of the panel depends on both headline and rows and is
// therefore worked out last.
void TMonitorTabellenPanel::SetSchriftgroesse(int aSchriftgr)
{
    SetzeHeadlineSchrift(*FHeadline, aSchriftgr);
    const QFont schrift = schriften::Sans(aSchriftgr);
    if (FGrid->font() != schrift) {
        FGrid->setFont(schrift);
        // The cells' texts were laid out for the old font.
        FModell->Aktualisieren();
    }
    FGrid->verticalHeader()->setDefaultSectionSize(2 * aSchriftgr);
    Hoehenanpassen();
}

int TMonitorTabellenPanel::Zeilenhoehe() const
{
    return FGrid->verticalHeader()->defaultSectionSize();
}

// Makes the panel exactly as high as its content, header row included: 10 model rows of 24 pixels
// take 240, plus the headline and both margins. It has to run after a change of row count or row
// height. The width stays as it is.
void TMonitorTabellenPanel::Hoehenanpassen()
{
    const int grid = Zeilenhoehe() * FModell->rowCount();
    resize(width(), grid + FHeadline->height() + RandOben + RandUnten);
    // The row-wise scroll speeds step by one row.
    setProperty("zeilenhoehe", Zeilenhoehe());
}

// Divides the panel into headline and grid, using the same margins that Hoehenanpassen adds up, so
// that the grid gets the full height of its rows.
void TMonitorTabellenPanel::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    const int kopf = FHeadline->height();
    FHeadline->setGeometry(RandLinks, RandOben, std::max(0, width() - RandLinks), kopf);
    FGrid->setGeometry(0, RandOben + kopf + RandUnten, width(), std::max(0, height() - kopf - RandOben - RandUnten));
    // A change of height alone is not passed on. The callback for registrations may refill the
    // table, which sets the height again; reacting to that would start the callback once more.
    if (FBeiGroesse && aEvent->size().width() != aEvent->oldSize().width())
        FBeiGroesse();
}

// ---- The tables of one discipline on one screen -----------------------------------------------

TMonitorTabellen::TMonitorTabellen(TDisziplin& aDisziplin, int aMonitorNr, int aMonitorID,
                                   const TMonitorEinstellungen& aEinstellungen)
    : FDisziplin(aDisziplin), FMonitorNr(aMonitorNr), FMonitorID(aMonitorID), FEinstellungen(aEinstellungen)
{
}

// The panels carry callbacks that capture this object, so they must not outlive it. QPointer turns
// null when a parent widget has already deleted its panel, and deleting null does nothing.
TMonitorTabellen::~TMonitorTabellen()
{
    for (QPointer<TMonitorTabellenPanel>& panel : FPanels)
        delete panel.data();
    delete FKOPlan.data();
}

QPointer<TMonitorTabellenPanel>& TMonitorTabellen::Eintrag(TArt aArt, int aKopie)
{
    return FPanels[infostapel::PanelIndex(aArt, aKopie)];
}

// Null while that copy has not been built, and again after its parent widget has deleted it, which
// is why the loops over both copies test each result.
TMonitorTabellenPanel* TMonitorTabellen::Panel(TArt aArt, int aKopie) const
{
    return FPanels[infostapel::PanelIndex(aArt, aKopie)];
}

// A negative size stands for the size in the screen's settings; callers in this class pass -1 for
// it.
int TMonitorTabellen::Schriftgr(int aSchriftgr) const
{
    return aSchriftgr >= 0 ? aSchriftgr : FEinstellungen.SchriftgroesseTabelle();
}

bool TMonitorTabellen::Speziell() const
{
    return FDisziplin.ID() == TDisziplin::SlotGD || FDisziplin.ID() == TDisziplin::SlotGE;
}

bool TMonitorTabellen::SpeziellMitKategorie() const
{
    return Speziell() || FDisziplin.Kategorie() == KategorieTischtypVorrundeTmonitortabellen;
}

// Builds the full text of a name from the display settings for the place aOrt. Without settings
// all flags are false. The licence is shown just with the registrations, and the table type of a
// multitable tournament is left out of the standings. The two leading blanks keep the text off the
// cell's edge.
QString TMonitorTabellen::Name(const TTeam& aTeam, int aOrt, bool aSortname, bool aMitDisziplin) const
{
    const TEinstellungen* e = Einstellungen();
    const auto flag = [e](int aOrtNr, int aSpalte) { return e && e->AnzeigeTeams(aOrtNr, aSpalte); };
    const TDaten* daten = Daten();
    const bool multitable = aOrt != OrtTabelle && daten && daten->Turnier() && daten->Turnier()->MultiTableTurnier();
    const bool lizenz = aOrt == OrtAnmeldung && flag(aOrt, 3);
    QString name = QStringLiteral("  ")
                   + aTeam.GetTeamBezeichnung(flag(aOrt, 0), flag(aOrt, 1), flag(aOrt, 2), lizenz, aSortname, multitable);
    if (aMitDisziplin)
        name += QStringLiteral(" (") + aTeam.GetDisziplinBezeichnung(0) + QLatin1Char(')');
    return name;
}

namespace {

// The players' names of a team as the last forms show them: each surname; a team under one
// name (a bye, a team competition) keeps that name.
QStringList Spielernamen(const TTeam& aTeam)
{
    // A team gets a single name when it is a bye, when it is a Mannschaft with a name of its own,
    // or when it has no first player. The last case also protects the access to Spieler1 further
    // down.
    const bool einName = aTeam.TeamFreilos() || (aTeam.Mannschaft() && !aTeam.Mannschaftsname().isEmpty())
                         || !aTeam.Spieler1();
    if (einName)
        return {aTeam.Mannschaft() && !aTeam.Mannschaftsname().isEmpty()
                    ? aTeam.Mannschaftsname()
                    : aTeam.GetTeamBezeichnung(false, false, false, false, false, false)};
    QStringList namen{aTeam.Spieler1()->GetName(false, false, false, false, false)};
    if (aTeam.Spieler2() && !aTeam.Einzel())
        namen << aTeam.Spieler2()->GetName(false, false, false, false, false);
    return namen;
}

QString Angeschnitten(const QString& aName)
{
    // The ellipsis comes on top of the limit, so a shortened name is one character longer than
    // LesbareZeichen.
    return aName.size() <= TMonitorTabellen::LesbareZeichen
               ? aName
               : aName.left(TMonitorTabellen::LesbareZeichen) + QChar(0x2026);
}

} // namespace

TMonitorTabellen::TNamensform TMonitorTabellen::Namensform(TArt aArt) const
{
    // The registrations and placings show the sort form; the standings tell the discipline of a
    // common preliminary's team, the placings also of category 5.
    switch (aArt) {
    case TArt::Meldungen:
        return {OrtAnmeldung, true, Speziell()};
    case TArt::Platzierungen:
        return {OrtPlatzierung, true, SpeziellMitKategorie()};
    default:
        return {OrtTabelle, false, Speziell()};
    }
}

QString TMonitorTabellen::Name(const TTeam& aTeam, const TNamensform& aForm) const
{
    return Name(aTeam, aForm.Ort, aForm.Sortname, aForm.MitDisziplin);
}

namespace {

// What follows the players' names in a name cell: the table type of a multitable tournament
// and the discipline.
QString Namensnachsatz(const TTeam& aTeam, bool aTischtyp, bool aMitDisziplin)
{
    QString nachsatz;
    if (aTischtyp) {
        // The table type has no text of its own here, so it is found by comparing the name with
        // and without it: "Meier" and "Meier X" leave " X". If the longer text does not begin with
        // the shorter one, nothing is added.
        const QString ohne = aTeam.GetTeamBezeichnung(false, false, false, false, false, false);
        const QString mit = aTeam.GetTeamBezeichnung(false, false, false, false, false, true);
        if (mit.startsWith(ohne))
            nachsatz = mit.mid(ohne.size());
    }
    if (aMitDisziplin)
        nachsatz += QStringLiteral(" (") + aTeam.GetDisziplinBezeichnung(0) + QLatin1Char(')');
    return nachsatz;
}

} // namespace

// Fills a cell with the full name and with what KurzformFuer needs to shorten it: ready-made
// shorter forms, and the bare names with the prefix and suffix around them. Prefix and suffix stay
// in each form, so the discipline remains readable in a narrow column.
void TMonitorTabellen::Namenszelle(const TTeam& aTeam, const TNamensform& aForm, TMonitorZelle& aZelle) const
{
    aZelle.Text = Name(aTeam, aForm);
    aZelle.Links = true;
    const TEinstellungen* e = Einstellungen();
    const auto flag = [e, &aForm](int aSpalte) { return e && e->AnzeigeTeams(aForm.Ort, aSpalte); };
    const bool vorname = flag(0);
    const bool nummer = flag(1);
    const bool kurz = flag(2);
    const TDaten* daten = Daten();
    const bool tischtyp =
        aForm.Ort != OrtTabelle && daten && daten->Turnier() && daten->Turnier()->MultiTableTurnier();
    aZelle.Vorsatz = QStringLiteral("  ");
    aZelle.Nachsatz = Namensnachsatz(aTeam, tischtyp, aForm.MitDisziplin);
    // As the match rows shorten a name: numbers (and a licence) off, first names abbreviated,
    // surnames alone.
    std::vector<std::array<bool, 3>> stufen;
    if (nummer || (aForm.Ort == OrtAnmeldung && flag(3)))
        stufen.push_back({vorname, false, kurz});
    if (vorname && !kurz)
        stufen.push_back({true, false, true});
    if (vorname)
        stufen.push_back({false, false, false});
    // With first names and numbers shown and no abbreviation set, this tries three forms: without
    // the number, then with the first name abbreviated, then surnames alone. Forms equal to the
    // full text or to an earlier one are left out, as measuring them again could not help.
    for (const auto& [v, n, k] : stufen) {
        const QString form = aZelle.Vorsatz + aTeam.GetTeamBezeichnung(v, n, k, false, aForm.Sortname, false)
                             + aZelle.Nachsatz;
        if (form != aZelle.Text && !aZelle.Kurzformen.contains(form))
            aZelle.Kurzformen << form;
    }
    aZelle.Namen = Spielernamen(aTeam);
}

QString KurzerTeamname(const TTeam& aTeam)
{
    QStringList namen = Spielernamen(aTeam);
    for (QString& name : namen)
        name = Angeschnitten(name);
    return namen.join(QStringLiteral(" / "));
}

// The form that sets the narrowest width at which the table still counts as readable. Both texts
// are compared by their number of characters, not by pixels.
QString TMonitorTabellen::LesbarerName(const TTeam& aTeam, const TNamensform& aForm) const
{
    TMonitorZelle zelle;
    Namenszelle(aTeam, aForm, zelle);
    const QString form = zelle.Vorsatz + KurzerTeamname(aTeam) + zelle.Nachsatz;
    // The full name may be shorter still.
    return zelle.Text.size() < form.size() ? zelle.Text : form;
}

// Replaces the name column in the measured rows by the readable names. aZeilen comes by value, so
// the caller keeps its rows with the full names. Without copy 1 the rows come back unchanged.
std::vector<QStringList> TMonitorTabellen::Lesbar(TArt aArt, std::vector<QStringList> aZeilen, int aTeamSpalte) const
{
    const TMonitorTabellenPanel* erstes = Panel(aArt, 1);
    if (!erstes)
        return aZeilen;
    const TMonitorTabellenModell& m = *erstes->Modell();
    const TNamensform form = Namensform(aArt);
    // aZeilen has no entry for a model row without a team. This loop has to skip the same rows as
    // UpdateSchriftGr, or names would end up in the rows of other teams.
    std::size_t k = 0;
    for (int z = 1; z < m.rowCount() && k < aZeilen.size(); ++z) {
        const TTeam* team = m.Team(z, aTeamSpalte);
        if (!team)
            continue;
        QStringList& zeile = aZeilen[k++];
        if (zeile.size() > 1)
            zeile[1] = LesbarerName(*team, form) + (aArt == TArt::Tabelle ? TischReserve : QString());
    }
    return aZeilen;
}

// The value from the last UpdateSchriftGr for this kind; it does not measure anything itself.
int TMonitorTabellen::MinBreiteLesbar(TArt aArt) const
{
    return FMinBreiteLesbar[static_cast<std::size_t>(aArt)];
}

QString TMonitorTabellen::Headlinetext(TArt aArt) const
{
    switch (aArt) {
    case TArt::Meldungen:
        return IdsText(QStringLiteral("IDS_308")) + FDisziplin.BezeichnungLang();
    case TArt::Platzierungen:
        return IdsText(QStringLiteral("IDS_313")) + FDisziplin.BezeichnungLang();
    default:
        return FDisziplin.BezeichnungLang();
    }
}

// Registrations return headers for the largest number of pairs, and the model uses as many as it
// has columns. A round system not listed here gives an empty list, which leaves the header cells
// blank.
QStringList TMonitorTabellen::Koepfe(TArt aArt) const
{
    const auto t = [](const char* aID) { return IdsText(QString::fromLatin1(aID)); };
    if (aArt == TArt::Meldungen) {
        QStringList koepfe;
        for (int p = 0; p < mt::MaxPaare; ++p)
            koepfe << t("IDS_183") << t("IDS_184");
        return koepfe;
    }
    if (aArt == TArt::Platzierungen)
        return {t("IDS_314"), t("IDS_184")};
    switch (FDisziplin.RundenSystem()) {
    case TDisziplin::SystemSchweizer:
        return {t("IDS_314"), t("IDS_184"), t("IDS_320"), t("IDS_321"), t("IDS_322"), t("IDS_323")};
    case TDisziplin::SystemGruppen:
        return {t("IDS_314"), t("IDS_184"), t("IDS_320"), t("IDS_327"), t("IDS_328"), t("IDS_329")};
    case TDisziplin::SystemMonsterDYP:
        return {t("IDS_314"), t("IDS_331"), t("IDS_320"), t("IDS_327"), t("IDS_334"), t("IDS_335")};
    default:
        return {};
    }
}

// Makes one panel and connects it to this object. The fingerprint function has to match the cell
// function of the same kind, as it decides when those cells are built again.
TMonitorTabellenPanel* TMonitorTabellen::Baue(TArt aArt, QWidget* aPnl, int aPosition)
{
    TMonitorTabellenModell::TZellen zellen;
    if (aArt == TArt::Tabelle)
        zellen = [this](const TMonitorTabellenModell& m, int z, int s) { return ZelleTabelle(m, z, s); };
    else if (aArt == TArt::Meldungen)
        zellen = [this](const TMonitorTabellenModell& m, int z, int s) { return ZelleMeldungen(m, z, s); };
    else
        zellen = [this](const TMonitorTabellenModell& m, int z, int s) { return ZellePlatzierungen(m, z, s); };
    auto* panel = new TMonitorTabellenPanel(std::move(zellen), aPnl);
    if (aArt == TArt::Tabelle)
        panel->Modell()->SetStand([this](const TMonitorTabellenModell& m, int z) { return StandTabelle(m, z); });
    else if (aArt == TArt::Meldungen)
        panel->Modell()->SetStand([this](const TMonitorTabellenModell& m, int z) { return StandMeldungen(m, z); });
    else
        panel->Modell()->SetStand([this](const TMonitorTabellenModell& m, int z) { return StandPlatzierungen(m, z); });
    panel->move(0, aPosition + 1);
    // The model starts with the header row alone; GetPanel fills in the teams right after. The
    // size comes before the headers because the header cells are made for the current number of
    // columns.
    panel->Modell()->Neu(1, aArt == TArt::Tabelle ? 6 : 2);
    panel->Modell()->SetKoepfe(Koepfe(aArt));
    panel->Headline()->setText(Headlinetext(aArt));
    panel->SetSchriftgroesse(Schriftgr(-1));
    // The callback is set last, so the sizing during construction does not reach the column
    // fitting before the table has been filled and measured.
    if (aArt == TArt::Tabelle)
        panel->SetBeiGroesse([this] { TabelleResize(); });
    else if (aArt == TArt::Meldungen)
        panel->SetBeiGroesse([this] { MeldungenResize(true); });
    else
        panel->SetBeiGroesse([this] { PlatzierungenResize(); });
    return panel;
}

// Returns the panel of one copy, building it on first use and moving it when another parent asks
// for it. aPosition matters just for a new panel, where a negative value counts as 0. An existing
// copy 1 is handed out without a refill.
QWidget* TMonitorTabellen::GetPanel(TArt aArt, int aKopie, QWidget* aPnl, int aPosition)
{
    QPointer<TMonitorTabellenPanel>& eintrag = Eintrag(aArt, aKopie);
    const bool neu = !eintrag;
    if (neu) {
        eintrag = Baue(aArt, aPnl, std::max(aPosition, 0));
    } else if (eintrag->parentWidget() != aPnl) {
        eintrag->setParent(aPnl);
    }
    TMonitorTabellenPanel* panel = eintrag;
    // Copy 2 refills and fits both copies (the stack asks for it right after copy 1); a new
    // copy 1 is filled at once.
    if (aKopie == 2 || neu) {
        switch (aArt) {
        case TArt::Tabelle:
            UpdateTabelle();
            break;
        case TArt::Meldungen:
            UpdateMeldungen();
            break;
        case TArt::Platzierungen:
            UpdatePlatzierungen();
            break;
        }
        // Widths are measured on copy 1, so without it there is nothing to fit. A new copy 1 is
        // fitted at once if no copy 2 exists; otherwise this waits for the request for copy 2,
        // which fits both.
        if (Panel(aArt, 1) && (aKopie == 2 || !Panel(aArt, 2)))
            UpdateSchriftGr(aArt, -1);
    }
    panel->Hoehenanpassen();
    return panel;
}

// ---- Filling -----------------------------------------------------------------------------------

void TMonitorTabellen::FuelleRangliste(TArt aArt, const std::vector<TTeam*>& aTeams, int aSpalten)
{
    for (int kopie = 1; kopie <= 2; ++kopie) {
        TMonitorTabellenPanel* panel = Panel(aArt, kopie);
        if (!panel)
            continue;
        // Standings and placings keep their team in column 0, while registrations keep it in the
        // odd columns. The cell and fingerprint methods read the team from these same places.
        panel->Modell()->Fuelle(aTeams, 0, aSpalten);
        panel->Hoehenanpassen();
    }
}

void TMonitorTabellen::UpdateTabelle()
{
    FuelleRangliste(TArt::Tabelle, FDisziplin.Platzierungen(), 6);
    // Hidden standings: the registrations show who is playing instead.
    if (!FDisziplin.TabelleSichtbar()) {
        for (int kopie = 1; kopie <= 2; ++kopie) {
            if (TMonitorTabellenPanel* meldungen = Panel(TArt::Meldungen, kopie))
                meldungen->Modell()->Aktualisieren();
        }
    }
}

void TMonitorTabellen::UpdatePlatzierungen()
{
    FuelleRangliste(TArt::Platzierungen, FDisziplin.EndPlatzierungen(), 2);
}

// The sort names are built once before sorting, not in each comparison. The stable sort leaves
// teams with equal names in the order of the discipline, so the list does not jump between two
// refills. Null entries are dropped.
std::vector<const TTeam*> TMonitorTabellen::SortierteMeldungen() const
{
    // By name as the venue reads it: the locale's order, letter case ignored ("Öztürk" before
    // "Wolf" in German, "de Vries" beside "De Vries").
    const QCollator& collator = AktiverNamenCollator();
    std::vector<std::pair<QString, const TTeam*>> sortiert;
    sortiert.reserve(FDisziplin.Teams().size());
    for (const TTeam* team : FDisziplin.Teams()) {
        if (team)
            sortiert.emplace_back(team->GetTeamBezeichnung(true, false, false, false, true, false), team);
    }
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [&collator](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    std::vector<const TTeam*> teams;
    teams.reserve(sortiert.size());
    for (const auto& eintrag : sortiert)
        teams.push_back(eintrag.second);
    return teams;
}

// Refills both copies in sorted order. When just registrations are to be shown, the teams are
// spread over several pairs of number and name columns, as many as fit the screen; otherwise there
// is a single pair. Without a panel it returns before the cost of sorting.
void TMonitorTabellen::UpdateMeldungen()
{
    if (!Panel(TArt::Meldungen, 1) && !Panel(TArt::Meldungen, 2))
        return;
    const std::vector<const TTeam*> teams = SortierteMeldungen();
    const int n = static_cast<int>(teams.size());
    const TDaten* daten = Daten();
    const bool nurMeldungen = daten && daten->NurMeldungenAnzeigen();
    for (int kopie = 1; kopie <= 2; ++kopie) {
        TMonitorTabellenPanel* panel = Panel(TArt::Meldungen, kopie);
        if (!panel)
            continue;
        TMonitorTabellenModell& m = *panel->Modell();
        if (nurMeldungen) {
            // The number of pairs is worked out once, on copy 1 or on copy 2 if it stands alone,
            // so that both copies get the same layout.
            if (kopie == 1 || !Panel(TArt::Meldungen, 1)) {
                // The widest name decides how many pairs fit the screen.
                const QFontMetrics metrik(panel->Grid()->font());
                int breite = 200;
                for (const TTeam* team : teams)
                    breite = std::max(breite, metrik.horizontalAdvance(Name(*team, OrtAnmeldung, false, Speziell())));
                // The column is at least 200 pixels wide, with 10 added to the widest name: a
                // widest name of 240 gives 250. MeldungenResize uses this stored width to see
                // whether another number of pairs would fit.
                FMaxSpaltenBreite = breite + 10;
                FSpaltenAnzahl = mt::Paare(panel->Grid()->width(), FMaxSpaltenBreite + FBreiteSpaltePlatz);
            }
            const int zeilen = mt::Meldungszeilen(n, FSpaltenAnzahl);
            m.Neu(zeilen + 1, 2 * FSpaltenAnzahl);
            for (int p = 0; p < FSpaltenAnzahl; ++p) {
                for (int z = 1; z <= zeilen; ++z) {
                    const int i = mt::Meldungsindex(z, p, zeilen, n);
                    // A negative index marks a place left empty at the end of the list; Neu has
                    // already set it to null.
                    if (i >= 0)
                        m.SetTeam(z, 2 * p + 1, teams[static_cast<std::size_t>(i)]);
                }
            }
        } else {
            FSpaltenAnzahl = 1;
            m.Neu(n + 1, 2);
            for (int z = 1; z <= n; ++z)
                m.SetTeam(z, 1, teams[static_cast<std::size_t>(z - 1)]);
        }
        // Has to follow Neu and SetTeam: it fills the header cells for the new number of columns,
        // and its dataChanged covers the teams, which were set without a signal.
        m.SetKoepfe(Koepfe(TArt::Meldungen));
        panel->Hoehenanpassen();
    }
    // Passing false sets the widths without checking the number of pairs again, which keeps the
    // two methods from calling each other in a circle.
    MeldungenResize(false);
}

// The text stays until Translate sets the headline anew from Headlinetext.
void TMonitorTabellen::SetLblMeldungenHeadline(const QString& aText)
{
    for (int kopie = 1; kopie <= 2; ++kopie) {
        if (TMonitorTabellenPanel* panel = Panel(TArt::Meldungen, kopie))
            panel->Headline()->setText(aText);
    }
}

// ---- Cells -------------------------------------------------------------------------------------

TMonitorZelle TMonitorTabellen::ZelleTabelle(const TMonitorTabellenModell& aModell, int aZeile, int aSpalte) const
{
    TMonitorZelle z;
    const TTeam* team = aModell.Team(aZeile, 0);
    if (!team)
        return z;
    // The current match is asked for just when the team is playing. A match that has not been
    // called yet leaves the row in its normal colours.
    const TSpiel* spiel = team->SpieltGerade() ? team->AktSpiel() : nullptr;
    const bool aufgerufen = spiel && spiel->Aufgerufen();
    if (aufgerufen) {
        z.Hintergrund = mt::Hervorhebung(HulkModus());
        z.Schrift = SchwarzTmonitortabellen;
    } else {
        z.Hintergrund = mt::Zeilenfarbe(aZeile);
        // A team colour of its own replaces white; on the highlighted row of a called match the
        // text is black instead, whatever the team's colour.
        z.Schrift = team->Color() == TTeam::FarbeKeine ? WeissTmonitortabellen : farben::AusTColor(team->Color());
    }
    const bool ts = team->IsTopSeed();
    const int system = FDisziplin.RundenSystem();
    switch (aSpalte) {
    case 0:
        // A value of -1 tells Rangtext that the team is no top seed, or that no category is to be
        // shown. The number of top seeds goes along because they take up rows of the same table.
        z.Text = mt::Rangtext(aZeile, static_cast<int>(FDisziplin.TopSeedTeams().size()), ts ? team->TopSeed() : -1,
                              SpeziellMitKategorie() ? team->PlatzierungKategorie() : -1);
        break;
    case 1:
        Namenszelle(*team, Namensform(TArt::Tabelle), z);
        // The tag goes into a field of its own so that it keeps its place at the right edge while
        // a long name is cut. UpdateSchriftGr adds TischReserve to the measured names to leave
        // room for it.
        if (aufgerufen && spiel->Tisch())
            z.Rechts = QLatin1Char('T') + QString::number(spiel->Tisch()->Tischnummer()) + QLatin1Char(' ');
        break;
    case 2:
        // Top seeds show no number of games and no points, and in the Swiss system no Buchholz
        // values either. The group and Monster-DYP values further down are shown for them as well.
        z.Text = ts ? QString() : QString::number(team->Spiele());
        break;
    case 3:
        z.Text = ts ? QString() : Zahl1(team->Punkte());
        break;
    case 4:
        if (system == TDisziplin::SystemSchweizer)
            z.Text = ts ? QString() : Zahl1(team->Buchholz1());
        else if (system == TDisziplin::SystemGruppen)
            z.Text = QString::number(team->SaetzePlus()) + QLatin1Char(':') + QString::number(team->SaetzeMinus());
        else if (system == TDisziplin::SystemMonsterDYP)
            z.Text = FormatFloatDelphi(u"#0.000", team->Gluecksfaktor());
        break;
    default:
        if (system == TDisziplin::SystemSchweizer)
            z.Text = ts ? QString() : Zahl1(team->Buchholz2());
        else if (system == TDisziplin::SystemGruppen)
            z.Text = QString::number(team->TorePlus()) + QLatin1Char(':') + QString::number(team->ToreMinus());
        else if (system == TDisziplin::SystemMonsterDYP)
            z.Text = FormatFloatDelphi(u"#0.00", team->FairerDurchschnitt());
        break;
    }
    return z;
}

TMonitorZelle TMonitorTabellen::ZelleMeldungen(const TMonitorTabellenModell& aModell, int aZeile, int aSpalte) const
{
    TMonitorZelle z;
    z.Hintergrund = mt::Zeilenfarbe(aZeile);
    const int paar = aSpalte / 2;
    // Two columns make a pair, and the team is stored in the second: columns 4 and 5 belong to
    // pair 2 and both read column 5.
    const TTeam* team = aModell.Team(aZeile, 2 * paar + 1);
    if (!team)
        return z;
    // Who leads the running Monster-DYP preliminaries.
    if (FDisziplin.MonsterDYP() && FDisziplin.Gestartet() && !FDisziplin.VorrundeBeendet()
        && team->VorrundenPlatzierung() >= 1 && team->VorrundenPlatzierung() <= 8)
        z.Schrift = mt::Hervorhebung(HulkModus());
    if (aSpalte % 2 == 0) {
        // Numbers run down one pair and go on at the top of the next. With 20 rows of teams the
        // model has 21 rows, so row 3 of pair 1, the second pair, shows 3 + 20 = 23.
        z.Text = QString::number(aZeile + paar * (aModell.rowCount() - 1));
    } else {
        Namenszelle(*team, Namensform(TArt::Meldungen), z);
    }
    return z;
}

TMonitorZelle TMonitorTabellen::ZellePlatzierungen(const TMonitorTabellenModell& aModell, int aZeile,
                                                   int aSpalte) const
{
    TMonitorZelle z;
    z.Hintergrund = mt::Zeilenfarbe(aZeile);
    const TTeam* team = aModell.Team(aZeile, 0);
    if (!team)
        return z;
    // The colour depends on whether the team is out and on its losers' round, and holds for both
    // columns of the row.
    z.Schrift = mt::Platzierungsfarbe(team->Ausgeschieden(), team->Verliererrunde(), HulkModus());
    if (aSpalte == 0) {
        const TEinstellungen* e = Einstellungen();
        z.Text = mt::Platzierungstext(e && e->PlatzierungenFortlaufend(), team->EndPlatzierungMin(),
                                      team->EndPlatzierungMax(), team->Platzierung());
    } else {
        Namenszelle(*team, Namensform(TArt::Platzierungen), z);
    }
    return z;
}

// ---- Row states -------------------------------------------------------------------------------
// What a row's cells show besides the names, read without formatting anything. The names are
// taken anew when the tables are refilled (registration, results, language, settings).

namespace {

std::size_t Mische(std::size_t aStand, std::size_t aWert)
{
    // Folds one value into the running fingerprint. The result depends on the order as well as on
    // the values, so equal numbers in swapped places, such as goals for and against, normally give
    // another fingerprint. Different states could still meet in one value, which is very unlikely
    // at this size.
    return aStand ^ (aWert + 0x9e3779b97f4a7c15ULL + (aStand << 6) + (aStand >> 2));
}

std::size_t Mische(std::size_t aStand, double aWert)
{
    return Mische(aStand, std::hash<double>{}(aWert));
}

// A team by its identity, not its address: a team made later in the memory of one that went
// is another row. Its players are part of it, as the row shows their names.
std::size_t Mische(std::size_t aStand, const TTeam* aTeam)
{
    if (!aTeam)
        return Mische(aStand, std::size_t{0});
    // The 1 added keeps a team with ID 0 apart from the 0 that stands for no team. In the same way
    // a missing player counts as 0 and an existing one as its ID plus 2, which leaves room for an
    // ID of -1.
    std::size_t stand = Mische(aStand, static_cast<std::size_t>(static_cast<quint32>(aTeam->TeamID())) + 1);
    for (const TSpieler* spieler : {aTeam->Spieler1(), aTeam->Spieler2()})
        stand = Mische(stand, static_cast<std::size_t>(spieler ? spieler->ID() + 2 : 0));
    return stand;
}

} // namespace

// Has to cover what ZelleTabelle shows besides the names. A value that is added to a cell but not
// mixed in here would stay at its old state on the screen until the next refill, as Zelle would
// find the fingerprint unchanged.
std::size_t TMonitorTabellen::StandTabelle(const TMonitorTabellenModell& aModell, int aZeile) const
{
    const TTeam* team = aModell.Team(aZeile, 0);
    std::size_t stand = Mische(std::size_t{0}, team);
    if (!team)
        return stand;
    const TSpiel* spiel = team->SpieltGerade() ? team->AktSpiel() : nullptr;
    const bool aufgerufen = spiel && spiel->Aufgerufen();
    // Whether the match is called sets the row's colours, and the table number its tag. A called
    // match without a table counts as 0, and table 5 as 6.
    stand = Mische(stand, static_cast<std::size_t>(aufgerufen));
    if (aufgerufen)
        stand = Mische(stand, static_cast<std::size_t>(spiel->Tisch() ? spiel->Tisch()->Tischnummer() + 1 : 0));
    stand = Mische(stand, static_cast<std::size_t>(HulkModus()));
    stand = Mische(stand, static_cast<std::size_t>(static_cast<quint32>(team->Color())));
    stand = Mische(stand, static_cast<std::size_t>(team->IsTopSeed() ? team->TopSeed() + 1 : 0));
    stand = Mische(stand, FDisziplin.TopSeedTeams().size());
    stand = Mische(stand, static_cast<std::size_t>(static_cast<quint32>(team->PlatzierungKategorie())));
    stand = Mische(stand, static_cast<std::size_t>(static_cast<quint32>(team->Spiele())));
    stand = Mische(stand, team->Punkte());
    // Just the values of the running system are mixed in, so changes in figures that the table
    // does not show cause no rebuild.
    switch (FDisziplin.RundenSystem()) {
    case TDisziplin::SystemSchweizer:
        stand = Mische(Mische(stand, team->Buchholz1()), team->Buchholz2());
        break;
    case TDisziplin::SystemGruppen:
        for (int wert : {team->SaetzePlus(), team->SaetzeMinus(), team->TorePlus(), team->ToreMinus()})
            stand = Mische(stand, static_cast<std::size_t>(static_cast<quint32>(wert)));
        break;
    case TDisziplin::SystemMonsterDYP:
        stand = Mische(Mische(stand, team->Gluecksfaktor()), team->FairerDurchschnitt());
        break;
    default:
        break;
    }
    return stand;
}

std::size_t TMonitorTabellen::StandMeldungen(const TMonitorTabellenModell& aModell, int aZeile) const
{
    // The numbers of the second and later pairs depend on the row count, so it belongs to the
    // fingerprint even when the teams stay the same.
    std::size_t stand = Mische(std::size_t{0}, static_cast<std::size_t>(aModell.rowCount()));
    const bool fuehrung = FDisziplin.MonsterDYP() && FDisziplin.Gestartet() && !FDisziplin.VorrundeBeendet();
    stand = Mische(stand, static_cast<std::size_t>(fuehrung));
    stand = Mische(stand, static_cast<std::size_t>(HulkModus()));
    for (int s = 1; s < aModell.columnCount(); s += 2) {
        const TTeam* team = aModell.Team(aZeile, s);
        stand = Mische(stand, team);
        // The placing matters only while the leaders are coloured; outside the running Monster-DYP
        // preliminaries a change of it is ignored.
        if (team && fuehrung)
            stand = Mische(stand, static_cast<std::size_t>(static_cast<quint32>(team->VorrundenPlatzierung())));
    }
    return stand;
}

std::size_t TMonitorTabellen::StandPlatzierungen(const TMonitorTabellenModell& aModell, int aZeile) const
{
    const TTeam* team = aModell.Team(aZeile, 0);
    std::size_t stand = Mische(std::size_t{0}, team);
    if (!team)
        return stand;
    const TEinstellungen* e = Einstellungen();
    // These are the inputs of the row's colour and of its placing text, the same values
    // ZellePlatzierungen reads.
    stand = Mische(stand, static_cast<std::size_t>(HulkModus()));
    stand = Mische(stand, static_cast<std::size_t>(e && e->PlatzierungenFortlaufend()));
    stand = Mische(stand, static_cast<std::size_t>(team->Ausgeschieden()));
    stand = Mische(stand, static_cast<std::size_t>(team->Verliererrunde()));
    for (int wert : {team->EndPlatzierungMin(), team->EndPlatzierungMax(), team->Platzierung()})
        stand = Mische(stand, static_cast<std::size_t>(static_cast<quint32>(wert)));
    return stand;
}

// ---- Sizes -------------------------------------------------------------------------------------

int TMonitorTabellen::HeadlineMinBreite(const TMonitorTabellenPanel& aPanel) const
{
    const QLabel& kopf = *aPanel.Headline();
    // The width of the headline in its current font, with the left margin and 20 pixels to spare.
    // SetSchriftgroesse has to run first, or the old font would be measured.
    return QFontMetrics(kopf.font()).horizontalAdvance(kopf.text()) + TMonitorTabellenPanel::RandLinks + 20;
}

// Sets the same widths on both copies, so that they look alike while one follows the other.
// Surplus widths are ignored, and columns without a width keep theirs.
void TMonitorTabellen::SetzeSpalten(TArt aArt, const std::vector<int>& aBreiten)
{
    for (int kopie = 1; kopie <= 2; ++kopie) {
        TMonitorTabellenPanel* panel = Panel(aArt, kopie);
        if (!panel)
            continue;
        const int spalten = panel->Modell()->columnCount();
        for (int s = 0; s < spalten && s < static_cast<int>(aBreiten.size()); ++s)
            panel->Grid()->setColumnWidth(s, aBreiten[static_cast<std::size_t>(s)]);
    }
}

// Applies a font size to both copies and works out the column widths and the smallest sensible
// width of the table. Texts are measured on copy 1 alone, since both copies are filled with the
// same teams. Without copy 1 nothing happens, so filling has to come first.
void TMonitorTabellen::UpdateSchriftGr(TArt aArt, int aSchriftgr)
{
    const int schrift = Schriftgr(aSchriftgr);
    TMonitorTabellenPanel* erstes = Panel(aArt, 1);
    if (!erstes)
        return;
    for (int kopie = 1; kopie <= 2; ++kopie) {
        if (TMonitorTabellenPanel* panel = Panel(aArt, kopie))
            panel->SetSchriftgroesse(schrift);
    }
    const QFont schriftart = erstes->Grid()->font();
    // Stored widths hold for one font only and are thrown away when it changes. Between changes a
    // refill looks up the names it has already measured.
    if (schriftart != FMassSchrift) {
        FMasse.clear();
        FMassSchrift = schriftart;
    }
    const QFontMetrics metrik(schriftart);
    // Names change rarely: their widths are measured once per font.
    const mt::TMessung mass = [this, &metrik](const QString& aText) {
        const auto gefunden = FMasse.constFind(aText);
        if (gefunden != FMasse.constEnd())
            return *gefunden;
        const int breite = metrik.horizontalAdvance(aText);
        FMasse.insert(aText, breite);
        return breite;
    };
    const int minBreite = HeadlineMinBreite(*erstes);
    const TMonitorTabellenModell& m = *erstes->Modell();
    std::vector<QStringList> zeilen;
    if (aArt == TArt::Tabelle) {
        const int system = FDisziplin.RundenSystem();
        const bool mitSystem = system == TDisziplin::SystemSchweizer || system == TDisziplin::SystemGruppen
                               || system == TDisziplin::SystemMonsterDYP;
        for (int z = 1; z < m.rowCount(); ++z) {
            const TTeam* team = m.Team(z, 0);
            if (!team)
                continue;
            QStringList texte;
            // The place column is measured from its text, with a blank on both sides, just where
            // categories can make it wider. The columns for games and points pass an empty text;
            // the last two pass what their cells show.
            texte << (SpeziellMitKategorie() ? QStringLiteral(" ") + ZelleTabelle(m, z, 0).Text + QStringLiteral(" ")
                                             : QString())
                  << Name(*team, Namensform(aArt)) + TischReserve << QString() << QString()
                  << ZelleTabelle(m, z, 4).Text << ZelleTabelle(m, z, 5).Text;
            zeilen.push_back(texte);
        }
        const mt::TStandBreiten breiten = mt::Standbreiten(Koepfe(aArt), zeilen, mitSystem, minBreite, 0, mass);
        FBreiteSpaltePlatz = breiten.Spalten[0];
        FBreiteSpalteTeam = breiten.Spalten[1];
        // Only the three known systems have a table with fitted columns. For another one the
        // headline alone sets the minimum width, and the column widths stay untouched.
        if (mitSystem) {
            FBreitenTabelle = breiten.Spalten;
            FMinBreiteTabelle = breiten.MinBreite;
            // The same table with every name in its shortest readable form: the least the
            // screen leaves the standings (their headline fits itself).
            FMinBreiteLesbar[static_cast<std::size_t>(aArt)] = std::min(
                FMinBreiteTabelle, mt::Standbreiten(Koepfe(aArt), Lesbar(aArt, zeilen, 0), mitSystem, 0, 0, mass).MinBreite);
            SetzeSpalten(aArt, breiten.Spalten);
            TabelleResize();
        } else {
            FMinBreiteTabelle = minBreite;
            FMinBreiteLesbar[static_cast<std::size_t>(aArt)] = minBreite;
        }
        return;
    }
    // Has to match the column UpdateMeldungen and FuelleRangliste store the team in; with the
    // wrong one each row would be skipped as empty.
    const int teamSpalte = aArt == TArt::Meldungen ? 1 : 0;
    for (int z = 1; z < m.rowCount(); ++z) {
        const TTeam* team = m.Team(z, teamSpalte);
        if (!team)
            continue;
        // The name as its cell shows it (the sort form).
        const QString platz = aArt == TArt::Meldungen ? QString() : ZellePlatzierungen(m, z, 0).Text;
        zeilen.push_back({platz, Name(*team, Namensform(aArt))});
    }
    const QStringList koepfe{IdsText(QStringLiteral("IDS_314")), IdsText(QStringLiteral("IDS_184"))};
    const mt::TStandBreiten breiten = mt::Zweispaltenbreiten(koepfe, zeilen, minBreite, 0, mass);
    // Has to be stored before the resize methods at the end are called, as they read the width of
    // the place column from here.
    FBreiteSpaltePlatz = breiten.Spalten[0];
    FBreiteSpalteTeam = breiten.Spalten[1];
    FMinBreiteTabelle = breiten.MinBreite;
    FMinBreiteLesbar[static_cast<std::size_t>(aArt)] = std::min(
        FMinBreiteTabelle, mt::Zweispaltenbreiten(koepfe, Lesbar(aArt, zeilen, teamSpalte), 0, 0, mass).MinBreite);
    SetzeSpalten(aArt, breiten.Spalten);
    if (aArt == TArt::Meldungen)
        MeldungenResize(false);
    else
        PlatzierungenResize();
}

// Gives the fixed columns their measured width and the name column the rest. A grid of 800 pixels
// with fixed widths of 50, 60, 60, 70 and 70 leaves 490 for the names. In a grid that is too
// narrow the name column shrinks to 1 pixel instead of going negative.
void TMonitorTabellen::TabelleResize()
{
    const int system = FDisziplin.RundenSystem();
    // For other systems UpdateSchriftGr stores no widths, so the access to six entries further
    // down must not be reached.
    if (system != TDisziplin::SystemSchweizer && system != TDisziplin::SystemGruppen
        && system != TDisziplin::SystemMonsterDYP)
        return;
    for (int kopie = 1; kopie <= 2; ++kopie) {
        TMonitorTabellenPanel* panel = Panel(TArt::Tabelle, kopie);
        if (!panel)
            continue;
        QTableView& grid = *panel->Grid();
        const std::vector<int>& b = FBreitenTabelle;
        grid.setColumnWidth(0, b[0]);
        grid.setColumnWidth(1, std::max(1, grid.width() - b[0] - b[2] - b[3] - b[4] - b[5]));
        for (int s = 2; s < 6; ++s)
            grid.setColumnWidth(s, b[static_cast<std::size_t>(s)]);
    }
}

// Divides the grid evenly among the pairs: 900 pixels, three pairs and place columns of 50 leave
// (900 - 150) / 3 = 250 for each name. aNeuFuellen is true just when the panel's width has
// changed, since that is when another number of pairs may fit.
void TMonitorTabellen::MeldungenResize(bool aNeuFuellen)
{
    for (int kopie = 2; kopie >= 1; --kopie) {
        TMonitorTabellenPanel* panel = Panel(TArt::Meldungen, kopie);
        if (!panel)
            continue;
        QTableView& grid = *panel->Grid();
        const int paare = std::max(1, panel->Modell()->columnCount() / 2);
        const int team = std::max(1, (grid.width() - paare * FBreiteSpaltePlatz) / paare);
        for (int p = 0; p < paare; ++p) {
            grid.setColumnWidth(2 * p, FBreiteSpaltePlatz);
            grid.setColumnWidth(2 * p + 1, team);
        }
    }
    // A new width may hold another number of pairs.
    if (aNeuFuellen) {
        const TDaten* daten = Daten();
        TMonitorTabellenPanel* erstes = Panel(TArt::Meldungen, 1);
        // Refills just when the number of pairs really differs, so dragging or small changes of
        // width do not sort and rebuild the list each time.
        if (daten && daten->NurMeldungenAnzeigen() && erstes
            && mt::Paare(erstes->Grid()->width(), FMaxSpaltenBreite + FBreiteSpaltePlatz) != FSpaltenAnzahl)
            UpdateMeldungen();
    }
}

void TMonitorTabellen::PlatzierungenResize()
{
    for (int kopie = 1; kopie <= 2; ++kopie) {
        TMonitorTabellenPanel* panel = Panel(TArt::Platzierungen, kopie);
        if (!panel)
            continue;
        panel->Grid()->setColumnWidth(0, FBreiteSpaltePlatz);
        panel->Grid()->setColumnWidth(1, std::max(1, panel->Grid()->width() - FBreiteSpaltePlatz));
    }
}

// Sets the texts that depend on the language and then measures again, since headlines and column
// headers in another language need other widths. BaueKOPlan also uses it to give new plans their
// headlines.
void TMonitorTabellen::Translate()
{
    for (TArt art : {TArt::Tabelle, TArt::Platzierungen, TArt::Meldungen}) {
        for (int kopie = 1; kopie <= 2; ++kopie) {
            if (TMonitorTabellenPanel* panel = Panel(art, kopie)) {
                panel->Headline()->setText(Headlinetext(art));
                panel->Modell()->SetKoepfe(Koepfe(art));
            }
        }
        if (Panel(art, 1))
            UpdateSchriftGr(art, -1);
    }
    static const char* const KOTexte[AnzahlKORunden] = {"IDS_338", "IDS_339", "IDS_340"};
    for (int r = 0; r < AnzahlKORunden; ++r) {
        // Before the knock-out plan is built there is no headline, and the loop passes over the
        // round.
        if (QLabel* kopf = KOHeadline(r))
            kopf->setText(FDisziplin.BezeichnungLang() + IdsText(QString::fromLatin1(KOTexte[r])));
        // The title of the third-place match takes the room the new language needs, as the
        // round's plan in the main window does.
        if (TKOPlanGrid* grid = FKOGrids[static_cast<std::size_t>(r)]; grid && grid->Modell().Spalten() > 0)
            KOGridAnpassen(r, grid->property("schriftgroesse").toInt());
    }
}

void TMonitorTabellen::DisziplinEntfernt()
{
    // The owner may destroy this object: the callback runs from a local copy and nothing of
    // this object is touched after it.
    const std::function<void()> beiEntfernt = std::move(FBeiEntfernt);
    if (beiEntfernt)
        beiEntfernt();
}

// ---- Knock-out plans ---------------------------------------------------------------------------

void TMonitorTabellen::BaueKOPlan(QWidget* aPnl, int aPosition)
{
    auto* plan = new QWidget(aPnl);
    plan->setObjectName(QStringLiteral("PnlKOPlanUebersicht"));
    Schwarzfaerben(plan);
    // Start sizes only; the width is left for the screen to set, while KOSchriftgr works out the
    // height from the rounds shown.
    plan->setGeometry(0, aPosition + 1, Startbreite, Starthoehe);
    FKOPlan = plan;
    static const char* const Namen[AnzahlKORunden] = {"PnlProfiKOUebersicht", "PnlAmateurKOUebersicht",
                                                      "PnlRookieKOUebersicht"};
    for (int r = 0; r < AnzahlKORunden; ++r) {
        auto* teil = new QWidget(plan);
        teil->setObjectName(QString::fromLatin1(Namen[r]));
        Schwarzfaerben(teil);
        teil->setGeometry(0, 0, Startbreite, Starthoehe);
        auto* grid = new TKOPlanGrid(TKOPlanGrid::TEinsatz::Monitor, teil);
        grid->setItemDelegate(new TKOPlanMonitorDelegate(grid->Modell(), grid));
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setAttribute(Qt::WA_TransparentForMouseEvents);
        FKOTeile[static_cast<std::size_t>(r)] = teil;
        FKOHeadlines[static_cast<std::size_t>(r)] = NeueHeadline(teil);
        FKOGrids[static_cast<std::size_t>(r)] = grid;
        // A round that draws its plan anew changes the plan's rows and widths.
        QObject::connect(grid, &TKOPlanGrid::PlanErstellt, plan, [this, r] {
            // The plan widget is the context object of this connection, so it ends with the plan.
            // The sizes have to be right before FBeiPlanErstellt runs, as its receiver may read
            // the new height.
            KOGridAnpassen(r, FEinstellungen.SchriftgroesseKOPlaene());
            if (FBeiPlanErstellt)
                FBeiPlanErstellt();
        });
    }
    // Runs after the loop because it needs the headlines of the rounds. The call of KOSchriftgr
    // that follows sizes and stacks them; the height it returns is not needed here.
    Translate();
    std::array<bool, AnzahlKORunden> alle{true, true, true};
    (void)KOSchriftgr(FEinstellungen.SchriftgroesseKOPlaene(), alle);
}

// The plan is built on the first request and later just moved to the asking parent. aPosition
// counts only when building, with negative values raised to 0.
QWidget* TMonitorTabellen::GetKOPlaeneUebersicht(QWidget* aPnl, int aPosition)
{
    if (!FKOPlan)
        BaueKOPlan(aPnl, std::max(aPosition, 0));
    else if (FKOPlan->parentWidget() != aPnl)
        FKOPlan->setParent(aPnl);
    return FKOPlan;
}

TKOPlanGrid* TMonitorTabellen::GetGridKOUebersicht(int aKORunde)
{
    if (aKORunde < 0 || aKORunde >= AnzahlKORunden)
        return nullptr;
    // A grid may be wanted before a screen shows the plan. The plan is then built without a
    // parent, and GetKOPlaeneUebersicht gives it one later; until then the destructor is what
    // frees it.
    if (!FKOPlan)
        BaueKOPlan(nullptr, 0);
    return FKOGrids[static_cast<std::size_t>(aKORunde)];
}

QWidget* TMonitorTabellen::KOTeilpanel(int aKORunde) const
{
    // Null for a round outside the range and for a plan that has not been built.
    return aKORunde >= 0 && aKORunde < AnzahlKORunden ? FKOTeile[static_cast<std::size_t>(aKORunde)] : nullptr;
}

QLabel* TMonitorTabellen::KOHeadline(int aKORunde) const
{
    return aKORunde >= 0 && aKORunde < AnzahlKORunden ? FKOHeadlines[static_cast<std::size_t>(aKORunde)] : nullptr;
}

// Fits the plan of one round to a font size: headline, row height, column widths and at last the
// total height. It reads the width of the round's widget, so that has to be set before. It runs
// again when the plan is drawn anew, as names and row count may have changed.
void TMonitorTabellen::KOGridAnpassen(int aKORunde, int aSchriftgr)
{
    TKOPlanGrid* grid = FKOGrids[static_cast<std::size_t>(aKORunde)];
    QLabel* kopf = FKOHeadlines[static_cast<std::size_t>(aKORunde)];
    QWidget* teil = FKOTeile[static_cast<std::size_t>(aKORunde)];
    if (!grid || !kopf || !teil)
        return;
    // The plan headlines are two sizes larger and take that size's row height.
    kopf->setFont(schriften::Sans(aSchriftgr + 2));
    kopf->setFixedHeight(infozeilen::Zeilenhoehe(aSchriftgr + 2));
    kopf->setGeometry(TMonitorTabellenPanel::RandLinks, TMonitorTabellenPanel::RandOben,
                      std::max(0, teil->width() - TMonitorTabellenPanel::RandLinks), kopf->height());
    const QFont schrift = schriften::Sans(aSchriftgr);
    grid->setFont(schrift);
    grid->horizontalHeader()->setFont(schrift);
    // TKOPlanMonitorDelegate reads this property when painting, so it has to carry the same size
    // as the rows and columns set here. Translate reads it back to fit the plan again at an
    // unchanged size.
    grid->setProperty("schriftgroesse", aSchriftgr);
    const int zeile = 2 * aSchriftgr;
    grid->verticalHeader()->setDefaultSectionSize(zeile);
    grid->horizontalHeader()->setFixedHeight(zeile);
    // The team columns take the widest name of the plan.
    const TKOPlanModell& m = grid->Modell();
    const QFontMetrics metrik(schrift);
    // The width of this text is the least a name column gets, so that a plan with short or no
    // names keeps a usable width.
    int breitester = metrik.horizontalAdvance(IdsText(QStringLiteral("IDS_376")));
    for (int z = 0; z < m.Zeilen(); ++z) {
        // Names and titles stand in columns 1, 4, 7 and so on; the widest one sets the width of
        // all of these columns.
        for (int s = 1; s < m.Spalten(); s += 3)
            breitester = std::max(breitester, metrik.horizontalAdvance(TKOPlanModell::Anzeigetext(*m.Zelle(z, s))));
    }
    // Size 12 gives rows of 24 pixels, so a table column is 48 wide unless BreiteTischspalte asks
    // for more. The third column of each group is not touched and keeps its width.
    for (int s = 0; s < m.Spalten(); ++s) {
        if (s % 3 == 1)
            grid->setColumnWidth(s, breitester + 6);
        else if (s % 3 == 0)
            grid->setColumnWidth(s, std::max(TKOPlanGrid::BreiteTischspalte, zeile * 2));
    }
    // The added row is the horizontal header, which has been given the same height as a row: 8
    // rows at size 12 take 9 * 24 = 216 pixels.
    const int gridHoehe = (m.Zeilen() + 1) * zeile;
    const int oben = TMonitorTabellenPanel::RandOben + kopf->height() + TMonitorTabellenPanel::RandUnten;
    grid->setFixedHeight(gridHoehe);
    grid->setGeometry(0, oben, teil->width(), gridHoehe);
    teil->resize(teil->width(), oben + gridHoehe);
}

// Sizes the rounds for aSchriftgr, stacks the visible ones without gaps and returns their total
// height, or 0 if no plan has been built. Hidden rounds are fitted too, so they are ready when
// they are switched on, but take no room in the stack.
int TMonitorTabellen::KOSchriftgr(int aSchriftgr, const std::array<bool, AnzahlKORunden>& aSichtbar)
{
    if (!FKOPlan)
        return 0;
    const int breite = FKOPlan->width();
    int hoehe = 0;
    for (int r = 0; r < AnzahlKORunden; ++r) {
        QWidget* teil = FKOTeile[static_cast<std::size_t>(r)];
        if (!teil)
            continue;
        // The width has to be set first, because KOGridAnpassen lays out headline and grid from
        // it. The height it works out is then used to place the next round.
        teil->resize(breite, teil->height());
        KOGridAnpassen(r, aSchriftgr);
        teil->setVisible(aSichtbar[static_cast<std::size_t>(r)]);
        if (aSichtbar[static_cast<std::size_t>(r)]) {
            teil->move(0, hoehe);
            hoehe += teil->height();
        }
    }
    FKOPlan->resize(breite, hoehe);
    return hoehe;
}

#include "moc_tmonitortabellen.cpp"
