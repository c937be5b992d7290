// The main window's menus and the information-screen controls of the left bar: the whole menu
// tree (built from menueregeln.h, so that the items keep their order, captions, shortcuts and
// the roles that see them in one place), the handlers of the items that are not a page's own,
// the roll-out "Einstellungen" (show and hide the screens, their font sizes and table scroll
// speed), the expert page's scroll settings and the statistics page.

#include "ui/main/tformturnier.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <map>

#include "engines/spieleinstellungen.h"
#include "engines/tdisziplin.h"
#include "engines/tvorrunde.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/tturnier.h"
#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/display/infozeilen.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/main/basis/umbruchcheckbox.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/menueregeln.h"
#include "ui/main/programmrolle.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/steuerung/trollout.h"
#include "ui_tformturnier.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

namespace {

const QString kModulTformturnierMenue = QStringLiteral("TFormTurnier");

// Remembers the keys held when the button was last released, so that the click can tell a
// Shift+Ctrl click from a plain one whatever delivered the event.
class TTastenMerker : public QObject
{
public:
    using QObject::QObject;
    // Holds the keys between the mouse event and the click handler, which empties it after use.
    Qt::KeyboardModifiers Tasten;

protected:
    // An event filter sees the event before the button does, so the keys are stored by the time
    // the release makes the button emit clicked. The event is passed on, otherwise the button
    // would no longer react.
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override
    {
        if (aEreignis->type() == QEvent::MouseButtonRelease || aEreignis->type() == QEvent::MouseButtonPress)
            Tasten = static_cast<QMouseEvent*>(aEreignis)->modifiers();
        return QObject::eventFilter(aObjekt, aEreignis);
    }
};

// The range is set before the value because a spin box clamps to its current range. Callers
// connect their handlers afterwards, so the start value triggers nothing.
QSpinBox* Zahlenfeld(QWidget* aEltern, const char* aName, int aMin, int aMax, int aWert)
{
    auto* feld = new QSpinBox(aEltern);
    feld->setObjectName(QString::fromLatin1(aName));
    feld->setRange(aMin, aMax);
    feld->setValue(aWert);
    // The number changes only through the arrows (the design's read-only edit with its up-down).
    if (auto* text = feld->findChild<QLineEdit*>())
        text->setReadOnly(true);
    return feld;
}

// Creates a widget that its parent owns and gives it the name under which findChild can look it
// up.
template <class T>
T* Benannt(QWidget* aEltern, const char* aName)
{
    auto* neu = new T(aEltern);
    neu->setObjectName(QString::fromLatin1(aName));
    return neu;
}

// Translates the menu rules' table kind into the one the screen tables use. The switch has no
// default label, so a compiler that checks enum switches can report a newly added value; at run
// time such a value would end up as Tabelle.
infostapel::TArt TabellenArt(menue::TSchriftTabelle aTabelle)
{
    switch (aTabelle) {
    case menue::TSchriftTabelle::Meldungen:
        return infostapel::TArt::Meldungen;
    case menue::TSchriftTabelle::Platzierungen:
        return infostapel::TArt::Platzierungen;
    case menue::TSchriftTabelle::Tabelle:
        break;
    }
    return infostapel::TArt::Tabelle;
}

// Finds a part of a screen by object name at any depth. The result is null when the name does not
// exist, and the callers use it directly, so a part renamed in the screen must be renamed in the
// calls too.
QWidget* Teil(TFormUebersicht* aBildschirm, const char* aName)
{
    return aBildschirm->findChild<QWidget*>(QString::fromLatin1(aName));
}

} // namespace

// ---- The menu tree --------------------------------------------------------------------------

