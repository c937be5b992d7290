/*
 * Fills in the panel commands that end the preliminaries, start a new round, assign knock-out
 * tables and bring pages to the front. Each handler asks the panel for its discipline when it
 * runs, so one set of commands holds no discipline of its own. The two ending commands also hand
 * over callbacks built by Ansicht, through which dialogs are opened and the display is changed.
 */
#include "ui/main/steuerung/vorrundenendebefehle.h"

#include <QPushButton>
#include <QTabWidget>

#include "engines/tdisziplin.h"
#include "engines/vorrundenende.h"
#include "ui/dialogs/tkorundeauswahldlg.h"
#include "ui/dialogs/tkorundemultitableauswahldlg.h"
#include "ui/dialogs/tmdypkorundeauswahldlg.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/basis/widgethilfen.h"

namespace {

TFrmDisziplin* Frame(const TDisziplin& aDisziplin)
{
    // Null when the discipline has no frame or one of another type, so callers test the result.
    return dynamic_cast<TFrmDisziplin*>(aDisziplin.Frame());
}

// A page of the frame (found by name below its page controls) brought to the front of the tab
// widget that holds it.
void SeiteNachVorn(TFrmDisziplin& aFrame, QWidget* aSeite)
{
    if (!aSeite)
        return;
    // Climbs the parents because QTabWidget keeps its pages in an inner stack, which makes the tab
    // widget no direct parent of the page.
    for (QWidget* eltern = aSeite->parentWidget(); eltern; eltern = eltern->parentWidget()) {
        if (auto* seiten = qobject_cast<QTabWidget*>(eltern)) {
            seiten->setCurrentWidget(aSeite);
            // A nested page control: its own page comes to the front as well.
            if (seiten != aFrame.PageControl())
                SeiteNachVorn(aFrame, seiten->parentWidget());
            // The recursion has already dealt with the outer levels. It passes on the nested tab
            // widget's parent as the outer page, so that widget has to sit directly on its page.
            return;
        }
    }
}

// The services are copied into the callbacks, but TabelleZeigen keeps a reference to aPanel, so
// the result must not outlive the panel.
TVorrundenendeAnsicht Ansicht(TDisziplinRollOut& aPanel, const TVorrundenendeDienste& aDienste)
{
    TVorrundenendeAnsicht ansicht;
    ansicht.KORundeAuswahl = [aDienste](TDisziplin* aDisziplin) {
        TKORundeAuswahlDlg dlg(aDienste.Fenster);
        dlg.Init(aDisziplin, false);
        // The choice is read after this call returns and before dlg goes out of scope; the two
        // dialogs below keep the same order.
        ZeigeModal(aDienste.Zeigen, dlg);
        return dlg.Auswahl();
    };
    ansicht.KORundeMultitableAuswahl = [aDienste](TDisziplin* aDisziplin) {
        TKORundeMultitableAuswahlDlg dlg(aDienste.Fenster);
        dlg.Init(aDisziplin);
        ZeigeModal(aDienste.Zeigen, dlg);
        return dlg.Auswahl();
    };
    ansicht.MDYPKORundeAuswahl = [aDienste](TDisziplin* aDisziplin) {
        TMDYPKORundeAuswahlDlg dlg(aDienste.Fenster);
        dlg.Init(aDisziplin);
        ZeigeModal(aDienste.Zeigen, dlg);
        return dlg.Auswahl();
    };
    ansicht.Konfigurieren = [aDienste](TDisziplin* aDisziplin, bool aVorrunde) {
        KonfigurationZeigen(aDienste.Fenster, aDienste.Zeigen, aDisziplin, aVorrunde);
    };
    ansicht.Tischzuordnung = [aDienste] { TischzuordnungZeigen(aDienste.Fenster, aDienste.Zeigen); };
    ansicht.MenuItemSichtbar = aDienste.MenuItemSichtbar;
    ansicht.DisziplinAnzeigen = aDienste.DisziplinAnzeigen;
    ansicht.WiederaufrufeAnordnen = aDienste.WiederaufrufeAnordnen;
    ansicht.AnsichtAktualisieren = aDienste.AnsichtAktualisieren;
    ansicht.TabelleZeigen = [&aPanel](TDisziplin* aDisziplin) {
        if (TFrmDisziplin* frame = Frame(*aDisziplin)) {
            QTabWidget* runden = frame->PageControlVorrunden();
            if (auto* tabelle = frame->findChild<QWidget*>(QStringLiteral("TabSheetTabelle")))
                runden->setTabVisible(runden->indexOf(tabelle), true);
        }
        // Done even when the discipline has no frame, as the button belongs to the panel.
        if (QWidget* knopf = aPanel.Element("BtnTabelle"))
            knopf->setEnabled(true);
    };
    return ansicht;
}

// Gives the caption as it stands at the time of the click, or an empty string if the panel has no
// push button of that name.
QString Knopftext(const TDisziplinRollOut& aPanel, const char* aKnopf)
{
    const auto* knopf = aPanel.Element<QPushButton>(aKnopf);
    return knopf ? knopf->text() : QString();
}

// Brings the discipline's tab and, on its frame, the page aSeite to the front.
void ZeigeSeite(TDisziplinRollOut& aPanel, const TVorrundenendeDienste& aDienste, const std::function<QWidget*(TFrmDisziplin&)>& aSeite)
{
    const TDisziplin* disziplin = aPanel.Disziplin();
    if (!disziplin)
        return;
    // An empty std::function would throw when called, hence the test. Without a frame, only the
    // discipline's tab comes forward.
    if (aDienste.ZeigeDisziplin)
        aDienste.ZeigeDisziplin(disziplin->ID());
    if (TFrmDisziplin* frame = Frame(*disziplin))
        SeiteNachVorn(*frame, aSeite(*frame));
}

} // namespace

