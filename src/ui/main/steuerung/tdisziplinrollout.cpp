/*
 * Builds a discipline's control panel from the template table and keeps it in step with the
 * discipline. Init creates the controls; each phase setter then has Lage collect the conditions,
 * Phasenbild turn them into a picture, WendeBildAn apply it and SetzeHoehe size the panel, before
 * the setter fills in its counters. FPhase remembers the current phase so that Translate can run
 * the same setter again and UpdateTischeanzahl knows which labels to count for. Controls are found
 * by name in FElemente, so nothing that touches them may run before Init. Clicks that change the
 * tournament go out through the callbacks in FBefehle, after a check that this program owns the
 * data.
 */
#include "ui/main/steuerung/tdisziplinrollout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>

#include <algorithm>
#include <exception>
#include <map>

#include "engines/spieleinstellungen.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

namespace {

const QString kModulTdisziplinrollout = QStringLiteral("TDisziplinRollOut");
const QString kKontext = QStringLiteral("DisziplinRollOut");

// A caption by its catalogue key: the translation module's "IDS_" texts, else the panel's own.
QString Katalogtext(const char* aID)
{
    const QString id = QString::fromLatin1(aID);
    if (id.startsWith(QLatin1String("IDS_")))
        return IdsText(id);
    return TTextKatalog::Text(kKontext, id, AktiveSprache());
}

// The width a check box was designed with, before its text widened it.
constexpr const char* kEntwurfsbreite = "Entwurfsbreite";
// The panels' designed width, which a widened check box does not cross.
constexpr int kPanelBreite = 281;
// The geometry a control had before its caption made it wider or moved it.
constexpr const char* kVorEinpassen = "VorEinpassen";

// Writes a caption to whichever kind of text control this is. A null pointer or a widget of
// another kind fails all three casts and is left alone, so callers may pass the result of a lookup
// by name unchecked.
void SetzeText(QWidget* aElement, const QString& aText)
{
    if (auto* label = qobject_cast<QLabel*>(aElement))
        label->setText(aText);
    else if (auto* knopf = qobject_cast<QAbstractButton*>(aElement)) {
        knopf->setText(aText);
        // A check box's place was drawn for a shorter text and font ("vorzeitiges Losen (falls
        // möglich)" was cut): it takes the width its text needs, as far as the panel reaches.
        if (qobject_cast<QCheckBox*>(knopf)) {
            // Measured from the designed width each time, so that a language with a shorter
            // text gives the box back its designed place.
            QVariant entwurf = knopf->property(kEntwurfsbreite);
            // The designed width is stored on the first caption only. PanelCreate sets the
            // geometry before the text, so what is stored is the width from the template and not
            // one already widened.
            if (!entwurf.isValid()) {
                entwurf = knopf->width();
                knopf->setProperty(kEntwurfsbreite, entwurf);
            }
            const int designt = entwurf.toInt();
            // A box at x 16 designed 100 wide may grow to 281 - 16 = 265: a text needing 180 gives
            // 180, one needing 300 is held at 265, one needing 80 stays at 100. The max keeps a
            // box whose design already crosses the edge from shrinking.
            const int bisRand = std::max(designt, kPanelBreite - knopf->x());
            knopf->resize(std::min(std::max(designt, knopf->sizeHint().width()), bisRand), knopf->height());
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(aElement))
        edit->setText(aText);
}

// The first index is the knock-out level, 0 to 2, the second picks the matches label (0) or the
// tables label (1). UpdateTischeanzahl and SetKOZaehler index it directly, so the row order must
// match the level numbers.
const char* const kKOZaehler[3][2] = {{"LblSpieleAnzahlProfiKO", "LblTischeAnzahlProfiKO"},
                                      {"LblSpieleAnzahlAmateurKO", "LblTischeAnzahlAmateurKO"},
                                      {"LblSpieleAnzahlRookieKO", "LblTischeAnzahlRookieKO"}};

// A hint such as "(max. 8 Runden)": aZahl between the translation module's IDS_95 and aNachID.
QString MaxHinweis(int aZahl, const char* aNachID)
{
    return IdsText(QStringLiteral("IDS_95")) + QString::number(aZahl) + IdsText(QString::fromLatin1(aNachID));
}

// Two counts side by side, for example "3 / 5". Callers use it for current and open matches and
// for free and occupied tables, always in that order.
QString Paar(qsizetype aLinks, qsizetype aRechts)
{
    return QString::number(aLinks) + QStringLiteral(" / ") + QString::number(aRechts);
}

// Null when there is no data or no tournament yet; callers have to check.
const TTurnier* AktuellesTurnier()
{
    const TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// The panel's font: 10 pixels; DejaVu runs wider than an 11-pixel UI font, and one pixel less keeps
// the captions inside the panel's fixed control widths.
QFont PanelSchrift(bool aFett)
{
    // The pixel size set next replaces the size passed here, so the text keeps the same height
    // whatever the screen's resolution; only the family and the weight come from this call.
    QFont schrift = schriften::Sans(8, aFett);
    schrift.setPixelSize(10);
    return schrift;
}

void TabellenUebersichtenAktualisieren()
{
    for (IUebersichtPort* bildschirm : Uebersichten()) {
        if (bildschirm)
            bildschirm->UpdateTabellenUebersicht();
    }
}

} // namespace

// Only the first screen in the list counts. The cast goes from the port interface across to the
// window, so an entry that is null or no widget counts as not visible.
bool ErsterInfobildschirmSichtbar()
{
    const auto& bildschirme = Uebersichten();
    if (bildschirme.empty())
        return false;
    // The screens are windows of the display folder; their visibility is the window's.
    const auto* fenster = dynamic_cast<const QWidget*>(bildschirme.front());
    return fenster && fenster->isVisible();
}

// False also while no data is loaded, so a panel without data behaves like a client's: it shows,
// but changes nothing.
bool IstDatenbesitzer()
{
    const TDaten* daten = Daten();
    return daten && daten->MultiuserServer();
}

// ---- TDisziplinRollOut --------------------------------------------------------------------

TDisziplinRollOut::TDisziplinRollOut(QWidget* aParent)
    : TRollOut(aParent)
    , FUhr([] { return QDateTime::currentDateTime(); })
{
    // The controls do not exist yet at this point; FElemente is filled by PanelCreate, which Init
    // calls.
    setObjectName(QStringLiteral("RollOutPanel"));
}

TDisziplinRollOut::~TDisziplinRollOut()
{
    if (TNxLogger* log = getDefaultLogger(); log && log->isTrace())
        log->trace(kModulTdisziplinrollout, QStringLiteral("Funktion Destroy wird gestartet."));
}

// Must run once per panel, before any phase setter, because PanelCreate adds a layout and a full
// set of controls on each call. The discipline is stored first since the title is made from its
// name. Only the title is set from the before-start picture here; the controls keep their template
// state until a phase setter runs.
void TDisziplinRollOut::Init(TDisziplin* aDisziplin, TFensterDienste aDienste)
{
    FDisziplin = aDisziplin;
    FDienste = std::move(aDienste);
    PanelCreate();
    SetTitel(TitelText(Phasenbild(Lage(TPhase::VorStart))));
}

// Creates the controls in table order, applies place, font, caption and state to each, and
// connects the handlers last, so that filling in the first values triggers none of them.
void TDisziplinRollOut::PanelCreate()
{
    SetAusgeklappteHoehe(150);
    resize(283, 150);
    Inhalt()->setFont(PanelSchrift(false));
    auto* raster = new QGridLayout(Inhalt());
    raster->setContentsMargins(0, 0, 0, 0);
    QHash<TPanelOrt, QWidget*> panels;
    for (const TSteuerelementVorlage& v : SteuerelementVorlagen()) {
        const QString name = QString::fromLatin1(v.Name);
        QWidget* element = nullptr;
        // A control is placed on its panel only if that panel came earlier in the table;
        // otherwise, and for controls of the roll-out itself, the content area becomes the parent.
        // The order of the table therefore matters.
        QWidget* eltern = panels.value(v.Panel, Inhalt());
        switch (v.Art) {
        case TSteuerArt::Panel:
            element = new QWidget(Inhalt());
            // All panels share the one grid cell and lie on top of each other; which one is seen
            // depends on which are hidden.
            raster->addWidget(element, 0, 0);
            // Any panel name other than the two tested is registered as the finished panel, so a
            // further panel in the table needs its own case here.
            panels.insert(name == QLatin1String("PnlVorStart")   ? TPanelOrt::VorStart
                          : name == QLatin1String("PnlVorrunde") ? TPanelOrt::Vorrunde
                                                                 : TPanelOrt::Beendet,
                          element);
            break;
        case TSteuerArt::Label: {
            auto* label = new QLabel(eltern);
            if (v.Rechts)
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            element = label;
            break;
        }
        case TSteuerArt::Button: {
            auto* knopf = new QPushButton(eltern);
            // Otherwise Enter in an edit could press this button when the panel sits inside a
            // dialog.
            knopf->setAutoDefault(false);
            element = knopf;
            break;
        }
        case TSteuerArt::CheckBox: {
            auto* box = new QCheckBox(eltern);
            // Every box starts ticked except the Monster-DYP one. The phase setters later replace
            // this with the discipline's own setting.
            box->setChecked(name != QLatin1String("CBxMonsterDYP"));
            element = box;
            break;
        }
        case TSteuerArt::Edit: {
            auto* edit = new QLineEdit(eltern);
            if (v.Rechts)
                edit->setAlignment(Qt::AlignRight);
            element = edit;
            break;
        }
        case TSteuerArt::UpDown: {
            auto* upDown = new TUpDown(eltern);
            // A provisional range; SetLaeuft narrows it to what the number of teams allows.
            upDown->SetBereich(1, 100);
            upDown->SetPosition(1);
            element = upDown;
            break;
        }
        case TSteuerArt::Zeit: {
            auto* zeit = new QTimeEdit(QTime(18, 0), eltern);
            zeit->setDisplayFormat(QStringLiteral("HH:mm"));
            element = zeit;
            break;
        }
        }
        element->setObjectName(name);
        // The panels themselves get their geometry from the grid layout, so the template's
        // rectangle is used only for the other controls.
        if (v.Art != TSteuerArt::Panel)
            element->setGeometry(v.Lage);
        // Has to come before the caption: SetzeText measures a check box with its current font,
        // and a later font change would leave the box with the wrong width.
        element->setFont(PanelSchrift(v.Fett));
        if (v.TextID)
            SetzeText(element, Katalogtext(v.TextID));
        else if (v.Text)
            SetzeText(element, QString::fromUtf8(v.Text));
        element->setHidden(!v.Sichtbar);
        element->setEnabled(v.Aktiv);
        FElemente.insert(name, element);
    }
    Element<QLabel>("LblTeamWarnung")->setStyleSheet(QStringLiteral("color: red"));
    auto* upDown = Element<TUpDown>("UpDownRunden");
    upDown->SetEdit(Element<QLineEdit>("EdtMaxRunden"));

    // The handlers.
    connect(Element<QPushButton>("BtnStarten"), &QPushButton::clicked, this, &TDisziplinRollOut::StartenClick);
    // Takes a pointer to the member and not the function itself, so FBefehle is read at the moment
    // of the click and commands assigned after Init still take effect. The click passes through
    // Befehl, which drops it on a client or when no function is set.
    const auto befehl = [this](const char* aKnopf, std::function<void(TDisziplinRollOut&)> TBefehle::*aBefehl) {
        connect(Element<QPushButton>(aKnopf), &QPushButton::clicked, this, [this, aBefehl] { Befehl(FBefehle.*aBefehl); });
    };
    befehl("BtnTeams", &TBefehle::Teams);
    befehl("BtnTische", &TBefehle::Tische);
    befehl("BtnTische2", &TBefehle::Tische);
    befehl("BtnVorrundenBeenden", &TBefehle::VorrundenBeenden);
    befehl("BtnNeueRunde", &TBefehle::NeueRunde);
    befehl("BtnBeenden", &TBefehle::Beenden);
    // Connected without Befehl, so the table can be opened on a client too; only a missing
    // callback stops it. The knock-out plans below work the same way.
    connect(Element<QPushButton>("BtnTabelle"), &QPushButton::clicked, this, [this] {
        if (FBefehle.Tabelle)
            FBefehle.Tabelle(*this);
    });
    const char* const tische[3] = {"BtnTischeProfiKO", "BtnTischeAmateurKO", "BtnTischeRookieKO"};
    const char* const plaene[3] = {"BtnPlanProfiKO", "BtnPlanAmateurKO", "BtnPlanRookieKO"};
    // The level is captured by value, so each button keeps its own number 0, 1 or 2 after the loop
    // has moved on.
    for (int level = 0; level < 3; ++level) {
        connect(Element<QPushButton>(tische[level]), &QPushButton::clicked, this, [this, level] { KOTische(level); });
        connect(Element<QPushButton>(plaene[level]), &QPushButton::clicked, this, [this, level] {
            if (FBefehle.PlanKO)
                FBefehle.PlanKO(*this, level);
        });
    }
    connect(Element<QPushButton>("BtnSpieler"), &QPushButton::clicked, this, &TDisziplinRollOut::BtnSpielerClick);
    // The signal clicked comes only from the user, not from setChecked. Code that sets a box and
    // needs the handler's effect has to call the handler itself, as SetVorStart does.
    connect(Element<QCheckBox>("CBxMonsterDYP"), &QCheckBox::clicked, this, &TDisziplinRollOut::CBxMonsterDYPClick);
    connect(Element<QCheckBox>("CBxMeldungenInfo"), &QCheckBox::clicked, this, &TDisziplinRollOut::MeldungenInfoClick);
    connect(Element<QCheckBox>("CBxPlatzierungenInfo"), &QCheckBox::clicked, this,
            &TDisziplinRollOut::PlatzierungenInfoClick);
    connect(Element<QCheckBox>("CBxVorzeitigesLosen"), &QCheckBox::clicked, this, [this](bool aAn) {
        if (IstDatenbesitzer() && FDisziplin) {
            // The settings are copied before the change so that the saving function receives the
            // earlier state along with the changed discipline. The entry reads "Vorzeitiges Losen
            // an" or "Vorzeitiges Losen aus".
            const TSpielEinstellungen vorher = SpielEinstellungen(*FDisziplin);
            FDisziplin->SetVorzeitigesLosen(aAn);
            (void)SpielEinstellungenSichern(*FDisziplin, vorher, QStringLiteral("Vorzeitiges Losen ")
                                                                    + (aAn ? QStringLiteral("an") : QStringLiteral("aus")));
        }
    });
    // Unlike clicked, textChanged also fires when code sets the text. Every place that writes this
    // edit while the handler is connected therefore blocks its signals, or the handler would run
    // again.
    connect(Element<QLineEdit>("EdtMaxRunden"), &QLineEdit::textChanged, this, &TDisziplinRollOut::EdtMaxRundenChange);
    connect(upDown, &TUpDown::Geklickt, this, &TDisziplinRollOut::UpDownRundenOnClick);
    // Typing changes the maximum with every keystroke, but it is saved only after a click on the
    // up-down or when editing ends. Slots run in the order they were connected, so the estimate is
    // updated before the save.
    connect(upDown, &TUpDown::Geklickt, this, &TDisziplinRollOut::MaxRundenSichern);
    connect(Element<QLineEdit>("EdtMaxRunden"), &QLineEdit::editingFinished, this, &TDisziplinRollOut::MaxRundenSichern);
    // A label has no signal for a mouse press, so the press is caught in eventFilter.
    Element("LblAktuelleRundennummer")->installEventFilter(this);
    connect(this, &TRollOut::Ausgeklappt, this, &TDisziplinRollOut::Neustapeln);
    connect(this, &TRollOut::Eingeklappt, this, &TDisziplinRollOut::Neustapeln);
}

void TDisziplinRollOut::Neustapeln() const
{
    if (FDienste.Neustapeln)
        FDienste.Neustapeln();
}

// ---- Phases -------------------------------------------------------------------------------

TPhasenLage TDisziplinRollOut::Lage(TPhase aPhase) const
{
    // Without a discipline the flags that depend on it keep their default of false, so a picture
    // can still be asked for.
    TPhasenLage lage;
    lage.Phase = aPhase;
    lage.Client = !IstDatenbesitzer();
    lage.InfoSichtbar = ErsterInfobildschirmSichtbar();
    lage.NeueRundeSichtbar = FNeueRundeSichtbar;
    if (FDisziplin) {
        const TTurnier* turnier = AktuellesTurnier();
        lage.DYP = FDisziplin->ID() == TDisziplin::SlotDY;
        lage.MultiTable = turnier && turnier->MultiTableTurnier();
        lage.Kategorie5 = FDisziplin->Kategorie() == 5;
        lage.AmateurKO = FDisziplin->AmateurKO() != nullptr;
        lage.RookieKO = FDisziplin->RookieKO() != nullptr;
    }
    return lage;
}

// Joins the discipline's name and the phase text. A picture without a text key gives the name
// alone; a fixed title, or a panel without a discipline, gives the text alone.
QString TDisziplinRollOut::TitelText(const TPhasenBild& aBild) const
{
    const QString zusatz = aBild.TitelID ? Katalogtext(aBild.TitelID) : QString();
    if (aBild.TitelArt == TTitelArt::Fest || !FDisziplin)
        return zusatz;
    const TTurnier* turnier = AktuellesTurnier();
    // The long name needs all three conditions: the picture asks for the name, the tournament is a
    // multitable one and the discipline is of category 5. Kurzname gives the short name even
    // there.
    const bool lang = aBild.TitelArt == TTitelArt::Name && turnier && turnier->MultiTableTurnier()
                      && FDisziplin->Kategorie() == 5;
    const QString name = lang ? FDisziplin->BezeichnungLang() : FDisziplin->Bezeichnung();
    // The phase in brackets stands apart from the name, also where the catalogue's text starts
    // with the bracket itself (the French "(Qualifications en cours)").
    if (zusatz.startsWith(QLatin1Char('(')) && !name.isEmpty() && !name.endsWith(QLatin1Char(' ')))
        return name + QLatin1Char(' ') + zusatz;
    return name + zusatz;
}

// Turns a picture's condition into an enabled state. aJetzt is the control's present state and is
// returned when the picture leaves it unchanged.
bool TDisziplinRollOut::Aktiv(TAktiv aAktiv, bool aJetzt) const
{
    // Zero without a discipline, which makes the first test of Startbar fail before FDisziplin is
    // dereferenced there.
    const int teams = FDisziplin ? static_cast<int>(FDisziplin->Teams().size()) : 0;
    switch (aAktiv) {
    case TAktiv::Unveraendert:
        return aJetzt;
    case TAktiv::Ja:
        return true;
    case TAktiv::Nein:
        return false;
    case TAktiv::Startbar:
        return teams >= 2 && FDisziplin->GetTischCount(0) > 0;
    case TAktiv::Losbar:
        // 6 players can be drawn into pairs, 7 cannot, and 0 is refused by the first test although
        // it is even.
        return teams >= 2 && teams % 2 == 0;
    case TAktiv::EndrundeStartbar:
        return teams >= 2;
    case TAktiv::FlagNeueRunde:
        // The discipline holds this state and the button only copies it, so applying a phase
        // again, for instance after a language switch, does not change what the engine decided.
        return FDisziplin && FDisziplin->BtnNeueRundeEnabled();
    case TAktiv::FlagVorrundenBeenden:
        return FDisziplin && FDisziplin->BtnVorrundenBeendenEnabled();
    case TAktiv::FlagBeenden:
        return FDisziplin && FDisziplin->BtnBeendenEnabled();
    }
    return aJetzt;
}

// A picture lists only what differs: an entry without a value for visibility, place, width or
// caption leaves that property as the previous phase set it. The result can therefore depend on
// the phase shown before.
void TDisziplinRollOut::WendeBildAn(const TPhasenBild& aBild)
{
    // Has to come first. Undoing the last fitting after the entries were applied would overwrite
    // the places this phase has just assigned.
    KnoepfeZuruecksetzen();
    for (const TElementZustand& z : aBild.Elemente) {
        // A name that has no control is skipped, so a picture may mention controls the panel was
        // not built with.
        QWidget* element = FElemente.value(QString::fromLatin1(z.Name));
        if (!element)
            continue;
        if (z.Sichtbar)
            element->setHidden(!*z.Sichtbar);
        if (z.Pos)
            element->move(*z.Pos);
        if (z.Breite)
            element->resize(*z.Breite, element->height());
        if (z.TextID)
            SetzeText(element, Katalogtext(z.TextID));
        if (z.Aktiv != TAktiv::Unveraendert && FDisziplin)
            element->setEnabled(Aktiv(z.Aktiv, element->isEnabled()));
    }
    SetzeNurLesen(Element<QLineEdit>("EdtRundenanzahl"), aBild.EditsNurLesen);
    SetzeNurLesen(Element<QLineEdit>("EdtMaxRunden"), aBild.EditsNurLesen);
    // Keeps the command of an earlier phase when the picture names none; StartenClick reads it.
    if (aBild.Start != TStartBefehl::Unveraendert)
        FStart = aBild.Start;
    SetTitel(TitelText(aBild));
    // Comes last because the fitting depends on the final visibility, place and caption of every
    // button.
    KnoepfeEinpassen();
}

void TDisziplinRollOut::KnoepfeZuruecksetzen()
{
    // The phase places its controls as designed; what the last fitting moved goes back first.
    for (QWidget* element : std::as_const(FElemente)) {
        // An invalid value means the control was not moved by the fitting. Panels that were made
        // higher carry the property as well and return to their old size here.
        const QVariant vorher = element->property(kVorEinpassen);
        if (vorher.isValid()) {
            element->setGeometry(vorher.toRect());
            // Setting an invalid value removes the property, so the next fitting remembers the
            // geometry of the new phase and not this old one.
            element->setProperty(kVorEinpassen, QVariant());
        }
    }
    // Zero stands for no extra button row; SetzeHoehe then adds nothing.
    FKnopfUnten = 0;
}

void TDisziplinRollOut::KnoepfeEinpassen()
{
    // Every shown button takes the width its caption needs ("Gruppenspiele beenden", "Matchs de
    // poules terminés"); the buttons of a row keep their order and a gap, and one that no longer
    // fits beside the others before the panel's edge goes to a row of its own below the panel's
    // controls, which makes the panel that much higher.
    constexpr int Luecke = 6;
    // Together with the panel width these give a usable strip from x 16 to 281 - 8 = 273, so a row
    // of its own can hold a button up to 257 wide.
    constexpr int RandRechts = 8;
    constexpr int Links = 16;
    // Remembers only the first geometry. A control changed twice in one fitting would otherwise
    // store an intermediate place as its designed one.
    const auto merken = [](QWidget* aElement) {
        if (!aElement->property(kVorEinpassen).isValid())
            aElement->setProperty(kVorEinpassen, aElement->geometry());
    };
    // Grouped by parent because positions are relative to it; buttons on different panels do not
    // push each other.
    std::map<QWidget*, std::vector<QPushButton*>> flaechen;
    for (QWidget* element : std::as_const(FElemente)) {
        // isHidden looks at the widget's own flag and not at whether its window is on the screen,
        // so the fitting also works before the window is first shown. The parent is tested
        // separately, which leaves out the buttons of hidden panels.
        auto* knopf = qobject_cast<QPushButton*>(element);
        if (knopf && !knopf->isHidden() && knopf->parentWidget() && !knopf->parentWidget()->isHidden()
            && !knopf->text().isEmpty())
            flaechen[knopf->parentWidget()].push_back(knopf);
    }
    for (auto& [flaeche, knoepfe] : flaechen) {
        // Row by row from the top and from left to right within a row; the loop below relies on
        // this order, both to notice a new row and to push buttons only to the right.
        std::sort(knoepfe.begin(), knoepfe.end(), [](const QPushButton* a, const QPushButton* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        const int rechts = kPanelBreite - RandRechts;
        // The caption's width plus margin and frame on both sides, but not less than the present
        // width. With a margin of 6 and a frame of 2 a text of 120 needs 136, so a button 75 wide
        // grows to 136 and one 150 wide stays.
        const auto noetig = [](const QPushButton* aKnopf) {
            const int rand = 2 * (aKnopf->style()->pixelMetric(QStyle::PM_ButtonMargin)
                                  + aKnopf->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
            return std::max(aKnopf->width(), aKnopf->fontMetrics().horizontalAdvance(aKnopf->text()) + rand);
        };
        std::vector<QPushButton*> uebrig;
        int zeile = -1;
        int rechterRand = 0;
        for (QPushButton* knopf : knoepfe) {
            // Buttons belong to the same row only if their top edges are equal. A right edge of 0
            // means that there is no neighbour on the left yet, so the first button keeps its
            // designed x.
            if (knopf->y() != zeile) {
                zeile = knopf->y();
                rechterRand = 0;
            }
            const int breite = noetig(knopf);
            // If the left neighbour now ends at 146, a button designed at 110 moves to 152; one
            // designed at 160 stays where it is.
            const int x = rechterRand > 0 ? std::max(knopf->x(), rechterRand + Luecke) : knopf->x();
            // That button at 152 with a width of 130 would end at 282, beyond 273, and is set
            // aside for a row below. One wider than 257 stays in place, because a new row could
            // not hold it either.
            if (x + breite > rechts && breite <= rechts - Links) {
                uebrig.push_back(knopf);
                // The right edge is not advanced, so the next button of this row may still use the
                // space.
                continue;
            }
            // Only a button that really changes is remembered and moved; the rest need no
            // resetting in the next phase.
            if (knopf->geometry() != QRect(x, knopf->y(), breite, knopf->height())) {
                merken(knopf);
                knopf->setGeometry(x, knopf->y(), breite, knopf->height());
            }
            rechterRand = x + breite;
        }
        if (uebrig.empty())
            continue;
        // Finds the lower edge of everything that stays in place. The set-aside buttons are left
        // out, since their old positions are about to be given up. QRect's bottom is y + height -
        // 1, hence the added 1: y 120 and height 25 give 145.
        int unten = 0;
        for (const QWidget* kind : flaeche->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!kind->isHidden() && std::find(uebrig.begin(), uebrig.end(), kind) == uebrig.end())
                unten = std::max(unten, kind->geometry().bottom() + 1);
        }
        int x = Links;
        int y = unten + Luecke;
        for (QPushButton* knopf : uebrig) {
            const int breite = noetig(knopf);
            // The test for x > Links keeps the first button of a row from being wrapped again,
            // which would leave an empty row.
            if (x > Links && x + breite > rechts) {
                x = Links;
                y += knopf->height() + Luecke;
            }
            merken(knopf);
            knopf->setGeometry(x, y, breite, knopf->height());
            x += breite + Luecke;
            unten = std::max(unten, knopf->geometry().bottom() + 1);
        }
        // The largest value over all panels is kept, with a gap below the last row. SetzeHoehe
        // turns it into extra height, so it must run after the fitting.
        FKnopfUnten = std::max(FKnopfUnten, unten + Luecke);
        // The face shows the new row at once; its height follows the panel's once laid out.
        if (flaeche->height() < unten + Luecke) {
            // Remembered like a button, so that KnoepfeZuruecksetzen can take the added height
            // back when the phase changes.
            merken(flaeche);
            flaeche->resize(flaeche->width(), unten + Luecke);
        }
    }
}

void TDisziplinRollOut::SetzeNurLesen(QLineEdit* aEdit, bool aNurLesen)
{
    // A client reads the value as plain text on the panel's face.
    aEdit->setReadOnly(aNurLesen);
    aEdit->setFrame(!aNurLesen);
    aEdit->setAutoFillBackground(aNurLesen);
    // The empty style sheet removes the plain look again when the edit becomes writable.
    aEdit->setStyleSheet(aNurLesen ? QStringLiteral("QLineEdit { background: palette(button); border: none; }")
                                   : QString());
}

void TDisziplinRollOut::SetzeHoehe(int aHoehe)
{
    // The face fills the panel below its title, whether or not it has been laid out yet (a
    // restored tournament sets its phases before the window shows): the extra rows are
    // measured against that, not against the face's momentary size.
    const int flaeche = aHoehe - TitelHoehe - 2 * Rand;
    // With 120 pixels of face and buttons reaching down to 145 the panel becomes 25 higher.
    // Without an extra row FKnopfUnten is 0, the difference is negative and the height stays as
    // asked.
    SetAusgeklappteHoehe(aHoehe + std::max(0, FKnopfUnten - flaeche));
    Neustapeln();
}

// The common path of the phase setters. The phase is stored first, since the counters filled in
// afterwards depend on it; the height is set after the picture because the fitting decides whether
// extra rows are needed.
void TDisziplinRollOut::SetzePhase(TPhase aPhase)
{
    FPhase = aPhase;
    const TPhasenBild bild = Phasenbild(Lage(aPhase));
    WendeBildAn(bild);
    SetzeHoehe(bild.Hoehe);
}

// Applies the before-start picture and fills its counters; the rest concerns only the
// draw-your-partner discipline, which also has the Monster-DYP choice to show.
void TDisziplinRollOut::SetVorStart()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("SetVorStart"));
    if (!FDisziplin)
        return;
    SetzePhase(TPhase::VorStart);
    ZeigeHaken("CBxMeldungenInfo", FDisziplin->ZeigeMeldungenInfo());
    VorStartZaehler();
    if (FDisziplin->ID() != TDisziplin::SlotDY)
        return;
    for (IMonitorTabellenPort* tabellen : FDisziplin->Monitore()) {
        if (tabellen)
            tabellen->SetLblMeldungenHeadline(IdsText(QStringLiteral("IDS_110")));
    }
    {
        const QSignalBlocker still(Element("CBxMonsterDYP"));
        Element<QCheckBox>("CBxMonsterDYP")->setChecked(FDisziplin->MonsterDYP());
    }
    // Called by hand because setChecked does not emit clicked. It works only in the before-start
    // phase, which SetzePhase has stored above, and picks the start button's caption and command.
    CBxMonsterDYPClick();
}

// Adapts the height and the registrations box to the first information screen without applying the
// phase again, so captions, enabled states and counters stay as they are. Once the discipline has
// started it does nothing.
void TDisziplinRollOut::UpdateVorStart()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("UpdateVorStart"));
    if (!FDisziplin || FDisziplin->Gestartet())
        return;
    const bool info = ErsterInfobildschirmSichtbar();
    // The owner's draw-your-partner panel with a visible information screen gets 150 + 22 + 23 =
    // 195; a client's panel of another discipline without the screen gets 150 - 40 = 110.
    int hoehe = 150;
    if (FDisziplin->ID() == TDisziplin::SlotDY)
        hoehe += 22;
    if (!IstDatenbesitzer())
        hoehe -= 40;
    if (info)
        hoehe += 23;
    Element("CBxMeldungenInfo")->setHidden(!info);
    SetzeHoehe(hoehe);
}