void TFormTurnier::MenueEinrichten()
{
    // Works in two passes: the first finds or creates one action per tree entry, the second
    // attaches them in order. FMenueEintraege ends up parallel to Menuebaum(), entry i belonging
    // to action i; Menueeintrag, RolleAnwenden and MenueTexteAnwenden all depend on that.
    const std::vector<menue::TEintrag>& baum = menue::Menuebaum();
    std::vector<QAction*> eintraege;
    std::map<QString, QMenu*> menues;
    for (const menue::TEintrag& e : baum) {
        const QString name = QString::fromLatin1(e.Name);
        QAction* aktion = nullptr;
        // A submenu is represented by its menuAction, so it can be placed, hidden and captioned
        // through the same list as a plain item.
        if (e.Art == menue::TArt::Untermenue) {
            auto* menu = findChild<QMenu*>(name);
            if (!menu) {
                menu = new QMenu(QString::fromUtf8(e.Text), this);
                menu->setObjectName(name);
            }
            menues[name] = menu;
            aktion = menu->menuAction();
        } else {
            aktion = findChild<QAction*>(name);
            if (!aktion) {
                aktion = new QAction(QString::fromUtf8(e.Text), this);
                aktion->setObjectName(name);
                aktion->setSeparator(e.Art == menue::TArt::Trenner);
            }
        }
        // Tests for an empty string, so the field must not be null. An entry without a shortcut
        // leaves alone whatever the action already has, such as one set in ListenseitenEinrichten.
        if (*e.Kurzwahl)
            aktion->setShortcut(QKeySequence(QString::fromLatin1(e.Kurzwahl), QKeySequence::PortableText));
        eintraege.push_back(aktion);
    }
    // Every menu gets its items in the tree's order; items that are not in the tree (the
    // discipline items) keep their places in front.
    for (std::size_t i = 0; i < baum.size(); ++i) {
        // All submenus are known by now, so a parent may stand after its child in the tree. A
        // parent name that is no submenu of the tree makes at() throw.
        QWidget* eltern = baum[i].Eltern ? static_cast<QWidget*>(menues.at(QString::fromLatin1(baum[i].Eltern)))
                                         : static_cast<QWidget*>(FUi->HauptMenu);
        // Removing and adding again moves an action to the end, and doing this for each entry in
        // turn yields the tree's order. A menu holding X, B, A with the tree order A, B becomes X,
        // B, A after the first step and X, A, B after the second; X, which is not in the tree,
        // stays in front.
        eltern->removeAction(eintraege[i]);
        eltern->addAction(eintraege[i]);
    }
    // Has to happen before the connections below, because Menueeintrag reads this list.
    FMenueEintraege = std::move(eintraege);

    connect(FUi->MenuItemUebersicht, &QAction::triggered, this, &TFormTurnier::MenuItemUebersichtClick);
    // The name must match the tree exactly. For an unknown name Menueeintrag returns null, and
    // connect then only logs a warning, so the item would simply do nothing.
    connect(Menueeintrag("MenuItemAktualisieren"), &QAction::triggered, this, &TFormTurnier::MenuItemAktualisierenClick);
    connect(FUi->MenuItemErgebnisseEingeben, &QAction::triggered, this, &TFormTurnier::MenuItemErgebnisseEingebenClick);
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
        connect(FMenuItemsDiszi[slot], &QAction::triggered, this, [this, slot] { ActEinstellungenExecute(slot); });
    connect(Menueeintrag("MenuItemAnzeigeeinstellungen"), &QAction::triggered, this, &TFormTurnier::MenuItemAnzeigeeinstellungenClick);
    connect(Menueeintrag("MenuItemBildschirme"), &QAction::triggered, this, &TFormTurnier::MenuItemBildschirmeClick);
    connect(Menueeintrag("MenuItemZusaetzlicheDisziplin"), &QAction::triggered, this, &TFormTurnier::MenuItemZusaetzlicheDisziplinClick);
    connect(Menueeintrag("MenuItemOstrabel"), &QAction::triggered, this, &TFormTurnier::MenuItemOstrabelClick);
    // "Wiederaufrufe", "Unentschieden möglich" and "Client" do nothing.

    EinstellungenRollOutEinrichten();
    // The roll-out and the expert page are built before the texts are applied, because
    // MenueTexteAnwenden also labels their widgets and the statistics tab.
    ExpertenseiteEinrichten();
    SetInfofensterVorbereitung([this] { InfofensterVorbereiten(); });
    MenueTexteAnwenden(FUebersetzer.Sprache());
}

// Searches the tree by name and returns the action at the same index. The result is null for an
// unknown name and as long as MenueEinrichten has not filled the list.
QAction* TFormTurnier::Menueeintrag(const char* aName) const
{
    const std::vector<menue::TEintrag>& baum = menue::Menuebaum();
    for (std::size_t i = 0; i < baum.size() && i < FMenueEintraege.size(); ++i) {
        if (qstrcmp(baum[i].Name, aName) == 0)
            return FMenueEintraege[i];
    }
    return nullptr;
}

// Shows or hides each item by role. FDaten must be set. A database counts only on the data owner:
// a client gets mitDatenbank as false even when its settings include one. Before MenueEinrichten
// the list is empty and nothing changes.
void TFormTurnier::RolleAnwenden()
{
    const TRolle rolle = Rolle(FDaten->Einstellungen().Multiuser(), FDaten->MultiuserServer());
    const bool mitDatenbank = FDaten->MitDatenbank() && FDaten->MultiuserServer();
    const std::vector<menue::TEintrag>& baum = menue::Menuebaum();
    for (std::size_t i = 0; i < baum.size() && i < FMenueEintraege.size(); ++i)
        FMenueEintraege[i]->setVisible(menue::Sichtbar(baum[i].Sichtbar, rolle, mitDatenbank));
}