// Sets six members and leaves the others as they are. SetBefehle takes its own copy, so this has
// to run before the commands are given to the panel.
void SetzeVorrundenendeBefehle(TDisziplinRollOut::TBefehle& aBefehle, const TVorrundenendeDienste& aDienste)
{
    aBefehle.VorrundenBeenden = [aDienste](TDisziplinRollOut& aPanel) {
        if (TDisziplin* disziplin = aPanel.Disziplin())
            (void)VorrundenBeenden(*disziplin, Knopftext(aPanel, "BtnVorrundenBeenden"), Ansicht(aPanel, aDienste));
    };
    aBefehle.Beenden = [aDienste](TDisziplinRollOut& aPanel) {
        if (TDisziplin* disziplin = aPanel.Disziplin())
            (void)MonsterDYPVorrundeBeenden(*disziplin, Ansicht(aPanel, aDienste));
    };
    aBefehle.NeueRunde = [](TDisziplinRollOut& aPanel) {
        if (TDisziplin* disziplin = aPanel.Disziplin())
            NeueRunde(*disziplin, Knopftext(aPanel, "BtnNeueRunde"));
    };
    aBefehle.TischeKO = [aDienste](TDisziplinRollOut& aPanel, int aLevel) {
        // The dialog opens even without a discipline. The discipline is fetched only afterwards,
        // so no pointer is held while the dialog is open.
        TischzuordnungZeigen(aDienste.Fenster, aDienste.Zeigen);
        if (TDisziplin* disziplin = aPanel.Disziplin())
            KOTischeNachDialog(*disziplin, aLevel);
    };
    aBefehle.PlanKO = [aDienste](TDisziplinRollOut& aPanel, int aLevel) {
        ZeigeSeite(aPanel, aDienste, [aLevel](TFrmDisziplin& aFrame) { return aFrame.KOTabSheet(aLevel); });
    };
    aBefehle.Tabelle = [aDienste](TDisziplinRollOut& aPanel) {
        // The page is looked up by name on each click; if it is not found, SeiteNachVorn gets null
        // and leaves the frame's pages alone.
        ZeigeSeite(aPanel, aDienste, [](TFrmDisziplin& aFrame) {
            return aFrame.findChild<QWidget*>(QStringLiteral("TabSheetTabelle"));
        });
    };
}