void TDisziplinRollOut::SetDYPGelost()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("SetDYPGelost"));
    if (!FDisziplin)
        return;
    // The drawn state keeps the height that the before-start phase gave the panel; the height in
    // its own picture is not used. SetVorStart therefore has to run earlier.
    const int hoehe = AusgeklappteHoehe();
    FPhase = TPhase::DYPGelost;
    WendeBildAn(Phasenbild(Lage(TPhase::DYPGelost)));
    // After the draw the list holds teams and no longer single players, so the count is written
    // anew.
    Element<QLabel>("LblTeamanzahl")->setText(QString::number(FDisziplin->Teams().size()));
    SetzeHoehe(hoehe);
}

// Fills the counters shared by the running preliminaries. FDisziplin must be set and the phase
// already stored, because the table count is chosen by FPhase. Before a first round exists the
// labels show "1" and "0 / 0".
void TDisziplinRollOut::LaufendeZaehler()
{
    const TVorrunde* runde = FDisziplin->AktRunde();
    Element<QLabel>("LblAktuelleRundennummer")->setText(runde ? QString::number(runde->Rundennummer())
                                                              : QStringLiteral("1"));
    Element<QLabel>("LblAnzahlSpiele")->setText(runde ? Paar(runde->SpieleAktuell().size(), runde->SpieleOffen().size())
                                                      : QStringLiteral("0 / 0"));
    // The matches of the first round may already stand on every table (a start, a restore, a
    // language switch while the round runs): the tables are counted as they are now.
    UpdateTischeanzahl();
}