void TFormTurnier::MenueTexteAnwenden(TSprache aSprache)
{
    // The translator changes language first, because every lookup below uses it, including the one
    // in InfofensterknopfBeschriften.
    FMenueUebersetzer.SetSprache(aSprache);
    const std::vector<menue::TEintrag>& baum = menue::Menuebaum();
    for (std::size_t i = 0; i < baum.size() && i < FMenueEintraege.size(); ++i) {
        // The entry's name is also its text key. An empty answer keeps the caption the action
        // already has.
        const QString text = FMenueUebersetzer.GetTextOrDefault(QString::fromLatin1(baum[i].Name));
        if (!text.isEmpty())
            FMenueEintraege[i]->setText(text);
    }
    if (FJvRollOutEinstellungen)
        WendeFormtexteAn(FJvRollOutEinstellungen->Inhalt(), FMenueUebersetzer);
    // The bar is narrow: the box's whole text also as its tip.
    if (CheckBoxZweiterMonitor)
        CheckBoxZweiterMonitor->setToolTip(CheckBoxZweiterMonitor->text());
    // The layout is redone after the new captions are in, because a wrapped text can take more
    // lines in another language.
    JvRollOutResize();
    // The database label keeps its state and takes the new language's words for it.
    for (const TDatenbankStatus status : {TDatenbankStatus::Offline, TDatenbankStatus::Fehler, TDatenbankStatus::Verbunden,
                                          TDatenbankStatus::Getrennt}) {
        // The state is not stored anywhere, so it is recovered from the label: its text is
        // compared with each state in each language. A label with the German words for Verbunden
        // matches at that state and Deutsch, and gets the words of aSprache for the same state. A
        // text that matches nothing stays as it is.
        for (const TSprache alt : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
            if (FUi->LblStatusDatenbank->text() == DatenbankstatusText(status, alt)) {
                FUi->LblStatusDatenbank->setText(DatenbankstatusText(status, aSprache));
                break;
            }
        }
    }
    // So does the database worker's last message in the status line, unless another text
    // has replaced it since (ShowDatenbankStatus keeps its German words).
    if (const QString deutsch = FUi->LblStatus->property("StatusMeldungDeutsch").toString(); !deutsch.isEmpty()) {
        // The property holds the German original, which serves as the key for the translation. The
        // previous language is not passed in, so all three are tried against what the label shows.
        for (const TSprache alt : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
            if (FUi->LblStatus->text() == MeldungUebersetzen(deutsch, alt)) {
                FUi->LblStatus->setText(MeldungUebersetzen(deutsch, aSprache));
                break;
            }
        }
    }
    // And a worker's reply that names its work in the words of the language before.
    FUi->LblStatus->setText(WorkerantwortInSprache(FUi->LblStatus->text(), aSprache));
    WendeFormtexteAn(FUi->TabSheetExpert, FMenueUebersetzer);
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    // The tab is labelled even while hidden, so it has the right text when the internal view shows
    // it.
    if (TabSheetStatistiken)
        seiten->setTabText(seiten->indexOf(TabSheetStatistiken), FMenueUebersetzer.GetTextOrDefault(QStringLiteral("TabSheetStatistiken")));
    InfofensterknopfBeschriften();
}

// ---- Menu handlers --------------------------------------------------------------------------

void TFormTurnier::MenuItemUebersichtClick()
{
    SeiteNachVorn(FUi->TabSheetUebersicht);
}

void TFormTurnier::MenuItemAktualisierenClick()
{
    AnsichtAktualisieren();
}

void TFormTurnier::MenuItemErgebnisseEingebenClick()
{
    // Only the data owner may change this setting. Elsewhere the check mark is put back to the
    // stored value, or cleared without data, because clicking a checkable item has already flipped
    // it.
    if (!FDaten || !FDaten->MultiuserServer()) {
        const QSignalBlocker still(FUi->MenuItemErgebnisseEingeben);
        FUi->MenuItemErgebnisseEingeben->setChecked(FDaten && FDaten->Einstellungen().ErgebnisEingabe());
        return;
    }
    TEinstellungen& einstellungen = FDaten->Einstellungen();
    // The stored setting decides, not the check mark: it is inverted here and the mark is then set
    // to match, so the two cannot drift apart.
    einstellungen.SetErgebnisEingabe(!einstellungen.ErgebnisEingabe());
    {
        const QSignalBlocker still(FUi->MenuItemErgebnisseEingeben);
        FUi->MenuItemErgebnisseEingeben->setChecked(einstellungen.ErgebnisEingabe());
    }
    if (TTurnier* turnier = FDaten->Turnier()) {
        // The panels change their buttons; copies, because a panel update may touch the lists.
        for (const std::vector<TSpiel*>& spiele : {turnier->SpieleAktuell(), turnier->SpieleOffen()}) {
            for (TSpiel* spiel : spiele) {
                if (spiel)
                    spiel->UpdateSpielPanel();
            }
        }
    }
}

