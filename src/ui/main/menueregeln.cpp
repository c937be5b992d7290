/*
 * Answers questions about menus and information screens from arguments and constants alone,
 * without touching a widget. The only thing kept between calls is the menu tree, which is built
 * once and handed out by reference, so that Eintrag can return pointers into it. Sichtbar judges
 * one visibility rule at a time and knows nothing of the tree; whoever builds the menus has to
 * bring an entry's rule and its parent together. The remaining functions stand alone and can be
 * called in any order.
 */
#include "ui/main/menueregeln.h"

#include <algorithm>

namespace menue {

namespace {

using enum TArt;
using enum TSichtbar;

} // namespace

// The tree is built at the first call and never changes, so references and pointers into it hold
// until the program ends.
const std::vector<TEintrag>& Menuebaum()
{
    // Every parent is an Untermenue and stands above its children, so one pass from top to bottom
    // can create each menu before its items. Keep this when adding entries, and keep names unique:
    // Eintrag finds only the first.
    static const std::vector<TEintrag> baum{
        {"MenuItemDatei", nullptr, Untermenue, "Datei", "", Immer},
        {"ActBeenden", "MenuItemDatei", Punkt, "Beenden", "", Immer},
        {"MenuItemAnzeige", nullptr, Untermenue, "Anzeige", "", Immer},
        {"MenuItemUebersicht", "MenuItemAnzeige", Punkt, "Übersicht", "Home", Immer},
        {"N1", "MenuItemAnzeige", Trenner, "", "", Immer},
        {"MenuItemAktualisieren", "MenuItemAnzeige", Punkt, "Aktualisieren", "F5", Immer},
        {"MenuItemEinstellungen", nullptr, Untermenue, "Einstellungen", "", Immer},
        {"MenuItemAnzeigeeinstellungen", "MenuItemEinstellungen", Punkt, "Anzeigeeinstellungen", "", Immer},
        {"MenuItemWiederaufrufe", "MenuItemEinstellungen", Punkt, "Wiederaufrufe", "", Nie},
        {"MenuItemErgebnisseEingeben", "MenuItemEinstellungen", Punkt, "Ergebnisse eingeben", "", Nie},
        {"MenuItemUnentschiedenMoeglich", "MenuItemEinstellungen", Punkt, "Unentschieden möglich", "", Nie},
        {"MenuItemSpielerliste", "MenuItemEinstellungen", Punkt, "Spielerliste", "Ctrl+S", Immer},
        {"MenuItemSprache", "MenuItemEinstellungen", Untermenue, "Sprache", "", Nie},
        {"MenuItemDeutsch", "MenuItemSprache", Punkt, "Deutsch", "", MitUntermenue},
        {"MenuItemEnglish", "MenuItemSprache", Punkt, "English", "", MitUntermenue},
        {"MenuItemFrancais", "MenuItemSprache", Punkt, "Französisch", "", MitUntermenue},
        {"MenuItemAnmeldungen", "MenuItemEinstellungen", Punkt, "Anmeldungen", "", Datenbesitzer},
        {"MenuItemTurnier", nullptr, Untermenue, "Turnier", "", Immer},
        {"MenuItemTurnierinfo", "MenuItemTurnier", Punkt, "Turnierinfo", "", Immer},
        {"MenuItemTeilnehmerliste", "MenuItemTurnier", Punkt, "Teilnehmerliste", "Ctrl+T", Immer},
        // The discipline items stand first in this submenu.
        {"MenuItemDisziplinen", "MenuItemTurnier", Untermenue, "Disziplinen", "", Datenbesitzer},
        {"N2", "MenuItemDisziplinen", Trenner, "", "", MitUntermenue},
        {"MenuItemZusaetzlicheDisziplin", "MenuItemDisziplinen", Punkt, "Zusätzliche Disziplin", "", MitUntermenue},
        {"MenuItemBildschirme", "MenuItemTurnier", Punkt, "Bildschirme", "", Immer},
        {"MenuItemServer", nullptr, Punkt, "Server", "", MultiuserServer},
        {"MenuItemClient", nullptr, Punkt, "Client", "", Client},
        {"MenuItemOnline", nullptr, Untermenue, "Online", "", Datenbesitzer},
        {"MenuItemOnlineeinstellungen", "MenuItemOnline", Punkt, "Einstellungen Trevanto", "", MitUntermenue},
        {"N3", "MenuItemOnline", Trenner, "", "", DatenbesitzerMitDatenbank},
        {"MenuItemLiveticker", "MenuItemOnline", Punkt, "Liveticker", "", MitUntermenue},
        {"MenuItemDatenbankOffline", "MenuItemOnline", Punkt, "Datenbank offline", "", DatenbesitzerMitDatenbank},
        {"MenuItemReinitLiveticker", "MenuItemOnline", Punkt, "Liveticker neu initialisieren", "", MitUntermenue},
        {"MenuItemKozoom", nullptr, Punkt, "LiveScore", "", Datenbesitzer},
        {"MenuItemOstrabel", nullptr, Punkt, "Ostrabel", "", Immer},
        {"MenuItemTamberinApp", nullptr, Punkt, "App", "", Nie},
        {"MenuItemHilfe", nullptr, Untermenue, "Hilfe", "", Immer},
        {"ActFehlerbericht", "MenuItemHilfe", Punkt, "Fehlerbericht senden", "", Immer},
    };
    return baum;
}

const TEintrag* Eintrag(const QString& aName)
{
    const std::vector<TEintrag>& baum = Menuebaum();
    // The comparison is exact, including case. Latin-1 is enough because the object names are
    // plain ASCII, unlike some captions.
    const auto it = std::find_if(baum.begin(), baum.end(),
                                 [&aName](const TEintrag& e) { return aName == QLatin1String(e.Name); });
    return it == baum.end() ? nullptr : &*it;
}

bool Sichtbar(TSichtbar aRegel, TRolle aRolle, bool aMitDatenbank)
{
    // Everyone but a client owns the data, so Allein and MultiuserServer count alike.
    const bool besitzer = aRolle != TRolle::Client;
    switch (aRegel) {
    case Immer:
    // True here means only that the item adds no restriction of its own. MenuItemDeutsch yields
    // true although its parent MenuItemSprache is Nie, so the parent's rule still decides.
    case MitUntermenue:
        return true;
    case Nie:
        return false;
    case Datenbesitzer:
        return besitzer;
    case MultiuserServer:
        return aRolle == TRolle::MultiuserServer;
    case Client:
        return aRolle == TRolle::Client;
    case DatenbesitzerMitDatenbank:
        // A client gets false even with aMitDatenbank set; Allein gets true with it and false
        // without.
        return besitzer && aMitDatenbank;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators points out a new rule left out above.
    return false;
}

TZeigeGeometrie Zeigegeometrie(int aAnzahlMonitore, bool aZweiterMonitor, const QRect& aArbeitsflaeche,
                               const QRect& aPrimaerArbeitsflaeche)
{
    // An invalid work area means there is no such monitor, and the screen falls back to the window
    // below.
    if (aAnzahlMonitore > 1 && aZweiterMonitor && aArbeitsflaeche.isValid())
        return {true, aArbeitsflaeche};
    // On a primary work area of 1920 x 1080 at (0, 0) the centre is (959, 539), which puts the
    // window's corner at (448, 156). Without a valid primary area it stays at (0, 0).
    QRect fenster(0, 0, 1024, 768);
    if (aPrimaerArbeitsflaeche.isValid())
        fenster.moveCenter(aPrimaerArbeitsflaeche.center());
    return {false, fenster};
}

std::vector<int> Tabellenbreiten(const std::vector<int>& aBedarf, int aStartbreite)
{
    std::vector<int> breiten;
    breiten.reserve(aBedarf.size());
    int breite = aStartbreite;
    for (int bedarf : aBedarf) {
        // A running maximum: from a start of 200, needs of 150, 320 and 280 give 200, 320 and 320.
        // The order of the needs therefore matters, and no needs give an empty list.
        breite = std::max(breite, bedarf);
        breiten.push_back(breite);
    }
    return breiten;
}

std::optional<TSchriftTabelle> SchriftTabelle(const TDisziplinStand& aStand)
{
    const bool gemeinsam = aStand.ID == 11 || aStand.ID == 12;
    // Only a discipline with tables of its own can reach Meldungen or Platzierungen. One with id
    // 12 gets Tabelle once started, even when VorrundeBeendet is set.
    const bool eigen = !gemeinsam && aStand.Kategorie != 5;
    if (!aStand.Gestartet) {
        if (eigen && aStand.ZeigeMeldungenInfo)
            return TSchriftTabelle::Meldungen;
        // Also the result for a discipline of its own whose ZeigeMeldungenInfo is off.
        return std::nullopt;
    }
    if (aStand.VorrundeBeendet && eigen)
        return TSchriftTabelle::Platzierungen;
    return TSchriftTabelle::Tabelle;
}

std::optional<TScrollwerte> Scrollwerte(const QString& aIntervall, const QString& aSprungweite)
{
    bool intervallOk = false;
    bool sprungOk = false;
    // Both texts are converted before either result is judged. " 50 " gives 50; an empty text,
    // "12.5" or a number too large for int fails. Only the form is checked: zero and negative
    // numbers pass.
    const TScrollwerte werte{aIntervall.trimmed().toInt(&intervallOk), aSprungweite.trimmed().toInt(&sprungOk)};
    if (!intervallOk || !sprungOk)
        return std::nullopt;
    return werte;
}

QStringList Statistikzeilen(const TStatistikTexte& aTexte, const QString& aName, const std::vector<TRundenDauer>& aRunden)
{
    QStringList zeilen{aTexte.Disziplin + QLatin1Char(' ') + aName};
    int nummer = 0;
    for (const TRundenDauer& runde : aRunden) {
        // Three lines per round after the one heading, so two rounds give 7 lines. The numbers are
        // joined directly to the captions; a space between them has to be part of the caption,
        // whereas the heading adds its own.
        zeilen << aTexte.Vorrunde + QString::number(++nummer) << aTexte.Dauer + QString::number(runde.Dauer)
               << aTexte.Durchschnitt + QString::number(runde.Durchschnitt);
    }
    return zeilen;
}

} // namespace menue