// Counts free and occupied tables for the phase being shown. Phases without running matches leave
// the labels untouched.
void TDisziplinRollOut::UpdateTischeanzahl()
{
    const TDaten* daten = Daten();
    if (!FDisziplin || !daten)
        return;
    const auto& tische = daten->TischListe();
    const int id = FDisziplin->ID();
    switch (FPhase) {
    case TPhase::Laeuft:
    case TPhase::GruppenLaeuft:
    case TPhase::MonsterDYPLaeuft: {
        const TTischBelegung belegung = TischBelegung(tische, id, TTisch::RundenartVorrunde);
        Element<QLabel>("LblTischeanzahl2")->setText(Paar(belegung.Frei, belegung.Belegt));
        return;
    }
    case TPhase::KORundeLaeuft: {
        // Each knock-out level its own tables; the total counts a table that serves several
        // levels once.
        std::vector<int> arten;
        // Levels that do not exist are skipped. A table's round kind is the level plus one, so
        // level 1 is looked up as round kind 2.
        for (int level = TKORunde::Profi; level <= TKORunde::Rookie; ++level) {
            if (!FDisziplin->KORunde(level))
                continue;
            const TTischBelegung belegung = TischBelegung(tische, id, level + 1);
            Element<QLabel>(kKOZaehler[level][1])->setText(Paar(belegung.Frei, belegung.Belegt));
            arten.push_back(level + 1);
        }
        // With no level present the total label keeps its text instead of being set to "0 / 0".
        if (!arten.empty()) {
            const TTischBelegung summe = TischBelegung(tische, id, arten);
            Element<QLabel>("LblTischeanzahl2")->setText(Paar(summe.Frei, summe.Belegt));
        }
        return;
    }
    default:
        return;
    }
}