void TFormTurnier::ActEinstellungenExecute(int aSlot)
{
    // Opens only on the data owner and for an existing discipline. These early exits also skip the
    // refresh at the end, since nothing can have changed.
    TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    if (!turnier || !FDaten->MultiuserServer() || aSlot < 0 || aSlot >= TTurnier::AnzahlDisziplinen)
        return;
    TDisziplin* disziplin = turnier->Disziplin(aSlot);
    if (!disziplin)
        return;
    try {
        // Taken before the dialog opens, because SpielEinstellungenSichern needs the earlier
        // values next to the discipline's new ones.
        const TSpielEinstellungen vorher = SpielEinstellungen(*disziplin);
        TDisziplinKonfigDlg dialog(this);
        // The second argument is true as long as the preliminaries have not ended.
        dialog.Init(disziplin, !disziplin->VorrundeBeendet());
        DialogZeigen(dialog);
        // Set during play: only a new snapshot brings it back after a restart. The dialog ran
        // an event loop, so the discipline is taken from the tournament again.
        if (TTurnier* jetzt = FDaten->Turnier(); jetzt && jetzt->Disziplin(aSlot) == disziplin)
            (void)SpielEinstellungenSichern(*disziplin, vorher, QStringLiteral("Einstellungen geändert"));
    } catch (const std::exception& fehler) {
        // An exception from the dialog or from saving ends here: it is logged, and the refresh
        // below still runs.
        getDefaultLogger()->error(kModulTformturnierMenue, QStringLiteral("Disziplineinstellungen: ") + QString::fromUtf8(fehler.what()),
                                  NXLCAT_RUNNING);
    }
    // Whatever the dialog did, the view shows the discipline as it is now.
    AnsichtAktualisieren();
}

// Shared way to show a modal dialog: the hook from the start services is handed on with it. The
// dialogs set up in KOEndeEinrichten come through here as well.
void TFormTurnier::DialogZeigen(QDialog& aDialog)
{
    ZeigeModal(FStartDienste.Zeigen, aDialog);
}

// Uses the data hub's question port when there is one and falls back to a plain message box, so
// the text reaches the user without FDaten too. The answer is ignored, as there is only an OK
// button.
void TFormTurnier::Hinweis(const QString& aText)
{
    if (IRueckfragePort* rueckfrage = FDaten ? FDaten->Rueckfrage() : nullptr)
        (void)rueckfrage->Bestaetigen(aText, TRueckfrageKnoepfe::Ok);
    else
        QMessageBox::information(this, windowTitle(), aText);
}

// ---- The roll-out "Einstellungen" -----------------------------------------------------------

void TFormTurnier::EinstellungenRollOutEinrichten()
{
    // The roll-out must already exist. The widgets get their start values first and their
    // connections at the end, so building them does not run the change handlers.
    QWidget* inhalt = FJvRollOutEinstellungen->Inhalt();
    auto* layout = new QVBoxLayout(inhalt);
    layout->setContentsMargins(2, 3, 2, 3);
    layout->setSpacing(3);
    BtnInfofenster = Benannt<QPushButton>(inhalt, "BtnInfofenster");
    // The button owns the filter, so the pointer captured in the click handler stays valid as long
    // as the button can emit clicked.
    auto* merker = new TTastenMerker(BtnInfofenster);
    BtnInfofenster->installEventFilter(merker);
    connect(BtnInfofenster, &QPushButton::clicked, this, [this, merker] {
        // A click by keyboard or program carries the keys held now.
        const Qt::KeyboardModifiers tasten = merker->Tasten | QGuiApplication::keyboardModifiers();
        // Cleared after use, otherwise a later click by keyboard would inherit Shift+Ctrl from
        // this mouse click.
        merker->Tasten = {};
        BtnInfofensterClick(tasten);
    });
    // The bar is narrow: long captions (the box's, the French labels) break into lines.
    CheckBoxZweiterMonitor = Benannt<TUmbruchCheckBox>(inhalt, "CheckBoxZweiterMonitor");
    CheckBoxZweiterMonitor->setChecked(true);
    layout->addWidget(BtnInfofenster);
    layout->addWidget(CheckBoxZweiterMonitor);

    auto* felder = new QGridLayout;
    felder->setContentsMargins(0, 0, 0, 0);
    felder->setVerticalSpacing(3);
    felder->setColumnStretch(0, 1);
    // Both font sizes run from 6 to 32 and start at 10; the scroll speed runs from 1 to 10 and
    // starts at 1.
    EdtSchriftgroesseSpiele = Zahlenfeld(inhalt, "EdtSchriftgroesseSpiele", 6, 32, 10);
    EdtSchriftgroesseTabellen = Zahlenfeld(inhalt, "EdtSchriftgroesseTabellen", 6, 32, 10);
    EdtScrollgeschwindigkeit = Zahlenfeld(inhalt, "EdtScrollgeschwindigkeit", 1, 10, 1);
    const std::pair<const char*, QSpinBox*> zeilen[] = {{"LblSchriftgroesseSpiele", EdtSchriftgroesseSpiele},
                                                        {"LblSchriftgroesseTabellen", EdtSchriftgroesseTabellen},
                                                        {"LblScrollgeschwindigkeit", EdtScrollgeschwindigkeit}};
    for (int zeile = 0; zeile < 3; ++zeile) {
        auto* beschriftung = Benannt<QLabel>(inhalt, zeilen[zeile].first);
        beschriftung->setWordWrap(true);
        felder->addWidget(beschriftung, zeile, 0);
        felder->addWidget(zeilen[zeile].second, zeile, 1, Qt::AlignTop);
    }
    layout->addLayout(felder);
    BtnAnzeigeConfig = Benannt<QPushButton>(inhalt, "BtnAnzeigeConfig");
    BtnAnzeigeConfig->hide();
    layout->addWidget(BtnAnzeigeConfig);
    layout->addStretch(1);
    FJvRollOutEinstellungen->SetAusgeklappteHoehe(TRollOut::TitelHoehe + EinstellungenInhaltHoehe);

    // True marks a change made in the field itself, which is written into the settings of every
    // screen. Code that only wants to show a value blocks the field's signals, as
    // InfofensterSchriftenAnwenden does.
    connect(EdtSchriftgroesseSpiele, &QSpinBox::valueChanged, this, [this] { EdtSchriftgroesseSpieleGeaendert(true); });
    connect(EdtSchriftgroesseTabellen, &QSpinBox::valueChanged, this, [this] { EdtSchriftgroesseTabellenGeaendert(true); });
    connect(EdtScrollgeschwindigkeit, &QSpinBox::valueChanged, this, &TFormTurnier::EdtScrollgeschwindigkeitChange);
}