void TDisziplinRollOut::SetLaeuft()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("SetLaeuft"));
    if (!FDisziplin)
        return;
    SetzePhase(TPhase::Laeuft);
    ZeigeHaken("CBxVorzeitigesLosen", FDisziplin->VorzeitigesLosen());
    LaufendeZaehler();
    // 8 teams give 7 rounds, 9 teams give 9.
    const int obergrenze = MaxRundenObergrenze(static_cast<int>(FDisziplin->Teams().size()));
    auto* upDown = Element<TUpDown>("UpDownRunden");
    // The range goes first, so that the position set next is taken against the new limits and not
    // those of an earlier number of teams.
    upDown->SetBereich(1, obergrenze);
    upDown->SetPosition(FDisziplin->MaxRunden());
    Element<QLabel>("LblMaxRunden2")->setText(MaxHinweis(obergrenze, "IDS_100"));
    // The edit's change handler runs as when typed.
    auto* edit = Element<QLineEdit>("EdtMaxRunden");
    {
        // With the signal blocked the handler runs exactly once, through the call below. That call
        // is needed anyway, since textChanged is not emitted when the text is already the same.
        const QSignalBlocker still(edit);
        edit->setText(QString::number(FDisziplin->MaxRunden()));
    }
    EdtMaxRundenChange();
    // Read after the handler, which may have limited the value. MaxRundenSichern compares against
    // this, so merely showing the phase does not count as a change to save.
    FGesicherteMaxRunden = FDisziplin->MaxRunden();
}

void TDisziplinRollOut::SetGruppenLaeuft()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("SetGruppenLaeuft"));
    if (!FDisziplin)
        return;
    SetzePhase(TPhase::GruppenLaeuft);
    LaufendeZaehler();
}

void TDisziplinRollOut::SetMonsterDYPLaeuft()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("SetMonsterDYPLaeuft"));
    if (!FDisziplin)
        return;
    // The first round is drawn with the new-round button; once rounds exist, the engine keeps
    // the button's state and a language switch must not enable it again.
    if (IstDatenbesitzer() && !FDisziplin->AktRunde() && !FDisziplin->NaechsteRunde())
        FDisziplin->SetBtnNeueRundeEnabled(true);
    // Follows the flag set above, because a picture entry with FlagNeueRunde reads it from the
    // discipline while it is being applied.
    SetzePhase(TPhase::MonsterDYPLaeuft);
    LaufendeZaehler();
}

void TDisziplinRollOut::SetVorKORunde()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("SetVorKORunde"));
    if (!FDisziplin)
        return;
    SetzePhase(TPhase::VorKORunde);
    // Between preliminaries and knock-out this label shows the number of teams, not of matches.
    Element<QLabel>("LblAnzahlSpiele")->setText(QString::number(FDisziplin->Teams().size()));
}