void TFormTurnier::EinstellungenRollOutHoeheAnpassen()
{
    if (!FJvRollOutEinstellungen)
        return;
    // Texts that break into more lines in another language need more room, never less than designed.
    QWidget* inhalt = FJvRollOutEinstellungen->Inhalt();
    const int breite = FUi->PnlEinstellungen->width() - 2 * TRollOut::Rand;
    // Without a layout or before the panel has a width this is 0, so the designed height is used.
    const int noetig = inhalt->layout() && breite > 0 ? inhalt->layout()->totalHeightForWidth(breite) : 0;
    // The margin counts twice, for top and bottom. If the design gave 150, the margin were 2 and
    // the texts needed 170, the content would get 174; if they needed 120, it would stay at 150.
    const int hoehe = std::max(EinstellungenInhaltHoehe, noetig + 2 * TRollOut::Rand);
    FJvRollOutEinstellungen->SetAusgeklappteHoehe(TRollOut::TitelHoehe + hoehe);
}

// Picks the caption by the current state, so it must be called after each change of
// FInfofensterSichtbar. It does nothing until the roll-out has created the button.
void TFormTurnier::InfofensterknopfBeschriften()
{
    if (BtnInfofenster)
        BtnInfofenster->setText(FMenueUebersetzer.GetTextOrDefault(QLatin1String(FInfofensterSichtbar ? "IDS_0" : "IDS_17")));
}

// Toggles the screens, or with Shift+Ctrl the internal view. The state decides the direction, so
// InfofensterSchliessen can call this to close them.
void TFormTurnier::BtnInfofensterClick(Qt::KeyboardModifiers aTasten)
{
    // testFlags asks for both keys: Shift alone still toggles the screens. The internal view
    // changes nothing about the screens, hence the early return.
    if (aTasten.testFlags(Qt::ShiftModifier | Qt::ControlModifier)) {
        InterneAnsichtUmschalten();
        return;
    }
    if (!FInfofensterSichtbar) {
        // The windows are shown and placed first, because the widths read in the loop below depend
        // on their size.
        InfofensterZeigen(CheckBoxZweiterMonitor->isChecked());
        for (TFormUebersicht* bildschirm : FBildschirme) {
            if (!bildschirm->MonitorEinstellungen().HauptbereichAnzeigen())
                continue;
            Teil(bildschirm, "PnlLinks")->show();
            Teil(bildschirm, "PnlTrennbalken")->show();
            QWidget* tabellen = Teil(bildschirm, "PnlTabellenGesamt");
            // The tables take the right side minus the divider: 800 and 5 give 795. The height
            // stays as it was.
            tabellen->resize(Teil(bildschirm, "PnlRechts")->width() - Teil(bildschirm, "PnlTrennbalken")->width(),
                             tabellen->height());
        }
        // False makes each screen apply its own stored font size again and does not overwrite it
        // with the value in the field.
        EdtSchriftgroesseSpieleGeaendert(false);
        EdtSchriftgroesseTabellenGeaendert(false);
        MenuItemAktualisierenClick();
    } else {
        InfofensterAusblenden();
    }
    // Runs after showing and after hiding, because the control panels are updated for both states.
    PanelsNachInfofenster();
}

void TFormTurnier::InfofensterZeigen(bool aZweiterMonitor)
{
    // The choice of the second monitor is read only when showing, so the box is locked until the
    // screens are hidden again.
    FInfofensterSichtbar = true;
    CheckBoxZweiterMonitor->setEnabled(false);
    const QList<QScreen*> monitore = QGuiApplication::screens();
    const QScreen* primaer = QGuiApplication::primaryScreen();
    const QRect primaerFlaeche = primaer ? primaer->availableGeometry() : QRect();
    for (TFormUebersicht* bildschirm : FBildschirme) {
        const int id = bildschirm->MonitorID();
        // The stored number may no longer fit the connected monitors. The pointer is then null and
        // the geometry rule gets an empty rectangle for that monitor.
        QScreen* monitor = id >= 0 && id < monitore.size() ? monitore[id] : nullptr;
        const menue::TZeigeGeometrie g = menue::Zeigegeometrie(static_cast<int>(monitore.size()), aZweiterMonitor,
                                                               monitor ? monitor->availableGeometry() : QRect(),
                                                               primaerFlaeche);
        if (g.Rahmenlos) {
            // Changing the window flags hides a visible window, which is why show() follows below.
            bildschirm->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            bildschirm->setGeometry(g.Rahmen);
            // Asking for the id makes Qt create the native window; before that windowHandle() can
            // be null and the monitor could not be assigned.
            bildschirm->winId();
            if (QWindow* fenster = bildschirm->windowHandle())
                fenster->setScreen(monitor);
            // A maximized or full-screen state left from before would override the geometry.
            bildschirm->setWindowState(Qt::WindowNoState);
            bildschirm->show();
            // The window system may have placed it on the old monitor while it was hidden.
            bildschirm->setGeometry(g.Rahmen);
        } else {
            bildschirm->ZeigeAlsFenster(g.Rahmen.size());
        }
    }
    InfofensterknopfBeschriften();
}

void TFormTurnier::InfofensterAusblenden()
{
    FInfofensterSichtbar = false;
    CheckBoxZweiterMonitor->setEnabled(true);
    for (TFormUebersicht* bildschirm : FBildschirme) {
        // Reset before hiding, so that the next time the window opens in its normal state.
        bildschirm->setWindowState(Qt::WindowNoState);
        bildschirm->hide();
    }
    InfofensterknopfBeschriften();
}

// The state lives in the data hub and is inverted there; frames and pages then follow it. Without
// FDaten there is no state to toggle.
void TFormTurnier::InterneAnsichtUmschalten()
{
    if (!FDaten)
        return;
    const bool intern = !FDaten->ZeigeInterna();
    FDaten->SetZeigeInterna(intern);
    for (TFrmDisziplin* frame : FFramesDiszi) {
        if (!frame)
            continue;
        // Both widgets are looked up by name, and a frame that lacks either is passed over.
        if (auto* seite = frame->findChild<QWidget*>(QStringLiteral("TabSheetIntern"))) {
            if (auto* reiter = frame->findChild<QTabWidget*>(QStringLiteral("PageControl")))
                reiter->setTabVisible(reiter->indexOf(seite), intern);
        }
        // The next round's table is refreshed only when the internal view is switched on.
        if (intern)
            frame->UpdateTabelleNaechsteRunde();
    }
    // The expert page and, with it, the statistics page.
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    // The position is looked up each time, because other pages in this tab widget can shift it.
    seiten->setTabVisible(seiten->indexOf(FUi->TabSheetExpert), intern);
    seiten->setTabVisible(seiten->indexOf(TabSheetStatistiken), intern);
}

// Takes over screens that are already visible: the window's state, the locked box and the button
// caption follow them. If none is visible, the state stays as it is. MenueEinrichten registers
// this as the preparation step.
void TFormTurnier::InfofensterVorbereiten()
{
    for (TFormUebersicht* bildschirm : FBildschirme) {
        if (!bildschirm->isVisible())
            continue;
        FInfofensterSichtbar = true;
        CheckBoxZweiterMonitor->setEnabled(false);
        Teil(bildschirm, "PnlTrennbalken")->show();
        // The left part follows the screen's own setting, while the divider is shown in either
        // case.
        Teil(bildschirm, "PnlLinks")->setVisible(bildschirm->MonitorEinstellungen().HauptbereichAnzeigen());
    }
    InfofensterknopfBeschriften();
    InfofensterSchriftenAnwenden();
}

void TFormTurnier::InfofensterNachAnmeldung()
{
    if (FBildschirme.empty())
        return;
    // The dialog may have shown or hidden the screens: the state follows the first one.
    FInfofensterSichtbar = FBildschirme.front()->isVisible();
    // The box is free exactly when the screens are hidden, the same rule as in InfofensterZeigen
    // and InfofensterAusblenden.
    CheckBoxZweiterMonitor->setEnabled(!FInfofensterSichtbar);
    InfofensterknopfBeschriften();
    // Brings back the left part and the divider on every screen, hidden ones included, before the
    // fonts are applied and the tables measured.
    for (TFormUebersicht* bildschirm : FBildschirme) {
        Teil(bildschirm, "PnlLinks")->show();
        Teil(bildschirm, "PnlTrennbalken")->show();
    }
    InfofensterSchriftenAnwenden();
    PanelsNachInfofenster();
}

void TFormTurnier::InfofensterSchriftenAnwenden()
{
    if (FDaten) {
        // With signals on, setValue would run the handler with true and overwrite the table size
        // of every screen. The field also limits the value: a stored 40 shows as 32, and the call
        // below writes 32 back.
        const QSignalBlocker still(EdtSchriftgroesseTabellen);
        EdtSchriftgroesseTabellen->setValue(FDaten->InfoSchriftgrTab());
    }
    EdtSchriftgroesseSpieleGeaendert(false);
    EdtSchriftgroesseTabellenGeaendert(false);
}