void TDisziplinRollOut::SetKORundeLaeuft()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("SetKORundeLaeuft"));
    if (!FDisziplin)
        return;
    SetzePhase(TPhase::KORundeLaeuft);
    // Needs the phase stored by SetzePhase to take the knock-out branch. The match counts of the
    // levels are written separately through SetKOZaehler.
    UpdateTischeanzahl();
}

void TDisziplinRollOut::SetBeendet()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("SetBeendet"));
    if (!FDisziplin)
        return;
    SetzePhase(TPhase::Beendet);
    // The box follows the discipline after the picture is applied, as the picture itself has no
    // entry for a ticked state.
    ZeigeHaken("CBxPlatzierungenInfo", FDisziplin->ZeigePlatzierungenInfo());
}

void TDisziplinRollOut::ZeigeHaken(const char* aBox, bool aAn)
{
    // The boxes show the discipline's setting (a loaded tournament keeps its own).
    auto* box = Element<QCheckBox>(aBox);
    const QSignalBlocker still(box);
    box->setChecked(aAn);
}

void TDisziplinRollOut::Translate()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("Translate"));
    // The captions of the running and finished panels afresh; the phase then puts its own
    // captions, counters and title on top (the before-start panel's all come from its phase).
    for (const TSteuerelementVorlage& v : SteuerelementVorlagen()) {
        // Before-start controls are left out, as their captions come from the phase.
        if (v.TextID && v.Panel != TPanelOrt::VorStart)
            SetzeText(FElemente.value(QString::fromLatin1(v.Name)), Katalogtext(v.TextID));
    }
    // Running the setter of the current phase again restores what the plain captions have just
    // overwritten.
    switch (FPhase) {
    case TPhase::VorStart:
        SetVorStart();
        break;
    case TPhase::DYPGelost:
        // The drawn state builds on the before-start picture and takes over its height, so both
        // setters run in this order. The first sets FPhase back to VorStart, the second to
        // DYPGelost again.
        SetVorStart();
        SetDYPGelost();
        break;
    case TPhase::Laeuft:
        SetLaeuft();
        break;
    case TPhase::GruppenLaeuft:
        SetGruppenLaeuft();
        break;
    case TPhase::MonsterDYPLaeuft:
        SetMonsterDYPLaeuft();
        break;
    case TPhase::VorKORunde:
        SetVorKORunde();
        break;
    case TPhase::KORundeLaeuft:
        SetKORundeLaeuft();
        break;
    case TPhase::Beendet:
        SetBeendet();
        break;
    }
}

// Derives the phase from the discipline's state alone, for instance for a restored tournament. The
// order of the tests matters: each later one assumes that the discipline has started and is not
// finished.
void TDisziplinRollOut::PhaseAusDisziplin()
{
    if (!FDisziplin)
        return;
    if (!FDisziplin->Gestartet()) {
        SetVorStart();
        if (FDisziplin->ID() == TDisziplin::SlotDY && FDisziplin->DYPGelost())
            SetDYPGelost();
        return;
    }
    // Tested before the knock-out, because a finished discipline can still have ended
    // preliminaries and a started knock-out round.
    if (FDisziplin->Beendet()) {
        SetBeendet();
        return;
    }
    const TKORunde* profi = FDisziplin->ProfiKO();
    const int system = FDisziplin->RundenSystem();
    // A knock-out tournament from the start has no preliminaries to end.
    if (FDisziplin->VorrundeBeendet() || system == TDisziplin::SystemSingleKO || system == TDisziplin::SystemDoppelKO) {
        // A started professional round means the knock-out is running; a round not yet started, or
        // ended preliminaries without one, means it is still to come. A pure knock-out discipline
        // with neither leaves the panel as it is.
        if (profi && profi->Gestartet())
            SetKORundeLaeuft();
        else if (profi || FDisziplin->VorrundeBeendet())
            SetVorKORunde();
        return;
    }
    if (system == TDisziplin::SystemGruppen)
        SetGruppenLaeuft();
    else if (system == TDisziplin::SystemMonsterDYP)
        SetMonsterDYPLaeuft();
    else
        SetLaeuft();
}

// ---- Counters -----------------------------------------------------------------------------

void TDisziplinRollOut::ZeigeVorStartZaehler(const std::function<QString(int)>& aTischHinweis,
                                             const std::function<QString(int)>& aRundenHinweis, bool aStartknopf)
{
    // Shared by the phase setter and the running updates, which differ only in how a hint is
    // worded and in whether the start button is decided here. FDisziplin must not be null.
    const TDaten* daten = Daten();
    // Until the draw the list of teams holds single players, which changes how the numbers are
    // computed.
    const bool dypVorLosen = FDisziplin->ID() == TDisziplin::SlotDY && !FDisziplin->DYPGelost();
    const int teams = static_cast<int>(FDisziplin->Teams().size());
    const int tische = FDisziplin->GetTischCount(0);
    const TVorStartZahlen zahlen = VorStartZahlen(teams, tische, daten ? static_cast<int>(daten->TischListe().size()) : 0,
                                                  dypVorLosen, FDisziplin->MonsterDYP());
    Element<QLabel>("LblTeamanzahl")->setText(QString::number(teams));
    Element<QLabel>("LblTischeanzahl")->setText(QString::number(tische));
    Element<QLabel>("LblHinweisTische")->setText(aTischHinweis(zahlen.TischeHinweis));
    Element<QLineEdit>("EdtRundenanzahl")->setText(QString::number(zahlen.Rundenanzahl));
    Element<QLabel>("LblHinweisRunden")->setText(aRundenHinweis(zahlen.RundenHinweis));
    // During a phase change the picture has already decided the start button and the warning.
    if (!aStartknopf)
        return;
    // 7 players before the draw show the warning, 8 do not; in a Monster-DYP it stays hidden for
    // any number.
    if (dypVorLosen)
        Element("LblTeamWarnung")->setHidden(!(teams % 2 == 1 && !FDisziplin->MonsterDYP()));
    Element("BtnStarten")->setEnabled(zahlen.Startbar);
}

void TDisziplinRollOut::VorStartZaehler()
{
    // Only the pointer to the key is captured, which is fine for the string literals passed below.
    const auto hinweis = [](const char* aNachID) {
        return [aNachID](int aZahl) { return MaxHinweis(aZahl, aNachID); };
    };
    ZeigeVorStartZaehler(hinweis("IDS_97"), hinweis("IDS_100"), false);
}

void TDisziplinRollOut::UpdateZaehler(const QString& aMax, const QString& aTische, const QString& aRunden)
{
    if (!FDisziplin)
        return;
    // With "max." and "Tische" the number 8 becomes "(max. 8 Tische)". aMax is captured by
    // reference, so these functions must not outlive this call; they are used only inside it.
    const auto hinweis = [&aMax](const QString& aNach) {
        return [&aMax, aNach](int aZahl) { return Hinweis({aMax, QString::number(aZahl), aNach}); };
    };
    ZeigeVorStartZaehler(hinweis(aTische), hinweis(aRunden), true);
}

void TDisziplinRollOut::SetLblAktuelleRundennummer(const QString& aText)
{
    Element<QLabel>("LblAktuelleRundennummer")->setText(aText);
}