void TFormTurnier::PanelsNachInfofenster()
{
    // The panels are updated before the layout, since an update can change what they show. Slots
    // without a panel are null.
    for (TDisziplinRollOut* panel : FRollOuts) {
        if (panel)
            panel->UpdateVorStart();
    }
    JvRollOutResize();
}

// ---- Font sizes and scrolling of the screens ------------------------------------------------

void TFormTurnier::EdtSchriftgroesseSpieleChange()
{
    EdtSchriftgroesseSpieleGeaendert(false);
}

// With aMitSender the field's value is written to each screen; without it the screens keep their
// own sizes and are redrawn regardless.
void TFormTurnier::EdtSchriftgroesseSpieleGeaendert(bool aMitSender)
{
    const int groesse = EdtSchriftgroesseSpiele->value();
    if (FDaten) {
        FDaten->SetInfoSchriftgrSp(groesse);
        // The row height is derived from the font size, so the two are always set together.
        FDaten->SetInfoSpielHeight(infozeilen::Zeilenhoehe(groesse));
    }
    // One changed screen forces the update on all. With screens at 10 and 12 and a new value of
    // 12, the first one changes and both are forced; if both had 12 already, the update is not
    // forced.
    bool erzwingen = !aMitSender;
    if (aMitSender) {
        for (TFormUebersicht* bildschirm : FBildschirme) {
            TMonitorEinstellungen& m = bildschirm->MonitorEinstellungen();
            if (m.SchriftgroesseSpiele() != groesse) {
                m.SetSchriftgroesseSpiele(groesse);
                erzwingen = true;
            }
        }
    }
    for (TFormUebersicht* bildschirm : FBildschirme)
        bildschirm->UpdateSchriftgrSpiele(bildschirm->MonitorEinstellungen().SchriftgroesseSpiele(), erzwingen);
}

// MenuItemAnzeigeeinstellungenClick calls this through the port, possibly several times in a row.
// It lays the tables out again and leaves each screen's font size alone.
void TFormTurnier::EdtSchriftgroesseTabellenChange()
{
    EdtSchriftgroesseTabellenGeaendert(false);
}

// Works in two passes: the first sets the fonts and collects the width each screen needs, the
// second assigns widths. They cannot be merged, because the final widths are computed from the
// needs of all screens together.
void TFormTurnier::EdtSchriftgroesseTabellenGeaendert(bool aMitSender)
{
    const int groesse = EdtSchriftgroesseTabellen->value();
    if (FDaten)
        FDaten->SetInfoSchriftgrTab(groesse);
    const TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    // What each screen's tables need at its font size; the widths then carry over.
    std::vector<int> bedarf;
    for (TFormUebersicht* bildschirm : FBildschirme) {
        TMonitorEinstellungen& m = bildschirm->MonitorEinstellungen();
        if (aMitSender)
            m.SetSchriftgroesseTabelle(groesse);
        int breite = 0;
        // The screen's number is the index into each discipline's list of tables; a discipline
        // with fewer tables is skipped for this screen.
        const auto nr = static_cast<std::size_t>(bildschirm->MonitorNr());
        // Without a tournament the loop does not run and the need stays 0, but an entry is still
        // added below.
        for (int slot = 0; turnier && slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* disziplin = turnier->Disziplin(slot);
            if (!disziplin || nr >= disziplin->Monitore().size())
                continue;
            auto* tabellen = dynamic_cast<TMonitorTabellen*>(disziplin->Monitore()[nr]);
            // The rule picks from the discipline's state which table takes the font. An empty
            // result means none does, and the discipline then does not count towards the width
            // either.
            const std::optional<menue::TSchriftTabelle> art = menue::SchriftTabelle(
                {disziplin->ID(), disziplin->Kategorie(), disziplin->Gestartet(), disziplin->VorrundeBeendet(),
                 disziplin->ZeigeMeldungenInfo()});
            if (!tabellen || !art)
                continue;
            // The table takes the screen's size, which equals the field's value only if aMitSender
            // wrote it there. The width is asked for afterwards because it depends on the font.
            tabellen->UpdateSchriftGr(TabellenArt(*art), m.SchriftgroesseTabelle());
            breite = std::max(breite, tabellen->MinBreiteTabelle());
        }
        // One entry per screen, also when nothing was found, so that index i means the same screen
        // in both passes.
        bedarf.push_back(breite);
    }
    const std::vector<int> breiten = menue::Tabellenbreiten(bedarf);
    for (std::size_t i = 0; i < FBildschirme.size(); ++i) {
        TFormUebersicht* bildschirm = FBildschirme[i];
        // The minimum width comes first, because the visible width read below is the result of it.
        bildschirm->SetMinBreite(breiten[i]);
        // The tables are as wide as the right side the screen could give them (the running
        // matches keep their room), not as wide as they would like.
        QWidget* tabellen = Teil(bildschirm, "PnlTabellenGesamt");
        tabellen->resize(Teil(bildschirm, "PnlTabellenSichtbar")->width(), tabellen->height());
        bildschirm->UpdateTabellenUebersicht();
    }
}

void TFormTurnier::EdtScrollgeschwindigkeitChange()
{
    // Speeds 7 to 10 are passed on as they are; the screen keeps its interval and step then.
    for (TFormUebersicht* bildschirm : FBildschirme)
        bildschirm->SetScrollModeTabellen(EdtScrollgeschwindigkeit->value());
}

// ---- Expert page and statistics page --------------------------------------------------------

void TFormTurnier::ExpertenseiteEinrichten()
{
    // The page has no parent until insertTab takes it over below. Its widgets carry names so that
    // MenueTexteAnwenden can translate them as part of the expert page.
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("TabSheetScroll"));
    auto* layout = new QFormLayout(seite);
    // Two short numbers and a button: the page's width would only stretch them.
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    EditIntervall = Benannt<QLineEdit>(seite, "EditIntervall");
    // Starts with the screens' default interval, so the field shows a usable value before anything
    // is typed.
    EditIntervall->setText(QString::number(TFormUebersicht::TimerIntervallMs));
    EditSprungweite = Benannt<QLineEdit>(seite, "EditSprungweite");
    EditSprungweite->setText(QStringLiteral("1"));
    BtnAnwenden = Benannt<QPushButton>(seite, "BtnAnwenden");
    layout->addRow(Benannt<QLabel>(seite, "LblIntervall"), EditIntervall);
    layout->addRow(Benannt<QLabel>(seite, "LblSprungweite"), EditSprungweite);
    layout->addRow(QString(), BtnAnwenden);
    // Inserting in front of an existing tab leaves that tab current, so the new first page is
    // selected explicitly.
    FUi->PageControlExpert->insertTab(0, seite, seite->objectName());
    FUi->PageControlExpert->setCurrentIndex(0);
    connect(BtnAnwenden, &QPushButton::clicked, this, &TFormTurnier::BtnAnwendenClick);

    // The statistics page: a tab only with the internal view.
    TabSheetStatistiken = new QWidget;
    TabSheetStatistiken->setObjectName(QStringLiteral("TabSheetStatistiken"));
    auto* statistik = new QVBoxLayout(TabSheetStatistiken);
    Memo1 = Benannt<QPlainTextEdit>(TabSheetStatistiken, "Memo1");
    Memo1->setReadOnly(true);
    statistik->addWidget(Memo1);
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    // Hidden at first; InterneAnsichtUmschalten shows the tab together with the expert page.
    seiten->setTabVisible(seiten->addTab(TabSheetStatistiken, TabSheetStatistiken->objectName()), false);
    // The signal comes for every page change, so the page is compared. The statistics are gathered
    // only when the user opens them.
    connect(seiten, &QTabWidget::currentChanged, this, [this, seiten](int aIndex) {
        if (seiten->widget(aIndex) == TabSheetStatistiken)
            TabSheetStatistikenShow();
    });
}

void TFormTurnier::BtnAnwendenClick()
{
    // Both values are checked before any screen changes, so that the screens never differ.
    const std::optional<menue::TScrollwerte> werte = menue::Scrollwerte(EditIntervall->text(), EditSprungweite->text());
    if (!werte) {
        Hinweis(FMenueUebersetzer.GetTextOrDefault(QStringLiteral("ScrollwerteUngueltig")));
        return;
    }
    for (TFormUebersicht* bildschirm : FBildschirme) {
        // A running timer takes the new interval at once and does not need to be restarted here.
        bildschirm->TimerTabellen()->setInterval(werte->Intervall);
        bildschirm->TimerEinstTabelle().ScrollPunkte = werte->Sprungweite;
    }
}

// Collects the duration and average duration of each existing round per discipline and lets the
// menu rules turn them into lines. Without a tournament the text field stays as it is.
void TFormTurnier::TabSheetStatistikenShow()
{
    const TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    if (!turnier)
        return;
    const auto text = [this](const char* aID) { return FMenueUebersetzer.GetTextOrDefault(QLatin1String(aID)); };
    const menue::TStatistikTexte texte{text("IDS_27"), text("IDS_28"), text("IDS_29"), text("IDS_30")};
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        const TDisziplin* disziplin = turnier->Disziplin(slot);
        if (!disziplin)
            continue;
        std::vector<menue::TRundenDauer> runden;
        // Entries without a round object are left out, so the list can be shorter than the map, or
        // empty for a discipline without rounds.
        for (const auto& [nummer, runde] : disziplin->Vorrunden()) {
            if (runde)
                runden.push_back({runde->GetDauer(), runde->GetDurchschnittsdauer()});
        }
        for (const QString& zeile : menue::Statistikzeilen(texte, disziplin->BezeichnungLang(), runden))
            Memo1->appendPlainText(zeile);
    }
}