void TDisziplinRollOut::SetLblAnzahlSpiele(const QString& aText)
{
    Element<QLabel>("LblAnzahlSpiele")->setText(aText);
}

void TDisziplinRollOut::SetLblTischeanzahl2(const QString& aText)
{
    Element<QLabel>("LblTischeanzahl2")->setText(aText);
}

void TDisziplinRollOut::SetKOZaehler(int aKORundenID, const QString& aSpiele, const QString& aTische)
{
    // The number is used as an array index below, so one outside 0 to 2 is ignored.
    if (aKORundenID < 0 || aKORundenID > 2)
        return;
    Element<QLabel>(kKOZaehler[aKORundenID][0])->setText(aSpiele);
    Element<QLabel>(kKOZaehler[aKORundenID][1])->setText(aTische);
}

void TDisziplinRollOut::SetLblVorrundenEnde(const QString& aText, bool aVisible)
{
    auto* label = Element<QLabel>("LblVorrundenEnde");
    label->setText(aText);
    label->setHidden(!aVisible);
}

int TDisziplinRollOut::UpDownRundenPosition() const
{
    return Element<TUpDown>("UpDownRunden")->Position();
}

// ---- Buttons mirroring the discipline -----------------------------------------------------

void TDisziplinRollOut::SetBtnNeueRundeEnabled(bool aEnabled)
{
    // Changes the button alone. BtnNeueRundeAnzeigen also writes the state to the discipline,
    // where the next application of the phase reads it.
    Element("BtnNeueRunde")->setEnabled(aEnabled);
}

void TDisziplinRollOut::SetBtnVorrundenBeendenEnabled(bool aEnabled)
{
    Element("BtnVorrundenBeenden")->setEnabled(aEnabled);
}

void TDisziplinRollOut::SetBtnBeendenEnabled(bool aEnabled)
{
    Element("BtnBeenden")->setEnabled(aEnabled);
}

void TDisziplinRollOut::BtnNeueRundeAnzeigen(bool aEnable)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("BtnNeueRundeAnzeigen"));
    const bool besitzer = IstDatenbesitzer();
    // Remembered for Lage, so that applying the phase again keeps the button shown or hidden. On a
    // client it stays false, and the button hidden, whatever is asked for.
    FNeueRundeSichtbar = aEnable && besitzer;
    QWidget* knopf = Element("BtnNeueRunde");
    knopf->setHidden(!FNeueRundeSichtbar);
    // The discipline keeps the state the round-end check reads; the button mirrors it.
    if (FDisziplin && besitzer)
        FDisziplin->SetBtnNeueRundeEnabled(aEnable);
    knopf->setEnabled(aEnable);
    // The row with the button takes 30 pixels. The height changes only in the Swiss phase, the
    // other running phases keep the one from their picture.
    if (FPhase == TPhase::Laeuft && besitzer)
        SetzeHoehe(aEnable ? 240 : 210);
}

// ---- Handlers -----------------------------------------------------------------------------

void TDisziplinRollOut::Befehl(const std::function<void(TDisziplinRollOut&)>& aBefehl)
{
    // Nothing that changes the tournament runs on a client's mirror.
    if (!IstDatenbesitzer() || !aBefehl)
        return;
    aBefehl(*this);
}

void TDisziplinRollOut::StartenClick()
{
    // FStart follows the last picture or the Monster-DYP box. While neither has set a command, the
    // plain start is used.
    switch (FStart) {
    case TStartBefehl::Losen:
        Befehl(FBefehle.Losen);
        break;
    case TStartBefehl::MonsterDYPStarten:
        Befehl(FBefehle.MonsterDYPStarten);
        break;
    case TStartBefehl::Starten:
    case TStartBefehl::Unveraendert:
        Befehl(FBefehle.Starten);
        break;
    }
}

void TDisziplinRollOut::KOTische(int aLevel)
{
    if (!IstDatenbesitzer() || !FBefehle.TischeKO)
        return;
    FBefehle.TischeKO(*this, aLevel);
}

void TDisziplinRollOut::MonsterDYPAnsicht()
{
    // The view follows the box and not the discipline; CBxMonsterDYPClick has brought the two
    // together and checked for a discipline before calling.
    const bool an = Element<QCheckBox>("CBxMonsterDYP")->isChecked();
    const int spieler = static_cast<int>(FDisziplin->Teams().size());
    for (const char* name : {"LblRundenGeplant", "EdtRundenanzahl", "LblHinweisRunden"})
        Element(name)->setHidden(an);
    // An odd number matters only for the ordinary draw: 7 players show the warning with the box
    // off and hide it with the box on.
    Element("LblTeamWarnung")->setHidden(!(spieler % 2 == 1 && !an));
    auto* starten = Element<QPushButton>("BtnStarten");
    if (an) {
        starten->setText(IdsText(QStringLiteral("IDS_15")));
        // A Monster-DYP needs at least two players, odd numbers are allowed.
        starten->setEnabled(spieler >= 2);
        FStart = TStartBefehl::MonsterDYPStarten;
    } else {
        starten->setText(IdsText(QStringLiteral("IDS_109")));
        starten->setEnabled(spieler >= 2 && spieler % 2 == 0);
        FStart = TStartBefehl::Losen;
    }
}

void TDisziplinRollOut::CBxMonsterDYPClick()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("CBxMonsterDYPClick"));
    // After the draw or the start the choice no longer applies, and the start button must not be
    // given a draw command again.
    if (!FDisziplin || FPhase != TPhase::VorStart)
        return;
    auto* box = Element<QCheckBox>("CBxMonsterDYP");
    if (IstDatenbesitzer()) {
        FDisziplin->SetMonsterDYP(box->isChecked());
        if (box->isChecked())
            FDisziplin->SetRundenSystem(TDisziplin::SystemMonsterDYP);
    } else if (box->isChecked() != FDisziplin->MonsterDYP()) {
        // A client shows the data owner's choice.
        const QSignalBlocker still(box);
        box->setChecked(FDisziplin->MonsterDYP());
    }
    MonsterDYPAnsicht();
}

void TDisziplinRollOut::MeldungenInfoClick()
{
    if (!FDisziplin)
        return;
    const bool an = Element<QCheckBox>("CBxMeldungenInfo")->isChecked();
    FDisziplin->SetZeigeMeldungenInfo(an);
    const TTurnier* turnier = AktuellesTurnier();
    if (turnier && !turnier->MultiTableTurnier()) {
        // With a common preliminary the registrations of its category disciplines go together.
        const bool einzel = FDisziplin->Einzel();
        // Singles and doubles each have their own common preliminary, so the setting is passed on
        // only to disciplines of the same kind, without the one slot excluded for that kind.
        const bool gemeinsam = einzel ? turnier->GemeinsameVorrundeEinzel() : turnier->GemeinsameVorrundeDoppel();
        const int ausgenommen = einzel ? TDisziplin::SlotGE : TDisziplin::SlotGD;
        if (gemeinsam) {
            for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
                TDisziplin* andere = turnier->Disziplin(slot);
                // Empty slots are skipped. The discipline itself is met here too, which only sets
                // the same value again.
                if (andere && slot != ausgenommen && andere->Einzel() == einzel)
                    andere->SetZeigeMeldungenInfo(an);
            }
        }
    }
    // Once at the end, when all disciplines carry the new setting.
    TabellenUebersichtenAktualisieren();
}

void TDisziplinRollOut::PlatzierungenInfoClick()
{
    if (!FDisziplin)
        return;
    FDisziplin->SetZeigePlatzierungenInfo(Element<QCheckBox>("CBxPlatzierungenInfo")->isChecked());
    TabellenUebersichtenAktualisieren();
}

// Runs for each change of the text: limits the value, stores it in the discipline, writes the
// result back to the edit and the up-down, and shows or hides the new-round button accordingly.
void TDisziplinRollOut::EdtMaxRundenChange()
{
    if (!FDisziplin)
        return;
    auto* edit = Element<QLineEdit>("EdtMaxRunden");
    if (!IstDatenbesitzer()) {
        // A client shows the data owner's maximum and changes nothing.
        const QSignalBlocker still(edit);
        edit->setText(QString::number(FDisziplin->MaxRunden()));
        return;
    }
    bool zahl = false;
    const int wunsch = edit->text().trimmed().toInt(&zahl);
    const TVorrunde* naechste = FDisziplin->NaechsteRunde();
    const int vorrunden = static_cast<int>(FDisziplin->Vorrunden().size());
    // With 8 teams, 2 rounds and a next round that already holds matches, 20 becomes 7 and 1
    // becomes 3. Text that is no number counts as 0 and so also becomes 3.
    const int maxRunden = BegrenzeMaxRunden(zahl ? wunsch : 0, static_cast<int>(FDisziplin->Teams().size()), vorrunden,
                                            naechste && !naechste->SpieleGesamt().empty());
    FDisziplin->SetMaxRunden(maxRunden);
    {
        // Without this, writing the limited value back would call the handler again from within
        // itself.
        const QSignalBlocker still(edit);
        edit->setText(QString::number(maxRunden));
    }
    Element<TUpDown>("UpDownRunden")->SetPosition(maxRunden);
    // A new round is offered only while fewer rounds exist than allowed, and it then takes the
    // enabled state of the button that ends the preliminaries.
    if (vorrunden < maxRunden)
        BtnNeueRundeAnzeigen(Element("BtnVorrundenBeenden")->isEnabled());
    else
        BtnNeueRundeAnzeigen(false);
}

void TDisziplinRollOut::MaxRundenSichern()
{
    // Saves only a value that differs from the last saved one, so a second trigger for the same
    // change, such as Enter followed by leaving the edit, writes nothing.
    if (!FDisziplin || !IstDatenbesitzer() || !FDisziplin->Gestartet() || FDisziplin->VorrundeBeendet()
        || FDisziplin->MaxRunden() == FGesicherteMaxRunden)
        return;
    // Noted before saving and set to -1 if that fails. No maximum equals -1, so the next trigger
    // tries to save again.
    FGesicherteMaxRunden = FDisziplin->MaxRunden();
    if (const auto gesichert = FDisziplin->SaveStatusAsXML(FDisziplin->Bezeichnung() + QStringLiteral(": Runden (maximal) ")
                                                           + QString::number(FGesicherteMaxRunden));
        !gesichert)
        FGesicherteMaxRunden = -1;
}

void TDisziplinRollOut::UpDownRundenOnClick()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdisziplinrollout, QStringLiteral("UpDownRundenOnClick"));
    // The frame estimates the end for the up-down's number of rounds and writes it into the
    // panel, or hides it when there is nothing to estimate (statistics off, not Swiss, no
    // finished match yet).
    auto* frame = FDisziplin ? dynamic_cast<TFrmDisziplin*>(FDisziplin->Frame()) : nullptr;
    // Without a discipline page there is nothing to compute the estimate, and an old one must not
    // remain on the panel.
    if (!frame) {
        Element("LblVorrundenEnde")->hide();
        return;
    }
    // An exception must not leave a slot and reach Qt's event loop, so it is logged here and the
    // panel stays as it is.
    try {
        frame->UpdateRollOut(true);
    } catch (const std::exception& e) {
        if (TNxLogger* log = getDefaultLogger())
            log->error(QString::fromLatin1(metaObject()->className()), QString::fromUtf8(e.what()), NXLCAT_NONE, &e);
    }
}

void TDisziplinRollOut::LblAktuelleRundenummerMouseDown(Qt::MouseButton aKnopf, Qt::KeyboardModifiers /*aTasten*/)
{
    // Records the time of a left click with Control and Shift held; BtnSpielerClick checks how
    // long ago it was.
    if (aKnopf == Qt::LeftButton && TasteGedrueckt(Qt::Key_Control) && TasteGedrueckt(Qt::Key_Shift))
        FTemp = FUhr();
}

bool TDisziplinRollOut::eventFilter(QObject* aObjekt, QEvent* aEreignis)
{
    // The press is only noted. It is then passed on to the base class, whose answer decides
    // whether the label still receives it.
    if (aObjekt == Element("LblAktuelleRundennummer") && aEreignis->type() == QEvent::MouseButtonPress) {
        const auto* maus = static_cast<QMouseEvent*>(aEreignis);
        LblAktuelleRundenummerMouseDown(maus->button(), maus->modifiers());
    }
    return TRollOut::eventFilter(aObjekt, aEreignis);
}

// Does one of two things. With Control and Shift held it switches the visibility of the
// discipline's table, on the data owner only; otherwise, for a Monster-DYP, it opens the
// discipline at its teams page.
void TDisziplinRollOut::BtnSpielerClick()
{
    if (!FDisziplin)
        return;
    auto* frame = dynamic_cast<TFrmDisziplin*>(FDisziplin->Frame());
    if (TasteGedrueckt(Qt::Key_Control) && TasteGedrueckt(Qt::Key_Shift)) {
        if (!IstDatenbesitzer())
            return;
        // Hiding the table works at once. Showing it needs the time recorded by the click on the
        // round number, and that must be less than SperrFensterMs ago.
        if (FDisziplin->TabelleSichtbar())
            FDisziplin->SetTabelleSichtbar(false);
        else if (FTemp.isValid() && FTemp.msecsTo(FUhr()) < SperrFensterMs)
            FDisziplin->SetTabelleSichtbar(true);
        // Cleared whatever the outcome, so one recorded click serves for a single attempt.
        FTemp = QDateTime();
        // Read back from the discipline, because the attempt may have changed nothing; page and
        // button then show the actual state.
        const bool sichtbar = FDisziplin->TabelleSichtbar();
        if (frame)
            frame->SetTabelleSichtbar(sichtbar);
        Element("BtnTabelle")->setEnabled(sichtbar);
        TabellenUebersichtenAktualisieren();
        return;
    }
    if (FDisziplin->ID() == TDisziplin::SlotDY && FDisziplin->MonsterDYP()) {
        // The page is brought up first, then its teams tab is selected. If the service, the page
        // or the tab is absent, that step is left out.
        if (FDienste.ZeigeDisziplin)
            FDienste.ZeigeDisziplin(FDisziplin->ID());
        if (frame) {
            if (auto* teams = frame->PageControl()->findChild<QWidget*>(QStringLiteral("TabSheetTeams")))
                frame->PageControl()->setCurrentWidget(teams);
        }
    }
}

void TDisziplinRollOut::SetVisible(bool aVisible)
{
    // The neighbouring panels are stacked anew afterwards, since a hidden panel gives up its
    // place.
    setVisible(aVisible);
    Neustapeln();
}

void TDisziplinRollOut::SetLblTeamanzahl(const QString& aText)
{
    if (auto* label = Element<QLabel>("LblTeamanzahl"))
        label->setText(aText);
}

#include "moc_tdisziplinrollout.cpp"
